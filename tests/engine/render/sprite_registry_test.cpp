/*
 * Checks how sprite names turn into bitmaps: built-in art drawn on request, numbered ball names,
 * PNG data registered under a name, and the placeholder for names nobody knows. find() returns
 * null for an unknown name, while get() always hands back something to draw and logs the miss. The
 * registry is a singleton, so the fixture resets it around each test and collects log lines to
 * count them.
 */
#include "engine/render/sprite_registry.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine::render {
namespace {

class SpriteRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SpriteRegistry::reset();
    Log::setSink([this](Log::Level, std::string_view line) { logged.emplace_back(line); });
  }
  void TearDown() override {
    // Removes the sink, which captures this fixture, before the fixture goes away.
    Log::setSink({});
    SpriteRegistry::reset();
  }
  std::vector<std::string> logged;
};

// Encodes into memory with SDL. The surface borrows the bitmap's pixels without copying them, so
// `bm` must live until the surface is freed. The buffer is a fixed 1 MiB, enough for the tiny test
// images.
std::vector<unsigned char> encodePng(const Bitmap& bm) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bm.data()), bm.width(), bm.height(),
                                                      32, bm.pitch(), SDL_PIXELFORMAT_RGBA32);
  std::vector<unsigned char> out(1 << 20);
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  // The 0 keeps the stream open, because its position is needed next to learn how many bytes were
  // written.
  IMG_SavePNG_RW(s, rw, 0);
  out.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

TEST_F(SpriteRegistryTest, BuiltInNamesDrawOnceAndAreCached) {
  auto& reg = SpriteRegistry::instance();
  for (const auto& name : SpriteRegistry::builtinNames()) {
    auto s = reg.find(name);
    ASSERT_TRUE(s) << name;
    EXPECT_FALSE(s->bitmap->empty()) << name;
    EXPECT_FALSE(s->placeholder) << name;
    // The second lookup must return the same object, which shows the art is not drawn again.
    EXPECT_EQ(reg.find(name), s) << name;
  }
  EXPECT_TRUE(reg.find("panel")->border.any());
  EXPECT_TRUE(logged.empty());
}

TEST_F(SpriteRegistryTest, BallFamilyCoversOneToSeventyFiveOnly) {
  auto& reg = SpriteRegistry::instance();
  EXPECT_TRUE(reg.find("ball_1"));
  EXPECT_TRUE(reg.find("ball_75"));
  EXPECT_TRUE(reg.find("ball_O"));
  // Covers both ends of the range, a digit followed by a stray character, a missing suffix and a
  // letter that has no ball.
  for (const char* bad : {"ball_0", "ball_76", "ball_7x", "ball_", "ball_Q"}) EXPECT_FALSE(reg.find(bad)) << bad;
}

TEST_F(SpriteRegistryTest, UnknownNameGivesPlaceholderAndLogsOnce) {
  auto& reg = SpriteRegistry::instance();
  auto a = reg.get("no_such_sprite");
  auto b = reg.get("no_such_sprite");
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->placeholder);
  EXPECT_EQ(a, b);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("no_such_sprite"), std::string::npos);
}

TEST_F(SpriteRegistryTest, PngRoundTripsAndReplacesProceduralArt) {
  Bitmap bm(3, 2, Rgba::hex(0x123456));
  // A half-transparent pixel checks that its colour comes back unchanged and not multiplied by its
  // alpha.
  bm.set(2, 1, Rgba::hex(0xABCDEF, 128));
  auto png = encodePng(bm);
  auto& reg = SpriteRegistry::instance();
  ASSERT_TRUE(reg.registerPng("star", png.data(), png.size()));
  auto s = reg.find("star");
  ASSERT_EQ(s->bitmap->width(), 3);
  EXPECT_EQ(s->bitmap->at(0, 0), Rgba::hex(0x123456));
  EXPECT_EQ(s->bitmap->at(2, 1), Rgba::hex(0xABCDEF, 128));
}

TEST_F(SpriteRegistryTest, BadPngKeepsWhatTheNameHadAndLogsOnce) {
  auto& reg = SpriteRegistry::instance();
  auto before = reg.find("icon_coin");
  std::string junk = "definitely not an image";
  EXPECT_FALSE(reg.registerPng("icon_coin", junk.data(), junk.size()));
  // Repeating the same failure must not add a second log line.
  EXPECT_FALSE(reg.registerPng("icon_coin", junk.data(), junk.size()));
  EXPECT_EQ(reg.find("icon_coin"), before);
  // Counted before the file load below, which may log a line of its own.
  EXPECT_EQ(logged.size(), 1u);
  EXPECT_FALSE(reg.loadPngFile("other", "/nonexistent/file.png"));
  EXPECT_FALSE(reg.get("other")->bitmap->empty());
}

TEST_F(SpriteRegistryTest, OversizedPngIsRefusedBeforeDecoding) {
  auto png = encodePng(Bitmap(2, 2, Rgba::hex(0xFFFFFF)));
  // In a PNG the width is a big-endian number at byte 16, after the 8-byte signature and the
  // length and type of the first chunk: 0x1001 = 4097. The pixel data still belongs to a 2 by 2
  // image, so a message naming 4097 shows that the header was read.
  png[16] = 0, png[17] = 0, png[18] = 0x10, png[19] = 0x01;  // width 4097 in the header
  std::string why;
  EXPECT_FALSE(SpriteRegistry::decodePng(png.data(), png.size(), &why));
  EXPECT_NE(why.find("4097"), std::string::npos);
}

}  // namespace
}  // namespace engine::render
