/*
 * Shows who took each finishing place as the round announces its bingos. An announcement picks the
 * entry at the place's index, fills it with the local player or a random bot, redoes the grid
 * layout and starts the entry's animation; a reset blanks or hides the entries again. Top-rank
 * entries delay showing their player until the middle of their flip, while the others bind at
 * once. The board also stretches its scroll area once at start to suit squarer screens.
 */
#include "game/round/places_board.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "game/bots/bingo_player_look.h"
#include "game/data/user_info.h"
#include "game/round/bingo_game.h"
#include "game/round/round_stat_tracker.h"
#include "game/social/leaderboard_manager.h"

namespace com::ostrevan::round {

using engine::Ease;
using engine::Tween;

namespace {

void setText(engine::GameObject* o, const std::string& value) {
  if (!o) return;
  if (auto* t = o->getComponent<engine::ui::Text>()) t->setText(value);
}

void setColor(engine::GameObject* o, engine::Color c) {
  if (!o) return;
  if (auto* g = o->getComponent<engine::ui::Image>()) g->setColor(c);
}

}  // namespace

// ---- BingoPlaceDisplay --------------------------------------------------------------------

void BingoPlaceDisplay::init(const bots::BingoPlayer& player, int) {
  _player = player;
  // A top-rank entry only remembers the player here; animateIn binds it when the entry is edge-on,
  // so the new look does not appear before the flip.
  if (!isTopRank) bindUI();
}

void BingoPlaceDisplay::bindUI() {
  if (_userDisplay && _player) _userDisplay->init(bots::badgeLook(*_player));
  // The number comes from the entry's position among its siblings, not from the place given to
  // init: the first child shows 1.
  if (placeText) setText(placeText, std::to_string(gameObject()->siblingIndex() + 1));
}

void BingoPlaceDisplay::animateIn() {
  engine::GameObject* self = gameObject();
  if (isTopRank) {
    // The tween may finish after this display is gone, so the callback holds a handle and checks
    // it instead of capturing this.
    engine::Handle<BingoPlaceDisplay> me(this);
    Tween::rotate(self, {90, 0, 0}, 0.25f).setEase(Ease::OutExpo).setOnComplete([me] {
      BingoPlaceDisplay* d = me.get();
      if (!d) return;
      d->bindUI();
      if (d->_userDisplay) {
        if (auto* avatar = d->_userDisplay->avatarImage()) avatar->gameObject()->setActive(true);
        if (auto* daub = d->_userDisplay->daubImage()) daub->gameObject()->setActive(true);
      }
    });
    // Waits out the first quarter second, then turns back from 90 degrees with the player already
    // bound; the whole flip takes half a second.
    Tween::rotate(self, {0, 0, 0}, 0.25f).setDelay(0.25f).setEase(Ease::OutExpo);
    return;
  }
  if (canvasGroup)
    if (auto* group = canvasGroup->getComponent<engine::ui::CanvasGroup>())
      Tween::alphaCanvas(canvasGroup, 1.0f, 0.25f).setFrom(group->alpha()).setEase(Ease::Linear);
  if (mainContainer) {
    // The resting position is the slide's target, so it has to be read before the container is
    // dropped to y -200.
    engine::Vector2 rest = mainContainer->rectTransform().anchoredPosition();
    mainContainer->rectTransform().setAnchoredPosition({0, -200});
    Tween::moveLocal(mainContainer, rest, 0.5f).setEase(Ease::OutQuad);
  }
}

void BingoPlaceDisplay::reset() {
  if (isTopRank) {
    if (_userDisplay) {
      if (auto* name = _userDisplay->usernameText()) name->setText("");
      if (auto* avatar = _userDisplay->avatarImage()) avatar->gameObject()->setActive(false);
      if (auto* daub = _userDisplay->daubImage()) daub->gameObject()->setActive(false);
    }
    // Top-rank slots stay active, merely emptied; the other entries are switched off until their
    // place is taken again.
    return;
  }
  gameObject()->setActive(false);
}

// ---- BingoPlaceBadge ----------------------------------------------------------------------

void BingoPlaceBadge::init(int place) {
  auto pick = [place](const std::vector<engine::Color>& colors, engine::Color& out) {
    if (colors.empty()) return false;
    // Places 0 to 2 take their own colour and later ones the last in the list: with four colours,
    // place 1 takes the second and place 7 the fourth. A list too short for the place also falls
    // back to its last colour.
    out = place >= 0 && place <= 2 && static_cast<std::size_t>(place) < colors.size()
              ? colors[static_cast<std::size_t>(place)]
              : colors.back();
    return true;
  };
  engine::Color c;
  if (badgeBaseImage && pick(placeBaseColors, c)) setColor(badgeBaseImage, c);
  if (badgeRibbonImage) {
    if (place >= 0 && place <= 2 && static_cast<std::size_t>(place) < placeRibbonColors.size()) {
      badgeRibbonImage->setActive(true);
      setColor(badgeRibbonImage, placeRibbonColors[static_cast<std::size_t>(place)]);
    } else if (place > 2) {
      badgeRibbonImage->setActive(false);
    }
  }
  if (badgeCenterImage && pick(placeCenterColors, c)) setColor(badgeCenterImage, c);
  if (placeText) setText(placeText, RoundStatTracker::formatAmount(place + 1));
}

// ---- BingoLeaderboard ---------------------------------------------------------------------

void BingoLeaderboard::bind(BingoGame* game) {
  // Unsubscribing must come before the pointer changes, since subscribeToEvents acts on whichever
  // game _bingoGame holds.
  subscribeToEvents(false);
  _bingoGame = game;
  subscribeToEvents(true);
}

void BingoLeaderboard::subscribeToEvents(bool subscribe) {
  // Without a game the flag stays unset, so an awake that runs before bind does not stop bind from
  // subscribing later.
  if (subscribe == _subscribedToEvents || !_bingoGame) return;
  _subscribedToEvents = subscribe;
  if (subscribe) {
    _bingoGame->BingoIncrementedEvent.add(this, [this](bool l, int p, int b) { onBingoIncremented(l, p, b); });
    _bingoGame->ResetEvent.add(this, [this] { onReset(); });
  } else {
    _bingoGame->BingoIncrementedEvent.remove(this);
    _bingoGame->ResetEvent.remove(this);
  }
}

float BingoLeaderboard::scaleDelta(engine::Vector2 screen) {
  float longer = std::max(screen.x, screen.y);
  float shorter = std::min(screen.x, screen.y);
  if (shorter <= 0) return 1.0f;
  // A 1920 x 1080 screen gives 1, and 1024 x 768 gives 1.333 / 1.778 = 0.75.
  return std::clamp(longer / shorter / (16.0f / 9.0f), 0.0f, 1.0f);
}

float BingoLeaderboard::resizedHeight(float height, float delta) {
  if (delta >= 0.9f) return height;
  float h = height * (2.0f - delta);
  // Rounds up to the next multiple of the row step. Height 1000 at factor 0.75 becomes 1250, which
  // is 80 past six rows of 195, so 115 is added to reach 1365, seven rows.
  return h + (kRowStep - std::fmod(h, kRowStep));
}

void BingoLeaderboard::resizeLayout() {
  if (!scrollContainerRect) return;
  auto& rt = scrollContainerRect->rectTransform();
  // Works from the current size, so on squarer screens every further call would stretch the
  // already stretched height again.
  engine::Vector2 size = rt.sizeDelta();
  float delta = scaleDelta(engine::ui::Canvas::screenSize());
  rt.setSizeDelta({size.x, resizedHeight(size.y, delta)});
}

void BingoLeaderboard::onBingoIncremented(bool isLocalUser, int place, int) {
  BingoPlaceDisplay* entry =
      place >= 0 && place < static_cast<int>(displayItems.size()) ? displayItems[static_cast<std::size_t>(place)] : nullptr;
  bots::BingoPlayer player;
  if (isLocalUser) {
    player = bots::BingoPlayer(data::UserInfo::instance());
  } else {
    player = bots::BingoPlayer::randomUser();
    // A bot's bingo is reported even when the board has no entry for its place, which is why the
    // entry is checked only afterwards.
    if (auto* leaderboards = social::LeaderboardManager::instance()) leaderboards->handleLocalGameBingo(player.index());
  }
  if (!entry) return;
  entry->init(player, place);
  entry->gameObject()->setActive(true);
  if (grid) {
    // Switching the layout off and on lays the entries out anew, the new one included.
    if (auto* layout = grid->getComponent<engine::ui::GridLayoutGroup>()) {
      layout->setEnabled(false);
      layout->setEnabled(true);
    }
  }
  entry->animateIn();
}

void BingoLeaderboard::onReset() {
  for (BingoPlaceDisplay* entry : displayItems)
    if (entry) entry->reset();
}

}  // namespace com::ostrevan::round
