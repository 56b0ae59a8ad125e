#pragma once
// Shared set-up of the profile tests: a fresh in-memory preference store, an empty service
// table, no profile, and a wall clock the test moves by hand.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/analytics/event_logger.h"
#include "game/ui/utils.h"
#include "tests/support/engine_fixture.h"

#include "engine/core/date_time.h"
#include "engine/core/random.h"
#include "game/data/profile_services.h"
#include "game/data/user_info.h"
#include "platform/prefs/preference_store.h"

namespace profile_test {

using namespace com::ostrevan::data;

/// 2026-03-14 10:00:00 UTC.
inline constexpr double kStartMs = 1773482400000.0;

/// The component that owns delayed calls, as the state machine does in the game.
struct MainObject : engine::Component {};

class ProfileTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    com::ostrevan::analytics::EventLogger::reset();
    ::platform::PreferenceStore::install(std::make_unique<::platform::MemoryPreferenceStore>());
    ProfileServices::reset();
    UserInfo::teardown();
    engine::Random::seed(7);
    nowMs = kStartMs;
    engine::setWallClock([this] { return nowMs; });
  }
  void TearDown() override {
    com::ostrevan::ui::Utils::setDefaultOwner(nullptr);
    engine::setWallClock({});
    UserInfo::teardown();
    ProfileServices::reset();
    com::ostrevan::analytics::EventLogger::reset();
    EngineTest::TearDown();
  }
  /// Gives delayed calls an owner, as the state machine's object is in the game.
  void makeMainObject() {
    auto* obj = engine::GameObject::create("MainGame");
    com::ostrevan::ui::Utils::setDefaultOwner(obj->addComponent<MainObject>());
  }
  void advanceMinutes(double m) { nowMs += m * 60000.0; }
  ::platform::PreferenceStore& prefs() { return ::platform::PreferenceStore::instance(); }
  ProfileServices& services() { return ProfileServices::instance(); }

  double nowMs = kStartMs;
};

}  // namespace profile_test
