/*
 * Leads the player through the prompts after login, one at a time. processNext picks the next
 * state after a short delay, handleState runs its step, and the step either calls processNext at
 * once or waits for a popup through stepDone and awaitPopup. The shared _step counter rises with
 * each advance, so a timer or callback left from an earlier step sees a different number and does
 * nothing. A saved round ends the chain early, and resumeUnfinishedRound then drops it, refunds it
 * or shows its results.
 */
#include "game/shell/post_login_manager.h"

#include <algorithm>
#include <ctime>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"
#include "game/content/download_manager.h"
#include "game/data/location_context.h"
#include "game/data/user_info.h"
#include "game/round/round_earnings_context.h"
#include "game/shell/error.h"
#include "game/shell/feature_hooks.h"
#include "game/shell/ftux.h"
#include "game/shell/login.h"
#include "game/shell/main_game.h"
#include "game/shell/opt_in_popup.h"
#include "game/shell/popup_manager.h"
#include "game/shell/privacy_popup.h"
#include "game/shell/save_reminder_popup.h"
#include "game/shell/version_update_popup.h"
#include "game/ui/utils.h"
#include "platform/json/json_record.h"
#include "platform/prefs/preference_store.h"

namespace com::ostrevan::system {

using com::ostrevan::data::UserInfo;
using com::ostrevan::round::RoundEarningsContext;
using com::ostrevan::ui::Utils;

namespace {
std::unique_ptr<PostLoginManager> g_instance;
// Holds the unfinished round as JSON. Its mere presence sends the chain to GAME_RESTORE.
constexpr const char* kGameInProgress = "gameInProgress";
platform::PreferenceStore& prefs() { return platform::PreferenceStore::instance(); }
FeatureHooks& hooks() { return FeatureHooks::instance(); }

int currentLocalMonth() {
  std::tm local = engine::Clock::localNow();
  // tm_mon counts from 0, so March, held as 2, gives 3. The result runs from 1 to 12 and cannot
  // equal the -1 that stands for no stored month.
  return local.tm_mon + 1;
}
}  // namespace

const char* const PostLoginManager::REFUND_TITLE = "Uh oh!";
const char* const PostLoginManager::REFUND_MESSAGE =
    "\nLooks like something weird happened during your last game!\n<color=yellow>Since you didn't daub anything, "
    "we've gone ahead and refunded your tickets (:</color>";

// Creates the manager on first use, even after dropInstance. Delayed callbacks therefore ask
// exists() first, so that they do not bring up a fresh manager by accident.
PostLoginManager& PostLoginManager::instance() {
  if (!g_instance) g_instance = std::make_unique<PostLoginManager>();
  return *g_instance;
}
bool PostLoginManager::exists() { return g_instance != nullptr; }
// The listeners go before the object, because the popup manager may outlive it and its events are
// keyed by this address.
void PostLoginManager::dropInstance() {
  if (g_instance) {
    if (PopupManager* pm = PopupManager::instance()) {
      pm->PopupClosedEvent.remove(g_instance.get());
      pm->PopupLoadFailedEvent.remove(g_instance.get());
    }
  }
  g_instance.reset();
}

void PostLoginManager::init() {
  // The state leaves NONE only when the first timer fires. A second call before that raises _step,
  // which voids the first timer, so the chain still starts once.
  if (_state != State::NONE) return;
  processNext();
}

void PostLoginManager::processNext() {
  // Raised before anything else, so callbacks handed out by the previous step stop counting from
  // here on.
  ++_step;
  if (PopupManager* pm = PopupManager::instance()) {
    pm->PopupClosedEvent.remove(this);
    pm->PopupLoadFailedEvent.remove(this);
  }
  // A pending purchase holds the chain in its current state. When the hook calls back, processNext
  // runs this test again, so further restores are worked off before the state moves on.
  if (hooks().hasPendingPurchaseRestore && hooks().hasPendingPurchaseRestore() && hooks().processPendingPurchase) {
    hooks().processPendingPurchase([] {
      if (PostLoginManager::exists()) PostLoginManager::instance().processNext();
    });
    return;
  }
  // Taken after the increment. If another advance happens within the delay, the timer compares,
  // say, 4 with 5 and gives up.
  int step = _step;
  // Bound to the default owner (the state machine's object), so the chain dies with the lobby.
  Utils::leanSetTimeout(0.1f, [this, step] {
    if (!PostLoginManager::exists() || &PostLoginManager::instance() != this || step != _step) return;
    switch (_state) {
      case State::NONE: _state = State::VERSION_CHECK; break;
      case State::VERSION_CHECK: _state = State::PRIVACY_POLICY; break;
      case State::PRIVACY_POLICY:
        _state = prefs().hasKey(kGameInProgress) ? State::GAME_RESTORE : State::EMAIL_REMINDER_POPUP;
        break;
      case State::GAME_RESTORE: _state = State::EMAIL_REMINDER_POPUP; break;
      case State::EMAIL_REMINDER_POPUP: _state = State::APP_TRACKING_TRANSPARENCY; break;
      case State::APP_TRACKING_TRANSPARENCY:
        // A player who has yet to see the lobby welcome gets no promotion; stepComplete queues the
        // welcome instead.
        _state = Ftux::shouldShow(Ftux::MessageFlags::LOBBY_WELCOME) ? State::COMPLETE : State::PROMO;
        break;
      case State::PROMO: _state = State::COMPLETE; break;
      // Returns without reaching handleState, so a late advance cannot run stepComplete a second
      // time.
      case State::COMPLETE: return;
    }
    handleState();
  });
}

// Makes the callback that ends the current step. The popup and the listeners of awaitPopup hold
// copies with the same number: the first to run advances _step, and the others then find it
// changed.
std::function<void()> PostLoginManager::stepDone() {
  int step = _step;
  PostLoginManager* self = this;
  return [self, step] {
    // The order of the tests matters: self is read only after the live instance is known to have
    // that address.
    if (!PostLoginManager::exists() || &PostLoginManager::instance() != self || step != self->_step) return;
    self->processNext();
  };
}

void PostLoginManager::handleState() {
  switch (_state) {
    case State::VERSION_CHECK: stepVersionCheck(); break;
    case State::PRIVACY_POLICY: stepPrivacyPolicy(); break;
    case State::GAME_RESTORE: stepGameRestore(); break;
    case State::EMAIL_REMINDER_POPUP: stepEmailReminder(); break;
    case State::APP_TRACKING_TRANSPARENCY: stepTracking(); break;
    case State::PROMO: stepPromo(); break;
    case State::COMPLETE: stepComplete(); break;
    case State::NONE: break;
  }
}

// A step's popup counts as done however it closes: its own callback, a force close by a
// dialog that closes all popups (which some popups answer by dropping the callback), or a
// resource that failed to load. Whichever comes first advances the chain once.
void PostLoginManager::awaitPopup(PopupManager::PopupId id) {
  PopupManager* pm = PopupManager::instance();
  // Steps call this before opening their popup, so a close or failure during the opening is heard
  // as well. Without a popup manager, only the popup's own callback can end the step.
  if (!pm) return;
  auto done = stepDone();
  int want = static_cast<int>(id);
  pm->PopupClosedEvent.add(this, [done, want](int closed) {
    if (closed == want) done();
  });
  pm->PopupLoadFailedEvent.add(this, [done, want](int failed) {
    if (failed == want) done();
  });
}

void PostLoginManager::stepVersionCheck() {
  using Action = Login::VersionCheckAction;
  Action action = Login::versionAction();
  UserInfo& user = UserInfo::instance();
  bool open = false;
  if (!Login::versionChecked()) {
    // No verdict: nothing is prompted, and no update reward is granted on a guess.
    open = false;
  } else if (action == Action::UP_TO_DATE) {
    // A current version prompts only when an update reward is waiting to be given.
    open = user.collections.rewardUpdate;
  } else if (action == Action::FORCE_UPDATE) {
    open = true;
  } else if (action == Action::RECOMMEND_UPDATE || action == Action::OFFER_REWARDED_UPDATE) {
    double last = user.collections.lastUpdatePrompt;
    double now = Utils::ConvertToUnixTimestamp(engine::DateTime::utcNow());
    // The limit is 259,200,000, three days in milliseconds. A prompt two days old keeps the popup
    // closed, and one exactly three days old lets it open. A forced update above ignores this
    // interval.
    open = now - last >= 3.0 * 24 * 3600 * 1000;
  }
  if (!open) {
    processNext();
    return;
  }
  awaitPopup(PopupManager::PopupId::VERSION_UPDATE);
  VersionUpdatePopup::open(action, stepDone());
}

void PostLoginManager::stepPrivacyPolicy() {
  if (!PrivacyPopup::shouldShowPolicy()) {
    processNext();
    return;
  }
  awaitPopup(PopupManager::PopupId::PRIVACY_POLICY);
  PrivacyPopup::open(stepDone());
}

void PostLoginManager::stepGameRestore() {
  if (!prefs().hasKey(kGameInProgress)) {
    processNext();
    return;
  }
  // This timer asks only whether a manager exists and not for the step number, which changes just
  // below.
  Utils::leanSetTimeout(0.5f, [] {
    if (PostLoginManager::exists()) PostLoginManager::instance().resumeUnfinishedRound();
  });
  // A session that resumes a round skips the prompts and the promotion.
  ++_step;
  // Set directly, since processNext would go on to EMAIL_REMINDER_POPUP.
  _state = State::COMPLETE;
  stepComplete();
}

void PostLoginManager::stepEmailReminder() {
  UserInfo& user = UserInfo::instance();
  int level = user.level;
  // Applies from level 10 at each multiple of 15 logins while no e-mail is stored: login 30 asks,
  // login 31 does not. When it asks, the opt-in offer below is left for another session.
  if (level >= 10 && user.logins % 15 == 0 && user.email.empty()) {
    awaitPopup(PopupManager::PopupId::SAVE_REMINDER);
    SaveReminderPopup::open(stepDone());
    return;
  }
  int stored = static_cast<int>(prefs().getInt("optDate", -1));
  int month = currentLocalMonth();
  // The stored month keeps the offer from returning within the same month: a stored 3 stops it in
  // March and lets it through in April.
  if (stored == month || level < 10 || user.optIn) {
    processNext();
    return;
  }
  prefs().setInt("optDate", month);
  prefs().setInt("hasApprovedAds", 1);
  // The first pass only records the month. With nothing stored, March writes 3 and moves on; in
  // April the stored 3 differs from 4 and the popup opens.
  if (stored == -1) {
    processNext();
    return;
  }
  awaitPopup(PopupManager::PopupId::OPT_IN);
  OptInPopup::open(stepDone());
}

void PostLoginManager::stepTracking() {
  if (hooks().openTrackingPrompt) {
    awaitPopup(PopupManager::PopupId::ATT_PROMPT);
    // True means the prompt has taken over the step and will end it through the callback. On false
    // the chain moves on, and processNext removes the listeners just added.
    if (hooks().openTrackingPrompt(stepDone())) return;
  }
  if (hooks().syncTrackingStatus) hooks().syncTrackingStatus();
  processNext();
}

void PostLoginManager::stepPromo() {
  PopupManager* pm = PopupManager::instance();
  // If another popup is already on screen, the promotion is skipped rather than queued.
  bool popupOpen = pm && !pm->openPopups().empty();
  if (!popupOpen && hooks().openPromoPopup) {
    awaitPopup(PopupManager::PopupId::PROMO);
    if (hooks().openPromoPopup(stepDone())) return;
  }
  processNext();
}

void PostLoginManager::stepComplete() {
  if (PopupManager* pm = PopupManager::instance()) {
    pm->PopupClosedEvent.remove(this);
    pm->PopupLoadFailedEvent.remove(this);
  }
  Utils::log("PostLoginManager COMPLETE!");
  Utils::leanSetTimeout(0.5f, [] {
    // A link that started the game is handled at once for a player who has seen the welcome, and
    // otherwise only from the second message's callback, so the two do not compete for the screen.
    if (!Ftux::shouldShow(Ftux::MessageFlags::LOBBY_WELCOME)) {
      if (hooks().handleDeepLinkAction) hooks().handleDeepLinkAction();
      return;
    }
    Ftux::queueMessage(
        {"Let's go on a bingo adventure! Play bingo and <color=yellow>collect stamps</color>! Complete stamp "
        "collections to <color=yellow>earn postcards</color> of our travels together and <color=yellow>big "
        "prizes!</color>",
         Ftux::Position::BOTTOM, true, nullptr},
        true);
    Ftux::queueMessage({"To start playing bingo <color=yellow>tap on any location!</color>", Ftux::Position::BOTTOM,
                        true,
                        [] {
                          // Marked in the callback and not when the message is queued, so the flag
                          // stays unset if the player leaves before that.
                          Ftux::markComplete(Ftux::MessageFlags::LOBBY_WELCOME);
                          if (hooks().handleDeepLinkAction) hooks().handleDeepLinkAction();
                        }},
                       true);
  });
}

void PostLoginManager::resumeUnfinishedRound() {
  if (!prefs().hasKey(kGameInProgress)) return;
  auto parsed = platform::json::read<RoundEarningsContext>(prefs().getString(kGameInProgress));
  if (!parsed) {
    // Never refund what cannot be read: drop it, and say why in the log.
    engine::Log::error("The saved round could not be read ({}); it is dropped without a refund.", parsed.error);
    prefs().deleteKey(kGameInProgress);
    return;
  }
  RoundEarningsContext& r = *parsed;
  // The saved record comes from disk: it must name a room of the catalogue, and its cards and
  // bet are kept within what a round there could cost before anything is paid back or shown.
  int maxCost = -1;
  if (auto* downloads = com::ostrevan::content::DownloadManager::instance())
    for (const auto& room : downloads->locations())
      if (room && room->location() == r.location && r.location != com::ostrevan::data::Location::NONE) {
        maxCost = 0;
        for (int cost : room->cardTicketCosts()) maxCost = std::max(maxCost, cost);
      }
  if (maxCost < 0) {
    engine::Log::error("The saved round names room {}, which the game does not have; it is dropped without a refund.",
                       static_cast<int>(r.location));
    prefs().deleteKey(kGameInProgress);
    return;
  }
  // If the room's dearest card costs 10, a saved bet of 50 becomes 10 and 9 cards become 4, so at
  // most 40 tickets come back. The return above keeps maxCost at 0 or more, which std::clamp needs
  // for its upper bound.
  r.cardsPlayed = std::clamp(r.cardsPlayed, 1, 4);
  r.betPerCard = std::clamp(r.betPerCard, 0, maxCost);
  MainGame* game = MainGame::instance();
  if (r.isEmpty() && !r.shouldShowAchievementsPopup()) {
    if (game) game->switchState(MainGame::GameState::MAIN_LOBBY);
    // Only a round with at most 10 balls called is paid back. Three cards at 5 return 15 tickets
    // and lower the count of cards played by 3, but not below 0. A longer round with nothing to
    // show is dropped without a refund.
    if (r.ballsCalled <= 10) {
      UserInfo& user = UserInfo::instance();
      int cards = r.cardsPlayed;
      user.tickets += r.betPerCard * cards;
      user.collections.cardsPlayed = std::max(0, user.collections.cardsPlayed - cards);
      user.save(true);
      Error::showMessage(REFUND_TITLE, REFUND_MESSAGE, "Thanks!", "Cancel", nullptr, nullptr, true);
    }
    // Deleted after the refund has been saved; if the key stayed, the next login would pay the
    // same round again.
    prefs().deleteKey(kGameInProgress);
    return;
  }
  if (game) game->switchState(MainGame::GameState::ROUND_RESULTS);
  RoundEarningsContext copy = r;
  bool opened = false;
  // Earnings come first, and without them the leaderboard score decides between the achievements
  // and leaderboard popups. A hook that is not set leaves opened false, just like one that
  // declines.
  if (!r.isEmpty()) {
    opened = hooks().openRoundEarningsPopup && hooks().openRoundEarningsPopup(copy);
  } else if (r.leaderboard_score_delta <= 0) {
    opened = hooks().openAchievementsPopup && hooks().openAchievementsPopup(copy);
  } else {
    opened = hooks().openLeaderboardPopup && hooks().openLeaderboardPopup(copy, nullptr);
  }
  // Without a post-round popup to lead back, the game returns to the lobby at once; the saved
  // round stays for a build that can show it.
  if (!opened && game) game->switchState(MainGame::GameState::MAIN_LOBBY);
}

}  // namespace com::ostrevan::system
