/*
 * Checks the VIP tier helpers, the rules a tier table must meet before it is taken over, and the
 * drop in tier when a maintenance period runs out. The helper tests use static calls alone, while
 * the others put a VipManager on a game object, because instance() and getContext follow the live
 * component. The fixture pins the wall clock and clears the player and the event log, which are
 * reached through statics and would otherwise carry over between tests. Each maintenance case then
 * sets up a player, runs checkTierReset once and compares tier, points, next reset time and log
 * size.
 */
#include "game/data/vip_manager.h"

#include <gtest/gtest.h>

#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/analytics/event_logger.h"
#include "game/data/user_info.h"
#include "game/ui/utils.h"

using namespace com::ostrevan::data;
using com::ostrevan::analytics::EventLogger;

TEST(VipTiers, NamesTagsAndSteps) {
  EXPECT_EQ(VipExtensions::toString(VIPTier::BLACK_PLUS), "Black+");
  EXPECT_EQ(VipExtensions::toString(VIPTier::NONE), std::nullopt);
  EXPECT_EQ(VipExtensions::toColorTaggedString(VIPTier::BRONZE),
            "<font=\"Dimbo Regular SDF\" material=\"Dimbo VIP Bronze\"><color=#FFFFFF>Bronze</color></font>");
  EXPECT_EQ(VipExtensions::toColorTaggedString(VIPTier::BLACK_PLUS),
            "<font=\"Dimbo Regular SDF\" material=\"Dimbo VIP Black Plus\"><color=#FFFFFF>Black+</color></font>");
  EXPECT_EQ(VipExtensions::wrapStringInSprites(VIPTier::RUBY, "x"),
            "<sprite=\"vip_small\" name=\"vip_ruby\">x<sprite=\"vip_small\" name=\"vip_blank\">");
  // A value past the last tier must give no string at all rather than the bare text, so the lookup
  // cannot index beyond its nine entries.
  EXPECT_EQ(VipExtensions::wrapStringInVipFont(static_cast<VIPTier>(9), "x"), std::nullopt);
  // Indexed by tier number: the first three tiers share sprite 0, the next three share 1, and the
  // last three have one each. Adding or reordering tiers shifts this table.
  const int sprites[] = {0, 0, 0, 1, 1, 1, 2, 3, 4};
  for (int t = 0; t < 9; ++t) EXPECT_EQ(VipExtensions::getSpriteIndex(static_cast<VIPTier>(t)), sprites[t]);
  EXPECT_EQ(VipExtensions::getSpriteIndex(VIPTier::NONE), std::nullopt);
  // The upward step stops at BLACK although BLACK_PLUS exists, so stepping alone never reaches the
  // top tier from here.
  EXPECT_EQ(VipExtensions::nextTier(VIPTier::BLACK), VIPTier::BLACK);
  EXPECT_EQ(VipExtensions::nextTier(VIPTier::GOLD), VIPTier::SAPPHIRE);
  EXPECT_EQ(VipExtensions::previousTier(VIPTier::BRONZE), VIPTier::BRONZE);
  EXPECT_EQ(VipExtensions::previousTier(VIPTier::RUBY), VIPTier::SAPPHIRE);
}

TEST(VipTiers, BuiltInTableHasEveryTierInOrder) {
  const auto& table = VipManager::builtInTiers();
  ASSERT_EQ(table.size(), 9u);
  EXPECT_TRUE(VipManager::isValidTierTable(table));
  EXPECT_EQ(VipExtensions::getContext(VIPTier::DIAMOND)->tier(), VIPTier::DIAMOND);
  EXPECT_EQ(VipExtensions::getContext(static_cast<VIPTier>(9)), nullptr);
  EXPECT_EQ(VipExtensions::getContext(VIPTier::NONE), nullptr);
}

