/*
 * Chooses and lays the special squares of a round, card by card, and reports the epic and event
 * squares it laid. The stamp and epic chest rolls for all cards are drawn and shuffled first; the
 * card loop then lays stamps, event currency, experience, coins, team perks and the max-bet chest
 * in that order. A shared counter of laid squares spaces out their appearance, and a square the
 * card cannot supply is skipped without taking a time slot.
 */
#include "game/round/special_square_layout.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/ui/utils.h"

namespace com::ostrevan::round {

using T = BingoSquare::SpecialSquareType;
using ui::Utils;

namespace {

/// The picked square's position on its card, -1 when the picker found nothing.
int position(BingoBoard& card, BingoSquare* square) { return square ? card.positionOfSquare(square) : -1; }

/// A uniformly drawn card index.
int anyCard(int cards) { return engine::Random::range(0, cards); }

/// The stamp entries of the round: rank index + 1 ... as an entry in the tutorial (0 to 7),
/// 1 for epic and 0 for normal elsewhere.
std::vector<int> stampEntries(const SpecialSquareLayout::Input& in, int count) {
  std::vector<int> entries;
  entries.reserve(static_cast<std::size_t>(count));
  if (in.forceStamps) {
    // Works on a copy, because each pick uses up one needed piece. With needed {1, 0, 2} and a
    // count of 4, the walk over ranks 0, 7, 2 gives 0, 2, 2; the fourth finds nothing left and
    // falls back to the odds, which give 7 or 0.
    std::vector<int> needed = *in.forceStamps;
    for (int i = 0; i < count; ++i) {
      int found = -1;
      std::size_t steps = std::min<std::size_t>(needed.size(), 8);
      for (std::size_t s = 0; s < steps; ++s) {
        auto rank = static_cast<std::size_t>(SpecialSquareLayout::TUTORIAL_RANK_ORDER[s]);
        // A list shorter than the walk only offers the ranks it has.
        if (rank < needed.size() && needed[rank] > 0) {
          found = static_cast<int>(rank);
          --needed[rank];
          break;
        }
      }
      if (found < 0) found = Utils::weightedRandom(in.stampOdds) > 0 ? 7 : 0;
      entries.push_back(found);
    }
  } else if (in.memory) {
    // The remembered number of epics fills the front of the list, and the shuffle below decides
    // which cards get them.
    for (int i = 0; i < count; ++i) entries.push_back(i < in.memory->epicStamps() ? 1 : 0);
  } else {
    for (int i = 0; i < count; ++i) entries.push_back(Utils::weightedRandom(in.stampOdds) > 0 ? 1 : 0);
  }
  Utils::shuffle(entries);
  return entries;
}

std::vector<bool> epicChestFlags(const SpecialSquareLayout::Input& in, int cards) {
  std::vector<bool> flags;
  // The list stays empty below the max bet, so it may only be indexed under the same maxBet test.
  if (!in.maxBet) return flags;
  for (int i = 0; i < cards; ++i)
    flags.push_back(in.memory ? i < in.memory->epicChests() : engine::Random::value() < in.settings->oddsEpicChest());
  Utils::shuffle(flags);
  return flags;
}

}  // namespace

int SpecialSquareLayout::stampsPerCard(int betIndex) { return std::clamp(betIndex + 1, 1, 3); }

SpecialSquareLayout::Result SpecialSquareLayout::lay(const Input& in) {
  Result result;
  const int cards = static_cast<int>(in.cards.size());
  // Sized before the early return, so the result has one entry per card even when no settings are
  // given.
  result.eventSquares.assign(static_cast<std::size_t>(cards), 0);
  if (cards == 0 || !in.settings) return result;
  const BingoSettings& settings = *in.settings;

  const int perCard = stampsPerCard(in.betIndex);
  const std::vector<int> stamps = stampEntries(in, cards * perCard);
  const std::vector<bool> epicChests = epicChestFlags(in, cards);

  // Counts laid squares to stagger their arrival: the first gets a delay of 0.75 s and the fourth,
  // with b at 3, gets 1.35 s.
  int b = 0;
  auto delay = [&b] { return static_cast<float>(b) * 0.2f + 0.75f; };
  auto lay = [&](BingoBoard& card, BingoSquare* square, T type, bool instant) {
    int pos = position(card, square);
    if (pos < 0) return false;
    card.setSpecialSquare(pos, type, delay(), instant);
    ++b;
    return true;
  };

  if (in.forceChest) {
    BingoBoard& card = *in.cards[static_cast<std::size_t>(anyCard(cards))];
    int pos = position(card, card.pickRandomUsefulSquare());
    if (pos >= 0) {
      card.setSpecialSquare(pos, T::CHEST, 0.75f, true);
      b = 1;
    }
  }
  if (in.forceEpicChest) {
    BingoBoard& card = *in.cards[static_cast<std::size_t>(anyCard(cards))];
    if (lay(card, card.pickRandomUsefulSquare(), T::EPIC_CHEST, true)) ++result.epicChests;
  }

  for (int j = 0; j < cards; ++j) {
    BingoBoard& card = *in.cards[static_cast<std::size_t>(j)];

    for (int s = 0; s < perCard; ++s) {
      int entry = stamps[static_cast<std::size_t>(j * perCard + s)];
      if (in.forceStamps) {
        // Here the entry is a rank index, not an epic flag: 0 to 4 are normal, 5 to 7 epic. The
        // square stores it one higher, so entry 7 becomes rank 8.
        bool epic = entry > 4;
        int pos = position(card, card.pickRandomUsefulSquare());
        if (pos < 0) continue;
        card.squares()[static_cast<std::size_t>(pos)].setStampRank(entry + 1);
        card.setSpecialSquare(pos, epic ? T::EPIC_STAMP : T::STAMP, delay(), !epic);
        ++b;
        if (epic) ++result.epicStamps;
      } else {
        bool epic = entry == 1;
        if (lay(card, card.pickRandomPowerupSquare(false), epic ? T::EPIC_STAMP : T::STAMP, !epic) && epic)
          ++result.epicStamps;
      }
    }

    int eventSquares = 0;
    if (in.events) {
      for (const auto& event : in.events()) {
        if (!RoundEventSquares::keep(event, in.room) || event.currencyCount < 1) continue;
        // A server value of 0 or less asks for no squares.
        for (int k = 0; k < event.squaresPerCard; ++k) {
          bool useful = Utils::weightedSucess(event.usefulSquareChance);
          int currency = Utils::weightedRandom(event.currencyWeights);
          // A rejected currency or a card without a fitting square does not count in eventSquares,
          // so it takes no experience or coin square's place below.
          if (currency < 0 || currency >= event.currencyCount) {
            engine::Log::error("Event {} has no currency {}; the square is not laid.", event.name, currency);
            continue;
          }
          BingoSquare* square = useful ? card.pickRandomUsefulSquare() : card.pickRandomPowerupSquare(true);
          int pos = position(card, square);
          if (pos < 0) continue;
          int amount = event.squareAmount ? event.squareAmount(in.betPerCard, in.vipRoom) : 0;
          card.setEventSquare(pos, event.name, currency, amount, delay(), true);
          ++b;
          ++eventSquares;
        }
      }
    }
    result.eventSquares[static_cast<std::size_t>(j)] = eventSquares;

    // Event squares replace experience squares first, then coin squares. With 3 experience and 4
    // coin squares set, 1 event square leaves 2 and 4; 5 event squares make e -2, leaving no
    // experience and 2 coin squares.
    int e = settings.startingXpSquares() - eventSquares;
    if (e >= 1)
      for (int k = 0; k < e; ++k) lay(card, card.pickRandomPowerupSquare(false), T::XP, true);
    int coins = e < 1 ? settings.startingCoinSquares() + e : settings.startingCoinSquares();
    for (int k = 0; k < coins; ++k) lay(card, card.pickRandomPowerupSquare(false), T::COIN, true);

    if (in.team == data::Team::VEXLO) {
      // Perk squares come 0.75 s later than the next regular square would, and share one delay
      // because they do not advance b. Each has its own even chance.
      float perkDelay = static_cast<float>(b) * 0.2f + 1.5f;
      if (engine::Random::value() > 0.5f) {
        int pos = position(card, card.pickRandomPowerupSquare(true));
        if (pos >= 0) card.setSpecialSquare(pos, T::COIN, perkDelay, true);
      }
      if (engine::Random::value() > 0.5f) {
        int pos = position(card, card.pickRandomPowerupSquare(true));
        if (pos >= 0) card.setSpecialSquare(pos, T::XP, perkDelay, true);
      }
    } else if (in.team == data::Team::WIMODAZZLE) {
      if (engine::Random::value() > 0.5f) card.freeDaub(static_cast<float>(b) * 0.06f + 0.75f, true);
    }

    if (in.maxBet) {
      bool epic = epicChests[static_cast<std::size_t>(j)];
      if (lay(card, card.pickRandomPowerupSquare(false), epic ? T::EPIC_CHEST : T::CHEST, true) && epic)
        ++result.epicChests;
    }
    // Halving the count makes the next card start while this one is still filling: after 9 squares
    // b becomes 4, a delay of 1.55 s.
    b /= 2;
  }
  return result;
}

bool RoundEventSquares::keep(const Event& event, data::Location room) {
  // A location-locked event needs the room in its list; a finished event is dropped only if it has
  // progress to finish.
  if (event.isLocationLocked &&
      std::find(event.locations.begin(), event.locations.end(), room) == event.locations.end())
    return false;
  return !(event.hasProgress && event.completelyFinished);
}

RoundEventSquares& RoundEventSquares::instance() {
  static RoundEventSquares hooks;
  return hooks;
}

}  // namespace com::ostrevan::round
