/*
 * Checks the options, then installs what they ask for. The order counts: the preference store
 * opens inside the data directory, and online() only gives the right answer once ServerConfig is
 * configured. The option checks come before the installs, so an error text returns with no store,
 * client or poll hook changed, though settings accepted earlier stay in place.
 */
#include "platform/config/platform_setup.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/config/data_directory.h"
#include "platform/config/server_config.h"
#include "platform/device/device_info.h"
#include "platform/http/curl_http_client.h"
#include "platform/http/url_policy.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace platform {

namespace {
int& pollHook() {
  static int id = 0;
  return id;
}
}  // namespace

std::string startPlatform(const PlatformOptions& options) {
  if (options.dataDir.empty() || !DataDirectory::set(options.dataDir))
    return "cannot use the data directory '" + options.dataDir + "'";
  if (std::string why = ServerConfig::configure(options.server); !why.empty()) return why;
  if (!options.proxy.empty())
    if (std::string why = http::checkProxyUrl(options.proxy); !why.empty()) return "invalid --proxy: " + why;
  if (!options.deviceId.empty())
    if (std::string why = DeviceInfo::setDeviceIdOverride(options.deviceId); !why.empty())
      return "invalid --device-id: " + why;

  if (auto store = SqlitePreferenceStore::openInDataDirectory()) {
    PreferenceStore::install(std::move(store));
  } else {
    engine::Log::error("the preference store is unavailable; this session keeps its state in memory only");
    PreferenceStore::install(std::make_unique<MemoryPreferenceStore>());
  }

  // Offline, the stand-in client stays: every request fails at once and nothing leaves the machine.
  if (ServerConfig::online()) {
    auto client = std::make_unique<http::CurlHttpClient>();
    // The proxy goes in before install(), so no request can start without it.
    client->settings().proxy = options.proxy;
    http::HttpClient::install(std::move(client));
  }
  // A second start would otherwise poll twice a frame; 0 means no hook yet.
  if (pollHook()) engine::Engine::removePollHook(pollHook());
  pollHook() = engine::Engine::addPollHook([] { http::HttpClient::instance().poll(); });
  return {};
}

void stopPlatform(double seconds) {
  // Flushed first, so preferences written by the last answers are still in the save.
  http::HttpClient::instance().flush(seconds);
  PreferenceStore::instance().save();
}

}  // namespace platform
