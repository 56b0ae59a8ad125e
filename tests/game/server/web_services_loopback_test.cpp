// The client against the fake game server over real HTTP: what the server receives, and how
// each kind of reply and failure comes back.

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "game/analytics/event_logger.h"
#include "game/data/user_info.h"
#include "game/server/ostrevan_web_services.h"
#include "platform/http/curl_http_client.h"
#include "tests/support/loopback_game_server.h"

using namespace com::ostrevan::server;
using com::ostrevan::analytics::EventLogger;
using testsupport::LoopbackGameServer;
using Endpoint = LoopbackGameServer::Endpoint;
using Json = nlohmann::ordered_json;

namespace {
// Tally of what one request's callbacks reported. Successes are counted by the lambdas in the
// tests, errors by the handler from onError, so calls() can show both a missing answer and a
// doubled one.
struct Outcome {
  int successes = 0;
  int errors = 0;
  std::string code, error;
  MessageResponse::ErrorID id = MessageResponse::ErrorID::NONE;
  // The returned handler keeps a pointer to this Outcome, so the object must stay in place and
  // outlive the request it is passed to.
  OstrevanWebServices::OnRequestError onError() {
    return [this](const std::string& c, const std::string& e, MessageResponse::ErrorID i) {
      ++errors;
      code = c;
      error = e;
      id = i;
    };
  }
  int calls() const { return successes + errors; }
};
}  // namespace

class LoopbackTest : public ::testing::Test {
 protected:
  // Global state is cleared before the client is first used, so no test inherits an instance or a
  // logged event from the one before. The version 2.3.14 shows up in the expected targets as 2314,
  // and the device id dev42 as a path or query part. A failed assertion here keeps the test body
  // from running.
  void SetUp() override {
    platform::http::HttpClient::install(std::make_unique<platform::http::CurlHttpClient>());
    OstrevanWebServices::resetConfiguration();
    OstrevanWebServices::setApplicationVersionText("2.3.14");
    OstrevanWebServices::setDeviceIdSource([] { return std::string("dev42"); });
    OstrevanWebServices::setInstance(nullptr);
    com::ostrevan::data::UserInfo::setInstance(nullptr);
    EventLogger::reset();
    ASSERT_TRUE(server.start());
  }
  void TearDown() override {
    server.stop();
    OstrevanWebServices::setInstance(nullptr);
    OstrevanWebServices::resetConfiguration();
    platform::http::HttpClient::install(nullptr);
    com::ostrevan::data::UserInfo::setInstance(nullptr);
    EventLogger::reset();
  }
  OstrevanWebServices& client() { return OstrevanWebServices::instance(); }
  // Drives the HTTP client until `o` has an answer (or the limit passes), then a little more so
  // that a second callback would show.
  void wait(const Outcome& o, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    // The limit is real time because the replies come over real sockets. Running out of time is
    // not reported here; the caller notices it through calls() still being 0.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (o.calls() == 0 && std::chrono::steady_clock::now() < end) {
      platform::http::HttpClient::instance().poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int i = 0; i < 20; ++i) platform::http::HttpClient::instance().poll();
  }

  LoopbackGameServer server;
};

