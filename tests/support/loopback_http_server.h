#pragma once
// An HTTP server on 127.0.0.1 and a free port, run on its own thread for the length of a
// test: add routes to server() before start(), read what arrived with requests(). The fake
// game server builds on it.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testsupport {

struct RecordedRequest {
  std::string method;
  std::string path;  // without the query
  std::string target;  // path and query as sent
  httplib::Headers headers;  // case-insensitive names
  std::string body;
  std::string header(const std::string& name) const;
};

class LoopbackHttpServer {
 public:
  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  /// Routes go here (Get, Put, Patch, Post...) before start().
  httplib::Server& server() { return *_server; }
  /// Binds 127.0.0.1 on a free port and starts serving. False when no port could be bound.
  bool start();
  /// Stops serving; handlers that wait for stopping() return first. Called by the destructor.
  void stop();

  int port() const { return _port; }
  /// "http://127.0.0.1:<port>" followed by `path`.
  std::string url(std::string_view path = "") const;

  std::vector<RecordedRequest> requests() const;
  std::size_t requestCount() const;
  void clearRequests();

  /// True once stop() has begun; a handler that stalls on purpose should wait on this.
  bool stopping() const { return _stopping.load(); }
  /// Sleeps in small steps until stop() begins or `limit` has passed.
  void waitUntilStopping(std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

 private:
  std::unique_ptr<httplib::Server> _server;
  std::thread _thread;
  int _port = -1;
  std::atomic<bool> _stopping{false};
  mutable std::mutex _mutex;
  std::vector<RecordedRequest> _requests;
};

}  // namespace testsupport
