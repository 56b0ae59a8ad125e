/*
 * Exercises toggles, sliders, input fields and tweened components on a real canvas, feeding them
 * pointer, key and text events. Each test builds its controls, sends events through EventSystem or
 * PointerDriver, and compares the control's value with what its listeners heard and what its
 * graphics show. The input field tests share a fixture that assembles a complete field before each
 * of them.
 */
#include <gtest/gtest.h>

#include "engine/core/tween.h"
#include "engine/input/event_system.h"
#include "engine/input/pointer_driver.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_math.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/support/ui_fixture.h"

using engine::GameObject;
using engine::Vector2;
using engine::input::EventSystem;
using engine::input::Key;
using engine::input::PointerDriver;
using namespace engine::ui;

namespace {

class ControlsTest : public testing_support::UiTest {};

TEST_F(ControlsTest, TogglesInAGroupAreExclusive) {
  auto* root = canvas();
  auto* groupObject = box(root, "Tabs", {0, 0}, {900, 100});
  auto* group = groupObject->addComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::string> log;
  for (int i = 0; i < 3; ++i) {
    auto* o = box(groupObject, "Tab", {-300.0f + 300 * i, 0}, {200, 100});
    o->setName("Tab" + std::to_string(i));
    o->addComponent<Image>();
    auto* check = box(o, "Check", {0, 0}, {50, 50})->addComponent<Image>();
    auto* t = o->addComponent<Toggle>();
    t->setGraphic(check);
    t->setGroup(group);
    // The log keeps the order of the changes, not just their number: i is copied for each toggle
    // while the log is shared by reference. The tap below must give "0-" before "2+", so the old
    // toggle reports off before the new one reports on.
    t->onValueChanged().addListener([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
    toggles.push_back(t);
  }
  tick();
  EXPECT_TRUE(toggles[0]->isOn()) << "a group that cannot be all off starts with one on";
  // Drops anything logged while the group started, so the next check sees the tap alone.
  log.clear();

  PointerDriver::tap(*toggles[2]->gameObject());
  EXPECT_EQ(log, (std::vector<std::string>{"0-", "2+"}));
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_FLOAT_EQ(toggles[0]->graphic()->rendererAlpha(), 0.0f) << "its checkmark hides";
  EXPECT_FLOAT_EQ(toggles[2]->graphic()->rendererAlpha(), 1.0f);

  PointerDriver::tap(*toggles[2]->gameObject());
  EXPECT_TRUE(toggles[2]->isOn()) << "the last one on stays on";

  group->setAllowSwitchOff(true);
  PointerDriver::tap(*toggles[2]->gameObject());
  EXPECT_FALSE(group->anyTogglesOn());

  toggles[1]->setIsOnWithoutNotify(true);
  EXPECT_EQ(log.back(), "2-") << "without notify no listener hears it";
}

TEST_F(ControlsTest, SliderFollowsThePointerAndFillsToItsValue) {
  auto* root = canvas();
  auto* track = box(root, "Slider", {0, 0}, {400, 40});
  auto* fillArea = rect(track, "FillArea", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Both x anchors start at 0, which leaves the fill no width. The slider widens it by moving
  // anchorMax.x to the value's share of the range, so the fill needs no size of its own.
  auto* fill = rect(fillArea, "Fill", {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  fill->addComponent<Image>();
  track->addComponent<Image>();
  auto* s = track->addComponent<Slider>();
  s->setFillRect(fill);
  s->setMaxValue(10);
  float heard = -1;
  s->onValueChanged().addListener([&](float v) { heard = v; });

  // The track is 400 wide around x = 960, so it runs from 760 to 1160. 860 is 100 along, which is
  // 2.5 of 10, and the later 1200 lies beyond the end.
  EventSystem::pointerDown({860, 540});  // a quarter along the track
  EXPECT_FLOAT_EQ(s->value(), 2.5f);
  EventSystem::pointerMove({1100, 540});
  EventSystem::pointerMove({1200, 560});
  EXPECT_FLOAT_EQ(s->value(), 10) << "past the end it clamps";
  EventSystem::pointerUp({1200, 560});
  EXPECT_FLOAT_EQ(heard, 10);
  EXPECT_FLOAT_EQ(fill->rectTransform().anchorMax().x, 1);

  s->setWholeNumbers(true);
  s->setValue(3.4f);
  EXPECT_FLOAT_EQ(s->value(), 3);
  EXPECT_NEAR(RectMath::size(*fill).x, 120, 1e-3);
  s->setDirection(Slider::Direction::RightToLeft);
  // The value 3 of 10 filled 120 of 400 above. From right to left the same share is measured from
  // the other end, so the left anchor is 1 - 0.3.
  EXPECT_FLOAT_EQ(fill->rectTransform().anchorMin().x, 0.7f);
}

// Builds a field with its text and placeholder, then ticks once before the test body runs. The
// listeners append to ended and submitted, which keep the text at each event in order.
class InputFieldTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    auto* root = canvas();
    fieldObject = box(root, "Name", {0, 0}, {400, 60});
    fieldObject->addComponent<Image>();
    label = box(fieldObject, "Text", {0, 0}, {400, 60})->addComponent<Text>();
    // The text and the placeholder cover the whole field, so neither may take the pointer: a tap
    // has to reach the field object itself.
    label->setRaycastTarget(false);
    hint = box(fieldObject, "Placeholder", {0, 0}, {400, 60})->addComponent<Text>();
    hint->setRaycastTarget(false);
    field = fieldObject->addComponent<InputField>();
    field->setTextComponent(label);
    field->setPlaceholder(hint);
    field->onEndEdit().addListener([this](const std::string& t) { ended.push_back(t); });
    field->onSubmit().addListener([this](const std::string& t) { submitted.push_back(t); });
    tick();
  }
  GameObject* fieldObject = nullptr;
  Text* label = nullptr;
  Text* hint = nullptr;
  InputField* field = nullptr;
  std::vector<std::string> ended, submitted;
};

TEST_F(InputFieldTest, TypingHonoursLimitAndContentType) {
  // A limit of 0 means no limit, and limits count characters, not bytes: "Éléonore" cut at 5 keeps
  // its accented letters whole. A minus survives only at the front of an integer, a second point
  // or @ is dropped, and the newline and control character in the last row do not get in.
  struct Case {
    InputField::ContentType type;
    int limit;
    const char* typed;
    const char* expected;
  } cases[] = {
      {InputField::ContentType::Standard, 0, "Bob the <b>Builder</b>", "Bob the <b>Builder</b>"},
      {InputField::ContentType::Standard, 5, "Éléonore", "Éléon"},
      {InputField::ContentType::IntegerNumber, 0, "-12a3-4", "-1234"},
      {InputField::ContentType::DecimalNumber, 0, "3.1.4", "3.14"},
      {InputField::ContentType::Alphanumeric, 0, "ab c_9!", "abc9"},
      {InputField::ContentType::EmailAddress, 0, "me@x@y.com ", "me@xy.com"},
      {InputField::ContentType::Standard, 0, "line\none\x01", "lineone"},
  };
  for (const auto& c : cases) {
    field->setText("");
    field->setContentType(c.type);
    field->setCharacterLimit(c.limit);
    ASSERT_EQ(PointerDriver::type(*fieldObject, c.typed), "");
    EXPECT_EQ(field->text(), c.expected) << c.typed;
    EXPECT_EQ(label->shownText(), c.expected) << "markup typed by a player shows as typed: " << c.typed;
  }
  EXPECT_FALSE(hint->enabled()) << "the placeholder hides once there is text";
}

TEST_F(InputFieldTest, SubmitEndEditBackspaceAndFocus) {
  PointerDriver::type(*fieldObject, "héllo");
  EXPECT_TRUE(field->isFocused());
  EventSystem::keyDown(Key::Backspace);
  EXPECT_EQ(field->text(), "héll");
  EventSystem::keyDown(Key::Enter);
  EXPECT_EQ(submitted, (std::vector<std::string>{"héll"}));
  EXPECT_EQ(ended, (std::vector<std::string>{"héll"}));
  EXPECT_FALSE(field->isFocused());
  EventSystem::textInput("x");
  EXPECT_EQ(field->text(), "héll") << "no typing without focus";

  PointerDriver::tap(*fieldObject);
  EventSystem::pointerDown({10, 10});  // a tap elsewhere ends the edit
  EventSystem::pointerUp({10, 10});
  EXPECT_EQ(ended.size(), 2u);
  // Leaving the field ends the edit without submitting it, so only the submission made with Enter
  // is counted.
  EXPECT_TRUE(submitted.size() == 1u);

  field->setContentType(InputField::ContentType::Password);
  field->setText("secret");
  EXPECT_EQ(label->text(), "******");

  auto* group = fieldObject->addComponent<CanvasGroup>();
  group->setInteractable(false);
  PointerDriver::tap(*fieldObject);
  EXPECT_FALSE(field->isFocused()) << "a non-interactable field takes no focus";
}

TEST_F(ControlsTest, TweensDriveCanvasGroupAlphaAndGraphicColour) {
  auto* root = canvas();
  auto* panel = box(root, "Panel", {0, 0}, {100, 100});
  auto* group = panel->addComponent<CanvasGroup>();
  auto* image = panel->addComponent<Image>();
  engine::Tween::alphaCanvas(panel, 0.0f, 1.0f);
  engine::Tween::color(panel, engine::Color{1, 0, 0, 1}, 1.0f);
  tick(5, 0.1f);
  // Each frame moves both values by 0.1, so the tolerance of 0.11 admits one frame more or less.
  // The test installs no accessors of its own, so the tweens must reach the components through
  // those already in place.
  EXPECT_NEAR(group->alpha(), 0.5f, 0.11f);
  EXPECT_NEAR(image->color().g, 0.5f, 0.11f);
  tick(10, 0.1f);
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  EXPECT_FLOAT_EQ(image->color().g, 0);
}

}  // namespace
