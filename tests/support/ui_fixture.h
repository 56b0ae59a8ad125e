#pragma once
// A fixture for UI tests: a fresh engine and event system, a 1920 x 1080 screen, and
// helpers that make a canvas and rectangles under it.

#include "engine/core/game_object.h"
#include "engine/input/event_system.h"
#include "engine/ui/canvas.h"
#include "tests/support/engine_fixture.h"

namespace testing_support {

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::input::EventSystem::reset();
    engine::ui::Canvas::setScreenSize({1920, 1080});
  }
  void TearDown() override {
    engine::input::EventSystem::reset();
    EngineTest::TearDown();
    engine::ui::Canvas::setScreenSize({1920, 1080});
  }

  /// A root object with a canvas (sort order given).
  static engine::GameObject* canvas(const char* name = "Canvas", int sortingOrder = 0) {
    auto* o = engine::GameObject::create(name);
    o->addComponent<engine::ui::Canvas>()->setSortingOrder(sortingOrder);
    return o;
  }
  /// A rectangle with the given anchors, pivot, anchored position and size delta.
  static engine::GameObject* rect(engine::GameObject* parent, const char* name, engine::Vector2 anchorMin,
                                  engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 pos,
                                  engine::Vector2 sizeDelta) {
    auto* o = parent->addChild(name);
    auto& rt = o->rectTransform();
    rt.setAnchorMin(anchorMin);
    rt.setAnchorMax(anchorMax);
    rt.setPivot(pivot);
    rt.setAnchoredPosition(pos);
    rt.setSizeDelta(sizeDelta);
    return o;
  }
  /// A centred rectangle of a fixed size.
  static engine::GameObject* box(engine::GameObject* parent, const char* name, engine::Vector2 pos,
                                 engine::Vector2 size) {
    return rect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  }
};

}  // namespace testing_support
