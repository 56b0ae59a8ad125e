// The blur, the small animation helpers and the layout helpers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/bitmap.h"
#include "engine/render/screen.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/ui/layout_helpers.h"
#include "game/ui/visual_effects.h"
#include "tests/support/ui_fixture.h"

using namespace com::ostrevan::ui;
using engine::GameObject;
using engine::render::Bitmap;
using engine::render::Rgba;

namespace {

class EffectsTest : public testing_support::UiTest {
 protected:
  void TearDown() override {
    // The screen size outlasts a test, and the resizer test leaves it at 1440x1080, so it is put
    // back for whatever runs next.
    engine::render::Screen::setSize(1920, 1080);
    UiTest::TearDown();
  }
  // Left half black, right half white: a blur must soften the edge between them.
  static std::shared_ptr<const Bitmap> halves(int w, int h) {
    // Starts all black, then the loop paints from w / 2 on: at width 128, columns 64 to 127 turn
    // white.
    auto b = std::make_shared<Bitmap>(w, h, Rgba{0, 0, 0, 255});
    for (int y = 0; y < h; ++y)
      for (int x = w / 2; x < w; ++x) b->set(x, y, Rgba{255, 255, 255, 255});
    return b;
  }
  // The sizes are small so that the pass targets are easy to follow: the chains expected below
  // open at 128x64, half the screen size given here, and end at the 64x32 output.
  BlurHelper* makeBlur() {
    auto* b = GameObject::create("Blur")->addComponent<BlurHelper>();
    b->_outputWidth = 64;
    b->_outputHeight = 32;
    b->_screenWidth = 256;
    b->_screenHeight = 128;
    return b;
  }
  // Measures softness as the number of pixels along the middle row that are neither nearly black
  // nor nearly white. A hard edge gives about 0, and a blurred one gives more.
  static int midGreys(const Bitmap& b) {
    int n = 0;
    for (int x = 0; x < b.width(); ++x) {
      int v = b.at(x, b.height() / 2).r;
      if (v > 10 && v < 245) ++n;
    }
    return n;
  }
};

TEST_F(EffectsTest, ZeroBlurIsAPlainCopyAtTheOutputSize) {
  auto* blur = makeBlur();
  blur->_blurAmount = 0.0f;
  auto out = blur->getBlurredTexture(halves(128, 64));
  ASSERT_TRUE(out);
  EXPECT_EQ(out->width(), 64);
  EXPECT_EQ(out->height(), 32);
  EXPECT_EQ(out->at(5, 16).r, 0);
  EXPECT_EQ(out->at(60, 16).r, 255);
  // The edge falls at column 32 of 64. Up to two grey pixels are allowed there, as scaling down
  // may mix neighbours even without a blur.
  EXPECT_LE(midGreys(*out), 2);
  EXPECT_EQ(BlurHelper::instance(), blur);
  EXPECT_EQ(blur->getBlurredTexture(nullptr), nullptr);
}

TEST_F(EffectsTest, PassChainsGoThroughTheirTargetsAndSoftenTheEdge) {
  struct Case {
    int passes;
    std::vector<std::pair<int, int>> chain;
  };
  // Each chain lists the target sizes in the order the passes fill them. With five passes the
  // picture shrinks to 16x8 and grows back before the copy to the output.
  const Case cases[] = {
      {1, {{128, 64}, {128, 64}, {64, 32}}},
      {2, {{128, 64}, {64, 32}, {128, 64}, {64, 32}}},
      {3, {{128, 64}, {32, 16}, {16, 8}, {64, 32}, {64, 32}}},
      {5, {{128, 64}, {64, 32}, {32, 16}, {16, 8}, {32, 16}, {64, 32}, {64, 32}}},
  };
  for (const auto& c : cases) {
    auto* blur = makeBlur();
    blur->_passes = c.passes;
    blur->_blurAmount = 2.0f;
    auto out = blur->getBlurredTexture(halves(128, 64));
    EXPECT_EQ(blur->lastChain(), c.chain) << c.passes;
    // More than the two grey pixels that the plain copy is allowed, so a chain of the right sizes
    // that did not blur would fail.
    EXPECT_GT(midGreys(*out), 2) << c.passes;
    engine::destroy(blur->gameObject());
  }
}

TEST_F(EffectsTest, BlurIsCachedPerPictureAndSettings) {
  auto* blur = makeBlur();
  auto src = halves(128, 64);
  auto first = blur->getBlurredTexture(src);
  // Compares pointers: the same bitmap object must come back, not an equal one made again.
  EXPECT_EQ(blur->getBlurredTexture(src), first);
  blur->_kernal = true;  // the box kernel: a different picture
  auto boxed = blur->getBlurredTexture(src);
  EXPECT_NE(boxed, first);
  EXPECT_NE(blur->getBlurredTexture(halves(128, 64)), first);
}

TEST_F(EffectsTest, RandomStartNeverPicksTheLastOfSeveralNames) {
  GameObject* o = GameObject::create("Anim");
  auto* animator = o->addComponent<engine::ui::Animator>();
  for (const char* n : {"Idle", "A", "B"}) animator->addState(n, {});
  auto* r = o->addComponent<RandomStartAnim>();
  r->_animator = animator;
  r->_animNames = {"A", "B"};
  r->_startDelayMaxx = 1.0f;
  // The scripted values make the outcome fixed: 0.5 of the 1 s maximum gives a delay of 0.5 s, and
  // the integer 0 picks "A". Four ticks reach 0.4 s, when nothing may have started, and two more
  // reach 0.6 s.
  auto& script = engine::Random::script();
  script.values = {0.5f};
  script.ints = {0};
  r->playRandom();
  tick(4, 0.1f);
  EXPECT_NE(animator->currentState(), "A") << "not before its delay";
  tick(2, 0.1f);
  EXPECT_EQ(animator->currentState(), "A");
}

TEST_F(EffectsTest, RotateZTurnsByItsSpeedEveryFrame) {
  auto* r = GameObject::create("Spinner")->addComponent<RotateZ>();
  r->speed = 2.5f;
  // The speed counts per frame, not per second: 4 frames x 2.5 = 10 degrees, although each frame
  // lasts half a second. Scaled by time it would be 5.
  tick(4, 0.5f);
  EXPECT_FLOAT_EQ(r->rectTransform().localRotation(), 10.0f);
}

TEST_F(EffectsTest, SheenSweepsItsOwnMaterialCopy) {
  auto shared = std::make_shared<engine::ui::Material>("Shine");
  GameObject* o = GameObject::create("Shiny");
  auto* image = o->addComponent<engine::ui::Image>();
  image->setMaterial(shared);
  auto* s = o->addComponent<SheenAnimator>();
  // The component must already hold its own copy once it is added, or the sweep would change every
  // image that shares the material.
  ASSERT_NE(s->material(), shared);
  s->Sheen();
  tick(1, 0.0f);
  tick(25, 0.1f);
  EXPECT_FLOAT_EQ(s->material()->getFloat(SheenAnimator::kPositionProperty), 2.0f);
  // The second argument is what getFloat returns for a property that was not set, so getting -9
  // back shows that the shared material was not written to.
  EXPECT_FLOAT_EQ(shared->getFloat(SheenAnimator::kPositionProperty, -9.0f), -9.0f);
}

// ---- layout helpers ----------------------------------------------------------------------------

TEST_F(EffectsTest, ResizerShrinksOnlyOnSquarerScreens) {
  struct Case {
    int w, h;
    float percentage, expected;
  };
  // Below 16:9 the scale is the screen's ratio divided by 16:9, times the percentage: 4:3 gives
  // 0.75, and 0.75 x 0.5 = 0.375. From 16:9 upwards the scale stays 1 and the percentage has no
  // effect, as the second case shows.
  const Case cases[] = {
      {2160, 1080, 1.0f, 1.0f},    // 2:1
      {1920, 1080, 0.5f, 1.0f},    // 16:9
      {1440, 1080, 1.0f, 0.75f},   // 4:3
      {1440, 1080, 0.5f, 0.375f},
  };
  for (const auto& c : cases) {
    engine::render::Screen::setSize(c.w, c.h);
    GameObject* item = GameObject::create("Item");
    GameObject* host = GameObject::create("Host");
    // The resizer works when it is activated, so the host stays inactive until the item list and
    // the listener are in place. Otherwise it would run on an empty list and its event would go
    // unheard.
    host->setActive(false);
    auto* r = host->addComponent<Resizer>();
    r->itemsToResize.push_back({item, c.percentage});
    int finished = 0;
    r->ResizeFinishedEvent.add(this, [&] { ++finished; });
    host->setActive(true);
    EXPECT_NEAR(item->rectTransform().localScale().x, c.expected, 1e-5f) << c.w << "x" << c.h;
    EXPECT_EQ(finished, 1);
  }
}

TEST_F(EffectsTest, SliderSnapsWithinHalfTheThreshold) {
  GameObject* o = GameObject::create("Slider");
  auto* slider = o->addComponent<engine::ui::Slider>();
  auto* snap = o->addComponent<UISliderFillSnapped>();
  // Values 0.01 or 0.02 from a snap point move onto it, while 0.53, which is 0.03 away, keeps its
  // value.
  const std::pair<float, float> cases[] = {{0.51f, 0.5f}, {0.53f, 0.53f}, {0.98f, 1.0f}, {0.02f, 0.0f}, {0.3f, 0.3f}};
  for (auto [in, out] : cases) EXPECT_FLOAT_EQ(snap->getSliderSnapped(in), out) << in;
  slider->setValue(0.74f);
  // The value set from outside stays as it is until the component's next frame pulls it from 0.74
  // to 0.75.
  tick(1, 0.1f);
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
}

// A component that the grid's template lacks, used to make cloneItem fail.
struct Marker : engine::Component {};

TEST_F(EffectsTest, GridClonesItsHiddenTemplateAndRefusesAMissingComponent) {
  GameObject* grid = GameObject::create("Grid");
  GameObject* item = grid->addChild("Item");
  item->addComponent<engine::ui::Image>();
  // Inactive while the template is assigned, because the grid hides its template on activation and
  // needs to know it by then.
  grid->setActive(false);
  auto* g = grid->addComponent<UIClonedButtonGrid>();
  g->_baseItem = item;
  grid->setActive(true);
  EXPECT_FALSE(item->activeSelf());
  GameObject* copy = g->cloneBaseItem();
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_EQ(copy->parent(), grid);
  EXPECT_TRUE(g->cloneItem<engine::ui::Image>("Image"));
  EXPECT_EQ(g->cloneItem<Marker>("Marker"), nullptr);
  // The template, the plain copy and the Image clone make three; the refused Marker request must
  // not leave a stray copy behind.
  EXPECT_EQ(grid->childCount(), 3u);
}

TEST_F(EffectsTest, SpriteListAndUpdateEvents) {
  SpriteList list({"icon_coin", "icon_ticket"});
  EXPECT_EQ(list[1], "icon_ticket");
  // An index past the end or below zero gives an empty name instead of failing.
  EXPECT_EQ(list[2], "");
  EXPECT_EQ(list[-1], "");
  auto* u = GameObject::create("Updates")->addComponent<UpdateComponent>();
  int frames = 0, fixed = 0;
  u->onUpdate.addListener([&] { ++frames; });
  u->onFixedUpdate.addListener([&] { ++fixed; });
  tick(3, 0.05f);
  EXPECT_EQ(frames, 3);
  // Fixed updates follow the elapsed time, 3 x 0.05 = 0.15 s, and not the number of frames, so
  // there are more of them than normal updates.
  EXPECT_EQ(fixed, 7);
}

}  // namespace
