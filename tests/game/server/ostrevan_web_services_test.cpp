/*
 * Drives the web service client against a fake HTTP client: a test makes a call, looks at the
 * request that was queued, finishes it with a chosen reply or failure and checks which callback
 * ran and with what. The client's address, version, device id source and clock are process-wide,
 * so the fixture sets them before a test and clears them after it. An Outcome counts the
 * callbacks, since a finished call must end in exactly one of them and an aborted or unsent one in
 * none. Later tests cover server time, restored profiles, verified downloads and the account body.
 */
#include "game/server/ostrevan_web_services.h"

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "engine/core/date_time.h"
#include "game/analytics/event_logger.h"
#include "game/data/user_info.h"
#include "tests/game/server/fake_http_client.h"

using namespace com::ostrevan::server;
using com::ostrevan::analytics::EventLogger;
using com::ostrevan::data::UserInfo;
using platform::http::RequestState;
using testsupport::FakeHttpClient;
using ErrorID = MessageResponse::ErrorID;

namespace {
const std::string G = "https://games.test/games/Wimo%20Bingo";

// Counts the callbacks of one call so that every path can be held to exactly one.
struct Outcome {
  int successes = 0;
  int errors = 0;
  std::string code, error;
  ErrorID id = ErrorID::NONE;
  // The callback holds this, so the Outcome must stay in place until the reply is in. A second
  // error overwrites the texts but still shows in errors.
  OstrevanWebServices::OnRequestError onError() {
    return [this](const std::string& c, const std::string& e, ErrorID i) {
      ++errors;
      code = c;
      error = e;
      id = i;
    };
  }
  int calls() const { return successes + errors; }
};

// The smallest record the client can serialise: its fields visitor yields {"n":3}.
struct Record {
  int n = 3;
  template <class V>
  void fields(V& v) {
    v("n", n);
  }
};
}  // namespace

class WebServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The HTTP layer owns the fake and this is a borrowed pointer, not to be used once another
    // client is installed.
    http = &FakeHttpClient::install();
    OstrevanWebServices::resetConfiguration();
    OstrevanWebServices::setServerAddress("https://games.test/");
    OstrevanWebServices::setApplicationVersionText("2.3.14");
    // Read at the time of each call, so a test changes the id by assigning device. The lambda
    // holds this, so the configuration must be reset before the fixture goes, as TearDown does.
    OstrevanWebServices::setDeviceIdSource([this] { return device; });
    OstrevanWebServices::setInstance(nullptr);
    UserInfo::setInstance(nullptr);
    EventLogger::reset();
    // Fixed so that the time tests know what the fallback to the device clock must give.
    engine::setWallClock([] { return 1'709'287'200'000.0; });  // 2024-03-01 10:00:00 UTC
  }
  void TearDown() override {
    engine::setWallClock({});
    OstrevanWebServices::setInstance(nullptr);
    OstrevanWebServices::resetConfiguration();
    platform::http::HttpClient::install(nullptr);
    UserInfo::setInstance(nullptr);
    EventLogger::reset();
  }
  OstrevanWebServices& client() { return OstrevanWebServices::instance(); }
  // Needs at least one request sent, and the reference is good only until the next send, which may
  // move the vector's elements.
  const platform::http::Request& last() { return http->sent.back().request; }

  FakeHttpClient* http = nullptr;
  std::string device = "abc123";
};

