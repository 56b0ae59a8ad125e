#pragma once
// Widgets that put short messages on screen:
//   AnimatedMessageDisplay  a banner whose backing grows open to a height, optionally counts
//                           down ("closing in.. 5") and closes itself, or waits for a tap.
//   OverlayNotif            a notice strip that fades and opens in, and closes after a time or
//                           on a tap, running its callback whenever it closes.
//   MarqueeScroller         a text that scrolls endlessly across its container.
//   UISubWindow             a small window opened by a button and closed by a tap anywhere
//                           outside it (a full-screen blocker under it catches that tap).
// Parts are handles to objects the screen builds; each widget does nothing with a part it
// lacks.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/tween.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Canvas;
class CanvasGroup;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace com::ostrevan::ui {

class AnimatedMessageDisplay : public engine::Component {
 public:
  static constexpr float MESSAGE_CLOSE_DELAY_SECONDS = 5.0f;
  static constexpr float SHOW_MESSAGE_ANIM_SECONDS = 0.35f;
  static constexpr float TAP_TO_CLOSE_DELAY_SECONDS = 1.0f;
  static constexpr float STAY_OPEN = -1.0f;
  /// The countdown line's usual text ("{0}" is the seconds left).
  static constexpr const char* kClosingTimerText = "<color=yellow><size=-50>closing in.. {0}</size></color>";

  engine::Handle<engine::ui::Text> _messageText;
  engine::Handle<engine::ui::CanvasGroup> _canvasGroup;
  engine::Handle<engine::GameObject> _closeMessageButton;
  /// The backing whose height opens and closes.
  engine::Handle<engine::GameObject> _backingRect;
  /// The darkening band behind it, twice as wide as the backing is high.
  engine::Handle<engine::GameObject> _contrastDarknessRect;

  /// Opens with the message. closeSeconds of STAY_OPEN keeps it open until a tap (with
  /// tapToClose) or closeMessage; otherwise it closes by itself after that time, counting the
  /// seconds down in the closing-timer text when one is given.
  void showMessage(const std::string& message, std::function<void()> onComplete = {}, bool tapToClose = false,
                   float closeSeconds = MESSAGE_CLOSE_DELAY_SECONDS, float height = 300.0f,
                   std::optional<std::string> closingTimerText = std::nullopt);
  void closeMessage(std::function<void()> onComplete = {});
  /// The close button's tap: ignored during the first second of a message.
  void onCloseMessageClick();

 private:
  void refreshTimer(bool force);
  void stopTweens();

  std::function<void()> _tapToCloseOnComplete;
  float _tapToCloseStartSeconds = 0.0f;
  float _closingTimerStartSeconds = 0.0f;
  int _messageCloseTweenId = 0;
  int _lastClosingTimerSecond = -1;
  int _fadeTweenId = 0;
  int _backingTweenId = 0;
  std::string _message;
  std::optional<std::string> _timerText;
  float _closeSeconds = 0.0f;
};

class OverlayNotif : public engine::Component {
 public:
  static constexpr float DONT_CLOSE = -1.0f;
  static constexpr float kFadeSeconds = 0.25f;

  engine::Handle<engine::GameObject> _rect;
  engine::Handle<engine::ui::CanvasGroup> _canvasGroup;
  engine::Handle<engine::ui::Text> _notifText;
  float _showSeconds = 3.0f;
  float _showHeight = 120.0f;

  /// Opens (or, when open, replaces the text and callback and restarts the time); an empty
  /// message keeps the text.
  void show(const std::string& message = "", std::function<void()> onClick = {});
  /// Closes (also a tap on the notice); the callback runs once the notice has closed.
  void hide();

 private:
  void fadeTo(float target, std::function<void()> done);

  int _hideTweenId = -1;
  int _fadeTweenId = 0;
  std::function<void()> _onClick;
};

class MarqueeScroller : public engine::Component {
 public:
  engine::Handle<engine::GameObject> _containerRect;
  /// The text's rectangle: anchored and pivoted at its container's left edge.
  engine::Handle<engine::GameObject> _textRect;
  engine::Handle<engine::ui::Text> _marqueeText;
  /// Pixels a second; negative moves left.
  float _speed = 1.0f;

  /// Puts the text at the container's right edge and, a moment later (once it has measured
  /// itself), starts scrolling it until it has passed the left edge, over and over.
  void init(const std::string& message);
  bool scrolling() const { return _initialized; }

 protected:
  void update() override;

 private:
  float _resetXPos = 0.0f;
  float _endXPos = 0.0f;
  int _initTweenId = 0;
  bool _initialized = false;
};

class UISubWindow : public engine::Component {
 public:
  static constexpr float kFadeSeconds = 0.5f;

  engine::Handle<engine::ui::Button> _openButton;
  engine::Handle<engine::ui::Canvas> _subWindowCanvas;
  engine::Handle<engine::ui::CanvasGroup> _subWindowCanvasGroup;
  /// A full-screen image that becomes the tap-outside layer.
  engine::Handle<engine::ui::Image> _blockerImage;
  /// The canvas the blocker covers while the window is open.
  engine::Handle<engine::ui::Canvas> _parentCanvas;

  void ShowWindow() { Show(true); }
  void HideWindow() { Show(false); }
  void Show(bool show);
  bool shown() const { return _shown; }

 protected:
  void awake() override;

 private:
  engine::Handle<engine::ui::Button> _blockerButton;
  engine::Handle<engine::ui::Canvas> _blockerCanvas;
  int _tweenID = 0;
  bool _shown = false;
};

}  // namespace com::ostrevan::ui
