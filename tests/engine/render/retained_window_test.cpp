// A window repaints only where its frame changed; what it shows must match a whole repaint.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/sdl_renderer.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine::render {
namespace {

constexpr Rgba kClear = Rgba::hex(0x2B0F4C);

// Draws hand-made render lists into a real window and reads its pixels back. The pattern is to
// draw normally, copy the pixels, then force a whole repaint of the same list and compare the two.
class RetainedWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();  // the video system's helper libraries keep allocations until exit
#endif
    // The last argument 0 keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string why;
    window = SdlRenderer::createWindow(320, 200, "retained", &why);
    // A machine that cannot open a window or keep a frame skips these tests instead of failing
    // them.
    if (!window) GTEST_SKIP() << why;
    if (!window->retained()) GTEST_SKIP() << "this renderer cannot keep a frame";
    sprite = Bitmap(16, 16);
    // Green grows with x and alpha with y, so a picture drawn shifted or wrongly scaled gives
    // different pixels. The largest value is 15 * 16 = 240, which fits in a byte.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) sprite.set(x, y, Rgba{255, static_cast<std::uint8_t>(x * 16), 40, static_cast<std::uint8_t>(y * 16)});
  }
  // Runs after a skipped SetUp too, so turning the leak checker off and on stays paired. The
  // window goes first, while the checker is still off.
  void TearDown() override {
    window.reset();
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
  }

  // `clip` is an index into the list's clips, and -1 means unclipped.
  static void box(RenderList& l, float x, float y, float w, float h, Rgba c, int clip = -1) {
    DrawCommand cmd;
    cmd.color = c;
    cmd.clip = clip;
    cmd.dst[0] = x, cmd.dst[1] = y, cmd.dst[2] = w, cmd.dst[3] = h;
    l.commands.push_back(cmd);
  }
  // The command points at the fixture's sprite instead of copying it, so the fixture must outlive
  // the list. The texture id stays the same because the bitmap behind it never changes during a
  // test.
  void picture(RenderList& l, float x, float y, float w, float h, std::uint8_t alpha = 255) {
    DrawCommand cmd;
    cmd.texture = 77;
    cmd.bitmap = &sprite;
    cmd.color = Rgba{255, 255, 255, alpha};
    cmd.src[2] = 16, cmd.src[3] = 16;
    cmd.dst[0] = x, cmd.dst[1] = y, cmd.dst[2] = w, cmd.dst[3] = h;
    l.commands.push_back(cmd);
  }
  static void triangle(RenderList& l, float x, float y, Rgba c) {
    DrawCommand cmd;
    cmd.quad = false;
    cmd.color = c;
    // Taken before the three vertices are added, so it points at the first of them.
    cmd.firstVertex = static_cast<int>(l.vertices.size());
    cmd.vertexCount = 3;
    l.vertices.push_back({x, y, 0.5f, 0.5f});
    l.vertices.push_back({x + 40, y + 5, 0.5f, 0.5f});
    l.vertices.push_back({x + 10, y + 35, 0.5f, 0.5f});
    l.commands.push_back(cmd);
  }

  /// A small scene: a backdrop, overlapping translucent boxes, a scaled picture, a triangle and
  /// a clipped panel; `step` moves, adds and removes parts of it.
  RenderList scene(int step) {
    // Fractional positions are deliberate: at step 1 the yellow box starts at x = 27.75, so its
    // edges cover pixels only partly. That is where a partial repaint most easily differs from a
    // whole one.
    RenderList l;
    box(l, 0, 0, 320, 200, Rgba::hex(0x5B1F8A));
    box(l, 20.5f + step * 7.25f, 30, 60, 40, Rgba::hex(0xFFC107, 200));
    // Missing at steps 1 and 4, so the sequence covers a command disappearing and coming back,
    // which shifts the position of all later ones in the list.
    if (step % 3 != 1) box(l, 50, 50, 80, 30, Rgba::hex(0x1E88E5, 128));
    picture(l, 150 - step * 3.5f, 20, 40 + step, 40 + step, static_cast<std::uint8_t>(255 - step * 20));
    triangle(l, 200, 120 + step * 2.0f, Rgba::hex(0x43A047, 220));
    l.clips.push_back(ClipRect{100, 100, 90 + step * 4, 60});
    box(l, 90, 90, 120, 90, Rgba::hex(0xFFFFFF, 240), 0);
    if (step == 2) box(l, 95, 120, 30, 30, Rgba::hex(0xE53935), 0);
    picture(l, 110, 110, 64, 64, 180);
    // picture() takes no clip, so it is set on the command just added.
    l.commands.back().clip = 0;
    return l;
  }

  // Gives the reference picture for a list. It overwrites what the window shows, so read the
  // partial result before calling it.
  Bitmap fullRepaint(const RenderList& l) {
    window->invalidate();
    window->draw(l, kClear);
    EXPECT_TRUE(window->lastFrame().full);
    return window->readPixels();
  }

  // Walks the size of `a` only, so `b` must be at least as large. Pixels have to match exactly,
  // with no tolerance.
  static int differingPixels(const Bitmap& a, const Bitmap& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (!(a.at(x, y) == b.at(x, y))) ++n;
    return n;
  }

  std::unique_ptr<SdlRenderer> window;
  Bitmap sprite;
};