TEST_F(WebServicesTest, EveryEndpointSendsItsMethodAddressHeaderAndBody) {
  OstrevanWebServices::setContentMd5Source([] { return std::string("0123abcd"); });
  UserInfo::instance().username = "Ann";
  UserInfo::instance().email = "ann@example.com";
  UserInfo::instance().optIn = true;
  // Each row is one call and the exact request it must make. The expected addresses carry the
  // version 2.3.14 as 2314, with the dots taken out, and a call without a payload has an empty
  // body.
  struct Case {
    std::function<ServerRequestPtr()> call;
    const char* method;
    std::string url;
    std::string body;
  } cases[] = {
      {[&] { return client().checkConnection({}, {}); }, "GET", G + "/connections/", ""},
      {[&] { return client().checkVersion({}, {}); }, "GET",
       G + "/versions/2314/?platform=android&md5=0123abcd&user=abc123", ""},
      {[&] { return client().getEvents({}, {}); }, "GET", G + "/events//?platform=android&drafts=false&version=2314",
       ""},
      {[&] { return client().getMail({}, {}); }, "GET",
       G + "/mailbox/abc123/?platform=android&drafts=false&version=2314", ""},
      {[&] { return client().updateMessage(42, true, false, true, false, {}, {}); }, "PATCH",
       G + "/support/abc123/message/42//?version=2314",
       R"({"read":true,"unread":false,"delete":true,"collect":false})"},
      {[&] { return client().restorePlayer({}, {}); }, "GET", G + "/users/abc123/?version=2314", ""},
      {[&] { return client().savePlayer(R"({"coins":5})", {}, {}); }, "PUT",
       G + "/users/abc123/?platform=android&version=2314", R"({"coins":5})"},
      {[&] { return client().savePlayer("", {}, {}); }, "PUT", G + "/users/abc123/?platform=android&version=2314", ""},
      {[&] { return client().savePurchase(Record{}, {}, {}, true); }, "PUT",
       G + "/purchases/abc123/?platform=android&version=2314&ignore_fav_pkg=True", R"({"n":3})"},
      {[&] { return client().savePurchase(Record{}, {}, {}, false); }, "PUT",
       G + "/purchases/abc123/?platform=android&version=2314&ignore_fav_pkg=False", R"({"n":3})"},
      {[&] { return client().sendSupportMessage(SupportMessageContext("abc123", "Ann", "a@b.c", "Hi \"you\""), {}, {}); },
       "POST", G + "/support/abc123//?version=2314",
       R"({"id":"abc123","name":"Ann","email":"a@b.c","msg":"Hi \"you\"","isUnity":true})"},
      {[&] { return client().updateAccount({}, {}); }, "PATCH", G + "/users/abc123/?version=2314",
       R"({"name":"Ann","email":"ann@example.com","device_name":)" + platform::json::Json(UserInfo::instance().DeviceName()).dump() +
           R"(,"opt_in":true,"utc_offset":0,"locale":"English","push_notif":null})"},
      {[&] { return client().sendEventLogBatch(Record{}, {}, {}); }, "POST", G + "/users/abc123/history//?version=2314",
       R"({"n":3})"},
      {[&] { return client().getData("https://cdn.test/a.zip", true, [](auto&, auto&) {}, {}); }, "GET",
       "https://cdn.test/a.zip", ""},
  };
  for (auto& c : cases) {
    const auto before = http->sent.size();
    auto req = c.call();
    ASSERT_TRUE(req) << c.url;
    ASSERT_EQ(http->sent.size(), before + 1) << c.url;
    EXPECT_EQ(last().method, c.method) << c.url;
    EXPECT_EQ(last().url, c.url);
    EXPECT_EQ(last().body, c.body) << c.url;
    ASSERT_EQ(last().headers.size(), 1u) << c.url;
    EXPECT_EQ(last().headers[0], (std::pair<std::string, std::string>{"Content-Type", "application/json"}));
  }
  EXPECT_EQ(http->settings().connectTimeout, 60);
  EXPECT_EQ(http->settings().timeout, 60);
  EXPECT_EQ(http->settings().connectionsPerServer, 30);
}

TEST_F(WebServicesTest, DeviceIdentifierMustBePlainLettersAndDigits) {
  // The id becomes part of the path, so anything that would change the address is turned down: a
  // slash, a space, a question mark, bytes outside ASCII and an empty text.
  for (std::string bad : {"", "ab/../c", "a b", "id?x=1", "caf\xc3\xa9"}) {
    device = bad;
    Outcome o;
    // A null request is the only sign of the failure, because the error callback stays silent.
    EXPECT_EQ(client().getMail({}, o.onError()), nullptr) << bad;
    EXPECT_EQ(client().savePlayer("{}", {}, o.onError()), nullptr) << bad;
    EXPECT_EQ(client().updateMessage(1, true, false, false, false, {}, o.onError()), nullptr) << bad;
    EXPECT_EQ(http->sent.size(), 0u) << bad;
    EXPECT_EQ(o.calls(), 0) << "no request, no callback";
  }
  // The version check carries the id as a query value and goes out even when it is empty. Without
  // an MD5 source it sends new as the hash.
  device = "";
  ASSERT_TRUE(client().checkVersion({}, {}));
  EXPECT_EQ(last().url, G + "/versions/2314/?platform=android&md5=new&user=");
  ASSERT_TRUE(client().checkConnection({}, {}));
  // The percent sign is encoded as well, to %25, so that decoding gives the input back.
  EXPECT_EQ(OstrevanWebServices::encode("a b/c%d"), "a%20b%2Fc%25d");
}

