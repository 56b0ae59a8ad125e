// The Utils helpers that read the screen, fonts, records and sound: shape factors, text
// widths, category colours, the premium-colour and legacy-stamp readers, bounce and fade.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text_measurer.h"
#include "game/data/collections.h"
#include "game/data/location_context.h"
#include "game/ui/sound_manager.h"
#include "game/ui/utils.h"
#include "platform/json/json_record.h"
#include "tests/support/engine_fixture.h"

using com::ostrevan::collectibles::ContentCategory;
using com::ostrevan::collectibles::PremiumColor;
using com::ostrevan::data::Collections;
using com::ostrevan::data::Location;
using com::ostrevan::ui::SoundManager;
using com::ostrevan::ui::UIExtensions;
using com::ostrevan::ui::Utils;
using engine::GameObject;
using engine::render::Screen;

namespace {

// The factor compares the longer side over the shorter with 16:9 and is capped at 1, so portrait
// and landscape agree. For 1440x1080 it is (4/3) / (16/9) = 0.75. The wide flag separates
// 2048x1080, about 1.90, from 2160x1080, exactly 2.
TEST(UtilsScreen, ShapeFactorsOfCommonScreens) {
  struct Case {
    int w, h;
    float delta;
    bool wide;
  };
  const Case cases[] = {
      {1920, 1080, 1.0f, false}, {1080, 1920, 1.0f, false}, {1440, 1080, 0.75f, false},
      {2160, 1080, 1.0f, true},  {2400, 1080, 1.0f, true},  {2048, 1080, 1.0f, false},
  };
  for (const auto& c : cases) {
    Screen::setSize(c.w, c.h);
    EXPECT_NEAR(Utils::scaleDelta(), c.delta, 1e-6f) << c.w << "x" << c.h;
    EXPECT_EQ(Utils::isWideScreen(), c.wide) << c.w << "x" << c.h;
  }
  Screen::setSize(2160, 1080);
  // The same ratio without the cap: 2 / (16/9) = 1.125.
  EXPECT_NEAR(Utils::scaleDeltaUnclamped(), 2.0f / (16.0f / 9.0f), 1e-6f);
  EXPECT_FALSE(Utils::hasNotch());
  // This safe area leaves 80 px free at both the left and the right edge, which counts as a notch.
  Screen::setSafeArea({80, 0, 2000, 1080});
  EXPECT_TRUE(Utils::hasNotch());
  // Screen is static, so the empty safe area and the usual size are put back for later tests.
  Screen::setSafeArea({0, 0, 0, 0});
  Screen::setSize(1920, 1080);
}

TEST(UtilsText, WidthsSumCharacterAdvancesAndWrapByThem) {
  engine::ui::FontFace face;
  face.size = 20.0f;  // the estimate: 12 px a character, spaces 6 (rounded per character)
  EXPECT_EQ(Utils::GetTextWidth("abc", face), 36);
  EXPECT_EQ(Utils::GetTextWidth("a b", face), 30);
  EXPECT_EQ(Utils::GetTextWidth("", face), 0);
  // Each broken byte is measured as one U+FFFD replacement character.
  EXPECT_EQ(Utils::GetTextWidth("\xff\xfe", face), Utils::GetTextWidth("\xEF\xBF\xBD\xEF\xBF\xBD", face));
  // Every word carries a trailing space. The first line comes to 24 + 6 + 24 + 6 = 60, which still
  // fits a limit of 60, so the break falls before cc.
  EXPECT_EQ(Utils::wrapAtWidthLimit(face, 60, "aa bb cc"), "aa bb \ncc ");
  EXPECT_EQ(Utils::wrapAtWidthLimit(face, 0, "aa bb cc"), "aa bb cc");
}

TEST(UtilsColors, CategoryColours) {
  EXPECT_EQ(Utils::toColor(ContentCategory::COMMON), engine::Color::rgb(0xF9D364));
  EXPECT_EQ(Utils::toColor(ContentCategory::RARE), engine::Color::rgb(0x57A1E0));
  EXPECT_EQ(Utils::toColor(ContentCategory::EPIC), engine::Color::rgb(0xD75CFF));
  EXPECT_EQ(Utils::toColor(ContentCategory::PREMIUM), engine::Color::rgb(0x444444));
  EXPECT_EQ(Utils::toColor(ContentCategory::NONE), engine::Color::white());
  // A number outside the enum gets the same white as NONE.
  EXPECT_EQ(Utils::toColor(static_cast<ContentCategory>(99)), engine::Color::white());
}

TEST(UtilsSavedLists, PremiumColoursReadNamesNumbersAndSurviveJunk) {
  auto dict = Utils::toPremiumColorDictionary(
      {"5:COLOR_3", "6:8", "7:PURPLE", "x:COLOR_1", "no colon", "5:COLOR_9", "", std::string(100000, ':'),
       "8:\xff\xfe"});
  EXPECT_EQ(dict.get(5), PremiumColor::COLOR_3) << "a repeated key keeps its first value";
  // The value may be a number in place of a name; here 8 reads as COLOR_4.
  EXPECT_EQ(dict.get(6), PremiumColor::COLOR_4);
  EXPECT_EQ(dict.get(7), PremiumColor::NONE);
  EXPECT_EQ(dict.get(0), PremiumColor::COLOR_1) << "a key that is not a number reads 0";
  EXPECT_EQ(dict.get(8), PremiumColor::NONE);
  // An unreadable colour is stored as NONE; its key is not dropped.
  EXPECT_TRUE(dict.ContainsKey(8));
}

// The conversion counts rooms whose old progress reached their threshold and then empties the
// list. HOTSPRINGS and LAVOS qualify, BISTRO falls short and ROAD_TRIP has no room to match, which
// gives 2.
TEST(UtilsMigrations, LegacyStampsCountRoomsAtTheirThresholds) {
  Collections c;
  c.stampProgress.assign(20, 0);
  // Location values start at 1 and list slots at 0, hence the minus one; with 20 slots this works
  // for values 1 to 20.
  auto at = [&](Location l) -> int& { return c.stampProgress[static_cast<std::size_t>(l) - 1]; };
  at(Location::HOTSPRINGS) = 180;  // exactly its threshold
  at(Location::BISTRO) = 219;      // one short
  at(Location::LAVOS) = 5000;
  at(Location::ROAD_TRIP) = 420;   // its room is not in the catalogue below
  std::vector<std::shared_ptr<com::ostrevan::data::LocationContext>> rooms;
  for (Location l : {Location::HOTSPRINGS, Location::BISTRO, Location::LAVOS}) {
    auto r = std::make_shared<com::ostrevan::data::LocationContext>();
    platform::json::readInto(*r, "{\"_location\": " + std::to_string(static_cast<int>(l)) + "}");
    rooms.push_back(r);
  }
  ASSERT_EQ(rooms.size(), 3u);
  // A null entry in the catalogue must be passed over.
  rooms.push_back(nullptr);
  EXPECT_EQ(Utils::convertLegacyStampCollection(c, rooms), 2);
  EXPECT_TRUE(c.stampProgress.empty());
  // The list is empty by now, so running the migration again counts nothing twice.
  EXPECT_EQ(Utils::convertLegacyStampCollection(c, rooms), 0);
}

// Adds a recording audio backend and a SoundManager to the engine fixture, so that tests can read
// which clips were played.
class UtilsTweens : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto rec = std::make_unique<engine::audio::RecordingAudioBackend>();
    // The pointer must be taken before the move, which leaves rec empty. From then on the
    // installed backend is owned elsewhere, and this pointer may be used only until TearDown
    // replaces it.
    backend = rec.get();
    engine::audio::AudioBackend::install(std::move(rec));
    GameObject::create("Sound")->addComponent<SoundManager>();
    // One frame of zero length lets the new component run before the test. Clearing the record
    // afterwards leaves just the sounds the test itself causes.
    tick(1, 0.0f);
    backend->clear();
  }
  void TearDown() override {
    // The engine goes down first, while the recording backend is still installed.
    EngineTest::TearDown();
    engine::audio::AudioBackend::install(nullptr);
  }
  engine::audio::RecordingAudioBackend* backend = nullptr;
};

