#pragma once
// How layout learns the size of text. Layout (preferred sizes, best fit, wrapping) asks
// the installed measurer; the default estimates from the font size alone so headless runs
// and tests lay out identically everywhere, and the renderer installs one backed by real
// font metrics when it has fonts.

#include <memory>
#include <string>
#include <string_view>

namespace engine::ui {

/// The vertical metrics of a font at a size, in layout units.
struct FontMetrics {
  float ascent = 0.0f;      ///< baseline to the top of the tallest glyphs
  float descent = 0.0f;     ///< baseline to the bottom (positive)
  float lineHeight = 0.0f;  ///< distance from one baseline to the next
};

/// What a piece of text is drawn with.
struct FontFace {
  std::string font;  ///< empty: the default font
  float size = 36.0f;
  bool bold = false;
  bool italic = false;
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  /// The advance width of a run of UTF-8 text without line breaks.
  virtual float width(std::string_view text, const FontFace& face) = 0;
  virtual FontMetrics metrics(const FontFace& face) = 0;
  /// The width of an inline sprite drawn at a text size (square unless the sprite says else).
  virtual float spriteWidth(std::string_view asset, std::string_view name, int index, float size) {
    (void)asset, (void)name, (void)index;
    return size;
  }

  /// The measurer layout uses; the estimate until one is installed.
  static TextMeasurer& instance();
  /// Installs a measurer (nullptr restores the estimate).
  static void install(std::shared_ptr<TextMeasurer> measurer);
};

/// A fixed-pitch estimate: every code point advances a fixed share of the size (spaces
/// less, bold more), with vertical metrics close to the default sans-serif face.
class EstimatedTextMeasurer : public TextMeasurer {
 public:
  static constexpr float kAdvance = 0.6f;
  static constexpr float kBoldAdvance = 0.66f;
  static constexpr float kSpaceAdvance = 0.32f;
  static constexpr float kAscent = 0.93f;
  static constexpr float kDescent = 0.24f;
  static constexpr float kLineHeight = 1.17f;

  float width(std::string_view text, const FontFace& face) override;
  FontMetrics metrics(const FontFace& face) override;
};

}  // namespace engine::ui
