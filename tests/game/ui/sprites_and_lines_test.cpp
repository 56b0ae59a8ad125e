// World sprites shown in the canvas, dotted lines through markers, sprites made from
// textures, and the browser bridge of the desktop build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sprite_registry.h"
#include "engine/ui/animator.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/material.h"
#include "engine/ui/rect_math.h"
#include "game/content/cache_manager.h"
#include "game/ui/browser_bridge.h"
#include "game/ui/dotted_line_renderer.h"
#include "game/ui/ui_sprite_renderer.h"
#include "game/ui/utils.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_fixture.h"

namespace {

using com::ostrevan::ui::BrowserBridge;
using com::ostrevan::ui::DottedLineRenderer;
using com::ostrevan::ui::SpriteRenderer;
using com::ostrevan::ui::UILineRenderer;
using com::ostrevan::ui::UISpriteRenderer;
using com::ostrevan::ui::Utils;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::render::Bitmap;
using engine::render::SpriteRegistry;
using engine::ui::RectMath;

/// Every engine log line while it lives.
struct LogLines {
  std::vector<std::string> lines;
  // The sink holds a pointer to this object, so the destructor takes it away again. It is one
  // shared sink, so only one LogLines should live at a time.
  LogLines() {
    engine::Log::setSink([this](engine::Log::Level, std::string_view l) { lines.emplace_back(l); });
  }
  ~LogLines() { engine::Log::setSink({}); }
  // Counts whole lines that are exactly equal, not lines that contain the text.
  int count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
};

// Gives the tests a canvas, two registered pictures of known size and a helper that builds a world
// sprite with its canvas image.
class SpritesAndLinesTest : public testing_support::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    root = canvas();
    // Two pictures of different sizes, one drawn at twice its layout size.
    SpriteRegistry::instance().registerBitmap("test/wide", Bitmap(40, 20, {255, 0, 0, 255}));
    // At 2 pixels per unit the 64 by 32 bitmap takes up 32 by 16 units in the layout.
    SpriteRegistry::instance().registerBitmap("test/hidpi", Bitmap(64, 32, {0, 255, 0, 255}), {}, 2.0f);
  }
  /// A world sprite with its canvas image, built inactive so the image finds the renderer.
  UISpriteRenderer* worldSprite(const std::string& sprite) {
    GameObject* o = box(root, "World", {0, 0}, {10, 10});
    o->setActive(false);
    // The member refers to the renderer made last, so after a second call the tests reach the
    // first one through its object.
    renderer = o->addComponent<SpriteRenderer>();
    renderer->sprite = sprite;
    auto* ui = o->addComponent<UISpriteRenderer>();
    o->setActive(true);
    return ui;
  }

  GameObject* root = nullptr;
  SpriteRenderer* renderer = nullptr;
};

// ---- UISpriteRenderer --------------------------------------------------------------------------

TEST_F(SpritesAndLinesTest, CanvasImageShowsTheRenderersSpriteAtItsOwnSize) {
  auto* ui = worldSprite("test/wide");
  EXPECT_EQ(ui->_spriteRenderer.get(), renderer) << "found on its own object";
  EXPECT_FALSE(renderer->enabled()) << "the canvas draws it, the renderer only keeps it";
  EXPECT_EQ(ui->sprite(), "test/wide");
  EXPECT_EQ(RectMath::size(*ui->gameObject()), (Vector2{40, 20}));
  EXPECT_FALSE(ui->usingWhiteBackup());
  const auto drawn = engine::ui::DrawList::collect();
  // Exactly one entry: the image must be drawn, and drawn once only.
  EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [&](const auto& item) { return item.graphic == ui; }), 1)
      << "the canvas draws it like any image";

  // Whatever changes on the renderer (an animation, a script) shows by the next frame.
  auto glow = std::make_shared<engine::ui::Material>("Glow", "sheen");
  renderer->sprite = "test/hidpi";
  renderer->color = Color::rgb(0xFFD23F);
  ui->setRendererMaterial(glow);
  // The new material is only marked as waiting here; the next frame hands it to the image and
  // clears the mark.
  EXPECT_TRUE(ui->materialDirty());
  EXPECT_EQ(ui->rendererMaterial(), glow);
  tick(1, 0.1f);
  EXPECT_EQ(ui->sprite(), "test/hidpi");
  EXPECT_EQ(RectMath::size(*ui->gameObject()), (Vector2{32, 16})) << "bitmap pixels over pixels per unit";
  EXPECT_EQ(ui->color(), Color::rgb(0xFFD23F));
  EXPECT_EQ(ui->material(), glow);
  EXPECT_FALSE(ui->materialDirty());

  // Switched off, it stops following; switched on again, it catches up at once.
  ui->setEnabled(false);
  renderer->sprite = "test/wide";
  tick(1, 0.1f);
  // It still shows the picture from before it was switched off, although a frame has passed.
  EXPECT_NE(ui->sprite(), "test/wide");
  ui->setEnabled(true);
  EXPECT_EQ(ui->sprite(), "test/wide");
}

