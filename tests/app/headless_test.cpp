/*
 * Runs the game itself, windowless, and judges it by its exit code, its stderr and the files it
 * leaves. Every test gets an emptied folder of its own from the fixture, hands the game arguments
 * pointing into it, and reads the returned code and error text. A finished run exits with 0; a
 * start refused over an option or the data directory exits with 2.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/game_process.h"

namespace {

namespace fs = std::filesystem;

using Outcome = testsupport::GameRun;

class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder; the
    // removal below clears what a killed run with the same id may have left.
    _dir = fs::temp_directory_path() / ("bingo-app-test-" + std::to_string(::getpid()));
    fs::remove_all(_dir);
    fs::create_directories(_dir);
  }
  void TearDown() override { fs::remove_all(_dir); }

  Outcome run(const std::string& args) const { return testsupport::runGame(args, _dir); }
  std::string dataArg(const std::string& sub = "data") const { return "--data-dir '" + (_dir / sub).string() + "'"; }

  fs::path _dir;
};

TEST_F(Headless, RunsTenMinutesOfFixedStepsAndQuitsCleanly) {
  // 600 seconds of game time at 0.016 a step make 37,500 frames.
  Outcome r = run("--headless --fixed-step 0.016 --run-for 600 --seed 7 " + dataArg());
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(r.err.empty()) << "quiet without --verbose: " << r.err;
  EXPECT_TRUE(fs::is_directory(_dir / "data")) << "the data directory is created";
}

TEST_F(Headless, VerboseWritesTheEngineLogToStderr) {
  Outcome r = run("--headless --fixed-step 0.5 --run-for 1 --verbose " + dataArg());
  EXPECT_EQ(r.code, 0);
  // One second at 0.5 a step is exactly two frames, so the logged count is fixed.
  EXPECT_NE(r.err.find("Quitting after 2 frames"), std::string::npos) << r.err;
}

TEST_F(Headless, AcceptsTheOptionsOtherSubsystemsRead) {
  // A single blank line gives --script a readable file with no command in it.
  std::ofstream(_dir / "script.txt") << "\n";
  Outcome r = run("--headless --fixed-step 0.1 --run-for 0 --server http://127.0.0.1:9 --proxy http://127.0.0.1:8 "
              "--device-id abc --script '" + (_dir / "script.txt").string() + "' " + dataArg());
  EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(Headless, BadOptionsPrintOneErrorLineAndTheUsageAndExitTwo) {
  const char* cases[] = {"--nope", "--seed banana", "--fixed-step -1", "--fixed-step 0", "--run-for -5",
                         "--run-for soon", "--data-dir", "stray"};
  for (const char* args : cases) {
    Outcome r = run(std::string("--headless ") + args);
    EXPECT_EQ(r.code, 2) << args;
    ASSERT_FALSE(r.err.empty()) << args;
    // Without a newline, find returns npos and substr keeps the whole text.
    const std::string first = r.err.substr(0, r.err.find('\n'));
    EXPECT_EQ(first.rfind("bingo: ", 0), 0u) << args << ": " << first;
    EXPECT_NE(r.err.find("Usage: bingo"), std::string::npos) << args;
  }
}

TEST_F(Headless, AnUnusableDataDirectoryIsAClearErrorAtStartUp) {
  // A plain file stands where a folder is needed, first as the parent and then as the data
  // directory itself. Unlike a permission bit, this also stops a run as root.
  std::ofstream(_dir / "file") << "x";
  Outcome r = run("--headless --fixed-step 0.1 --run-for 1 " + dataArg("file/sub"));
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("data directory"), std::string::npos) << r.err;
  r = run("--headless --fixed-step 0.1 --run-for 1 " + dataArg("file"));
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("data directory"), std::string::npos) << r.err;
}

}  // namespace
