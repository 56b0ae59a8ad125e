#pragma once
// InformationBubble: a tooltip bubble that pops up at a screen point with a short text and
// hides itself after a few seconds, on a tap on it, or when another bubble opens (at most one
// bubble shows at a time). InfoBubbleButton opens a bubble with a fixed text at its own place.
//
//   auto* bubble = InformationBubble::create(canvasObject, "LockBubble");
//   bubble->show("Unlock at level 5!", RectMath::position(*lockedButton));
//   bubble->hide(true);   // at once, e.g. when the panel under it closes
//
// Showing at a new point pops the bubble up from nothing (scale 0 to 1 in 0.25 s, back
// ease-out, while it fades in); showing again at the same point grows it from where it is.
// The bubble's pivot is what lands on the point: the built bubble's pivot is its bottom
// centre (the tip of its arrow), so it opens above the point.

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/tween.h"

namespace engine {
class GameObject;
namespace ui {
class CanvasGroup;
class Text;
}  // namespace ui
}  // namespace engine

namespace com::ostrevan::ui {

class InformationBubble : public engine::Component {
 public:
  static constexpr float kGrowSeconds = 0.25f;
  static constexpr float kHideSeconds = 0.5f;

  /// A bubble in the game's look (a white rounded panel of 560 x 150 with an arrow under it
  /// and a dark body text), hidden, under `parent`.
  static InformationBubble* create(engine::GameObject* parent, const char* name);

  /// The bubble showing now, if any.
  static InformationBubble* currentNotif();

  /// Shows the bubble; an empty message keeps the text it had. Without a position it opens
  /// where it was last.
  void show(const std::string& message = "", std::optional<engine::Vector2> position = std::nullopt);
  /// Hides a showing bubble (fading out over 0.5 s, or at once); a hidden one ignores it.
  void hide(bool instant = false);
  /// A tap on the bubble.
  void OnClick() { hide(); }

  bool showing() const { return _hasTimer; }
  float secondsToShow() const { return _secondsToShow; }
  void setSecondsToShow(float seconds) { _secondsToShow = seconds; }

  engine::Handle<engine::ui::CanvasGroup> _canvasGroup;
  engine::Handle<engine::ui::Text> notifText;

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  float _secondsToShow = 3.0f;
  engine::TweenHandle _timer;
  bool _hasTimer = false;
  engine::Vector2 _lastPos{0.0f, 0.0f};
};

/// A control that opens its bubble with its message at its rectangle's screen position,
/// with a POP. Attach it beside a Button (it listens to the button's clicks) or call onClick.
class InfoBubbleButton : public engine::Component {
 public:
  engine::Handle<InformationBubble> _infoBubble;
  /// Where the bubble opens; this object when unset.
  engine::Handle<engine::GameObject> _rect;
  std::string _message;

  void onClick();

 protected:
  void awake() override;
};

}  // namespace com::ostrevan::ui
