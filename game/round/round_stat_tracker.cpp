/*
 * Keeps one number on screen in step with a value read from the round's earnings record. The bind
 * call supplies the record and the two events and subscribes; a gain then tweens the text from the
 * last amount to the new one, and a reset puts both back to zero. The record is read through a
 * plain pointer, so it has to outlive the subscription.
 */
#include "game/round/round_stat_tracker.h"

#include <cmath>

#include "engine/core/tween.h"
#include "engine/ui/text.h"
#include "game/round/round_earnings_context.h"
#include "game/ui/utils.h"

namespace com::ostrevan::round {

int RoundStatTracker::getStat(const RoundEarningsContext& e, Stat trackedStat) {
  switch (trackedStat) {
    case Stat::COIN: return e.coins;
    case Stat::CHEST: return e.chests + e.epicChests;
    case Stat::TICKET: return e.tickets;
    case Stat::XP: return e.xp;
    case Stat::STAMP: return e.stampEarningsContext.totalStamps();
    case Stat::BINGO: return e.bingos;
    case Stat::PATTERN: return e.patterns;
  }
  return 0;
}

int RoundStatTracker::getStat(Stat trackedStat) const {
  return _earnings ? getStat(*_earnings, trackedStat) : 0;
}

std::string RoundStatTracker::formatAmount(double value) {
  return ui::Utils::groupThousands(std::llround(value));
}

void RoundStatTracker::onRoundStatsGained() {
  int amount = getStat(_statToTrack);
  // An announcement that leaves the tracked value unchanged starts no tween; a change from 120 to
  // 150 rolls from 120 and stores 150 at once.
  if (amount == _lastAmount) return;
  int from = _lastAmount;
  // The next change rolls on from this value, not from whatever the text shows by then.
  _lastAmount = amount;
  if (!gameObject()) return;
  engine::Tween::value(gameObject(), static_cast<float>(from), static_cast<float>(amount), ROLL_SECONDS)
      .setOnUpdate([this](float v) {
        if (amountText) amountText->setText(formatAmount(v));
      });
}

void RoundStatTracker::onReset() {
  _lastAmount = 0;
  if (amountText) amountText->setText("0");
}

void RoundStatTracker::subscribeToEvents(bool subscribe) {
  // Does nothing until both events are set, and ignores a call that repeats the current state, so
  // awake after bind adds no second pair of listeners.
  if (!_statsGainedEvent || !_resetEvent || _subscribedToEvents == subscribe) return;
  _subscribedToEvents = subscribe;
  if (subscribe) {
    _statsGainedEvent->add(this, [this] { onRoundStatsGained(); });
    _resetEvent->add(this, [this] { onReset(); });
  } else {
    _statsGainedEvent->remove(this);
    _resetEvent->remove(this);
  }
}

void RoundStatTracker::bind(const RoundEarningsContext* earnings, engine::Event<>* statsGained,
                            engine::Event<>* resetEvent) {
  // Listeners are removed through the stored pointers, so this has to run before they are
  // replaced.
  subscribeToEvents(false);
  _earnings = earnings;
  _statsGainedEvent = statsGained;
  _resetEvent = resetEvent;
  subscribeToEvents(true);
}

void RoundStatTracker::awake() { subscribeToEvents(true); }

void RoundStatTracker::onDestroy() { subscribeToEvents(false); }

}  // namespace com::ostrevan::round