TEST(VipTiers, ServerTableReplacesTheBuiltInOneOnlyWhenSound) {
  engine::Engine::reset();
  auto* older = engine::GameObject::create("VIP")->addComponent<VipManager>();
  auto* newer = engine::GameObject::create("VIP again")->addComponent<VipManager>();
  EXPECT_EQ(VipManager::instance(), newer);
  // The older object is still around until the engine runs a frame. The tick lets its removal
  // happen, and the check after it shows that the removal does not clear the instance that now
  // belongs to the newer component.
  engine::Engine::tick(0.1f);
  EXPECT_EQ(VipManager::instance(), newer) << "the older one's object went, this one stays";
  (void)older;
  VipManager& manager = *newer;
  const auto good = VipManager::builtInTiers();
  // Works on a copy, so each case differs from the sound table by one change and the cases cannot
  // affect one another.
  auto with = [&](auto change) {
    auto t = good;
    change(t);
    return t;
  };
  struct Case {
    const char* what;
    std::vector<VIPTierContext> table;
  } refused[] = {
      {"empty", {}},
      {"eight rows", with([](auto& t) { t.pop_back(); })},
      {"out of order", with([](auto& t) { std::swap(t[3], t[4]); })},
      {"free SILVER", with([](auto& t) { t[1]._vipPoints = 0; })},
      {"negative BLACK", with([](auto& t) { t[7]._vipPoints = -5; })},
      {"SAPPHIRE never resets", with([](auto& t) { t[3]._resetDays = 0; })},
  };
  for (auto& c : refused) {
    EXPECT_FALSE(manager.init(c.table)) << c.what;
    EXPECT_EQ(manager.VIPTiers().size(), 9u) << c.what;
    // The size alone would not show a partial takeover, since several refused tables also have
    // nine rows. SILVER's points reveal whether the "free SILVER" row slipped in.
    EXPECT_EQ(manager.VIPTiers()[1].vipPoints(), good[1].vipPoints()) << c.what;
  }
  // Zero reset days are accepted for GOLD at index 2 but refused above for SAPPHIRE at index 3:
  // tiers up to GOLD may go without a reset.
  auto fine = with([](auto& t) { t[1]._vipPoints = 7; t[2]._resetDays = 0; });
  EXPECT_TRUE(manager.init(fine));
  // getContext must answer from the table just accepted, not from the built-in one, so the 7 set
  // above has to show here.
  EXPECT_EQ(VipExtensions::getContext(VIPTier::SILVER)->vipPoints(), 7);
  // An empty result serves both for a table without rows and for text that cannot be parsed, and
  // init refuses an empty table.
  EXPECT_TRUE(VipManager::readTierTable("{\"tiers\":[]}").empty());
  EXPECT_TRUE(VipManager::readTierTable("nope").empty());
  engine::Engine::reset();
  EXPECT_EQ(VipManager::instance(), nullptr);
}

class TierResetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    _manager = engine::GameObject::create("VIP")->addComponent<VipManager>();
    UserInfo::setInstance(nullptr);
    EventLogger::reset();
    // The clock callback captures this fixture, so TearDown has to replace it before the object
    // goes away. Tests can then place reset times exactly around _now.
    engine::setWallClock([this] { return _now; });
  }
  void TearDown() override {
    engine::Engine::reset();
    engine::setWallClock({});
    UserInfo::setInstance(nullptr);
    EventLogger::reset();
  }
  UserInfo& player(VIPTier tier, int points, double resetMs) {
    UserInfo& p = UserInfo::instance();
    p.vipTier = tier;
    p.vipPoints = points;
    p.vipReset = resetMs;
    return p;
  }
  // One day in milliseconds, the unit of both _now and vipReset.
  static constexpr double kDay = 86'400'000.0;
  double _now = 1'700'000'000'000.0;
  VipManager* _manager = nullptr;
};

TEST_F(TierResetTest, MaintenanceAcrossDates) {
  // Points and days come from the live table, so the cases keep their meaning when the built-in
  // numbers change.
  const auto& ruby = *VipExtensions::getContext(VIPTier::RUBY);
  const auto& sapphire = *VipExtensions::getContext(VIPTier::SAPPHIRE);
  struct Case {
    const char* what;
    VIPTier tier;
    int points;
    double reset;
    VIPTier tierAfter;
    int pointsAfter;
    double resetAfter;
    bool logged;
  } cases[] = {
      {"GOLD never expires", VIPTier::GOLD, 3, _now - kDay, VIPTier::GOLD, 3, _now - kDay, false},
      {"not yet due", VIPTier::RUBY, 1, _now + 1, VIPTier::RUBY, 1, _now + 1, false},
      {"RUBY short of points drops one", VIPTier::RUBY, ruby.maintainPoints() - 1, _now - kDay, VIPTier::SAPPHIRE, 0,
       _now + ruby.resetDays() * kDay, true},
      {"RUBY with nothing still drops only one", VIPTier::RUBY, 0, _now, VIPTier::SAPPHIRE, 0,
       _now + ruby.resetDays() * kDay, true},
      {"SAPPHIRE drops to GOLD", VIPTier::SAPPHIRE, 0, _now - kDay, VIPTier::GOLD, 0, 0, true},
      {"kept tier restarts its points", VIPTier::SAPPHIRE, sapphire.maintainPoints(), _now - kDay,
       VIPTier::SAPPHIRE, 0, _now + sapphire.resetDays() * kDay, true},
  };
  // A reset is due once its time is reached: equal to _now counts, one millisecond later does not.
  // After a drop from RUBY the next reset is counted from _now with RUBY's own day count, not
  // SAPPHIRE's, and not from the missed date. A drop to GOLD stores 0, since GOLD has no reset.
  for (const auto& c : cases) {
    UserInfo::setInstance(nullptr);
    EventLogger::reset();
    UserInfo& p = player(c.tier, c.points, c.reset);
    _manager->checkTierReset();
    EXPECT_EQ(p.vipTier, c.tierAfter) << c.what;
    EXPECT_EQ(p.vipPoints, c.pointsAfter) << c.what;
    EXPECT_DOUBLE_EQ(p.vipReset, c.resetAfter) << c.what;
    // Keeping the tier is logged just like losing it. Checks that change nothing must leave no
    // entry.
    EXPECT_EQ(EventLogger::instance().entries().size(), c.logged ? 1u : 0u) << c.what;
  }
}