TEST_F(LoopbackTest, TheServerReceivesEveryEndpointAsSent) {
  // The space in the game name is expected as %20. The doubled slashes in some targets below are
  // part of the exact text compared, so tidying them in the client would fail this test.
  const std::string G = "/games/Wimo%20Bingo";
  struct Case {
    std::function<void(Outcome&)> call;
    const char* method;
    std::string target;
    std::string body;
    // Names the endpoint under which the server must have filed the request, which checks its
    // routing as well as the raw target.
    Endpoint endpoint;
  } cases[] = {
      {[&](Outcome& o) { client().checkConnection([&](auto&, auto) { ++o.successes; }, o.onError()); }, "GET",
       G + "/connections/", "", Endpoint::CONNECTIONS},
      {[&](Outcome& o) { client().checkVersion([&](auto&) { ++o.successes; }, o.onError()); }, "GET",
       G + "/versions/2314/?platform=android&md5=new&user=dev42", "", Endpoint::VERSIONS},
      {[&](Outcome& o) { client().getEvents([&](auto&) { ++o.successes; }, o.onError()); }, "GET",
       G + "/events//?platform=android&drafts=false&version=2314", "", Endpoint::EVENTS},
      {[&](Outcome& o) { client().getMail([&](auto&) { ++o.successes; }, o.onError()); }, "GET",
       G + "/mailbox/dev42/?platform=android&drafts=false&version=2314", "", Endpoint::MAILBOX},
      {[&](Outcome& o) { client().updateMessage(9, false, false, false, true, [&] { ++o.successes; }, o.onError()); },
       "PATCH", G + "/support/dev42/message/9//?version=2314",
       R"({"read":false,"unread":false,"delete":false,"collect":true})", Endpoint::MESSAGE_UPDATE},
      {[&](Outcome& o) { client().savePlayer(R"({"coins":1})", [&](auto&) { ++o.successes; }, o.onError()); }, "PUT",
       G + "/users/dev42/?platform=android&version=2314", R"({"coins":1})", Endpoint::USER_SAVE},
      {[&](Outcome& o) { client().restorePlayer([&](auto&) { ++o.successes; }, o.onError()); }, "GET",
       G + "/users/dev42/?version=2314", "", Endpoint::USER_RESTORE},
      {[&](Outcome& o) { client().savePurchaseJson(R"({"sku":"t1"})", [&] { ++o.successes; }, o.onError(), true); },
       "PUT", G + "/purchases/dev42/?platform=android&version=2314&ignore_fav_pkg=True", R"({"sku":"t1"})",
       Endpoint::PURCHASE},
      {[&](Outcome& o) {
         // The four context arguments are expected in the body as id, name, email and msg, in that
         // order.
         client().sendSupportMessage(SupportMessageContext("dev42", "N", "e", "m"), [&] { ++o.successes; }, o.onError());
       },
       "POST", G + "/support/dev42//?version=2314", R"({"id":"dev42","name":"N","email":"e","msg":"m","isUnity":true})",
       Endpoint::SUPPORT},
      {[&](Outcome& o) { client().updateAccount([&] { ++o.successes; }, o.onError()); }, "PATCH",
       G + "/users/dev42/?version=2314", "", Endpoint::ACCOUNT_UPDATE},
      {[&](Outcome& o) { client().sendEventLogBatchJson(R"({"logs":[]})", [&] { ++o.successes; }, o.onError()); },
       "POST", G + "/users/dev42/history//?version=2314", R"({"logs":[]})", Endpoint::EVENT_LOG},
  };
  for (auto& c : cases) {
    // Forgets the previous case's request, so that the count of exactly one below belongs to this
    // call.
    server.clearRequests();
    Outcome o;
    c.call(o);
    wait(o);
    EXPECT_EQ(o.successes, 1) << c.target << " " << o.code << " " << o.error;
    EXPECT_EQ(o.calls(), 1) << c.target;
    auto seen = server.requests();
    // Stops the test when nothing arrived, since the checks below index the first request.
    ASSERT_EQ(seen.size(), 1u) << c.target;
    EXPECT_EQ(seen[0].method, c.method);
    EXPECT_EQ(seen[0].target, c.target);
    EXPECT_EQ(seen[0].header("Content-Type"), "application/json") << c.target;
    // A request without a body must still leave an entry, an empty string, so the list is never
    // empty after a GET either.
    auto bodies = server.received(c.endpoint);
    ASSERT_FALSE(bodies.empty()) << c.target;
    // updateAccount takes no body from the test; the client composes it, so only the presence of
    // one key is checked instead of the full text.
    if (c.endpoint == Endpoint::ACCOUNT_UPDATE) {
      EXPECT_NE(bodies.back().find("\"device_name\""), std::string::npos);
    } else {
      EXPECT_EQ(bodies.back(), c.body) << c.target;
    }
  }
}

TEST_F(LoopbackTest, SavedProfileComesBackWithItsNestedRecords) {
  Outcome saved;
  // Starts at a value the server is not told to send, so the 4 below can only come from the reply.
  int group = -1;
  server.setUserGroup(4);
  client().savePlayer(R"({"coins":77,"collections":{"avatar":3,"unlockedDaubs":[0,2]},"level":5})",
                      [&](const PlayerMessageResponse& r) {
                        ++saved.successes;
                        group = r.userGroup;
                      },
                      saved.onError());
  wait(saved);
  ASSERT_EQ(saved.successes, 1);
  EXPECT_EQ(group, 4);

  Outcome restored;
  Json player;
  client().restorePlayer([&](const Json& p) {
    ++restored.successes;
    player = p;
  }, restored.onError());
  wait(restored);
  ASSERT_EQ(restored.successes, 1) << restored.code << restored.error;
  EXPECT_EQ(player["coins"], 77);
  EXPECT_EQ(player["collections"]["unlockedDaubs"][1], 2);

  Outcome missing;
  // The profile was stored under dev42. Changing only the id source must be enough to make the
  // same client ask for another user and get the server's 404 record.
  OstrevanWebServices::setDeviceIdSource([] { return std::string("nobody"); });
  client().restorePlayer([&](auto&) { ++missing.successes; }, missing.onError());
  wait(missing);
  EXPECT_EQ(missing.code, "404");
  EXPECT_EQ(missing.error, "User not found");
}

