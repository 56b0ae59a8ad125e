#pragma once
// The HTTP client the game server client and the downloads use. Requests run in the
// background (libcurl's multi interface, driven once a frame); completions always run on
// the main thread, from `poll()`, which the engine calls every frame.
//
// TLS verification is always on. Plain http is accepted only for loopback addresses. There
// is no response cache: every request goes to the server.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::http {

enum class RequestState {
  FINISHED,              // an HTTP reply arrived, whatever its status
  ERROR,                 // no reply: refused connection, DNS failure, TLS failure, bad address, offline
  ABORTED,               // abort() was called
  CONNECTION_TIMED_OUT,  // the connection was not made within the connect time-out
  TIMED_OUT,             // the whole request took longer than its time-out
};

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Request {
  std::string method = "GET";  // GET, PUT, PATCH, POST
  std::string url;
  Headers headers;
  std::string body;
  /// Seconds; empty means the client's global setting.
  std::optional<double> connectTimeout;
  std::optional<double> timeout;
  /// When set, the body streams to this file (inside the data directory) instead of memory
  /// (asset packages). It lands there only when the request finishes with a 2xx status; on
  /// any other outcome the file keeps its old content and nothing else is left behind.
  std::string downloadPath;
  /// Largest body accepted; a longer one ends as ERROR. 0 means the client's default cap
  /// (`Settings::maxBodyBytes`, or `Settings::maxDownloadBytes` for a download).
  std::uint64_t maxBodyBytes = 0;
  /// Called on the main thread with (bytes received, bytes expected or 0 when unknown).
  std::function<void(std::uint64_t, std::uint64_t)> onProgress;
};

struct Response {
  RequestState state = RequestState::ERROR;
  int status = 0;
  Headers headers;
  std::string body;   // empty for a download
  std::string error;  // a sentence saying what went wrong, for logs
  /// For a download that landed: the file now holding the body.
  std::string bodyFile;
  /// Header value by case-insensitive name; empty when absent.
  std::string header(const std::string& name) const;
  bool isSuccessStatus() const { return status >= 200 && status < 300; }
};

using RequestId = std::uint64_t;
using Completion = std::function<void(const Response&)>;

struct Settings {
  double connectTimeout = 10.0;  // seconds to make the connection (TLS included)
  double timeout = 30.0;         // seconds for the whole request; 0: no limit
  int connectionsPerServer = 4;  // further requests to the same server wait their turn
  std::string proxy;             // empty: none (loopback addresses never use it)
  std::uint64_t maxBodyBytes = 16u * 1024u * 1024u;
  std::uint64_t maxDownloadBytes = 2048ull * 1024u * 1024u;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  /// Starts a request; the completion runs exactly once on the main thread, unless aborted.
  virtual RequestId send(Request request, Completion onComplete) = 0;
  /// Aborts a request: its completion never runs.
  virtual void abort(RequestId id) = 0;
  /// Drives transfers and runs the completions that are ready. Called once a frame.
  virtual void poll() = 0;
  /// True while any request is in flight.
  virtual bool busy() const = 0;
  virtual Settings& settings() = 0;
  /// Keeps driving the requests in flight until none is left or `maxSeconds` have passed
  /// (a clean quit lets uploads finish this way). Completions run as in poll().
  virtual void flush(double maxSeconds) {
    (void)maxSeconds;
    poll();
  }

  static HttpClient& instance();
  static void install(std::unique_ptr<HttpClient> client);
};

}  // namespace platform::http
