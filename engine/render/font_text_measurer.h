#pragma once
// Text measuring with real font metrics: what layout uses once the renderer has fonts, so
// that wrapping and best fit agree with what is drawn.

#include "engine/ui/text_measurer.h"

namespace engine::render {

class FontTextMeasurer : public ui::TextMeasurer {
 public:
  float width(std::string_view text, const ui::FontFace& face) override;
  ui::FontMetrics metrics(const ui::FontFace& face) override;
  /// Inline sprites keep their picture's aspect ratio at the text's height.
  float spriteWidth(std::string_view asset, std::string_view name, int index, float size) override;
};

}  // namespace engine::render
