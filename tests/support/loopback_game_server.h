#pragma once
// A fake game server and content store on 127.0.0.1 for tests: it speaks the game server's API
// (connection check, version check with its manifest, events, mailbox and message updates,
// profile save, restore and account update, event-log history, purchases, support messages)
// and serves content-store files with entity tags. It keeps what the game sends, and switches
// make any endpoint answer with another status or body, answer slowly, or stop answering.
// Later suites add their own state (mailbox messages, events, purchases) through the same
// switches and stores.

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/loopback_http_server.h"

namespace testsupport {

class LoopbackGameServer {
 public:
  enum class Endpoint {
    CONNECTIONS,
    VERSIONS,
    EVENTS,
    MAILBOX,
    MESSAGE_UPDATE,
    USER_RESTORE,
    USER_SAVE,
    ACCOUNT_UPDATE,
    EVENT_LOG,
    PURCHASE,
    SUPPORT,
    CONTENT,
  };

  /// What an endpoint answers instead of its usual reply.
  struct Override {
    std::optional<int> status;        // the usual status when empty
    std::optional<std::string> body;  // the usual body when empty
    std::chrono::milliseconds delay{0};
    int times = -1;  // how many replies it applies to; -1: all of them
  };

  LoopbackGameServer();
  ~LoopbackGameServer();

  /// Starts serving and points the game-server client at it.
  bool start();
  /// Stops serving: later connections are refused.
  void stop();
  std::string url(const std::string& path = "") const { return _http.url(path); }
  /// The content-store address of a file added with addFile.
  std::string fileUrl(const std::string& name) const { return url("/content/" + name); }

  void setOverride(Endpoint endpoint, Override o);
  void clearOverrides();

  // ---- What the server holds (read and set under its lock) -----------------------------
  void setServerTime(std::string time);
  /// The reply of the version check (its head included).
  void setVersionReply(nlohmann::ordered_json reply);
  void setEvents(nlohmann::ordered_json events);
  void setMailbox(const std::string& device, nlohmann::ordered_json messages);
  /// The stored profile of a device (a JSON object); restore sends its nested records as texts.
  void setPlayer(const std::string& device, nlohmann::ordered_json player);
  std::optional<nlohmann::ordered_json> player(const std::string& device) const;
  void setUserGroup(int group);
  void addFile(const std::string& name, std::string bytes, std::optional<std::string> etag);

  /// Bodies received, by endpoint, in order.
  std::vector<std::string> received(Endpoint endpoint) const;
  std::vector<RecordedRequest> requests() const { return _http.requests(); }
  void clearRequests() { _http.clearRequests(); }

 private:
  struct File {
    std::string bytes;
    std::optional<std::string> etag;
  };
  void route(const httplib::Request& req, httplib::Response& res);
  bool applyOverride(Endpoint endpoint, httplib::Response& res);

  LoopbackHttpServer _http;
  mutable std::mutex _mutex;
  std::map<Endpoint, Override> _overrides;
  std::map<Endpoint, std::vector<std::string>> _received;
  std::string _time = "2024-03-01T10:00:00Z";
  nlohmann::ordered_json _versionReply;
  nlohmann::ordered_json _events = nlohmann::ordered_json::array();
  std::map<std::string, nlohmann::ordered_json> _mailboxes;
  std::map<std::string, nlohmann::ordered_json> _players;
  int _userGroup = 0;
  std::map<std::string, File> _files;
};

}  // namespace testsupport
