// The UI's own share of a frame for a canvas of 2,000 widgets (panels, images, texts, some
// in layout groups): the layout pass, flattening the canvases into the draw list, and a
// ray-cast. Drawing itself is measured with the renderer.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/text.h"

namespace {

// Makes exactly the number of widgets asked for, the canvas itself not counted. A full panel is
// ten widgets, itself and nine rows, so 2,000 make 200 panels; 2,005 would end with a panel of
// four rows.
engine::GameObject* buildCanvas(int widgets) {
  using namespace engine::ui;
  auto* root = engine::GameObject::create("Canvas");
  root->addComponent<Canvas>();
  int made = 0;
  for (int panel = 0; made < widgets; ++panel) {
    auto* p = root->addChild("Panel" + std::to_string(panel));
    p->rectTransform().setSizeDelta({300, 400});
    // Ten panels to a line, the integer division picking the line: panel 23 lands at (-290, -180).
    // The steps are smaller than the panel size, so neighbours overlap.
    p->rectTransform().setAnchoredPosition({-800.0f + (panel % 10) * 170, -300.0f + (panel / 10) * 60});
    p->addComponent<Image>()->setSprite("panel");
    auto* g = p->addComponent<VerticalLayoutGroup>();
    g->setSpacing(8);
    g->setPadding({8, 8, 8, 8});
    ++made;
    for (int row = 0; row < 9 && made < widgets; ++row) {
      auto* r = p->addChild("Row" + std::to_string(row));
      // Even rows are images and odd rows texts, five and four in a full panel.
      if (row % 2 == 0) {
        r->addComponent<Image>()->setSprite("coin");
      } else {
        auto* t = r->addComponent<Text>();
        t->setText("<b>Row</b> " + std::to_string(row) + " <color=yellow>1,500</color>");
        t->setFontSize(28);
      }
      ++made;
    }
  }
  return root;
}

void BM_LayoutPass(benchmark::State& state) {
  engine::Engine::reset();
  auto* root = buildCanvas(2000);
  // The first rebuild is left out of the timing, so the loop measures repeated passes over a tree
  // that was already laid out.
  engine::ui::LayoutRebuilder::rebuild(*root);
  for (auto _ : state) engine::ui::LayoutRebuilder::rebuild(*root);
  engine::Engine::reset();
}
BENCHMARK(BM_LayoutPass)->Unit(benchmark::kMicrosecond);

void BM_DrawListCollect(benchmark::State& state) {
  engine::Engine::reset();
  auto* root = buildCanvas(2000);
  // One frame runs before the timing starts, keeping its first-time work out of the loop.
  engine::Engine::tick(0.016f);
  for (auto _ : state) benchmark::DoNotOptimize(engine::ui::DrawList::collect());
  (void)root;
  engine::Engine::reset();
}
BENCHMARK(BM_DrawListCollect)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  engine::Engine::reset();
  buildCanvas(2000);
  engine::Engine::tick(0.016f);
  // Nothing else uses the hit, so DoNotOptimize keeps the compiler from dropping the call.
  for (auto _ : state) benchmark::DoNotOptimize(engine::ui::DrawList::raycast({960, 540}));
  engine::Engine::reset();
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace
