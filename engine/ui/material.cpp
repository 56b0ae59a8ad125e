/*
 * Looks up a material's properties by name in three separate maps, one for each type, so a name
 * stored as a float is not found by getInt(), which then returns its fallback.
 */
#include "engine/ui/material.h"

namespace engine::ui {

float Material::getFloat(std::string_view property, float fallback) const {
  auto it = _floats.find(property);
  return it == _floats.end() ? fallback : it->second;
}

int Material::getInt(std::string_view property, int fallback) const {
  auto it = _ints.find(property);
  return it == _ints.end() ? fallback : it->second;
}

Color Material::getColor(std::string_view property, Color fallback) const {
  auto it = _colors.find(property);
  return it == _colors.end() ? fallback : it->second;
}

// The type is not told: a name in one map is enough.
bool Material::hasProperty(std::string_view property) const {
  return _floats.find(property) != _floats.end() || _ints.find(property) != _ints.end() ||
         _colors.find(property) != _colors.end();
}

}  // namespace engine::ui
