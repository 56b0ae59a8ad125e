// The small widgets on the headless engine: the sliding switch with its busy time and its
// event, and the tooltip bubble with its countdown, one-at-a-time rule and pop-up scale.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/input/event_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_math.h"
#include "engine/ui/text.h"
#include "game/ui/information_bubble.h"
#include "game/ui/sound_manager.h"
#include "game/ui/toggle_button.h"
#include "tests/support/ui_fixture.h"

using com::ostrevan::ui::InfoBubbleButton;
using com::ostrevan::ui::InformationBubble;
using com::ostrevan::ui::SoundManager;
using com::ostrevan::ui::ToggleButton;
using engine::GameObject;
using engine::Vector2;
using engine::audio::AudioBackend;
using engine::audio::RecordingAudioBackend;
using engine::input::EventSystem;
using engine::ui::RectMath;

namespace {

// Each test starts with a fresh canvas, a SoundManager and an audio backend that records clip
// names instead of playing them. UiTest supplies the engine and the frame steps, so time moves
// only when a test calls tick().
class WidgetsTest : public testing_support::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    auto rec = std::make_unique<RecordingAudioBackend>();
    // The raw pointer has to be taken before the move, because rec is null afterwards. From then
    // on the installed backend is owned by AudioBackend and this pointer only observes it.
    backend = rec.get();
    AudioBackend::install(std::move(rec));
    GameObject::create("Sound")->addComponent<SoundManager>();
    root = canvas();
    tick(1, 0.0f);
    // Clearing comes after the first frame, so played() lists only the sounds a test causes and
    // nothing from the setup.
    backend->clear();
  }
  void TearDown() override {
    UiTest::TearDown();
    AudioBackend::install(nullptr);
  }
  std::vector<std::string> played() const {
    std::vector<std::string> names;
    for (const auto& p : backend->plays()) names.push_back(p.clip);
    return names;
  }
  // Presses and releases at the same point, then runs a frame of zero length. A tap therefore adds
  // no time, and the slide times in the tests are the sum of their own tick() calls alone.
  static void tapAt(Vector2 p) {
    EventSystem::pointerDown(p);
    EventSystem::pointerUp(p);
    tick(1, 0.0f);
  }
  // The object must carry a Graphic, since the result of getComponent is used without a check.
  static float alphaOf(GameObject* o) { return o->getComponent<engine::ui::Graphic>()->color().a; }

  RecordingAudioBackend* backend = nullptr;
  GameObject* root = nullptr;
};

// ---- ToggleButton --------------------------------------------------------------------------

TEST_F(WidgetsTest, ToggleTapsFlipOnceDuringTheSlideAndRaiseTheEvent) {
  auto* sw = ToggleButton::create(root, "Switch", {0, 0});
  std::vector<bool> events;
  sw->onToggled().add(this, [&](bool on) { events.push_back(on); });
  const Vector2 centre = RectMath::position(*sw->gameObject());

  tapAt(centre);  // through the track's button
  tick(2, 0.1f);
  tapAt(centre);  // 0.2 s into the slide: ignored
  // The second tap came while the slide was running, so the value is still the one from the first
  // tap and the event list holds a single entry.
  EXPECT_TRUE(sw->toggled());
  EXPECT_EQ(events, std::vector<bool>{true});
  EXPECT_TRUE(sw->animating());

  tick(4, 0.1f);  // the slide ends
  EXPECT_FALSE(sw->animating());
  // Both knobs travel together and end at the same x. What tells on from off is the alpha: the on
  // knob and text finish at 1, the off ones at 0.
  EXPECT_FLOAT_EQ(sw->onToggle->rectTransform().anchoredPosition().x, ToggleButton::kKnobX);
  EXPECT_FLOAT_EQ(sw->offToggle->rectTransform().anchoredPosition().x, ToggleButton::kKnobX);
  EXPECT_FLOAT_EQ(alphaOf(sw->onToggle.get()), 1.0f);
  EXPECT_FLOAT_EQ(alphaOf(sw->offToggle.get()), 0.0f);
  EXPECT_FLOAT_EQ(alphaOf(sw->onText.get()), 1.0f);
  EXPECT_FLOAT_EQ(alphaOf(sw->offText.get()), 0.0f);

  tapAt(centre);  // idle again: this one counts
  EXPECT_EQ(events, (std::vector<bool>{true, false}));
  // Three taps but two sounds: the tap ignored during the slide is silent as well.
  EXPECT_EQ(played(), (std::vector<std::string>{"DAUB", "DAUB"}));
}

