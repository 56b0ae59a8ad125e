/*
 * Turns calls about the player, mail, purchases, events and versions into HTTP requests, and turns
 * the answers into typed records or error callbacks. An endpoint method builds an address from
 * gamePath() and process-wide configuration, wraps the caller's callbacks with replyHandler, and
 * hands both to make(), which fills a ServerRequest and sends it. When the reply arrives,
 * onFinished sorts it by transport state, then the wrapped handler checks status, parsing and the
 * success flag in that order. restorePlayer and getData supply their own handlers because they
 * repair or verify the body first. Configuration is read while a request is being built, so it has
 * to be set before the call it should affect.
 */
#include "game/server/ostrevan_web_services.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/command_line.h"
#include "game/analytics/event_logger.h"
#include "game/data/safe_user_info.h"
#include "game/data/user_info.h"
#include "game/ui/utils.h"
#include "platform/crypto/md5.h"

namespace com::ostrevan::server {

using platform::http::HttpClient;
using platform::http::RequestState;
using platform::http::Response;
using ui::Utils;

// ---- ServerRequest ---------------------------------------------------------------------------

bool ServerRequest::send() {
  // A set _id means the request has already gone out, so a second call cannot send it twice. The
  // _aborted test lets a caller cancel a request that was created but not yet sent.
  if (_id || _aborted) return false;
  _id = HttpClient::instance().send(_request, _completion);
  return true;
}

// Works before and after sending. Before, there is no id and only the flag is set, which makes a
// later send() return false. After, the id is passed to the HTTP client so that it can stop the
// transfer.
void ServerRequest::abort() {
  if (_aborted) return;
  _aborted = true;
  if (_id) HttpClient::instance().abort(*_id);
}

// ---- Configuration ---------------------------------------------------------------------------

namespace {
// Process-wide settings behind the static setters. An empty std::function means that no source was
// installed, and the code reading it then uses its default.
struct Config {
  // Unset and empty differ here: unset lets serverAddress() look at the command line and
  // environment, while a set but empty text means no server and ends the search.
  std::optional<std::string> server;
  std::string versionText = "0.1.0";
  std::function<std::string()> deviceId;
  std::function<std::string()> contentMd5;
  std::function<std::optional<Json>()> pushNotifications;
  std::function<std::string()> locale;
  std::function<void(const std::string&)> linkOpener;
};

// A function-local static is built on first use, so setters can run during start-up without
// depending on the initialization order of other globals.
Config& config() {
  static Config c;
  return c;
}

// Owns the single client. It stays null until instance() fills it, and setInstance() with a null
// pointer brings it back to that state.
std::unique_ptr<OstrevanWebServices>& slot() {
  static std::unique_ptr<OstrevanWebServices> s;
  return s;
}

// An empty text passes, because the loop finds nothing to reject; callers test for emptiness
// themselves. The 0x80 test keeps the result to ASCII even under a locale where isalnum accepts
// other bytes.
bool plainLettersAndDigits(const std::string& text) {
  for (unsigned char c : text)
    if (!std::isalnum(c) || c >= 0x80) return false;
  return true;
}
}  // namespace

// The settings belong to the shared HttpClient rather than to this object, so creating a client
// changes them for other users of that HttpClient too.
OstrevanWebServices::OstrevanWebServices() {
  auto& settings = HttpClient::instance().settings();
  settings.connectTimeout = 60;
  settings.timeout = 60;
  settings.connectionsPerServer = 30;
}

OstrevanWebServices& OstrevanWebServices::instance() {
  if (!slot()) slot() = std::make_unique<OstrevanWebServices>();
  return *slot();
}

// The previous client is destroyed here, so references obtained earlier from instance() must not
// be used afterwards.
void OstrevanWebServices::setInstance(std::unique_ptr<OstrevanWebServices> client) { slot() = std::move(client); }

// Trailing slashes are removed because baseAddress() adds "/games/" itself; "host//" is stored as
// "host" and becomes "host/games/".
void OstrevanWebServices::setServerAddress(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  config().server = std::move(url);
}

// Looks in a fixed order: the configured address, the command-line option, then the environment
// variable. The last two are read anew on each call and trimmed here, whereas the configured one
// was trimmed when it was set.
std::string OstrevanWebServices::serverAddress() {
  if (config().server) return *config().server;
  std::string url = engine::CommandLine::current().server;
  if (url.empty())
    if (const char* env = std::getenv("BINGO_SERVER")) url = env;
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

// Emptiness is passed on instead of producing a bare "/games/", so gamePath() is also empty and
// make() can use it as the test for having no server.
std::string OstrevanWebServices::baseAddress() {
  std::string server = serverAddress();
  return server.empty() ? std::string() : server + "/games/";
}

std::string OstrevanWebServices::gamePath() {
  std::string base = baseAddress();
  return base.empty() ? std::string() : base + GAME;
}

// Only dots are dropped before parsing: "1.12.3" becomes "1123" and then 1123. Leading zeros
// vanish with the conversion, as in "0.1.0", "010", 10.
int OstrevanWebServices::applicationVersion() {
  std::string digits;
  for (char c : config().versionText)
    if (c != '.') digits += c;
  return Utils::parseIntOrZero(digits);
}

void OstrevanWebServices::setApplicationVersionText(std::string text) { config().versionText = std::move(text); }
void OstrevanWebServices::setDeviceIdSource(std::function<std::string()> source) { config().deviceId = std::move(source); }
void OstrevanWebServices::setContentMd5Source(std::function<std::string()> source) {
  config().contentMd5 = std::move(source);
}
void OstrevanWebServices::setPushNotificationsSource(std::function<std::optional<Json>()> source) {
  config().pushNotifications = std::move(source);
}
void OstrevanWebServices::setLocaleSource(std::function<std::string()> source) { config().locale = std::move(source); }
void OstrevanWebServices::setLinkOpener(std::function<void(const std::string&)> opener) {
  config().linkOpener = std::move(opener);
}
// Assigning a fresh Config also drops the installed functions, and with them whatever objects they
// captured.
void OstrevanWebServices::resetConfiguration() { config() = Config{}; }

// An installed source takes precedence over the profile. An identifier with another character is
// logged and replaced by an empty text, which the methods that need a device take as the signal to
// return null without calling either callback.
std::string OstrevanWebServices::deviceId() {
  std::string id = config().deviceId ? config().deviceId() : data::UserInfo::instance().Device();
  if (!plainLettersAndDigits(id)) {
    Utils::logError("Device identifier is not plain letters and digits; no server request is made.");
    return {};
  }
  return id;
}

// Works byte by byte, so a multi-byte UTF-8 character becomes several escapes. A space, byte 0x20,
// has high half 2 and low half 0 and is written as "%20". Text that is already encoded would have
// its percent signs encoded again.
std::string OstrevanWebServices::encode(std::string_view value) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: a negative char would be an invalid argument for isalnum and a
  // wrong index into the digit table.
  for (unsigned char c : value) {
    if (std::isalnum(c) && c < 0x80) {
      out += static_cast<char>(c);
    } else if (c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// ---- Reply handling --------------------------------------------------------------------------

namespace {
using ErrorID = MessageResponse::ErrorID;
using OnRequestError = OstrevanWebServices::OnRequestError;

// The error callback is optional, and calling an empty std::function would throw, so errors are
// reported through this check.
void fail(const OnRequestError& error, const std::string& code, const std::string& text,
          ErrorID id = ErrorID::NONE) {
  if (error) error(code, text, id);
}

void networkFailure(const OnRequestError& error) {
  fail(error, OstrevanWebServices::NETWORK_ERROR_CODE, OstrevanWebServices::NETWORK_ERROR_TEXT);
}

// Status 304 passes as well as the 2xx range. getData does not use this function; it asks the
// Response itself.
bool isSuccessStatus(int status) { return (status >= 200 && status <= 299) || status == 304; }

// A non-success status: the status as the code and the raw body as the error, unless the body
// is a reply record that says more.
void mapStatus(const Response& r, const OnRequestError& error) {
  // The status number stays the error code even when the body is a reply record, so a record's own
  // code is not used here. For example, status 404 with the plain body "gone" reports "404" and
  // "gone".
  std::string code = std::to_string(r.status);
  std::string text = r.body;
  auto json = platform::json::parse(r.body);
  // The body must be a JSON object that also reads as a MessageResponse; otherwise the raw body
  // remains the error text.
  if (json && json->is_object() && platform::json::readJson<MessageResponse>(*json)) {
    auto it = json->find("error");
    // The key is looked up in the JSON itself because the parsed record gives a missing "error"
    // its default and can no longer show that it was absent.
    if (it == json->end()) {
      text.clear();
    } else if (it->is_null()) {
      // For a null error the raw body is kept as the text and the code gains a suffix, so status
      // 500 is reported as "500: ".
      code += ": ";
    } else {
      text = it->get<std::string>();
    }
  }
  fail(error, code, text);
}

// Runs `onFinished` for a reply that arrived; network failures and time-outs become the network
// error; an aborted request ends silently.
platform::http::Completion onFinished(OnRequestError error, std::function<void(const Response&)> handle) {
  // Both functions are moved into the returned completion, which runs after the endpoint method
  // has returned and so cannot refer to its locals.
  return [error = std::move(error), handle = std::move(handle)](const Response& r) {
    switch (r.state) {
      case RequestState::FINISHED:
        // Finished means only that a reply arrived; it may still carry an error status, which the
        // handler has to check.
        handle(r);
        return;
      case RequestState::ERROR:
      case RequestState::CONNECTION_TIMED_OUT:
      case RequestState::TIMED_OUT:
        networkFailure(error);
        return;
      default:
        return;
    }
  };
}

// The usual reply: a status check, then the endpoint's record, then its `success` flag.
template <class Reply>
platform::http::Completion replyHandler(const char* malformedCode, OnRequestError error,
                                        std::function<void(const Reply&)> success, bool passErrorId = false) {
  // Captures by value because the handler outlives this call. malformedCode is copied as a bare
  // pointer, so it must point to text that lives as long as the request; the callers pass string
  // literals.
  return onFinished(error, [=](const Response& r) {
    if (!isSuccessStatus(r.status)) {
      mapStatus(r, error);
      return;
    }
    // Parsing comes after the status check, so an error page is reported with its status and not
    // as malformed JSON.
    auto record = platform::json::read<Reply>(r.body);
    if (!record) {
      // The fixed message travels as the error code and the parser's explanation as the error
      // text.
      fail(error, malformedCode, record.error);
      return;
    }
    if (record->success) {
      if (success) success(*record);
    } else {
      // The server handled the request but refused it. Its error id is passed on only when the
      // endpoint asked for it; otherwise the caller sees NONE.
      fail(error, record->code, record->error, passErrorId ? record->error_id : ErrorID::NONE);
    }
  });
}

// Adapts a callback without parameters to the mailbox reply, whose messages are dropped. A null
// callback is accepted.
template <class Callback>
std::function<void(const MailboxMessageResponse&)> ignoringReply(Callback completed) {
  return [completed](const MailboxMessageResponse&) {
    if (completed) completed();
  };
}

// The same adapter for other reply types. Reply cannot be deduced from the argument, so callers
// name it explicitly.
template <class Reply, class Callback>
std::function<void(const Reply&)> ignoring(Callback completed) {
  return [completed](const Reply&) {
    if (completed) completed();
  };
}

std::string versionText() { return std::to_string(OstrevanWebServices::applicationVersion()); }
}  // namespace

// Shared construction for the game server endpoints. It returns a request even when no server is
// configured, so a null result from an endpoint comes from that endpoint's own device check.
ServerRequestPtr OstrevanWebServices::make(const char* method, std::string url, std::string body,
                                           platform::http::Completion completion, bool autoSend) {
  auto req = std::make_shared<ServerRequest>();
  req->_request.method = method;
  // Without a server the address stays empty and the HTTP client fails the request as it
  // fails any unreachable one.
  req->_request.url = gamePath().empty() && url.rfind("http", 0) != 0 ? std::string() : std::move(url);
  req->_request.headers.push_back({"Content-Type", "application/json"});
  req->_request.body = std::move(body);
  req->_request.maxBodyBytes = MAX_REPLY_BYTES;
  // The completion must be in place before send(), which hands it to the HTTP client.
  req->_completion = std::move(completion);
  // The HTTP client receives the request's contents here, so a caller who wants to change
  // time-outs needs a request that has not been sent.
  if (autoSend) req->send();
  return req;
}

ServerRequestPtr OstrevanWebServices::checkConnection(OnConnectionSuccess completed, OnRequestError error) {
  auto success = [completed](const MessageResponse& reply) {
    // An unreadable time does not turn a good connection into a failure: the device's UTC clock
    // takes its place and the success callback still runs.
    auto time = parseServerTime(reply.time);
    if (!time) Utils::log("Unreadable server time \"", reply.time, "\"; using the device's time.");
    if (completed) completed(reply, time ? *time : engine::DateTime::utcNow());
  };
  return make("GET", gamePath() + CONNECTION_URL, {},
              replyHandler<MessageResponse>("ERROR: Malformed JSON!", std::move(error), success));
}

ServerRequestPtr OstrevanWebServices::checkVersion(OnVersionCheckCompleted completed, OnRequestError error) {
  std::string md5 = config().contentMd5 ? config().contentMd5() : std::string();
  // "new" tells the server that no content MD5 is stored, whether because no source is installed
  // or because the source returned an empty text.
  if (md5.empty()) md5 = "new";
  // The version number is a path segment here and not a parameter, giving
  // "/versions/10/?platform=" followed by the remaining values.
  std::string url = gamePath() + VERSIONS_URL + versionText() + PLATFORM_URL + encode(data::UserInfo::platform) +
                    MD5_URL + encode(md5) + USER_ID_URL + encode(deviceId());
  return make("GET", std::move(url), {},
              replyHandler<VersionCheckMessageResponse>("ERROR: Malformed JSON! Ignoring version check response data.",
                                                        std::move(error), std::move(completed)));
}

ServerRequestPtr OstrevanWebServices::getEvents(OnGetEventsCompleted completed, OnRequestError error) {
  // The identifier only decides whether the request is made; it is not part of this address.
  if (deviceId().empty()) return nullptr;
  std::string url = gamePath() + EVENTS_URL + PLATFORM_URL + encode(data::UserInfo::platform) + DRAFTS_URL + "false" +
                    VERSION_PARAM_URL + versionText();
  return make("GET", std::move(url), {},
              replyHandler<EventMessageResponse>("ERROR: Malformed JSON! Ignoring message.", std::move(error),
                                                 std::move(completed)));
}

ServerRequestPtr OstrevanWebServices::getMail(OnGetMailCompleted completed, OnRequestError error) {
  // Read once and kept, so the value that was checked is the same one that goes into the address.
  const std::string device = deviceId();
  if (device.empty()) return nullptr;
  std::string url = gamePath() + MAILBOX_URL + encode(device) + PLATFORM_URL + encode(data::UserInfo::platform) +
                    DRAFTS_URL + "false" + VERSION_PARAM_URL + versionText();
  return make("GET", std::move(url), {},
              replyHandler<MailboxMessageResponse>("ERROR: Malformed JSON! Ignoring broadcast message.",
                                                   std::move(error), std::move(completed)));
}

// The four flags are sent together in the JSON body, while the message id goes into the path. The
// reply is still parsed and its success flag checked before its messages are discarded.
ServerRequestPtr OstrevanWebServices::updateMessage(long long messageId, bool read, bool unread, bool deleted,
                                                    bool collect, OnUpdateMessageCompleted completed,
                                                    OnRequestError error) {
  const std::string device = deviceId();
  if (device.empty()) return nullptr;
  std::string url = gamePath() + SUPPORT_URL + encode(device) + "/message/" + encode(std::to_string(messageId)) + "/" +
                    VERSION_START_PARAM_URL + versionText();
  return make("PATCH", std::move(url), platform::json::write(MessageUpdateContext(read, unread, deleted, collect)),
              replyHandler<MailboxMessageResponse>("ERROR: Malformed JSON! Ignoring broadcast message.",
                                                   std::move(error), ignoringReply(std::move(completed))));
}

// Example: {"player":"{\"a\":1}","code":""} first loses the quote before the inner brace, then the
// one after the closing brace, then the backslashes, and ends as {"player":{"a":1},"code":""}. The
// replacements know nothing of JSON structure and would also alter matching text inside a value.
std::string OstrevanWebServices::unescapeRestoreBody(std::string body) {
  auto replaceAll = [&body](std::string_view from, std::string_view to) {
    std::string out;
    std::size_t pos = 0;
    while (true) {
      std::size_t hit = body.find(from, pos);
      if (hit == std::string::npos) break;
      out.append(body, pos, hit - pos);
      out.append(to);
      // The search goes on after the matched text, so inserted text is not scanned again and the
      // loop always moves forward.
      pos = hit + from.size();
    }
    out.append(body, pos, std::string::npos);
    body = std::move(out);
  };
  replaceAll(":\"{", ":{");
  replaceAll("}\",", "},");
  replaceAll("\\\"", "\"");
  return body;
}

ServerRequestPtr OstrevanWebServices::restorePlayer(OnPlayerRestoreCompleted completed, OnRequestError error) {
  const std::string device = deviceId();
  if (device.empty()) return nullptr;
  std::string url = gamePath() + USERS_URL + encode(device) + VERSION_START_PARAM_URL + versionText();
  static constexpr const char* kMalformed = "ERROR: Malformed JSON! Ignoring player restore data.";
  // Does not use replyHandler because a failed parse gets a second attempt, and the player record
  // needs normalizing before success can be reported.
  auto handle = [error, completed](const Response& r) {
    if (!isSuccessStatus(r.status)) {
      mapStatus(r, error);
      return;
    }
    // The reply is read structurally: a body that is JSON as it stands is parsed as it is, and
    // each nested record that arrives as a JSON text is then parsed in its turn, so no text
    // inside the profile can be changed by the reading. Only a body that is not JSON (nested
    // texts left unquoted) goes through the text replacements.
    auto record = platform::json::read<PlayerMessageResponse>(r.body);
    if (!record) {
      const std::string text = unescapeRestoreBody(r.body);
      Utils::log(text);
      record = platform::json::read<PlayerMessageResponse>(text);
    }
    if (!record) {
      // Logs the body as received, not the rewritten text, while the reported error comes from the
      // second parse.
      analytics::EventLogger::instance().logUserProfileJSONError(r.body);
      fail(error, kMalformed, record.error);
      return;
    }
    if (!record->success) {
      fail(error, record->code, record->error);
      return;
    }
    Json player = std::move(record->player);
    // A successful reply may hold no player. The null value skips normalization and is handed to
    // the callback, which must be ready for it.
    if (!player.is_null()) {
      // An empty result means success; otherwise the text is the reason, and the caller gets the
      // same malformed-data code as for a body that could not be parsed.
      std::string why = data::SafeUserInfo::normalizeServerCopy(player);
      if (!why.empty()) {
        analytics::EventLogger::instance().logUserProfileJSONError(r.body);
        fail(error, kMalformed, why);
        return;
      }
    }
    if (completed) completed(player);
  };
  return make("GET", std::move(url), {}, onFinished(error, handle));
}

// The JSON text is sent unchanged. This endpoint passes the server's error id on, so the caller
// can tell DUPLICATE_ABORT and FORCE_ABORT from an ordinary refusal.
ServerRequestPtr OstrevanWebServices::savePlayer(const std::string& playerJson, OnPlayerSaveCompleted completed,
                                                 OnRequestError error) {
  const std::string device = deviceId();
  if (device.empty()) return nullptr;
  std::string url = gamePath() + USERS_URL + encode(device) + PLATFORM_URL + encode(data::UserInfo::platform) +
                    VERSION_PARAM_URL + versionText();
  return make("PUT", std::move(url), playerJson,
              replyHandler<PlayerMessageResponse>("ERROR: Malformed JSON! Ignoring downloaded player save data.",
                                                  std::move(error), std::move(completed), /*passErrorId=*/true));
}

// The body must already be JSON text; the savePurchase template serializes a record and ends up
// here. The flag is written as "True" or "False", with a capital letter.
ServerRequestPtr OstrevanWebServices::savePurchaseJson(const std::string& body, OnSavePurchaseCompleted completed,
                                                       OnRequestError error, bool ignoreFavoritePackage) {
  const std::string device = deviceId();
  if (device.empty()) return nullptr;
  std::string url = gamePath() + PURCHASE_URL + encode(device) + PLATFORM_URL + encode(data::UserInfo::platform) +
                    VERSION_PARAM_URL + versionText() + IGNORE_FAVORITE_PACKAGE_PARAM_URL +
                    (ignoreFavoritePackage ? "True" : "False");
  return make("PUT", std::move(url), body,
              replyHandler<MessageResponse>("ERROR: Malformed JSON! Ignoring purchase save data.", std::move(error),
                                            ignoring<MessageResponse>(std::move(completed))));
}

// The context is serialized before this method returns, so the caller need not keep it alive for
// the transfer.
ServerRequestPtr OstrevanWebServices::sendSupportMessage(const SupportMessageContext& messageContext,
                                                         OnSupportMessageSentCompleted completed,
                                                         OnRequestError error) {
  const std::string device = deviceId();
  if (device.empty()) return nullptr;
  std::string url = gamePath() + SUPPORT_URL + encode(device) + "/" + VERSION_START_PARAM_URL + versionText();
  return make("POST", std::move(url), platform::json::write(messageContext),
              replyHandler<MessageResponse>("ERROR: Malformed JSON! Ignoring support message sent.", std::move(error),
                                            ignoring<MessageResponse>(std::move(completed))));
}

// Collects current values from the profile and the installed sources on each call, so two calls
// can give different bodies.
AccountUpdateContext OstrevanWebServices::buildAccountUpdate() {
  data::UserInfo& profile = data::UserInfo::instance();
  AccountUpdateContext body;
  body.name = profile.Name();
  body.email = profile.email;
  body.opt_in = profile.optIn;
  body.device_name = profile.DeviceName();
  const auto offset = engine::DateTime::now().ticks - engine::DateTime::utcNow().ticks;
  body.utc_offset = static_cast<int>(offset / engine::TimeSpan::TicksPerHour);
  // Both a missing source and a source with nothing to report leave this field without a value.
  body.push_notif = config().pushNotifications ? config().pushNotifications() : std::nullopt;
  body.locale = config().locale ? config().locale() : std::string("English");
  return body;
}

ServerRequestPtr OstrevanWebServices::updateAccount(OnUpdateAccountCompleted completed, OnRequestError error) {
  const std::string device = deviceId();
  if (device.empty()) return nullptr;
  std::string url = gamePath() + USERS_URL + encode(device) + VERSION_START_PARAM_URL + versionText();
  return make("PATCH", std::move(url), platform::json::write(buildAccountUpdate()),
              replyHandler<MessageResponse>("ERROR: Malformed JSON! Ignoring support message sent.", std::move(error),
                                            ignoring<MessageResponse>(std::move(completed))));
}

// Sends a batch that is already serialized. A null return means that neither callback will run, so
// the caller has to treat the batch as unsent.
ServerRequestPtr OstrevanWebServices::sendEventLogBatchJson(const std::string& body,
                                                            OnSendEventLogBatchCompleted completed,
                                                            OnRequestError error) {
  const std::string device = deviceId();
  if (device.empty()) return nullptr;
  std::string url = gamePath() + USERS_URL + encode(device) + EVENT_LOG_URL + VERSION_START_PARAM_URL + versionText();
  return make("POST", std::move(url), body,
              replyHandler<MessageResponse>("ERROR: Malformed JSON!", std::move(error),
                                            ignoring<MessageResponse>(std::move(completed))));
}

namespace {
// The computed MD5 is in lower case while a given hash or entity tag may not be, so "AB12" has to
// match "ab12". Different lengths are rejected first, which also keeps the indexing of b within
// bounds.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
}  // namespace

ServerRequestPtr OstrevanWebServices::getData(const std::string& url, bool autoSendRequest,
                                              OnGetDataCompleted completed, OnRequestError error,
                                              const std::string& md5Hash) {
  // Without a completion there is nobody to receive the bytes, so no request is created and the
  // error callback is not called either.
  if (!completed) {
    Utils::logError("A download needs a completion; none was given for ", url);
    return nullptr;
  }
  auto handle = [url, md5Hash, completed, error](const Response& r) {
    // An error page is never content, whatever its entity tag says.
    if (!r.isSuccessStatus()) {
      Utils::logError("Download of ", url, " failed with HTTP status ", r.status);
      networkFailure(error);
      return;
    }
    const std::string computed = OstrevanSecurity::calculateMD5(r.body);
    std::string expected;
    // A valid hash from the caller takes precedence, and the entity tag is then not consulted. An
    // empty or badly formed hash falls through to the tag.
    if (OstrevanSecurity::isValidMD5(md5Hash)) {
      expected = md5Hash;
    } else {
      expected = r.header("etag");
      // Entity tags are quoted in HTTP, so the quotes must go before comparing. A weak tag keeps
      // its "W/" prefix, which makes it too long to equal an MD5.
      std::erase(expected, '"');
      if (expected.empty()) Utils::log("cant find md5 for url : ", url);
    }
    // With nothing to compare against, the download is rejected: an empty expected value goes to
    // the failure branch below.
    if (!expected.empty() && equalIgnoringCase(expected, computed)) {
      completed(r.body, r);
      return;
    }
    analytics::EventLogger::instance().logDownloadVerificationFailed(url, expected, computed);
    networkFailure(error);
  };
  // Built here and not through make(), so a content address works without a configured game server
  // and the MAX_REPLY_BYTES limit is not applied.
  auto req = std::make_shared<ServerRequest>();
  req->_request.method = "GET";
  req->_request.url = url;
  req->_request.headers.push_back({"Content-Type", "application/json"});
  req->_completion = onFinished(error, handle);
  // When this is false the caller must call send() on the returned request, and can adjust it
  // before doing so.
  if (autoSendRequest) req->send();
  return req;
}

void OstrevanWebServices::openRateURL() {
  // Does nothing when no opener is installed.
  if (config().linkOpener) config().linkOpener(RATE_URL);
}

void OstrevanWebServices::openStoreURL() {
  if (config().linkOpener) config().linkOpener(UPDATE_URL);
}

// ---- Server time -----------------------------------------------------------------------------

namespace {
// A reading position over text it does not own, so the text must outlive it. A failed match can
// leave the position advanced; the parser either gives up or restores it.
struct Cursor {
  std::string_view s;
  std::size_t i = 0;
  bool done() const { return i >= s.size(); }
  // Returns a zero character at the end, which lets the digit and separator tests fail there
  // without separate bounds checks.
  char peek() const { return done() ? '\0' : s[i]; }
  bool eat(char c) {
    if (peek() != c) return false;
    ++i;
    return true;
  }
  // Reads at most maxDigits and fails below minDigits. On failure out is unchanged, but the digits
  // read stay consumed: asking for four digits of "3/1/2024" fails with the position already past
  // the 3.
  bool number(int minDigits, int maxDigits, int& out) {
    int n = 0, v = 0;
    while (n < maxDigits && std::isdigit(static_cast<unsigned char>(peek()))) {
      v = v * 10 + (s[i] - '0');
      ++i;
      ++n;
    }
    if (n < minDigits) return false;
    out = v;
    return true;
  }
  void spaces() {
    while (peek() == ' ') ++i;
  }
};

bool validDate(int y, int mo, int d, int h, int mi, int sec) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it is used as an index below. Negative times need no test because
  // Cursor::number reads digits only.
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || h > 23 || mi > 59 || sec > 59) return false;
  // By this rule 2024 and 2000 are leap years and 1900 is not, so February 29 is accepted only in
  // the first two.
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  const int max = days[mo - 1] + (mo == 2 && leap ? 1 : 0);
  return d >= 1 && d <= max;
}
}  // namespace

// Reads left to right: date, optional time, optional zone, end of text. For example,
// "2024-03-01T10:00:00+02:00" gives 08:00 UTC on that day.
std::optional<engine::DateTime> OstrevanWebServices::parseServerTime(std::string_view text) {
  using engine::DateTime;
  using engine::DateTimeKind;
  using engine::TimeSpan;
  Cursor c{text};
  c.spaces();
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  long long fractionTicks = 0;
  // Either 2024-03-01[T ]10:00[:00[.fff]] or the invariant 3/1/2024 10:00[:00] [AM|PM].
  std::size_t start = c.i;
  bool slashForm = false;
  if (c.number(4, 4, y) && c.eat('-')) {
    if (!c.number(1, 2, mo) || !c.eat('-') || !c.number(1, 2, d)) return std::nullopt;
  } else {
    // Goes back to the start because the first attempt may have consumed digits. The slash form is
    // month first, so "3/1/2024" is March 1.
    c.i = start;
    if (!c.number(1, 2, mo) || !c.eat('/') || !c.number(1, 2, d) || !c.eat('/') || !c.number(4, 4, y))
      return std::nullopt;
    slashForm = true;
  }
  // A date without a time means midnight. Once a "T" or a space follows the date, hours and
  // minutes are required.
  if (c.eat('T') || c.eat(' ')) {
    c.spaces();
    if (!c.number(1, 2, h) || !c.eat(':') || !c.number(2, 2, mi)) return std::nullopt;
    if (c.eat(':')) {
      if (!c.number(2, 2, sec)) return std::nullopt;
      if (c.eat('.') || c.eat(',')) {
        // Each digit is worth a tenth of the one before: ".25" adds two tenths and five hundredths
        // of TicksPerSecond. Digits after the seventh are consumed but dropped without rounding.
        long long scale = TimeSpan::TicksPerSecond;
        int digits = 0;
        while (std::isdigit(static_cast<unsigned char>(c.peek()))) {
          if (digits < 7) {
            scale /= 10;
            fractionTicks += (c.peek() - '0') * scale;
          }
          ++digits;
          ++c.i;
        }
        if (digits == 0) return std::nullopt;
      }
    }
    if (slashForm) {
      c.spaces();
      std::string_view rest = c.s.substr(c.i);
      // Only capital letters match. Lower-case "pm" stays unread and makes the end-of-text check
      // reject the whole text.
      auto ampm = [&](std::string_view tag) { return rest.size() >= 2 && (rest.substr(0, 2) == tag); };
      if (ampm("AM") || ampm("PM")) {
        if (h < 1 || h > 12) return std::nullopt;
        const bool pm = ampm("PM");
        // The remainder turns 12 into 0 before the afternoon shift: 12 AM gives 0, 12 PM gives 12
        // and 3 PM gives 15.
        h = (h % 12) + (pm ? 12 : 0);
        c.i += 2;
      }
    }
  }
  c.spaces();
  // An optional keeps "Z", an offset of zero, apart from text with no zone, which is treated as
  // local time below.
  std::optional<long long> offsetTicks;
  if (c.eat('Z') || c.eat('z')) {
    offsetTicks = 0;
  } else if (c.peek() == '+' || c.peek() == '-') {
    const bool negative = c.peek() == '-';
    ++c.i;
    int oh = 0, om = 0;
    if (!c.number(2, 2, oh)) return std::nullopt;
    // The colon and the minutes are optional, so "+05:30", "+0530" and "+05" are all accepted.
    c.eat(':');
    if (std::isdigit(static_cast<unsigned char>(c.peek())) && !c.number(2, 2, om)) return std::nullopt;
    if (oh > 14 || om > 59) return std::nullopt;
    const long long t = oh * TimeSpan::TicksPerHour + om * TimeSpan::TicksPerMinute;
    offsetTicks = negative ? -t : t;
  }
  c.spaces();
  // Leftover text rejects the value, and the ranges are checked before DateTime::make sees the
  // numbers.
  if (!c.done() || !validDate(y, mo, d, h, mi, sec)) return std::nullopt;
  if (offsetTicks) {
    DateTime wall = DateTime::make(y, mo, d, h, mi, sec, 0, DateTimeKind::Utc);
    // The offset is how far the written time is ahead of UTC, so it is subtracted: 10:00 with
    // "-05:00" becomes 15:00 UTC.
    return DateTime::fromTicks(wall.ticks + fractionTicks - *offsetTicks, DateTimeKind::Utc);
  }
  // The result depends on the device's time zone, so the same text can give different instants on
  // two devices.
  DateTime local = DateTime::make(y, mo, d, h, mi, sec, 0, DateTimeKind::Local);
  local.ticks += fractionTicks;
  return local.toUniversalTime();
}

// ---- MD5 -------------------------------------------------------------------------------------

std::string OstrevanSecurity::calculateMD5(std::string_view bytes) { return platform::crypto::md5Hex(bytes); }

// The empty text for an unreadable file does not pass isValidMD5, so callers can tell it from a
// digest.
std::string OstrevanSecurity::calculateMD5OfFile(const std::string& filePath) {
  return platform::crypto::md5HexOfFile(filePath).value_or("");
}

// Checks the form only, not whether the hash belongs to any content. The default empty md5Hash of
// getData fails on length, which is what selects the entity tag there.
bool OstrevanSecurity::isValidMD5(std::string_view text) {
  if (text.size() != 32) return false;
  for (unsigned char c : text)
    if (!std::isxdigit(c)) return false;
  return true;
}

}  // namespace com::ostrevan::server
