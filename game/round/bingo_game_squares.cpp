// The special squares of a round: laid out when play starts and paid when daubed; and the
// powerups, which free-daub squares or lay more special squares.

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/analytics/analytics_manager.h"
#include "game/data/location_context.h"
#include "game/data/settings_context.h"
#include "game/data/user_info.h"
#include "game/progression/achievement_manager.h"
#include "game/progression/boost_manager.h"
#include "game/round/bingo_game.h"
#include "game/round/special_square_layout.h"
#include "game/round/special_square_payments.h"
#include "game/shell/ftux.h"
#include "game/shell/main_game.h"
#include "game/ui/utils.h"

namespace com::ostrevan::round {

using progression::BoostManager;
using system::Ftux;
using system::MainGame;
using T = BingoSquare::SpecialSquareType;
using Powerup = PowerupManager::Powerup;

// Returns a reference to one shared function that other code can assign. It starts empty, so
// callers test it first, as laySpecialSquaresForRound does. Being local to the method, it is
// created on first use and does not depend on the start-up order of other globals.
std::function<std::vector<int>(const data::LocationContext&)>& BingoGame::tutorialStampsNeeded() {
  static std::function<std::vector<int>(const data::LocationContext&)> hook;
  return hook;
}

// One set of settings shared by all rounds, default-built until something fills it through this
// reference. It supplies the stamp odds for the layout and the colour odds for the ranks.
data::SettingsContext& BingoGame::tuningSettings() {
  static data::SettingsContext settings;
  return settings;
}

// The function's result tells usePowerup whether a popup really opened, and with that whether the
// round stays paused.
std::function<bool()>& BingoGame::openNoPowerupsPopup() {
  static std::function<bool()> hook;
  return hook;
}

// Chooses between an ordinary layout and the tutorial room's forced one. An empty optional means
// that no stamps are prescribed, which differs from a list of zeros: the tutorial room passes
// eight zeros if no hook is set.
void BingoGame::laySpecialSquaresForRound() {
  bool tutorial = _currentLocation && _currentLocation->location() == data::Location::BINGO_ACADEMY;
  if (!tutorial) {
    setSpecialSquares(std::nullopt, false, false);
    return;
  }
  std::vector<int> needed(8, 0);
  if (auto& hook = tutorialStampsNeeded()) needed = hook(*_currentLocation);
  setSpecialSquares(std::move(needed), Ftux::shouldShow(Ftux::MessageFlags::FIRST_CHEST),
                    Ftux::shouldShow(Ftux::MessageFlags::FIRST_EPIC_CHEST));
}

// Collects what the layout needs into one input and lets SpecialSquareLayout place the squares on
// the cards. The cards and the settings go in as plain pointers to members of this round, so they
// must not be used after it is gone.
void BingoGame::setSpecialSquares(std::optional<std::vector<int>> forceStamps, bool forceChest, bool forceEpicChest) {
  auto* shell = MainGame::instance();
  SpecialSquareLayout::Input in;
  for (int i = 0; i < _numberOfCards && i < MAX_CARDS; ++i) in.cards.push_back(&board(i));
  in.betIndex = _betIndex;
  in.maxBet = _maxBetBonus;
  in.forceStamps = std::move(forceStamps);
  in.forceChest = forceChest;
  in.forceEpicChest = forceEpicChest;
  // An earlier round's record for the same card count and bet index, if there is one. Without a
  // shell there is neither a record to replay nor a place to store one.
  if (shell) in.memory = shell->getGameGeneratedSaveData(_numberOfCards, _betIndex);
  in.settings = &_bingoSettings;
  in.stampOdds = tuningSettings().stampOdds();
  in.team = data::UserInfo::instance().collections.team;
  if (_currentLocation) {
    in.room = _currentLocation->location();
    in.vipRoom = _currentLocation->isVip();
  }
  in.betPerCard = _betPerCard;
  in.events = RoundEventSquares::instance().activeContentEvents;
  auto laid = SpecialSquareLayout::lay(in);
  // Only the first round of a pairing records its rolls; later rounds replay them until the
  // record is cleared when a counted round ends.
  if (shell && !in.memory && GamesGeneratedSaveContext::inRange(_numberOfCards, _betIndex))
    shell->setGameGeneratedSaveData(_numberOfCards, _betIndex, GameGeneratedSaveContext(laid.epicStamps, laid.epicChests));
}

// ---- Payments -----------------------------------------------------------------------------

namespace {
/// A rank drawn from colour odds, kept within the ranks the stamp kind can have.
int drawRank(const std::vector<float>& odds, int first, int last) {
  // The draw counts from 0, so first shifts it into the range of the kind: a draw of 2 with first
  // 6 gives rank 8. An odds list with too many entries could give 9, which is logged and clamped
  // to 8.
  int rank = ui::Utils::weightedRandom(odds) + first;
  if (rank < first || rank > last) {
    engine::Log::error("A stamp rank {} is outside {} to {}; kept within them.", rank, first, last);
    rank = std::clamp(rank, first, last);
  }
  return rank;
}
}  // namespace

// Pays a daubed special square by its kind and then reports the amount paid. Indices outside the
// cards or the board are ignored. It does not itself mark a square as paid, so the caller must
// call it once per square.
void BingoGame::onSpecialSquareWon(int boardIndex, int position) {
  if (boardIndex < 0 || boardIndex >= MAX_CARDS || position < 0 || position >= BingoBoard::SQUARE_COUNT) return;
  BingoSquare& square = board(boardIndex).squares()[static_cast<std::size_t>(position)];
  int amount = 0;
  switch (square.specialType()) {
    case T::COIN:
      amount = gainCoins();
      break;
    case T::TICKET:
      amount = gainTickets();
      break;
    case T::XP: {
      // The amount is taken from how much the earnings grew, so the event reports what gainXp
      // really added and not the rate passed in.
      int before = _roundEarnings.xp;
      gainXp(_currentLocation ? _currentLocation->xpPerXpSquare() : 0);
      amount = _roundEarnings.xp - before;
      break;
    }
    // Only counted and saved here; the event goes out with amount 0.
    case T::INSTA_WIN:
      _roundEarnings.instantWins += 1;
      saveProgress();
      break;
    case T::STAMP:
    case T::EPIC_STAMP: {
      // Rank 0 means not drawn yet. Normal stamps draw from 1 to 5, epic ones from 6 to 8, and the
      // result is stored in the square, so a rank that is already set is kept.
      if (square.stampRank() == 0) {
        const auto& tuning = tuningSettings();
        square.setStampRank(square.specialType() == T::STAMP ? drawRank(tuning.stampColorOdds(), 1, 5)
                                                             : drawRank(tuning.epicStampColorOdds(), 6, 8));
      }
      gainStampPiece(square.stampRank(), 1);
      amount = 1;
      break;
    }
    case T::CHEST:
      Ftux::markComplete(Ftux::MessageFlags::FIRST_CHEST);
      gainChest();
      amount = 1;
      break;
    case T::EPIC_CHEST:
      Ftux::markComplete(Ftux::MessageFlags::FIRST_EPIC_CHEST);
      gainEpicChest();
      amount = 1;
      break;
    case T::EVENT:
      // A refused currency still raises the event, but with amount 0.
      amount = gainEventCurrency(square.eventName(), square.eventCurrencyIndex(), square.eventCurrencyAmount())
                   ? square.eventCurrencyAmount()
                   : 0;
      break;
    case T::NONE:
      // Leaves the method and not just the switch, so an ordinary square raises no payment event.
      return;
  }
  SpecialSquarePaidEvent.invoke(boardIndex, position, square.specialType(), amount);
}

// Coins go straight into the profile and are also recorded in the round's earnings. Both use the
// same amount, after the extra-cash boost, so that the record matches what was credited. Without a
// room the amount starts from 0.
int BingoGame::gainCoins() {
  int amount = _currentLocation ? _currentLocation->coinsPerCoinSquare() : 0;
  auto* boosts = BoostManager::instance();
  if (boosts && boosts->activeByType(BoostManager::BoostType::EXTRA_CASH))
    amount = SpecialSquarePayments::extraCashCoins(amount);
  auto& profile = data::UserInfo::instance();
  profile.setCoins(profile.Coins() + amount);
  _roundEarnings.coins += amount;
  _roundEarnings.coinSquaresDaubbed += 1;
  saveProgress();
  SpecialSquareWonEvent.invoke(T::COIN);
  notifyEarningsUpdated();
  return amount;
}

int BingoGame::gainTickets() {
  // Takes the first entry as the lowest price, so this relies on the room listing its costs in
  // ascending order. With no room or an empty list the payment is worked out from 0.
  int lowest = _currentLocation && !_currentLocation->cardTicketCosts().empty()
                   ? _currentLocation->cardTicketCosts().front()
                   : 0;
  int amount = SpecialSquarePayments::ticketsPerTicketSquare(lowest);
  auto& profile = data::UserInfo::instance();
  profile.setTickets(profile.Tickets() + amount);
  _roundEarnings.tickets += amount;
  saveProgress();
  SpecialSquareWonEvent.invoke(T::TICKET);
  notifyEarningsUpdated();
  return amount;
}

// Unlike coins and tickets, a chest is only counted in the round's earnings; the profile is not
// touched here.
void BingoGame::gainChest() {
  _roundEarnings.chests += 1;
  saveProgress();
  SpecialSquareWonEvent.invoke(T::CHEST);
  notifyEarningsUpdated();
}

void BingoGame::gainEpicChest() {
  _roundEarnings.epicChests += 1;
  saveProgress();
  SpecialSquareWonEvent.invoke(T::EPIC_CHEST);
  notifyEarningsUpdated();
}

// If the earnings do not accept the stamp, nothing is saved or announced. Epic stamps come through
// here too and are announced as STAMP, so listeners cannot tell them apart by this event.
void BingoGame::gainStampPiece(int rank, int amount) {
  if (!_roundEarnings.stampEarningsContext.addStamps(rank, amount)) return;
  saveProgress();
  SpecialSquareWonEvent.invoke(T::STAMP);
  notifyEarningsUpdated();
}

bool BingoGame::gainEventCurrency(const std::string& eventName, int currencyIndex, int amount) {
  auto& hooks = RoundEventSquares::instance();
  // The order of the tests matters: the hook is checked before it is called, and the earnings
  // below are changed only after it has accepted the currency. A refusal therefore leaves no trace
  // in the record.
  if (currencyIndex < 0 || !hooks.addCurrency || !hooks.addCurrency(eventName, currencyIndex, amount)) return false;
  _roundEarnings.eventEarningsContext.addCurrency(eventName, currencyIndex, amount);
  saveProgress();
  return true;
}

// ---- Powerups -----------------------------------------------------------------------------

namespace {
const char* powerupName(Powerup p) {
  switch (p) {
    case Powerup::DAUB: return "DAUB";
    case Powerup::DOUBLE_DAUB: return "DOUBLE_DAUB";
    case Powerup::COIN: return "COIN";
    case Powerup::CHEST: return "CHEST";
    case Powerup::TICKET: return "TICKET";
    case Powerup::INSTA_WIN: return "INSTA_WIN";
    case Powerup::XP: return "XP";
  }
  return "";
}
}  // namespace

// Uses up one powerup and applies it to every card in play. Daubs go to the cards' freeDaub; the
// other kinds turn one picked square per card into a special square, which is paid later when it
// is daubed.
void BingoGame::usePowerup(Powerup powerupToUse) {
  auto* boosts = BoostManager::instance();
  // The boost must be both active and switched on. Then the stock is neither checked nor reduced,
  // though the use still counts in the statistics.
  bool unlimited = boosts && boosts->activeByType(BoostManager::BoostType::UNLIMITED_POWERUPS) &&
                   boosts->unlimitedPowerupsOn();
  auto& profile = data::UserInfo::instance();
  if (!unlimited && profile.Powerups() <= 0) {
    // Paused before the popup opens, so that ball calls hold off while it is up; callNextBall
    // retries until the pause ends.
    _paused = true;
    auto& open = openNoPowerupsPopup();
    // Without a popup to close there is nothing to wait for.
    if (!open || !open()) _paused = false;
    return;
  }
  PowerupUsedEvent.invoke(powerupToUse);
  // Taken after PowerupUsedEvent, so a listener that reads the stock during the event still sees
  // the old count.
  if (!unlimited) profile.setPowerups(profile.Powerups() - 1);
  profile.collections.powerupsUsed += 1;
  if (powerupToUse == Powerup::DAUB) _freeDaubUsed = true;
  if (powerupToUse == Powerup::DOUBLE_DAUB) _doubleDaubUsed = true;

  const data::LocationContext* room = _currentLocation.get();
  if (auto* achievements = progression::AchievementManager::instance()) {
    achievements->tryFullCompleteAchievement("powerup", room);
    if (powerupToUse == Powerup::TICKET) achievements->tryFullCompleteAchievement("powerup_ticket", room);
    if (powerupToUse == Powerup::COIN) achievements->tryFullCompleteAchievement("powerup_coin", room);
  }
  analytics::AnalyticsManager::LogEvent("PowerupUsed", {{"Powerup", powerupName(powerupToUse)},
                                                        {"Location", room ? room->name() : ""},
                                                        {"BallsCalled", std::to_string(_currentCall)}});

  // Keeps the loops below within the cards that exist, whatever the card count says.
  const int cards = std::min(_numberOfCards, static_cast<int>(MAX_CARDS));
  if (powerupToUse == Powerup::DAUB) {
    // The offset grows by a quarter second per card: 0, 0.25 and 0.5 for three cards, so they are
    // daubed one after another.
    for (int i = 0; i < cards; ++i) board(i).freeDaub(static_cast<float>(i) * 0.25f, false);
    return;
  }
  if (powerupToUse == Powerup::DOUBLE_DAUB) {
    // Two daubs per card on the same quarter-second beat: the first card at 0 and 0.25, the second
    // at 0.5 and 0.75.
    for (int i = 0; i < cards; ++i) {
      board(i).freeDaub(static_cast<float>(i) * 0.5f, false);
      board(i).freeDaub(static_cast<float>(i) * 0.5f + 0.25f, false);
    }
    return;
  }
  for (int i = 0; i < cards; ++i) {
    // One roll per card decides whether the square is picked as late. With useful-chest odds of
    // 0.7, a roll of 0.8 is late and one of 0.3 is not. Coin and XP squares are never late.
    float r = engine::Random::value();
    bool late = (powerupToUse == Powerup::CHEST && r >= _bingoSettings.oddsUsefulChests()) ||
                (powerupToUse == Powerup::TICKET && r >= _bingoSettings.oddsUsefulTicketSquares()) ||
                (powerupToUse == Powerup::INSTA_WIN && r >= _bingoSettings.oddsUsefulInstantWin());
    T kind = T::COIN;
    switch (powerupToUse) {
      // Whether the chest is epic is a separate roll, independent of the one that decided late.
      case Powerup::CHEST: kind = engine::Random::value() < _bingoSettings.oddsEpicChest() ? T::EPIC_CHEST : T::CHEST; break;
      case Powerup::TICKET: kind = T::TICKET; break;
      case Powerup::INSTA_WIN: kind = T::INSTA_WIN; break;
      case Powerup::XP: kind = T::XP; break;
      default: kind = T::COIN; break;
    }
    BingoBoard& card = board(i);
    BingoSquare* square = card.pickRandomPowerupSquare(late);
    // A card may have no square to offer; it is then passed over and the remaining cards still get
    // theirs.
    if (square) card.setSpecialSquare(card.positionOfSquare(square), kind, static_cast<float>(i) * 0.25f, false);
  }
}

}  // namespace com::ostrevan::round
