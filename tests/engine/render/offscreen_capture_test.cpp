/*
 * Draws a canvas without a window and checks the resulting pixels, both from a direct capture and
 * from a PNG written to disk and loaded again. The fixture starts the render system after the
 * engine and stops it first. Each test adds boxes, ticks once and only then captures. Sampled
 * points are counted from the top left of a 1920 by 1080 picture.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace engine::render {
namespace {

class OffscreenCaptureTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RenderSystem::start({.headless = true});
    canvas = GameObject::create("Canvas");
    canvas->addComponent<ui::Canvas>();
  }
  void TearDown() override {
    RenderSystem::stop();
    EngineTest::TearDown();
  }
  ui::Image* box(Vector2 centre, Vector2 size, const char* sprite = "") {
    GameObject* o = GameObject::create("Box", canvas);
    o->rectTransform().setAnchoredPosition(centre);
    o->rectTransform().setSizeDelta(size);
    auto* i = o->addComponent<ui::Image>();
    i->setSprite(sprite);
    return i;
  }
  GameObject* canvas = nullptr;
};

TEST_F(OffscreenCaptureTest, HeadlessCaptureShowsTheCanvasAtScreenSize) {
  box({-660, 340}, {200, 200})->setColor(Color::rgb(0xE53935));  // centred at (300, 200) from the top left
  auto* faded = box({0, 0}, {100, 100});
  faded->setColor(Color::rgb(0x1E88E5));
  faded->gameObject()->addComponent<ui::CanvasGroup>()->setAlpha(0.5f);
  box({600, 0}, {192, 192}, "ball_7");
  tick(1, 0.016f);
  Bitmap shot = RenderSystem::capture();
  ASSERT_EQ(shot.width(), 1920);
  ASSERT_EQ(shot.height(), 1080);
  EXPECT_EQ(shot.at(300, 200), Rgba::hex(0xE53935));
  EXPECT_EQ(shot.at(10, 10), RenderSystem::kClearColor);
  // The middle of the screen lies inside the faded box. Half of 0xE5 and half of 0x4C give about
  // 152 for blue, and 0x1E with 0x2B gives about 36 for red.
  Rgba half = shot.at(960, 540);  // half blue over the backdrop
  EXPECT_NEAR(half.b, (0xE5 + 0x4C) / 2, 3);
  EXPECT_NEAR(half.r, (0x1E + 0x2B) / 2, 3);
  // The ball is centred at x = 960 + 600 = 1560; 30 pixels below its centre is still on the face.
  Rgba face = shot.at(960 + 600, 540 + 30);  // the ball's white face, below its number
  EXPECT_GT(face.r, 200);
  EXPECT_GT(face.g, 200);
}

TEST_F(OffscreenCaptureTest, ScreenshotWritesAPngThatReadsBack) {
  box({0, 0}, {400, 400})->setColor(Color::rgb(0x43A047));
  tick(1, 0.016f);
  testsupport::TempDir dir;
  std::string path = (dir.path() / "shot.png").string();
  std::string error;
  ASSERT_TRUE(RenderSystem::screenshot(path, &error)) << error;
  // Loads the file through the sprite registry, so writing and decoding are checked together.
  EXPECT_TRUE(SpriteRegistry::instance().loadPngFile("shot", path));
  auto shot = SpriteRegistry::instance().find("shot");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->bitmap->at(960, 540), Rgba::hex(0x43A047));
  // The folder does not exist, so the write has to fail and fill in the error text.
  EXPECT_FALSE(RenderSystem::screenshot((dir.path() / "missing" / "x.png").string(), &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine::render
