#pragma once
// The game's one client of the game server and of the content store. One method per endpoint:
// each builds the address, attaches the JSON body where the endpoint has one, sends the request
// through the platform's HTTP client and returns it; when it ends, the reply becomes a typed
// record and exactly one of the caller's two callbacks runs (never both, never twice; none at
// all for an aborted request or when no request could be made). Failures never leave as
// exceptions. `getData` downloads a content-store file and verifies its MD5 first.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/date_time.h"
#include "game/server/account_update_context.h"
#include "game/server/event_message_response.h"
#include "game/server/mailbox_message_response.h"
#include "game/server/message_response.h"
#include "game/server/message_update_context.h"
#include "game/server/player_message_response.h"
#include "game/server/support_message_context.h"
#include "game/server/version_check_message_response.h"
#include "platform/http/http_client.h"
#include "platform/json/json_record.h"

namespace com::ostrevan::server {

/// A request made by the client. The caller may hold it to change its time-outs before it is
/// sent (downloads made with autoSendRequest false) or to abort it; an aborted request calls
/// neither callback.
class ServerRequest {
 public:
  platform::http::Request& request() { return _request; }
  const platform::http::Request& request() const { return _request; }
  /// Sends the request once; false when it was already sent or aborted.
  bool send();
  void abort();
  bool isSent() const { return _id.has_value(); }
  bool isAborted() const { return _aborted; }

 private:
  friend class OstrevanWebServices;
  platform::http::Request _request;
  platform::http::Completion _completion;
  std::optional<platform::http::RequestId> _id;
  bool _aborted = false;
};
using ServerRequestPtr = std::shared_ptr<ServerRequest>;

class OstrevanWebServices {
 public:
  using ErrorID = MessageResponse::ErrorID;
  using OnConnectionSuccess = std::function<void(const MessageResponse&, engine::DateTime serverTimeUtc)>;
  using OnVersionCheckCompleted = std::function<void(const VersionCheckMessageResponse&)>;
  using OnGetEventsCompleted = std::function<void(const EventMessageResponse&)>;
  using OnGetMailCompleted = std::function<void(const MailboxMessageResponse&)>;
  /// The server copy of the profile as it arrived (its nested records as objects).
  using OnPlayerRestoreCompleted = std::function<void(const Json& player)>;
  using OnPlayerSaveCompleted = std::function<void(const PlayerMessageResponse&)>;
  using OnUpdateMessageCompleted = std::function<void()>;
  using OnSavePurchaseCompleted = std::function<void()>;
  using OnSupportMessageSentCompleted = std::function<void()>;
  using OnUpdateAccountCompleted = std::function<void()>;
  using OnSendEventLogBatchCompleted = std::function<void()>;
  using OnGetDataCompleted = std::function<void(const std::string& body, const platform::http::Response& reply)>;
  using OnRequestError = std::function<void(const std::string& code, const std::string& error, ErrorID errorId)>;

  static constexpr const char* GAME = "Wimo%20Bingo";
  static constexpr const char* CONNECTION_URL = "/connections/";
  static constexpr const char* VERSIONS_URL = "/versions/";
  static constexpr const char* EVENTS_URL = "/events/";
  static constexpr const char* MAILBOX_URL = "/mailbox/";
  static constexpr const char* SUPPORT_URL = "/support/";
  static constexpr const char* USERS_URL = "/users/";
  static constexpr const char* EVENT_LOG_URL = "/history/";
  static constexpr const char* PURCHASE_URL = "/purchases/";
  static constexpr const char* PLATFORM_URL = "/?platform=";
  static constexpr const char* VERSION_START_PARAM_URL = "/?version=";
  static constexpr const char* VERSION_PARAM_URL = "&version=";
  static constexpr const char* DRAFTS_URL = "&drafts=";
  static constexpr const char* MD5_URL = "&md5=";
  static constexpr const char* USER_ID_URL = "&user=";
  static constexpr const char* IGNORE_FAVORITE_PACKAGE_PARAM_URL = "&ignore_fav_pkg=";
  static constexpr const char* RATE_URL = "market://details?id=com.wimodazzle.bingo";
  static constexpr const char* UPDATE_URL = "market://details?id=com.wimodazzle.bingo";
  static constexpr int SERVER_TIME_MAX_DIFF_HOURS = 12;
  /// Largest reply body the client reads from the game server.
  static constexpr std::uint64_t MAX_REPLY_BYTES = 16u * 1024u * 1024u;
  static constexpr const char* NETWORK_ERROR_CODE = "SERVER ERROR";
  static constexpr const char* NETWORK_ERROR_TEXT = "Could not contact server";

  /// Applies the client's HTTP settings: 60 s to connect, 60 s per request, 30 connections.
  OstrevanWebServices();

  /// The process-wide client, created on first use.
  static OstrevanWebServices& instance();
  /// Replaces the client (none: the next use creates a new one, applying the settings again).
  static void setInstance(std::unique_ptr<OstrevanWebServices> client);