TEST_F(WebServicesTest, WithoutAServerEveryCallFailsLikeANetworkFailure) {
  OstrevanWebServices::setServerAddress("");
  platform::http::HttpClient::install(nullptr);  // the offline client, as when nothing is set up
  Outcome o;
  client().getMail([&](auto&) { ++o.successes; }, o.onError());
  // Counted after one poll, so the test holds whether the failure comes within the call or from
  // the poll.
  platform::http::HttpClient::instance().poll();
  EXPECT_EQ(o.errors, 1);
  EXPECT_EQ(o.code, "SERVER ERROR");
  EXPECT_EQ(o.error, "Could not contact server");
}

TEST_F(WebServicesTest, CompletionAndStatusMapping) {
  // A row with a failure set ends in the transport, and its status and body are not used. A star
  // as code stands for a malformed reply, whose code differs by endpoint and whose error text only
  // has to be non-empty.
  struct Case {
    const char* what;
    std::optional<RequestState> failure;
    int status;
    std::string body;
    bool success;
    std::string code, error;
    ErrorID saveId;  // what a profile save passes for the same reply
  } cases[] = {
      {"200 success", {}, 200, R"({"success":true})", true, "", "", ErrorID::NONE},
      {"299 success", {}, 299, R"({"success":true,"unknown":[1]})", true, "", "", ErrorID::NONE},
      {"304 without a body", {}, 304, "", false, "*", "*", ErrorID::NONE},
      {"404 page", {}, 404, "Not Found", false, "404", "Not Found", ErrorID::NONE},
      {"500 record with error", {}, 500, R"({"success":false,"error":"boom"})", false, "500", "boom", ErrorID::NONE},
      {"500 record without error", {}, 500, R"({"success":false})", false, "500", "", ErrorID::NONE},
      {"500 record with null error", {}, 500, R"({"error":null})", false, "500: ", R"({"error":null})", ErrorID::NONE},
      {"500 not JSON", {}, 500, "<html>oops</html>", false, "500", "<html>oops</html>", ErrorID::NONE},
      {"500 wrong types", {}, 500, R"({"error":5})", false, "500", R"({"error":5})", ErrorID::NONE},
      {"success false", {}, 200, R"({"success":false,"code":"C1","error":"nope","error_id":2})", false, "C1", "nope",
       ErrorID::DUPLICATE_ABORT},
      {"no success key", {}, 200, R"({"code":"C2"})", false, "C2", "", ErrorID::NONE},
      {"malformed", {}, 200, "{\"success\":tru", false, "*", "*", ErrorID::NONE},
      {"empty", {}, 200, "", false, "*", "*", ErrorID::NONE},
      {"null", {}, 200, "null", false, "*", "*", ErrorID::NONE},
      {"array", {}, 200, "[]", false, "*", "*", ErrorID::NONE},
      {"wrong type", {}, 200, R"({"success":"yes"})", false, "*", "*", ErrorID::NONE},
      {"not UTF-8", {}, 200, "{\"success\":true,\"code\":\"\xff\xfe\"}", false, "*", "*", ErrorID::NONE},
      {"refused", RequestState::ERROR, 0, "", false, "SERVER ERROR", "Could not contact server", ErrorID::NONE},
      {"connect time-out", RequestState::CONNECTION_TIMED_OUT, 0, "", false, "SERVER ERROR", "Could not contact server",
       ErrorID::NONE},
      {"time-out", RequestState::TIMED_OUT, 0, "", false, "SERVER ERROR", "Could not contact server", ErrorID::NONE},
  };
  // Each row runs twice, as a mail call and as a profile save. Only the save passes error_id on:
  // with 2 the save gets DUPLICATE_ABORT and the mail call NONE.
  for (const auto& c : cases) {
    for (bool save : {false, true}) {
      Outcome o;
      if (save)
        client().savePlayer("{}", [&](auto&) { ++o.successes; }, o.onError());
      else
        client().getMail([&](auto&) { ++o.successes; }, o.onError());
      if (c.failure)
        http->failWith(*c.failure);
      else
        http->reply(c.status, c.body);
      EXPECT_EQ(o.calls(), 1) << c.what;
      EXPECT_EQ(o.successes, c.success ? 1 : 0) << c.what;
      if (c.success) continue;
      if (std::string(c.code) == "*") {
        EXPECT_EQ(o.code, save ? "ERROR: Malformed JSON! Ignoring downloaded player save data."
                               : "ERROR: Malformed JSON! Ignoring broadcast message.")
            << c.what;
        EXPECT_FALSE(o.error.empty()) << c.what;
      } else {
        // For a 500 the text is the record's error where it can be read and the whole body where
        // it cannot: an error of "boom" gives boom, while {"error":5} has the wrong type and is
        // passed on as it came.
        EXPECT_EQ(o.code, c.code) << c.what;
        EXPECT_EQ(o.error, c.error) << c.what;
      }
      EXPECT_EQ(o.id, save ? c.saveId : ErrorID::NONE) << c.what;
    }
  }
  // Two ways to abort: the transport reports it, or the caller drops a held request. Neither runs
  // a callback.
  Outcome aborted;
  client().getMail([&](auto&) { ++aborted.successes; }, aborted.onError());
  http->failWith(RequestState::ABORTED);
  auto held = client().getMail([&](auto&) { ++aborted.successes; }, aborted.onError());
  held->abort();
  // The abort took the request out of the pending ones, so there is nothing left to reply to.
  EXPECT_FALSE(http->reply(200, R"({"success":true})"));
  EXPECT_EQ(aborted.calls(), 0);
  // Only held->abort() reaches the client's abort; failWith ends the first request as a
  // completion.
  EXPECT_EQ(http->aborted.size(), 1u);
}

