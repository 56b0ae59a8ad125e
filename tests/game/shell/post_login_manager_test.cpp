/*
 * Runs the chain of steps that follows a login, from the version check through prompts and
 * promotion to completion, against a fake server, clock and preference store. A test prepares the
 * user, saved preferences and feature hooks, then calls run(), which builds the lobby and records
 * the states passed and the popups asked for. Preparation has to come before run(), because the
 * chain starts with the lobby. The table tests call TearDown and SetUp for each row, since the
 * user and the chain are single static instances.
 */
#include "game/shell/post_login_manager.h"

#include <gtest/gtest.h>

#include "engine/core/tween.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/content/download_manager.h"
#include "game/data/user_info.h"
#include "game/round/round_earnings_context.h"
#include "game/server/ostrevan_web_services.h"
#include "game/shell/error.h"
#include "game/shell/feature_hooks.h"
#include "game/shell/ftux.h"
#include "game/shell/main_game.h"
#include "game/shell/popup_manager.h"
#include "platform/json/json_record.h"
#include "platform/prefs/preference_store.h"
#include "tests/game/server/fake_http_client.h"
#include "tests/support/engine_fixture.h"

namespace com::ostrevan::system {
namespace {

using State = PostLoginManager::State;
using com::ostrevan::data::UserInfo;
using com::ostrevan::round::RoundEarningsContext;

// A promotion popup that, like some popups do, drops its completion when it is force-closed.
class PromoProbe : public Popup {
 public:
  void close() override {
    // Must come before Popup::close(), so the base class no longer finds a completion to call.
    if (isForceClosing) onClose = nullptr;
    Popup::close();
  }
};
// Initialising this constant registers the popup before any test runs, so a manager created later
// can build it.
const bool kRegistered = [] {
  PopupManager::registerPopup(PopupContext("Tests/Promo", static_cast<int>(PopupManager::PopupId::PROMO)),
                              [](engine::GameObject* parent) {
                                auto* o = engine::GameObject::create("Promo", parent);
                                o->addComponent<PromoProbe>();
                                return o;
                              });
  return true;
}();

class PostLoginChain : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Ftux::clearQueue();
    // The fixed time falls in March, which the opt-in rows compare with the stored month.
    engine::Clock::setFake(1'709'287'200'000, true);
    // The installed store owns this object. The raw pointer is kept to prepare and inspect values
    // and is valid only until another store is installed.
    prefs = new platform::MemoryPreferenceStore;
    platform::PreferenceStore::install(std::unique_ptr<platform::PreferenceStore>(prefs));
    UserInfo::setInstance(nullptr);
    PostLoginManager::dropInstance();
    testsupport::FakeHttpClient::install();
    com::ostrevan::server::OstrevanWebServices::setServerAddress("http://127.0.0.1:9");
    // Taken before any hook is replaced, so TearDown can restore the whole set at once.
    saved = FeatureHooks::instance();
    catalogue = std::make_unique<com::ostrevan::content::DownloadManager>();
    FeatureHooks::instance().handleDeepLinkAction = [this] { deepLinks++; };
    states.clear();
    popups.clear();
    deepLinks = 0;
  }
  void TearDown() override {
    // Hooks go back first because the test ones refer to the fixture and to local variables of the
    // test.
    FeatureHooks::instance() = saved;
    EngineTest::TearDown();
    catalogue.reset();
    PostLoginManager::dropInstance();
    UserInfo::setInstance(nullptr);
    platform::http::HttpClient::install(nullptr);
    com::ostrevan::server::OstrevanWebServices::resetConfiguration();
    // The fake time is global, so it would otherwise stay in force for later tests.
    engine::Clock::useSystem();
  }

