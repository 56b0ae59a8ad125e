/*
 * Steps a room's ticket bet up and down and redraws the panel from a single index,
 * `_currentIndex`. `init` subscribes to card-count changes, takes the room and loads its stored
 * index; a press that `incrementTickets` accepts clamps the index, redraws, raises the event and
 * saves. Drawing is split in two: `bindUI` combines the fixed level table with the room's costs
 * and the player's level, while `bindBonusEventSquares` fills the event tiles and also runs alone
 * when the card count changes.
 */
#include "game/round/ticket_bet_panel.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "game/collectibles/chest.h"
#include "game/data/location_context.h"
#include "game/data/user_info.h"
#include "game/round/bonus_tile.h"
#include "game/round/card_count_panel.h"
#include "game/round/card_select_widgets.h"
#include "game/round/round_preferences.h"
#include "game/ui/sound_manager.h"
#include "game/ui/utils.h"

namespace com::ostrevan::round {

using collectibles::Chest;
using ui::SoundManager;

namespace {
// Indexed by bet level, so it needs MAX_INDEX + 1 rows. The two top rows both give 3 stamp
// squares; only the last adds a chest square.
const TicketBetPanel::Level kLevels[] = {
    {0.25f, "<color=white>Boost Level</color> 1", 1, 0},
    {0.5f, "<color=white>Boost Level</color> 2", 2, 0},
    {0.75f, "<color=white>Boost Level</color> 3", 3, 0},
    {1.0f, "MAX BOOST!", 3, 1},
};
// `incrementTickets` indexes this without a check, so it needs a sound for every index up to
// MAX_INDEX.
constexpr SoundManager::Sound kLevelSounds[] = {SoundManager::Sound::BET_LEVEL_1, SoundManager::Sound::BET_LEVEL_2,
                                                SoundManager::Sound::BET_LEVEL_3, SoundManager::Sound::BET_LEVEL_4};
constexpr engine::Color kDim{1, 1, 1, 0.5f};

int playerLevel() { return data::UserInfo::instance().Level(); }
}  // namespace

const TicketBetPanel::Level& TicketBetPanel::level(int index) {
  return kLevels[std::clamp(index, 0, MAX_INDEX)];
}

// The step from index 0 is open to everyone. A player of level 3 may go from 1 to 2 (1 >= 2 is
// false) but not from 2 to 3 (2 >= 2 is true); from player level 4 nothing is refused.
bool TicketBetPanel::stepUpRefused(int index, int playerLevel) {
  return index >= 1 && index >= playerLevel - 1 && playerLevel <= 3;
}

// The index is clamped to the room's own list, so an index past its end yields the last cost.
int TicketBetPanel::currentTicketAmount() const {
  if (!_currentLocation) return 0;
  const auto& costs = _currentLocation->cardTicketCosts();
  if (costs.empty()) return 0;
  return costs[static_cast<std::size_t>(std::clamp(_currentIndex, 0, static_cast<int>(costs.size()) - 1))];
}

void TicketBetPanel::init(std::shared_ptr<data::LocationContext> location) {
  subscribeToEvents(true);
  if (!location) return;
  // Getting the same room again keeps the index and the tiles as they are. `reset` drops the room,
  // so the `init` after it reads the store anew.
  if (_currentLocation && _currentLocation->location() == location->location()) return;
  _currentLocation = std::move(location);
  load();
  bindUI(true);
  bindBonusEventSquares();
}

void TicketBetPanel::reset() { _currentLocation.reset(); }

void TicketBetPanel::load() {
  // The stored level is brought into the room's levels: a damaged store must not index past
  // the room's ticket costs.
  int levels = static_cast<int>(_currentLocation->cardTicketCosts().size());
  // With 3 costs the top index is 2; with none, levels - 1 is -1 and the clamp lifts it to 0.
  int top = std::clamp(levels - 1, 0, MAX_INDEX);
  _currentIndex = std::clamp(RoundPreferences::lastTicketBet(_currentLocation->name()), 0, top);
}

void TicketBetPanel::save() {
  if (_currentLocation) RoundPreferences::setLastTicketBet(_currentLocation->name(), _currentIndex);
}

void TicketBetPanel::incrementTickets(int incrementBy) {
  if (!_currentLocation) return;
  int L = playerLevel();
  // Tested on the index before the step: a refused press changes nothing, raises no event and
  // saves nothing. From index 1 the hint names level 1 + 2 = 3.
  if (incrementBy > 0 && stepUpRefused(_currentIndex, L)) {
    showInfoBubble(true, _currentIndex + 2);
    SoundManager::playSound(SoundManager::Sound::POP);
    return;
  }
  if (L <= 4) showInfoBubble(false);
  entry::bounce(incrementBy <= 0 ? minusButtonImage.get() : plusButtonImage.get(), false);
  int before = _currentIndex;
  int top = std::clamp(static_cast<int>(_currentLocation->cardTicketCosts().size()) - 1, 0, MAX_INDEX);
  _currentIndex = std::clamp(_currentIndex + incrementBy, 0, top);
  // An unchanged index means the step ran into an end of the range. That press gets another sound
  // but still redraws and raises the event.
  SoundManager::playSound(before == _currentIndex ? SoundManager::Sound::DAUB : kLevelSounds[_currentIndex]);
  bindUI(false);
  bindBonusEventSquares();
  // Raised once the index has moved, so a listener that reads `currentTicketAmount` gets the new
  // price.
  BetChangedEvent.invoke();
  save();
}

void TicketBetPanel::bindUI(bool fromInit) {
  const Level& row = level(_currentIndex);
  if (auto* fill = _boostLevelFillImage.get())
    if (auto* image = fill->getComponent<engine::ui::Image>()) image->setFillAmount(row.fill);
  if (Chest* chest = _chest.get()) {
    bool top = _currentIndex == MAX_INDEX;
    engine::Handle<Chest> handle(chest);
    // The callback holds a handle, not the raw pointer, because the chest may be gone when it
    // runs.
    chest->switchType(top ? Chest::ChestType::NORMAL : Chest::ChestType::NONE, fromInit, [handle, top] {
      if (handle) handle->switchState(top ? Chest::ChestState::READY : Chest::ChestState::NORMAL, false);
    });
  }
  entry::setText(_boostLevelText, row.caption);
  if (auto* stamp = _stampBonusSquare.get()) stamp->init(BoostBonusSquare::Type::STAMP, row.stampSquares);
  if (auto* chestTile = _chestBonusSquare.get()) chestTile->init(BoostBonusSquare::Type::CHEST, row.chestSquares);
  if (auto* stamp = _stampBonusSquare.get()) stamp->setActive(true);
  if (auto* chestTile = _chestBonusSquare.get()) chestTile->setActive(true);
  entry::ensureTicketSprite();
  entry::setText(ticketAmountText,
                 ui::Utils::groupThousands(currentTicketAmount()) + " <sprite=\"common\" name=\"ticket\">");
  bool refused = stepUpRefused(_currentIndex, playerLevel());
  if (plusButtonImage)
    entry::setColor(plusButtonImage, _currentIndex == MAX_INDEX || refused ? kDim : engine::Color{0, 1, 0, 1});
  entry::setShown(_boostLock, refused);
  if (minusButtonImage) entry::setColor(minusButtonImage, _currentIndex == 0 ? kDim : engine::Color{1, 0, 0, 1});
}

void TicketBetPanel::bindBonusEventSquares() {
  std::size_t next = 0;
  bool logged = false;
  if (_currentLocation) {
    for (const RoomEventBonus& event : RoomEvents::forRoom(*_currentLocation)) {
      // Events skipped here use up no tile, so the shown ones stay packed from the first tile on.
      if (!event.hasPayload || !event.hasProgress || event.completelyFinished) continue;
      if (next >= _eventBonusSquares.size()) {
        if (!logged)
          engine::Log::warning("The bet panel has {} event tiles; the room's further events are not shown.",
                               _eventBonusSquares.size());
        logged = true;
        // The loop goes on after the tiles run out, and `logged` keeps the warning to one per
        // call.
        continue;
      }
      if (BoostBonusSquare* tile = _eventBonusSquares[next].get()) {
        tile->init(event, 0, event.squaresPerCard, _currentLocation);
        tile->setActive(true);
      }
      ++next;
    }
  }
  // Hides the tiles left over from an earlier binding; without a room `next` is still 0 and all of
  // them go.
  for (; next < _eventBonusSquares.size(); ++next)
    if (BoostBonusSquare* tile = _eventBonusSquares[next].get()) tile->setActive(false);
}

void TicketBetPanel::onCardAmountChanged() { bindBonusEventSquares(); }

void TicketBetPanel::subscribeToEvents(bool subscribe) {
  // Makes repeated `init` calls harmless: the listener is not added a second time.
  if (subscribe == _subscribedToEvents) return;
  _subscribedToEvents = subscribe;
  CardSelectPanel* cards = _cardSelectPanel.get();
  if (!cards) return;
  if (subscribe)
    cards->CardAmountChangedEvent.add(this, [this] { onCardAmountChanged(); });
  else
    cards->CardAmountChangedEvent.remove(this);
}

void TicketBetPanel::showInfoBubble(bool show, int unlockLevel) {
  if (show) {
    std::string text = "Unlock at level {0}!";
    text.replace(text.find("{0}"), 3, std::to_string(unlockLevel));
    entry::setText(_infoBubbleText, text);
  }
  entry::setShown(_infoBubble, show);
}

// The listener captures `this`, so it must be removed before the panel goes away.
void TicketBetPanel::onDestroy() { subscribeToEvents(false); }

}  // namespace com::ostrevan::round