TEST_F(WidgetsTest, SettingTheValueAnimatesWithoutTheEvent) {
  auto* sw = ToggleButton::create(root, "Switch", {0, 0});
  int events = 0;
  sw->onToggled().add(this, [&](bool) { ++events; });
  // Unlike a tap, this call must leave the event counter at 0, which is checked after both
  // directions have been played.
  sw->setToggled(true);
  // After 0.25 s the knob must be strictly between its two ends, so the value is neither applied
  // at once nor finished early. The next 0.3 s bring the total to 0.55 s, by which time it has
  // arrived.
  tick(1, 0.25f);
  const float halfway = sw->onToggle->rectTransform().anchoredPosition().x;
  EXPECT_GT(halfway, -ToggleButton::kKnobX);
  EXPECT_LT(halfway, ToggleButton::kKnobX);
  tick(1, 0.3f);
  EXPECT_FLOAT_EQ(sw->onToggle->rectTransform().anchoredPosition().x, ToggleButton::kKnobX);
  sw->setToggled(false);
  tick(6, 0.1f);
  EXPECT_FLOAT_EQ(sw->onToggle->rectTransform().anchoredPosition().x, -ToggleButton::kKnobX);
  EXPECT_EQ(events, 0);
  EXPECT_FALSE(sw->toggled());
}

TEST_F(WidgetsTest, ASwitchWithoutKnobsStillEndsItsBusyTime) {
  // Adding the component to a plain box skips ToggleButton::create, so none of the parts that
  // create() sets up are there. The busy time must run out without a knob to move.
  auto* o = box(root, "Bare", {0, 0}, {100, 50});
  auto* sw = o->addComponent<ToggleButton>();
  sw->toggle();
  EXPECT_TRUE(sw->animating());
  tick(6, 0.1f);
  EXPECT_FALSE(sw->animating());
  // The value goes from false to true and back to false. Ending on false shows that the first flip
  // was kept and that the busy time no longer blocks a second one.
  sw->toggle();
  EXPECT_FALSE(sw->toggled());
}

TEST_F(WidgetsTest, SnapShowsAValueAtOnceSilently) {
  auto* sw = ToggleButton::create(root, "Switch", {0, 0});
  sw->snapTo(true);
  // No frame has run since snapTo(), so position and alpha must already be final here.
  EXPECT_FLOAT_EQ(sw->onToggle->rectTransform().anchoredPosition().x, ToggleButton::kKnobX);
  EXPECT_FLOAT_EQ(alphaOf(sw->offToggle.get()), 0.0f);
  EXPECT_FALSE(sw->animating());
  tick(1, 0.1f);
  EXPECT_TRUE(played().empty());
}

// ---- InformationBubble ---------------------------------------------------------------------

class BubbleTest : public WidgetsTest {
 protected:
  static float scaleOf(InformationBubble* b) { return b->rectTransform().localScale().x; }
  // This hides the GameObject version inherited from WidgetsTest. Inside BubbleTest the name takes
  // a bubble and reads the alpha of its canvas group, not the colour of a graphic.
  static float alphaOf(InformationBubble* b) { return b->_canvasGroup->alpha(); }
  static std::string textOf(InformationBubble* b) { return b->notifText->text(); }
};

TEST_F(BubbleTest, ShowsAtAPointGrowsAndHidesAfterItsTime) {
  auto* bubble = InformationBubble::create(root, "Bubble");
  EXPECT_FLOAT_EQ(scaleOf(bubble), 0.0f);
  EXPECT_FLOAT_EQ(alphaOf(bubble), 0.0f);
  // A hidden bubble must not block raycasts, or it would swallow taps while it can't be seen.
  EXPECT_FALSE(bubble->_canvasGroup->blocksRaycasts());

  bubble->show("Unlock at level 5!", Vector2{700, 300});
  EXPECT_EQ(InformationBubble::currentNotif(), bubble);
  EXPECT_TRUE(bubble->_canvasGroup->blocksRaycasts());
  EXPECT_EQ(textOf(bubble), "Unlock at level 5!");
  EXPECT_NEAR(RectMath::position(*bubble->gameObject()).x, 700.0f, 0.01f);
  EXPECT_NEAR(RectMath::position(*bubble->gameObject()).y, 300.0f, 0.01f);
  tick(1, 0.15f);
  EXPECT_GT(scaleOf(bubble), 0.5f);  // back ease-out is well past half way early
  tick(1, 0.15f);
  // Two frames of 0.15 s make 0.3 s, the point where growth has to be complete and the scale
  // exactly 1.
  EXPECT_FLOAT_EQ(scaleOf(bubble), 1.0f);
  EXPECT_FLOAT_EQ(alphaOf(bubble), 1.0f);

  // The growth already used 0.3 s, so these 28 frames reach 3.1 s, just past the countdown.
  tick(28, 0.1f);  // 3 s after the show
  // The bubble gives up its place and stops blocking taps as soon as the hide begins. The alpha
  // and scale reach 0 only after the fade below.
  EXPECT_EQ(InformationBubble::currentNotif(), nullptr);
  EXPECT_FALSE(bubble->_canvasGroup->blocksRaycasts());
  tick(6, 0.1f);  // the 0.5 s fade
  EXPECT_FLOAT_EQ(alphaOf(bubble), 0.0f);
  EXPECT_FLOAT_EQ(scaleOf(bubble), 0.0f);
}

