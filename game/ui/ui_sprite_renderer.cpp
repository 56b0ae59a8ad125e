#include "game/ui/ui_sprite_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sprite_registry.h"
#include "engine/ui/material.h"
#include "engine/ui/rect_math.h"

namespace com::ostrevan::ui {

std::shared_ptr<engine::ui::Material> UISpriteRenderer::rendererMaterial() const {
  return _spriteRenderer ? _spriteRenderer->sharedMaterial : nullptr;
}

void UISpriteRenderer::setRendererMaterial(std::shared_ptr<engine::ui::Material> material) {
  if (_spriteRenderer) _spriteRenderer->sharedMaterial = std::move(material);
  _materialDirty = true;
}

void UISpriteRenderer::onCloned(const engine::CloneMap& map) { _spriteRenderer = map.map(_spriteRenderer); }

void UISpriteRenderer::onEnable() {
  if (!_spriteRenderer) _spriteRenderer = getComponent<SpriteRenderer>();
  rebuild();
}

void UISpriteRenderer::onDisable() {
  // The picture is rebuilt from the renderer when enabled again; nothing stale is kept.
  setSprite({});
}

void UISpriteRenderer::lateUpdate() { rebuild(); }

void UISpriteRenderer::rebuild() {
  SpriteRenderer* renderer = _spriteRenderer.get();
  if (!renderer) return;
  // The canvas shows the picture; the renderer only keeps it, so it must not count as drawing.
  if (renderer->enabled()) renderer->setEnabled(false);

  auto picture = renderer->sprite.empty() ? nullptr : engine::render::SpriteRegistry::instance().find(renderer->sprite);
  const bool backup = !picture || !picture->bitmap || picture->bitmap->empty();
  if (backup && !_usingBackup) engine::Log::info("Using white image backup");
  _usingBackup = backup;
  const std::string name = backup ? std::string(kWhiteBackup) : renderer->sprite;
  if (sprite() != name) setSprite(name);

  // The image takes the sprite's own size, as a world sprite is drawn at its size.
  if (!backup && gameObject()) {
    const float ppu = picture->pixelsPerUnit > 0.0f ? picture->pixelsPerUnit : 1.0f;
    const engine::Vector2 size{static_cast<float>(picture->bitmap->width()) / ppu,
                               static_cast<float>(picture->bitmap->height()) / ppu};
    const engine::Vector2 now = engine::ui::RectMath::size(*gameObject());
    if (now.x != size.x) engine::ui::RectMath::setSizeWithCurrentAnchors(*gameObject(), 0, size.x);
    if (now.y != size.y) engine::ui::RectMath::setSizeWithCurrentAnchors(*gameObject(), 1, size.y);
  }
  if (color() != renderer->color) setColor(renderer->color);
  if (material() != renderer->sharedMaterial) setMaterial(renderer->sharedMaterial);
  _materialDirty = false;
}

}  // namespace com::ostrevan::ui
