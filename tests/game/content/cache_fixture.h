#pragma once
// A fixture for the file cache against the loopback content store: a fresh engine, data
// directory, in-memory preferences, the real HTTP client, a popup manager for the dialogs and
// a cache component on its own object.

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/content/cache_manager.h"
#include "game/server/ostrevan_web_services.h"
#include "game/shell/error.h"
#include "game/shell/popup_manager.h"
#include "platform/http/curl_http_client.h"
#include "platform/prefs/preference_store.h"
#include "tests/game/content/content_fixtures.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace contentfixtures {

class CacheTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    data = std::make_unique<testsupport::TempDataDirectory>();
    platform::PreferenceStore::install(std::make_unique<platform::MemoryPreferenceStore>());
    platform::http::HttpClient::install(std::make_unique<platform::http::CurlHttpClient>());
    com::ostrevan::server::OstrevanWebServices::setInstance(nullptr);
    com::ostrevan::content::CacheManager::setFreeSpaceSource([this] { return freeMegabytes; });
    popups = engine::GameObject::create("PopupManager")->addComponent<com::ostrevan::system::PopupManager>();
    ASSERT_TRUE(store.start());
    cache = makeCache();
  }
  void TearDown() override {
    // The client first: its kept-alive connections would hold the server's stop for seconds.
    platform::http::HttpClient::install(nullptr);
    store.server().stop();
    com::ostrevan::content::CacheManager::setFreeSpaceSource(nullptr);
    com::ostrevan::server::OstrevanWebServices::setInstance(nullptr);
    EngineTest::TearDown();
    data.reset();
  }

  com::ostrevan::content::CacheManager* makeCache() {
    return engine::GameObject::create("CacheManager")->addComponent<com::ostrevan::content::CacheManager>();
  }
  /// Destroys the cache component and wakes a new one, as a restart does.
  void restartCache() {
    engine::destroy(cache->gameObject());
    tick(1);
    cache = makeCache();
  }

  /// Runs frames, polling the HTTP client, until `done` holds or `limit` passes.
  void runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
      platform::http::HttpClient::instance().poll();
      tick(1, 0.02f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int i = 0; i < 5; ++i) {
      platform::http::HttpClient::instance().poll();
      tick(1, 0.02f);
    }
  }

  com::ostrevan::system::Error* dialog() const {
    return popups->getOpenPopup<com::ostrevan::system::Error>(com::ostrevan::system::PopupManager::PopupId::ERROR);
  }
  std::string dialogText(engine::Handle<engine::GameObject> o) const {
    auto* t = o ? o->getComponent<engine::ui::Text>() : nullptr;
    return t ? t->text() : std::string();
  }

  std::unique_ptr<testsupport::TempDataDirectory> data;
  std::optional<std::int64_t> freeMegabytes = 4000;
  ContentStore store;
  com::ostrevan::system::PopupManager* popups = nullptr;
  com::ostrevan::content::CacheManager* cache = nullptr;
};

}  // namespace contentfixtures
