/*
 * Gathers a text component's settings and keeps two caches: the full layout for the current
 * rectangle, and the preferred sizes. Setters only store their value; each cache holds a copy of
 * the inputs it was built from and compares them when read. A shared generation counter is part of
 * both keys, so raising it makes every text redo its results at the next read.
 */
#include "engine/ui/text.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_math.h"

namespace engine::ui {

/// Rises whenever every cached text layout must be redone (shared with the measurer).
std::uint64_t& textLayoutGeneration() {
  // Starting at 1 keeps a fresh preferred cache, whose generation is 0, from matching.
  static std::uint64_t g = 1;
  return g;
}

namespace {

std::uint64_t generation() { return textLayoutGeneration(); }

// A new setting that affects layout must be compared here too, or changing it would leave stale
// results in both caches.
bool sameSettings(const TextLayoutSettings& a, const TextLayoutSettings& b) {
  return a.style.font == b.style.font && a.style.size == b.style.size && a.style.bold == b.style.bold &&
         a.style.italic == b.style.italic && a.alignment == b.alignment &&
         a.horizontalOverflow == b.horizontalOverflow && a.verticalOverflow == b.verticalOverflow &&
         a.lineSpacing == b.lineSpacing && a.richText == b.richText && a.bestFit == b.bestFit &&
         a.bestFitMinSize == b.bestFitMinSize && a.bestFitMaxSize == b.bestFitMaxSize;
}

}  // namespace

Text::Text() = default;

void Text::setText(std::string t) { _text = std::move(t); }

void Text::invalidateAllLayouts() { ++textLayoutGeneration(); }

TextLayoutSettings Text::layoutSettings() const {
  TextLayoutSettings s;
  s.style.font = _font;
  s.style.size = _fontSize;
  s.style.bold = _fontStyle == FontStyle::Bold || _fontStyle == FontStyle::BoldAndItalic;
  s.style.italic = _fontStyle == FontStyle::Italic || _fontStyle == FontStyle::BoldAndItalic;
  s.alignment = _alignment;
  s.horizontalOverflow = _horizontalOverflow;
  s.verticalOverflow = _verticalOverflow;
  s.lineSpacing = _lineSpacing;
  s.richText = _richText;
  s.bestFit = _bestFit;
  s.bestFitMinSize = _bestFitMin;
  s.bestFitMaxSize = _bestFitMax;
  return s;
}

// The reference points into the cache, so a later call that rebuilds the layout changes what it
// refers to.
const TextLayout& Text::layout() const {
  Vector2 size = gameObject() ? RectMath::size(*gameObject()) : Vector2{0, 0};
  TextLayoutSettings s = layoutSettings();
  if (!_cache.valid || _cache.text != _text || _cache.width != size.x || _cache.height != size.y ||
      _cache.generation != generation() || !sameSettings(_cache.settings, s)) {
    _cache.layout = layoutText(_text, size.x, size.y, s);
    _cache.text = _text;
    _cache.settings = s;
    _cache.width = size.x;
    _cache.height = size.y;
    _cache.generation = generation();
    _cache.valid = true;
  }
  return _cache.layout;
}

std::string Text::shownText() const { return _richText ? RichText::plainText(_text) : _text; }

// When the key changes, both -1 marks force a new measurement; until then the width and height are
// each measured only on demand.
void Text::refreshPreferredKey() const {
  TextLayoutSettings s = layoutSettings();
  if (_preferred.text != _text || _preferred.generation != generation() || !sameSettings(_preferred.settings, s)) {
    _preferred.text = _text;
    _preferred.settings = s;
    _preferred.generation = generation();
    _preferred.width = -1.0f;
    _preferred.heightAt = -1.0f;
  }
}

float Text::preferredWidth() const {
  refreshPreferredKey();
  if (_preferred.width < 0.0f) _preferred.width = preferredTextWidth(_text, _preferred.settings);
  return _preferred.width;
}

float Text::preferredHeight() const {
  refreshPreferredKey();
  float width = gameObject() ? RectMath::size(*gameObject()).x : 0.0f;
  // The height depends on the wrapping width, so a resized rectangle measures it again while the
  // preferred width stays valid.
  if (_preferred.heightAt != width) {
    _preferred.height = preferredTextHeight(_text, width, _preferred.settings);
    _preferred.heightAt = width;
  }
  return _preferred.height;
}

}  // namespace engine::ui