// Pins which code and error text the callback gets. A plain error page gives its status and body,
// and a record gives its own error text, empty if the field is absent. With a null error the code
// becomes "500: " and the whole body is handed over as the error.
TEST_F(LoopbackTest, FailuresOverTheWire) {
  struct Case {
    const char* what;
    int status;  // 0: the server stops and refuses the connection
    const char* body;
    std::string code, error;
  } cases[] = {
      {"404 page", 404, "Not Found", "404", "Not Found"},
      {"500 record", 500, R"({"success":false,"error":"db down"})", "500", "db down"},
      {"500 record without error", 500, R"({"success":false})", "500", ""},
      {"500 null error", 500, R"({"error":null})", "500: ", R"({"error":null})"},
      {"malformed", 200, "{\"success\":", "ERROR: Malformed JSON! Ignoring broadcast message.", "*"},
      {"empty", 200, "", "ERROR: Malformed JSON! Ignoring broadcast message.", "*"},
      {"refused", 0, "", "SERVER ERROR", "Could not contact server"},
  };
  for (auto& c : cases) {
    server.clearOverrides();
    LoopbackGameServer::Override o;
    o.status = c.status;
    o.body = c.body;
    if (c.status) server.setOverride(Endpoint::MAILBOX, o);
    Outcome out;
    client().getMail([&](auto&) { ++out.successes; }, out.onError());
    // The server goes away after the call is made but before wait() first polls. This row has to
    // stay last, because nothing in the loop starts the server again.
    if (!c.status) server.stop();
    wait(out);
    EXPECT_EQ(out.calls(), 1) << c.what;
    EXPECT_EQ(out.code, c.code) << c.what;
    // A star means the text is not compared; for malformed replies only the code is fixed.
    if (c.error != "*") {
      EXPECT_EQ(out.error, c.error) << c.what;
    }
  }
}

TEST_F(LoopbackTest, SlowRepliesTimeOutAndAbortsStaySilent) {
  // The reply is held back for 3000 ms, far beyond the 0.3 time-out set below, so the client has
  // to give up first.
  server.setOverride(Endpoint::CONNECTIONS, {{}, {}, std::chrono::milliseconds(3000), -1});
  client();  // its settings first, then a short time-out for this test
  platform::http::HttpClient::instance().settings().timeout = 0.3;
  Outcome slow;
  client().checkConnection([&](auto&, auto) { ++slow.successes; }, slow.onError());
  wait(slow);
  EXPECT_EQ(slow.calls(), 1);
  EXPECT_EQ(slow.code, "SERVER ERROR");

  Outcome aborted;
  auto req = client().checkConnection([&](auto&, auto) { ++aborted.successes; }, aborted.onError());
  req->abort();
  // With no callback expected, this runs the full 500 ms. That is longer than the 0.3 time-out, so
  // a late time-out error for the aborted request would be counted as well.
  wait(aborted, std::chrono::milliseconds(500));
  EXPECT_EQ(aborted.calls(), 0);
}

// A download is accepted if it matches the hash passed by the caller or, when that is empty, the
// entity tag sent by the server. With neither there is nothing to compare, and the body is
// refused.
TEST_F(LoopbackTest, ContentStoreDownloadsAreVerified) {
  const std::string bytes(100000, 'x');
  const std::string md5 = OstrevanSecurity::calculateMD5(bytes);
  server.addFile("tagged.zip", bytes, md5);
  server.addFile("untagged.zip", bytes, std::nullopt);
  // As long as a real MD5 in hex, so the tag differs from the true digest in value and not in
  // length.
  server.addFile("wrong.zip", bytes, std::string(32, '0'));
  struct Case {
    const char* what;
    std::string file;
    std::string given;
    bool accepted;
  } cases[] = {
      {"given hash", "untagged.zip", md5, true},
      {"entity tag", "tagged.zip", "", true},
      {"neither", "untagged.zip", "", false},
      {"mismatch", "wrong.zip", "", false},
      {"error status", "missing.zip", "", false},
  };
  for (const auto& c : cases) {
    Outcome o;
    std::size_t size = 0;
    client().getData(server.fileUrl(c.file), true,
                     [&](const std::string& body, const platform::http::Response&) {
                       ++o.successes;
                       size = body.size();
                     },
                     o.onError(), c.given);
    wait(o);
    EXPECT_EQ(o.calls(), 1) << c.what;
    EXPECT_EQ(o.successes, c.accepted ? 1 : 0) << c.what;
    if (c.accepted) {
      EXPECT_EQ(size, bytes.size());
    }
  }
  // The rows "neither" and "mismatch" add one entry each, while the missing file fails on its
  // status and adds none. The count relies on SetUp having reset the logger.
  EXPECT_EQ(EventLogger::instance().entries().size(), 2u) << "the two verification failures are logged";
}

TEST_F(LoopbackTest, RepliesAboveTheSizeCapAreRefused) {
  // Whitespace in front of a record is valid JSON, so this body would parse as a success. Its 17
  // MiB of padding is the reason it must fail.
  server.setOverride(Endpoint::EVENTS, {200, std::string(17u * 1024u * 1024u, ' ') + R"({"success":true})"});
  Outcome o;
  client().getEvents([&](auto&) { ++o.successes; }, o.onError());
  wait(o, std::chrono::seconds(10));
  EXPECT_EQ(o.calls(), 1);
  EXPECT_EQ(o.code, "SERVER ERROR");
}
