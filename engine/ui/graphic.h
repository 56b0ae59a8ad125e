#pragma once
// The base of everything a canvas draws (images, texts): a colour, an optional material,
// and whether it catches taps. Selectables tint it and toggles fade it through the two
// drawing-only factors here, so a graphic's own colour stays what its owner set.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/material.h"

namespace engine::ui {

class Graphic : public Component, public LayoutProvider {
 public:
  Graphic();
  Graphic(const Graphic& other) = default;

  Color color() const { return _color; }
  void setColor(Color c) { _color = c; }
  /// Catches taps (the ray-cast stops at the top-most such graphic under the pointer).
  bool raycastTarget() const { return _raycastTarget; }
  void setRaycastTarget(bool v) { _raycastTarget = v; }
  /// None draws plainly.
  const std::shared_ptr<Material>& material() const { return _material; }
  void setMaterial(std::shared_ptr<Material> m) { _material = std::move(m); }
  /// Clipped by masks above it.
  bool maskable() const { return _maskable; }
  void setMaskable(bool v) { _maskable = v; }

  /// A colour the graphic's selectable multiplies in (pressed, disabled looks).
  Color tint() const { return _tint; }
  void setTint(Color c) { _tint = c; }
  /// An extra alpha factor for fades that must not touch the colour (a toggle's checkmark).
  float rendererAlpha() const { return _rendererAlpha; }
  void setRendererAlpha(float a) { _rendererAlpha = a; }
  /// What the renderer draws before canvas-group alpha: colour times tint, alpha faded.
  Color drawColor() const;

 private:
  Color _color = Color::white();
  bool _raycastTarget = true;
  bool _maskable = true;
  std::shared_ptr<Material> _material;
  Color _tint = Color::white();
  float _rendererAlpha = 1.0f;
};

}  // namespace engine::ui
