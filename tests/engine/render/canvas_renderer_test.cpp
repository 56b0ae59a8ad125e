/*
 * Checks the draw list that CanvasRenderer builds from a tree of UI objects: rectangles, colours,
 * clips, vertices and texture ids, without drawing any pixels. The tests place objects under one
 * canvas on a 1920 by 1080 screen, build a list and compare its commands with values worked out by
 * hand. Layout offsets run from the screen's centre with y upwards, while the commands hold pixels
 * from the top left with y downwards. Commands refer to shared vertex and clip arrays by index, so
 * they mean something only together with the list they came from.
 */
#include "engine/render/canvas_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/material.h"
#include "engine/ui/particle_system.h"
#include "engine/ui/text.h"
#include "tests/support/engine_fixture.h"

namespace engine::render {
namespace {

using ui::Image;

// Holds the canvas that the test objects hang under and a text cache that outlives each render, so
// a test can render twice and see what was reused.
class CanvasRendererTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The expected positions rest on this size: the screen's centre is (960, 540), and render()
    // passes the same size to build().
    Screen::setSize(1920, 1080);
    canvasObject = GameObject::create("Canvas");
    canvasObject->addComponent<ui::Canvas>();
  }
  /// An object of `size` whose centre sits `offset` from the screen's centre.
  GameObject* add(const char* name, Vector2 offset, Vector2 size, GameObject* parent = nullptr) {
    // Without a parent the object goes straight under the canvas, so its offset counts from the
    // screen's centre; with one, the offset counts from that parent.
    GameObject* o = GameObject::create(name, parent ? parent : canvasObject);
    o->rectTransform().setAnchoredPosition(offset);
    o->rectTransform().setSizeDelta(size);
    return o;
  }
  // Runs one engine frame before building, so freshly added components take part in an update
  // first. The renderer itself is a temporary; only the text cache carries over between calls.
  RenderList render() {
    tick(1, 0.016f);
    RenderList list;
    CanvasRenderer(texts).build(list, 1920, 1080);
    return list;
  }
  GameObject* canvasObject = nullptr;
  TextCache texts;
};

// The centre lies at x = 960 - 860 = 100 and y = 540 - 440 = 100. Taking off half of the 200 by
// 100 size gives the top left corner (0, 50).
TEST_F(CanvasRendererTest, SimpleImageLandsAtItsScreenRectangleInPixelsFromTheTop) {
  auto* img = add("Box", {-860, 440}, {200, 100})->addComponent<Image>();
  img->setColor(Color::rgb(0xFF0000));
  RenderList list = render();
  ASSERT_EQ(list.commands.size(), 1u);
  const DrawCommand& c = list.commands[0];
  EXPECT_TRUE(c.quad);
  EXPECT_FLOAT_EQ(c.dst[0], 0);   // centre x 100 px from the left edge
  EXPECT_FLOAT_EQ(c.dst[1], 50);  // centre 90 px from the top
  EXPECT_FLOAT_EQ(c.dst[2], 200);
  EXPECT_FLOAT_EQ(c.dst[3], 100);
  EXPECT_EQ(c.color, Rgba::hex(0xFF0000));
}

// A sliced sprite becomes up to nine quads in a three by three grid. At 400 pixels wide the
// 32-pixel borders leave a middle column of 336. At 40 pixels the two borders need 64, so each
// shrinks to 20 and the middle column vanishes, leaving two columns of three.
TEST_F(CanvasRendererTest, SlicedImageKeepsItsCornersAndShrinksThemWhenTooSmall) {
  auto* big = add("Big", {0, 0}, {400, 300})->addComponent<Image>();
  big->setSprite("panel");
  big->setType(Image::Type::Sliced);
  auto* small = add("Small", {0, 0}, {40, 300})->addComponent<Image>();
  small->setSprite("panel");
  small->setType(Image::Type::Sliced);
  // This drops the centre cell, which a 40-pixel width has no room for anyway, so the count stays
  // at six.
  small->setFillCenter(false);
  RenderList list = render();
  ASSERT_EQ(list.commands.size(), 9u + 6u);  // the narrow one has no middle column left
  EXPECT_FLOAT_EQ(list.commands[0].dst[2], 32);  // a corner as drawn
  EXPECT_FLOAT_EQ(list.commands[1].dst[2], 400 - 64);
  // Index 9 is the first command of the narrow image, after the nine of the wide one.
  EXPECT_FLOAT_EQ(list.commands[9].dst[2], 20);  // two 32-pixel borders in a 40-pixel width
}

