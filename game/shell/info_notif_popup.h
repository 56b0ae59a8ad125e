#pragma once
// The speech bubble (popup INFO_NOTIF) that points at a control of the screen, with highlight
// squares over the controls it talks about. Messages wait in a static queue and show one at a
// time; a tap moves on, and any game-state switch empties the queue and closes the bubble.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/shell/popup.h"

namespace com::ostrevan::system {

class InfoNotifMessage {
 public:
  struct SquareRect {
    engine::Handle<engine::GameObject> trasform;
    engine::Vector2 posOffset;
    engine::Vector2 size;
  };

  std::vector<SquareRect> squares;
  std::function<void()> onOpen;
  std::function<void()> onClose;
  std::string message;
  engine::Vector2 messageBoxSize{800.0f, 240.0f};
  engine::Vector2 posOffset;
  engine::Handle<engine::GameObject> transform;
  float scaleDelta = 1.0f;
  float containerXOffsetPos = 0.0f;
  bool arrowOnTop = false;
  bool showArrow = true;
};

/// One highlight square of the bubble.
class InfoNotifPopupItem : public engine::Component {
 public:
  void init(const InfoNotifMessage::SquareRect& squareRect, float scaleDelta);
  void show(bool shouldShow);
  bool showing() const { return _showing; }

  /// The object carrying the highlight's image.
  engine::Handle<engine::GameObject> _selectionImage;

 private:
  float _scaleDelta = 1.0f;
  int _showTweenId = 0;
  bool _showing = false;
};

class InfoNotifPopup : public Popup {
 public:
  using Message = std::shared_ptr<InfoNotifMessage>;

  static void queueMessage(Message message, bool queuePopup = false);
  /// The notice shown when a round without a daub was refunded.
  static void showRefundMessage();
  /// Where the top bar's ticket counter sits in the lobby's tree (the refund notice's anchor).
  static constexpr const char* TICKET_COUNTER_PATH = "TopHUD/Bar/TicketDisplay";
  /// Half the width of the screen's safe box, which the bubble stays inside.
  static constexpr float SAFE_HALF_WIDTH = 832.0f;
  /// A tap on the bubble's screen: dismisses the current message.
  void onClick();
  void closeMessage(bool ignoreNext = false);

  /// The bubble's own fade: 0.5 s, quadratic out, no sound, no turn.
  void show(bool shouldShow, std::function<void()> onComplete = nullptr) override;

  static const std::deque<Message>& messageQueue();
  static const Message& currentMessage();
  static bool showingMessage();
  /// Empties the static queue (the restart, and tests).
  static void clearQueue();

  engine::Handle<engine::GameObject> _itemContainerRect, _messageContainerRect, _notifRect, _arrowRect;
  engine::Handle<engine::GameObject> _messageText;
  std::vector<engine::Handle<InfoNotifPopupItem>> _selectionItems;

  static engine::GameObject* build(engine::GameObject* parent);

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  void subscribeToEvents(bool subscribe);
  void showMessage();
  void layOut(const InfoNotifMessage& message);
  InfoNotifPopupItem* selectionItem(std::size_t index);

  bool _subscribedToEvents = false;
};

}  // namespace com::ostrevan::system
