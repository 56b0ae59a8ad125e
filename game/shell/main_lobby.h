#pragma once
// The lobby screen: a snapping row of room tiles over a bottom bar of feature buttons, with
// the lobby banner and the switch between the normal and the VIP half beside them. The lobby
// decides which rooms each half shows, slides out of the way while most popups are up, and
// offers `tryOpenLocation`, the one way features send the player to a room.
//
// Object paths (stable, for scripts and tests; names are made of the room name's letters and
// digits, or "Room<number>" for a room whose name has none):
//   Lobby/Content/Rooms                       the tiles' scroll view (ScrollRectSnap)
//   Lobby/Content/Rooms/Grid/Tile_<Name>      one room tile; tapping it is the tile's tap
//                                             (e.g. Lobby/Content/Rooms/Grid/Tile_BingoAcademy,
//                                             the first tile of a new player's normal half)
//   Lobby/Content/Rooms/Grid/Tile_<Name>/Name the room's name text
//   Lobby/Content/Rooms/Grid/Tile_<Name>/Lock/Requirement   "Level 3", "VIP <tier>"
//   Lobby/Content/BottomBar/<Team|Leaderboard|Achievement|Collect|BoostShop>Button
//   Lobby/Content/UserDisplayButton           the player's portrait button
//   Lobby/Content/LobbySwitchButton           the normal/VIP switch
//   Lobby/Content/LobbyBanner                 the manifest's picture banner
// The top bar is its own root (see top_hud.h): TopHUD/Bar/<Coin|Ticket|Powerup|Key>Display/Amount.
//
// A centred tile opens the card selection through FeatureHooks::openCardSelect, which the
// card-select popup fills with its own open (room and the tile's redraw after a download).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "game/data/location.h"

namespace com::ostrevan::data {
class LocationContext;
}
namespace com::ostrevan::ui {
class ScrollRectSnap;
}
namespace engine::ui {
class ParticleSystem;
}

namespace com::ostrevan::system {

class LocationDisplayItem;
class LobbyBanner;
class LobbySwitchButton;

class MainLobby : public engine::Component {
 public:
  enum class LobbyState : int { NORMAL = 0, VIP = 1 };
  using RoomList = std::vector<std::shared_ptr<com::ostrevan::data::LocationContext>>;

  static constexpr float BOTTOM_BAR_SHOWING_Y_POS = 0.0f;
  static constexpr float BOTTOM_BAR_HIDING_Y_POS = -500.0f;
  /// Distance between neighbouring tiles' centres in the scroll view's content.
  static constexpr float TILE_SPACING = 520.0f;
  /// The VIP rooms that the normal half shows while the experiment below is off.
  static constexpr int VIP_IN_NORMAL_A = 18, VIP_IN_NORMAL_B = 19;
  static constexpr const char* SHOW_VIP_IN_NORMAL_LOBBY = "SHOW_VIP_IN_NORMAL_LOBBY";
  static constexpr const char* LAST_LOCATION_KEY = "lastLocation";

  static MainLobby* instance();

  MainLobby();
  ~MainLobby() override;

  /// Raised when a switch between the halves starts, after the animation-start event.
  engine::Event<LobbyState> LobbyStateChangedEvent;
  engine::Event<> LobbyStateAnimStartEvent;
  engine::Event<> LobbyStateAnimEndEvent;

  /// Rebuilds the shown rooms and their tiles from the catalogue's full list.
  void init(const RoomList& rooms, bool force, bool goToLastLocation);
  /// `time` 0 is the default (0.45 s showing, 0.35 s hiding); it applies to the bar only.
  void show(bool shouldShow, bool instant, float time = 0.0f, std::function<void()> onComplete = nullptr);
  /// True: rebuild, scroll to the last room and show the content; false: hide the content.
  void activate(bool shouldActivate);
  void switchLobbyState(LobbyState newState, std::function<void()> onComplete = nullptr);
  void tryOpenLocation(com::ostrevan::data::Location location, float startDelay);
  void showVipLobbyUnlocked(float delay);
  void setInteractable(bool interactable);
  void ReBindEventIcons();
  LocationDisplayItem* createLocationDisplayItem(std::shared_ptr<com::ostrevan::data::LocationContext> room);

