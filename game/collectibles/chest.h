#pragma once
// The chest widget: a chest picture of a type (normal, rare, epic, or none at all) in a state
// (idle, disabled, ready with its key shown, open). A change of type pops the chest in again;
// the collectibles add the chest's materials and animations.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace com::ostrevan::collectibles {

class Chest : public engine::Component {
 public:
  enum class ChestType : int { NORMAL = 0, RARE = 1, EPIC = 2, NONE = 3 };
  enum class ChestState : int { NONE = -1, NORMAL = 0, DISABLED = 1, READY = 2, OPEN = 3 };

  static constexpr float DISABLED_ALPHA = 0.5f;

  /// Nothing (and no action) when the chest already has the type; else stores it, runs the
  /// action and shows the type, popping in from 1.5 unless `instant`.
  void switchType(ChestType type, bool instant, std::function<void()> onScaleDownComplete = nullptr);
  /// Nothing when the state is unchanged.
  void switchState(ChestState stateToSet, bool instant);

  ChestType type() const { return _type; }
  ChestState state() const { return _state; }

  /// The chest picture and the key picture shown when it is ready.
  engine::Handle<engine::GameObject> _chestImage, _keyImage;

 private:
  void applyLook();

  // A chest laid out in a screen starts closed and idle.
  ChestType _type = ChestType::NORMAL;
  ChestState _state = ChestState::NORMAL;
};

}  // namespace com::ostrevan::collectibles
