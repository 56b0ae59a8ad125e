/*
 * Checks who a condition admits and when. A condition is parsed from JSON and asked about an
 * audience, a time, or both; ConditionalizedContext then picks the active or next upcoming one
 * from a list. Times are milliseconds since the epoch. Tests on single conditions pass the time
 * in, while the list tests steer the engine's wall clock, and the zone test changes the process's
 * TZ variable.
 */
#include "game/data/conditions.h"

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "engine/core/date_time.h"
#include "game/data/user_info.h"
#include "platform/json/json_record.h"

using namespace com::ostrevan::data;

namespace {
// A parse error is reported as a test failure, yet a default Condition is returned so the
// remaining checks still run.
Condition parse(const char* json) {
  auto c = platform::json::read<Condition>(json);
  EXPECT_TRUE(c) << c.error;
  return c ? *c : Condition{};
}

Audience player(int level, int purchases = 0, VIPTier tier = VIPTier::BRONZE, std::vector<std::string> tags = {},
                int userGroup = 0) {
  Audience a;
  a.level = level;
  a.purchases = purchases;
  a.vipTier = tier;
  a.tags = std::move(tags);
  a.userGroup = userGroup;
  return a;
}

// Runs a block under another time zone and restores the test's own afterwards.
struct TimeZone {
  explicit TimeZone(const char* tz) {
    const char* old = std::getenv("TZ");
    _old = old ? old : "";
    // The C library takes up a changed TZ reliably only after tzset(), so the two calls belong
    // together here and in the destructor.
    setenv("TZ", tz, 1);
    tzset();
  }
  ~TimeZone() {
    setenv("TZ", _old.c_str(), 1);
    tzset();
  }
  std::string _old;
};
}  // namespace

// Limits are inclusive, and one left out does not restrict: level 90 passes with only a minimum of
// 5. An omitted purchaserType admits only players without purchases, which is why most rows set
// -1. Tags match in any order but with exact case, and a single excluded tag is enough to refuse.
TEST(ConditionAudience, EachTestAdmitsAndRefuses) {
  struct Case {
    const char* json;
    Audience who;
    bool met;
  } cases[] = {
      {R"({"purchaserType":-1,"minLevel":5})", player(5), true},
      {R"({"purchaserType":-1,"minLevel":5})", player(4), false},
      {R"({"purchaserType":-1,"minLevel":5})", player(90), true},
      {R"({"purchaserType":-1,"maxLevel":10})", player(11), false},
      {R"({"purchaserType":-1,"ugMin":2,"ugMax":3})", player(1, 0, VIPTier::BRONZE, {}, 3), true},
      {R"({"purchaserType":-1,"ugMin":2,"ugMax":3})", player(1, 0, VIPTier::BRONZE, {}, 4), false},
      {R"({})", player(1, 0), true},
      {R"({})", player(1, 1), false},
      {R"({"purchaserType":1})", player(1, 3), true},
      {R"({"purchaserType":2})", player(1, 10), false},
      {R"({"purchaserType":3})", player(1, 10), true},
      {R"({"purchaserType":3})", player(1, 20), true},
      {R"({"purchaserType":4})", player(1, 20), true},
      {R"({"purchaserType":4})", player(1, 19), false},
      {R"({"purchaserType":7})", player(1, 5), true},
      {R"({"purchaserType":-1,"vipMinLevel":3})", player(1, 0, VIPTier::GOLD), false},
      {R"({"purchaserType":-1,"vipMinLevel":3,"vipMaxLevel":4})", player(1, 0, VIPTier::RUBY), true},
      {R"({"purchaserType":-1,"vipMaxLevel":4})", player(1, 0, VIPTier::EMERALD), false},
      {R"({"purchaserType":-1,"tagsInclude":["a","b"]})", player(1, 0, VIPTier::BRONZE, {"b", "a"}), true},
      {R"({"purchaserType":-1,"tagsInclude":["a"]})", player(1, 0, VIPTier::BRONZE, {"A"}), false},
      {R"({"purchaserType":-1,"tagsExclude":["x"]})", player(1, 0, VIPTier::BRONZE, {"y", "x"}), false},
  };
  for (const auto& c : cases) EXPECT_EQ(parse(c.json).isMetBy(c.who), c.met) << c.json;
}

TEST(ConditionWindow, BothEndsBelongAndAStartNowIsStillUpcoming) {
  Condition c = parse(R"({"purchaserType":-1,"utcStartAt":1000,"utcEndAt":2000})");
  const Audience a = player(1);
  struct Case {
    double now;
    bool active;
    bool upcoming;
  } cases[] = {{999, false, true}, {1000, true, true}, {1500, true, false}, {2000, true, false}, {2001, false, false}};
  for (const auto& k : cases) {
    EXPECT_EQ(c.isActiveAndMetAt(k.now, a), k.active) << k.now;
    EXPECT_EQ(c.isUpcomingAndMetAt(k.now, a), k.upcoming) << k.now;
  }
  Condition open = parse(R"({"purchaserType":-1,"utcStartAt":0,"utcEndAt":5})");
  // A start of 0 switches the window off: the end at 5 is long past, yet the condition counts as
  // both active and upcoming.
  EXPECT_TRUE(open.isActiveAndMetAt(1e12, a));
  EXPECT_TRUE(open.isUpcomingAndMetAt(1e12, a));
  // The time lies inside the window, but level 1 misses the minimum of 3; both parts have to hold.
  EXPECT_FALSE(parse(R"({"minLevel":3,"utcStartAt":1000,"utcEndAt":2000})").isActiveAndMetAt(1500, a));
}