TEST_F(SpritesAndLinesTest, AnimatedRendererPlaysInsideTheCanvas) {
  auto* ui = worldSprite("test/wide");
  auto* animator = ui->gameObject()->addComponent<engine::ui::Animator>();
  engine::ui::AnimationClip blink;
  blink.length = 1.0f;
  blink.loop = true;
  // The clip changes just the world renderer, not the image. The image therefore has to copy the
  // sprite after the animator has run, or it would show the frame before.
  blink.sample = [](GameObject& o, float t) {
    o.getComponent<SpriteRenderer>()->sprite = t < 0.5f ? "test/wide" : "test/hidpi";
  };
  animator->addState("Blink", blink);
  animator->play("Blink");
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) {
    // Four steps of 0.3 s reach 1.2 s, which in a looping clip of one second is 0.2 s again.
    tick(1, 0.3f);
    shown.push_back(ui->sprite());
  }
  // At 0.3, 0.6, 0.9 and (looped) 0.2 s into the clip.
  EXPECT_EQ(shown, (std::vector<std::string>{"test/wide", "test/hidpi", "test/hidpi", "test/wide"}));
}

TEST_F(SpritesAndLinesTest, MissingPictureShowsTheWhiteBackupAndSaysSoOnce) {
  LogLines log;
  // An empty name and a name nobody registered have to end the same way.
  for (const char* missing : {"", "test/never_registered"}) {
    SCOPED_TRACE(missing);
    log.lines.clear();
    auto* ui = worldSprite(missing);
    // Three frames with the picture missing and still one log line: the message belongs to the
    // change to the backup, not to each frame.
    tick(3, 0.1f);
    EXPECT_EQ(ui->sprite(), UISpriteRenderer::kWhiteBackup);
    EXPECT_TRUE(ui->usingWhiteBackup());
    EXPECT_EQ(log.count("Using white image backup"), 1);
    // The backup is not final. As soon as the renderer names a known picture, the image returns to
    // it.
    renderer->sprite = "test/wide";
    tick(1, 0.1f);
    EXPECT_EQ(ui->sprite(), "test/wide");
    EXPECT_FALSE(ui->usingWhiteBackup());
  }

  // Without any renderer there is nothing to show and nothing breaks.
  auto* lone = box(root, "Lone", {0, 0}, {10, 10})->addComponent<UISpriteRenderer>();
  tick(1, 0.1f);
  EXPECT_EQ(lone->rendererMaterial(), nullptr);
  EXPECT_TRUE(lone->sprite().empty());
}

TEST_F(SpritesAndLinesTest, CopiedWorldSpriteShowsItsOwnRenderer) {
  auto* ui = worldSprite("test/wide");
  GameObject* copy = engine::instantiate(ui->gameObject(), root);
  auto* copied = copy->getComponent<UISpriteRenderer>();
  ASSERT_NE(copied, nullptr);
  // The copied image must point at the renderer of the copy. If it kept the original's, the change
  // below would not show on the copy.
  EXPECT_EQ(copied->_spriteRenderer.get(), copy->getComponent<SpriteRenderer>());
  copy->getComponent<SpriteRenderer>()->sprite = "test/hidpi";
  tick(1, 0.1f);
  EXPECT_EQ(copied->sprite(), "test/hidpi");
  EXPECT_EQ(ui->sprite(), "test/wide");
}

