#pragma once
// The card-select popup and the waiting room need a shell around them: a popup manager and the
// state machine on a lobby object, a profile, and a catalogue of rooms set out in the lobby's
// order. Rooms here are small and made to measure; the tests set their locks and kinds.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/content/download_manager.h"
#include "game/data/location_context.h"
#include "game/data/user_info.h"
#include "game/round/card_count_panel.h"
#include "game/round/card_select.h"
#include "game/round/ticket_bet_panel.h"
#include "game/server/ostrevan_web_services.h"
#include "game/shell/feature_hooks.h"
#include "game/shell/main_game.h"
#include "game/shell/main_lobby.h"
#include "game/shell/popup_manager.h"
#include "game/shell/post_login_manager.h"
#include "platform/prefs/preference_store.h"
#include "tests/game/server/fake_http_client.h"
#include "tests/support/engine_fixture.h"

namespace com::ostrevan::round::testing {

using data::LocationContext;
using data::UserInfo;
using system::MainGame;
using system::PopupManager;

class RoundEntryTest : public testing_support::EngineTest {
 protected:
  using Location = LocationContext::Location;
  static constexpr float kStep = 0.05f;

  void SetUp() override {
    EngineTest::SetUp();
    platform::PreferenceStore::install(std::make_unique<platform::MemoryPreferenceStore>());
    UserInfo::setInstance(nullptr);
    system::PostLoginManager::dropInstance();
    testsupport::FakeHttpClient::install();
    server::OstrevanWebServices::setServerAddress("http://127.0.0.1:9");
    savedHooks = system::FeatureHooks::instance();
    CardSelect::setRoomList(nullptr);
    catalogue = std::make_unique<content::DownloadManager>();
    rooms = {room("Alpha", Location::HOTSPRINGS), room("Bravo", Location::BISTRO),
             room("Charlie", Location::COUNTRY_CROSSING), room("Delta", Location::BAYOU),
             room("Echo", Location::DISCO)};
    layOut();
    profile().collections.ftuxFlags = 32759;  // no tutorials in the way
    profile().level = 4;
    profile().setTickets(1000);
    engine::GameObject* lobby = engine::GameObject::create("Lobby");
    manager = lobby->addComponent<PopupManager>();
    game = lobby->addComponent<MainGame>();
    tick(2, kStep);
  }
  void TearDown() override {
    EngineTest::TearDown();
    CardSelect::setRoomList(nullptr);
    catalogue.reset();
    system::FeatureHooks::instance() = savedHooks;
    system::PostLoginManager::dropInstance();
    UserInfo::setInstance(nullptr);
    platform::http::HttpClient::install(nullptr);
    server::OstrevanWebServices::resetConfiguration();
    engine::Random::seed(1);
  }

  static std::shared_ptr<LocationContext> room(const std::string& name, Location location) {
    auto r = std::make_shared<LocationContext>();
    r->_name = name;
    r->_location = location;
    r->_cardTicketCosts = {1, 2, 3, 5};
    r->_unlockLevel = 1;
    r->_frameColor = {0.33f, 0.74f, 0.95f, 1};
    r->_frameBottomColor = {0.2f, 0.3f, 0.7f, 1};
    r->_audioBundleName = "audio_" + name;
    return r;
  }
  /// The rooms, in order, become the lobby's list.
  void layOut() {
    for (std::size_t i = 0; i < rooms.size(); ++i) rooms[i]->setCurrentDisplayIndex(static_cast<int>(i));
    catalogue->setLocations(rooms);
  }

  static UserInfo& profile() { return UserInfo::instance(); }
  static platform::PreferenceStore& prefs() { return platform::PreferenceStore::instance(); }

  /// Opens the popup on a room and lets its entrance finish.
  CardSelect* open(const std::shared_ptr<LocationContext>& r, float settle = 0.6f) {
    CardSelect::open(r);
    run(settle);
    return popup();
  }
  CardSelect* popup() const { return manager->getOpenPopup<CardSelect>(PopupManager::PopupId::CARD_SELECT); }
  void run(float seconds) { tick(static_cast<int>(seconds / kStep + 0.5f), kStep); }

  std::unique_ptr<content::DownloadManager> catalogue;
  std::vector<std::shared_ptr<LocationContext>> rooms;
  PopupManager* manager = nullptr;
  MainGame* game = nullptr;
  system::FeatureHooks savedHooks;
};

}  // namespace com::ostrevan::round::testing
