/*
 * Exercises the account popups on a headless engine, after a few rules that need no screen. The
 * fixture builds a lobby object carrying the popup manager and the main game, lets the post-login
 * chain finish, and then drives popups by calling their handlers and ticking frames. Tests that
 * need replies also start a loopback server and poll the HTTP client between frames. Profile,
 * preferences and several managers are process-wide, so they are replaced before each test. Popups
 * are kept and reused after closing, and what they change is read back from the profile, the
 * settings or the server.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "game/content/download_context.h"
#include "game/data/user_info.h"
#include "game/notifications/local_notification_manager.h"
#include "game/server/ostrevan_web_services.h"
#include "game/shell/entered_text.h"
#include "game/shell/error.h"
#include "game/shell/ftux.h"
#include "game/shell/main_game.h"
#include "game/shell/opt_in_popup.h"
#include "game/shell/popup_manager.h"
#include "game/shell/post_login_manager.h"
#include "game/shell/privacy_popup.h"
#include "game/shell/push_notification_settings_popup.h"
#include "game/shell/rate_popup.h"
#include "game/shell/settings_popup.h"
#include "game/shell/shell_widgets.h"
#include "game/shell/support_center_popup.h"
#include "game/shell/user_profile_popup.h"
#include "game/shell/version_update_popup.h"
#include "game/social/mailbox_manager.h"
#include "game/ui/sound_controls.h"
#include "game/ui/toggle_button.h"
#include "game/ui/utils.h"
#include "platform/http/curl_http_client.h"
#include "platform/prefs/preference_store.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/loopback_game_server.h"

namespace com::ostrevan::system {
namespace {

using data::UserInfo;
using Id = PopupManager::PopupId;
using Page = SupportCenterPopup::SupportPage;
using testsupport::LoopbackGameServer;

platform::PreferenceStore& prefs() { return platform::PreferenceStore::instance(); }

// ---- Rules that need no screen -------------------------------------------------------------

TEST(EnteredText, ControlCharactersAndBrokenUtf8NeverReachTheProfile) {
  struct Case {
    std::string typed;
    // Counts characters, not bytes: three é take six bytes, and a limit of 2 keeps two of them,
    // which is four bytes. Cutting by bytes could split a character.
    int limit;
    // Decides only about line breaks here. In a single-line field the break is dropped without a
    // space, so "line\nbreak" becomes "linebreak".
    bool multiLine;
    std::string kept;
  } cases[] = {
      {"Ann", 24, false, "Ann"},
      {"A\tn\x01n\x7F", 24, false, "Ann"},
      {"line\nbreak", 24, false, "linebreak"},
      {"line\nbreak", 24, true, "line\nbreak"},
      {"caf\xC3\xA9", 24, false, "caf\xC3\xA9"},
      {"bad\xC3(\xFF", 24, false, "bad("},
      {std::string(5000, 'x'), 24, false, std::string(24, 'x')},
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, false, "\xC3\xA9\xC3\xA9"},
      {"\xC2\x85x", 24, false, "x"},  // C1 control
  };
  // A broken sequence costs only its bad byte: in "bad\xC3(" the lead byte has no continuation, so
  // it goes and the bracket stays.
  for (const Case& c : cases) EXPECT_EQ(entered::clean(c.typed, c.limit, c.multiLine), c.kept) << c.typed;
}

// The collect count opens the popup at exactly 5 and then at multiples of 15, so 14 and 16 give
// nothing while 15 and 30 do. A version already rated, or three closes, silences it, unless it is
// forced.
TEST(RatePopupRule, OpensAfterTheFifthCollectAndEveryFifteenthUntilDoneWith) {
  struct Case {
    int collects;
    // Compared with the profile version, set to 20 below: a value of 20 means this version is
    // already rated, 0 that it is not.
    int lastRated;
    // A reward already taken does not stop the popup; it changes the page to the one without a
    // reward.
    bool rewarded;
    int closes;
    bool force;
    // No value means the popup stays shut.
    std::optional<RatePopup::RatePage> page;
  } cases[] = {
      {5, 0, false, 0, false, RatePopup::RatePage::ASK},
      {6, 0, false, 0, false, std::nullopt},
      {14, 0, false, 0, false, std::nullopt},
      {15, 0, false, 0, false, RatePopup::RatePage::ASK},
      {16, 0, false, 0, false, std::nullopt},
      {29, 0, false, 0, false, std::nullopt},
      {30, 0, false, 0, false, RatePopup::RatePage::ASK},
      {0, 0, false, 0, false, std::nullopt},  // 0 is a multiple of 15 but below 6
      {30, 0, true, 1, false, RatePopup::RatePage::RATE_NO_REWARD},
      {30, 0, true, 3, false, std::nullopt},                          // three "later" presses
      {30, 0, true, 3, true, RatePopup::RatePage::RATE_NO_REWARD},    // from the settings still
      {30, 20, false, 0, false, std::nullopt},                        // rated this version
      {30, 20, false, 0, true, RatePopup::RatePage::RATE_NO_REWARD},
  };
  for (const Case& c : cases) {
    UserInfo profile;
    profile.setVersion(20);
    profile.collects = c.collects;
    profile.collections.lastRatedVersion = c.lastRated;
    profile.collections.rateRewardCollected = c.rewarded;
    profile.collections.rateCloses = c.closes;
    EXPECT_EQ(RatePopup::startPage(profile, c.force), c.page) << c.collects << " collects, " << c.closes << " closes";
  }
}

// The month is advanced first and the day then cut to what that month has: 31 August 2026 plus six
// would be 31 February 2027 and becomes the 28th. In 2028 it becomes the 29th, and 31 December
// becomes 30 June.
TEST(PrivacyDates, SixCalendarMonthsLandOnTheLastDayOfAShortMonth) {
  using engine::DateTime;
  struct Case {
    DateTime from;
    DateTime to;
  } cases[] = {
      {DateTime::make(2026, 8, 31, 10, 30), DateTime::make(2027, 2, 28, 10, 30)},
      {DateTime::make(2027, 8, 31), DateTime::make(2028, 2, 29)},  // leap year
      {DateTime::make(2026, 1, 15), DateTime::make(2026, 7, 15)},
      {DateTime::make(2026, 7, 31), DateTime::make(2027, 1, 31)},
      {DateTime::make(2026, 12, 31, 23, 59), DateTime::make(2027, 6, 30, 23, 59)},
  };
  // Comparing ticks also checks that the time of day survives, as in the 10:30 and 23:59 rows.
  for (const Case& c : cases) EXPECT_EQ(PrivacyPopup::addCalendarMonths(c.from, 6).ticks, c.to.ticks);
}

// ---- Popups on the headless engine ---------------------------------------------------------

class AccountPopups : public testing_support::EngineTest {
 protected:
  // The base fixture comes first because the lobby object needs its engine. Preferences live in
  // memory, so nothing a test saves reaches the next one, and the managers are dropped before the
  // lobby's components can use them.
  void SetUp() override {
    EngineTest::SetUp();
    platform::PreferenceStore::install(std::make_unique<platform::MemoryPreferenceStore>());
    UserInfo::setInstance(nullptr);
    content::DownloadContext::dropInstance();
    notifications::LocalNotificationManager::dropInstance();
    social::MailboxManager::dropInstance();
    Ftux::markAllComplete();  // no tutorial over the popups under test
    engine::GameObject* lobby = engine::GameObject::create("MainGame");
    // The lobby object holds both components; the fixture keeps plain pointers that are good only
    // until the engine is torn down.
    manager = lobby->addComponent<PopupManager>();
    game = lobby->addComponent<MainGame>();
    // The state machine's post-login chain runs first, with nothing due, and leaves the screen free.
    for (int i = 0; i < 100 && !PostLoginManager::instance().complete(); ++i) tick(1, 0.05f);
  }
  // The HTTP client is removed before the server stops, so no request is left polling a closed
  // server. The stop also runs for tests that never started it. The profile goes last, after the
  // engine teardown.
  void TearDown() override {
    platform::http::HttpClient::install(nullptr);
    server.stop();
    server::OstrevanWebServices::resetConfiguration();
    EngineTest::TearDown();
    UserInfo::setInstance(nullptr);
  }
  // Called only by tests that need replies. The assertion leaves just this helper, not the calling
  // test, so a failed start shows up there as further failures.
  void startServer() {
    platform::http::HttpClient::install(std::make_unique<platform::http::CurlHttpClient>());
    server::OstrevanWebServices::resetConfiguration();
    server::OstrevanWebServices::setInstance(nullptr);
    server::OstrevanWebServices::setDeviceIdSource([] { return std::string("dev42"); });
    ASSERT_TRUE(server.start());
  }
  /// Frames until `done` holds (at most five seconds of wall time), the HTTP client polled.
  template <class Pred>
  bool until(Pred done) {
    // Limited by real time because the replies come over sockets, while each pass also advances
    // the game by 0.05 s.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < end) {
      platform::http::HttpClient::instance().poll();
      tick(1, 0.05f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks once more, so a condition met by the last pass still counts and the result is the state
    // at return.
    return done();
  }
  /// Frames of 10 ms until the popup is open: the first frame it is.
  template <class T>
  T* justOpened(Id id) {
    // At most 100 frames, one second of game time; null if the popup has not opened by then. The
    // short frames let a test see the state right after opening.
    for (int i = 0; i < 100 && !manager->getOpenPopup<T>(id); ++i) tick(1, 0.01f);
    return manager->getOpenPopup<T>(id);
  }
  template <class T>
  T* opened(Id id) {
    // Runs a fixed half second of game time, enough to get past the settings popup's
    // quarter-second wait. Use justOpened to look at anything earlier.
    tick(10, 0.05f);
    return manager->getOpenPopup<T>(id);
  }
  // Null while no dialog is open, which some tests use as their expectation.
  Error* dialog() const { return manager->getOpenPopup<Error>(Id::ERROR); }
  std::string dialogText() const {
    // The marker text makes a missing dialog fail as a readable mismatch instead of a null access.
    Error* e = dialog();
    return e ? widgets::text(e->messageText.get()) : std::string("(no dialog)");
  }
  // Sets the field's text directly. Tests that depend on a popup reacting to the change call its
  // handler themselves, as the support message test does with onMessageChanged.
  static void type(const engine::Handle<engine::GameObject>& input, const std::string& text) {
    input->getComponent<engine::ui::InputField>()->setText(text);
  }

  PopupManager* manager = nullptr;
  MainGame* game = nullptr;
  // Idle until startServer is called.
  LoopbackGameServer server;
};

// One verdict, one layout. The tall 548 message area goes with the pages without a reward panel,
// the 400 one with those that have it, and only the forced update offers no close button.
TEST_F(AccountPopups, VersionVerdictsLayOutTheirPage) {
  using A = VersionUpdatePopup::VersionCheckAction;
  struct Case {
    A action;
    const char* title;
    float height;
    bool reward, thanks, update, close;
  } cases[] = {
      {A::UP_TO_DATE, "AWWWW YEAH!", 400, true, true, false, true},
      {A::RECOMMEND_UPDATE, "Update Available!", 548, false, false, true, true},
      {A::OFFER_REWARDED_UPDATE, "Update Available!", 400, true, false, true, true},
      {A::FORCE_UPDATE, "Update Required!", 548, false, false, true, false},
  };
  for (const Case& c : cases) {
    // Set again for every row, because the UP_TO_DATE page clears it.
    UserInfo::instance().collections.rewardUpdate = true;
    int closed = 0;
    VersionUpdatePopup::open(c.action, [&] { ++closed; });
    auto* popup = opened<VersionUpdatePopup>(Id::VERSION_UPDATE);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(widgets::text(popup->_titleText.get()), c.title);
    EXPECT_EQ(popup->_messageTextRect->rectTransform().sizeDelta().y, c.height);
    EXPECT_EQ(popup->_rewardPanel->activeSelf(), c.reward) << c.title;
    EXPECT_EQ(popup->_thanksButton->activeSelf(), c.thanks);
    EXPECT_EQ(popup->_updateButton->activeSelf(), c.update);
    EXPECT_EQ(popup->_closeButton->activeSelf(), c.close);
    EXPECT_GT(UserInfo::instance().collections.lastUpdatePrompt, 0);
    // Only the thank-you page takes the accepted rewarded update as paid.
    EXPECT_EQ(UserInfo::instance().collections.rewardUpdate, c.action != A::UP_TO_DATE);
    popup->close();
    // The completion is counted after some frames, not straight after close().
    tick(10, 0.05f);
    EXPECT_EQ(closed, 1);
    // The popup is kept: the next verdict starts from a fresh look.
    popup->_closeButton->setActive(true);
    popup->_rewardPanel->setActive(false);
    popup->_thanksButton->setActive(false);
    popup->_updateButton->setActive(true);
  }
}

// Two separate reasons make the notice due: a policy hash other than the accepted one, or a passed
// date. Accepting settles both, and the later steps bring back one at a time.
TEST_F(AccountPopups, PrivacyNoticeIsDueOnANewPolicyOrAfterItsDate) {
  auto& c = UserInfo::instance().collections;
  EXPECT_FALSE(PrivacyPopup::shouldShowPolicy());  // no policy named yet
  content::DownloadContext::instance().setPrivacyMd5("5f2b");
  EXPECT_TRUE(PrivacyPopup::shouldShowPolicy());  // an unset date counts as reached
  int closed = 0;
  PrivacyPopup::open([&] { ++closed; });
  auto* popup = opened<PrivacyPopup>(Id::PRIVACY_POLICY);
  ASSERT_NE(popup, nullptr);
  popup->onAcceptClick();
  tick(10, 0.05f);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(PrivacyPopup::shouldShowPolicy());
  EXPECT_EQ(c.lastPrivacyVersion, "5f2b");
  // The kept popup opened again shows the header once, in front of the notice.
  PrivacyPopup::open(nullptr);
  ASSERT_EQ(opened<PrivacyPopup>(Id::PRIVACY_POLICY), popup);
  const std::string message = widgets::text(popup->_messageText.get());
  // Searching backwards from position 0 can match only at the start, so this is a test for the
  // prefix.
  EXPECT_EQ(message.rfind("<size=-5><color=green>- UPDATED: 5f2b -</color></size><br>", 0), 0u) << message;
  // Looks for a second header after the first, which would appear if reopening added to the text
  // already in the kept popup.
  EXPECT_EQ(message.find("UPDATED", message.find("UPDATED") + 1), std::string::npos) << message;
  popup->onAcceptClick();
  tick(10, 0.05f);
  c.lastPrivacyVersion = "an older policy";
  EXPECT_TRUE(PrivacyPopup::shouldShowPolicy());
  // Restores the accepted hash, so that only the date can make the notice due in the next step.
  c.lastPrivacyVersion = "5f2b";
  // Six calendar months are at most 184 days, so 190 days ahead is past the date whatever day the
  // test runs on.
  const double later = ui::Utils::ConvertToUnixTimestamp(engine::DateTime::utcNow().addDays(190));
  engine::setWallClock([later] { return later; });
  EXPECT_TRUE(PrivacyPopup::shouldShowPolicy());
  engine::setWallClock({});
}

TEST_F(AccountPopups, NotificationSwitchesFollowAndChangeTheFlags) {
  using data::PushNotifFlags;
  // One flag is set and one removed by hand; the support flag is left alone and is expected to be
  // on in a fresh profile.
  UserInfo& profile = UserInfo::instance();
  profile.addPushNotifFlag(PushNotifFlags::HOURLY_BONUS);
  profile.removePushNotifFlag(PushNotifFlags::MAILBOX_AND_EVENTS);
  PushNotificationSettingsPopup::open(false);
  auto* popup = opened<PushNotificationSettingsPopup>(Id::PUSH_NOTIFICATION_SETTINGS);
  ASSERT_NE(popup, nullptr);
  // The popup holds its switches as plain components, so the state has to be read through a cast.
  auto toggled = [](const engine::Handle<engine::Component>& c) {
    return dynamic_cast<ui::ToggleButton*>(c.get())->toggled();
  };
  EXPECT_TRUE(toggled(popup->_hourlyBonusToggle));
  EXPECT_FALSE(toggled(popup->_mailboxToggle));
  EXPECT_TRUE(toggled(popup->_supportMessageToggle));

  popup->onSupportMessagesToggled(false);  // one step: the flag goes and the device opts out
  EXPECT_FALSE(profile.hasPushNotifFlag(PushNotifFlags::SUPPORT_MESSAGES));
  EXPECT_TRUE(game->pushNotificationsContext().opt_out);
  popup->onHourlyBonusToggled(false);
  popup->onMailboxToggled(true);
  EXPECT_FALSE(profile.hasPushNotifFlag(PushNotifFlags::HOURLY_BONUS));
  EXPECT_TRUE(profile.hasPushNotifFlag(PushNotifFlags::MAILBOX_AND_EVENTS));
  // The list is compared whole, so an extra request or another order fails. It starts empty
  // because SetUp dropped the manager.
  EXPECT_EQ(notifications::LocalNotificationManager::instance().requests(),
            (std::vector<std::string>{"cancel 2", "events", "mailbox"}));
}

// Covers both ways out: an untouched name closes silently, and a changed one asks first.
TEST_F(AccountPopups, ClosingTheProfileAsksOnlyAboutAChangedName) {
  UserInfo::instance().setName("Ann");
  UserProfilePopup::open();
  auto* popup = opened<UserProfilePopup>(Id::USER_PROFILE);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(entered::inputText(popup->usernameInputField.get()), "Ann");
  // Shown in place of an address while the profile has none.
  EXPECT_EQ(widgets::text(popup->emailText.get()), "Tap to Edit...");
  popup->close();
  tick(10, 0.05f);
  EXPECT_EQ(dialog(), nullptr);

  // Cleared, closed, "Save!": the same dialog tells why, and "Got It!" brings the profile back.
  UserProfilePopup::open();
  popup = opened<UserProfilePopup>(Id::USER_PROFILE);
  // Emptying the field counts as a change, so closing asks, but an empty name cannot be saved.
  type(popup->usernameInputField, "");
  popup->close();
  tick(5, 0.05f);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(widgets::text(dialog()->titleText.get()), "Are you sure?");
  dialog()->onConfirmClick();
  tick(5, 0.05f);
  EXPECT_EQ(dialogText(), "Please enter a valid username.");
  // The second press on the same dialog acts differently from the first: that one tried to save,
  // this one returns to the profile.
  dialog()->onConfirmClick();
  popup = opened<UserProfilePopup>(Id::USER_PROFILE);
  ASSERT_NE(popup, nullptr);
  // The field is filled from the profile again, so the refused empty name is gone and the stored
  // one was never touched.
  EXPECT_EQ(entered::inputText(popup->usernameInputField.get()), "Ann");
  EXPECT_EQ(UserInfo::instance().Name(), "Ann");
}

TEST_F(AccountPopups, ASavedNameIsCleanedStoredAndSentToTheServer) {
  startServer();
  UserProfilePopup::open();
  auto* popup = opened<UserProfilePopup>(Id::USER_PROFILE);
  ASSERT_NE(popup, nullptr);
  // The literal is split because a hex escape takes every hex digit that follows: written as one
  // piece, \x01b would be a single character and the b would be lost.
  type(popup->usernameInputField, "Bo\x01" "b\xFF");
  popup->onSaveClick();
  // The profile changes within the click itself; only the server's copy needs the frames and
  // polling below.
  EXPECT_EQ(UserInfo::instance().Name(), "Bob");
  ASSERT_TRUE(until([&] { return !server.received(LoopbackGameServer::Endpoint::ACCOUNT_UPDATE).empty(); }));
  EXPECT_NE(server.received(LoopbackGameServer::Endpoint::ACCOUNT_UPDATE)[0].find("Bob"), std::string::npos);
}

TEST_F(AccountPopups, OptInStartsFromTheLastChoiceAndRefusesABadAddress) {
  // Stores an earlier "no", which the popup must show as a switch turned off, a matching button
  // text and no mascot.
  prefs().setInt(OptInPopup::APPROVED_ADS_KEY, 0);
  int done = 0;
  OptInPopup::open([&] { ++done; });
  auto* popup = opened<OptInPopup>(Id::OPT_IN);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(dynamic_cast<ui::ToggleButton*>(popup->_emailAdsToggle.get())->toggled());
  EXPECT_EQ(widgets::text(popup->_saveButtonText.get()), "Save email, don't send offers");
  EXPECT_FALSE(popup->_mascotYesImage->activeSelf());

  type(popup->_emailInputField, "me@nodot");
  popup->handleSaveButtonClick();
  tick(30, 0.05f);  // the dialog force-closed the prompt, whose completion waits for the next one
  EXPECT_EQ(dialogText(), "Please enter a valid e-mail address.");
  EXPECT_EQ(UserInfo::instance().Email(), "");

  OptInPopup::open([&] { ++done; });
  popup = opened<OptInPopup>(Id::OPT_IN);
  type(popup->_emailInputField, "a.b@c.d");
  popup->handleSaveButtonClick();
  tick(10, 0.05f);
  EXPECT_EQ(UserInfo::instance().Email(), "a.b@c.d");
  EXPECT_FALSE(UserInfo::instance().OptIn());
  // Two prompts were opened with a counting callback, yet the total is one: the refused attempt
  // did not complete on its own.
  EXPECT_EQ(done, 1);
}

TEST_F(AccountPopups, SupportMessageNeedsAnAddressAndMoreThanFourCharacters) {
  startServer();
  SupportCenterPopup::open(Page::HOME, nullptr, true, false);
  auto* popup = opened<SupportCenterPopup>(Id::SUPPORT_CENTER);
  ASSERT_NE(popup, nullptr);
  // Asking for the message page directly is ignored without an address, while the click handler
  // below leads to the address page instead.
  popup->showPage(Page::SUPPORT_MESSAGE);
  EXPECT_EQ(popup->currentPage(), Page::HOME);  // no address yet

  popup->onSupportMessageClick();
  EXPECT_EQ(popup->currentPage(), Page::UPDATE_EMAIL);
  type(popup->emailInputField, "ann@example.com");
  popup->saveEmail();
  EXPECT_EQ(popup->currentPage(), Page::SUPPORT_MESSAGE);  // straight on to the message

  // Four characters are one too few; "help!" with five is the shortest text that passes.
  type(popup->supportMessageInputField, "help");
  popup->onMessageChanged();
  EXPECT_FALSE(widgets::interactable(popup->supportMessageSendButton.get()));
  // Called although the button is disabled, to show that the send checks the length itself and
  // does not rely on the button.
  popup->sendSupportMessage();
  EXPECT_FALSE(popup->busy());
  type(popup->supportMessageInputField, "help!");
  popup->onMessageChanged();
  EXPECT_TRUE(widgets::interactable(popup->supportMessageSendButton.get()));
  popup->sendSupportMessage();
  // Busy from the call on, before any frame has run, and the page changes with it.
  EXPECT_TRUE(popup->busy());
  EXPECT_EQ(popup->currentPage(), Page::SUPPORT_MESSAGE_SENDING);
  ASSERT_TRUE(until([&] { return popup->currentPage() == Page::SUPPORT_MESSAGE_SENT; }));
  const auto& messages = social::MailboxManager::instance().context().messages;
  // Stops here if the list is empty, since the next lines read its first entry.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, "help!");
  EXPECT_EQ(messages[0].id, SupportCenterPopup::OWN_MESSAGE_ID);
  // No draft remains after a successful send; the next test shows it being kept after a failed
  // one.
  EXPECT_FALSE(prefs().hasKey(SupportCenterPopup::LAST_MESSAGE_KEY));
}

// Two failures with different texts: an HTTP error asks for a retry, while a 200 reply whose
// record says success is false points to email. In both the typed text must survive.
TEST_F(AccountPopups, AFailedSendKeepsTheTextAndReturnsToTheMessagePage) {
  startServer();
  UserInfo::instance().setEmail("ann@example.com");
  struct Case {
    std::optional<std::string> body;
    int status;
    const char* text;
  } cases[] = {
      {std::nullopt, 503, "Please make sure you are connected to the internet and try again!"},
      {std::string(R"({"success":false,"code":"666","error":"no"})"), 200,
       "<b>Unable to send message!</b>\n<color=yellow>Please contact us via email!</color>"},
  };
  for (const Case& c : cases) {
    server.setOverride(LoopbackGameServer::Endpoint::SUPPORT, {c.status, c.body});
    SupportCenterPopup::open(Page::SUPPORT_MESSAGE, nullptr, true, false);
    auto* popup = opened<SupportCenterPopup>(Id::SUPPORT_CENTER);
    ASSERT_NE(popup, nullptr);
    type(popup->supportMessageInputField, "my coins vanished");
    popup->sendSupportMessage();
    ASSERT_TRUE(until([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialogText(), c.text);
    // The draft is kept in the preferences, from where the reopened page can fill its field again.
    EXPECT_EQ(prefs().getString(SupportCenterPopup::LAST_MESSAGE_KEY), "my coins vanished");
    // The dialog closed the centre; its confirm reopens it on the message, text restored.
    dialog()->onConfirmClick();
    popup = opened<SupportCenterPopup>(Id::SUPPORT_CENTER);
    ASSERT_NE(popup, nullptr);
    // A failed send must clear the busy state, or the reopened page could not send again.
    EXPECT_FALSE(popup->busy());
    EXPECT_EQ(popup->currentPage(), Page::SUPPORT_MESSAGE);
    EXPECT_EQ(entered::inputText(popup->supportMessageInputField.get()), "my coins vanished");
    // Leaves the screen free, so the next row opens the centre anew.
    popup->close();
    tick(10, 0.05f);
  }
}

TEST_F(AccountPopups, SettingsShowTheRoundPanelAtOnceAndAbandonFromTheLobbyOnlyCloses) {
  SettingsPopup::open();
  // justOpened is needed here: the half second run by opened() would pass the quarter-second wait
  // and showing() would already be true.
  auto* popup = justOpened<SettingsPopup>(Id::SETTINGS);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->showing());  // a quarter second later in the lobby
  EXPECT_TRUE(popup->lobbyPanel->activeSelf());
  EXPECT_FALSE(popup->inGamePanel->activeSelf());
  EXPECT_NE(widgets::text(popup->pinText.get()).rfind("PIN: ", 0), std::string::npos);
  // There is no round to abandon in the lobby, so the press only closes the popup.
  popup->onAbandonGameClick();
  tick(10, 0.05f);
  EXPECT_EQ(manager->getOpenPopup<SettingsPopup>(Id::SETTINGS), nullptr);

  // From here the same popup must swap its panels and skip the wait, because the game state is
  // read at each opening.
  game->switchState(MainGame::GameState::IN_GAME);
  SettingsPopup::open();
  popup = justOpened<SettingsPopup>(Id::SETTINGS);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->inGamePanel->activeSelf());
  EXPECT_FALSE(popup->lobbyPanel->activeSelf());
  EXPECT_TRUE(popup->showing());  // no 0.25 s wait in a round
}

// The saver turned on means 30 frames per second and turned off means 60, so two taps return to
// the start. The notice appears for one of the two taps only.
TEST_F(AccountPopups, TwoTapsOnTheBatterySaverComeBackWithOneNotice) {
  SettingsPopup::open();
  auto* popup = opened<SettingsPopup>(Id::SETTINGS);
  ASSERT_NE(popup, nullptr);
  auto* button = popup->gameObject()->getComponentInChildren<FrameRateButton>(true);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(widgets::text(button->_currentFPSText.get()), "OFF");
  // A material on the image is what greys it; the default look has none.
  EXPECT_NE(button->_buttonImage->getComponent<engine::ui::Image>()->material(), nullptr)
      << "the saver off shows greyed from the first opening";
  button->onClick();
  EXPECT_EQ(game->playerSettingsContext().frameRate(), 30);
  EXPECT_EQ(widgets::text(button->_currentFPSText.get()), "ON");
  button->onClick();
  EXPECT_EQ(game->playerSettingsContext().frameRate(), 60);
  EXPECT_EQ(widgets::text(button->_currentFPSText.get()), "OFF");
  EXPECT_EQ(button->batteryNoticesShown(), 1);
}

TEST_F(AccountPopups, SettingsSwitchesWriteTheSoundSettingsAndTakeTheirHandlersWithThem) {
  data::PlayerSettingsContext& settings = game->playerSettingsContext();
  settings.setSfx(true);
  settings.setVoice(false);
  // Counted before the popup exists, since the game may have handlers of its own; the end of the
  // test must return to this number.
  const std::size_t handlersBefore = settings.SettingsChangedEvent.count();
  SettingsPopup::open();
  auto* popup = opened<SettingsPopup>(Id::SETTINGS);
  ASSERT_NE(popup, nullptr);

  std::vector<ui::SoundToggle*> sound;
  for (auto* t : popup->gameObject()->getComponentsInChildren<ui::SoundToggle>(true)) sound.push_back(t);
  ASSERT_EQ(sound.size(), 2u);
  // Tells the two switches apart by their isSfx flag, so the order in which the children are found
  // does not matter.
  ui::SoundToggle* effects = sound[0]->isSfx ? sound[0] : sound[1];
  ui::SoundToggle* voice = sound[0]->isSfx ? sound[1] : sound[0];
  EXPECT_TRUE(effects->soundEnabled());
  EXPECT_FALSE(voice->soundEnabled());
  // Turning the effects off must leave the voice setting as it was, although both switches use the
  // same component type.
  effects->onClick();
  EXPECT_FALSE(settings.sfx());
  EXPECT_FALSE(settings.voice());
  tick(12, 0.05f);
  voice->onVoiceClick();
  EXPECT_TRUE(settings.voice());

  engine::GameObject* musicObject = popup->gameObject()->find("Panel/Controls/MusicToggle");
  ASSERT_NE(musicObject, nullptr);
  auto* music = musicObject->getComponent<ui::ToggleButton>();
  ASSERT_NE(music, nullptr);
  // The switch shows music as on while the setting stores it as muted, so the two are opposites:
  // toggling it off makes musicMuted true.
  EXPECT_TRUE(music->toggled());
  music->toggle();
  EXPECT_TRUE(settings.musicMuted());
  tick(12, 0.05f);
  settings.setMusicMuted(false);  // changed elsewhere: the switch follows
  EXPECT_TRUE(music->toggled());

  engine::destroy(popup->gameObject());
  tick(1, 0.05f);
  EXPECT_EQ(settings.SettingsChangedEvent.count(), handlersBefore) << "no handler outlives the popup";
  // Raises the event once more after the popup is gone; a handler left behind would run here on a
  // destroyed object.
  settings.setMusicMuted(true);  // and nothing left behind reacts
}

}  // namespace
}  // namespace com::ostrevan::system