// ---- Dotted lines --------------------------------------------------------------------------------

TEST(DottedLineRule, DotsSitOneSpacingApartAlongTheLine) {
  const float nan = std::nanf("");
  struct Case {
    const char* what;
    std::vector<Vector2> points;
    float spacing;
    std::vector<Vector2> dots;
  } const cases[] = {
      {"no points", {}, 10, {}},
      {"one point", {{5, 5}}, 10, {{5, 5}}},
      {"a whole number of spacings ends on the last point", {{0, 0}, {100, 0}}, 25,
       {{0, 0}, {25, 0}, {50, 0}, {75, 0}, {100, 0}}},
      {"a remainder leaves the end bare", {{0, 0}, {0, 50}}, 20, {{0, 0}, {0, 20}, {0, 40}}},
      {"spacing carries round a corner", {{0, 0}, {30, 0}, {30, 40}}, 20, {{0, 0}, {20, 0}, {30, 10}, {30, 30}}},
      {"a repeated point adds nothing", {{0, 0}, {0, 0}, {10, 0}}, 5, {{0, 0}, {5, 0}, {10, 0}}},
      {"spacing 0 reads as the minimum", {{0, 0}, {3, 0}}, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {"negative spacing too", {{0, 0}, {2, 0}}, -8, {{0, 0}, {1, 0}, {2, 0}}},
      {"not-a-number spacing too", {{0, 0}, {1, 0}}, nan, {{0, 0}, {1, 0}}},
  };
  // In the corner case the line is 30 + 40 = 70 long, so dots fall at 0, 20, 40 and 60. The one at
  // 40 is 10 past the corner and lands on (30, 10), the next on (30, 30), and the last 10 units
  // stay bare. The repeated point makes a piece of length zero, which must not be divided by.
  // Spacings of zero, below zero or NaN all become 1, as otherwise the walk along the line would
  // never get on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto dots = UILineRenderer::dotCentres(c.points, c.spacing);
    // Stops this test on a wrong count, since the loop below uses one index for both lists.
    ASSERT_EQ(dots.size(), c.dots.size());
    for (std::size_t i = 0; i < dots.size(); ++i) {
      EXPECT_NEAR(dots[i].x, c.dots[i].x, 1e-3f) << "dot " << i;
      EXPECT_NEAR(dots[i].y, c.dots[i].y, 1e-3f) << "dot " << i;
    }
  }
}

TEST_F(SpritesAndLinesTest, LineDotsFollowPointsSpacingSizeAndColour) {
  GameObject* path = box(root, "Path", {100, 50}, {600, 400});
  auto* line = path->addComponent<UILineRenderer>();
  line->setDotSpacing(50);
  line->setDotSize(16);
  line->setColor(Color::rgb(0xFFD23F));
  line->setPoints({{0, 0}, {200, 0}});
  // 200 / 50 gives four gaps and so five dots, one on each end.
  ASSERT_EQ(line->dotCount(), 5);
  // Points are relative to the position of the line's own object, so this is taken off before
  // comparing.
  const Vector2 origin = RectMath::position(*path);
  for (int i = 0; i < 5; ++i) {
    GameObject* d = line->dot(i);
    ASSERT_NE(d, nullptr);
    const Vector2 at = RectMath::position(*d);
    EXPECT_NEAR(at.x - origin.x, 50.0f * i, 1e-3f);
    EXPECT_NEAR(at.y - origin.y, 0.0f, 1e-3f);
    EXPECT_EQ(RectMath::size(*d), (Vector2{16, 16}));
    auto* image = d->getComponent<engine::ui::Image>();
    EXPECT_EQ(image->color(), Color::rgb(0xFFD23F));
    EXPECT_EQ(image->sprite(), UILineRenderer::kDotSprite);
    // The dots are decoration and must not catch taps meant for what lies beneath them.
    EXPECT_FALSE(image->raycastTarget());
  }
  // An index outside the dots in use gives null on either side.
  EXPECT_EQ(line->dot(5), nullptr);
  EXPECT_EQ(line->dot(-1), nullptr);

  line->setColor(Color::rgb(0x29B6F6));
  // A new colour reaches dots that already exist, without the points being set again.
  for (int i = 0; i < line->dotCount(); ++i)
    EXPECT_EQ(line->dot(i)->getComponent<engine::ui::Image>()->color(), Color::rgb(0x29B6F6));

  // A shorter line keeps its spare dots hidden for later, and a longer one reuses them.
  GameObject* spare = line->dot(4);
  // 100 / 50 gives two gaps and three dots, which leaves the dots at index 3 and 4 as spares.
  line->setPoints({{0, 0}, {0, 100}});
  EXPECT_EQ(line->dotCount(), 3);
  EXPECT_FALSE(spare->activeSelf());
  EXPECT_NEAR(RectMath::position(*line->dot(2)).y - origin.y, 100.0f, 1e-3f);
  // Halving the spacing asks for 100 / 25 + 1 = 5 dots again and lays out the same points anew
  // without another setPoints.
  line->setDotSpacing(25);
  EXPECT_EQ(line->dotCount(), 5);
  EXPECT_TRUE(spare->activeSelf());
  // Still five children after going from five dots to three and back, so none was added or thrown
  // away.
  EXPECT_EQ(path->children().size(), 5u);
  line->setPoints({});
  EXPECT_EQ(line->dotCount(), 0);
}

