/*
 * Keeps the one HTTP client the process shares and looks up response headers. The slot starts with
 * an offline client, so instance() works before install() is called.
 */
#include "platform/http/http_client.h"

#include <algorithm>
#include <cctype>
#include <deque>

namespace platform::http {

std::string Response::header(const std::string& name) const {
  auto lower = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  };
  // Both sides are lower-cased; when a header is repeated, the first one received is returned.
  const std::string want = lower(name);
  for (const auto& [k, v] : headers)
    if (lower(k) == want) return v;
  return {};
}

namespace {
// Until start-up installs the real client, every request fails as a network failure would.
class OfflineClient : public HttpClient {
 public:
  RequestId send(Request, Completion onComplete) override {
    _pending.push_back({++_next, std::move(onComplete)});
    return _next;
  }
  void abort(RequestId id) override {
    std::erase_if(_pending, [id](const auto& p) { return p.first == id; });
  }
  void poll() override {
    // The queue is emptied before any callback runs, so a completion that sends again is answered
    // at the next poll() rather than looping here.
    auto ready = std::move(_pending);
    _pending.clear();
    for (auto& [id, cb] : ready) {
      Response r;
      r.state = RequestState::ERROR;
      r.error = "offline";
      if (cb) cb(r);
    }
  }
  bool busy() const override { return !_pending.empty(); }
  Settings& settings() override { return _settings; }

 private:
  std::deque<std::pair<RequestId, Completion>> _pending;
  RequestId _next = 0;
  Settings _settings;
};

std::unique_ptr<HttpClient>& slot() {
  static std::unique_ptr<HttpClient> s = std::make_unique<OfflineClient>();
  return s;
}
}  // namespace

HttpClient& HttpClient::instance() { return *slot(); }
// Destroys the previous client, so references from instance() go stale and its settings are not
// carried over. Null brings back an offline client.
void HttpClient::install(std::unique_ptr<HttpClient> client) {
  slot() = client ? std::move(client) : std::make_unique<OfflineClient>();
}

}  // namespace platform::http