TEST(ConditionWindow, DeviceTimeIsWorkedOutOnceAndNeverSaved) {
  // 2024-03-01 10:00:00 UTC and 18:00:00 UTC.
  const double start = 1709287200000.0, end = start + 8 * 3600 * 1000.0;
  const std::string json = R"({"purchaserType":-1,"useDeviceTime":true,"utcStartAt":)" + std::to_string(start) +
                           R"(,"utcEndAt":)" + std::to_string(end) + "}";
  // POSIX zone strings count westward, so the minus sign means ahead of UTC.
  TimeZone zone("XYZ-5");  // five hours ahead of UTC: 10:00 there is 05:00 UTC.
  Condition c = parse(json.c_str());
  EXPECT_DOUBLE_EQ(c.StartUtc(), start - 5 * 3600 * 1000.0);
  EXPECT_DOUBLE_EQ(c.EndUtc(), end - 5 * 3600 * 1000.0);
  EXPECT_TRUE(c.isActiveAndMetAt(start - 5 * 3600 * 1000.0, player(1)));

  // Saved and read again: the server's values travel unchanged and are converted afresh, once.
  Condition again = parse(platform::json::write(c).c_str());
  // The raw field must still hold the unshifted value. Had the converted one been saved, reading
  // it again would subtract the five hours twice.
  EXPECT_DOUBLE_EQ(again.utcStartAt, start);
  EXPECT_DOUBLE_EQ(again.StartUtc(), start - 5 * 3600 * 1000.0);

  // A later change of zone does not move a record already worked out.
  setenv("TZ", "XYZ+3", 1);
  tzset();
  // XYZ+3 lies three hours behind UTC, so a fresh conversion would give start plus three hours;
  // the old result shows that it was kept.
  EXPECT_DOUBLE_EQ(c.StartUtc(), start - 5 * 3600 * 1000.0);
}

class ConditionalizedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UserInfo::setInstance(nullptr);
    // The clock reads _now through this, so a test moves time by changing the field. TearDown has
    // to remove the clock before the fixture is gone.
    engine::setWallClock([this] { return _now; });
  }
  void TearDown() override {
    engine::setWallClock({});
    UserInfo::setInstance(nullptr);
  }
  double _now = 1'000'000'000'000.0;
};

TEST_F(ConditionalizedTest, EmptyListIsActiveButNeverUpcoming) {
  ConditionalizedContext record;
  EXPECT_TRUE(record.anyConditionsActiveAndMet());
  EXPECT_TRUE(record.anyConditionsMet());
  EXPECT_FALSE(record.anyConditionsUpcomingAndMet());
  // Null although anyConditionsActiveAndMet() is true: with an empty list there is no condition to
  // hand out, so callers must check the pointer.
  EXPECT_EQ(record.activeCondition(), nullptr);
  EXPECT_EQ(record.nextUpcomingCondition(), nullptr);
}

TEST_F(ConditionalizedTest, NextUpcomingIsTheLatestStartAndActiveIsTheFirstMatch) {
  const double day = 86'400'000.0;
  auto record = platform::json::read<ConditionalizedContext>(
      R"({"conditions":[
        {"id":1,"purchaserType":-1,"utcStartAt":)" + std::to_string(_now + day) + R"(,"utcEndAt":)" +
      std::to_string(_now + 2 * day) + R"(},
        {"id":2,"purchaserType":-1,"utcStartAt":)" + std::to_string(_now + 3 * day) + R"(,"utcEndAt":)" +
      std::to_string(_now + 4 * day) + R"(},
        {"id":3,"minLevel":50},
        {"id":4,"purchaserType":-1}]})");
  ASSERT_TRUE(record) << record.error;
  ASSERT_NE(record->nextUpcomingCondition(), nullptr);
  // Id 2 starts in three days and beats id 1, which starts in one. Id 4 counts as upcoming too,
  // but its start of 0 is the smallest.
  EXPECT_EQ(record->nextUpcomingCondition()->Id(), 2) << "a condition without a window starts at the epoch";
  // Drops id 4, which has no window and would otherwise be active at any time.
  record->conditions.pop_back();
  EXPECT_EQ(record->activeCondition(), nullptr);
  // A day and a half on lies within id 1's window of day 1 to day 2 and before id 2 opens on day
  // 3.
  _now += 1.5 * day;
  ASSERT_NE(record->activeCondition(), nullptr);
  EXPECT_EQ(record->activeCondition()->Id(), 1);
}