TEST_F(SpritesAndLinesTest, DottedLineRunsThroughTheMarkersOnScreen) {
  LogLines log;
  GameObject* path = box(root, "Path", {0, 0}, {1600, 800});
  path->rectTransform().setPivot({0, 0});  // the line's space starts at its lower-left corner
  auto* line = path->addComponent<UILineRenderer>();
  line->setDotSpacing(100);
  GameObject* panel = box(root, "Panel", {-300, 100}, {400, 400});
  // B has another parent with half the scale, so its local position means nothing to the line. The
  // points have to be worked out from where the markers stand on screen.
  panel->rectTransform().setLocalScale({0.5f, 0.5f, 1});  // markers under a scaled parent
  std::vector<GameObject*> markers = {box(root, "A", {-400, -200}, {40, 40}), box(panel, "B", {0, 0}, {40, 40}),
                                      box(root, "Gone", {0, 0}, {40, 40}), box(root, "C", {200, -200}, {40, 40})};
  auto* dotted = path->addComponent<DottedLineRenderer>();
  dotted->_lineRenderer = line;
  for (GameObject* m : markers) dotted->_wayPointRects.emplace_back(m);
  // Destroyed after it was put in the list, so the line meets an entry whose object is gone. The
  // tick lets that take effect.
  engine::destroy(markers[2]);
  tick(1, 0.0f);

  // Works even though the component has already switched itself off, since setPoints is called
  // directly and needs no frame.
  dotted->setPoints();
  const Vector2 lowerLeft = RectMath::position(*path);
  ASSERT_EQ(line->points().size(), 3u) << "a marker that is gone adds no point";
  const Vector2 expected[] = {RectMath::position(*markers[0]) - lowerLeft, RectMath::position(*markers[1]) - lowerLeft,
                              RectMath::position(*markers[3]) - lowerLeft};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(line->points()[i].x, expected[i].x, 1e-2f) << i;
    EXPECT_NEAR(line->points()[i].y, expected[i].y, 1e-2f) << i;
  }
  EXPECT_EQ(log.count("Added point 0"), 1);
  EXPECT_EQ(log.count("Added point 1"), 1);
  // The logged number is the marker's place in the list, not the number of the point. The missing
  // marker leaves a gap at 2, and C is logged as 3.
  EXPECT_EQ(log.count("Added point 2"), 0);
  EXPECT_EQ(log.count("Added point 3"), 1);
  // The two pieces are about 316 and 583 long, so a spacing of 100 gives nine dots. More than
  // three shows that the line is filled in between the markers.
  EXPECT_GT(line->dotCount(), 3);

  // Without per-frame work it switches itself off when it starts, unless told to stay.
  EXPECT_FALSE(dotted->enabled());
  auto* staying = box(root, "Other", {0, 0}, {10, 10})->addComponent<DottedLineRenderer>();
  // Set before the first tick, because the component decides when it starts whether to stay
  // enabled.
  staying->_scaleInUpdate = true;
  tick(1, 0.0f);
  EXPECT_TRUE(staying->enabled());
  staying->setPoints();  // no line: nothing to do
}

