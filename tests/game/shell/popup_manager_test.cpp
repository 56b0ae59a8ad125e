/*
 * Pins down how the popup manager loads, keeps, queues and closes popups, using a probe popup in
 * place of real ones. Builders are registered once for the whole program, while the manager, the
 * log and the build counter start afresh for each test. The probe's overrides and the manager's
 * events write to one shared log, so tests can compare the order of calls. Loading takes frames,
 * so a first open is followed by ticks, whereas a popup already kept opens within the call.
 */
#include "game/shell/popup_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/shell/feature_hooks.h"
#include "game/shell/load_popup.h"
#include "tests/support/engine_fixture.h"

namespace com::ostrevan::system {
namespace {

using Id = PopupManager::PopupId;

// Shared by the probes and the event listeners, so entries from both appear in the order they
// happened. SetUp clears it.
std::vector<std::string> g_log;

// Logs before passing the call on, so a "close" line stands ahead of whatever the base class
// triggers, such as the "closed" event.
class ProbePopup : public Popup {
 public:
  void reset() override {
    g_log.push_back("reset " + std::to_string(context().popupId()));
    Popup::reset();
  }
  void close() override {
    g_log.push_back("close " + std::to_string(context().popupId()));
    Popup::close();
  }
};

// Counts real constructions, which tells a reused popup from a rebuilt one: reuse leaves the
// number unchanged.
int g_builds = 0;
engine::GameObject* buildProbe(engine::GameObject* parent) {
  ++g_builds;
  engine::GameObject* root = engine::GameObject::create("Probe", parent);
  root->addComponent<ProbePopup>();
  return root;
}

// The defaults describe a plain popup that close-all may close and that has no memory demand. Each
// row gets its own path made from its id.
PopupContext row(Id id, bool closeAllOnOpen, bool ignoreCloseAll = false, int minMemory = 0) {
  PopupContext c("Tests/" + std::to_string(static_cast<int>(id)), static_cast<int>(id));
  c.setCloseAllOnOpen(closeAllOnOpen);
  c.setIgnoreCloseAll(ignoreCloseAll);
  c.setMinSystemMemory(minMemory);
  return c;
}

// Test popups: SHOP closes the others when it opens; TEAMS_AND_BUDDIES, MAILBOX and STAMPS open on top;
// CHEAT ignores close-all; the transient overlays; DAILY_SPIN wants more memory than the device has.
const bool kRegistered = [] {
  // Runs during static initialisation, before any test body, and the entries serve every manager
  // created later.
  PopupManager::registerPopup(row(Id::SHOP, true), buildProbe);
  PopupManager::registerPopup(row(Id::TEAMS_AND_BUDDIES, false), buildProbe);
  PopupManager::registerPopup(row(Id::MAILBOX, false), buildProbe);
  PopupManager::registerPopup(row(Id::STAMPS, false), buildProbe);
  PopupManager::registerPopup(row(Id::CHEAT, false, true), buildProbe);
  PopupManager::registerPopup(row(Id::ITEM_INFO, false), buildProbe);
  PopupManager::registerPopup(row(Id::LOADING_AD, false), buildProbe);
  // 8192 is above the 2048 the fixture reports, which puts this popup under the low-memory rule.
  PopupManager::registerPopup(row(Id::DAILY_SPIN, false, false, 8192), buildProbe);
  return true;
}();

class PopupQueueRules : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_log.clear();
    g_builds = 0;
    // A fixed figure keeps the memory rule independent of the machine running the tests.
    PopupManager::setSystemMemorySource([] { return 2048; });
    engine::GameObject* root = engine::GameObject::create("PopupManager");
    manager = root->addComponent<PopupManager>();
    manager->PopupOpenedEvent.add(this, [](int id) { g_log.push_back("opened " + std::to_string(id)); });
    manager->PopupClosedEvent.add(this, [](int id) { g_log.push_back("closed " + std::to_string(id)); });
  }
  void TearDown() override {
    FeatureHooks::instance() = saved;
    EngineTest::TearDown();
  }
  // Copied when the fixture object is constructed, before a test can replace a hook, and put back
  // in TearDown.
  FeatureHooks saved = FeatureHooks::instance();

