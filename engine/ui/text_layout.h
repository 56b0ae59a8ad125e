#pragma once
// Lays a marked-up text out in a box: parses the markup, wraps words to the width,
// stacks lines with their heights and spacing, aligns them, truncates what does not fit
// and, with best fit, finds the largest size that fits. The Text component keeps the
// result; the renderer draws its pieces as they stand.

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/rich_text.h"
#include "engine/ui/text_measurer.h"

namespace engine::ui {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

/// 0, 0.5 or 1 across (left to right) and down (top to bottom) for an anchor.
float anchorAlignX(TextAnchor a);
float anchorAlignY(TextAnchor a);

struct TextLayoutSettings {
  RichTextStyle style;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1.0f;  ///< factor on each line's height
  bool richText = true;
  bool bestFit = false;
  int bestFitMinSize = 10;
  int bestFitMaxSize = 40;
};

/// One drawable piece: a stretch of one run on one line, or an inline sprite.
struct TextPiece {
  std::size_t run = 0;  ///< index into TextLayout::runs
  std::string text;     ///< empty for sprites
  float x = 0.0f;       ///< from the box's left edge
  float y = 0.0f;       ///< top of the piece's glyph box, downwards from the box's top edge
  float width = 0.0f;
  float height = 0.0f;  ///< ascent plus descent of its face
  FontFace face;
  bool sprite = false;
};

struct TextLine {
  float top = 0.0f;       ///< downwards from the box's top edge
  float baseline = 0.0f;  ///< downwards from the box's top edge
  float width = 0.0f;     ///< without trailing spaces
  float height = 0.0f;    ///< the advance to the next line
};

struct TextLayout {
  std::vector<TextRun> runs;
  std::vector<TextPiece> pieces;
  std::vector<TextLine> lines;
  float width = 0.0f;     ///< widest line
  float height = 0.0f;    ///< all lines stacked, before truncation
  float fontSize = 0.0f;  ///< the base size used (best fit may lower it)
  bool truncated = false; ///< lines were dropped to fit the height
  bool overflowsWidth = false;  ///< a word was wider than the box
};

/// Lays `text` out in a box of the given size.
TextLayout layoutText(std::string_view text, float width, float height, const TextLayoutSettings& settings,
                      TextMeasurer& measurer = TextMeasurer::instance());

/// The width of the widest line without wrapping, and the height at a given width.
float preferredTextWidth(std::string_view text, const TextLayoutSettings& settings,
                         TextMeasurer& measurer = TextMeasurer::instance());
float preferredTextHeight(std::string_view text, float width, const TextLayoutSettings& settings,
                          TextMeasurer& measurer = TextMeasurer::instance());

}  // namespace engine::ui
