/*
 * Judges a device clock against the time a server reports. A row fixes the wall clock, starts a
 * check, then answers the pending request through the fake HTTP client and compares what the
 * callback got. The clock, checker and client are shared by the whole process, so the test resets
 * them at the end.
 */
#include "game/data/time_wizard_checker.h"

#include <gtest/gtest.h>

#include "game/server/ostrevan_web_services.h"
#include "tests/game/server/fake_http_client.h"

using com::ostrevan::data::TimeWizardChecker;
using com::ostrevan::server::OstrevanWebServices;
using Status = TimeWizardChecker::InternetStatus;

namespace {
double ms(int y, int mo, int d, int h, int mi) {
  auto t = engine::DateTime::make(y, mo, d, h, mi, 0, 0, engine::DateTimeKind::Utc);
  return static_cast<double>(t.ticks - engine::DateTime::UnixEpochTicks) / engine::TimeSpan::TicksPerMillisecond;
}
}  // namespace

TEST(TimeWizard, ComparesUtcCalendarDatesOfDeviceAndServer) {
  auto http = &testsupport::FakeHttpClient::install();
  OstrevanWebServices::resetConfiguration();
  OstrevanWebServices::setServerAddress("https://games.test");
  OstrevanWebServices::setInstance(nullptr);
  // The UTC date decides, not the distance: 00:01 on 2 March against 23:59 on 1 March is two
  // minutes apart and flagged, while 21.5 hours within 1 March pass. 01:00+05:00 is 20:00 UTC on
  // the day before, so it passes too.
  struct Case {
    double device;
    const char* serverTime;  // empty: the server cannot be reached
    Status status;
  } cases[] = {
      {ms(2024, 3, 2, 0, 1), "2024-03-01T23:59:00Z", Status::CONNECTED_TIME_WIZARD},
      {ms(2024, 3, 1, 22, 0), "2024-03-01T00:30:00Z", Status::CONNECTED_NORMAL},
      {ms(2024, 3, 1, 22, 0), "2024-03-02T01:00:00+05:00", Status::CONNECTED_NORMAL},
      {ms(2024, 3, 1, 12, 0), "unreadable", Status::CONNECTED_NORMAL},
      {ms(2024, 3, 1, 12, 0), "", Status::NO_INTERNET},
  };
  for (const auto& c : cases) {
    engine::setWallClock([&] { return c.device; });
    int calls = 0;
    Status got = Status::NOT_CHECKED;
    std::optional<engine::DateTime> time;
    TimeWizardChecker::Instance().CheckForTimeWizard([&](Status s, std::optional<engine::DateTime> t) {
      ++calls;
      got = s;
      time = t;
    });
    if (*c.serverTime)
      http->reply(200, std::string(R"({"success":true,"time":")") + c.serverTime + "\"}");
    else
      http->failWith(platform::http::RequestState::ERROR);
    EXPECT_EQ(calls, 1) << c.serverTime;
    EXPECT_EQ(got, c.status) << c.serverTime;
    // An unreadable server time still comes with a value; only the failed request has none.
    EXPECT_EQ(time.has_value(), *c.serverTime != '\0') << c.serverTime;
  }
  // The clock lambda refers to this function's case table, so it must be replaced before the
  // function returns.
  engine::setWallClock({});
  TimeWizardChecker::reset();
  OstrevanWebServices::setInstance(nullptr);
  OstrevanWebServices::resetConfiguration();
  platform::http::HttpClient::install(nullptr);
}