// Alpha is multiplied down the tree: 0.5 from the outer group, 0.5 from the inner and 0.8 from the
// image make 0.2, and 0.2 * 255 = 51. The hidden image adds no command at all, rather than one
// with zero alpha.
TEST_F(CanvasRendererTest, CanvasGroupsMultiplyAlphaAndZeroHidesTheSubtree) {
  GameObject* outer = add("Outer", {0, 0}, {400, 400});
  outer->addComponent<ui::CanvasGroup>()->setAlpha(0.5f);
  GameObject* inner = add("Inner", {0, 0}, {200, 200}, outer);
  inner->addComponent<ui::CanvasGroup>()->setAlpha(0.5f);
  inner->addComponent<Image>()->setColor(Color(1, 1, 1, 0.8f));
  GameObject* hidden = add("Hidden", {0, 0}, {100, 100});
  hidden->addComponent<ui::CanvasGroup>()->setAlpha(0.0f);
  hidden->addComponent<Image>();
  RenderList list = render();
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].color.a, 51);  // 0.5 * 0.5 * 0.8
}

// A horizontal fill stays a quad and is cut short: the bar spans x 760 to 1160, and a quarter of
// its 400 pixels keeps the left edge at 760 with a width of 100. A radial fill cannot be a
// rectangle, so it comes out as triangles.
TEST_F(CanvasRendererTest, FilledImagesCropOrFanOut) {
  auto* bar = add("Bar", {0, 0}, {400, 40})->addComponent<Image>();
  bar->setType(Image::Type::Filled);
  bar->setFillMethod(Image::FillMethod::Horizontal);
  bar->setFillAmount(0.25f);
  auto* clock = add("Clock", {0, 200}, {100, 100})->addComponent<Image>();
  clock->setSprite("circle");
  clock->setType(Image::Type::Filled);
  clock->setFillMethod(Image::FillMethod::Radial360);
  clock->setFillAmount(0.5f);
  RenderList list = render();
  ASSERT_EQ(list.commands.size(), 2u);
  EXPECT_FLOAT_EQ(list.commands[0].dst[2], 100);
  EXPECT_FLOAT_EQ(list.commands[0].dst[0], 760);
  const DrawCommand& fan = list.commands[1];
  ASSERT_FALSE(fan.quad);
  // Half a clock from the bottom, clockwise: the left half of the square.
  float maxX = 0;
  // The fan's vertices are a run inside the list's shared array, so they are read from firstVertex
  // on. The square spans x 910 to 1010, and half a clock must not pass the middle at 960.
  for (int i = 0; i < fan.vertexCount; ++i) maxX = std::max(maxX, list.vertices[fan.firstVertex + i].x);
  EXPECT_NEAR(maxX, 960, 0.01);
}

// A mask turns its own rectangle into a clip for its children: 200 pixels around the centre start
// at (960 - 100, 540 - 100) = (860, 440). The turned child no longer fits an upright quad, so it
// becomes two triangles with six vertices.
TEST_F(CanvasRendererTest, MasksClipTheirChildrenAndRotationUsesTriangles) {
  GameObject* viewport = add("Viewport", {0, 0}, {200, 200});
  viewport->addComponent<ui::Mask>()->setShowMaskGraphic(false);
  viewport->addComponent<Image>();
  GameObject* content = add("Content", {0, 0}, {300, 300}, viewport);
  content->addComponent<Image>();
  content->rectTransform().setLocalRotation(30);
  RenderList list = render();
  ASSERT_EQ(list.commands.size(), 1u);  // the mask's own graphic is hidden
  const DrawCommand& c = list.commands[0];
  EXPECT_FALSE(c.quad);
  EXPECT_EQ(c.vertexCount, 6);
  // The clip is an index into list.clips, so it has to be checked before it is used for the
  // lookup.
  ASSERT_GE(c.clip, 0);
  const ClipRect& clip = list.clips[c.clip];
  EXPECT_EQ(clip.x, 860);
  EXPECT_EQ(clip.y, 440);
  EXPECT_EQ(clip.w, 200);
  EXPECT_EQ(clip.h, 200);
}