TEST_F(WebServicesTest, EachEndpointNamesItsMalformedReply) {
  // The expected code is the whole text. The support message and the account update share one, and
  // so do the connection check and the event log batch.
  struct Case {
    std::function<void(Outcome&)> call;
    const char* code;
  } cases[] = {
      {[&](Outcome& o) { client().checkConnection({}, o.onError()); }, "ERROR: Malformed JSON!"},
      {[&](Outcome& o) { client().sendEventLogBatch(Record{}, {}, o.onError()); }, "ERROR: Malformed JSON!"},
      {[&](Outcome& o) { client().checkVersion({}, o.onError()); },
       "ERROR: Malformed JSON! Ignoring version check response data."},
      {[&](Outcome& o) { client().getEvents({}, o.onError()); }, "ERROR: Malformed JSON! Ignoring message."},
      {[&](Outcome& o) { client().updateMessage(3, false, true, false, false, {}, o.onError()); },
       "ERROR: Malformed JSON! Ignoring broadcast message."},
      {[&](Outcome& o) { client().restorePlayer({}, o.onError()); },
       "ERROR: Malformed JSON! Ignoring player restore data."},
      {[&](Outcome& o) { client().savePurchase(Record{}, {}, o.onError(), false); },
       "ERROR: Malformed JSON! Ignoring purchase save data."},
      {[&](Outcome& o) { client().sendSupportMessage({}, {}, o.onError()); },
       "ERROR: Malformed JSON! Ignoring support message sent."},
      {[&](Outcome& o) { client().updateAccount({}, o.onError()); },
       "ERROR: Malformed JSON! Ignoring support message sent."},
  };
  for (auto& c : cases) {
    Outcome o;
    c.call(o);
    // Status 200 with text that does not parse, so the failure comes from reading the body and not
    // from the status.
    http->reply(200, "{oops");
    EXPECT_EQ(o.errors, 1) << c.code;
    EXPECT_EQ(o.code, c.code);
  }
}

