#pragma once
// World-space sprites inside the UI.
//
// The engine draws only canvases, so a "world" sprite is a SpriteRenderer: the picture a scene
// object would show (a sprite name, a tint, a shared material), which an animation clip may
// change from frame to frame. It draws nothing by itself. A UISpriteRenderer on the same object
// is the canvas image that shows it: once a frame, after the updates and before the canvas is
// drawn, it copies the renderer's current sprite, tint and material and takes the sprite's own
// size, so an animated renderer plays inside the canvas.
//
//   auto* r = coin->addComponent<SpriteRenderer>();
//   r->sprite = "icon_coin";
//   coin->addComponent<UISpriteRenderer>();   // finds the renderer on its object

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/image.h"

namespace engine {
class CloneMap;
}
namespace engine::ui {
class Material;
}

namespace com::ostrevan::ui {

class SpriteRenderer : public engine::Cloneable<SpriteRenderer> {
 public:
  /// A name of the sprite registry; empty for none.
  std::string sprite;
  engine::Color color = engine::Color::white();
  /// None draws plainly.
  std::shared_ptr<engine::ui::Material> sharedMaterial;
};

class UISpriteRenderer : public engine::Cloneable<UISpriteRenderer, engine::ui::Image> {
 public:
  static constexpr const char* kMainTexture = "_MainTex";
  /// What shows when the renderer has no sprite, or one the registry cannot draw.
  static constexpr const char* kWhiteBackup = "white";

  /// The renderer shown; when missing, the one on this object is taken when it is enabled.
  engine::Handle<SpriteRenderer> _spriteRenderer;

  /// The renderer's shared material (none without a renderer).
  std::shared_ptr<engine::ui::Material> rendererMaterial() const;
  /// Gives the renderer a new shared material; the image takes it on its next rebuild.
  void setRendererMaterial(std::shared_ptr<engine::ui::Material> material);
  bool materialDirty() const { return _materialDirty; }

  /// Copies the renderer's current picture into the image (what runs before every canvas
  /// render while enabled). Nothing without a renderer.
  void rebuild();
  /// Whether the image shows the white backup for want of a drawable sprite.
  bool usingWhiteBackup() const { return _usingBackup; }

  void onCloned(const engine::CloneMap& map) override;

 protected:
  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

 private:
  bool _materialDirty = false;
  bool _usingBackup = false;
};

}  // namespace com::ostrevan::ui