TEST_F(BubbleTest, SecondBubbleHidesTheFirstAndEmptyMessageKeepsTheText) {
  auto* first = InformationBubble::create(root, "First");
  auto* second = InformationBubble::create(root, "Second");
  first->show("One", Vector2{500, 500});
  tick(3, 0.1f);
  second->show("Two", Vector2{900, 500});
  EXPECT_EQ(InformationBubble::currentNotif(), second);
  // The first bubble counts as hidden at once, although its fade still needs time. The six frames
  // that follow cover both that fade and the growth of the second.
  EXPECT_FALSE(first->showing());
  tick(6, 0.1f);
  EXPECT_FLOAT_EQ(alphaOf(first), 0.0f);
  EXPECT_FLOAT_EQ(alphaOf(second), 1.0f);

  second->show();
  EXPECT_EQ(textOf(second), "Two");
}

TEST_F(BubbleTest, SamePointGrowsFromWhereItIsANewPointPopsFromNothing) {
  auto* bubble = InformationBubble::create(root, "Bubble");
  bubble->show("Hi", Vector2{600, 400});
  tick(3, 0.1f);
  ASSERT_FLOAT_EQ(scaleOf(bubble), 1.0f);
  bubble->show("Hi", Vector2{600, 400});
  // No frame runs between show() and these checks, so they see the scale the animation starts
  // from. The same point keeps 1, while a move of a single unit starts again from 0.
  EXPECT_FLOAT_EQ(scaleOf(bubble), 1.0f);
  bubble->show("Hi", Vector2{601, 400});
  EXPECT_FLOAT_EQ(scaleOf(bubble), 0.0f);
}

TEST_F(BubbleTest, ReshowingRestartsTheCountdownAndOutlivesAFadingHide) {
  auto* bubble = InformationBubble::create(root, "Bubble");
  bubble->show("Hi", Vector2{600, 400});
  tick(20, 0.1f);
  bubble->show("Hi", Vector2{600, 400});  // 2 s in: a fresh 3 s
  // This is 4 s after the first show but 2 s after the second, so the bubble is still up only if
  // the second show restarted the countdown.
  tick(20, 0.1f);
  EXPECT_TRUE(bubble->showing());
  bubble->hide();
  tick(2, 0.1f);  // mid fade-out, shown again
  bubble->show();
  // One second is enough for the rest of the old 0.5 s fade and for a new growth. If the old fade
  // were still running, it would pull alpha and scale down to 0 here.
  tick(10, 0.1f);
  EXPECT_FLOAT_EQ(scaleOf(bubble), 1.0f);
  EXPECT_FLOAT_EQ(alphaOf(bubble), 1.0f);
}

TEST_F(BubbleTest, TapHidesInstantHideIsImmediateAndHiddenBubbleIgnoresHide) {
  auto* bubble = InformationBubble::create(root, "Bubble");
  bubble->hide();  // never shown: nothing happens
  EXPECT_FLOAT_EQ(scaleOf(bubble), 0.0f);

  bubble->show("Tap me", Vector2{960, 540});
  tick(3, 0.1f);
  // The bubble has grown to full size first, because at scale 0 its body would have no area for
  // the tap to hit.
  tapAt(RectMath::position(*bubble->gameObject()->find("Body")));
  EXPECT_FALSE(bubble->showing());

  bubble->show("Again", Vector2{960, 540});
  tick(3, 0.1f);
  bubble->hide(true);
  // With the instant flag no frame is needed: the values are checked right after the call.
  EXPECT_FLOAT_EQ(alphaOf(bubble), 0.0f);
  EXPECT_FLOAT_EQ(scaleOf(bubble), 0.0f);
  EXPECT_EQ(InformationBubble::currentNotif(), nullptr);
}

TEST_F(BubbleTest, ButtonOpensItsBubbleAtItsPlaceWithAPop) {
  auto* bubble = InformationBubble::create(root, "Bubble");
  auto* button = box(root, "Info", {-300, 100}, {80, 80});
  auto* info = button->addComponent<InfoBubbleButton>();
  info->_infoBubble = bubble;
  info->_message = "What this is";
  info->onClick();
  EXPECT_EQ(played(), std::vector<std::string>{"POP"});
  EXPECT_EQ(textOf(bubble), "What this is");
  // The expected place is read back from the button, since the numbers given to box() are not
  // necessarily those RectMath::position() returns.
  const Vector2 at = RectMath::position(*button);
  EXPECT_NEAR(RectMath::position(*bubble->gameObject()).x, at.x, 0.01f);
  EXPECT_NEAR(RectMath::position(*bubble->gameObject()).y, at.y, 0.01f);
}

}  // namespace
