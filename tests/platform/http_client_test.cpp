/*
 * Runs CurlHttpClient against real servers on the loopback interface and checks how requests end,
 * which limits apply and where downloads are stored. A test queues a request with send() and then
 * drives the client with poll() or flush(), and completions run only during that driving. The
 * server answers on threads of its own, so the counters and flags its handlers share with a test
 * are atomic. The TLS test starts a separate server with a certificate made on the spot. The
 * download tests add a temporary data directory and look at the files left in it.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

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
  // active counts the /slow handlers running now and maxActive the highest count reached, from
  // which the connection limit is judged.
  std::atomic<int> active{0}, maxActive{0};
  std::atomic<bool> halfwayReported{false};
  const std::string bigBody = makeBigBody();

  static std::string makeBigBody() {
    // The odd 123 bytes make the size no multiple of the 64 KiB chunks: 96 full chunks are
    // followed by a last one of 123 bytes.
    std::string b(6 * 1024 * 1024 + 123, '\0');
    std::uint32_t x = 12345;
    for (char& c : b) {
      // The unsigned product wraps at 32 bits, so the bytes are the same in each run. The top byte
      // is used because the low bits of such a generator repeat after short cycles.
      x = x * 1664525u + 1013904223u;
      c = static_cast<char>(x >> 24);
    }
    return b;
  }

  void SetUp() override {
    auto& s = server.server();
    s.Get("/status/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      // A 304 reply has no body by the HTTP rules, so none is set.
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
      // Holds the reply until the server shuts down, so a request to this path never gets an
      // answer during the test and the handler can still end.
      server.waitUntilStopping();
      res.set_content("late", "text/plain");
    });
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      int now = ++active;
      int seen = maxActive.load();
      // Raises the maximum without a lock. When another thread got in first, the exchange fails
      // and loads the newer value into seen, and the loop stops once that is at least as large as
      // now.
      while (now > seen && !maxActive.compare_exchange_weak(seen, now)) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      --active;
      res.set_content("slow", "text/plain");
    });
    s.Get("/big", [this](const httplib::Request&, httplib::Response& res) { res.set_content(bigBody, "application/zip"); });
    // Sends the same bytes as /big but without announcing the length, so the client can't know the
    // total in advance.
    s.Get("/big-chunked", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/zip", [this](size_t offset, httplib::DataSink& sink) {
        if (offset >= bigBody.size()) {
          sink.done();
          return true;
        }
        // Past the first half, wait until the client has reported progress, so that a
        // report before the end is certain.
        while (offset >= bigBody.size() / 2 && !halfwayReported && !server.stopping())
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The provider is called again with a growing offset, and the min() keeps the last piece
        // inside the body.
        const size_t n = std::min<size_t>(64 * 1024, bigBody.size() - offset);
        return sink.write(bigBody.data() + offset, n);
      });
    });
    ASSERT_TRUE(server.start());
    // These are the defaults for requests that set no limit of their own. Several tests lower them
    // or override them in the request.
    client.settings().connectTimeout = 5;
    client.settings().timeout = 10;
  }

  // Sends one request and drives the client until its completion has run.
  Response fetch(Request r) {
    std::optional<Response> got;
    client.send(std::move(r), [&](const Response& resp) { got = resp; });
    // The 15 s here are longer than the client's own 10 s limit, so a request that hangs still
    // comes back as a timed out response and not as a missing one.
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
    // FINISHED only means that a reply arrived. 404 and 500 count as finished with an empty error
    // text, and callers must look at the status.
    EXPECT_EQ(r.state, RequestState::FINISHED);
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.body, status == 304 ? "" : "body " + std::to_string(status));
    EXPECT_TRUE(r.error.empty());
  }
}

TEST_F(HttpClientTest, MethodsSendBodiesAndHeaders) {
  for (const char* method : {"POST", "PUT", "PATCH"}) {
    SCOPED_TRACE(method);
    // The recorded requests are cleared for each method, so exactly one must be seen below.
    server.clearRequests();
    Request r;
    r.method = method;
    r.url = server.url("/echo");
    r.headers = {{"Content-Type", "application/json"}};
    // The two escaped bytes are one accented letter in UTF-8, which shows that the body is passed
    // through byte for byte.
    r.body = "{\"a\":\"\xC3\xA9\"}";
    Response resp = fetch(r);
    EXPECT_EQ(resp.state, RequestState::FINISHED);
    EXPECT_EQ(resp.status, 200);
    EXPECT_EQ(resp.body, r.body);
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, method);
    EXPECT_EQ(seen[0].header("content-type"), "application/json");
    // With an Expect header the client could pause for an interim reply before it sends the body.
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
  // A header that did not come reads as empty text.
  EXPECT_EQ(r.header("missing"), "");
}

TEST_F(HttpClientTest, RefusedConnectionIsAnError) {
  // A port that was bound and released has nobody listening.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is left at 0, so the system picks a free one, and getsockname() then tells which.
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  Request r;
  r.url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
  Response resp = fetch(r);
  EXPECT_EQ(resp.state, RequestState::ERROR);
  // Status 0 tells a request that got no reply from one the server answered with an error.
  EXPECT_EQ(resp.status, 0);
  EXPECT_FALSE(resp.error.empty());
}

TEST_F(HttpClientTest, WholeRequestTimeOut) {
  Request r;
  r.url = server.url("/stall");
  // Overrides the 10 s from SetUp. The connection itself is made, so the state must be TIMED_OUT
  // and not the one for a failed connect.
  r.timeout = 0.2;
  Response resp = fetch(r);
  EXPECT_EQ(resp.state, RequestState::TIMED_OUT);
}

TEST_F(HttpClientTest, AbortedRequestNeverCompletes) {
  Request r;
  r.url = server.url("/stall");
  bool called = false;
  RequestId id = client.send(r, [&](const Response&) { called = true; });
  // A few rounds get the transfer going, so the abort hits a running request and not one still
  // waiting to start.
  for (int i = 0; i < 5; ++i) client.poll();
  EXPECT_TRUE(client.busy());
  client.abort(id);
  EXPECT_FALSE(client.busy());
  // Driving the client a little longer gives a late completion the chance to show up.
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
  // Allowed and refused addresses both end in ERROR here, so checkUrl() tells them apart: empty
  // text means allowed. The table accepts localhost, ::1 and a 127 address other than 127.0.0.1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    Request r;
    r.url = c.url;
    r.connectTimeout = 0.5;
    std::optional<Response> got;
    client.send(r, [&](const Response& resp) { got = resp; });
    // Even an address refused outright must not complete inside send(), so a caller can finish its
    // own bookkeeping first.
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

TEST_F(HttpClientTest, ConnectionTimeOutWhenTheServerNeverAccepts) {
  // A listener whose accept queue is full drops new connection attempts, so the connection
  // is never made: a real connect time-out without leaving this machine.
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(listener, 0), 0);
  socklen_t len = sizeof addr;
  getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  std::vector<int> fillers;
  for (int i = 0; i < 4; ++i) {
    // The sockets are non-blocking because connect() would otherwise hang here once the queue is
    // full.
    int f = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    connect(f, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    fillers.push_back(f);
  }
  // Gives the first handshakes time to fill the queue before the client tries.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  Request r;
  r.url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
  // Far below the 5 s for the whole request, so the state shows which of the two limits ran out.
  r.connectTimeout = 0.3;
  r.timeout = 5;
  Response resp = fetch(r);
  EXPECT_EQ(resp.state, RequestState::CONNECTION_TIMED_OUT) << resp.error;
  for (int f : fillers) close(f);
  close(listener);
}

TEST_F(HttpClientTest, GlobalTimeOutAndItsPerRequestOverride) {
  // The /slow handler takes 150 ms: too long for the 50 ms set here, but well within the 5 s of
  // the overriding request.
  client.settings().timeout = 0.05;
  Request overridden;
  overridden.url = server.url("/slow");
  overridden.timeout = 5;
  Request global;
  global.url = server.url("/slow");
  EXPECT_EQ(fetch(overridden).state, RequestState::FINISHED);
  EXPECT_EQ(fetch(global).state, RequestState::TIMED_OUT);
}

TEST_F(HttpClientTest, ConnectionsPerServerAreLimited) {
  client.settings().connectionsPerServer = 2;
  int finished = 0;
  for (int i = 0; i < 6; ++i) {
    Request r;
    r.url = server.url("/slow");
    client.send(r, [&](const Response& resp) { finished += resp.state == RequestState::FINISHED && resp.status == 200; });
  }
  client.flush(15);
  EXPECT_EQ(finished, 6);
  // Six requests of 150 ms run two at a time. Exactly 2 shows that the limit holds and also that
  // requests do run side by side.
  EXPECT_EQ(maxActive.load(), 2);
}

TEST_F(HttpClientTest, LoopbackAddressesBypassTheProxy) {
  // Nothing listens on port 1, so a request that went through this proxy would fail.
  client.settings().proxy = "http://127.0.0.1:1";
  EXPECT_EQ(get("/status/200").status, 200);
}

TEST_F(HttpClientTest, BodiesOverTheCapAreErrors) {
  // The first path announces its length, while the second can only be caught by counting. With 64
  // KiB chunks the count passes 100000 in the second one, at 131072.
  for (const char* path : {"/big", "/big-chunked"}) {
    SCOPED_TRACE(path);
    Request r;
    r.url = server.url(path);
    r.maxBodyBytes = 100000;
    Response resp = fetch(r);
    EXPECT_EQ(resp.state, RequestState::ERROR);
    EXPECT_NE(resp.error.find("larger than 100000"), std::string::npos) << resp.error;
  }
  Request r;
  r.url = server.url("/big");
  // Without a cap of its own the same request gets the whole body.
  EXPECT_EQ(fetch(r).body, bigBody);
}

// Writes a self-signed certificate for 127.0.0.1 and its key, as PEM files.
void writeSelfSignedCertificate(const std::filesystem::path& cert, const std::filesystem::path& key) {
  EVP_PKEY* pkey = EVP_EC_gen("P-256");
  X509* x = X509_new();
  // Versions are counted from 0, so 2 stands for X.509 version 3.
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
  // Valid from one minute ago until an hour from now, so the dates are no reason for a refusal.
  X509_gmtime_adj(X509_getm_notBefore(x), -60);
  X509_gmtime_adj(X509_getm_notAfter(x), 3600);
  X509_set_pubkey(x, pkey);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer and subject are the same name and the certificate is signed with its own key. The
  // signature must come last, because it covers the fields set above.
  X509_set_issuer_name(x, name);
  X509_sign(x, pkey, EVP_sha256());
  std::FILE* f = std::fopen(key.c_str(), "w");
  PEM_write_PrivateKey(f, pkey, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(f);
  f = std::fopen(cert.c_str(), "w");
  PEM_write_X509(f, x);
  std::fclose(f);
  X509_free(x);
  // The certificate took its own reference to the key, so both are released here.
  EVP_PKEY_free(pkey);
}

TEST(HttpClientTls, AnUntrustedCertificateIsRefused) {
  testsupport::TempDir dir;
  writeSelfSignedCertificate(dir / "cert.pem", dir / "key.pem");
  httplib::SSLServer tls((dir / "cert.pem").c_str(), (dir / "key.pem").c_str());
  ASSERT_TRUE(tls.is_valid());
  tls.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
  // Binding before the thread starts makes the port known here, and the loop below waits until the
  // server really runs.
  const int port = tls.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { tls.listen_after_bind(); });
  while (!tls.is_running()) std::this_thread::sleep_for(std::chrono::microseconds(200));

  CurlHttpClient client;
  std::optional<Response> got;
  Request r;
  r.url = "https://127.0.0.1:" + std::to_string(port) + "/";
  client.send(r, [&](const Response& resp) { got = resp; });
  client.flush(10);
  // The server is stopped and joined before the assertions. ASSERT_TRUE returns on failure, and
  // destroying a thread that was not joined would end the whole process.
  tls.stop();
  serving.join();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->state, RequestState::ERROR);
  EXPECT_EQ(got->body, "");
  // The error must name the certificate, so that a plain connection failure can't pass for the
  // refusal.
  EXPECT_NE(got->error.find("certificate"), std::string::npos) << got->error;
}

class HttpDownloadTest : public HttpClientTest {
 protected:
  testsupport::TempDataDirectory dataDir;
  std::filesystem::path target() const { return dataDir / "Cache" / "room.pkg"; }
  // Puts an earlier file at the target, so a test can see whether it was replaced or kept.
  void keepOld() {
    std::filesystem::create_directories(target().parent_path());
    std::ofstream(target()) << "old";
  }
  std::string contents() const {
    std::ifstream in(target(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A count of one means that only the target is there and no partial file beside it.
  std::size_t filesInCache() const {
    return std::distance(std::filesystem::directory_iterator(target().parent_path()), {});
  }
};

TEST_F(HttpDownloadTest, LargeDownloadStreamsToTheFileWithProgress) {
  for (const char* path : {"/big", "/big-chunked"}) {
    SCOPED_TRACE(path);
    keepOld();
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    Request r;
    r.url = server.url(path);
    r.downloadPath = target().string();
    // The flag is set by the progress callback, so it must be cleared each round. Left over from
    // /big, it would let the chunked handler run on without waiting for a report.
    halfwayReported = false;
    r.onProgress = [&](std::uint64_t now, std::uint64_t total) {
      progress.emplace_back(now, total);
      if (now > 0) halfwayReported = true;
    };
    Response resp = fetch(r);
    ASSERT_EQ(resp.state, RequestState::FINISHED) << resp.error;
    EXPECT_EQ(resp.status, 200);
    EXPECT_TRUE(resp.body.empty());
    EXPECT_EQ(resp.bodyFile, target().string());
    // Comparing hashes covers the entire file and shows that the old content is gone.
    EXPECT_EQ(platform::crypto::md5HexOfFile(target()), platform::crypto::md5Hex(bigBody));
    EXPECT_EQ(filesInCache(), 1u);
    ASSERT_FALSE(progress.empty());
    if (std::string(path) == "/big-chunked") {
      EXPECT_LT(progress.front().first, bigBody.size());  // reported while still streaming
    }
    // Progress may repeat a value but never go back, and the last report equals the full size.
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_LE(progress[i - 1].first, progress[i].first);
    EXPECT_EQ(progress.back().first, bigBody.size());
    // The total is checked only here, because the chunked reply does not announce one.
    if (std::string(path) == "/big") {
      EXPECT_EQ(progress.back().second, bigBody.size());
    }
  }
}

TEST_F(HttpDownloadTest, FailedOrAbortedDownloadKeepsTheOldFile) {
  struct Case {
    const char* name;
    std::string path;
    std::uint64_t cap;
    bool abortOnProgress;
  } const cases[] = {
      {"error status", "/status/404", 0, false},
      {"refused", "", 0, false},
      {"over the cap", "/big", 1000, false},
      {"aborted midway", "/big", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    keepOld();
    Request r;
    // An empty path stands for a port where nobody listens.
    r.url = c.path.empty() ? "http://127.0.0.1:1/x" : server.url(c.path);
    r.downloadPath = target().string();
    r.maxBodyBytes = c.cap;
    bool completed = false;
    // The callback has to hold id by reference: it is built before send() returns the number that
    // it later passes to abort().
    RequestId id = 0;
    if (c.abortOnProgress)
      r.onProgress = [&](std::uint64_t now, std::uint64_t) {
        // The abort comes from inside the client's own callback, so the client has to cope with
        // losing a transfer while it is reporting on it.
        if (now > 0) client.abort(id);
      };
    id = client.send(r, [&](const Response& resp) {
      completed = true;
      // The 404 case does finish, but a reply without a success status must not replace the file
      // either.
      EXPECT_NE(resp.state == RequestState::FINISHED && resp.isSuccessStatus(), true);
      EXPECT_TRUE(resp.bodyFile.empty());
    });
    client.flush(15);
    EXPECT_EQ(completed, !c.abortOnProgress);
    EXPECT_EQ(contents(), "old");
    EXPECT_EQ(filesInCache(), 1u) << "a partial file was left behind";
  }
}

TEST_F(HttpDownloadTest, DownloadsLandOnlyInsideTheDataDirectory) {
  // The second path starts inside the data directory, but its two parent steps leave Cache and
  // then the directory itself, so the path has to be resolved before it is judged.
  for (std::string path : {std::string("/tmp/elsewhere.pkg"), (dataDir / "Cache" / ".." / ".." / "x.pkg").string()}) {
    SCOPED_TRACE(path);
    Request r;
    r.url = server.url("/big");
    r.downloadPath = path;
    Response resp = fetch(r);
    EXPECT_EQ(resp.state, RequestState::ERROR);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

}  // namespace