  /// Which rooms a half shows, in list order (the rule behind `init`). `room15TurnedIn` is the
  /// tutorial room's stamp collection turned in at least once.
  static RoomList filterLocations(const RoomList& rooms, LobbyState half, bool experimentActive, bool room15TurnedIn);
  /// The popup ids whose opening hides the lobby (0..56 except the overlays that sit on it).
  static bool hidesLobby(int popupId);
  /// A tile's object name for a room: "Tile_" and the name's letters and digits.
  static std::string tileName(const com::ostrevan::data::LocationContext& room);

  // Read-only state.
  com::ostrevan::ui::ScrollRectSnap* scrollRectSnap() const { return _scrollRectSnap.get(); }
  engine::GameObject* userDisplayButton() const { return _userDisplayButton.get(); }
  engine::GameObject* teamButton() const { return _teamButton.get(); }
  engine::GameObject* leaderboardButton() const { return _leaderboardButton.get(); }
  engine::GameObject* achievementButton() const { return _achievementButon.get(); }
  engine::GameObject* collectButton() const { return _collectButton.get(); }
  engine::GameObject* boostShopButton() const { return _boostShopButton.get(); }
  engine::GameObject* locationGrid() const { return _locationGrid.get(); }
  const std::vector<engine::Handle<LocationDisplayItem>>& displayItems() const { return _displayItems; }
  const RoomList& activeLocations() const { return _activeLocations; }
  LobbyState lobbyState() const { return _lobbyState; }
  bool animatingLobbyTransition() const { return _animatingLobbyTransition; }
  bool initialShowFinished() const { return _initialShowFinished; }
  bool showing() const { return _showing; }
  bool activated() const { return _activated; }
  bool interactable() const { return _interactable; }
  /// The particle picture from the file cache has been put on the lobby's particles.
  bool particlesInitialized() const { return _particlesInitialized; }
  /// The catalogue has VIP rooms and the player's tier is above BRONZE.
  bool shouldShowLobbySwitch() const;

  // Scene wiring (the lobby's builder sets these).
  engine::Handle<engine::GameObject> _content;
  engine::Handle<engine::GameObject> _background;
  engine::Handle<com::ostrevan::ui::ScrollRectSnap> _scrollRectSnap;
  engine::Handle<engine::GameObject> _roomsView;
  engine::Handle<LobbyBanner> _lobbyBanner;
  engine::Handle<LobbySwitchButton> _lobbySwitchButton;
  engine::Handle<engine::GameObject> _userDisplayButton, _teamButton, _leaderboardButton, _achievementButon,
      _collectButton, _boostShopButton;
  engine::Handle<engine::GameObject> _locationGrid;
  engine::Handle<engine::GameObject> bottomBarRect;
  engine::Handle<engine::GameObject> _bottomBarDarknessImage;
  /// The lobby's floating particles; hidden until their picture arrives from the file cache,
  /// which then becomes every particle's sprite.
  engine::Handle<engine::GameObject> _lobbyParticles;
  engine::Handle<engine::ui::ParticleSystem> _lobbyParticleSystem;
  /// Makes one tile under the grid (the tile template); the default is the built-in tile.
  std::function<LocationDisplayItem*(engine::GameObject* grid)> locationDisplayItemPrefab;

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void subscribeToEvents(bool subscribe);
  void onPopupOpened(int popupId);
  void onPopupClosed(int popupId);
  void onGameStateChanged(int oldState, int newState);
  void layOutGrid(int count);
  const RoomList& allRooms() const;
  bool room15TurnedIn() const;
  void openGoStep(std::shared_ptr<com::ostrevan::data::LocationContext> room);
  void requestParticleTexture();

  std::vector<engine::Handle<LocationDisplayItem>> _displayItems;
  RoomList _activeLocations;
  LobbyState _lobbyState = LobbyState::NORMAL;
  bool _subscribedToEvents = false;
  bool _initialized = false;
  bool _particlesInitialized = false;
  bool _animatingLobbyTransition = false;
  bool _initialShowFinished = true;
  bool _showing = false;
  bool _activated = false;
  bool _interactable = true;
};

}  // namespace com::ostrevan::system
