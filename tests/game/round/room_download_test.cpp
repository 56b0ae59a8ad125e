// A downloadable room not yet on the device: its package behind the progress popup when the
// registry knows where it lies and 50 MB are free, the cache's own copy taken as downloaded, and
// a plain dialog whenever the room cannot be had.
#include <gtest/gtest.h>

#include "game/analytics/event_logger.h"
#include "game/content/cache_manager.h"
#include "game/content/download_context.h"
#include "game/content/download_progress_popup.h"
#include "game/content/downloadable_context.h"
#include "game/shell/error.h"
#include "game/shell/shell_widgets.h"
#include "tests/game/round/round_entry_fixture.h"
#include "platform/crypto/md5.h"
#include "tests/support/temp_dir.h"

namespace com::ostrevan::round::testing {
namespace {

namespace widgets = system::widgets;

// Makes rooms[4] a downloadable room over a temporary data directory, a fake HTTP client and a
// free-space figure the test can change. No download record is registered here, so a test that
// wants a download calls registerDownload before opening the room.
class RoomDownload : public RoundEntryTest {
 protected:
  void SetUp() override {
    // Created before the base SetUp and released after the base TearDown, so the directory
    // outlives everything the base fixture runs.
    dataDir = std::make_unique<testsupport::TempDataDirectory>();
    RoundEntryTest::SetUp();
    http = &testsupport::FakeHttpClient::install();
    // Reads freeMegabytes when asked, so a test can change it after SetUp. The source is static
    // and captures this fixture, which is why TearDown has to clear it.
    content::CacheManager::setFreeSpaceSource([this] { return freeMegabytes; });
    cache = engine::GameObject::create("CacheManager")->addComponent<content::CacheManager>();
    tick(1, kStep);
    rooms[4]->_isDownloadedLevel = true;
  }
  void TearDown() override {
    // Records live in a singleton; one left behind would give the test without a record something
    // to download.
    content::DownloadContext::dropInstance();
    content::CacheManager::setFreeSpaceSource(nullptr);
    RoundEntryTest::TearDown();
    dataDir.reset();
  }
  static constexpr const char* kPackage = "Echo's package";
  void registerDownload(bool updated) {
    auto record = std::make_shared<content::DownloadableLocationContext>();
    record->_url = "http://127.0.0.1:9/Echo.pkg";
    // Taken from the same text the confirmed download sends as its body, so checksum and package
    // agree.
    record->_md5 = platform::crypto::md5Hex(kPackage);
    record->record() = rooms[4];
    record->setUpdated(updated);
    content::DownloadContext::instance().locations().set(rooms[4]->name(), record);
  }
  system::Error* dialog() const { return manager->getOpenPopup<system::Error>(PopupManager::PopupId::ERROR); }
  content::DownloadProgressPopup* progress() const {
    return manager->getOpenPopup<content::DownloadProgressPopup>(PopupManager::PopupId::DOWNLOAD_PROGRESS);
  }

