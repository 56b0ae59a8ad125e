#pragma once
// The leaderboard popup (LEADERBOARD). Opened after a round with the round's earnings, or from
// the card select once the period has finished (no earnings): then its closing first says
// that a new leaderboard is being joined. The standings themselves come with the board's
// simulation; until then the popup shows that the period is over.

#include <memory>

#include "engine/core/handle.h"
#include "game/shell/popup.h"

namespace com::ostrevan::round {
class RoundEarningsContext;
}

namespace com::ostrevan::social {

class LeaderboardPopup : public com::ostrevan::system::Popup {
 public:
  static constexpr const char* TITLE = "LEADERBOARD";
  static constexpr const char* JOINING_TEXT = "JOINING NEW LEADERBOARD...";
  static constexpr float JOINING_SECONDS = 2.0f;

  /// `roundEarnings` may be none; the popup keeps its own copy.
  static void open(const round::RoundEarningsContext* roundEarnings, bool fromCardSelect);

  void close() override;
  void reset() override;

  bool fromCardSelect() const { return _fromCardSelect; }
  bool joining() const { return _joining; }

  static engine::GameObject* build(engine::GameObject* parent);

  engine::Handle<engine::GameObject> _messageText, _closeButton;

 private:
  std::shared_ptr<round::RoundEarningsContext> _roundEarnings;
  bool _fromCardSelect = false;
  bool _joining = false;
  bool _closing = false;
};

}  // namespace com::ostrevan::social