// ---- Sprites from textures -------------------------------------------------------------------

TEST_F(SpritesAndLinesTest, SpritesFromTexturesCoverTheWholePicture) {
  EXPECT_EQ(Utils::spriteFromTexture(nullptr), nullptr);
  auto cached = std::make_shared<com::ostrevan::content::CachedTexture>();
  // The cached texture carries only a name and a size; the pixels come from the registry under
  // that name. A name that is not registered, or an empty one, gives null further down.
  cached->spriteName = "test/wide";
  cached->width = 40;
  cached->height = 20;
  auto sprite = Utils::spriteFromTexture(cached);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->name, "test/wide");
  EXPECT_EQ(sprite->bitmap->width(), 40);
  EXPECT_EQ(sprite->bitmap->height(), 20);
  EXPECT_FALSE(sprite->border.any());
  cached->spriteName = "test/pixels_gone";
  EXPECT_EQ(Utils::spriteFromTexture(cached), nullptr);
  cached->spriteName.clear();
  EXPECT_EQ(Utils::spriteFromTexture(cached), nullptr);

  const Bitmap blurred(8, 6, {10, 20, 30, 255});
  auto made = Utils::spriteFromTexture("test/blurred", &blurred);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->bitmap->width(), 8);
  // Reads the last pixel of the 8 by 6 picture, so a sprite that covered only part of it would
  // fail.
  EXPECT_EQ(made->bitmap->at(7, 5), (engine::render::Rgba{10, 20, 30, 255}));
  EXPECT_EQ(SpriteRegistry::instance().find("test/blurred"), made);
  const Bitmap again(2, 2);
  // Using a name again replaces the picture registered under it and does not hand back the earlier
  // one of width 8.
  EXPECT_EQ(Utils::spriteFromTexture("test/blurred", &again)->bitmap->width(), 2) << "a name shows its latest picture";
  const Bitmap empty;
  EXPECT_EQ(Utils::spriteFromTexture("test/empty", &empty), nullptr);
  EXPECT_EQ(Utils::spriteFromTexture("test/none", nullptr), nullptr);
  EXPECT_EQ(Utils::spriteFromTexture("", &blurred), nullptr);
  // The refused call with the empty bitmap must not leave an entry behind under its name.
  EXPECT_EQ(SpriteRegistry::instance().find("test/empty"), nullptr);
}

// ---- Browser bridge ----------------------------------------------------------------------------

TEST(BrowserBridgeDesktop, LinksGoThroughTheLinkOpenerAndPageCallsOnlyLog) {
  testsupport::TempDataDirectory data;
  std::vector<std::string> launched;
  // Stands in for the real launcher, so the test opens no browser and can see exactly which links
  // got through.
  platform::LinkOpener::setLauncher([&](const std::string& url) {
    launched.push_back(url);
    return true;
  });
  const char* display = std::getenv("DISPLAY");
  // Copied into a string because the pointer from getenv may no longer hold once setenv changes
  // the variable.
  const std::string hadDisplay = display ? display : "";
  // A fixed value keeps the outcome from depending on whether the machine running the tests has a
  // display.
  setenv("DISPLAY", ":0", 1);
  EXPECT_EQ(BrowserBridge::openURL("https://example.com/terms_of_services.html"),
            platform::LinkOpener::Outcome::OPENED);
  // A script link is turned away before the launcher is called, so the list below holds just the
  // web address.
  EXPECT_EQ(BrowserBridge::openURL("javascript:alert(1)"), platform::LinkOpener::Outcome::REFUSED);
  EXPECT_EQ(launched, std::vector<std::string>{"https://example.com/terms_of_services.html"});
  // The launcher refers to the local list, so it is taken out before the test ends.
  platform::LinkOpener::setLauncher({});
  if (hadDisplay.empty()) unsetenv("DISPLAY");
  else setenv("DISPLAY", hadDisplay.c_str(), 1);

  LogLines log;
  // On the desktop this call leaves exactly one line in the log.
  BrowserBridge::syncFiles();
  EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
