/*
 * Drives the download popup through its life: opening, sending its request, showing progress, then
 * confirming or cancelling. A typical test builds a request with roomRequest, hands it to openFor
 * and ticks simulated time, since the popup sends only once it has appeared. OnProgress is mostly
 * called by hand, which gives exact shares without depending on transfer timing; one test lets a
 * real transfer run instead. The counter confirmed tells going on from merely closing.
 */
#include "game/content/download_progress_popup.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/shell/shell_widgets.h"
#include "platform/crypto/md5.h"
#include "tests/game/content/cache_fixture.h"

namespace content = com::ostrevan::content;
using content::CacheManager;
using content::DownloadProgressPopup;
using com::ostrevan::system::PopupManager;
namespace widgets = com::ostrevan::system::widgets;

namespace {

class ProgressPopup : public contentfixtures::CacheTest {
 protected:
  // Looks the popup up afresh on every call, so the result turns null once it has closed; header()
  // and other direct uses need it open.
  DownloadProgressPopup* popup() const {
    return popups->getOpenPopup<DownloadProgressPopup>(PopupManager::PopupId::DOWNLOAD_PROGRESS);
  }
  std::string header() const { return widgets::text(popup()->_headerText.get()); }
  // A room request through the cache, unsent, as the card selection makes it.
  com::ostrevan::server::ServerRequestPtr roomRequest(const std::string& body, bool* stored = nullptr) {
    store.put("/room.pkg", body);
    // The checksum comes from the very bytes put in the store, so the two agree. The lambda copies
    // the stored pointer, so the flag must outlive the request.
    return cache->downloadLevel("Candy Land", store.url("/room.pkg"), platform::crypto::md5Hex(body), [stored] {
      if (stored) *stored = true;
    });
  }
  void openFor(com::ostrevan::server::ServerRequestPtr request) {
    DownloadProgressPopup::open(request, "<color=white>downloading</color> <color=yellow>Candy Land</color>",
                                "You'll be able to play this level offline when it's done! (:", "Let's play!", "",
                                [this] { ++confirmed; });
    // Three ticks make 0.06 s: enough for the popup to exist, too short for it to have appeared
    // and sent its request.
    tick(3, 0.02f);
  }
  int confirmed = 0;
};

TEST_F(ProgressPopup, WithoutARequestItClosesAtOnceAndNeverConfirms) {
  openFor(nullptr);
  tick(20, 0.05f);
  EXPECT_EQ(popup(), nullptr);
  EXPECT_EQ(confirmed, 0);
}

TEST_F(ProgressPopup, SendsTheRequestOnceShownAndShowsTheShareInItsHeader) {
  auto request = roomRequest(std::string(1000, 'r'));
  openFor(request);
  ASSERT_NE(popup(), nullptr);
  EXPECT_FALSE(request->isSent()) << "not before it has appeared";
  EXPECT_EQ(header(), "<color=white>downloading</color> <color=yellow>Candy Land</color><size=-30> (0%)</size>");
  // Another 0.5 s completes the appearance, and only then is the request sent.
  tick(10, 0.05f);
  EXPECT_TRUE(request->isSent());

  popup()->OnProgress(request, 500, 1000);
  EXPECT_EQ(header(), "<color=white>downloading</color> <color=yellow>Candy Land</color><size=-30> (50%)</size>");
  EXPECT_FALSE(popup()->_confirmButton->activeSelf());
  EXPECT_TRUE(popup()->_subtitleText->activeSelf());
  // Received equal to total is what finishes the popup: the confirm button replaces the subtitle.
  popup()->OnProgress(request, 1000, 1000);
  EXPECT_EQ(header(), "<color=white>downloading</color> <color=yellow>Candy Land</color><size=-30> (100%)</size>");
  EXPECT_TRUE(popup()->finished());
  EXPECT_TRUE(popup()->_confirmButton->activeSelf());
  EXPECT_FALSE(popup()->_subtitleText->activeSelf());
  tick(15, 0.05f);
  EXPECT_NEAR(popup()->_confirmButton->rectTransform().localScale().x, 1.0f, 1e-3);
  EXPECT_EQ(confirmed, 0) << "only the player's confirmation goes on";
  popup()->onConfirmClick();
  EXPECT_EQ(confirmed, 1);
  tick(10, 0.05f);
  EXPECT_EQ(popup(), nullptr);
}

TEST_F(ProgressPopup, TheBarEasesTowardsTheProgress) {
  auto request = roomRequest("x");
  openFor(request);
  tick(10, 0.05f);
  popup()->OnProgress(request, 2, 2);
  tick(1, 1.0f / 60.0f);
  // Each 1/60 s frame covers a twelfth of the distance left: 0 to 0.083, then a twelfth of the
  // remaining 0.917 on top, giving about 0.160.
  EXPECT_NEAR(popup()->barFill(), 1.0f / 12.0f, 1e-3);
  tick(1, 1.0f / 60.0f);
  EXPECT_NEAR(popup()->barFill(), 1.0f / 12.0f + (11.0f / 12.0f) / 12.0f, 1e-3);
}

TEST_F(ProgressPopup, CancellingBeforeTheLastByteAbortsAndLeavesTheCacheUnchanged) {
  auto request = roomRequest(std::string(50000, 'z'));
  openFor(request);
  tick(10, 0.05f);
  ASSERT_TRUE(request->isSent());
  popup()->abort();
  // The condition never holds, so the loop runs its full 300 ms and a late reply would still show
  // up in the checks below.
  runUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_TRUE(request->isAborted());
  EXPECT_FALSE(cache->hasFile("Candy Land"));
  EXPECT_EQ(confirmed, 0);
  EXPECT_EQ(popup(), nullptr);
  EXPECT_EQ(dialog(), nullptr) << "a cancelled download is no failure to report";
}

TEST_F(ProgressPopup, CancellingAfterTheLastByteGoesOnLikeConfirming) {
  auto request = roomRequest("y");
  openFor(request);
  tick(10, 0.05f);
  popup()->OnProgress(request, 1, 1);
  // With 1 of 1 bytes reported there is nothing left to cancel, so abort() runs the confirm
  // callback and leaves the request alone.
  popup()->abort();
  EXPECT_EQ(confirmed, 1);
  EXPECT_FALSE(request->isAborted());
}

TEST_F(ProgressPopup, ARealDownloadFillsTheBarAndStoresThePackage) {
  const std::string body = contentfixtures::roomPackage(data->path(), "Candy Land", 2);
  bool stored = false;
  auto request = roomRequest(body, &stored);
  openFor(request);
  // Waits for both the store callback and the popup, so the test does not rely on which comes
  // first. The null check guards against a popup that has closed.
  runUntil([&] { return stored && popup() && popup()->finished(); });
  ASSERT_TRUE(stored);
  ASSERT_NE(popup(), nullptr);
  EXPECT_TRUE(popup()->finished());
  EXPECT_TRUE(cache->hasFile("Candy Land"));
  // Sixty easing frames from an empty bar leave (11/12)^60, about 0.005, so the fill is near 0.995
  // and clears the bound.
  tick(60, 1.0f / 60.0f);
  EXPECT_GT(popup()->barFill(), 0.95f);
}

TEST_F(ProgressPopup, TheBackdropShowsTheRoomPictureDimmedOrADarkVeil) {
  auto request = roomRequest("w");
  DownloadProgressPopup::open(request, "h", "s", "c", "lobby_background", nullptr);
  tick(3, 0.02f);
  ASSERT_NE(popup(), nullptr);
  ASSERT_TRUE(popup()->_backgroundImage);
  auto* bg = popup()->_backgroundImage->getComponent<engine::ui::Image>();
  EXPECT_EQ(bg->sprite(), "lobby_background");
  EXPECT_NEAR(bg->color().a, 159.0f / 255.0f, 1e-4);
  EXPECT_NEAR(bg->color().r, 184.0f / 255.0f, 1e-4);
  DownloadProgressPopup::open(roomRequest("v"), "h", "s", "c", "", nullptr);
  tick(3, 0.02f);
  // bg was fetched during the first opening, so this also shows that a second open() refills the
  // same image object.
  EXPECT_EQ(bg->sprite(), popup()->_defaultBackgroundSprite);
  EXPECT_NEAR(bg->color().a, 98.0f / 255.0f, 1e-4);
  EXPECT_EQ(bg->color().r, 0.0f);
}

TEST(DownloadingCaption, CyclesItsDotsOncePerSecond) {
  engine::Engine::reset();
  auto* o = engine::GameObject::create("Caption");
  o->addComponent<engine::ui::Text>();
  auto* anim = o->addComponent<content::DownloadingTextAnim>();
  // The animation writes to the object it sits on, whose Text is read back below.
  anim->_downloadText = o;
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    // Two half-second ticks add up to one caption step, so the time has to accumulate across
    // frames. The cycle has three states, hence the fourth caption equals the first.
    engine::Engine::tick(0.5f);
    engine::Engine::tick(0.5f);
    seen.push_back(widgets::text(o));
  }
  EXPECT_EQ(seen[0], "dOWNLOADING. \n (:");
  EXPECT_EQ(seen[1], "dOWNLOADING.. \n (:");
  EXPECT_EQ(seen[2], "dOWNLOADING \n (:");
  EXPECT_EQ(seen[3], "dOWNLOADING. \n (:");
  engine::Engine::reset();
}

}  // namespace
