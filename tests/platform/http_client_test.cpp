#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>

#include "platform/crypto/md5.h"
#include "platform/http/curl_http_client.h"
#include "platform/http/url_policy.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_dir.h"

using namespace platform::http;

namespace {

class HttpClientTest : public ::testing::Test {
 protected:
  testsupport::LoopbackHttpServer server;
  CurlHttpClient client;

  void SetUp() override {
    auto& s = server.server();
    s.Get("/status/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      if (res.status != 304) res.set_content("body " + std::string(req.matches[1]), "text/plain");
    });
    s.Get("/headers", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("ETag", "\"abc\"");
      res.set_header("X-Mixed-Case", "yes");
      res.set_content("{}", "application/json");
    });
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) { res.set_content(req.body, "text/plain"); });
    s.Put("/echo", [](const httplib::Request& req, httplib::Response& res) { res.set_content(req.body, "text/plain"); });
    s.Patch("/echo", [](const httplib::Request& req, httplib::Response& res) { res.set_content(req.body, "text/plain"); });
    s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      server.waitUntilStopping();
      res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(server.start());
    client.settings().connectTimeout = 5;
    client.settings().timeout = 10;
  }

  // Sends one request and drives the client until its completion has run.
  Response fetch(Request r) {
    std::optional<Response> got;
    client.send(std::move(r), [&](const Response& resp) { got = resp; });
    client.flush(15);
    EXPECT_TRUE(got.has_value());
    return got.value_or(Response{});
  }
  Response get(const std::string& path) {
    Request r;
    r.url = server.url(path);
    return fetch(r);
  }
};

TEST_F(HttpClientTest, AnyReplyIsFinishedWithItsStatusAndBody) {
  for (int status : {200, 304, 404, 500}) {
    SCOPED_TRACE(status);
    Response r = get("/status/" + std::to_string(status));
    EXPECT_EQ(r.state, RequestState::FINISHED);
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.body, status == 304 ? "" : "body " + std::to_string(status));
    EXPECT_TRUE(r.error.empty());
  }
}

TEST_F(HttpClientTest, MethodsSendBodiesAndHeaders) {
  for (const char* method : {"POST", "PUT", "PATCH"}) {
    SCOPED_TRACE(method);
    server.clearRequests();
    Request r;
    r.method = method;
    r.url = server.url("/echo");
    r.headers = {{"Content-Type", "application/json"}};
    r.body = "{\"a\":\"\xC3\xA9\"}";
    Response resp = fetch(r);
    EXPECT_EQ(resp.state, RequestState::FINISHED);
    EXPECT_EQ(resp.status, 200);
    EXPECT_EQ(resp.body, r.body);
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, method);
    EXPECT_EQ(seen[0].header("content-type"), "application/json");
    EXPECT_EQ(seen[0].header("Expect"), "");
  }
  // An empty body still goes as a request without one.
  Request put;
  put.method = "PUT";
  put.url = server.url("/echo");
  EXPECT_EQ(fetch(put).status, 200);
}

TEST_F(HttpClientTest, ResponseHeadersAreFoundWhateverTheCase) {
  Response r = get("/headers");
  EXPECT_EQ(r.header("etag"), "\"abc\"");
  EXPECT_EQ(r.header("ETAG"), "\"abc\"");
  EXPECT_EQ(r.header("x-mixed-case"), "yes");
  EXPECT_EQ(r.header("missing"), "");
}

TEST_F(HttpClientTest, RefusedConnectionIsAnError) {
  // A port that was bound and released has nobody listening.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  Request r;
  r.url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
  Response resp = fetch(r);
  EXPECT_EQ(resp.state, RequestState::ERROR);
  EXPECT_EQ(resp.status, 0);
  EXPECT_FALSE(resp.error.empty());
}

TEST_F(HttpClientTest, WholeRequestTimeOut) {
  Request r;
  r.url = server.url("/stall");
  r.timeout = 0.2;
  Response resp = fetch(r);
  EXPECT_EQ(resp.state, RequestState::TIMED_OUT);
}

TEST_F(HttpClientTest, AbortedRequestNeverCompletes) {
  Request r;
  r.url = server.url("/stall");
  bool called = false;
  RequestId id = client.send(r, [&](const Response&) { called = true; });
  for (int i = 0; i < 5; ++i) client.poll();
  EXPECT_TRUE(client.busy());
  client.abort(id);
  EXPECT_FALSE(client.busy());
  client.flush(0.2);
  EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, PlainHttpOnlyToLoopbackAndCompletionsOnlyFromPoll) {
  struct {
    const char* url;
    bool allowed;
  } const cases[] = {
      {"http://example.com/x", false},    {"http://10.0.0.1/", false},   {"ftp://127.0.0.1/", false},
      {"file:///etc/passwd", false},      {"not a url", false},          {"", false},
      {"http://127.0.0.2:1/", true},      {"http://localhost:1/", true}, {"http://[::1]:1/", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    Request r;
    r.url = c.url;
    r.connectTimeout = 0.5;
    std::optional<Response> got;
    client.send(r, [&](const Response& resp) { got = resp; });
    EXPECT_FALSE(got) << "completion ran inside send()";
    client.flush(5);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->state, RequestState::ERROR);  // nothing listens on port 1 either
    EXPECT_EQ(checkUrl(c.url).empty(), c.allowed);
    if (!c.allowed) {
      EXPECT_EQ(got->error, checkUrl(c.url));
    }
  }
}

}  // namespace