TEST_F(WebServicesTest, PayloadsReachTheSuccessCallbacks) {
  VersionCheckMessageResponse version;
  client().checkVersion([&](const VersionCheckMessageResponse& r) { version = r; }, {});
  http->reply(200, R"({"success":true,"versionAction":3,"jsonAction":1,"md5":"m",
                       "json_config":{"updateText":"New!","promo":{"_msg":"Hi","_autoOpen":true,"_md5":"p"},
                                      "vipTiers":[{"_tier":0}]},
                       "favoritePackages":{"currency_0":"pack"}})");
  // The numbers in the reply map straight to the enums: 3 is FORCE_UPDATE and 1 is UPDATE_NEEDED.
  EXPECT_EQ(version.versionAction, VersionCheckAction::FORCE_UPDATE);
  EXPECT_EQ(version.jsonAction, JsonVersionCheckAction::UPDATE_NEEDED);
  ASSERT_TRUE(version.json_config);
  EXPECT_EQ(version.json_config->updateText, "New!");
  // The promo shows when the hash passed in differs from its own _md5: old against p shows it, p
  // against p does not.
  EXPECT_TRUE(version.json_config->promo.shouldShow("old"));
  EXPECT_FALSE(version.json_config->promo.shouldShow("p"));
  // Keys the reply leaves out read as an empty list here and as an unset value for
  // json_store_templates.
  EXPECT_TRUE(version.json_config->locations.empty());
  EXPECT_EQ(version.json_config->vipTiers.size(), 1u);
  EXPECT_FALSE(version.json_store_templates);
  EXPECT_EQ((*version.favoritePackages)["currency_0"], "pack");

  EventMessageResponse events;
  client().getEvents([&](const EventMessageResponse& r) { events = r; }, {});
  http->reply(200, R"({"success":true,"events":[{"name":"Spring","type":15,"targets":"BISTRO"}]})");
  ASSERT_EQ(events.events.size(), 1u);
  EXPECT_EQ(events.events[0].type, com::ostrevan::events::EventType::Hatch);

  // Starts at -1 so that a callback that never ran cannot pass for a group.
  int userGroup = -1;
  client().savePlayer("{}", [&](const PlayerMessageResponse& r) { userGroup = r.userGroup; }, {});
  http->reply(200, R"({"success":true,"userGroup":7,"message":"saved"})");
  EXPECT_EQ(userGroup, 7);

  // Both calls hand over no payload, so the count is the only proof that they succeeded.
  int done = 0;
  client().updateMessage(5, true, false, false, false, [&] { ++done; }, {});
  http->reply(200, R"({"success":true,"messages":[]})");
  client().updateAccount([&] { ++done; }, {});
  http->reply(200, R"({"success":true})");
  EXPECT_EQ(done, 2);
}

TEST_F(WebServicesTest, ServerTimeWithZoneOffsetNoneAndUnreadable) {
  // All rows but the one with 250 ms expect the same moment: 12:30 at +02:30 and 05:00 at -0500
  // are both 10:00 UTC. A time without a zone is read in the device's, and XYZ-5 in POSIX notation
  // is five hours ahead, so 15:00 is 10:00 UTC too.
  struct Case {
    const char* time;
    const char* tz;
    double expectedMs;
  } cases[] = {
      {"2024-03-01T10:00:00Z", "UTC0", 1'709'287'200'000.0},
      {"2024-03-01T10:00:00.250Z", "UTC0", 1'709'287'200'250.0},
      {"2024-03-01T12:30:00+02:30", "UTC0", 1'709'287'200'000.0},
      {"2024-03-01T05:00:00-0500", "UTC0", 1'709'287'200'000.0},
      {"2024-03-01 15:00:00", "XYZ-5", 1'709'287'200'000.0},  // device-local time, five hours ahead
      {"3/1/2024 10:00:00 AM", "UTC0", 1'709'287'200'000.0},
      {"not a time", "UTC0", 1'709'287'200'000.0},            // falls back to the (fake) device clock
      {"2024-02-30T10:00:00Z", "UTC0", 1'709'287'200'000.0},  // no such day: device clock
      {"", "UTC0", 1'709'287'200'000.0},
  };
  const char* oldTz = std::getenv("TZ");
  const std::string savedTz = oldTz ? oldTz : "";
  engine::setWallClock([] { return 1'709'287'200'000.0; });
  for (const auto& c : cases) {
    setenv("TZ", c.tz, 1);
    // The C library is certain to take over a changed TZ only after this call.
    tzset();
    Outcome o;
    double got = 0;
    client().checkConnection(
        [&](const MessageResponse&, engine::DateTime t) {
          ++o.successes;
          EXPECT_EQ(t.kind, engine::DateTimeKind::Utc) << c.time;
          got = static_cast<double>(t.ticks - engine::DateTime::UnixEpochTicks) / engine::TimeSpan::TicksPerMillisecond;
        },
        o.onError());
    http->reply(200, std::string(R"({"success":true,"time":")") + c.time + "\"}");
    EXPECT_EQ(o.successes, 1) << c.time;
    EXPECT_DOUBLE_EQ(got, c.expectedMs) << c.time;
  }
  setenv("TZ", savedTz.c_str(), 1);
  tzset();
}

