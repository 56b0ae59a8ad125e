/*
 * Feeds small command scripts to the headless game and checks what comes back: screenshots, JSON
 * dumps of the object tree, and error messages. The fixture writes the script into a temporary
 * folder and runs the game there, so the relative file names inside a script end up beside it,
 * where the test opens them after the run. Exit code 0 means every command succeeded, and 1 that
 * one of them stopped the script.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/sprite_registry.h"
#include "tests/support/game_process.h"
#include "tests/support/temp_dir.h"

namespace {

using Outcome = testsupport::GameRun;

class ScriptDriverTest : public ::testing::Test {
 protected:
  /// Runs the game headless on a script written into a fresh folder.
  Outcome run(const std::string& script) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game opens it.
    std::ofstream(dir / "script.txt") << script;
    return testsupport::runGame("--headless --fixed-step 0.02 --data-dir data --script script.txt", dir.path(),
                                "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
  }
  // Being a member, the folder outlives run(), so the test can still read the output files.
  testsupport::TempDir dir{"bingo-script"};
};

TEST_F(ScriptDriverTest, DemoScriptTapsDumpsAndScreenshotsHeadless) {
  Outcome o = run(
      "# the demo canvas\n"
      "load-scene Demo\n"
      "wait-until DemoCanvas/Panel/PlayButton 2\n"
      "wait 0.1\n"
      "screenshot shot.png\n"
      "tap DemoCanvas/Panel/PlayButton\n"
      "wait 0.1\n"
      "expect DemoCanvas/Panel/Status Good luck!\n"
      "dump tree.json\n");
  ASSERT_EQ(o.code, 0) << o.err;
  auto& registry = engine::render::SpriteRegistry::instance();
  // The sprite registry serves here only as a PNG decoder, giving access to single pixels.
  ASSERT_TRUE(registry.loadPngFile("shot", (dir / "shot.png").string()));
  const engine::render::Bitmap& shot = *registry.find("shot")->bitmap;
  ASSERT_EQ(shot.width(), 1920);
  engine::render::Rgba corner = shot.at(10, 10);  // the lobby backdrop's top
  EXPECT_NEAR(corner.r, 0x2B, 3);
  EXPECT_NEAR(corner.g, 0x0F, 3);
  EXPECT_NEAR(corner.b, 0x4C, 3);
  engine::render::Rgba button = shot.at(760, 880);  // the left end of the green button
  // Compares channels by a margin instead of an exact colour, so shading on the button does not
  // matter as long as green clearly leads.
  EXPECT_GT(button.g, button.r + 60);
  EXPECT_GT(button.g, button.b + 40);
  std::ifstream tree(dir / "tree.json");
  std::stringstream json;
  json << tree.rdbuf();
  EXPECT_NE(json.str().find("\"path\": \"DemoCanvas/Panel/Ball1\""), std::string::npos);
  EXPECT_NE(json.str().find("\"sprite\": \"ball_7\""), std::string::npos);
  EXPECT_NE(json.str().find("\"interactable\": true"), std::string::npos);
}

TEST_F(ScriptDriverTest, ScreenSizeChecksALayoutOnAnotherShape) {
  Outcome o = run(
      "load-scene Demo\n"
      "screen-size 1440 1080\n"
      "wait 0.1\n"
      "screenshot narrow.png\n"
      "dump narrow.json\n");
  ASSERT_EQ(o.code, 0) << o.err;
  auto& registry = engine::render::SpriteRegistry::instance();
  ASSERT_TRUE(registry.loadPngFile("narrow", (dir / "narrow.png").string()));
  EXPECT_EQ(registry.find("narrow")->bitmap->width(), 1440);
  auto tree = nlohmann::json::parse(std::ifstream(dir / "narrow.json"));
  const auto& canvas = tree["scenes"][0]["objects"][0];
  EXPECT_EQ(canvas["rect"], nlohmann::json({0, 0, 1440, 1080}));
  // The reference canvas fits the narrower screen at a scale of 0.75: the 1200 x 760 panel is
  // 900 x 570 pixels and still whole on screen.
  bool seen = false;
  // The flag makes a missing panel fail the test; without it the loop would pass having compared
  // nothing.
  for (const auto& child : canvas["children"]) {
    if (child["name"] != "Panel") continue;
    seen = true;
    // (1440 - 900) / 2 = 270 centres the panel across. Down the screen 510 pixels are free and
    // split 225 to 285, so it lies 30 pixels, or 40 canvas units, off the middle.
    EXPECT_EQ(child["rect"], nlohmann::json({270, 225, 900, 570}));
  }
  EXPECT_TRUE(seen);
}

TEST_F(ScriptDriverTest, FailuresStopWithTheLineAndTheReason) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"wait 0.1\nfly away\n", "script.txt:2: unknown command 'fly'"},
      {"wait soon\n", "script.txt:1: wait takes a number of seconds"},
      {"load-scene Demo\n\ntap DemoCanvas/Nowhere\n", "script.txt:3: tap DemoCanvas/Nowhere: no active object"},
      {"load-scene Demo\nwait 0.1\nexpect DemoCanvas/Panel/Status Won\n",
       "script.txt:3: expect DemoCanvas/Panel/Status: shows \"Tap PLAY to start\", expected \"Won\""},
      {"wait-until Somewhere 0.3\n", "script.txt:1: wait-until Somewhere: timed out after 0.3 s"},
      {"load-scene Nowhere\n", "script.txt:1: load-scene Nowhere: no scene of that name"},
      {"screen-size 0 1080\n", "script.txt:1: screen-size takes a width and a height"},
  };
  for (const Case& c : cases) {
    Outcome o = run(c.script);
    EXPECT_EQ(o.code, 1) << c.script;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
}

}  // namespace
