/*
 * Chooses whether and on which page to ask for a rating, then moves the player between pages by
 * cross-fading them. startPage makes the decision from the profile's counters, open passes the
 * page on, and start or the open callback presents it, depending on whether the popup has already
 * started. The button handlers write the counters that startPage reads next time: the reward flag,
 * the number of closes and the last rated version. Pages are found by their RatePage value, so the
 * order in which build adds them matters.
 */
#include "game/shell/rate_popup.h"

#include "engine/core/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/particle_system.h"
#include "game/analytics/analytics_manager.h"
#include "game/data/user_info.h"
#include "game/server/ostrevan_web_services.h"
#include "game/shell/popup_frame.h"
#include "game/shell/popup_manager.h"
#include "game/shell/screen_parts.h"
#include "game/shell/shell_widgets.h"
#include "game/shell/support_center_popup.h"
#include "game/ui/sound_manager.h"

namespace com::ostrevan::system {

using data::UserInfo;

// The names go into the analytics events; a value outside the enum, such as the -1 used in start,
// gives an empty string.
const char* RatePopup::pageName(RatePage page) {
  switch (page) {
    case RatePage::ASK: return "ASK";
    case RatePage::CONTACT: return "CONTACT";
    case RatePage::RATE_REWARD: return "RATE_REWARD";
    case RatePage::RATE_NO_REWARD: return "RATE_NO_REWARD";
  }
  return "";
}

// The tests run from strongest to weakest: a forced open skips them all, then a rating for this
// version or a later one, then too many closes after the reward, and last the collect count.
std::optional<RatePopup::RatePage> RatePopup::startPage(const UserInfo& profile, bool forceLastPage) {
  if (forceLastPage) return RatePage::RATE_NO_REWARD;
  const auto& c = profile.collections;
  if (c.lastRatedVersion >= profile.Version()) return std::nullopt;
  // Closes matter only once the reward is paid. The third one makes rateCloses 3, and 3 > 2 ends
  // the unforced prompts.
  if (c.rateRewardCollected && c.rateCloses > 2) return std::nullopt;
  // Due at 5, 15, 30, 45 and so on. The lower bound of 6 in the second test keeps out 0, which is
  // also divisible by 15.
  const int collects = profile.Collects();
  // After the fifth collect, then at every fifteenth.
  const bool due = collects == 5 || (collects >= 6 && collects % 15 == 0);
  if (!due) return std::nullopt;
  // ASK leads to the coins, so a player who has had them goes directly to the page without a
  // reward.
  return c.rateRewardCollected ? RatePage::RATE_NO_REWARD : RatePage::ASK;
}

void RatePopup::open(bool forceLastPage) {
  auto page = startPage(UserInfo::instance(), forceLastPage);
  if (!page) return;
  if (PopupManager* manager = PopupManager::instance())
    manager->openPopup<RatePopup>(PopupManager::PopupId::RATE, [page](RatePopup* popup) {
      // Stored for start, which has not yet run on a newly built popup and will present the page
      // itself.
      popup->_pageToShowOnStart = *page;
      // A kept popup does not start again: present the page now.
      if (popup->_started) {
        popup->showPage(*page);
        popup->show(true);
      }
    });
}

void RatePopup::start() {
  _started = true;
  // Every page but the start page is hidden; showPage then fades the start page in.
  _currentPage = static_cast<RatePage>(-1);
  for (auto& p : _pages)
    if (p) p->setActive(false);
  // The -1 set above lets even ASK through: showPage returns early when asked for the current
  // page, and _currentPage is ASK by default.
  showPage(_pageToShowOnStart);
  analytics::AnalyticsManager::LogEvent("RaterShown", {{"Page", pageName(_pageToShowOnStart)}});
  show(true);
}

void RatePopup::showPage(RatePage page) {
  if (page == _currentPage) return;
  // The cast turns -1 into the largest size_t, which fails the bounds test, so having no current
  // page gives null and nothing is faded out.
  auto index = [this](RatePage p) -> engine::GameObject* {
    auto i = static_cast<std::size_t>(p);
    return i < _pages.size() ? _pages[i].get() : nullptr;
  };
  if (engine::GameObject* old = index(_currentPage)) {
    // The tween callbacks hold handles because the popup may be destroyed during the quarter
    // second they run.
    engine::Handle<engine::GameObject> oldHandle(old);
    engine::Tween::value(old, 1.0f, 0.0f, 0.25f, [oldHandle](float v) {
      if (oldHandle) widgets::setAlpha(oldHandle.get(), v);
    }).setOnComplete([oldHandle] {
      // The old page is switched off only when its fade ends; doing it earlier would cut the fade
      // short.
      if (oldHandle) oldHandle->setActive(false);
    });
  }
  // Changed at once and not after the fade, so a further showPage call starts from the page now
  // coming in.
  _currentPage = page;
  if (engine::GameObject* next = index(page)) {
    next->setActive(true);
    // Made transparent as soon as it is active, so the page does not flash at full strength before
    // the first tween step.
    widgets::setAlpha(next, 0.0f);
    engine::Handle<engine::GameObject> nextHandle(next);
    engine::Tween::value(next, 0.0f, 1.0f, 0.25f, [nextHandle](float v) {
      if (nextHandle) widgets::setAlpha(nextHandle.get(), v);
    });
  }
}

void RatePopup::onYesClick() {
  showPage(RatePage::RATE_REWARD);
  UserInfo& profile = UserInfo::instance();
  // The coins and the flag that stops a second offer go into the same save. From 1200 coins the
  // balance becomes 1700, and startPage no longer returns ASK.
  profile.setCoins(profile.Coins() + REWARD_COINS);
  profile.collections.rateRewardCollected = true;
  profile.save(true);
  engine::GameObject* burst = engine::GameObject::create("Coinplosion", gameObject());
  if (plosionTarget) widgets::placeOnto(burst, plosionTarget.get());
  auto* particles = burst->addComponent<engine::ui::ParticleSystem>();
  // Automatic play is off, so the burst is just the 25 coins emitted below, after sprite, size and
  // speed are set.
  particles->playOnAwake = false;
  particles->sprite = "icon_coin";
  particles->startSize = {48.0f};
  particles->startSpeed = {400.0f, 800.0f};
  particles->gravity = 1200.0f;
  particles->emit(25);
  analytics::AnalyticsManager::LogEvent("RaterAwarded", {{"Reward", std::to_string(REWARD_COINS)}});
}

void RatePopup::onNoClick() { showPage(RatePage::CONTACT); }

// Neither the close count nor the rated version changes here, so the question can come back at the
// next due collect.
void RatePopup::onContactClick() {
  SupportCenterPopup::open(SupportCenterPopup::SupportPage::SUPPORT_MESSAGE, nullptr, true, false);
  close();
}

void RatePopup::onRateClick() {
  UserInfo& profile = UserInfo::instance();
  // startPage compares with >=, so a rating at version 40 blocks the prompt at 40 and lets it
  // return at 41. It is saved before the store page opens, since that can send the game to the
  // background.
  profile.collections.lastRatedVersion = profile.Version();
  profile.save(true);
  server::OstrevanWebServices::instance().openRateURL();
  analytics::AnalyticsManager::LogEvent("RaterClicked", {{"Version", std::to_string(profile.Version())}});
  close();
}

// Also wired to the frame's close button, so the cross counts as "later". Before the reward is
// paid nothing is counted, and the prompt can return as often as it falls due.
void RatePopup::onLaterClick() {
  UserInfo& profile = UserInfo::instance();
  if (profile.collections.rateRewardCollected) {
    ++profile.collections.rateCloses;
    profile.save(false);
    analytics::AnalyticsManager::LogEvent("RaterIgnored",
                                          {{"CloseCount", std::to_string(profile.collections.rateCloses)}});
  }
  close();
}

void RatePopup::close() {
  hideThenClose();
}

// ---- Layout ----------------------------------------------------------------------------------

engine::GameObject* RatePopup::build(engine::GameObject* parent) {
  using namespace screen;
  engine::GameObject* root = engine::GameObject::create("RatePopup", parent);
  auto* popup = root->addComponent<RatePopup>();
  PopupFrame f = buildPopupFrame(popup, {1200, 720}, "RATE US");
  onTap(f.closeButton, popup, &RatePopup::onLaterClick);

  struct PageText {
    const char* name;
    const char* message;
  };
  // The entries must stay in RatePage order, as their position becomes the index in _pages. The
  // third message spells out the amount, so a change of REWARD_COINS needs a change here too.
  const PageText pages[] = {
      {"Ask", "Are you enjoying the game?"},
      {"Contact", "We're sorry to hear that!\n<color=#7A6E91>Tell us what we can do better.</color>"},
      {"RateReward", "Thank you! Here are <color=#B7860B><b>500 coins</b></color>!\nWould you rate us on the store?"},
      {"RateNoReward", "Would you take a moment to rate us on the store?"},
  };
  for (const PageText& p : pages) {
    engine::GameObject* page = box(f.panel, p.name, {0, -60}, {1120, 560});
    // Lets the page's text and buttons fade together as one.
    page->addComponent<engine::ui::CanvasGroup>();
    engine::GameObject* message = box(page, "Message", {0, 110}, {1040, 260});
    text(message, p.message, kBody, false, colors::textOnLight)->setLineSpacing(1.15f);
    popup->_pages.emplace_back(page);
  }
  auto pageAt = [&](RatePage p) { return popup->_pages[static_cast<std::size_t>(p)].get(); };
  onTap(button(pageAt(RatePage::ASK), "YesButton", {260, -150}, {440, 112}, "button_primary", "Yes!"), popup,
        &RatePopup::onYesClick);
  onTap(button(pageAt(RatePage::ASK), "NoButton", {-260, -150}, {440, 112}, "button_danger", "Not really"), popup,
        &RatePopup::onNoClick);
  onTap(button(pageAt(RatePage::CONTACT), "ContactButton", {260, -150}, {440, 112}, "button_primary", "Contact us"),
        popup, &RatePopup::onContactClick);
  onTap(button(pageAt(RatePage::CONTACT), "LaterButton", {-260, -150}, {440, 112}, "button_secondary", "Later"),
        popup, &RatePopup::onLaterClick);
  for (RatePage p : {RatePage::RATE_REWARD, RatePage::RATE_NO_REWARD}) {
    onTap(button(pageAt(p), "RateButton", {260, -150}, {440, 112}, "button_primary", "Rate!"), popup,
          &RatePopup::onRateClick);
    onTap(button(pageAt(p), "LaterButton", {-260, -150}, {440, 112}, "button_secondary", "Later"), popup,
          &RatePopup::onLaterClick);
  }
  // Sits at the centre of the message, so the coins burst from the line that announces them.
  popup->plosionTarget = box(pageAt(RatePage::RATE_REWARD), "PlosionTarget", {0, 110}, {10, 10});
  return root;
}

namespace {
// Initialising this constant registers the builder under RATE, before any open can ask for it.
const bool kRegistered = (PopupManager::registerPopup(PopupManager::PopupId::RATE, &RatePopup::build), true);
}

}  // namespace com::ostrevan::system
