/*
 * Builds tooltip bubbles and runs their showing and hiding with tweens. One handle shared by all
 * bubbles names the one on screen: show() hides any other bubble before taking it, and hide() or
 * destruction gives it up. _hasTimer is what marks a bubble as showing; show() sets it along with
 * the timeout that will call hide(), and hide() does nothing without it. A bubble button passes
 * its message and a screen position to show().
 */
#include "game/ui/information_bubble.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_math.h"
#include "engine/ui/text.h"
#include "game/shell/screen_parts.h"
#include "game/ui/sound_manager.h"
#include "game/ui/utils.h"

namespace com::ostrevan::ui {

using engine::GameObject;
using engine::Vector2;
namespace screen = system::screen;

namespace {
engine::Handle<InformationBubble>& current() {
  static engine::Handle<InformationBubble> bubble;
  return bubble;
}
}  // namespace

InformationBubble* InformationBubble::currentNotif() { return current().get(); }

InformationBubble* InformationBubble::create(GameObject* parent, const char* name) {
  GameObject* root = parent->addChild(name);
  auto& rt = root->rectTransform();
  rt.setAnchorMin({0.5f, 0.5f});
  rt.setAnchorMax({0.5f, 0.5f});
  rt.setPivot({0.5f, 0.0f});
  rt.setSizeDelta({560, 174});
  auto* group = root->addComponent<engine::ui::CanvasGroup>();
  // The arrow: a small square turned a quarter, its lower tip on the pivot.
  GameObject* arrow = screen::box(root, "Arrow", {0, -87 + 17}, {34, 34});
  arrow->rectTransform().setLocalRotation(45.0f);
  screen::image(arrow, "white", false, engine::Color::rgb(0xF7F3FC));
  // The look's soft shadow, so the bubble stands off a light panel under it.
  GameObject* shadow = screen::box(root, "Shadow", {0, 6}, {572, 162});
  screen::image(shadow, "shadow", true);
  GameObject* body = screen::box(root, "Body", {0, 12}, {560, 150});
  screen::image(body, "panel", true)->setRaycastTarget(true);  // a tap on it hides it
  GameObject* label = screen::box(body, "Text", {0, 0}, {512, 118});
  auto* text = screen::text(label, "", screen::kSmallPrint, true, screen::colors::textOnLight);
  text->setResizeTextForBestFit(true);
  text->setResizeTextMinSize(18);
  text->setResizeTextMaxSize(static_cast<int>(screen::kSmallPrint));
  // The label covers most of the body, so it leaves taps to the body, which carries the button.
  text->setRaycastTarget(false);
  auto* bubble = root->addComponent<InformationBubble>();
  bubble->_canvasGroup = group;
  bubble->notifText = text;
  engine::Handle<InformationBubble> self = bubble;
  body->addComponent<engine::ui::Button>()->onClick().addListener([self] {
    if (self) self->OnClick();
  });
  return bubble;
}

void InformationBubble::awake() {
  // create() adds the group to the object before the bubble, so this lookup finds it even if
  // awake() runs ahead of the assignment in create().
  if (!_canvasGroup) _canvasGroup = gameObject()->getComponent<engine::ui::CanvasGroup>();
  // Hidden until shown: invisible, not in the way of taps, and at scale 0 so it pops up.
  if (_canvasGroup) {
    _canvasGroup->setAlpha(0.0f);
    _canvasGroup->setBlocksRaycasts(false);
  }
  rectTransform().setLocalScale({0, 0, 0});
}

void InformationBubble::onDestroy() {
  // Only the bubble named by the handle may clear it; destroying a hidden bubble must not
  // unregister the one on screen.
  if (current().get() == this) current() = nullptr;
}

void InformationBubble::show(const std::string& message, std::optional<Vector2> position) {
  if (InformationBubble* other = current().get(); other && other != this) other->hide();
  if (position) {
    const Vector2 d{position->x - _lastPos.x, position->y - _lastPos.y};
    // The squared distance is compared, and 1e-10 is the square of 1e-5: a point nearer than that
    // to the last one counts as the same, and the bubble grows on from its present scale.
    if (d.x * d.x + d.y * d.y >= 1e-10f) rectTransform().setLocalScale({0, 0, 0});
  }
  current() = this;
  // A hide still fading out would set the scale to 0 under the new showing: stop it too.
  engine::Tween::cancel(gameObject());
  _hasTimer = false;
  if (_canvasGroup) _canvasGroup->setBlocksRaycasts(true);
  if (position) {
    engine::ui::RectMath::setPosition(*gameObject(), *position);
    _lastPos = *position;
  }
  if (!message.empty() && notifText) notifText->setText(message);
  engine::Tween::scale(gameObject(), 1.0f, kGrowSeconds).setEase(engine::Ease::OutBack);
  if (_canvasGroup) engine::Tween::alphaCanvas(gameObject(), 1.0f, kGrowSeconds);
  engine::Handle<InformationBubble> self = this;
  // The duration is passed on here, so setSecondsToShow() called during a showing takes effect
  // from the next show().
  _timer = Utils::leanSetTimeout(_secondsToShow, [self] {
    if (self) self->hide();
  }, gameObject());
  _hasTimer = true;
}

void InformationBubble::hide(bool instant) {
  // The flag falls before the fade starts, so another hide() during the 0.5 s fade, even an
  // instant one, returns here and lets the fade finish.
  if (!_hasTimer) return;
  engine::Tween::cancel(_timer.id());
  _timer = {};
  _hasTimer = false;
  // Stops a grow or fade-in still running, which would otherwise pull scale and alpha against the
  // values set below.
  engine::Tween::cancel(gameObject());
  if (current().get() == this) current() = nullptr;
  // Taps pass through from the start of the fade, not only once the bubble is invisible.
  if (_canvasGroup) _canvasGroup->setBlocksRaycasts(false);
  // Without a canvas group there is no alpha to fade, so the bubble goes at once through its scale
  // alone.
  if (instant || !_canvasGroup) {
    if (_canvasGroup) _canvasGroup->setAlpha(0.0f);
    rectTransform().setLocalScale({0, 0, 0});
    return;
  }
  engine::Handle<InformationBubble> self = this;
  // The scale drops to 0 only after the fade, as doing it earlier would cut the fade short on
  // screen. It has to be 0 in the end so that the next showing pops up from nothing.
  engine::Tween::alphaCanvas(gameObject(), 0.0f, kHideSeconds).setOnComplete([self] {
    if (self) self->rectTransform().setLocalScale({0, 0, 0});
  });
}

void InfoBubbleButton::awake() {
  engine::Handle<InfoBubbleButton> self = this;
  if (auto* button = gameObject()->getComponent<engine::ui::Button>())
    button->onClick().addListener([self] {
      if (self) self->onClick();
    });
}

void InfoBubbleButton::onClick() {
  // Played before the bubble is checked, so the button sounds even with no bubble attached.
  SoundManager::playSound(SoundManager::Sound::POP);
  if (!_infoBubble) return;
  GameObject* at = _rect ? _rect.get() : gameObject();
  _infoBubble->show(_message, engine::ui::RectMath::position(*at));
}

}  // namespace com::ostrevan::ui
