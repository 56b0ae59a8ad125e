#pragma once
// The places board: a scrolling grid of entries, one per finishing place from the first down.
// Every bingo the round counts, the player's or a simulated opponent's, takes the next place,
// and that place's entry fills with the player who took it and animates in: top-rank entries
// are slots that stay on the board and flip over to reveal their player; the others slide up
// into the grid when their place is taken. The player wears the profile's looks; a bot is drawn
// at random from the bot roster (`BingoPlayer::randomUser`) for that one bingo. The round controller decides when a bingo
// counts and which place it takes; the board only shows it.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/bots/bingo_player.h"
#include "game/content/user_display.h"

namespace engine {
class GameObject;
}

namespace com::ostrevan::round {

class BingoGame;

class BingoPlaceDisplay : public engine::Component {
 public:
  void init(const bots::BingoPlayer& player, int place);
  void bindUI();
  void animateIn();
  void reset();
  const bots::BingoPlayer* player() const { return _player ? &*_player : nullptr; }

  // Editor data.
  engine::GameObject* mainContainer = nullptr;
  engine::GameObject* placeText = nullptr;
  engine::GameObject* canvasGroup = nullptr;  ///< optional: the object carrying the group
  content::UserDisplay* _userDisplay = nullptr;
  bool isTopRank = false;

 private:
  std::optional<bots::BingoPlayer> _player;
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
