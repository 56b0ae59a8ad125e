/*
 * Turns text into positioned pieces in stages: runs of one style, tokens, lines, then coordinates.
 * Layouter::run drives these stages for one font size, with all widths and font metrics coming
 * from the measurer. Tokens and pieces refer to runs by index, so the run list stays unchanged
 * once it is built. Best fit repeats the whole pass at different sizes, and the preferred-size
 * functions reuse it with truncation turned off.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace engine::ui {

float anchorAlignX(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: return 0.0f;
    case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return 0.5f;
    default: return 1.0f;
  }
}

float anchorAlignY(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: return 0.0f;
    case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: return 0.5f;
    default: return 1.0f;
  }
}

namespace {

// Slack for float rounding, so that summed widths that should exactly fill the box do not cause a
// wrap.
constexpr float kFitTolerance = 0.01f;

// A run without a font of its own takes the base font. Subscript shrinks the face to 0.6, so size
// 20 is measured at 12.
FontFace faceOf(const TextRun& r, const RichTextStyle& base) {
  FontFace f;
  f.font = r.font.empty() ? base.font : r.font;
  f.size = r.subscript ? r.size * 0.6f : r.size;
  f.bold = r.bold;
  f.italic = r.italic;
  return f;
}

// One unit the line breaker moves: a stretch of spaces, a stretch of other characters
// of one run, an inline sprite, or a hard line break.
struct Token {
  enum class Kind { Word, Space, Sprite, Break } kind;
  std::size_t run;
  std::string text;
  float width;
};

// Reads the length of a UTF-8 sequence from its first byte: 0xC3 gives 2, 0xE2 gives 3. A stray
// continuation byte counts as 1, so the caller still moves forward.
std::size_t codePointLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

std::vector<TextRun> runsFor(std::string_view text, const TextLayoutSettings& s) {
  if (s.richText) return RichText::parse(text, s.style);
  // Without markup the text is one style; only line breaks split it.
  std::vector<TextRun> runs;
  // The font is left unset here; faceOf fills in the base font later.
  TextRun proto;
  proto.size = s.style.size;
  proto.bold = s.style.bold;
  proto.italic = s.style.italic;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t nl = text.find('\n', start);
    std::string_view piece = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!piece.empty()) {
      TextRun r = proto;
      r.text = std::string(piece);
      runs.push_back(std::move(r));
    }
    if (nl == std::string_view::npos) break;
    // Each newline becomes a run of its own, so "a\n\nb" gives a, break, break, b, and the blank
    // line survives.
    TextRun br = proto;
    br.kind = TextRun::Kind::LineBreak;
    runs.push_back(std::move(br));
    start = nl + 1;
  }
  return runs;
}

struct LineBuild {
  std::vector<TextPiece> pieces;
  float width = 0.0f;      // up to the end of the last non-space piece
  float fullWidth = 0.0f;  // including trailing spaces
  std::size_t breakRun = SIZE_MAX;  // the line-break run that ended it, if any
};

class Layouter {
 public:
  Layouter(const TextLayoutSettings& s, TextMeasurer& m) : s_(s), m_(m) {}

  // Lays the text out at baseSize, which replaces the size in the settings so that best fit can
  // try several sizes with one object. Lines are filled greedily from left to right, and place
  // then computes the coordinates.
  TextLayout run(std::string_view text, float width, float height, float baseSize) {
    TextLayoutSettings s = s_;
    s.style.size = baseSize;
    TextLayout out;
    out.fontSize = baseSize;
    out.runs = runsFor(text, s);
    bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    auto tokens = tokenize(out.runs, s.style);

    std::vector<LineBuild> lines(1);
    auto newLine = [&] { lines.emplace_back(); };
    for (std::size_t i = 0; i < tokens.size();) {
      const Token& t = tokens[i];
      if (t.kind == Token::Kind::Break) {
        // The break is recorded on the line it ends, and a new line opens even if nothing follows.
        // An empty line can then take its height from that run.
        lines.back().breakRun = t.run;
        newLine();
        ++i;
        continue;
      }
      if (t.kind == Token::Kind::Space) {
        // Spaces are added without a width check. The blank before a wrapped word therefore stays
        // at the end of the old line, counted in fullWidth but not in width.
        LineBuild& line = lines.back();
        // A line that starts because of wrapping does not start with the blank it broke at.
        bool wrappedStart = line.pieces.empty() && lines.size() > 1 && lines[lines.size() - 2].breakRun == SIZE_MAX;
        if (!wrappedStart) add(line, t, out.runs, s.style);
        ++i;
        continue;
      }
      // A word: every consecutive word or sprite token, across runs.
      std::size_t end = i;
      // Joining neighbouring tokens keeps a word whole when its style changes midway: "un" in
      // plain and "do" in bold are weighed as one width, so no wrap falls between them.
      float wordWidth = 0.0f;
      while (end < tokens.size() && (tokens[end].kind == Token::Kind::Word || tokens[end].kind == Token::Kind::Sprite)) {
        wordWidth += tokens[end].width;
        ++end;
      }
      // With a box of 100, a line at 70 and a word of 40, 110 is too wide and the word moves down.
      // A line with no pieces is never left behind, as that would put a blank line before an
      // overlong word.
      if (wrap && !lines.back().pieces.empty() && lines.back().fullWidth + wordWidth > width + kFitTolerance) newLine();
      if (wrap && wordWidth > width + kFitTolerance) {
        // Set even though the word is broken to fit, because best fit uses it to reject sizes that
        // would split words.
        out.overflowsWidth = true;
        for (std::size_t k = i; k < end; ++k) splitIntoLines(tokens[k], width, lines, out.runs, s.style);
      } else {
        for (std::size_t k = i; k < end; ++k) add(lines.back(), tokens[k], out.runs, s.style);
      }
      i = end;
    }
    if (!wrap) {
      for (const auto& line : lines) {
        if (line.width > width + kFitTolerance) out.overflowsWidth = true;
      }
    }
    place(out, lines, width, height, s);
    return out;
  }

 private:
  // Only the space character separates words; a tab stays inside its word. Each token is measured
  // alone, in its run's face.
  std::vector<Token> tokenize(const std::vector<TextRun>& runs, const RichTextStyle& base) {
    std::vector<Token> tokens;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      const TextRun& run = runs[r];
      if (run.kind == TextRun::Kind::LineBreak) {
        tokens.push_back({Token::Kind::Break, r, {}, 0.0f});
        continue;
      }
      if (run.kind == TextRun::Kind::Sprite) {
        tokens.push_back({Token::Kind::Sprite, r, {}, m_.spriteWidth(run.spriteAsset, run.spriteName, run.spriteIndex, run.size)});
        continue;
      }
      FontFace face = faceOf(run, base);
      std::size_t i = 0;
      while (i < run.text.size()) {
        bool space = run.text[i] == ' ';
        std::size_t j = i;
        while (j < run.text.size() && (run.text[j] == ' ') == space) ++j;
        std::string piece = run.text.substr(i, j - i);
        float w = m_.width(piece, face);
        tokens.push_back({space ? Token::Kind::Space : Token::Kind::Word, r, std::move(piece), w});
        i = j;
      }
    }
    return tokens;
  }

  void add(LineBuild& line, const Token& t, const std::vector<TextRun>& runs, const RichTextStyle& base) {
    const TextRun& run = runs[t.run];
    FontFace face = faceOf(run, base);
    bool sprite = t.kind == Token::Kind::Sprite;
    // Neighbouring text of one run on one line is drawn as one piece.
    if (!sprite && !line.pieces.empty() && !line.pieces.back().sprite && line.pieces.back().run == t.run) {
      TextPiece& last = line.pieces.back();
      last.text += t.text;
      // The joined text is measured again as a whole, since a measurer need not return the sum of
      // the parts, for instance with kerning.
      last.width = m_.width(last.text, face);
    } else {
      TextPiece p;
      p.run = t.run;
      p.text = sprite ? std::string() : t.text;
      // Starting at fullWidth keeps the spaces before this piece as a gap.
      p.x = line.fullWidth;
      p.width = t.width;
      p.face = face;
      p.sprite = sprite;
      line.pieces.push_back(std::move(p));
    }
    const TextPiece& last = line.pieces.back();
    line.fullWidth = last.x + last.width;
    // Trailing spaces leave width alone: a word of 20 and a space of 5 give a fullWidth of 25 and
    // a width of 20. A following word brings the space into width.
    if (t.kind != Token::Kind::Space) line.width = line.fullWidth;
  }

  // A word wider than the whole box breaks between code points.
  void splitIntoLines(const Token& t, float width, std::vector<LineBuild>& lines, const std::vector<TextRun>& runs,
                      const RichTextStyle& base) {
    if (t.kind == Token::Kind::Sprite) {
      // A sprite cannot be split, so it at most moves to a new line and may stick out of the box
      // there.
      if (!lines.back().pieces.empty() && lines.back().fullWidth + t.width > width + kFitTolerance) lines.emplace_back();
      add(lines.back(), t, runs, base);
      return;
    }
    FontFace face = faceOf(runs[t.run], base);
    std::size_t i = 0;
    while (i < t.text.size()) {
      // The minimum guards against a sequence cut off at the end of the text.
      std::size_t n = std::min(codePointLength(static_cast<unsigned char>(t.text[i])), t.text.size() - i);
      std::string cp = t.text.substr(i, n);
      float w = m_.width(cp, face);
      // The check for pieces puts at least one code point on each line, even in a box narrower
      // than a glyph.
      if (!lines.back().pieces.empty() && lines.back().fullWidth + w > width + kFitTolerance) lines.emplace_back();
      add(lines.back(), Token{Token::Kind::Word, t.run, cp, w}, runs, base);
      i += n;
    }
  }

  // Works in two passes: the first stacks all lines from 0 and measures them, the second shifts
  // the kept lines by the alignment and gives their pieces final positions. The shift depends on
  // the height shown, so it can't be known in the first pass.
  void place(TextLayout& out, std::vector<LineBuild>& lines, float width, float height, const TextLayoutSettings& s) {
    // A text that ends in a line break ends in an empty line, as an editor shows it.
    float baseLineHeight = m_.metrics(FontFace{s.style.font, s.style.size, s.style.bold, s.style.italic}).lineHeight;
    float top = 0.0f;
    std::vector<TextLine> placed;
    std::vector<float> ascents;
    for (const auto& line : lines) {
      float ascent = 0.0f, descent = 0.0f, natural = 0.0f;
      std::optional<LineHeight> override;
      auto consider = [&](const TextRun& run, const FontFace& face) {
        FontMetrics fm = m_.metrics(face);
        // A raised run needs more room above the baseline and a lowered one more below: an ascent
        // of 20 with a voffset of 5 counts as 25.
        ascent = std::max(ascent, fm.ascent + std::max(0.0f, run.voffset));
        descent = std::max(descent, fm.descent + std::max(0.0f, -run.voffset));
        natural = std::max(natural, fm.lineHeight);
        // When several runs on a line set a height, the last one wins.
        if (run.lineHeight) override = run.lineHeight;
      };
      for (const auto& p : line.pieces) consider(out.runs[p.run], p.face);
      if (line.pieces.empty()) {
        // An empty line takes its height from the break that ended it, or from the base style when
        // no break did, as after a final newline.
        const TextRun* r = line.breakRun != SIZE_MAX ? &out.runs[line.breakRun] : nullptr;
        if (r) {
          consider(*r, faceOf(*r, s.style));
        } else {
          FontMetrics fm = m_.metrics(FontFace{s.style.font, s.style.size, s.style.bold, s.style.italic});
          ascent = fm.ascent;
          descent = fm.descent;
          natural = fm.lineHeight;
        }
      }
      float advance = natural;
      // A relative height scales the base style's line height, not the tallest face on the line:
      // 1.5 with a base of 40 gives 60, before line spacing is applied.
      if (override) advance = override->relative ? override->value * baseLineHeight : override->value;
      advance *= s.lineSpacing;
      TextLine tl;
      tl.top = top;
      tl.baseline = top + ascent;
      tl.width = line.width;
      tl.height = advance;
      placed.push_back(tl);
      // This holds ascent plus descent, the room the glyphs need, which can differ from the
      // advance. With an advance of 40 and glyphs of 35, two lines pass the truncation test in a
      // box of 75, although they stack to 80.
      ascents.push_back(ascent + descent);
      top += advance;
    }
    out.height = top;
    for (const auto& l : placed) out.width = std::max(out.width, l.width);

    std::size_t keep = placed.size();
    if (s.verticalOverflow == VerticalWrapMode::Truncate) {
      // Keep whole lines that fit; the first line always shows, so a text in a box that
      // is slightly too small stays readable rather than vanishing.
      keep = 1;
      while (keep < placed.size() && placed[keep].top + ascents[keep] <= height + kFitTolerance) ++keep;
      out.truncated = keep < placed.size();
    }
    // After truncation only the kept lines are aligned, while out.height still reports the full
    // stack.
    float shownHeight = keep == placed.size() ? out.height : placed[keep - 1].top + placed[keep - 1].height;
    // A shown height of 40 in a box of 100 moves down 30 when centred. Text taller than the box
    // gives a negative shift: 140 centred starts at -20 and spills equally at both ends.
    float dy = (height - shownHeight) * anchorAlignY(s.alignment);
    float ax = anchorAlignX(s.alignment);
    for (std::size_t i = 0; i < keep; ++i) {
      TextLine l = placed[i];
      // The line width leaves out trailing spaces, so they do not push centred or right-aligned
      // text to the left.
      float dx = (width - l.width) * ax;
      l.top += dy;
      l.baseline += dy;
      out.lines.push_back(l);
      for (auto& p : lines[i].pieces) {
        const TextRun& run = out.runs[p.run];
        FontMetrics fm = m_.metrics(p.face);
        p.x += dx;
        // The y axis points down, so subtracting a positive voffset raises the piece.
        p.y = l.baseline - fm.ascent - run.voffset;
        // The ascent here is that of the already reduced subscript face.
        if (run.subscript) p.y += fm.ascent * 0.4f;
        p.height = fm.ascent + fm.descent;
        if (p.sprite) {
          // A sprite stands on the baseline, as tall as the text it sits in.
          p.height = run.size;
          // A sprite of size 20 reaches 16 above the baseline and 4 below it.
          p.y = l.baseline - run.size * 0.8f - run.voffset;
        }
        out.pieces.push_back(std::move(p));
      }
    }
  }

  // Both members are references, so the settings and the measurer must outlive the Layouter.
  const TextLayoutSettings& s_;
  TextMeasurer& m_;
};

// Judges a trial layout for best fit. Height counts every stacked line, and a word that had to be
// broken fails the size even if all its parts would fit.
bool fits(const TextLayout& l, float width, float height, const TextLayoutSettings& s) {
  if (l.truncated || l.height > height + kFitTolerance) return false;
  if (l.overflowsWidth) return false;
  if (s.horizontalOverflow == HorizontalWrapMode::Overflow && l.width > width + kFitTolerance) return false;
  return true;
}

}  // namespace

TextLayout layoutText(std::string_view text, float width, float height, const TextLayoutSettings& settings,
                      TextMeasurer& measurer) {
  Layouter layouter(settings, measurer);
  if (!settings.bestFit) return layouter.run(text, width, height, settings.style.size);
  // The largest whole size in range that fits; the smallest when none does.
  int lo = std::max(1, settings.bestFitMinSize);
  // A maximum below the minimum collapses the range to the minimum.
  int hi = std::max(lo, settings.bestFitMaxSize);
  TextLayoutSettings probe = settings;
  // Without truncation in the trials, the full stacked height decides whether a size fits.
  probe.verticalOverflow = VerticalWrapMode::Overflow;
  Layouter prober(probe, measurer);
  int best = lo;
  // Binary search: in 10..40 it tries 25; if that fits, it goes on with 33, and if 33 fails, with
  // 29. This relies on smaller sizes fitting whenever a larger one does.
  while (lo <= hi) {
    int mid = lo + (hi - lo) / 2;
    if (fits(prober.run(text, width, height, static_cast<float>(mid)), width, height, settings)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  // The final pass uses the caller's own settings, so text too big even at the smallest size can
  // still be truncated.
  return layouter.run(text, width, height, static_cast<float>(best));
}

float preferredTextWidth(std::string_view text, const TextLayoutSettings& settings, TextMeasurer& measurer) {
  TextLayoutSettings s = settings;
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.bestFit = false;
  // The zero box does no harm: without wrapping, the line widths do not depend on it.
  return Layouter(s, measurer).run(text, 0.0f, 0.0f, s.style.size).width;
}

// Keeps the caller's horizontal mode, so the width matters only when wrapping. The size is the one
// set in the style, not a best-fit result.
float preferredTextHeight(std::string_view text, float width, const TextLayoutSettings& settings,
                          TextMeasurer& measurer) {
  TextLayoutSettings s = settings;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.bestFit = false;
  return Layouter(s, measurer).run(text, width, 0.0f, s.style.size).height;
}

}  // namespace engine::ui
