/*
 * Checks the lobby shell in two ways: static rules are called directly with tables of cases, and a
 * whole scene built by the Lobby fixture is driven frame by frame with tick(). Profile, queues,
 * preferences, HTTP client and feature hooks are process-wide, so the fixture sets them up before
 * the scene is built and drops or restores most of them afterwards. A scene test usually prepares
 * the profile, calls enterLobby() to get past the start-up animations, acts through a public
 * method or event, and ticks until the effect is due. Derived fixtures add tutorial messages,
 * boosts with a hand-set clock, or live events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/content/download_manager.h"
#include "game/content/user_display.h"
#include "game/data/location_context.h"
#include "game/data/user_info.h"
#include "game/data/vip_manager.h"
#include "game/events/event_icon_display.h"
#include "game/events/event_manager.h"
#include "game/progression/boost_manager.h"
#include "game/server/ostrevan_web_services.h"
#include "game/shell/feature_hooks.h"
#include "game/shell/ftux.h"
#include "game/shell/hud_counters.h"
#include "game/shell/info_notif_popup.h"
#include "game/shell/lobby_banner.h"
#include "game/shell/lobby_layout.h"
#include "game/shell/location_display_item.h"
#include "game/shell/main_game.h"
#include "game/shell/main_lobby.h"
#include "game/shell/popup_manager.h"
#include "game/shell/post_login_manager.h"
#include "game/shell/shell_widgets.h"
#include "game/shell/toast_notif.h"
#include "game/shell/top_hud.h"
#include "game/ui/scroll_rect_snap.h"
#include "game/ui/utils.h"
#include "platform/prefs/preference_store.h"
#include "tests/game/server/fake_http_client.h"
#include "tests/support/engine_fixture.h"

namespace com::ostrevan::system {
namespace {

using data::Location;
using data::LocationContext;
using data::UserInfo;
using data::VIPTier;
using Half = MainLobby::LobbyState;
using State = MainGame::GameState;
using Id = PopupManager::PopupId;

// Fills in just the four fields the tests vary. The number is cast to Location unchecked, so a
// test can make rooms with numbers of its own, such as 40 to 43 below.
std::shared_ptr<LocationContext> room(int number, int level, VIPTier tier, std::string name = "Room") {
  auto r = std::make_shared<LocationContext>();
  r->_name = std::move(name);
  r->_location = static_cast<Location>(number);
  r->_unlockLevel = level;
  r->_unlockVipTier = tier;
  return r;
}

// Reduces rooms to their numbers in list order, so one comparison checks both which rooms are
// present and how they are sorted, and a failure prints something readable.
std::vector<int> numbers(const MainLobby::RoomList& rooms) {
  std::vector<int> out;
  for (const auto& r : rooms) out.push_back(static_cast<int>(r->location()));
  return out;
}

bool has(const std::vector<int>& list, int n) { return std::find(list.begin(), list.end(), n) != list.end(); }

// ---- The rule of which rooms a half shows ---------------------------------------------------

TEST(LobbyRoomFilter, EachHalfKeepsItsRoomsInListOrder) {
  // The tutorial room, two ordinary rooms, the two VIP rooms the normal half may show and a
  // third VIP room that it shows only with the experiment.
  MainLobby::RoomList rooms = {room(15, 1, VIPTier::BRONZE), room(1, 1, VIPTier::BRONZE), room(18, 1, VIPTier::SILVER),
                               room(2, 3, VIPTier::BRONZE), room(19, 1, VIPTier::GOLD), room(30, 1, VIPTier::RUBY)};
  struct Case {
    Half half;
    bool experiment;
    bool turnedIn;
    std::vector<int> expected;
  };
  // With turnedIn the tutorial room 15 leaves the normal half. The experiment alone lets all three
  // VIP rooms in, but experiment and turnedIn together leave none of them, hence {1, 2}. Without
  // the experiment, 30 is absent while 18 and 19 stay whichever way turnedIn is set. The VIP half
  // gives the same three rooms for both flag pairs tried.
  const Case cases[] = {
      {Half::NORMAL, true, false, {15, 1, 18, 2, 19, 30}},
      {Half::NORMAL, true, true, {1, 2}},
      {Half::NORMAL, false, false, {15, 1, 18, 2, 19}},
      {Half::NORMAL, false, true, {1, 18, 2, 19}},
      {Half::VIP, false, false, {18, 19, 30}},
      {Half::VIP, true, true, {18, 19, 30}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(numbers(MainLobby::filterLocations(rooms, c.half, c.experiment, c.turnedIn)), c.expected)
        << "half " << static_cast<int>(c.half) << " experiment " << c.experiment << " turned in " << c.turnedIn;
}

TEST(LobbyPopupRule, OverlaysAndTheLastTwoIdsLeaveTheLobbyInPlace) {
  // The rule takes a plain int, so -1 can be tried without a cast. The id is streamed into the
  // failure message because a loop would otherwise not say which one broke the rule.
  const int keep[] = {4, 8, 12, 14, 15, 17, 18, 19, 30, 38, 40, 48, 50, 51, 52, 55, 57, 58, -1, 59};
  for (int id : keep) EXPECT_FALSE(MainLobby::hidesLobby(id)) << id;
  const int hide[] = {0, 1, 6, 11, 22, 24, 29, 47, 56};
  for (int id : hide) EXPECT_TRUE(MainLobby::hidesLobby(id)) << id;
}

TEST(LocationTile, RequirementNamesTheTierWhenTheTierLocks) {
  // isLocked() takes no player argument and goes by the current profile, so an earlier test's
  // profile is dropped before the level and tier are set.
  UserInfo::setInstance(nullptr);
  auto& user = UserInfo::instance();
  user.level = 4;
  user.vipTier = VIPTier::SILVER;
  std::string gold = "VIP " + data::VipExtensions::toColorTaggedString(VIPTier::GOLD).value();
  struct Case {
    int level;
    VIPTier tier;
    std::string expected;
    bool locked;
  };
  // Judged for a level 4 SILVER player. Level 3 is met and level 7 is not; GOLD is above SILVER
  // and locks whatever the level. In the last row the tier asked for equals the player's own,
  // which is enough, so the text falls back to the level.
  const Case cases[] = {
      {3, VIPTier::BRONZE, "Level 3", false},  // the text is set whether or not the room is locked
      {7, VIPTier::BRONZE, "Level 7", true},
      {1, VIPTier::GOLD, gold, true},
      {9, VIPTier::GOLD, gold, true},  // locked both ways: the tier is named
      {1, VIPTier::SILVER, "Level 1", false},
  };
  for (const Case& c : cases) {
    auto r = room(5, c.level, c.tier);
    EXPECT_EQ(LocationDisplayItem::requirementText(*r), c.expected);
    EXPECT_EQ(r->isLocked(), c.locked);
  }
  // The profile is a singleton; left in place it would hand level 4 and SILVER to the next test.
  UserInfo::setInstance(nullptr);
}

TEST(LocationTile, ScaleFollowsTheDistanceFromTheCentreWithAFloor) {
  struct Case {
    int n;
    float p, h, expected;
  };
  // The expected values fit 1.2 * (1 - distance * n), raised to at least 0.72, which is 60% of
  // full size. With n = 5, a distance of 0.05 gives 1.2 * 0.75 = 0.9, while 0.1 gives 0.6 and is
  // lifted to 0.72. Counts of 0 and 1 skip the distance: the first row would otherwise end at the
  // floor.
  const Case cases[] = {
      {1, 0.7f, 0.0f, 1.2f},   // a single room is always full size
      {0, 0.0f, 0.0f, 1.2f},
      {5, 0.5f, 0.5f, 1.2f},   // centred
      {5, 0.55f, 0.5f, 0.9f},  // a quarter step away
      {5, 0.6f, 0.5f, 0.72f},  // below the floor share: lifted to it
      {5, 0.5f, 0.75f, 0.72f}, // one step away
      {2, 0.0f, 1.0f, 0.72f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(LocationDisplayItem::horizonScaleFor(c.n, c.p, c.h), c.expected, 1e-4f) << c.n << " " << c.p << " " << c.h;
}

TEST(TopBarRules, OpeningsAndClosingsByIdAndState) {
  using E = TopHUD::Effect;
  // The rules take the game state as an int, so the enum values are converted once here.
  const int lobby = static_cast<int>(State::MAIN_LOBBY), round = static_cast<int>(State::IN_GAME);
  struct Open {
    int id;
    E inLobby, inRound;
  };
  // Id 24 is the one row whose effect depends on the state: it shows the bar in the lobby and
  // leaves it alone in a round.
  const Open opens[] = {
      {0, E::SHOW, E::SHOW},     {5, E::SHOW, E::SHOW},     {14, E::SHOW, E::SHOW},    {27, E::SHOW, E::SHOW},
      {38, E::SHOW, E::SHOW},    {39, E::SHOW, E::SHOW},    {41, E::SHOW, E::SHOW},    {44, E::SHOW, E::SHOW},
      {24, E::SHOW, E::NOTHING}, {3, E::HIDE, E::HIDE},     {9, E::HIDE, E::HIDE},     {22, E::HIDE, E::HIDE},
      {25, E::HIDE, E::HIDE},    {37, E::HIDE, E::HIDE},    {42, E::HIDE, E::HIDE},    {46, E::HIDE, E::HIDE},
      {47, E::HIDE, E::HIDE},    {49, E::HIDE, E::HIDE},    {51, E::HIDE, E::HIDE},    {53, E::HIDE, E::HIDE},
      {54, E::HIDE, E::HIDE},    {4, E::NOTHING, E::NOTHING}, {12, E::NOTHING, E::NOTHING}, {58, E::NOTHING, E::NOTHING},
  };
  for (const Open& o : opens) {
    EXPECT_EQ(TopHUD::onOpenEffect(o.id, lobby), o.inLobby) << "open " << o.id;
    EXPECT_EQ(TopHUD::onOpenEffect(o.id, round), o.inRound) << "open in round " << o.id;
  }
  struct Close {
    int id;
    E inLobby, inRound, inLobbyBusy;
  };
  // Closing does not mirror opening: 22 hides the bar when it opens but does nothing when it
  // closes, and 44 takes the bar away again in a round only. 41, 53 and 54 bring it back in both
  // states, yet not in the lobby when the last argument is false. That argument changes nothing
  // for the other rows.
  const Close closes[] = {
      {3, E::SHOW, E::NOTHING, E::SHOW},    {9, E::SHOW, E::NOTHING, E::SHOW},     {25, E::SHOW, E::NOTHING, E::SHOW},
      {27, E::SHOW, E::NOTHING, E::SHOW},   {37, E::SHOW, E::NOTHING, E::SHOW},    {42, E::SHOW, E::NOTHING, E::SHOW},
      {46, E::SHOW, E::NOTHING, E::SHOW},   {47, E::SHOW, E::NOTHING, E::SHOW},    {49, E::SHOW, E::NOTHING, E::SHOW},
      {51, E::SHOW, E::NOTHING, E::SHOW},   {41, E::SHOW, E::SHOW, E::NOTHING},    {53, E::SHOW, E::SHOW, E::NOTHING},
      {54, E::SHOW, E::SHOW, E::NOTHING},   {44, E::NOTHING, E::HIDE, E::NOTHING}, {22, E::NOTHING, E::NOTHING, E::NOTHING},
      {0, E::NOTHING, E::NOTHING, E::NOTHING},
  };
  for (const Close& c : closes) {
    EXPECT_EQ(TopHUD::onCloseEffect(c.id, lobby, true), c.inLobby) << "close " << c.id;
    EXPECT_EQ(TopHUD::onCloseEffect(c.id, round, true), c.inRound) << "close in round " << c.id;
    EXPECT_EQ(TopHUD::onCloseEffect(c.id, lobby, false), c.inLobbyBusy) << "close while busy " << c.id;
  }
}

TEST(TutorialText, TypingNeverCutsATagAndKeepsTheRestInPlace) {
  const std::string m = "Hi <color=yellow>you</color>!";
  // The count is an offset into the raw string, tags included. The untyped rest loses its own tags
  // and is wrapped in a fully transparent colour, so it still takes up its space and the line does
  // not shift as letters appear.
  EXPECT_EQ(Ftux::typedText(m, 0), "<color=#00000000>Hi you!</color>");
  EXPECT_EQ(Ftux::typedText(m, 2), "Hi<color=#00000000> you!</color>");
  EXPECT_EQ(Ftux::typedText(m, 6), "Hi <color=#00000000>you!</color>");  // inside the tag: cut before it
  // 18 is the 3 characters of "Hi ", the 14 of the opening tag and the first letter of the
  // coloured word. The tag at offset 3 is now complete, so it is kept; at 6 the cut had to move
  // back to 3.
  EXPECT_EQ(Ftux::typedText(m, 18), "Hi <color=yellow>y<color=#00000000>ou!</color>");
  // A count equal to the full length returns the message unchanged, with no transparent part
  // behind it.
  EXPECT_EQ(Ftux::typedText(m, static_cast<int>(m.size())), m);
}

// ---- The lobby scene -----------------------------------------------------------------------

class Lobby : public testing_support::EngineTest {
 protected:
  // Global services and queues are reset first and the scene objects come after them, so the
  // lobby, bar and toast are built against this test's own state and not against leftovers.
  void SetUp() override {
    EngineTest::SetUp();
    platform::PreferenceStore::install(std::make_unique<platform::MemoryPreferenceStore>());
    UserInfo::setInstance(nullptr);
    PostLoginManager::dropInstance();
    InfoNotifPopup::clearQueue();
    Ftux::clearQueue();
    testsupport::FakeHttpClient::install();
    com::ostrevan::server::OstrevanWebServices::setServerAddress("http://127.0.0.1:9");
    // A copy by value of the whole hook set, taken before one hook is replaced, so that TearDown
    // can put everything back, including hooks a test swaps later.
    saved = FeatureHooks::instance();
    // Records the room in place of opening card select, and ignores the Done callback. The lambda
    // captures the fixture, so it must not stay installed after the test; restoring the saved
    // hooks removes it.
    FeatureHooks::instance().openCardSelect = [this](std::shared_ptr<LocationContext> r, FeatureHooks::Done) {
      opened.push_back(static_cast<int>(r->location()));
    };
    catalogue = std::make_unique<content::DownloadManager>();
    lobby = buildMainLobby();
    hud = buildTopHUD();
    toast = buildToastNotif();
    engine::GameObject* root = engine::GameObject::create("MainGame");
    manager = root->addComponent<PopupManager>();
    game = root->addComponent<MainGame>();
    // A returning player: the post-login chain ends without the welcome messages.
    UserInfo::instance().collections.ftuxFlags = static_cast<int>(Ftux::MessageFlags::LOBBY_WELCOME);
  }
  void TearDown() override {
    // The base teardown runs while the catalogue, the hooks and the profile still exist, so
    // whatever it runs can still reach them. They are dropped only after it.
    EngineTest::TearDown();
    catalogue.reset();
    FeatureHooks::instance() = saved;
    InfoNotifPopup::clearQueue();
    Ftux::clearQueue();
    PostLoginManager::dropInstance();
    UserInfo::setInstance(nullptr);
    platform::http::HttpClient::install(nullptr);
    com::ostrevan::server::OstrevanWebServices::resetConfiguration();
  }

  /// The state machine's start enters the lobby; past the lobby's and the bar's one-second
  /// start and the counters' first count-up.
  void enterLobby() { tick(50, 0.1f); }
  // Looks a tile up by the room bound to it and not by its position, because tiles are reused when
  // the halves switch. Inactive tiles can stay in displayItems() and are passed over. The result
  // is null when no active tile shows the room.
  LocationDisplayItem* tile(int roomNumber) const {
    for (auto& item : lobby->displayItems())
      if (item && item->gameObject()->activeSelf() && item->locationContext() &&
          static_cast<int>(item->locationContext()->location()) == roomNumber)
        return item.get();
    return nullptr;
  }
  // Counts active tiles only; displayItems() can be longer, since tiles the current half does not
  // need are kept.
  int activeTiles() const {
    int n = 0;
    for (auto& item : lobby->displayItems())
      if (item && item->gameObject()->activeSelf()) ++n;
    return n;
  }
  // Reads a text by its full scene path, so the object names along the path are part of what the
  // tests pin down.
  static std::string textOf(const char* path) {
    return widgets::text(engine::GameObject::findInScenes(path));
  }

  FeatureHooks saved;
  std::unique_ptr<content::DownloadManager> catalogue;
  MainLobby* lobby = nullptr;
  TopHUD* hud = nullptr;
  ToastNotif* toast = nullptr;
  PopupManager* manager = nullptr;
  MainGame* game = nullptr;
  // Room numbers passed to openCardSelect, oldest first. A tap that only scrolls, bounces or shows
  // a notice adds nothing, so the list tells an opened room from a tapped one.
  std::vector<int> opened;
};

TEST_F(Lobby, EveryBuiltInRoomHasATileNamedAfterItInTheNormalHalf) {
  enterLobby();
  EXPECT_EQ(lobby->activeLocations().size(), 27u);  // the VIP rooms 18 and 19 included
  EXPECT_EQ(activeTiles(), 27);
  ASSERT_NE(engine::GameObject::findInScenes("Lobby/Content/Rooms/Grid/Tile_BingoAcademy"), nullptr);
  EXPECT_EQ(textOf("Lobby/Content/Rooms/Grid/Tile_HotSprings/Name"), "Hot Springs");
  EXPECT_EQ(textOf("Lobby/Content/Rooms/Grid/Tile_Bistro/Lock/Requirement"), "Level 3");
  EXPECT_TRUE(engine::GameObject::findInScenes("Lobby/Content/Rooms/Grid/Tile_Bistro/Lock")->activeSelf());
  EXPECT_FALSE(engine::GameObject::findInScenes("Lobby/Content/Rooms/Grid/Tile_HotSprings/Lock")->activeSelf());
  // A shown room's currentDisplayIndex() is its place in the list. The scroll tests rely on this
  // when they compare it with the snap's currentIndex.
  for (std::size_t i = 0; i < lobby->activeLocations().size(); ++i)
    EXPECT_EQ(lobby->activeLocations()[i]->currentDisplayIndex(), static_cast<int>(i));
  EXPECT_TRUE(lobby->showing());
  EXPECT_TRUE(hud->showing());
  EXPECT_EQ(textOf("TopHUD/Bar/CoinDisplay/Amount"), "2,000");
  EXPECT_EQ(textOf("TopHUD/Bar/TicketDisplay/Amount"), "10");
}

TEST_F(Lobby, BadManifestRoomsAreLeftOutAndTheRestStillShow) {
  auto& rooms = catalogue->locations();
  // One fault per room: an empty name, a negative unlock level and a tier number of 42. They go in
  // before enterLobby() so that they are in the catalogue when the lobby picks its rooms.
  rooms.push_back(room(40, 1, VIPTier::BRONZE, ""));
  rooms.push_back(room(41, -3, VIPTier::BRONZE, "Negative"));
  rooms.push_back(room(42, 1, static_cast<VIPTier>(42), "Far Tier"));
  rooms.push_back(room(43, 2, VIPTier::BRONZE, "Fine Room"));
  enterLobby();
  auto shown = numbers(lobby->activeLocations());
  EXPECT_FALSE(has(shown, 40));
  EXPECT_FALSE(has(shown, 41));
  EXPECT_FALSE(has(shown, 42));
  EXPECT_TRUE(has(shown, 43));
  // The second room from the end is 42, pushed just before the good room 43. A room that is left
  // out has display index -1, not an old or zero index that would point at some other tile.
  EXPECT_EQ(rooms[rooms.size() - 2]->currentDisplayIndex(), -1);
}

TEST_F(Lobby, TheLastRoomIsScrolledToAndAMissingOneGoesToTheFirstTile) {
  // Stored before the lobby is entered, because entering is what scrolls to the last room.
  platform::PreferenceStore::instance().setInt(MainLobby::LAST_LOCATION_KEY, 3);
  enterLobby();
  auto three = data::LocationContextExtensions::getContext(static_cast<Location>(3));
  EXPECT_EQ(lobby->scrollRectSnap()->currentIndex, three->currentDisplayIndex());
  // The VIP half does not hold room 3: the first tile, and the preference stays.
  UserInfo::instance().vipTier = VIPTier::SILVER;
  lobby->switchLobbyState(Half::VIP);
  tick(30, 0.1f);
  // Activating again repeats the search for the last room. Room 3 is not among the VIP rooms, so
  // the snap goes to index 0, but falling back must not write that choice over the stored 3.
  lobby->activate(true);
  EXPECT_EQ(lobby->scrollRectSnap()->currentIndex, 0);
  EXPECT_EQ(platform::PreferenceStore::instance().getInt(MainLobby::LAST_LOCATION_KEY), 3);
}

TEST_F(Lobby, TheVipHalfShowsOnlyVipRoomsAndReusesTiles) {
  UserInfo::instance().vipTier = VIPTier::SILVER;
  enterLobby();
  // Taken after the normal half has made its tiles. The VIP half needs just two, so it can be
  // served from these, and the number must be the same after the switch.
  std::size_t made = lobby->displayItems().size();
  int starts = 0, ends = 0;
  lobby->LobbyStateAnimStartEvent.add(this, [&] { ++starts; });
  lobby->LobbyStateAnimEndEvent.add(this, [&] { ++ends; });
  bool done = false;
  lobby->switchLobbyState(Half::VIP, [&] { done = true; });
  // Checked before any tick: the transition flag goes up and the bar is told to leave inside the
  // call itself, while the completion arrives only over the following frames.
  EXPECT_TRUE(lobby->animatingLobbyTransition());
  EXPECT_FALSE(hud->showing());  // the bar leaves while the halves switch
  tick(30, 0.1f);
  EXPECT_TRUE(done);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(lobby->animatingLobbyTransition());
  EXPECT_TRUE(hud->showing());
  EXPECT_EQ(numbers(lobby->activeLocations()), (std::vector<int>{18, 19}));
  EXPECT_EQ(activeTiles(), 2);
  EXPECT_EQ(lobby->displayItems().size(), made);
  // The same half again does nothing and never completes.
  bool again = false;
  lobby->switchLobbyState(Half::VIP, [&] { again = true; });
  tick(30, 0.1f);
  EXPECT_FALSE(again);
  EXPECT_EQ(starts, 1);
}

TEST_F(Lobby, ShowingTwiceDoesNothingAndCallsNoCompletion) {
  enterLobby();
  int calls = 0;
  // Three requests give one completion. The lobby is already showing, so the first is ignored; the
  // second hides it; the third finds it already counted as hidden, although no frame has passed in
  // between.
  lobby->show(true, false, 0.0f, [&] { ++calls; });
  lobby->show(false, true, 0.0f, [&] { ++calls; });
  lobby->show(false, false, 0.0f, [&] { ++calls; });
  tick(10, 0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(lobby->showing());
}

TEST_F(Lobby, PopupsHideTheLobbyAndTheLastCloseBringsItBack) {
  enterLobby();
  // Opened through the manager and not with a message, since what matters to the lobby is that a
  // popup of this kind opens and later closes.
  manager->openPopup(Id::ERROR);
  tick(5, 0.1f);
  EXPECT_FALSE(lobby->showing());
  manager->closePopup(Id::ERROR);
  tick(10, 0.1f);
  EXPECT_TRUE(lobby->showing());
}

TEST_F(Lobby, TryOpenLocationSendsThePlayerToTheRoomOrSaysWhy) {
  enterLobby();
  // A number that names no room only gives input back.
  lobby->tryOpenLocation(static_cast<Location>(77), 0.0f);
  EXPECT_TRUE(lobby->interactable());
  tick(10, 0.1f);
  EXPECT_TRUE(opened.empty());

  // A VIP room for a player without a tier above BRONZE: the dialog, no switch.
  lobby->tryOpenLocation(static_cast<Location>(18), 0.0f);
  tick(5, 0.1f);
  EXPECT_NE(manager->getOpenPopup(Id::ERROR), nullptr);
  EXPECT_EQ(lobby->lobbyState(), Half::NORMAL);
  EXPECT_TRUE(opened.empty());
  // The dialog hid the lobby, so it is closed and given a second to bring the lobby back before
  // the next request.
  manager->closeAll();
  tick(10, 0.1f);

  // An ordinary room: input stays off through the scroll, then the tile is tapped.
  lobby->tryOpenLocation(static_cast<Location>(1), 0.0f);
  EXPECT_FALSE(lobby->interactable());
  // At 0.3 s the scroll still holds input; by 0.8 s it has finished, input is back and the tap has
  // reached openCardSelect.
  tick(3, 0.1f);
  EXPECT_FALSE(lobby->interactable());
  tick(5, 0.1f);
  EXPECT_TRUE(lobby->interactable());
  EXPECT_EQ(opened, (std::vector<int>{1}));

  // With a tier, a VIP room switches to the VIP half first; an ordinary room switches back.
  UserInfo::instance().vipTier = VIPTier::SILVER;
  // Four seconds cover the whole chain: the switch to the VIP half, the scroll to the tile and the
  // tap.
  lobby->tryOpenLocation(static_cast<Location>(18), 0.0f);
  tick(40, 0.1f);
  EXPECT_EQ(lobby->lobbyState(), Half::VIP);
  EXPECT_EQ(opened, (std::vector<int>{1, 18}));
  // The 0.6 s start delay outlasts the 0.4 s ticked next, so the half may not change yet. The 4 s
  // after that cover the rest of the wait, the switch back and the scroll.
  lobby->tryOpenLocation(static_cast<Location>(2), 0.6f);
  tick(4, 0.1f);
  EXPECT_EQ(lobby->lobbyState(), Half::VIP);  // still waiting out the start delay
  tick(40, 0.1f);
  EXPECT_EQ(lobby->lobbyState(), Half::NORMAL);
  // Room 2 is locked for a level-1 player: the tile is tapped, but it only bounces its lock.
  EXPECT_EQ(opened, (std::vector<int>{1, 18}));
}

TEST_F(Lobby, TileTapsScrollOpenBounceOrExplainTheVipLock) {
  UserInfo::instance().vipTier = VIPTier::SILVER;
  enterLobby();
  auto* snap = lobby->scrollRectSnap();
  // Not centred: it only scrolls there, even for an open room.
  LocationDisplayItem* springs = tile(1);
  ASSERT_NE(springs, nullptr);
  springs->onClick();
  // The index moves to the target as soon as the tile is tapped, though the scroll itself still
  // takes time. That is why 2 s pass before the second tap, which finds the tile centred and opens
  // the room.
  EXPECT_EQ(snap->currentIndex, springs->locationContext()->currentDisplayIndex());
  EXPECT_TRUE(opened.empty());
  tick(20, 0.1f);
  springs->onClick();
  EXPECT_EQ(opened, (std::vector<int>{1}));

  // Centred and locked by level: a bounce, no notice.
  LocationDisplayItem* bistro = tile(2);
  // Jumps to the tile, so the tap on the next line counts as centred without any ticks. The same
  // step prepares the taps on rooms 19 and 18 below.
  snap->scrollToIndex(bistro->locationContext()->currentDisplayIndex(), true);
  bistro->onClick();
  EXPECT_FALSE(bistro->notifShowing());
  EXPECT_EQ(opened.size(), 1u);

  // Centred and locked by tier (room 19 needs GOLD): the notice, once.
  LocationDisplayItem* luna = tile(19);
  snap->scrollToIndex(luna->locationContext()->currentDisplayIndex(), true);
  luna->onClick();
  EXPECT_TRUE(luna->notifShowing());
  EXPECT_EQ(widgets::text(luna->lockNotifText.get()), LocationDisplayItem::LOCK_NOTIF_TEXT);
  // A second tap while the notice is up must leave it up. After 7 s both the flag and the object
  // itself have to be off.
  luna->onClick();
  EXPECT_TRUE(luna->notifShowing());
  tick(70, 0.1f);
  EXPECT_FALSE(luna->notifShowing());
  EXPECT_FALSE(luna->lockNotif->activeSelf());

  // A VIP room the player may enter, tapped in the normal half, opens in the VIP half.
  LocationDisplayItem* space = tile(18);
  snap->scrollToIndex(space->locationContext()->currentDisplayIndex(), true);
  space->onClick();
  // Time for the half to switch and the room to open there; in the normal half the same tap would
  // not leave the lobby state at VIP.
  tick(40, 0.1f);
  EXPECT_EQ(lobby->lobbyState(), Half::VIP);
  EXPECT_EQ(opened, (std::vector<int>{1, 18}));
}

TEST_F(Lobby, TileMarksFollowTheRoomAndTheProfile) {
  enterLobby();
  LocationDisplayItem* springs = tile(1);
  LocationDisplayItem* space = tile(18);
  ASSERT_NE(springs, nullptr);
  ASSERT_NE(space, nullptr);
  EXPECT_TRUE(space->_vipEffectImage->activeSelf());
  EXPECT_FALSE(springs->_vipEffectImage->activeSelf());
  EXPECT_FALSE(springs->_pawStamp->activeSelf());
  // The stamp collection of Hot Springs turned in: the paw shows in the room's colour.
  auto& user = UserInfo::instance();
  user.Stamps().getOrCreateContextByLocationIndex(0).d = 1;
  // The field above is written directly, so the change has to be announced by hand before the
  // tiles redraw. Stamp location index 0 belongs to room 1, not to room 0.
  user.notifyUpdate(UserInfo::UserInfoData::ALL);
  EXPECT_TRUE(springs->_pawStamp->activeSelf());
  const auto& c = springs->locationContext()->frameColor();
  // frameColor() is a different colour type, so its four components are copied over to make the
  // two comparable.
  EXPECT_EQ(springs->_pawStamp->getComponent<engine::ui::Image>()->color(), (engine::Color{c.r, c.g, c.b, c.a}));
  // A level-up redraws the locks: Bistro opens at level 3.
  LocationDisplayItem* bistro = tile(2);
  EXPECT_TRUE(bistro->lockIcon->activeSelf());
  // Exactly the level Bistro asks for: reaching it is enough. Only LEVEL is announced this time,
  // so that update alone has to redraw the lock and turn the background back to plain white.
  user.level = 3;
  user.notifyUpdate(UserInfo::UserInfoData::LEVEL);
  EXPECT_FALSE(bistro->lockIcon->activeSelf());
  EXPECT_EQ(bistro->backgroundImage->getComponent<engine::ui::Image>()->color(), engine::Color::white());
}

TEST_F(Lobby, ThePortraitDrawsThePlayerBadgeAndMarksNewItems) {
  auto& user = UserInfo::instance();
  user.setName("<b>Ann</b>");
  enterLobby();
  auto* widget = lobby->userDisplayButton()->getComponent<UserDisplayWidget>();
  ASSERT_NE(widget, nullptr);
  ASSERT_TRUE(widget->_userDisplay);
  // The name is the player's own text: shown as typed, never read as markup.
  EXPECT_EQ(widget->_userDisplay->shownName(), "<b>Ann</b>");
  user.setName("Bo");
  EXPECT_EQ(widget->_userDisplay->shownName(), "Bo");
  EXPECT_TRUE(widget->_vipImage->activeSelf());
  EXPECT_FALSE(widget->newAlert->activeSelf());

  // A tap anywhere on the button, the badge included, opens the profile rather than only
  // bouncing the badge.
  auto* badgeButton = widget->_userDisplay->gameObject()->getComponent<engine::ui::Button>();
  ASSERT_NE(badgeButton, nullptr);
  EXPECT_FALSE(badgeButton->interactable());

  // Whether a new daub is waiting is asked through a hook, so the test swaps the answer and then
  // sends the DAUBBER update that makes the widget ask again. The VIP image and the new-item mark
  // trade places: as one goes on, the other goes off.
  FeatureHooks::instance().hasNewUnlockedDaub = [] { return true; };
  user.notifyUpdate(UserInfo::UserInfoData::DAUBBER);
  EXPECT_FALSE(widget->_vipImage->activeSelf());
  EXPECT_TRUE(widget->newAlert->activeSelf());
}

TEST_F(Lobby, TheVipLobbyBubbleIsScheduledOncePerProfile) {
  UserInfo::instance().vipTier = VIPTier::SILVER;
  enterLobby();
  lobby->showVipLobbyUnlocked(0.5f);
  // The flag is set when the bubble is scheduled, before the half second is over, so a later call
  // already finds it on the profile.
  EXPECT_TRUE(UserInfo::instance().hasUserFlag(UserInfo::UserFlags::SHOW_VIP_LOBBY_BUTTON_NOTIF));
  tick(10, 0.1f);
  EXPECT_NE(manager->getOpenPopup(Id::INFO_NOTIF), nullptr);
  manager->closeAll();
  // Popups and waiting bubbles are both cleared, so that a null result at the end can only mean
  // the second call scheduled nothing.
  InfoNotifPopup::clearQueue();
  tick(10, 0.1f);
  lobby->showVipLobbyUnlocked(0.0f);
  tick(10, 0.1f);
  EXPECT_EQ(manager->getOpenPopup(Id::INFO_NOTIF), nullptr);
}

TEST_F(Lobby, BannerTapsOutOfRangeDoNothing) {
  LobbyBanner* banner = lobby->_lobbyBanner.get();
  ASSERT_NE(banner, nullptr);
  LobbyBannerContext context;
  context._clickAction = LobbyBannerContext::ClickAction::OPEN_POPUP;
  // The popup id 99 here and the location index 500 below are beyond the valid ranges. Such a tap
  // must open no popup and must not leave the lobby with its input switched off.
  context._popupId = 99;
  banner->init(context);
  banner->onClick();
  context._clickAction = LobbyBannerContext::ClickAction::GO_TO_LOCATION;
  context._locationIndex = 500;
  banner->init(context);
  banner->onClick();
  tick(10, 0.1f);
  EXPECT_TRUE(manager->openPopups().empty());
  EXPECT_TRUE(lobby->interactable());
  EXPECT_FALSE(banner->hasBanner());
}

// ---- Top bar -------------------------------------------------------------------------------

TEST_F(Lobby, TheBarFollowsTheStateAndARewardInARoundShowsItWithoutInput) {
  // A plain stand-in for the reward popup, which comes with its feature.
  PopupManager::registerPopup(Id::REWARD, [](engine::GameObject* parent) {
    auto* root = engine::GameObject::create("RewardStandIn", parent);
    root->addComponent<Popup>();
    return root;
  });
  enterLobby();
  EXPECT_TRUE(hud->showing());
  game->switchState(State::WAITING_ROOM);
  EXPECT_FALSE(hud->showing());
  EXPECT_TRUE(hud->interactable());  // hiding gives input back
  game->switchState(State::IN_GAME);
  // In a round this popup brings the bar in with its input off. Closing it has to undo both, or
  // the round would go on with the bar on screen or the bar would stay dead to taps later.
  manager->openPopup(Id::REWARD);
  tick(5, 0.1f);
  EXPECT_TRUE(hud->showing());
  EXPECT_FALSE(hud->interactable());
  manager->closePopup(Id::REWARD);
  tick(5, 0.1f);
  EXPECT_FALSE(hud->showing());
  EXPECT_TRUE(hud->interactable());
}

// ---- Counters ------------------------------------------------------------------------------

TEST_F(Lobby, ARiseCountsUpInBlueAndAFallIsWrittenAtOnce) {
  auto& user = UserInfo::instance();
  // Set before entering, so the first count-up ends at 1,000 and is over when the rise below
  // begins.
  user.setCoins(1000);
  enterLobby();
  CoinDisplay* coins = hud->coinDisplay();
  const char* amount = "TopHUD/Bar/CoinDisplay/Amount";
  auto* text = engine::GameObject::findInScenes(amount)->getComponent<engine::ui::Text>();
  EXPECT_EQ(textOf(amount), "1,000");
  user.setCoins(1500);
  tick(5, 0.1f);  // 0.5 s: blue, still counting down the delay
  EXPECT_EQ(textOf(amount), "1,000");
  EXPECT_EQ(text->color(), CurrencyDisplay::RISE_COLOR);
  tick(11, 0.1f);  // 1.6 s
  EXPECT_EQ(textOf(amount), "1,500");
  EXPECT_EQ(coins->lastAmount(), 1500);
  // These ticks bring the total since the rise to 4.1 s, past the 1.75 + 2 = 3.75 s at which the
  // colour is back to white.
  tick(25, 0.1f);  // white again from 1.75 s, over 2 s
  EXPECT_EQ(text->color(), engine::Color::white());
  user.setCoins(900);
  // No tick comes before this check: a fall is written inside setCoins() itself.
  EXPECT_EQ(textOf(amount), "900");
}

TEST_F(Lobby, ANewValueStopsARunningCountUpOnEveryCounter) {
  auto& user = UserInfo::instance();
  enterLobby();
  // Pairs a counter's text with the setter that feeds it, so all four counters go through the same
  // sequence.
  struct Case {
    const char* path;
    std::function<void(int)> set;
  };
  const Case cases[] = {
      {"TopHUD/Bar/CoinDisplay/Amount", [&](int v) { user.setCoins(v); }},
      {"TopHUD/Bar/TicketDisplay/Amount", [&](int v) { user.setTickets(v); }},
      {"TopHUD/Bar/PowerupDisplay/Amount", [&](int v) { user.setPowerups(v); }},
      {"TopHUD/Bar/KeyDisplay/Amount", [&](int v) { user.setUnlocks(v); }},
  };
  for (const Case& c : cases) {
    // Gives every counter the same settled starting point, whatever the profile held before.
    c.set(100);
    tick(40, 0.1f);
    c.set(5000);
    tick(12, 0.1f);  // counting
    c.set(300);      // a spend in the middle of the count-up
    EXPECT_EQ(textOf(c.path), "300") << c.path;
    tick(40, 0.1f);
    // Read once more after 4 s, because a count-up that kept running would by now have written its
    // own target of 5,000 over the 300.
    EXPECT_EQ(textOf(c.path), "300") << c.path;
    // A rise during a rise ends on the newest value.
    c.set(1000);
    tick(12, 0.1f);
    c.set(2000);
    tick(40, 0.1f);
    EXPECT_EQ(textOf(c.path), "2,000") << c.path;
    // Back to the value the counter had before a rise, while it still counts.
    c.set(2600);
    tick(3, 0.1f);
    // 2,000 is also the amount from before this rise. A counter that compared it with that old
    // amount and saw no change would let the count-up run on to 2,600.
    c.set(2000);
    tick(40, 0.1f);
    EXPECT_EQ(textOf(c.path), "2,000") << c.path;
  }
}

TEST_F(Lobby, TheLevelMeterIsNeverLessThanAQuarterFull) {
  auto& user = UserInfo::instance();
  enterLobby();
  EXPECT_FLOAT_EQ(hud->levelDisplay()->fillTarget(), LevelDisplay::START_FILL_AMOUNT);
  user.setExperience(user.requiredXp() / 2);
  // An empty meter already stands at a quarter, and progress fills the other three quarters: half
  // the experience gives 0.25 + 0.375 = 0.625. The tolerance absorbs rounding when the required
  // amount is halved.
  EXPECT_NEAR(hud->levelDisplay()->fillTarget(), 0.25f + 0.75f * 0.5f, 0.01f);
  EXPECT_EQ(textOf("TopHUD/Bar/LevelDisplay/Star/Level"), "1");
}

TEST_F(Lobby, TheLowHintsGivePowerupsThePriority) {
  auto& user = UserInfo::instance();
  enterLobby();
  auto* powerups = hud->powerupDisplay();
  auto* keys = hud->keyDisplay();
  struct Case {
    int powerups, keys;
    bool powerupHint, keyHint;
  };
  // In the first row both amounts are low, but only the powerup hint appears. With 5 powerups the
  // key hint gets its turn, and with 5 of both neither shows.
  const Case cases[] = {{2, 1, true, false}, {5, 1, false, true}, {5, 5, false, false}};
  for (const Case& c : cases) {
    // Hints are switched off by hand before each row, so one left on by the row before cannot pass
    // for this row's result.
    powerups->lowNotif->setActive(false);
    keys->lowNotif->setActive(false);
    user.setPowerups(c.powerups);
    user.setUnlocks(c.keys);
    user.checkLowResources();
    EXPECT_EQ(powerups->lowNotif->activeSelf(), c.powerupHint) << c.powerups << "/" << c.keys;
    EXPECT_EQ(keys->lowNotif->activeSelf(), c.keyHint) << c.powerups << "/" << c.keys;
  }
}

// ---- Toasts --------------------------------------------------------------------------------

TEST_F(Lobby, ToastsQueueWithoutDuplicatesAndATapCutsOneShort) {
  enterLobby();
  // A goes on screen at once and never waits in the queue. The second B is dropped because an
  // equal text is already waiting; the second A is accepted because the first is on screen and not
  // in the queue. That leaves B, A, C.
  toast->showNotif("A");
  toast->showNotif("B");
  toast->showNotif("B");
  toast->showNotif("A");  // equal to the one on screen: shown again after it
  toast->showNotif("C");
  EXPECT_EQ(std::vector<std::string>(toast->queue().begin(), toast->queue().end()),
            (std::vector<std::string>{"B", "A", "C"}));
  EXPECT_EQ(widgets::text(toast->messageText.get()), "A");
  tick(2, 0.1f);
  toast->onClick();  // cut short; B follows for its full 4 s
  tick(4, 0.1f);
  EXPECT_EQ(widgets::text(toast->messageText.get()), "B");
  tick(40, 0.1f);
  // 4.6 s after the first toast B is still up. Had A's timer survived the tap, it would have run
  // out by now and cut B short.
  EXPECT_EQ(widgets::text(toast->messageText.get()), "B");
  tick(10, 0.1f);
  EXPECT_EQ(widgets::text(toast->messageText.get()), "A");
  // 20 s is ample for A and C, at 4 s each plus their transitions.
  tick(200, 0.1f);
  EXPECT_FALSE(toast->showing());
  EXPECT_TRUE(toast->queue().empty());
}

TEST_F(Lobby, ToastsStaySilentWhileInGameNoticesAreOff) {
  UserInfo::instance().removePushNotifFlag(data::PushNotifFlags::IN_GAME);
  // With the flag off the notice is dropped as it is raised and not held back, so turning the flag
  // on again finds an empty queue.
  toast->showNotif("Boost expired");
  EXPECT_FALSE(toast->showing());
  UserInfo::instance().addPushNotifFlag(data::PushNotifFlags::IN_GAME);
  tick(10, 0.1f);
  EXPECT_FALSE(toast->showing());  // nothing from the past
  EXPECT_TRUE(toast->queue().empty());
}

// ---- Tutorial ------------------------------------------------------------------------------

TEST_F(Lobby, TutorialFlagsSaveOnlyWhenABitIsNew) {
  auto& user = UserInfo::instance();
  EXPECT_TRUE(Ftux::shouldShow(Ftux::MessageFlags::CARD_SELECT_WELCOME));
  // Plays() goes up by one with a save, so it serves here as a count of saves.
  int plays = user.Plays();
  Ftux::markComplete(Ftux::MessageFlags::CARD_SELECT_WELCOME);
  EXPECT_EQ(user.Plays(), plays + 1);
  EXPECT_FALSE(Ftux::shouldShow(Ftux::MessageFlags::CARD_SELECT_WELCOME));
  Ftux::markComplete(Ftux::MessageFlags::CARD_SELECT_WELCOME);
  EXPECT_EQ(user.Plays(), plays + 1);
  // One unset bit among several is enough to show.
  EXPECT_TRUE(Ftux::shouldShow(static_cast<Ftux::MessageFlags>(2 | 4)));
  Ftux::markAllComplete();
  // 32759 is 32767 - 8: the fifteen low bits without the one worth 8. VIP_POPUP still shows
  // afterwards, so it has a bit that is not in this value. Marking them all does not save by
  // itself either, as the unchanged count below shows.
  EXPECT_EQ(user.collections.ftuxFlags, 32759);
  EXPECT_TRUE(Ftux::shouldShow(Ftux::MessageFlags::VIP_POPUP));
  EXPECT_EQ(user.Plays(), plays + 1);
}

class Tutorial : public Lobby {
 protected:
  // Null when the tutorial popup is not open, which is how the tests see that it has closed.
  Ftux* popup() const { return manager->getOpenPopup<Ftux>(Id::FTUX); }
  // Completion appends the message's text to the log, so the log gives both which messages
  // completed and in what order. The log is captured by pointer and must outlive the message's
  // stay in the queue.
  Ftux::Message message(const std::string& text, std::vector<std::string>* log) {
    auto m = std::make_shared<Ftux::FtuxMessage>();
    m->message = text;
    m->onComplete = [log, text] { log->push_back(text); };
    return m;
  }
};

TEST_F(Tutorial, MessagesTypeOutAndATapFirstCompletesThenCloses) {
  enterLobby();
  std::vector<std::string> done;
  auto first = message("Hello there, player!", &done);
  Ftux::queueMessage(first, false);
  Ftux::queueMessage(first, false);  // the same record again
  EXPECT_EQ(Ftux::messageQueue().size(), 1u);
  // 0.1 s is enough for the popup to open but not for the text to finish typing.
  tick(2, 0.05f);
  ASSERT_NE(popup(), nullptr);
  EXPECT_FALSE(popup()->skipButton->activeSelf());  // a single message
  EXPECT_FALSE(popup()->fullyShowingMessage());
  Ftux::queueMessage(message("Second", &done), false);
  EXPECT_TRUE(popup()->skipButton->activeSelf());  // from the moment a second waits
  popup()->onClick();
  EXPECT_TRUE(popup()->fullyShowingMessage());
  EXPECT_TRUE(done.empty());
  EXPECT_EQ(widgets::text(popup()->messageText.get()), "Hello there, player!");
  // With the text fully shown, this tap ends the message, and onComplete runs inside the call; the
  // log is checked without a tick in between.
  popup()->onClick();
  EXPECT_EQ(done, (std::vector<std::string>{"Hello there, player!"}));
  // Half a second lets the next message type itself out without a tap, so the single tap that
  // follows already closes it.
  tick(10, 0.05f);
  EXPECT_TRUE(popup()->fullyShowingMessage());
  EXPECT_EQ(widgets::text(popup()->messageText.get()), "Second");
  popup()->onClick();
  tick(10, 0.1f);
  EXPECT_EQ(popup(), nullptr);
  EXPECT_EQ(done.size(), 2u);
}

TEST_F(Tutorial, SkipCompletesOnlyTheMessageOnScreen) {
  enterLobby();
  std::vector<std::string> done;
  for (const char* t : {"one", "two", "three"}) Ftux::queueMessage(message(t, &done), false);
  tick(2, 0.05f);
  ASSERT_NE(popup(), nullptr);
  // onComplete runs for "one" alone. The two waiting messages leave the queue without it, so
  // nothing that hangs on their completion will happen.
  popup()->onSkipClick();
  tick(10, 0.1f);
  EXPECT_EQ(done, (std::vector<std::string>{"one"}));
  EXPECT_TRUE(Ftux::messageQueue().empty());
  EXPECT_EQ(popup(), nullptr);
}

TEST_F(Tutorial, AStateChangeDropsEveryMessageWithoutCompletingAny) {
  enterLobby();
  std::vector<std::string> done;
  for (const char* t : {"one", "two"}) Ftux::queueMessage(message(t, &done), false);
  tick(2, 0.05f);
  ASSERT_NE(popup(), nullptr);
  // Unlike a skip, leaving the lobby state does not complete even the message on screen.
  game->switchState(State::WAITING_ROOM);
  tick(10, 0.1f);
  EXPECT_TRUE(done.empty());
  EXPECT_TRUE(Ftux::messageQueue().empty());
  EXPECT_EQ(popup(), nullptr);
}

TEST_F(Tutorial, TheLobbyTourWalksElevenControlsOnlyInTheLobby) {
  // Called before the lobby has been entered, where it must queue nothing.
  Ftux::showLobbyFTUX();
  EXPECT_TRUE(Ftux::messageQueue().empty());
  enterLobby();
  Ftux::showLobbyFTUX();
  // An assertion and not an expectation, because the indexes below go up to 10 and would run past
  // the end of a shorter queue.
  ASSERT_EQ(Ftux::messageQueue().size(), 11u);
  const auto& q = Ftux::messageQueue();
  // The samples cover both parts of the tour: steps 0 and 4 point at controls of the top bar,
  // steps 5 and 10 at controls of the lobby itself.
  EXPECT_EQ(q[0]->arrowPos.get(), hud->levelDisplay()->gameObject());
  EXPECT_EQ(q[0]->position, Ftux::Position::BOTTOM);
  EXPECT_EQ(q[4]->arrowPos.get(), hud->keyDisplay()->gameObject());
  EXPECT_EQ(q[5]->arrowPos.get(), lobby->userDisplayButton());
  EXPECT_EQ(q[5]->position, Ftux::Position::TOP);
  EXPECT_EQ(q[10]->arrowPos.get(), lobby->collectButton());
  EXPECT_EQ(q[10]->message, "Collect your free tickets here, free tickets are available every day!");
  tick(3, 0.05f);
  ASSERT_NE(popup(), nullptr);
  EXPECT_TRUE(popup()->arrow->activeSelf());
  EXPECT_TRUE(popup()->skipButton->activeSelf());
  EXPECT_LT(popup()->messageRect->rectTransform().anchoredPosition().y, 0.0f);  // BOTTOM
}

}  // namespace
// ---- Boost timers, the unlimited-powerups countdown and their toasts ------------------------

class LobbyWithBoosts : public Lobby {
 protected:
  using BoostType = progression::BoostManager::BoostType;
  void SetUp() override {
    Lobby::SetUp();
    // Before the first frame: the bar and the toast subscribe when they start.
    boosts = std::make_unique<progression::BoostManager>();
    // The clock reads the member on each call, so a test moves time by changing now. tick()
    // advances frames but not this clock, which keeps the expected timer texts exact.
    engine::setWallClock([this] { return now; });
  }
  void TearDown() override {
    // The clock captures the fixture, so it is taken out first. The boost manager is destroyed
    // after the base teardown, so whatever that runs can still find it.
    engine::setWallClock(nullptr);
    Lobby::TearDown();
    boosts.reset();
  }
  // Has to match the toast's markup character for character, including the line break before the
  // last words.
  static std::string expiredToast(const std::string& name) {
    return "<color=yellow><size=+5><b>" + name + "</b></size></color>\nhas expired!";
  }
  double now = 1'800'000'000'000.0;  // a whole second
  std::unique_ptr<progression::BoostManager> boosts;
};

TEST_F(LobbyWithBoosts, TimeCountsFromNowOrFromTheBoostsEnd) {
  auto& c = UserInfo::instance().collections;
  std::vector<std::pair<BoostType, int>> added;
  boosts->BoostTimeAddedEvent.add(this, [&](BoostType t, int minutes) { added.emplace_back(t, minutes); });
  boosts->addMinutesByType(BoostType::DOUBLE_XP, 10, false);
  // End times are Unix milliseconds: 10 minutes are 600'000. The next 5 minutes are added to that
  // end and give 900'000, and overwriting with 1 minute starts over from now at 60'000.
  EXPECT_EQ(c.dXPTi, now + 600'000);
  boosts->addMinutesByType(BoostType::DOUBLE_XP, 5, false);
  EXPECT_EQ(c.dXPTi, now + 900'000) << "a running boost goes on from its end";
  boosts->addMinutesByType(BoostType::DOUBLE_XP, 1, true);
  EXPECT_EQ(c.dXPTi, now + 60'000) << "overwrite counts from now";
  boosts->addMinutesByType(BoostType::ACHIEVEMENT_RESET, 5, false);
  EXPECT_EQ(added.size(), 3u) << "a kind without a timer changes nothing";
  EXPECT_TRUE(boosts->activeByType(BoostType::DOUBLE_XP));
  EXPECT_FALSE(boosts->activeByType(BoostType::INVALID));

  c.uPTi = now + 90'250;
  // The timer drops the part second and then adds a full one: 90.25 s becomes 90 and then 91. This
  // is not plain rounding up, since exactly 90 s gives 91 as well. The timer texts checked further
  // down are one second ahead for this reason.
  EXPECT_EQ(ui::Utils::ConvertToUnixTimestamp(boosts->timerByType(BoostType::UNLIMITED_POWERUPS)), now + 91'000);
  c.uPTi = now + 90'000;
  EXPECT_EQ(ui::Utils::ConvertToUnixTimestamp(boosts->timerByType(BoostType::UNLIMITED_POWERUPS)), now + 91'000);

  // Display names do not follow the enum names: EXTRA_CASH reads "Extra Coins". INVALID and COUNT
  // give an empty string.
  struct Name {
    BoostType type;
    const char* name;
  } names[] = {{BoostType::ACHIEVEMENT_RESET, "Achievement Reset"}, {BoostType::UNLIMITED_POWERUPS, "Unlimited Powerups"},
               {BoostType::EXTRA_CASH, "Extra Coins"}, {BoostType::EXTRA_BUDDY_POINTS, "Double Buddy Points"},
               {BoostType::INVALID, ""}, {BoostType::COUNT, ""}};
  for (const auto& n : names)
    EXPECT_EQ(progression::BoostManagerExtensions::toString(n.type), n.name) << static_cast<int>(n.type);
}

TEST_F(LobbyWithBoosts, EndedBoostsClearAndReportThemselvesWithAToastOnlyWhenAsked) {
  enterLobby();
  auto& c = UserInfo::instance().collections;
  // Three cases side by side: already over, ending at exactly this moment, and still running for a
  // minute. The second counts as ended, so the comparison includes the end time itself.
  c.dXPTi = now - 1;
  c.eCTi = now;  // ends at this very moment
  c.aDTi = now + 60'000;
  std::vector<std::pair<BoostType, bool>> expired;
  boosts->BoostExpiredEvent.add(this, [&](BoostType t, bool toast) { expired.emplace_back(t, toast); });
  int savesBefore = UserInfo::instance().plays;
  boosts->checkExpirations(true);
  EXPECT_EQ(expired, (std::vector<std::pair<BoostType, bool>>{{BoostType::DOUBLE_XP, true}, {BoostType::EXTRA_CASH, true}}));
  EXPECT_EQ(c.dXPTi, 0);
  EXPECT_EQ(c.eCTi, 0);
  EXPECT_EQ(c.aDTi, now + 60'000);
  // Two boosts ended in one check, but the profile is saved once for both.
  EXPECT_EQ(UserInfo::instance().plays, savesBefore + 1);
  EXPECT_TRUE(toast->showing());
  // The first expiry takes the screen and the second waits behind it, in the order in which they
  // were reported.
  EXPECT_EQ(widgets::text(toast->messageText.get()), expiredToast("Double XP"));
  EXPECT_EQ(toast->queue(), std::deque<std::string>{expiredToast("Extra Coins")});

  // Without the toast flag the expiry is still reported, but the toast stays as it is; with
  // nothing ended nothing is saved.
  c.aDTi = now - 1;
  boosts->checkExpirations(false);
  EXPECT_EQ(expired.back(), (std::pair<BoostType, bool>{BoostType::AUTO_DAUB, false}));
  EXPECT_EQ(toast->queue().size(), 1u);
  // The boost that ended was dealt with by the call before, so the next check finds nothing and
  // must leave the save count alone.
  int saves = UserInfo::instance().plays;
  boosts->checkExpirations(true);
  EXPECT_EQ(UserInfo::instance().plays, saves);
}

TEST_F(LobbyWithBoosts, TheUnlimitedPowerupsTimerCountsDownAndItsEndRaisesAToast) {
  auto& c = UserInfo::instance().collections;
  c.uPTi = now + 65'000;
  enterLobby();
  PowerupDisplay* powerups = hud->powerupDisplay();
  ASSERT_TRUE(powerups->boostActive());
  EXPECT_TRUE(powerups->_unlimitedPowerupTimerText->activeSelf());
  EXPECT_TRUE(powerups->_unlimitedPowerupsIcon->activeSelf());
  // 65 s remain, and the timer's extra second makes it 66, shown as 01:06. The frames spent
  // entering the lobby do not count, because the clock stands still.
  EXPECT_EQ(textOf("TopHUD/Bar/PowerupDisplay/UnlimitedTimer/Text"), "01:06");
  now += 20'000;
  // 1.2 s of frames give the display time to redraw. 45 s remain, so it reads 00:46.
  tick(12, 0.1f);
  EXPECT_EQ(textOf("TopHUD/Bar/PowerupDisplay/UnlimitedTimer/Text"), "00:46");

  // 70 s have now passed in all, 5 more than the boost had. The test calls no expiry check itself:
  // the running scene has to notice the end, clear the stored time and raise the toast.
  now += 50'000;
  tick(12, 0.1f);
  EXPECT_EQ(c.uPTi, 0);
  EXPECT_FALSE(powerups->boostActive());
  EXPECT_FALSE(powerups->_unlimitedPowerupTimerText->activeSelf());
  EXPECT_FALSE(powerups->_unlimitedPowerupsIcon->activeSelf());
  EXPECT_EQ(widgets::text(toast->messageText.get()), expiredToast("Unlimited Powerups"));

  // Time added while in the lobby brings the timer back at once.
  boosts->addMinutesByType(BoostType::UNLIMITED_POWERUPS, 30, false);
  tick(1);
  EXPECT_TRUE(powerups->_unlimitedPowerupTimerText->activeSelf());
  EXPECT_EQ(textOf("TopHUD/Bar/PowerupDisplay/UnlimitedTimer/Text"), "30:01");
}

TEST_F(Lobby, NoBoostManagerLeavesTheTimerHidden) {
  // This test uses the plain Lobby fixture, which creates no BoostManager, so an end time on the
  // profile must not be enough to show the timer.
  UserInfo::instance().collections.uPTi = 1;
  enterLobby();
  EXPECT_FALSE(hud->powerupDisplay()->boostActive());
  EXPECT_FALSE(hud->powerupDisplay()->_unlimitedPowerupTimerText->activeSelf());
}

// ---- Live-event icons on the tiles -----------------------------------------------------------

class LobbyWithEvents : public Lobby {
 protected:
  void TearDown() override {
    // The event manager is a singleton, so its live events would otherwise turn up on the tiles of
    // the next test.
    events::EventManager::dropInstance();
    Lobby::TearDown();
  }
  /// An event of `type` in the rooms named (comma-separated; empty: every room) whose window
  /// runs from `startOffset` to `endOffset` milliseconds around now.
  static events::EventContext event(const std::string& name, events::EventType type, const std::string& targets,
                                    double startOffset = -3'600'000, double endOffset = 3'600'000) {
    events::EventContext e;
    e.name = name;
    e.type = type;
    e.targets = targets;
    data::Condition window;
    // Taken from the clock that Condition itself offers, not from another time source. The default
    // window reaches one hour, 3'600'000 ms, to either side, so a slow test run does not fall out
    // of it.
    double now = data::Condition::nowUnixMs();
    window.utcStartAt = now + startOffset;
    window.utcEndAt = now + endOffset;
    e.conditions.push_back(window);
    return e;
  }
  // Gives 0 both for a tile without icons and for a room without a tile, which is why the table
  // test below asserts the tile first.
  int shownIcons(int room) const {
    LocationDisplayItem* t = tile(room);
    int n = 0;
    if (t)
      for (auto& icon : t->_eventIcons)
        if (icon && icon->gameObject()->activeSelf()) ++n;
    return n;
  }
};

TEST_F(LobbyWithEvents, TilesShowTheRunningBoardEventsOfTheirRoomUpToTheirSlots) {
  using T = events::EventType;
  // This local hides the fixture's PopupManager of the same name for the rest of the test.
  auto& manager = events::EventManager::instance();
  manager.liveEvents() = {
      event("dice", T::Tycoon, "BINGO_ACADEMY"),
      event("eggs", T::Hatch, "BINGO_ACADEMY, HOTSPRINGS"),
      event("sale", T::Sales, "BINGO_ACADEMY"),                              // no board in the rooms
      event("old", T::DaubCollect, "HOTSPRINGS", -7'200'000, -3'600'000),    // over
      event("soon", T::DaubCollect, "HOTSPRINGS", 3'600'000, 7'200'000),     // not yet
      event("everywhere", T::DaubCollect, ""),
  };
  enterLobby();
  // Room 15 gets dice, eggs and everywhere; room 1 gets eggs and everywhere, since old and soon
  // are outside their windows; room 2 is named by no event and gets everywhere alone.
  struct Case {
    int room;
    int icons;
  } cases[] = {{15, 3}, {1, 2}, {2, 1}};
  for (const auto& c : cases) {
    ASSERT_NE(tile(c.room), nullptr) << c.room;
    EXPECT_EQ(shownIcons(c.room), c.icons) << "room " << c.room;
  }
  // Three slots: the academy's first three events in table order, the one beyond left out.
  manager.liveEvents().push_back(event("more", T::Tycoon, "BINGO_ACADEMY"));
  // The order matters: the table of events per room is rebuilt first, and the tiles then bind
  // their icons from it.
  manager.updateEventLocations();
  lobby->ReBindEventIcons();
  EXPECT_EQ(shownIcons(15), 3);
  EXPECT_EQ(tile(15)->_eventIcons[0]->eventName(), "dice");
  EXPECT_EQ(tile(15)->_eventIcons[1]->eventName(), "eggs");
  EXPECT_EQ(tile(15)->_eventIcons[2]->eventName(), "everywhere");

  // The events' table is rebuilt with the tiles: an event that ends leaves its rooms.
  manager.liveEvents().clear();
  lobby->init(catalogue->locations(), true, false);
  EXPECT_EQ(shownIcons(15), 0);
}

TEST_F(LobbyWithEvents, AnEventWhoseContentBecomesActiveRedrawsTheTiles) {
  enterLobby();
  auto& manager = events::EventManager::instance();
  manager.liveEvents() = {event("dice", events::EventType::Tycoon, "HOTSPRINGS")};
  // The event was put in the list after the tiles were bound, so nothing shows yet. The test makes
  // no rebuild call of its own: the invoke below has to refresh both the table and the icons.
  ASSERT_EQ(shownIcons(1), 0);
  manager.EventContentBecameActiveEvent.invoke(manager.liveEvents().front());
  EXPECT_EQ(shownIcons(1), 1);
}

}  // namespace com::ostrevan::system