  std::unique_ptr<testsupport::TempDataDirectory> dataDir;
  content::CacheManager* cache = nullptr;
  testsupport::FakeHttpClient* http = nullptr;
  std::optional<std::int64_t> freeMegabytes = 500;
};

TEST_F(RoomDownload, WithARecordAndRoomToSpareTheDownloadShowsItsProgress) {
  for (bool updated : {false, true}) {
    registerDownload(updated);
    CardSelect::open(rooms[4]);
    run(0.3f);
    ASSERT_NE(progress(), nullptr) << updated;
    EXPECT_EQ(popup(), nullptr) << "the room opens only after the download";
    // rfind with position 0 matches only at the very start, so the header may carry more text
    // after the room's name.
    EXPECT_EQ(widgets::text(progress()->_headerText.get()).rfind(updated ? "<color=white>Updating</color> <color=yellow>Echo</color>"
                                                                          : "<color=white>downloading</color> <color=yellow>Echo</color>",
                                                                  0),
              0u);
    // Aborting and waiting a second clears the popup, so the second pass cannot mistake the first
    // one's for its own.
    progress()->abort();
    run(1.0f);
  }
}

TEST_F(RoomDownload, AConfirmedDownloadIsLoggedAndOpensTheRoom) {
  analytics::EventLogger::reset();
  registerDownload(false);
  int refreshed = 0;
  CardSelect::open(rooms[4], [&refreshed] { ++refreshed; });
  run(0.3f);
  ASSERT_NE(progress(), nullptr);
  platform::http::Response package;
  package.state = platform::http::RequestState::FINISHED;
  package.status = 200;
  package.body = kPackage;
  package.headers = {{"ETag", "\"" + platform::crypto::md5Hex(kPackage) + "\""}};
  // The fake client keeps the requests sent to it, so the package's own is picked out by its URL;
  // if several match, the last is answered.
  std::optional<platform::http::RequestId> download;
  for (const auto& sent : http->sent)
    if (sent.request.url.find("Echo.pkg") != std::string::npos) download = sent.id;
  ASSERT_TRUE(download.has_value());
  EXPECT_TRUE(http->finish(package, download));
  run(0.5f);
  // The popup has to outlast the download, since it waits for the confirm click. If an error
  // dialog is open instead, its text goes into the failure message.
  ASSERT_NE(progress(), nullptr) << (dialog() ? widgets::text(dialog()->messageText.get()) : "no dialog");
  ASSERT_TRUE(progress()->finished());
  // Reads the log afresh on each call, so it can count before the click, after it, and after the
  // direct log call further down.
  auto downloads = [] {
    std::vector<analytics::EventLogger::Entry> found;
    for (const auto& e : analytics::EventLogger::instance().entries())
      if (e.tag == "location_download") found.push_back(e);
    return found;
  };
  EXPECT_TRUE(downloads().empty()) << "nothing is logged before the player confirms";
  progress()->onConfirmClick();
  run(0.6f);
  EXPECT_EQ(refreshed, 1) << "the lobby tile redraws";
  ASSERT_EQ(downloads().size(), 1u);
  // The log names the location, DISCO, while the popup header shows the same room as Echo.
  EXPECT_EQ(downloads()[0].description, "User downloaded DISCO");
  EXPECT_EQ(downloads()[0].values, (std::vector<std::pair<std::string, std::string>>{{"location", "DISCO"}}));
  ASSERT_NE(popup(), nullptr);
  EXPECT_EQ(popup()->currentLocation(), rooms[4]);

  // With the flag off, a direct log call must leave the count at 1.
  analytics::EventLogger::instance().setInitialized(false);
  analytics::EventLogger::instance().logLocationDownload(data::Location::DISCO);
  EXPECT_EQ(downloads().size(), 1u) << "nothing before the log is initialised";
  analytics::EventLogger::reset();
}

TEST_F(RoomDownload, FortyNineMegabytesFreeSayWhatIsNeededAndStartNothing) {
  registerDownload(false);
  // One megabyte short of the limit; the message must give both the amount needed and the amount
  // free.
  freeMegabytes = 49;
  CardSelect::open(rooms[4]);
  run(0.3f);
  EXPECT_EQ(progress(), nullptr);
  ASSERT_NE(dialog(), nullptr);
  const std::string message = widgets::text(dialog()->messageText.get());
  EXPECT_NE(message.find("50"), std::string::npos) << message;
  EXPECT_NE(message.find("49"), std::string::npos) << message;
}

TEST_F(RoomDownload, APackageTheCacheHoldsIsTakenAsDownloaded) {
  // Saved under the room's name with no download record registered, so this copy alone can let the
  // room open.
  ASSERT_TRUE(cache->saveData("package", content::CacheManager::cacheDirectoryPath(), rooms[4]->name(), "tag"));
  CardSelect::open(rooms[4]);
  run(0.6f);
  EXPECT_EQ(progress(), nullptr);
  ASSERT_NE(popup(), nullptr);
  EXPECT_EQ(popup()->currentLocation(), rooms[4]);
  // One step on from index 3 must land on this room instead of passing over it.
  EXPECT_EQ(CardSelect::getNextUnlockedIndex(3, +1), 4) << "and the room order enters it";
}

TEST_F(RoomDownload, WithoutADownloadRecordTheDialogSaysTheRoomCannotBeHad) {
  // There is space enough, but neither a record nor a cached copy, so the dialog comes from having
  // no source for the room.
  CardSelect::open(rooms[4]);
  run(0.3f);
  EXPECT_EQ(progress(), nullptr);
  EXPECT_EQ(popup(), nullptr);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(widgets::text(dialog()->titleText.get()), "UH OH!");
}

}  // namespace
}  // namespace com::ostrevan::round::testing
