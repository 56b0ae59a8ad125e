#pragma once
// The text component's markup: turns a marked-up string into styled runs that layout
// measures and the renderer draws. Tags follow the common game-UI dialect (colour, size,
// bold, italic, font, inline sprites, line height, vertical offset, line breaks); anything
// that is not a well-formed known tag is shown as the literal characters it is made of.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

/// A colour as written in markup: exact bytes, so "#FFD813FF" round-trips unchanged.
struct Rgba8 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

/// The style a text starts from: the component's own font, size and weight.
struct RichTextStyle {
  std::string font;  ///< empty: the renderer's default font
  float size = 36.0f;
  bool bold = false;
  bool italic = false;
};

/// A line-height override: a factor of the font's own line height, or absolute units.
struct LineHeight {
  bool relative = true;
  float value = 1.0f;
  friend bool operator==(const LineHeight&, const LineHeight&) = default;
};

/// One styled piece of a parsed text.
struct TextRun {
  enum class Kind { Text, Sprite, LineBreak };
  Kind kind = Kind::Text;
  std::string text;             ///< Text: UTF-8, never contains a line break
  std::optional<Rgba8> color;   ///< absent: the component's own colour
  float size = 36.0f;           ///< resolved font size in layout units
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool subscript = false;
  std::string font;             ///< empty: the component's font
  std::string material;         ///< a font material named by a <font material="..."> tag
  float voffset = 0.0f;         ///< upward shift in layout units
  std::optional<LineHeight> lineHeight;
  // Sprite runs
  std::string spriteAsset;      ///< empty: the default sprite asset
  std::string spriteName;       ///< empty when the sprite is chosen by index
  int spriteIndex = -1;
};

class RichText {
 public:
  /// Parses markup into runs. Adjacent characters of one style form one run; every line
  /// break ("\n" or <br>) is its own run. Never fails: malformed tags become text.
  static std::vector<TextRun> parse(std::string_view markup, const RichTextStyle& base = {});

  /// The characters a reader sees: text runs joined, line breaks as "\n", sprites left out.
  static std::string plainText(std::string_view markup);

  /// Makes text from a player or a server show literally inside a marked-up template.
  static std::string escape(std::string_view text);

  /// A named or hex colour ("yellow", "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA").
  static std::optional<Rgba8> parseColor(std::string_view value);
};

}  // namespace engine::ui
