#pragma once
// The card-select popup (CARD_SELECT): the full-screen view of a room that opens when the
// player taps the room in the lobby. It shows the room's art in a frame of the room's colours,
// the card count panel, the bet panel with its bonus tiles, the play button with the round's
// cost, and arrows (and a swipe) to the neighbouring rooms that can be entered. Play starts the
// round through the state machine when the tickets cover it, and opens the out-of-tickets
// prompt otherwise. A downloadable room that is not on the device is not entered.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/shell/popup.h"

namespace com::ostrevan::data {
class LocationContext;
}

namespace com::ostrevan::round {

class CardSelectPanel;
class TicketBetPanel;

class CardSelect : public com::ostrevan::system::Popup {
 public:
  using RoomPtr = std::shared_ptr<data::LocationContext>;
  using RoomList = std::function<std::vector<RoomPtr>()>;

  /// Layout size of the room's backdrop at tile size and open.
  static constexpr engine::Vector2 TILE_SIZE{643.8f, 454.1f};
  static constexpr engine::Vector2 OPEN_SIZE{1920.0f, 1080.0f};
  /// Swipe distance that completes a move (half the screen width), before the wide-screen factor.
  static constexpr float REQUIRED_DISTANCE = 960.0f;
  /// Spacing of the two art images during a swipe, and the start of an arrow move's incoming art.
  static constexpr float ART_SPACING = 1920.0f;
  static constexpr float DEAD_ZONE = 3.0f;
  /// Units per millisecond above which a release is a fling.
  static constexpr float FLING_SPEED = 1.5f;
  static constexpr float ENTRANCE_SECONDS = 0.35f;
  static constexpr float PLAY_EXIT_SECONDS = 5.85f;

  static constexpr const char* STAMP_UNLOAD_CALL = "StampUnloadLocationContext";

  /// The lobby's tap on a room tile. `onLocationDownloadComplete` is the tile's refresh.
  static void open(RoomPtr location, std::function<void()> onLocationDownloadComplete = nullptr);

  /// The lobby's current list of rooms, each at its `currentDisplayIndex`. By default the
  /// catalogue's rooms that carry a display index, in its order.
  static void setRoomList(RoomList list);
  static std::vector<RoomPtr> activeLocations();
  /// Whether a room can be played without a download first.
  static bool isOnDevice(const data::LocationContext& room);

  void onPlayClick();
  void close() override;
  void reset() override;
  void showHelp();

  // Moving between rooms.
  void incrementLocation(int incrementBy);
  void reInit(RoomPtr location);
  void onDragStart();
  void drag();
  void onDragEnd();
  /// The pointer position (screen pixels) that the swipe steps read; the swipe area feeds it.
  void setPointerPosition(engine::Vector2 screenPosition) { _pointer = screenPosition; }

  /// The next room index from `startIndex` in `direction` that can be entered, -1 when none.
  static int getNextUnlockedIndex(int startIndex, int direction);
  /// The panel scale of a swipe at art position `x`.
  static float panelScale(float x, float requiredDistance);

  const RoomPtr& currentLocation() const { return _currentLocation; }
  bool animating() const { return _animating; }
  bool playing() const { return _playing; }
  CardSelectPanel* cardPanel() const { return cardSelectPanel.get(); }
  TicketBetPanel* betPanel() const { return ticketBetPanel.get(); }
  std::string playLabel() const;

  static engine::GameObject* build(engine::GameObject* parent);

  // Scene references (the builder sets them).
  engine::Handle<engine::GameObject> playButton, closeButton, leftArrow, rightArrow, banner, _pawStamp, _helpButton;
  engine::Handle<engine::GameObject> _step0Ftux, _step1Ftux, _step2Ftux, _step3Ftux;
  engine::Handle<engine::GameObject> frame, backgroundImage, nextBackgroundImage, titleImage, _blurImage,
      _frameBlurImage, _vipGlowImage, _backdropImage;
  engine::Handle<engine::GameObject> background, dragReferenceRect;
  engine::Handle<engine::GameObject> canvasGroup, frameCanvasGroup, contentCanvasGroup, arrowCanvasGroup,
      _blurCanvasGroup, _frameBlurCanvasGroup, _boosterCanvasGroup;
  engine::Handle<engine::GameObject> titleText, titleShadow, playText, bannerText;
  /// The stamp badges: in the room's frame (long text, seen at tile size) and among the controls.
  engine::Handle<engine::GameObject> stampProgress, stampProgressButton;
  engine::Handle<CardSelectPanel> cardSelectPanel;
  engine::Handle<TicketBetPanel> ticketBetPanel;

 protected:
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  void ready(RoomPtr location);
  /// A downloadable room not on the device: its package behind the progress popup, or the
  /// dialog that says why it cannot be had.
  static void download(RoomPtr location, std::function<void()> onLocationDownloadComplete);
  void init(RoomPtr location);
  void bindFrameUI();
  void bindUI();
  void showContent(bool shouldShow, bool instant);
  void showBlur(bool shouldShow, std::function<void()> onComplete);
  void showFrameBlur(bool shouldShow, std::function<void()> onComplete);
  void animateBackground(bool show, float delay, std::function<void()> onComplete);
  void animateContent(bool show, float delay);
  void subscribeToEvents(bool subscribe);
  void onTicketBetChanged();
  void onPopupOpened(int popupId);
  void onPopupClosed(int popupId);
  float localPointerX() const;
  float wideFactor() const;
  void applyPanelScale(float x);

  RoomPtr _currentLocation;
  RoomPtr _pendingLocation;
  engine::Vector2 _pointer{0, 0};
  float _dragStartX = 0;
  int _lastDragDirection = 0;
  int _showTweenId = 0;
  float _xDistance = 0;
  float _dragStartTime = 0;
  float _requiredDistance = REQUIRED_DISTANCE;
  bool _dragging = false;
  bool _animating = false;
  bool _subscribedToEvents = false;
  bool _playing = false;
  bool _initialized = false;
  bool _dragStarted = false;
};

}  // namespace com::ostrevan::round
