#pragma once
// Plays a person's hand for tests and the scripted driver: taps, drags and types into a
// widget found by its object path, through the same event system a real pointer uses, so
// whatever covers the widget on screen gets the tap instead, as it would for a player.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {
class GameObject;
}

namespace engine::input {

class PointerDriver {
 public:
  /// Why an action could not be done; empty on success.
  using Result = std::string;

  /// The screen point at the centre of an object's rectangle.
  static Vector2 centerOf(const GameObject& o);
  /// The path's object, if it exists and is active in the hierarchy.
  static GameObject* findActive(std::string_view path);

  /// Press and release at the object's centre.
  static Result tap(GameObject& o);
  static Result tap(std::string_view path);
  /// Press at the centre, move by (dx, dy) screen pixels (y up) in `steps` moves, release.
  static Result drag(GameObject& o, Vector2 delta, int steps = 8);
  static Result drag(std::string_view path, Vector2 delta, int steps = 8);
  /// Taps the object to focus it, then types the text.
  static Result type(GameObject& o, std::string_view text);
  static Result type(std::string_view path, std::string_view text);
};

}  // namespace engine::input
