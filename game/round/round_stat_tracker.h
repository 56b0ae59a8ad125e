#pragma once
// A counter on the round screen of one thing the round has earned so far (coins, chests,
// tickets, experience, stamp pieces, bingos, patterns). It rolls its number up over a quarter
// of a second whenever the round announces that its earnings changed, and goes back to 0 when
// the round resets.

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine::ui {
class Text;
}

namespace com::ostrevan::round {

class RoundEarningsContext;

class RoundStatTracker : public engine::Component {
 public:
  enum class Stat : int { COIN = 0, CHEST = 1, TICKET = 2, XP = 3, STAMP = 4, BINGO = 5, PATTERN = 6 };

  static constexpr float ROLL_SECONDS = 0.25f;

  /// The current value of a counter of the record; any other value gives 0.
  static int getStat(const RoundEarningsContext& earnings, Stat trackedStat);
  int getStat(Stat trackedStat) const;
  /// Whole number with thousands separators (1234 -> "1,234").
  static std::string formatAmount(double value);

  void onRoundStatsGained();
  void onReset();
  void subscribeToEvents(bool subscribe);
  /// The round's record and its two announcements (the controller's RoundStatsGainedEvent and
  /// ResetEvent); subscribes at once when the tracker is awake.
  void bind(const RoundEarningsContext* earnings, engine::Event<>* statsGained, engine::Event<>* resetEvent);

  int lastAmount() const { return _lastAmount; }

  // Editor data.
  const RoundEarningsContext* _earnings = nullptr;
  engine::Event<>* _statsGainedEvent = nullptr;
  engine::Event<>* _resetEvent = nullptr;
  Stat _statToTrack = Stat::COIN;
  engine::ui::Text* amountText = nullptr;

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  int _lastAmount = 0;
  bool _subscribedToEvents = false;
};

}  // namespace com::ostrevan::round