// Each colour run becomes its own command, and the tag's colour replaces the component's within
// its run. The second render must add nothing to the cache and hand out the same texture for the
// same piece.
TEST_F(CanvasRendererTest, TextPiecesTakeTheirRunColourAndReuseCachedBitmaps) {
  auto* text = add("Label", {0, 0}, {800, 100})->addComponent<ui::Text>();
  text->setText("plain <color=#00FF00>green</color>");
  text->setColor(Color::rgb(0x112233));
  RenderList first = render();
  ASSERT_EQ(first.commands.size(), 2u);
  EXPECT_EQ(first.commands[0].color, Rgba::hex(0x112233));
  EXPECT_EQ(first.commands[1].color, Rgba::hex(0x00FF00));
  std::size_t cached = texts.size();
  RenderList second = render();
  EXPECT_EQ(texts.size(), cached);
  EXPECT_EQ(second.commands[1].texture, first.commands[1].texture);
}

// The grey version is a bitmap of its own under its own texture id, so other images that use the
// same sprite keep their colours.
TEST_F(CanvasRendererTest, GrayscaleMaterialDrainsTheSpritesColour) {
  auto* img = add("Locked", {0, 0}, {64, 64})->addComponent<Image>();
  img->setSprite("icon_coin");
  auto material = std::make_shared<ui::Material>("locked");
  material->setFloat("_GrayScaleAmount", 1.0f);
  img->setMaterial(material);
  RenderList list = render();
  ASSERT_EQ(list.commands.size(), 1u);
  const Bitmap& drawn = *list.commands[0].bitmap;
  Rgba c = drawn.at(drawn.width() / 2, drawn.height() / 8);  // the gold rim, now grey
  EXPECT_EQ(c.r, c.g);
  EXPECT_EQ(c.g, c.b);
  EXPECT_NE(list.commands[0].texture, SpriteRegistry::instance().find("icon_coin")->id);
}

TEST_F(CanvasRendererTest, ParticlesDrawAsTheirSpriteAtTheirSizeAndColour) {
  GameObject* burst = add("Burst", {0, 0}, {10, 10});
  auto* system = burst->addComponent<ui::ParticleSystem>();
  ui::Particle p;
  p.position = {100, 50, 0};
  p.size = 20;
  p.color = Color(1, 0, 0, 0.5f);
  ui::Particle turned = p;
  turned.rotation = 45;
  system->setParticles({p, turned}, 2);
  RenderList list;
  // Builds directly instead of through render(), so no frame passes between setting the particles
  // and reading where they are drawn.
  CanvasRenderer(texts).build(list, 1920, 1080);
  ASSERT_EQ(list.commands.size(), 2u);
  const DrawCommand& c = list.commands[0];
  EXPECT_TRUE(c.quad);
  // Particle positions count from the object with y upwards, and size is the full width: left is
  // 960 + 100 - 10 = 1050 and top is 540 - 50 - 10 = 480.
  EXPECT_FLOAT_EQ(c.dst[0], 960 + 100 - 10);
  EXPECT_FLOAT_EQ(c.dst[1], 540 - 50 - 10);
  EXPECT_EQ(c.color, Rgba::hex(0xFF0000, 128));
  EXPECT_EQ(c.texture, SpriteRegistry::instance().find("soft_dot")->id);
  EXPECT_FALSE(list.commands[1].quad);  // a turned particle is drawn as triangles
}

TEST_F(CanvasRendererTest, UnknownSpriteDrawsThePlaceholder) {
  add("Missing", {0, 0}, {64, 64})->addComponent<Image>()->setSprite("no_such_art");
  RenderList list = render();
  ASSERT_EQ(list.commands.size(), 1u);
  // Looks up a second unknown name on purpose: unknown names share one placeholder, so both ids
  // must be equal.
  EXPECT_EQ(list.commands[0].texture, SpriteRegistry::instance().get("placeholder-of-missing")->id);
}

}  // namespace
}  // namespace engine::render
