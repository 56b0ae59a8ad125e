/*
 * Answers an image's size questions by passing its sprite name to one shared, replaceable size
 * source.
 */
#include "engine/ui/image.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_math.h"

namespace engine::ui {
namespace {

// Created on first use, so a source can be installed even during static initialisation.
Image::SpriteSizeSource& sizeSource() {
  static Image::SpriteSizeSource source;
  return source;
}

}  // namespace

void Image::setSpriteSizeSource(SpriteSizeSource source) { sizeSource() = std::move(source); }

std::optional<Vector2> Image::spriteSize() const {
  if (_sprite.empty() || !sizeSource()) return std::nullopt;
  return sizeSource()(_sprite);
}

// Leaves the rectangle alone when the size is unknown, whereas the preferred sizes then report 0.
void Image::setNativeSize() {
  auto s = spriteSize();
  if (!s || !gameObject()) return;
  RectMath::setSizeWithCurrentAnchors(*gameObject(), 0, s->x);
  RectMath::setSizeWithCurrentAnchors(*gameObject(), 1, s->y);
}

float Image::preferredWidth() const {
  auto s = spriteSize();
  return s ? s->x : 0.0f;
}

float Image::preferredHeight() const {
  auto s = spriteSize();
  return s ? s->y : 0.0f;
}

}  // namespace engine::ui
