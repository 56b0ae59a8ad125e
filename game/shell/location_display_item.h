#pragma once
// One room tile of the lobby: the room's framed picture in its colours with its name, a lock
// with the unlock requirement, the notice of a VIP lock, a paw stamp when the room's stamp
// collection was turned in, and the room's live-event icons. A tile grows and shrinks with its
// distance from the centre of the lobby's scroll view; tapping the centred tile opens the
// room's card selection. Tiles are reused for whatever room sits at their position.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace engine::ui {
class ScrollRect;
}
namespace com::ostrevan::data {
class LocationContext;
}
namespace com::ostrevan::ui {
class ScrollRectSnap;
}
namespace com::ostrevan::events {
class EventContext;
class EventIconDisplay;
}

namespace com::ostrevan::system {

class LocationDisplayItem : public engine::Component {
 public:
  static constexpr float CENTRE_SCALE = 1.2f;
  /// The smallest share of the centre scale a tile far from the centre keeps.
  static constexpr float MIN_SCALE_SHARE = 0.6f;
  static constexpr const char* LOCK_NOTIF_TEXT =
      "<size=+20>Unlock this location by:\n earning <sprite=\"common\" name=\"vip_small\"><font=\"Dimbo Regular "
      "SDF\" material=\"Dimbo Gold Gradient\">VIP POINTS </font>!</size>\n<color=yellow>You can earn them by "
      "<color=#00FFFF>leveling up</color>, using your <color=#00FFFF>daily spin</color> and making "
      "<color=#00FFFF>purchases</color> !";

  ~LocationDisplayItem() override;

  void init(std::shared_ptr<com::ostrevan::data::LocationContext> room);
  void bindUI();
  void RebindAllEventIcons();
  void onClick();
  float horizonScale() const;
  const std::shared_ptr<com::ostrevan::data::LocationContext>& locationContext() const { return _locationContext; }

  /// The unlock requirement text of a room: the VIP tier when the tier locks it, else its level.
  static std::string requirementText(const com::ostrevan::data::LocationContext& room);
  /// The scale rule: 1.2 for fewer than two rooms, else 1.2 x max(0.6, (1/n - |p - h|) x n).
  static float horizonScaleFor(int roomCount, float scrollPosition, float ownPosition);
  /// Whether a room's icon slot shows a live event: the event still runs for the player
  /// (its active condition ends in the future or never), is not finished, and the player has
  /// the room's VIP tier or meets the event's condition.
  static bool showsEventIcon(com::ostrevan::events::EventContext& event, const com::ostrevan::data::LocationContext& room);
  /// The sprite name of a room's procedural picture (drawn from its number and colours).
  static std::string pictureSpriteFor(const com::ostrevan::data::LocationContext& room);
  /// The sprite name of a room's frame, in its two frame colours.
  static std::string frameSpriteFor(const com::ostrevan::data::LocationContext& room);

  bool notifShowing() const { return _notifShowing; }
  float myHorizPos() const { return _myHorizPos; }

  // Scene wiring (the tile builder sets these).
  engine::Handle<engine::GameObject> backgroundImage, frameImage, titleImage, locationNameText,
      levelRequirementText, lockIcon, lockNotif, lockNotifText, previewLoadingSpinner, downloadNotif, updateText,
      _vipEffectImage, _pawStamp;
  std::vector<engine::Handle<com::ostrevan::events::EventIconDisplay>> _eventIcons;
  engine::Handle<engine::ui::ScrollRect> scrollRectContainer;
  engine::Handle<com::ostrevan::ui::ScrollRectSnap> snapScript;

  /// Builds a tile under `parent` (the lobby's tile template).
  static LocationDisplayItem* build(engine::GameObject* parent);

 protected:
  void onDestroy() override;

 private:
  void subscribeToEvents(bool subscribe);
  void bindHorizonScale();
  void lockLevel(bool shouldLock);
  void setLevelBackground(const std::string& sprite);
  void showLockedLevelNotif();
  int shownRoomCount() const;

  std::shared_ptr<com::ostrevan::data::LocationContext> _locationContext;
  float _myHorizPos = 0.0f;
  bool _subscribedToEvents = false;
  bool _notifShowing = false;
  int _scrollListener = 0;
};

}  // namespace com::ostrevan::system
