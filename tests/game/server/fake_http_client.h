#pragma once
// An HTTP client that sends nothing: it keeps each request and lets the test finish it with any
// reply or failure it likes, so the reply handling can be driven through every case.

#include <map>
#include <memory>
#include <optional>

#include "platform/http/http_client.h"

namespace testsupport {

class FakeHttpClient : public platform::http::HttpClient {
 public:
  struct Sent {
    platform::http::RequestId id;
    platform::http::Request request;
  };

  /// Installs a new fake as the process's HTTP client and returns it.
  static FakeHttpClient& install() {
    auto fake = std::make_unique<FakeHttpClient>();
    FakeHttpClient& ref = *fake;
    platform::http::HttpClient::install(std::move(fake));
    return ref;
  }

  platform::http::RequestId send(platform::http::Request request, platform::http::Completion done) override {
    const auto id = ++_next;
    sent.push_back({id, std::move(request)});
    _pending[id] = std::move(done);
    return id;
  }
  void abort(platform::http::RequestId id) override {
    _pending.erase(id);
    aborted.push_back(id);
  }
  void poll() override {}
  bool busy() const override { return !_pending.empty(); }
  platform::http::Settings& settings() override { return _settings; }

  /// Completes the last request sent (or the given one); false when it is no longer pending.
  bool finish(platform::http::Response reply, std::optional<platform::http::RequestId> id = std::nullopt) {
    const auto which = id ? *id : (sent.empty() ? 0 : sent.back().id);
    auto it = _pending.find(which);
    if (it == _pending.end()) return false;
    auto done = std::move(it->second);
    _pending.erase(it);
    done(reply);
    return true;
  }
  bool reply(int status, std::string body, platform::http::Headers headers = {}) {
    platform::http::Response r;
    r.state = platform::http::RequestState::FINISHED;
    r.status = status;
    r.body = std::move(body);
    r.headers = std::move(headers);
    return finish(std::move(r));
  }
  bool failWith(platform::http::RequestState state) {
    platform::http::Response r;
    r.state = state;
    return finish(std::move(r));
  }

  std::vector<Sent> sent;
  std::vector<platform::http::RequestId> aborted;

 private:
  std::map<platform::http::RequestId, platform::http::Completion> _pending;
  platform::http::RequestId _next = 0;
  platform::http::Settings _settings;
};

}  // namespace testsupport
