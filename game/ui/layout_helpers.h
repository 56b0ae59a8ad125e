#pragma once
// Layout helpers the screens use:
//   Resizer              shrinks chosen objects on screens squarer than 16:9.
//   UIClonedButtonGrid   fills a grid with copies of a hidden template item.
//   UISliderFillSnapped  makes a slider's value snap to fixed points.
//   SpriteList           an ordered list of sprite names picked by index (icons by item kind).
//   UpdateComponent      events raised once per frame and once per fixed step.
//   LabelOverride        a display label for a field, for tools that list settings.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {
class Slider;
}

namespace com::ostrevan::ui {

struct ResizeItem {
  engine::Handle<engine::GameObject> itemTransform;
  float scalePercentage = 1.0f;
};

class Resizer : public engine::Component {
 public:
  std::vector<ResizeItem> itemsToResize;
  engine::Event<> ResizeFinishedEvent;

  const std::vector<ResizeItem>& items() const { return itemsToResize; }
  /// Multiplies each item's scale by the screen's shape factor (weighted by the item's
  /// percentage below 0.98), then announces it.
  void resize();

 protected:
  void awake() override { resize(); }
};

class UIClonedButtonGrid : public engine::Component {
 public:
  engine::Handle<engine::GameObject> _baseItem;

  /// A new active copy of the template, beside it.
  engine::GameObject* cloneBaseItem();
  /// That component of a new copy; none (with a warning, and no copy) when the template
  /// lacks it.
  template <class T>
  T* cloneItem(const char* typeName) {
    if (!_baseItem || !_baseItem->getComponent<T>()) {
      engine::Log::warning("Cannot clone item type of {}. Component not found", typeName);
      return nullptr;
    }
    engine::GameObject* copy = cloneBaseItem();
    return copy ? copy->getComponent<T>() : nullptr;
  }

 protected:
  void awake() override;
};

class UISliderFillSnapped : public engine::Component {
 public:
  engine::Handle<engine::ui::Slider> slider;
  std::vector<float> snapPoints{0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  float snapThreshold = 0.04f;

  /// The value moved onto any snap point within half the threshold of it (ends included).
  float getSliderSnapped(float value) const;

 protected:
  void awake() override;
  void update() override;
};

class SpriteList {
 public:
  SpriteList() = default;
  explicit SpriteList(std::vector<std::string> sprites) : _sprites(std::move(sprites)) {}
  const std::vector<std::string>& sprites() const { return _sprites; }
  /// The name at the index; empty outside the list.
  const std::string& operator[](int index) const;
  int count() const { return static_cast<int>(_sprites.size()); }

 private:
  std::vector<std::string> _sprites;
};

/// The label a tool listing a component's settings shows for a field instead of its code
/// name. It changes nothing while the game runs.
struct LabelOverride {
  const char* label = "";
  constexpr explicit LabelOverride(const char* text) : label(text) {}
};

class UpdateComponent : public engine::Component {
 public:
  static constexpr float kFixedStepSeconds = 0.02f;
  engine::ui::UiEvent<> onUpdate;
  engine::ui::UiEvent<> onFixedUpdate;

 protected:
  void update() override;

 private:
  float _fixedCarry = 0.0f;
};

}  // namespace com::ostrevan::ui
