/*
 * Runs an httplib server on a background thread and logs each request before routing. Server
 * threads append to the log and the test reads it, so both sides take the same mutex. A stop flag
 * releases stalled handlers so that shutdown can join the thread.
 */
#include "tests/support/loopback_http_server.h"

namespace testsupport {

std::string RecordedRequest::header(const std::string& name) const {
  auto it = headers.find(name);
  return it == headers.end() ? std::string() : it->second;
}

LoopbackHttpServer::LoopbackHttpServer() : _server(std::make_unique<httplib::Server>()) {
  _server->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
    RecordedRequest r;
    r.method = req.method;
    r.path = req.path;
    r.target = req.target;
    r.headers = req.headers;
    r.body = req.body;
    std::lock_guard lock(_mutex);
    _requests.push_back(std::move(r));
    // Unhandled lets the request go on to the registered routes; Handled would end it here.
    return httplib::Server::HandlerResponse::Unhandled;
  });
}

LoopbackHttpServer::~LoopbackHttpServer() { stop(); }

bool LoopbackHttpServer::start() {
  // A repeated call while the thread exists keeps the current port.
  if (_thread.joinable()) return true;
  _port = _server->bind_to_any_port("127.0.0.1");
  if (_port <= 0) return false;
  // The socket already listens, so requests sent meanwhile simply wait; but stop() only works
  // once the accept loop runs, so wait for it.
  _thread = std::thread([this] { _server->listen_after_bind(); });
  while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  return true;
}

void LoopbackHttpServer::stop() {
  // Set before the join, since a handler still inside waitUntilStopping would otherwise hold up
  // the join until its limit ran out.
  _stopping = true;
  if (_thread.joinable()) {
    _server->stop();
    _thread.join();
  }
}

std::string LoopbackHttpServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(_port) + std::string(path);
}

// Returns a copy, so the caller can walk it while new requests arrive.
std::vector<RecordedRequest> LoopbackHttpServer::requests() const {
  std::lock_guard lock(_mutex);
  return _requests;
}

std::size_t LoopbackHttpServer::requestCount() const {
  std::lock_guard lock(_mutex);
  return _requests.size();
}

void LoopbackHttpServer::clearRequests() {
  std::lock_guard lock(_mutex);
  _requests.clear();
}

void LoopbackHttpServer::waitUntilStopping(std::chrono::milliseconds limit) const {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!_stopping && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace testsupport