TEST_F(RetainedWindowTest, RepaintingOnlyWhatChangedShowsWhatAWholeRepaintShows) {
  // The first frame has nothing to compare against; it only sets the starting point for the
  // partial repaints.
  window->draw(scene(0), kClear);
  for (int step = 1; step < 6; ++step) {
    SCOPED_TRACE(step);
    RenderList l = scene(step);
    window->draw(l, kClear);
    EXPECT_FALSE(window->lastFrame().full);
    EXPECT_GT(window->lastFrame().pixels, 0);
    // The bounds rule out both extremes: the scene did change, but not over all 64000 pixels.
    EXPECT_LT(window->lastFrame().pixels, 320 * 200);
    Bitmap partial = window->readPixels();
    Bitmap whole = fullRepaint(l);
    ASSERT_EQ(partial.width(), whole.width());
    EXPECT_EQ(differingPixels(partial, whole), 0);
  }
}

TEST_F(RetainedWindowTest, AnUnchangedFrameRepaintsNothingAndAChangeOnlyAroundItself) {
  window->draw(scene(0), kClear);
  window->draw(scene(0), kClear);
  EXPECT_FALSE(window->lastFrame().full);
  EXPECT_EQ(window->lastFrame().pixels, 0);

  RenderList moved = scene(0);
  // Command 0 is the backdrop and command 1 the yellow box.
  moved.commands[1].dst[0] += 1;  // the yellow box, 60 x 40 at (20.5, 30)
  window->draw(moved, kClear);
  EXPECT_FALSE(window->lastFrame().full);
  // Old and new place together span x 20.5 to 81.5, which touches 62 pixel columns. The place it
  // left has to be repainted as well as the one it moved to.
  EXPECT_GE(window->lastFrame().pixels, 62 * 42);
  // Four by three cells of 32 pixels are 12288 pixels, well below the 64000 of the window.
  EXPECT_LE(window->lastFrame().pixels, 4 * 32 * 3 * 32);  // the grid cells the box touches

  // A new clear colour changes every pixel.
  window->draw(moved, Rgba::hex(0x000000));
  EXPECT_TRUE(window->lastFrame().full);
}

TEST_F(RetainedWindowTest, AStillBackdropIsDrawnOnceAndLeftWhenItChanges) {
  // Twenty still boxes under a moving one: after a while they are kept drawn, and the moving
  // box's region starts from that copy.
  auto frame = [](int step, Rgba backdrop) {
    RenderList l;
    box(l, 0, 0, 320, 200, backdrop);
    for (int k = 0; k < 20; ++k) box(l, 10.0f + k * 14, 20.0f + (k % 5) * 30, 30, 24, Rgba::hex(0xFFFFFF, 100));
    box(l, 40.0f + step * 3, 60, 50, 50, Rgba::hex(0xE53935, 210));
    return l;
  };
  int step = 0;
  for (; step < 40; ++step) window->draw(frame(step, Rgba::hex(0x5B1F8A)), kClear);
  // The backdrop and the twenty boxes make 21 still commands at the front of the list; the moving
  // box comes after them and is drawn on top.
  EXPECT_EQ(window->lastFrame().fromBase, 21u);
  Bitmap partial = window->readPixels();
  // The loop leaves `step` one past the last frame drawn, hence step - 1.
  EXPECT_EQ(differingPixels(partial, fullRepaint(frame(step - 1, Rgba::hex(0x5B1F8A)))), 0);

  // Blue differs by only one, so the smallest possible change must already stop the kept copy from
  // being used.
  RenderList changed = frame(step, Rgba::hex(0x5B1F8B));  // the backdrop itself changes
  window->draw(changed, kClear);
  EXPECT_EQ(window->lastFrame().fromBase, 0u);
  partial = window->readPixels();
  EXPECT_EQ(differingPixels(partial, fullRepaint(changed)), 0);
  window->draw(frame(step + 1, Rgba::hex(0x5B1F8B)), kClear);
  // The new backdrop has been drawn only a few times, too few for a copy to be in use again.
  EXPECT_EQ(window->lastFrame().fromBase, 0u);
  partial = window->readPixels();
  EXPECT_EQ(differingPixels(partial, fullRepaint(frame(step + 1, Rgba::hex(0x5B1F8B)))), 0);
}

TEST_F(RetainedWindowTest, AResizedWindowStartsAgainFromAWholeRepaint) {
  window->draw(scene(0), kClear);
  SDL_SetWindowSize(window->window(), 400, 240);
  // The scene is the same as before, so only the new size can cause the whole repaint.
  window->draw(scene(0), kClear);
  EXPECT_TRUE(window->lastFrame().full);
  // The size is read from the window rather than assumed to be 400 by 240. The cast makes the
  // product a long long like the count.
  EXPECT_EQ(window->lastFrame().pixels, static_cast<long long>(window->width()) * window->height());
}

}  // namespace
}  // namespace engine::render
