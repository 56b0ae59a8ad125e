// Laying out and drawing a canvas of 2,000 widgets (sliced panels, icons, texts) through our
// renderer, beside a bare SDL2 loop that draws the very same textures and rectangles
// directly. Both draw with SDL's software renderer into a 1920 x 1080 surface, so the
// difference is what the object tree, layout and command building cost on top of SDL.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/font_library.h"
#include "engine/render/font_text_measurer.h"
#include "engine/render/screen.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

using namespace engine;
using namespace engine::render;

constexpr int kColumns = 50, kRows = 40;  // 2,000 widgets

// Owns everything both benchmarks draw from, so they time the same commands. The engine is global
// state that is reset on construction and again on destruction, so two scenes must not be alive at
// once: the second would wipe the first.
struct Scene2000 {
  std::unique_ptr<SdlRenderer> target;
  TextCache texts;
  RenderList list;

  Scene2000() {
    Engine::reset();
    Screen::setSize(1920, 1080);
    // When the font library is not ready, the measurer already in place stays.
    if (FontLibrary::instance().ready()) ui::TextMeasurer::install(std::make_shared<FontTextMeasurer>());
    target = SdlRenderer::createOffscreen(1920, 1080);
    GameObject* canvas = GameObject::create("Canvas");
    canvas->addComponent<ui::Canvas>();
    const char* icons[] = {"icon_coin", "icon_ticket", "icon_powerup", "icon_key", "icon_chest", "star"};
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) {
        int i = r * kColumns + c;
        GameObject* o = GameObject::create("W" + std::to_string(i), canvas);
        auto& rt = o->rectTransform();
        rt.setAnchorMin({0, 1});
        rt.setAnchorMax({0, 1});
        // Positions are offsets from the top left corner, so y goes negative down the rows. Steps
        // of 38 x 26 around 36 x 24 widgets leave a gap of 2 and no overlap; the last widget sits
        // at (1882, -1028).
        rt.setAnchoredPosition({20.0f + c * 38.0f, -14.0f - r * 26.0f});
        rt.setSizeDelta({36, 24});
        switch (i % 3) {
          case 0: {
            auto* img = o->addComponent<ui::Image>();
            img->setSprite("panel");
            img->setType(ui::Image::Type::Sliced);
            break;
          }
          case 1: o->addComponent<ui::Image>()->setSprite(icons[i % 6]); break;
          default: {
            auto* t = o->addComponent<ui::Text>();
            t->setText(std::to_string(i % 100));
            t->setFontSize(18);
            t->setColor(Color::rgb(0xFFD23F));
            break;
          }
        }
      }
    Engine::tick(1.0f / 60);  // first layout, text bitmaps drawn
    // Leaves the list filled, so it can be read without a draw hook being set.
    build();
  }
  ~Scene2000() { Engine::reset(); }

  // The CanvasRenderer lives for one call, while the text cache and the list belong to the scene
  // and carry over from one build to the next.
  void build() {
    list.clear();
    CanvasRenderer(texts).build(list, 1920, 1080);
  }
};

void BM_OurRenderer(benchmark::State& state) {
  Scene2000 scene;
  Engine::setDrawHook([&] {
    scene.build();
    scene.target->draw(scene.list);
  });
  for (auto _ : state) Engine::tick(1.0f / 60);
  state.counters["commands"] = static_cast<double>(scene.list.commands.size());
  // The hook refers to the local scene, so it has to go before the scene is destroyed on return.
  Engine::setDrawHook({});
}
BENCHMARK(BM_OurRenderer)->Unit(benchmark::kMillisecond);

void BM_BareSdlLoop(benchmark::State& state) {
  Scene2000 scene;
  // The same copies, prepared once: texture, source, destination and colour.
  struct Copy {
    SDL_Texture* texture;
    SDL_Rect src;
    SDL_FRect dst;
    SDL_Color color;
  };
  std::vector<Copy> copies;
  for (const DrawCommand& c : scene.list.commands) {
    // Textures are looked up here, outside the timed loop, which then pays for SDL calls alone.
    SDL_Texture* t = scene.target->texture(c.texture, c.bitmap);
    // The source's x and y are cut to whole pixels, its width and height rounded: 23.6 becomes 24.
    copies.push_back({t,
                      {static_cast<int>(c.src[0]), static_cast<int>(c.src[1]), static_cast<int>(c.src[2] + 0.5f),
                       static_cast<int>(c.src[3] + 0.5f)},
                      {c.dst[0], c.dst[1], c.dst[2], c.dst[3]},
                      {c.color.r, c.color.g, c.color.b, c.color.a}});
  }
  SDL_Renderer* r = scene.target->sdl();
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (const Copy& c : copies) {
      // Colour and alpha modulation are state of the texture, not of the copy. Copies sharing a
      // texture would inherit the previous colour if these were not set each time.
      SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
      SDL_SetTextureAlphaMod(c.texture, c.color.a);
      SDL_RenderCopyF(r, c.texture, &c.src, &c.dst);
    }
    // SDL may queue render commands; flushing makes the drawing itself happen inside the timed
    // loop.
    SDL_RenderFlush(r);
  }
  state.counters["commands"] = static_cast<double>(copies.size());
}
BENCHMARK(BM_BareSdlLoop)->Unit(benchmark::kMillisecond);

}  // namespace
