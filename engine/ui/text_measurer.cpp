/*
 * Keeps one replaceable measurer behind a function-local static, and an estimate that answers
 * while none is installed; installing either way bumps the layout generation counter.
 */
#include "engine/ui/text_measurer.h"

namespace engine::ui {

std::uint64_t& textLayoutGeneration();

namespace {

std::shared_ptr<TextMeasurer>& installed() {
  static std::shared_ptr<TextMeasurer> measurer;
  return measurer;
}

}  // namespace

TextMeasurer& TextMeasurer::instance() {
  static EstimatedTextMeasurer estimate;
  auto& m = installed();
  return m ? *m : static_cast<TextMeasurer&>(estimate);
}

void TextMeasurer::install(std::shared_ptr<TextMeasurer> measurer) {
  installed() = std::move(measurer);
  ++textLayoutGeneration();
}

// Sums the advances in em and scales once at the end: bold "a b" at size 10 gives (0.66 + 0.32 +
// 0.66) * 10 = 16.4.
float EstimatedTextMeasurer::width(std::string_view text, const FontFace& face) {
  float advance = face.bold ? kBoldAdvance : kAdvance;
  float em = 0.0f;
  for (unsigned char c : text) {
    if ((c & 0xC0) == 0x80) continue;  // continuation byte of a multi-byte code point
    em += c == ' ' ? kSpaceAdvance : advance;
  }
  return em * face.size;
}

FontMetrics EstimatedTextMeasurer::metrics(const FontFace& face) {
  return FontMetrics{kAscent * face.size, kDescent * face.size, kLineHeight * face.size};
}

}  // namespace engine::ui
