// The whole way of a downloadable room, in the game itself: the game server's manifest announces
// a room whose package lies on the content store; the player taps its tile in the lobby, the
// progress popup fills, the confirm button leads on to the room's card selection, and the
// package is in the file cache afterwards. The game runs as its own process in the offscreen
// window, driven by a script that also takes the screenshots.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/crypto/md5.h"
#include "platform/json/json_record.h"
#include "tests/game/content/content_fixtures.h"
#include "tests/support/game_process.h"
#include "tests/support/loopback_game_server.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

nlohmann::ordered_json downloadableRoom(const std::string& name, int location) {
  std::ifstream in(std::string(BINGO_DATA_DIR) + "/rooms.json");
  auto rooms = nlohmann::ordered_json::parse(in);
  nlohmann::ordered_json room = rooms[1];  // a complete room record to start from
  room["_name"] = name;
  room["_location"] = location;
  room["_isDownloadedLevel"] = true;
  room["_displayIndex"] = 0;
  room["_downloadedDisplayPriority"] = 1;
  room["_unlockLevel"] = 1;
  room["_frameColor"] = {{"r", 0.95}, {"g", 0.42}, {"b", 0.68}, {"a", 1.0}};
  room["_frameBottomColor"] = {{"r", 0.6}, {"g", 0.18}, {"b", 0.4}, {"a", 1.0}};
  room["_postcardContext"]["_postcardText"] = "Greetings from " + name + "!";
  for (const char* key : {"_backgroundBundleName", "_audioBundleName", "_stampsBundleName", "_customUIBundleName"})
    room[key] = "Cache/" + name;
  return room;
}

TEST(RoomDownloadInTheGame, TappingADownloadableRoomFillsTheProgressPopupThenOpensTheRoom) {
  testsupport::TempDir dir;
  const std::string package = contentfixtures::roomPackage(dir.path(), "Candy Land", 7);
  ASSERT_FALSE(package.empty());
  const std::string md5 = platform::crypto::md5Hex(package);

  testsupport::LoopbackGameServer server;
  ASSERT_TRUE(server.start());  // first: the addresses below carry its port
  server.addFile("CandyLand.pkg", package, md5);
  nlohmann::ordered_json descriptor = {{"_url", server.fileUrl("CandyLand.pkg")},
                                       {"_md5", md5},
                                       {"_unavailableText", ""},
                                       {"_expiration", -1},
                                       {"_locationContext", downloadableRoom("Candy Land", 36)},
                                       {"_frameTitleUrl", ""},
                                       {"_previewUrl", ""},
                                       {"_updateText", ""},
                                       {"_updated", false}};
  server.setVersionReply({{"success", true},
                          {"versionAction", 0},
                          {"jsonAction", 1},
                          {"md5", "manifest-1"},
                          {"json_config",
                           {{"md5", "manifest-1"},
                            {"updateText", "A new room!"},
                            {"locations", {descriptor}},
                            {"daubs", nlohmann::ordered_json::array()},
                            {"avatars", nlohmann::ordered_json::array()},
                            {"backers", nlohmann::ordered_json::array()}}}});

  const fs::path shots = dir / "shots";
  fs::create_directories(shots);
  const fs::path script = dir / "script.txt";
  std::ofstream(script) << "wait-until Lobby/Content/Rooms/Grid/Tile_CandyLand 120\n"
                           // A first start: the mascot's two welcome messages are read first.
                           "wait-until Ftux/TapArea 10\n"
                           "wait 2.5\n"
                           "tap Ftux/TapArea\n"
                           "wait 1.5\n"
                           "tap Ftux/TapArea\n"
                           "wait 3\n"
                           "screenshot " << (shots / "lobby.png").string() << "\n"
                           "tap Lobby/Content/Rooms/Grid/Tile_CandyLand\n"
                           "wait 0.45\n"
                           "screenshot " << (shots / "progress_filling.png").string() << "\n"
                           "dump " << (shots / "filling.json").string() << "\n"
                           "wait-until DownloadProgressPopup/Panel/ConfirmButton 120\n"
                           "wait 1.5\n"
                           "screenshot " << (shots / "progress_done.png").string() << "\n"
                           "tap DownloadProgressPopup/Panel/ConfirmButton\n"
                           "wait 3\n"
                           "screenshot " << (shots / "room.png").string() << "\n"
                           "dump " << (dir / "tree.json").string() << "\n";
  // The offscreen video driver's system libraries keep allocations to the end of the process;
  // a sanitizer build would count them as the game's leaks and fail the run.
  const testsupport::GameRun run = testsupport::runGame(
      "--data-dir data --server " + testsupport::shellQuoted(server.url()) + " --fixed-step 0.05 --script " +
          testsupport::shellQuoted(script.string()),
      dir.path(), "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0");
  if (const char* keep = std::getenv("BINGO_KEEP_SHOTS")) fs::copy(shots, keep, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  ASSERT_EQ(run.code, 0) << run.out << run.err;

  // The package came once, and the game kept it in its cache under the room's name.
  int fetched = 0;
  for (const auto& r : server.requests())
    if (r.path == "/content/CandyLand.pkg") ++fetched;
  EXPECT_EQ(fetched, 1);
  std::ifstream cached(dir / "data" / "Cache" / "Candy Land", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(cached)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, package);
  std::ifstream indexFile(dir / "data" / "cache.mem");
  const std::string index((std::istreambuf_iterator<char>(indexFile)), std::istreambuf_iterator<char>());
  EXPECT_NE(index.find("\"Candy Land\""), std::string::npos) << index;

  // The room's card selection is what shows at the end.
  std::ifstream treeFile(dir / "tree.json");
  const std::string tree((std::istreambuf_iterator<char>(treeFile)), std::istreambuf_iterator<char>());
  EXPECT_NE(tree.find("CardSelect"), std::string::npos);
  for (const char* shot : {"lobby.png", "progress_filling.png", "progress_done.png", "room.png"})
    EXPECT_TRUE(fs::exists(shots / shot)) << shot;
}

}  // namespace
