/*
 * Checks two kinds of lobby popup: the highlight bubble, fed from a static message queue, and the
 * notice that pays out coins and tickets. The fixture builds one lobby object carrying both the
 * popup manager and the game state machine. The queue and the user record are static and outlive a
 * test, so they are reset around it. Tests queue or open something, run frames so the popup can
 * load, then read the manager, the queue or the user's balances.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/data/user_info.h"
#include "game/server/ostrevan_web_services.h"
#include "game/shell/feature_hooks.h"
#include "game/shell/ftux.h"
#include "game/shell/info_notif_popup.h"
#include "game/shell/main_game.h"
#include "game/shell/message_notif_popup.h"
#include "game/shell/popup_manager.h"
#include "game/shell/post_login_manager.h"
#include "platform/prefs/preference_store.h"
#include "tests/game/server/fake_http_client.h"
#include "tests/support/engine_fixture.h"

namespace com::ostrevan::system {
namespace {

class NoticePopups : public testing_support::EngineTest {
 protected:
  // Static state is cleared before the lobby is created, so its components start without messages
  // or a user left by an earlier test.
  void SetUp() override {
    EngineTest::SetUp();
    platform::PreferenceStore::install(std::make_unique<platform::MemoryPreferenceStore>());
    com::ostrevan::data::UserInfo::setInstance(nullptr);
    PostLoginManager::dropInstance();
    InfoNotifPopup::clearQueue();
    Ftux::clearQueue();
    // A returning player: no welcome from the mascot closes the bubbles under test.
    com::ostrevan::data::UserInfo::instance().collections.ftuxFlags =
        static_cast<int>(Ftux::MessageFlags::LOBBY_WELCOME);
    testsupport::FakeHttpClient::install();
    com::ostrevan::server::OstrevanWebServices::setServerAddress("http://127.0.0.1:9");
    engine::GameObject* lobby = engine::GameObject::create("MainGame");
    manager = lobby->addComponent<PopupManager>();
    game = lobby->addComponent<MainGame>();
    anchor = engine::GameObject::create("Anchor");
    tick();
  }
  void TearDown() override {
    EngineTest::TearDown();
    InfoNotifPopup::clearQueue();
    PostLoginManager::dropInstance();
    com::ostrevan::data::UserInfo::setInstance(nullptr);
    platform::http::HttpClient::install(nullptr);
    com::ostrevan::server::OstrevanWebServices::resetConfiguration();
  }
  // The callbacks copy the text but keep only the log's address, so the log must outlive the
  // message. With a null log both callbacks stay unset.
  InfoNotifPopup::Message message(const std::string& text, int squares, std::vector<std::string>* log) {
    auto m = std::make_shared<InfoNotifMessage>();
    m->message = text;
    m->transform = anchor;
    for (int i = 0; i < squares; ++i) m->squares.push_back({anchor, {0, 0}, {100, 100}});
    if (log) {
      m->onOpen = [log, text] { log->push_back("open " + text); };
      m->onClose = [log, text] { log->push_back("close " + text); };
    }
    return m;
  }
  InfoNotifPopup* bubble() const { return manager->getOpenPopup<InfoNotifPopup>(PopupManager::PopupId::INFO_NOTIF); }
  // Needs an open bubble, since the pointer is used unchecked. Only active items count, because
  // spare ones stay in the list hidden.
  int activeHighlights() const {
    int n = 0;
    for (auto& item : bubble()->_selectionItems)
      if (item && item->gameObject()->activeSelf()) ++n;
    return n;
  }

  PopupManager* manager = nullptr;
  MainGame* game = nullptr;
  engine::GameObject* anchor = nullptr;
};

TEST_F(NoticePopups, BubblesShowOneAtATimeInTheirOrderAndOnlyOnceEach) {
  std::vector<std::string> log;
  auto first = message("first", 2, &log);
  InfoNotifPopup::queueMessage(first);
  InfoNotifPopup::queueMessage(first);  // the same object again
  InfoNotifPopup::queueMessage(message("second", 1, &log));
  tick(3);
  ASSERT_NE(bubble(), nullptr);
  EXPECT_EQ(InfoNotifPopup::currentMessage(), first);
  EXPECT_EQ(activeHighlights(), 2);
  // The first message left the queue when it was shown and its repeat was refused, so only
  // "second" still waits.
  EXPECT_EQ(InfoNotifPopup::messageQueue().size(), 1u);
  bubble()->onClick();
  // Twelve frames of 0.05 s give 0.6 s for the change of message.
  tick(12, 0.05f);  // the fade out and in
  EXPECT_EQ(InfoNotifPopup::currentMessage()->message, "second");
  EXPECT_EQ(activeHighlights(), 1) << "a message with fewer squares hides the extra ones";
  // With nothing left to show, this click closes the bubble within the call, so no frame is run
  // before the check.
  bubble()->onClick();
  EXPECT_EQ(bubble(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"open first", "close first", "open second", "close second"}));
}

TEST_F(NoticePopups, AStateSwitchClosesTheBubbleAndDropsTheQueue) {
  std::vector<std::string> log;
  InfoNotifPopup::queueMessage(message("shown", 1, &log));
  InfoNotifPopup::queueMessage(message("waiting", 1, &log));
  tick(3);
  ASSERT_NE(bubble(), nullptr);
  game->switchState(MainGame::GameState::WAITING_ROOM);
  EXPECT_EQ(bubble(), nullptr);
  EXPECT_TRUE(InfoNotifPopup::messageQueue().empty());
  EXPECT_FALSE(InfoNotifPopup::showingMessage());
  EXPECT_EQ(log, (std::vector<std::string>{"open shown", "close shown"})) << "the dropped ones are not called";
}

TEST_F(NoticePopups, TheNoticeGrantsItsGiftsWhenItOpens) {
  auto& user = com::ostrevan::data::UserInfo::instance();
  // Balances are noted first, so the checks measure the gift alone, whatever a new user starts
  // with.
  const auto coins = user.coins;
  const int tickets = user.tickets;
  MessageNotifPopup::open("Welcome back!", 12000, 5);
  tick(3);
  auto* popup = manager->getOpenPopup<MessageNotifPopup>(PopupManager::PopupId::MESSAGE_NOTIF);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(user.coins, coins + 12000);
  EXPECT_EQ(user.tickets, tickets + 5);
  EXPECT_TRUE(popup->coinAttachment->activeSelf());
  EXPECT_FLOAT_EQ(popup->coinText->getComponent<engine::ui::Text>()->fontSize(), 55.0f) << "above 9999";
  popup->close();
  tick(10);
  // 9999 is the largest amount that keeps the 64 size, while 12000 above got 55. The old popup
  // pointer still serves because a closed popup is kept and reopened.
  MessageNotifPopup::open("Just words", 9999, 0);
  tick(3);
  EXPECT_FLOAT_EQ(popup->coinText->getComponent<engine::ui::Text>()->fontSize(), 64.0f);
  EXPECT_FALSE(popup->ticketAttachment->activeSelf());
  EXPECT_EQ(user.tickets, tickets + 5);
}

}  // namespace
}  // namespace com::ostrevan::system
