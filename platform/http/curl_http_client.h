#pragma once
// The HTTP client of this machine: libcurl's multi interface, driven from poll() on the main
// thread (once a frame), so every completion and progress report runs on the main thread and
// nothing takes a lock.
//
// Policy applied to every request: TLS peer and host verification on with the system's
// certificates; https anywhere, plain http only to loopback addresses (otherwise the request
// ends as ERROR with the reason, it is never downgraded); redirects followed only to https;
// the global connect and whole-request time-outs unless the request sets its own; at most
// `connectionsPerServer` connections to one server, further requests queue; no response cache;
// the optional proxy (never for loopback addresses); a cap on the body size.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>

#include "platform/http/http_client.h"

namespace platform::http {

class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient();
  /// Drops every request in flight without running its completion.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  RequestId send(Request request, Completion onComplete) override;
  void abort(RequestId id) override;
  void poll() override;
  bool busy() const override;
  Settings& settings() override { return _settings; }
  void flush(double maxSeconds) override;

  /// The state a transfer that ended with libcurl result `curlCode` is reported in;
  /// `negotiated` tells whether the connection (and TLS handshake) was complete by then.
  static RequestState stateFor(int curlCode, bool negotiated);

 private:
  struct Transfer;
  void fail(RequestId id, Completion onComplete, std::string error);
  std::pair<Completion, Response> finish(Transfer& t, int curlCode);
  void reportProgress();

  void* _multi = nullptr;
  Settings _settings;
  RequestId _next = 0;
  std::map<RequestId, std::unique_ptr<Transfer>> _transfers;
  // Completions due, in order; abort() removes from here too.
  std::deque<RequestId> _dueOrder;
  std::map<RequestId, std::pair<Completion, Response>> _due;
  bool _polling = false;
  long _appliedHostLimit = -1;
};

}  // namespace platform::http