TEST_F(WebServicesTest, RestoreReadsNestedRecordsStructurallyAndReportsWhatItCannotRead) {
  // Nested records arrive as JSON texts or as objects, in any position; a text inside the
  // profile that looks like the escapes is left as it is.
  const std::string bodies[] = {
      R"({"success":true,"player":{"collections":"{\"avatar\":3}","coins":9,"email":"a:\"{b}\","}})",
      R"({"success":true,"player":{"coins":9,"email":"a:\"{b}\",","collections":"{\"avatar\":3}"}})",
      R"({"success":true,"player":{"coins":9,"email":"a:\"{b}\",","collections":{"avatar":3}}})",
  };
  // All three forms must end as the same profile: the collections as a real object, and the email
  // untouched although it holds quotes and braces like those of an escaped record.
  for (const auto& body : bodies) {
    Outcome o;
    platform::json::Json player;
    client().restorePlayer([&](const platform::json::Json& p) {
      ++o.successes;
      player = p;
    }, o.onError());
    http->reply(200, body);
    ASSERT_EQ(o.successes, 1) << body;
    EXPECT_EQ(player["collections"]["avatar"], 3) << body;
    EXPECT_EQ(player["coins"], 9) << body;
    EXPECT_EQ(player["email"], "a:\"{b}\",") << body;
  }

  // Nested texts left unquoted are what the text replacements were for: still read.
  Outcome raw;
  platform::json::Json rawPlayer;
  client().restorePlayer([&](const platform::json::Json& p) {
    ++raw.successes;
    rawPlayer = p;
  }, raw.onError());
  // Not valid JSON as a whole, since the quote after the inner brace ends the text early.
  http->reply(200, R"({"success":true,"player":{"collections":"{"avatar":3}","coins":9}})");
  ASSERT_EQ(raw.successes, 1);
  EXPECT_EQ(rawPlayer["collections"]["avatar"], 3);

  // The outer reply parses, but the text in collections stops after the colon and does not. The
  // whole restore fails rather than dropping that one record.
  const std::string broken = R"({"success":true,"player":{"coins":9,"collections":"{\"avatar\":"}})";
  Outcome bad;
  client().restorePlayer([&](auto&) { ++bad.successes; }, bad.onError());
  http->reply(200, broken);
  EXPECT_EQ(bad.calls(), 1);
  EXPECT_EQ(bad.code, "ERROR: Malformed JSON! Ignoring player restore data.");
  // Just one entry, with the reply text as its first value: the four restores before it logged
  // nothing.
  ASSERT_EQ(EventLogger::instance().entries().size(), 1u);
  EXPECT_EQ(EventLogger::instance().entries()[0].values[0].second, broken);
}