  /// Builds the lobby's state machine, lets it start the chain, and runs `seconds` of frames,
  /// noting each state the chain passes through and each popup asked for.
  void run(float seconds = 3.0f) {
    engine::GameObject* lobby = engine::GameObject::create("MainGame");
    manager = lobby->addComponent<PopupManager>();
    game = lobby->addComponent<MainGame>();
    auto note = [this](int id) { popups.push_back(PopupManager::popupIdName(id)); };
    // The player dismisses each popup that opens a moment later, as the chain expects.
    auto dismiss = [this, note, lobby](int id) {
      // Noted before the early return, so the list of popups is complete even when nobody
      // dismisses them.
      note(id);
      if (!dismissPopups) return;
      // The call fires 0.3 s later, when the manager may already be destroyed. The handle then
      // reads as null, where a raw pointer would dangle.
      engine::Handle<PopupManager> m(manager);
      engine::Tween::delayedCall(lobby, 0.3f, [m, id] {
        // The popup is looked up again by id when the delay ends, so one that has closed in the
        // meantime is simply skipped.
        if (Popup* p = m ? m->getOpenPopup<Popup>(id) : nullptr) p->close();
      });
    };
    manager->PopupOpenedEvent.add(this, dismiss);
    // A popup without a builder in this program fails to load but is still noted, so the tests can
    // see that it was asked for.
    manager->PopupLoadFailedEvent.add(this, note);
    // The default 3 seconds make about 60 frames of 0.05 s.
    for (float t = 0; t < seconds; t += 0.05f) {
      tick(1, 0.05f);
      State s = PostLoginManager::instance().state();
      // Sampled once per frame, with repeats folded into one entry. A state entered and left
      // within a single frame does not appear.
      if (s != State::NONE && (states.empty() || states.back() != s)) states.push_back(s);
    }
  }
  // Writes the round under the key the chain reads at login, so it has to be called before run().
  void saveRound(const RoundEarningsContext& r) { prefs->setString("gameInProgress", platform::json::write(r)); }
  // Marks the welcome as done. Without it the due welcome would take the place of the promotion
  // step.
  static void welcomeSeen() { Ftux::markComplete(Ftux::MessageFlags::LOBBY_WELCOME); }
  // True for a popup that opened as well as for one that failed to load, since both are noted
  // under the same name.
  bool asked(const std::string& popup) const { return std::find(popups.begin(), popups.end(), popup) != popups.end(); }

  FeatureHooks saved;
  /// Whether the player closes each popup 0.3 s after it opens.
  bool dismissPopups = false;
  std::unique_ptr<com::ostrevan::content::DownloadManager> catalogue;
  platform::MemoryPreferenceStore* prefs = nullptr;
  PopupManager* manager = nullptr;
  MainGame* game = nullptr;
  std::vector<State> states;
  std::vector<std::string> popups;
  int deepLinks = 0;
};

TEST_F(PostLoginChain, AFirstSessionRunsThePromptsAndEndsWithTheWelcome) {
  run();
  EXPECT_EQ(states, (std::vector<State>{State::VERSION_CHECK, State::PRIVACY_POLICY, State::EMAIL_REMINDER_POPUP,
                                        State::APP_TRACKING_TRANSPARENCY, State::COMPLETE}))
      << "a due welcome skips the promotion";
  // The two welcome messages: each tap first finishes the typing, the next one moves on.
  EXPECT_TRUE(Ftux::shouldShow(Ftux::MessageFlags::LOBBY_WELCOME));
  for (int message = 0; message < 2; ++message) {
    Ftux* welcome = manager->getOpenPopup<Ftux>(PopupManager::PopupId::FTUX);
    ASSERT_NE(welcome, nullptr) << "welcome message " << message;
    // Two messages with two taps each make four clicks; the 0.5 s of frames after each pair lets
    // the next message appear or the last one close.
    welcome->onClick();
    welcome->onClick();
    tick(10, 0.05f);
  }
  EXPECT_FALSE(Ftux::shouldShow(Ftux::MessageFlags::LOBBY_WELCOME));
  EXPECT_EQ(deepLinks, 1) << "the pending deep link follows the welcome";
  EXPECT_FALSE(prefs->hasKey("optDate")) << "below level 10 nothing is recorded";
}

TEST_F(PostLoginChain, ThePromotionWaitsForItsPopupHoweverItCloses) {
  welcomeSeen();
  FeatureHooks::instance().openPromoPopup = [this](FeatureHooks::Done onClose) {
    // The completion is attached once the popup has loaded, so the chain depends on this popup to
    // report its own closing.
    manager->openPopup<Popup>(PopupManager::PopupId::PROMO, [onClose](Popup* p) { p->onClose = onClose; });
    return true;
  };
  run(2.0f);
  // dismissPopups is off, so the popup stays up and the chain must still be waiting after 2
  // seconds.
  EXPECT_EQ(states.back(), State::PROMO);
  ASSERT_NE(manager->getOpenPopup(PopupManager::PopupId::PROMO), nullptr);
  manager->closeAll();  // a dialog that closes every popup: the promotion drops its completion
  // The completion was dropped, so within this one second the chain has to notice by itself that
  // the popup is gone.
  for (int i = 0; i < 20; ++i) tick(1, 0.05f);
  EXPECT_TRUE(PostLoginManager::instance().complete());
  EXPECT_EQ(deepLinks, 1);
}

