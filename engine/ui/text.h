#pragma once
// A text in its rectangle, with the rich-text markup the game writes. Holds the settings
// (font, size, style, alignment, wrapping, overflow, best fit, line spacing) and keeps the
// laid-out result for the renderer, redoing it only when the text, a setting, the
// rectangle's size or the measurer changes.

#include <cstdint>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine::ui {

class Text : public Cloneable<Text, Graphic> {
 public:
  enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

  Text();

  const std::string& text() const { return _text; }
  void setText(std::string t);
  /// The font's name; empty is the default font.
  const std::string& font() const { return _font; }
  void setFont(std::string f) { _font = std::move(f); }
  float fontSize() const { return _fontSize; }
  void setFontSize(float s) { _fontSize = s > 1.0f ? s : 1.0f; }
  FontStyle fontStyle() const { return _fontStyle; }
  void setFontStyle(FontStyle s) { _fontStyle = s; }
  TextAnchor alignment() const { return _alignment; }
  void setAlignment(TextAnchor a) { _alignment = a; }
  HorizontalWrapMode horizontalOverflow() const { return _horizontalOverflow; }
  void setHorizontalOverflow(HorizontalWrapMode m) { _horizontalOverflow = m; }
  VerticalWrapMode verticalOverflow() const { return _verticalOverflow; }
  void setVerticalOverflow(VerticalWrapMode m) { _verticalOverflow = m; }
  /// Best fit: the largest size between min and max at which the text fits its rectangle.
  bool resizeTextForBestFit() const { return _bestFit; }
  void setResizeTextForBestFit(bool v) { _bestFit = v; }
  int resizeTextMinSize() const { return _bestFitMin; }
  void setResizeTextMinSize(int v) { _bestFitMin = v; }
  int resizeTextMaxSize() const { return _bestFitMax; }
  void setResizeTextMaxSize(int v) { _bestFitMax = v; }
  float lineSpacing() const { return _lineSpacing; }
  void setLineSpacing(float v) { _lineSpacing = v; }
  bool supportRichText() const { return _richText; }
  void setSupportRichText(bool v) { _richText = v; }

  /// The settings layout uses, from the fields above.
  TextLayoutSettings layoutSettings() const;
  /// The text laid out in the current rectangle (cached).
  const TextLayout& layout() const;
  /// The characters shown, without markup: what tests and dumps compare.
  std::string shownText() const;

  float minWidth() const override { return 0.0f; }
  float minHeight() const override { return 0.0f; }
  /// The widest line unwrapped, and the height wrapped at the current width.
  float preferredWidth() const override;
  float preferredHeight() const override;

  /// Invalidates every text's cached layout (a new measurer, fonts loaded).
  static void invalidateAllLayouts();

 private:
  std::string _text;
  std::string _font;
  float _fontSize = 36.0f;
  FontStyle _fontStyle = FontStyle::Normal;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode _horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode _verticalOverflow = VerticalWrapMode::Truncate;
  bool _bestFit = false;
  int _bestFitMin = 10;
  int _bestFitMax = 40;
  float _lineSpacing = 1.0f;
  bool _richText = true;

  struct Cache {
    bool valid = false;
    std::string text;
    TextLayoutSettings settings;
    float width = 0, height = 0;
    std::uint64_t generation = 0;
    TextLayout layout;
  };
  mutable Cache _cache;
  // Preferred sizes are read by every layout pass; they change only with the text.
  struct PreferredCache {
    std::string text;
    TextLayoutSettings settings;
    std::uint64_t generation = 0;
    float width = -1.0f;
    float heightAt = -1.0f;
    float height = -1.0f;
  };
  mutable PreferredCache _preferred;
  void refreshPreferredKey() const;
};

}  // namespace engine::ui
