#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "tests/support/engine_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine::render {
namespace {

// The video system's helper libraries keep a few allocations (and what they point to) until
// the process ends; they are not ours, so the leak checker looks away while a window is open.
// Our own drawing code runs under the leak checker in the offscreen tests.
struct SystemAllocations {
#if defined(__SANITIZE_ADDRESS__)
  SystemAllocations() { __lsan_disable(); }
  ~SystemAllocations() { __lsan_enable(); }
#endif
};

// A real window on SDL's offscreen video driver: no display needed, same code path as a desktop.
class WindowTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string warning;
    RenderSystem::start({.headless = false, .width = 1280, .height = 720, .sound = false}, &warning);
    if (RenderSystem::headless()) GTEST_SKIP() << warning;
  }
  void TearDown() override {
    RenderSystem::stop();
    EngineTest::TearDown();
  }
  SystemAllocations quiet;  // first member: spans SetUp to TearDown

  static void click(int x, int y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
      SDL_PushEvent(&e);
    }
  }
};

TEST_F(WindowTest, ReferenceCanvasScalesToTheWindowAndClicksReachButtons) {
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_NEAR(Screen::longToShortRatio(), 16.0f / 9.0f, 1e-5f);
  GameObject* canvas = GameObject::create("Canvas");
  canvas->addComponent<ui::Canvas>();
  GameObject* box = GameObject::create("Box", canvas);
  box->rectTransform().setAnchoredPosition({-660, 340});  // (300, 200) from the top left, in reference units
  box->rectTransform().setSizeDelta({200, 200});
  box->addComponent<ui::Image>()->setColor(Color::rgb(0xE53935));
  int clicks = 0;
  box->addComponent<ui::Button>()->onClick().addListener([&] { ++clicks; });
  tick(1, 0.016f);
  Bitmap shot = RenderSystem::capture();
  ASSERT_EQ(shot.width(), 1280);
  EXPECT_EQ(shot.at(200, 133), Rgba::hex(0xE53935));
  EXPECT_EQ(shot.at(200, 220), RenderSystem::kClearColor);  // 200 reference units tall = 133 pixels
  click(200, 133);
  tick(1, 0.016f);
  EXPECT_EQ(clicks, 1);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  tick(1, 0.016f);
  EXPECT_TRUE(Engine::quitRequested());
}

}  // namespace
}  // namespace engine::render
