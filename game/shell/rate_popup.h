#pragma once
// The rate prompt (popup RATE): asks whether the player likes the game, pays a one-time 500
// coins to a player who says yes and sends them to the store page; a player who says no is
// offered the support centre. After the reward it comes back only on the no-reward page, and
// stops for good after three "later" presses or a rate press for the current version.

#include <optional>
#include <vector>

#include "game/shell/popup.h"

namespace com::ostrevan::data {
class UserInfo;
}

namespace com::ostrevan::system {

class RatePopup : public Popup {
 public:
  enum class RatePage : int { ASK = 0, CONTACT = 1, RATE_REWARD = 2, RATE_NO_REWARD = 3 };
  static constexpr int REWARD_COINS = 500;
  static const char* pageName(RatePage page);

  /// The page the prompt opens on, or none when it must not open now.
  static std::optional<RatePage> startPage(const data::UserInfo& profile, bool forceLastPage);
  static void open(bool forceLastPage);

  void showPage(RatePage page);
  RatePage currentPage() const { return _currentPage; }

  void onYesClick();
  void onNoClick();
  void onContactClick();
  void onRateClick();
  void onLaterClick();
  void close() override;

  /// One canvas group per page, indexed by RatePage.
  std::vector<engine::Handle<engine::GameObject>> _pages;
  engine::Handle<engine::GameObject> plosionTarget;
  RatePage _pageToShowOnStart = RatePage::ASK;

  static engine::GameObject* build(engine::GameObject* parent);

 protected:
  void start() override;

 private:
  RatePage _currentPage = RatePage::ASK;
  bool _started = false;
};

}  // namespace com::ostrevan::system
