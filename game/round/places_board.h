#pragma once
// The places board: a scrolling grid of entries, one per finishing place from the first down.
// Every bingo the round counts, the player's or a simulated opponent's, takes the next place,
// and that place's entry fills with the player who took it and animates in: top-rank entries
// are slots that stay on the board and flip over to reveal their player; the others slide up
// into the grid when their place is taken. The player wears the profile's looks; a bot is drawn
// at random from the name roster for that one bingo. The round controller decides when a bingo
// counts and which place it takes; the board only shows it.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
}

namespace com::ostrevan::round {

class BingoGame;

/// Who took a place: the looks a player badge shows. `index` is the bot's position in the
/// name roster (0 for the local player).
struct PlacePlayer {
  int index = 0;
  std::string username;
  int avatar = 0;
  int daubber = 0;
  int daubColor = 0;
  int avatarColor = 0;
  bool localUser = false;

  /// The local player as the profile shows them.
  static PlacePlayer fromProfile();
  /// A bot with a name index drawn uniformly from 0 to 7022 (the last four names of the
  /// roster never come up) and the avatar of its name's group.
  static PlacePlayer randomUser();
  static constexpr int TOTAL_NAMES = 7023;
};

class BingoPlaceDisplay : public engine::Component {
 public:
  void init(const PlacePlayer& player, int place);
  void bindUI();
  void animateIn();
  void reset();
  const PlacePlayer* player() const { return _hasPlayer ? &_player : nullptr; }

  /// Follows this round controller's events (none: the view attaches nothing).
  void bind(BingoGame* game);

  // Editor data.
  engine::GameObject* mainContainer = nullptr;
  engine::GameObject* placeText = nullptr;
  engine::GameObject* canvasGroup = nullptr;  ///< optional: the object carrying the group
  engine::GameObject* nameText = nullptr;
  engine::GameObject* avatarImage = nullptr;
  engine::GameObject* avatarLetter = nullptr;
  engine::GameObject* daubImage = nullptr;
  bool isTopRank = false;

 private:
  PlacePlayer _player;
  bool _hasPlayer = false;
};

/// A place badge: base, ribbon (first three places only), centre and number.
class BingoPlaceBadge : public engine::Component {
 public:
  void init(int place);

  engine::GameObject* badgeBaseImage = nullptr;
  engine::GameObject* badgeRibbonImage = nullptr;
  engine::GameObject* badgeCenterImage = nullptr;
  engine::GameObject* placeText = nullptr;
  std::vector<engine::Color> placeBaseColors;
  std::vector<engine::Color> placeRibbonColors;
  std::vector<engine::Color> placeCenterColors;
};

class BingoLeaderboard : public engine::Component {
 public:
  static constexpr float kRowStep = 195.0f;

  const std::vector<BingoPlaceDisplay*>& DisplayItems() const { return displayItems; }
  void resizeLayout();
  /// The scrolling area's height for a screen-shape factor (longer side over shorter side, as
  /// a share of 16:9, clamped to 0..1).
  static float resizedHeight(float height, float scaleDelta);
  static float scaleDelta(engine::Vector2 screen);
  void onBingoIncremented(bool isLocalUser, int place, int boardIndex);
  void onReset();

  /// Follows this round controller's events (none: the view attaches nothing).
  void bind(BingoGame* game);

  // Editor data.
  BingoGame* _bingoGame = nullptr;
  std::vector<BingoPlaceDisplay*> displayItems;
  engine::GameObject* scrollContainerRect = nullptr;
  engine::GameObject* grid = nullptr;

 protected:
  void awake() override { subscribeToEvents(true); }
  void start() override { resizeLayout(); }
  void onDestroy() override { subscribeToEvents(false); }

 private:
  void subscribeToEvents(bool subscribe);
  bool _subscribedToEvents = false;
};

}  // namespace com::ostrevan::round