  // ---- Configuration (process-wide) ----------------------------------------------------
  /// The game server, e.g. "https://games.example.com". Empty: no server, and every call
  /// fails as a network failure does. Until set, the --server option (or BINGO_SERVER) is used.
  static void setServerAddress(std::string url);
  static std::string serverAddress();
  /// The server address followed by "/games/"; empty without a server.
  static std::string baseAddress();
  /// The base address followed by GAME.
  static std::string gamePath();
  /// "0.1.0" gives 10: the version text without its dots, as a decimal number.
  static int applicationVersion();
  static void setApplicationVersionText(std::string text);
  /// Where the device identifier, the stored content MD5, the push settings and the device's
  /// language come from. By default: the profile, none, none and "English".
  static void setDeviceIdSource(std::function<std::string()> source);
  static void setContentMd5Source(std::function<std::string()> source);
  static void setPushNotificationsSource(std::function<std::optional<Json>()> source);
  static void setLocaleSource(std::function<std::string()> source);
  /// Where `openRateURL` and `openStoreURL` send the store address.
  static void setLinkOpener(std::function<void(const std::string&)> opener);
  /// Back to the defaults above (tests).
  static void resetConfiguration();

  /// The device identifier as it goes into addresses: empty unless it is plain letters and digits.
  static std::string deviceId();

  // ---- Endpoints -------------------------------------------------------------------------
  ServerRequestPtr checkConnection(OnConnectionSuccess completed, OnRequestError error);
  ServerRequestPtr checkVersion(OnVersionCheckCompleted completed, OnRequestError error);
  ServerRequestPtr getEvents(OnGetEventsCompleted completed, OnRequestError error);
  ServerRequestPtr getMail(OnGetMailCompleted completed, OnRequestError error);
  ServerRequestPtr updateMessage(long long messageId, bool read, bool unread, bool deleted, bool collect,
                                 OnUpdateMessageCompleted completed, OnRequestError error);
  ServerRequestPtr restorePlayer(OnPlayerRestoreCompleted completed, OnRequestError error);
  ServerRequestPtr savePlayer(const std::string& playerJson, OnPlayerSaveCompleted completed, OnRequestError error);
  /// The purchase report: `context` is any JSON record (the purchase context).
  template <class PurchaseContext>
  ServerRequestPtr savePurchase(const PurchaseContext& context, OnSavePurchaseCompleted completed,
                                OnRequestError error, bool ignoreFavoritePackage) {
    return savePurchaseJson(platform::json::write(context), std::move(completed), std::move(error),
                            ignoreFavoritePackage);
  }
  ServerRequestPtr savePurchaseJson(const std::string& body, OnSavePurchaseCompleted completed, OnRequestError error,
                                    bool ignoreFavoritePackage);
  ServerRequestPtr sendSupportMessage(const SupportMessageContext& messageContext,
                                      OnSupportMessageSentCompleted completed, OnRequestError error);
  ServerRequestPtr updateAccount(OnUpdateAccountCompleted completed, OnRequestError error);
  /// The event-log batch: `eventLoggerContext` is any JSON record (the event log's queue).
  template <class EventLoggerContext>
  ServerRequestPtr sendEventLogBatch(const EventLoggerContext& eventLoggerContext,
                                     OnSendEventLogBatchCompleted completed, OnRequestError error) {
    return sendEventLogBatchJson(platform::json::write(eventLoggerContext), std::move(completed), std::move(error));
  }
  ServerRequestPtr sendEventLogBatchJson(const std::string& body, OnSendEventLogBatchCompleted completed,
                                         OnRequestError error);
  /// Downloads a content-store file. It is accepted only with a 2xx status and when the MD5 of
  /// its bytes equals `md5Hash` (when that is a valid MD5) or else the reply's entity tag, in any
  /// letter case; anything else is reported as a network failure.
  ServerRequestPtr getData(const std::string& url, bool autoSendRequest, OnGetDataCompleted completed,
                           OnRequestError error, const std::string& md5Hash = {});
  void openRateURL();
  void openStoreURL();

  /// The body built for an account update now (also what `updateAccount` sends).
  static AccountUpdateContext buildAccountUpdate();
  /// A server time text as UTC: with "Z" or an offset as given, without a zone as device-local
  /// time; none when it cannot be read.
  static std::optional<engine::DateTime> parseServerTime(std::string_view text);
  /// Percent-encodes everything but unreserved characters.
  static std::string encode(std::string_view value);
  /// The three text replacements that turn the server's profile copy back into plain JSON.
  static std::string unescapeRestoreBody(std::string body);

 private:
  ServerRequestPtr make(const char* method, std::string url, std::string body, platform::http::Completion completion,
                        bool autoSend = true);
};

namespace OstrevanSecurity {
/// MD5 of the bytes as 32 lower-case hexadecimal digits.
std::string calculateMD5(std::string_view bytes);
/// MD5 of a file's whole contents; empty when it cannot be read.
std::string calculateMD5OfFile(const std::string& filePath);
/// 32 hexadecimal digits, either case, and nothing else.
bool isValidMD5(std::string_view text);
}  // namespace OstrevanSecurity

}  // namespace com::ostrevan::server