TEST_F(PostLoginChain, AnEarlyPurchaseIsFinishedBeforeTheNextStep) {
  int pending = 1, processed = 0;
  FeatureHooks::instance().hasPendingPurchaseRestore = [&pending] { return pending > 0; };
  FeatureHooks::instance().processPendingPurchase = [&](FeatureHooks::Done done) {
    ++processed;
    // Cleared before done(), because the chain may go on from inside that call and ask again
    // whether a purchase is pending.
    pending = 0;
    done();
  };
  run();
  EXPECT_EQ(processed, 1);
  EXPECT_TRUE(PostLoginManager::instance().complete());
}

// The rows combine four inputs: level, login count, e-mail and the month last recorded. The
// expected flags say which popup is asked for and whether this month is written down.
TEST_F(PostLoginChain, TheOptInStepByLevelLoginsAndMonth) {
  struct Case {
    const char* what;
    int level, logins;
    std::string email;
    int storedMonth;  // -1: never recorded
    bool saveReminder, optIn, recorded;
  };
  const int march = 3;  // the fake clock's month
  const Case cases[] = {
      {"below level 10", 9, 30, "", march - 1, false, false, false},
      {"first time ever: recorded, no prompt", 10, 7, "", -1, false, false, true},
      {"another month: the prompt", 10, 7, "", march - 1, false, true, true},
      {"same month: nothing", 10, 7, "", march, false, false, false},
      {"every 15th login without e-mail: the reminder only", 10, 29, "", march - 1, true, false, false},
      {"every 15th login with an e-mail: the prompt", 10, 29, "me@example.com", march - 1, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts from a fresh fixture. The first TearDown matches the framework's own SetUp,
    // and the framework's TearDown clears up after the last row.
    TearDown();
    SetUp();
    welcomeSeen();
    // The prompts wait to be closed, so without this the chain would stop at the first one that
    // opens.
    dismissPopups = true;
    auto& user = UserInfo::instance();
    user.level = c.level;
    // The login adds one, so 29 becomes 30, a multiple of 15, while 7 becomes 8 and 30 becomes 31,
    // which are not.
    user.logins = c.logins;  // the login finalisation adds this session's
    user.email = c.email;
    // For -1 the key is left out altogether, which is how the chain recognises a first time.
    if (c.storedMonth >= 0) prefs->setInt("optDate", c.storedMonth);
    run();
    EXPECT_EQ(asked("SAVE_REMINDER"), c.saveReminder);
    EXPECT_EQ(asked("OPT_IN"), c.optIn);
    // Reading with a default of 0 treats a missing key as not recorded.
    EXPECT_EQ(prefs->getInt("hasApprovedAds", 0) == 1, c.recorded);
    if (c.recorded) EXPECT_EQ(prefs->getInt("optDate", -1), march);
    EXPECT_TRUE(PostLoginManager::instance().complete()) << "a dismissed popup ends its step";
  }
}

// A saved round that earned nothing is paid back if few balls were called and otherwise dropped.
// One that earned something leads to the results state and one of three popups.
TEST_F(PostLoginChain, AnUnfinishedRoundIsResumedOrRefunded) {
  struct Case {
    const char* what;
    int xp, ballsCalled, betPerCard, cardsPlayed;
    bool achievements;
    int scoreDelta;
    // -1 means the amount depends on the room's prices and is worked out from the catalogue below.
    // In the first row 4 tickets for each of 2 cards give 8.
    int refund;             // tickets given back
    bool keyKept;           // "gameInProgress" stays for the post-round chain
    MainGame::GameState state;
    const char* opened;     // the post-round popup asked for
  };
  const Case cases[] = {
      {"nothing earned within 10 balls: refund", 0, 10, 4, 2, false, 0, 8, false, MainGame::GameState::MAIN_LOBBY, ""},
      {"nothing earned after 11 balls: dropped", 0, 11, 4, 2, false, 0, 0, false, MainGame::GameState::MAIN_LOBBY, ""},
      {"a bet beyond the room's dearest card and too many cards", 0, 3, 1'000'000, 9, false, 0, -1, false,
       MainGame::GameState::MAIN_LOBBY, ""},
      {"experience earned: the earnings", 120, 30, 4, 2, false, 0, 0, true, MainGame::GameState::ROUND_RESULTS,
       "earnings"},
      {"achievements only: achievements", 0, 30, 4, 2, true, 0, 0, true, MainGame::GameState::ROUND_RESULTS,
       "achievements"},
      {"achievements and a score change: leaderboard", 0, 30, 4, 2, true, 15, 0, true,
       MainGame::GameState::ROUND_RESULTS, "leaderboard"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    std::string opened;
    auto& hooks = FeatureHooks::instance();
    // The comma expression stores the name and then returns true, which tells the chain that a
    // popup was opened.
    hooks.openRoundEarningsPopup = [&opened](const RoundEarningsContext&) { return opened = "earnings", true; };
    hooks.openAchievementsPopup = [&opened](const RoundEarningsContext&) { return opened = "achievements", true; };
    hooks.openLeaderboardPopup = [&opened](const RoundEarningsContext&, FeatureHooks::Done) {
      return opened = "leaderboard", true;
    };
    RoundEarningsContext r;
    r.xp = c.xp;
    r.ballsCalled = c.ballsCalled;
    r.betPerCard = c.betPerCard;
    r.cardsPlayed = c.cardsPlayed;
    // The room has to exist in the catalogue, since a round from an unknown one is dropped.
    r.location = com::ostrevan::data::Location::HOTSPRINGS;
    if (c.achievements) r.completedAchievements = {7};
    r.leaderboard_score_delta = c.scoreDelta;
    saveRound(r);
    auto& user = UserInfo::instance();
    // Starting from 20 makes the correction visible: refunding 2 cards must bring the count down
    // to 18.
    user.collections.cardsPlayed = 20;
    user.tickets = 0;  // count what the step pays from nothing
    run();
    EXPECT_TRUE(PostLoginManager::instance().complete());
    EXPECT_TRUE(std::find(states.begin(), states.end(), State::EMAIL_REMINDER_POPUP) == states.end())
        << "a resumed session skips the prompts";
    EXPECT_EQ(game->state(), c.state);
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(prefs->hasKey("gameInProgress"), c.keyKept);
    // With a starting balance of 0, the final balance is the refund itself. The dropped and the
    // resumed rounds must leave it at 0.
    if (c.refund >= 0) EXPECT_EQ(user.tickets, c.refund);
    if (c.refund > 0) {
      EXPECT_EQ(user.collections.cardsPlayed, 20 - c.cardsPlayed);
      Error* dialog = manager->getOpenPopup<Error>(PopupManager::PopupId::ERROR);
      ASSERT_NE(dialog, nullptr) << "the refund is explained";
    }
    if (c.refund < 0) {
      // Finds the highest card price in the round's room, the ceiling for what one card can pay
      // back.
      int dearest = 0;
      for (const auto& room : catalogue->locations())
        if (room->location() == com::ostrevan::data::Location::HOTSPRINGS)
          for (int cost : room->cardTicketCosts()) dearest = std::max(dearest, cost);
      // The saved 9 cards count as 4 and the bet of 1,000,000 as the dearest price, so an inflated
      // save cannot pay out more than a real round could.
      EXPECT_EQ(user.tickets, 4 * dearest) << "four cards at the room's dearest cost";
    }
  }
}

TEST_F(PostLoginChain, AnUnreadableSavedRoundOrOneOfAnUnknownRoomIsDroppedWithoutARefund) {
  // The two rows with 3 balls called are within the refund limit and name 2 cards at 50, so only
  // the room keeps them from paying. The last row has experience, which would open the earnings
  // popup for a known room.
  const char* texts[] = {
      "{\"xp\": \"lots\"",                                                      // truncated
      "not json at all",                                                          // not JSON
      "{\"ballsCalled\": 3, \"betPerCard\": 50, \"cardsPlayed\": 2, \"location\": 0}",    // no room
      "{\"ballsCalled\": 3, \"betPerCard\": 50, \"cardsPlayed\": 2, \"location\": 999}",  // unknown room
      "{\"xp\": 40, \"ballsCalled\": 30, \"location\": 999}",                          // unknown, earned
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    TearDown();
    SetUp();
    std::string opened;
    FeatureHooks::instance().openRoundEarningsPopup = [&opened](const RoundEarningsContext&) {
      return opened = "earnings", true;
    };
    prefs->setString("gameInProgress", text);
    // An unrelated key, there to show that dropping the round removes its own entry and not the
    // whole store.
    prefs->setString("lastLocation", "kept");
    // Both figures are noted before the chain runs, so the checks hold for whatever values a new
    // user starts with.
    const int tickets = UserInfo::instance().tickets;
    const int cardsPlayed = UserInfo::instance().collections.cardsPlayed;
    run();
    EXPECT_FALSE(prefs->hasKey("gameInProgress"));
    EXPECT_EQ(UserInfo::instance().tickets, tickets);
    EXPECT_EQ(UserInfo::instance().collections.cardsPlayed, cardsPlayed);
    // Still empty, so the earnings popup was not requested even for the row that has experience.
    EXPECT_EQ(opened, "");
    EXPECT_EQ(prefs->getString("lastLocation"), "kept") << "nothing else saved is touched";
    EXPECT_TRUE(PostLoginManager::instance().complete());
  }
}

}  // namespace
}  // namespace com::ostrevan::system
