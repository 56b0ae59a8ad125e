/*
 * Forwards layout's measuring to FontLibrary and SpriteRegistry, so lines break at widths taken
 * from the real fonts and pictures.
 */
#include "engine/render/font_text_measurer.h"

#include "engine/render/font_library.h"
#include "engine/render/sprite_registry.h"

namespace engine::render {

float FontTextMeasurer::width(std::string_view text, const ui::FontFace& face) {
  return FontLibrary::instance().width(text, face.font, face.size, face.bold, face.italic);
}

ui::FontMetrics FontTextMeasurer::metrics(const ui::FontFace& face) {
  TextExtent e = FontLibrary::instance().metrics(face.font, face.size, face.bold, face.italic);
  return ui::FontMetrics{e.ascent, e.descent, e.lineHeight};
}

// Unknown or unnamed sprites take a square of the text size; a 64 by 32 picture at size 20 is 40
// wide.
float FontTextMeasurer::spriteWidth(std::string_view asset, std::string_view name, int index, float size) {
  (void)asset;
  (void)index;
  if (name.empty()) return size;
  auto sprite = SpriteRegistry::instance().find(name);
  if (!sprite || !sprite->bitmap || sprite->bitmap->height() == 0) return size;
  return size * static_cast<float>(sprite->bitmap->width()) / static_cast<float>(sprite->bitmap->height());
}

}  // namespace engine::render
