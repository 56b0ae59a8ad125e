#pragma once
// A material: a named look (a shader name) with named float, integer and colour
// properties that effects animate ("_GrayScaleAmount", "_Row", "_ShineColor"). Graphics
// share a material through a pointer; an effect that animates one image's material makes
// that image its own copy first.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine::ui {

class Material {
 public:
  explicit Material(std::string name = {}, std::string shader = {}) : _name(std::move(name)), _shader(std::move(shader)) {}

  const std::string& name() const { return _name; }
  void setName(std::string n) { _name = std::move(n); }
  /// Which drawing the renderer applies ("grayscale", "sheen", ...); empty draws plainly.
  const std::string& shader() const { return _shader; }
  void setShader(std::string s) { _shader = std::move(s); }

  void setFloat(std::string_view property, float value) { _floats[std::string(property)] = value; }
  /// The stored value, or `fallback` when the property was never set.
  float getFloat(std::string_view property, float fallback = 0.0f) const;
  void setInt(std::string_view property, int value) { _ints[std::string(property)] = value; }
  int getInt(std::string_view property, int fallback = 0) const;
  void setColor(std::string_view property, Color value) { _colors[std::string(property)] = value; }
  Color getColor(std::string_view property, Color fallback = Color::white()) const;
  bool hasProperty(std::string_view property) const;

  const std::map<std::string, float, std::less<>>& floats() const { return _floats; }
  const std::map<std::string, int, std::less<>>& ints() const { return _ints; }
  const std::map<std::string, Color, std::less<>>& colors() const { return _colors; }

  /// A new material with the same name, shader and properties.
  std::shared_ptr<Material> copy() const { return std::make_shared<Material>(*this); }

 private:
  std::string _name;
  std::string _shader;
  std::map<std::string, float, std::less<>> _floats;
  std::map<std::string, int, std::less<>> _ints;
  std::map<std::string, Color, std::less<>> _colors;
};

}  // namespace engine::ui