TEST_F(WebServicesTest, DownloadsAreVerifiedBeforeTheyAreHandedOver) {
  const std::string body = "package bytes";
  const std::string md5 = OstrevanSecurity::calculateMD5(body);
  std::string upper = md5;
  for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // Well formed but wrong, so it gets past the format check and fails in the comparison.
  const std::string other(32, 'a');
  // The hash comes from the argument when that is a valid MD5 and else from the entity tag, whose
  // quotes, letter case and header case do not matter. With neither, the download is refused.
  struct Case {
    const char* what;
    std::string given;
    int status;
    platform::http::Headers headers;
    bool accepted;
  } cases[] = {
      {"given hash", md5, 200, {}, true},
      {"given hash in upper case", upper, 200, {}, true},
      {"entity tag", "", 200, {{"ETag", "\"" + upper + "\""}}, true},
      {"invalid given hash falls back to the tag", "xyz", 200, {{"etag", md5}}, true},
      {"given hash wins over the tag", other, 200, {{"etag", md5}}, false},
      {"neither", "", 200, {}, false},
      {"mismatch", other, 200, {}, false},
      {"error page with a matching tag", "", 404, {{"etag", md5}}, false},
      {"server error with the right hash", md5, 500, {}, false},
  };
  for (const auto& c : cases) {
    EventLogger::reset();
    Outcome o;
    std::string got;
    client().getData("https://cdn.test/p.zip", true,
                     [&](const std::string& bytes, const platform::http::Response&) {
                       ++o.successes;
                       got = bytes;
                     },
                     o.onError(), c.given);
    http->reply(c.status, body, c.headers);
    EXPECT_EQ(o.calls(), 1) << c.what;
    EXPECT_EQ(o.successes, c.accepted ? 1 : 0) << c.what;
    if (c.accepted) {
      EXPECT_EQ(got, body);
      continue;
    }
    EXPECT_EQ(o.code, "SERVER ERROR") << c.what;
    // A bad status is refused whatever the hash and logs nothing; a missing or wrong hash on a 200
    // logs one entry.
    EXPECT_EQ(EventLogger::instance().entries().size(), c.status >= 300 ? 0u : 1u) << c.what;
  }

  Outcome held;
  const auto sentBefore = http->sent.size();
  // With false as the second argument the request is returned unsent, so the caller can change it
  // first: here the time-out is raised to 600.
  auto req = client().getData("https://cdn.test/big.zip", false, [&](auto&, auto&) { ++held.successes; },
                              held.onError(), md5);
  ASSERT_TRUE(req);
  EXPECT_EQ(http->sent.size(), sentBefore) << "held back until the caller sends it";
  req->request().timeout = 600;
  EXPECT_TRUE(req->send());
  EXPECT_FALSE(req->send());
  EXPECT_EQ(last().timeout, 600);
  req->abort();
  EXPECT_FALSE(http->reply(200, body));
  EXPECT_EQ(held.calls(), 0);
  // Without a success callback there is nothing to take the bytes, so no request is made.
  EXPECT_EQ(client().getData("https://cdn.test/x", true, {}, {}), nullptr);
}

TEST_F(WebServicesTest, AccountUpdateNamesAGuestAndTruncatesTheOffset) {
  // POSIX zones count westwards, so the sign turns over: IST-5:30 is 5.5 hours ahead. The offset
  // is cut towards zero, which makes 5 of 5.5 and -3, not -4, of -3.5.
  struct Case {
    const char* tz;
    int hours;
  } cases[] = {{"UTC0", 0}, {"IST-5:30", 5}, {"NST+3:30", -3}, {"XYZ-14", 14}};
  const char* oldTz = std::getenv("TZ");
  const std::string savedTz = oldTz ? oldTz : "";
  for (const auto& c : cases) {
    setenv("TZ", c.tz, 1);
    tzset();
    EXPECT_EQ(OstrevanWebServices::buildAccountUpdate().utc_offset, c.hours) << c.tz;
  }
  setenv("TZ", savedTz.c_str(), 1);
  tzset();
  // With no name set, building the body makes one up and also stores it in UserInfo, so the call
  // changes state and the body and the profile agree.
  UserInfo::instance().username.clear();
  OstrevanWebServices::setPushNotificationsSource(
      [] { return platform::json::Json::parse(R"({"token":"t","opt_out":false,"extra":false})"); });
  auto body = OstrevanWebServices::buildAccountUpdate();
  // rfind from position 0 matches at the start only, so this asks whether the name begins with
  // Guest.
  EXPECT_EQ(body.name.rfind("Guest", 0), 0u);
  EXPECT_EQ(UserInfo::instance().username, body.name);
  EXPECT_EQ((*body.push_notif)["token"], "t");
}

TEST(OstrevanSecurity, Md5HelpersAndValidation) {
  EXPECT_EQ(OstrevanSecurity::calculateMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(OstrevanSecurity::calculateMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_TRUE(OstrevanSecurity::isValidMD5("900150983CD24FB0D6963F7D28E17F72"));
  // In turn: empty, one digit short, a trailing space, and a letter that is not a hex digit.
  for (const char* bad : {"", "900150983cd24fb0d6963f7d28e17f7", "900150983cd24fb0d6963f7d28e17f72 ",
                          "g00150983cd24fb0d6963f7d28e17f72"})
    EXPECT_FALSE(OstrevanSecurity::isValidMD5(bad)) << bad;
  // A file that cannot be read gives an empty text, which isValidMD5 turns down like any bad hash.
  EXPECT_EQ(OstrevanSecurity::calculateMD5OfFile("/no/such/file"), "");
  // The quotes around the nested record and the backslashes inside it both go, so the text becomes
  // a plain object.
  EXPECT_EQ(OstrevanWebServices::unescapeRestoreBody(R"({"a":"{\"b\":1}","c":2})"), R"({"a":{"b":1},"c":2})");
}