  /// Opens a popup and lets its load finish.
  Popup* open(Id id) {
    // Remains null if the load fails or has not finished after the two frames, so callers can
    // check for that.
    Popup* got = nullptr;
    manager->openPopup<Popup>(id, [&got](Popup* p) { got = p; });
    tick(2);
    return got;
  }
  // Keeps the manager's own list order, which lets tests check the order as well as the members.
  std::vector<int> openIds() const {
    std::vector<int> ids;
    for (Popup* p : manager->openPopups()) ids.push_back(p->context().popupId());
    return ids;
  }

  PopupManager* manager = nullptr;
};

TEST_F(PopupQueueRules, LoadsOnFirstUseBehindTheSpinnerThenReusesTheKeptPopup) {
  int calls = 0;
  manager->openPopup<ProbePopup>(Id::TEAMS_AND_BUDDIES, [&calls](ProbePopup*) { ++calls; });
  // Adding 100 makes a wrongly kept callback visible: the expected count is 1, and running both
  // would give 101.
  manager->openPopup<ProbePopup>(Id::TEAMS_AND_BUDDIES, [&calls](ProbePopup*) { calls += 100; });  // still loading: dropped
  ASSERT_EQ(manager->loadingPopups().size(), 1u);
  EXPECT_NE(manager->getOpenPopup(Id::POPUP_LOAD), nullptr) << "the spinner shows while loading";
  tick(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(g_builds, 1);
  EXPECT_TRUE(manager->loadingPopups().empty());
  EXPECT_EQ(manager->getOpenPopup(Id::POPUP_LOAD), nullptr);
  // 27 is the number behind TEAMS_AND_BUDDIES. The other numbers in these checks are likewise the
  // enum values of the popups just opened.
  EXPECT_EQ(openIds(), std::vector<int>({27}));

  Popup* settings = manager->getOpenPopup(Id::TEAMS_AND_BUDDIES);
  manager->closePopup(settings);
  EXPECT_TRUE(manager->openPopups().empty());
  EXPECT_EQ(manager->getLoadedPopup(Id::TEAMS_AND_BUDDIES), settings) << "kept for reuse";
  EXPECT_FALSE(settings->active());

  g_log.clear();
  manager->openPopup<Popup>(Id::TEAMS_AND_BUDDIES);
  EXPECT_EQ(g_builds, 1) << "reopening builds nothing";
  EXPECT_TRUE(settings->active());
  // No tick comes before this check, so a kept popup must open within the call. The log also shows
  // that reopening does not call reset().
  EXPECT_EQ(g_log, std::vector<std::string>({"opened 27"}));

  g_log.clear();
  Popup* again = nullptr;
  manager->openPopup<Popup>(Id::TEAMS_AND_BUDDIES, [&again](Popup* p) { again = p; });
  EXPECT_EQ(again, settings) << "an open popup is handed over as it is";
  EXPECT_TRUE(g_log.empty()) << "and raises no event";
}

TEST_F(PopupQueueRules, QueueOpensAtOnceOnlyWhenNothingIsOpenLoadingOrQueued) {
  manager->queuePopup<Popup>(Id::TEAMS_AND_BUDDIES);
  EXPECT_EQ(manager->loadingPopups().size(), 1u) << "nothing open: opens at once";
  manager->queuePopup<Popup>(Id::MAILBOX);
  manager->queuePopup<Popup>(Id::STAMPS);
  manager->queuePopup<Popup>(Id::MAILBOX);
  // The first request went straight to loading, so the three waiting are MAILBOX, STAMPS and
  // MAILBOX again.
  EXPECT_EQ(manager->queue().size(), 3u) << "the same id may wait twice";
  tick(2);
  // The spinner closed when loading ended. Had that counted as an ordinary close, MAILBOX would be
  // open as well.
  EXPECT_EQ(openIds(), std::vector<int>({27})) << "the loading popup's close serves nothing";

  manager->closePopup(Id::TEAMS_AND_BUDDIES);
  tick(2);
  EXPECT_EQ(openIds(), std::vector<int>({43}));
  manager->closePopup(Id::MAILBOX);
  tick(2);
  EXPECT_EQ(openIds(), std::vector<int>({25}));
  // The second MAILBOX entry is now at the front and its popup was built earlier, so it is open
  // without a tick.
  manager->closePopup(Id::STAMPS);
  EXPECT_EQ(openIds(), std::vector<int>({43})) << "a kept popup reopens in the same frame";
  EXPECT_TRUE(manager->queue().empty());
}

// Each row opens one popup, queues MAILBOX behind it, closes the first and looks at whether
// MAILBOX came up.
TEST_F(PopupQueueRules, WhichClosesServeTheQueue) {
  struct Case {
    const char* what;
    Id closing;
    bool forced;
    bool serves;
  };
  const Case cases[] = {
      {"a screen popup", Id::TEAMS_AND_BUDDIES, false, true},
      {"a force-closed popup", Id::TEAMS_AND_BUDDIES, true, false},
      {"the item-info panel", Id::ITEM_INFO, false, false},
      {"the loading advert", Id::LOADING_AD, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Popup* p = open(c.closing);
    ASSERT_NE(p, nullptr);
    manager->queuePopup<Popup>(Id::MAILBOX);
    ASSERT_EQ(manager->queue().size(), 1u);
    // Set by hand so that closing a single popup behaves like one closed as part of a close-all.
    p->isForceClosing = c.forced;
    manager->closePopup(p);
    tick(2);
    // Both checks follow the same flag: a serving close opens MAILBOX and empties the queue, any
    // other leaves it waiting.
    EXPECT_EQ(manager->getOpenPopup(Id::MAILBOX) != nullptr, c.serves);
    EXPECT_EQ(manager->queue().empty(), c.serves);
    // Clean slate for the next case.
    manager->closeAll();
    tick(12, 0.1f);
    // After a close that served nothing, MAILBOX is still queued. An ordinary open and close of a
    // screen popup takes it out, and closeAll() then removes it from the screen.
    while (!manager->queue().empty()) {
      open(Id::TEAMS_AND_BUDDIES);
      manager->closePopup(Id::TEAMS_AND_BUDDIES);
      tick(2);
      manager->closeAll();
    }
    // The popup object is kept by the manager and used again by later rows and their clean-up, so
    // the flag must not carry over.
    p->isForceClosing = false;
  }
}

TEST_F(PopupQueueRules, CloseAllClosesFromTheLastOpenedAndServesNoQueue) {
  open(Id::TEAMS_AND_BUDDIES);
  open(Id::MAILBOX);
  open(Id::CHEAT);
  open(Id::STAMPS);
  // This makes MAILBOX refuse to close, a different reason for surviving than CHEAT's ignore
  // setting.
  manager->getOpenPopup(Id::MAILBOX)->canClose = false;
  manager->queuePopup<Popup>(Id::ITEM_INFO);
  g_log.clear();
  manager->closeAll();
  std::vector<std::string> closes;
  // The space after "close" matters: it picks the probe's own lines and skips the "closed" lines
  // written by the event.
  for (const auto& line : g_log)
    if (line.rfind("close ", 0) == 0) closes.push_back(line);
  // Opened as 27, 43, 35, 25 and walked backwards: 25 closes, 35 and 43 stay, then 27 closes.
  EXPECT_EQ(closes, std::vector<std::string>({"close 25", "close 27"})) << "CHEAT ignores it; MAILBOX cannot close";
  EXPECT_EQ(openIds(), std::vector<int>({43, 35}));
  EXPECT_EQ(manager->queue().size(), 1u) << "forced closes serve nothing";
}

TEST_F(PopupQueueRules, OpeningAClosingPopupClosesTheOthersFirstEvenWhileItLoads) {
  open(Id::TEAMS_AND_BUDDIES);
  open(Id::MAILBOX);
  manager->openPopup<Popup>(Id::SHOP);
  // Checked before any frame runs: the other two are already gone and only the spinner, 19, is
  // open while SHOP loads.
  EXPECT_EQ(openIds(), std::vector<int>({19})) << "the spinner takes over the close-all setting";
  tick(2);
  EXPECT_EQ(openIds(), std::vector<int>({6}));
}

TEST_F(PopupQueueRules, SmallDevicesRebuildBigPopupsOnEveryUse) {
  Popup* spin = open(Id::DAILY_SPIN);
  ASSERT_NE(spin, nullptr);
  // row() never sets this flag, so it must come from comparing the 8192 demand with the reported
  // 2048.
  EXPECT_TRUE(spin->context().destroyOnClose());
  // The handle turns false once its object is destroyed. The raw pointer must not be used after
  // the close.
  engine::Handle<Popup> handle(spin);
  manager->closePopup(spin);
  EXPECT_FALSE(handle) << "destroyed on close";
  EXPECT_EQ(manager->getLoadedPopup(Id::DAILY_SPIN), nullptr);
  tick();
  open(Id::DAILY_SPIN);
  EXPECT_EQ(g_builds, 2);
}

TEST_F(PopupQueueRules, AFailedLoadLeavesTheLoadingListHidesTheSpinnerAndLetsTheQueueGoOn) {
  // Opening and closing it once leaves a kept copy, so later it can come from the queue without a
  // load of its own.
  open(Id::TEAMS_AND_BUDDIES);
  manager->closePopup(Id::TEAMS_AND_BUDDIES);
  std::vector<int> failed;
  manager->PopupLoadFailedEvent.add(this, [&failed](int id) { failed.push_back(id); });
  manager->openPopup<Popup>(Id::KEYS_HELP);  // nothing builds this one
  manager->queuePopup<Popup>(Id::TEAMS_AND_BUDDIES);
  // The failing popup still counts as loading here, so the request has to wait.
  EXPECT_EQ(manager->queue().size(), 1u);
  tick(2);
  EXPECT_EQ(failed, std::vector<int>({55}));
  EXPECT_TRUE(manager->loadingPopups().empty());
  EXPECT_EQ(openIds(), std::vector<int>({27})) << "spinner gone, queue served";
}

TEST_F(PopupQueueRules, RefusesIdsOutsideTheTable) {
  // One flag serves both calls, since neither an id past the end nor a negative one may reach its
  // callback.
  bool called = false;
  manager->openPopup<Popup>(59, [&called](Popup*) { called = true; });
  manager->openPopup<Popup>(-1, [&called](Popup*) { called = true; });
  tick(2);
  EXPECT_FALSE(called);
  EXPECT_TRUE(manager->openPopups().empty());
  EXPECT_TRUE(manager->loadingPopups().empty());
}

TEST_F(PopupQueueRules, ScreenPopupsAreReportedAsViewedScreens) {
  std::vector<std::string> screens;
  FeatureHooks::instance().logViewUIScreen = [&screens](const std::string& s) { screens.push_back(s); };
  manager->openPopup<Popup>(Id::SHOP);
  manager->openPopup<Popup>(Id::ITEM_INFO);
  manager->openPopup<Popup>(static_cast<int>(Id::TEAMS_AND_BUDDIES));  // the open by number reports nothing
  // SHOP is reported at the request, before it has loaded. ITEM_INFO is opened by enum too but
  // does not count as a screen.
  EXPECT_EQ(screens, std::vector<std::string>({"SHOP"}));
}

}  // namespace
}  // namespace com::ostrevan::system