TEST_F(UtilsTweens, BounceSpringsBackAndARebounceRestartsFromTheSmallScale) {
  GameObject* o = GameObject::create("Coin");
  Utils::bounce(o, {2, 2, 2});
  ASSERT_EQ(backend->plays().size(), 1u);
  EXPECT_EQ(backend->plays()[0].clip, "BOUNCE");
  EXPECT_FLOAT_EQ(o->rectTransform().localScale().x, 1.2f);
  EXPECT_TRUE(Utils::isBouncing(o));
  tick(4, 0.1f);
  Utils::bounce(o, {2, 2, 2}, false);
  EXPECT_FLOAT_EQ(o->rectTransform().localScale().x, 1.2f);
  EXPECT_EQ(engine::Tween::count(), 1);
  EXPECT_EQ(backend->plays().size(), 1u);
  tick(8, 0.1f);
  EXPECT_FLOAT_EQ(o->rectTransform().localScale().x, 2.0f);
  EXPECT_FALSE(Utils::isBouncing(o));

  Utils::bounce(o, {1, 1, 1}, false);
  // Destroying the object in mid-bounce must also end its bouncing state.
  engine::destroy(o);
  tick(10, 0.1f);
  EXPECT_FALSE(Utils::isBouncing(o));
}

TEST_F(UtilsTweens, DelayedFadeStartsFromTheAlphaOfTheCall) {
  GameObject* o = GameObject::create("Panel");
  auto* group = o->addComponent<engine::ui::CanvasGroup>();
  group->setAlpha(0.2f);
  UIExtensions::fadeTo(o, 1.0f, 1.0f, {}, 0.5f);
  group->setAlpha(0.8f);  // moved by something else during the delay
  tick(10, 0.1f);         // 0.5 s of delay, then half the fade
  // Halfway from 0.2 to 1.0 is 0.2 + 0.5 * 0.8 = 0.6. A fade that read the alpha after the delay
  // would start at 0.8 and show 0.9 here.
  EXPECT_NEAR(group->alpha(), 0.6f, 1e-4f);
}

}  // namespace
