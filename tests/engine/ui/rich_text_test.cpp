/*
 * Checks how rich text markup becomes a flat list of styled runs. The table test turns the parsed
 * runs into a short string and compares it with the expected picture, so a wrong attribute shows
 * up as a readable difference. The other tests cover escaping of player names, the plain text
 * form, and odd input that must not raise an exception. Throughout, a tag that can't be understood
 * is kept as text rather than dropped.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

using engine::ui::RichText;
using engine::ui::RichTextStyle;
using engine::ui::TextRun;

namespace {

// A compact picture of the runs: each run in brackets, with only the attributes that
// differ from the base style (size 40, no colour, regular, default font).
std::string describe(const std::vector<TextRun>& runs) {
  std::string out;
  // Holds one formatted attribute at a time; the longest are a colour of ten characters or a %g
  // number with a short prefix, well within 64 bytes.
  char buf[64];
  for (const auto& r : runs) {
    out += '[';
    switch (r.kind) {
      case TextRun::Kind::Text: out += "'" + r.text + "'"; break;
      case TextRun::Kind::LineBreak: out += "br"; break;
      // A sprite with a name prints as `sprite coin`, or `sprite common:ticket_small` when an
      // asset is given too. Without a name it falls back to the index, as in `sprite #3`.
      case TextRun::Kind::Sprite:
        out += "sprite " + (r.spriteAsset.empty() ? std::string() : r.spriteAsset + ":") +
               (r.spriteName.empty() ? "#" + std::to_string(r.spriteIndex) : r.spriteName);
        break;
    }
    if (r.color) {
      std::snprintf(buf, sizeof buf, " #%02X%02X%02X%02X", r.color->r, r.color->g, r.color->b, r.color->a);
      out += buf;
    }
    // This 40 must match the base size set in ProducesRuns; otherwise each unsized run would gain
    // an s suffix and the table would no longer match.
    if (r.size != 40.0f) {
      std::snprintf(buf, sizeof buf, " s%g", r.size);
      out += buf;
    }
    if (r.bold) out += " b";
    if (r.italic) out += " i";
    if (r.underline) out += " u";
    if (r.subscript) out += " sub";
    if (!r.font.empty()) out += " f=" + r.font;
    if (!r.material.empty()) out += " m=" + r.material;
    if (r.voffset != 0.0f) {
      std::snprintf(buf, sizeof buf, " v%g", r.voffset);
      out += buf;
    }
    // `x` marks a factor and `=` an absolute height: 150% prints as lhx1.5, 160 as lh=160.
    if (r.lineHeight) {
      std::snprintf(buf, sizeof buf, " lh%s%g", r.lineHeight->relative ? "x" : "=", r.lineHeight->value);
      out += buf;
    }
    out += ']';
  }
  return out;
}

struct ParseCase {
  const char* markup;
  const char* runs;
};

// GoogleTest finds this overload by argument lookup and uses it to name a failing case by its
// markup; without it the struct would be printed as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.markup << '"'; }

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, ProducesRuns) {
  RichTextStyle base;
  base.size = 40.0f;
  EXPECT_EQ(describe(RichText::parse(GetParam().markup, base)), GetParam().runs) << GetParam().markup;
}

// Sizes start from the base of 40: +10 gives 50, 150% gives 60, and -60 would give -20, so it is
// raised to 1. A nested relative size still counts from the base, so -10 inside +20 gives 30, not
// 50. An em is the font size, hence -.3em is -12. Short hex doubles its digits: #0F08 becomes
// 00FF0088. A known closing tag with nothing to close disappears, which is why
// `<color=#GG0000>x</color>` keeps its opening tag but loses the closing one.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextParse,
    ::testing::Values(
        // Plain text and line breaks
        ParseCase{"", ""},
        ParseCase{"Hello", "['Hello']"},
        ParseCase{"a\nb<br>c", "['a'][br]['b'][br]['c']"},
        // Colours: hex forms, named colours, nesting restores the outer colour
        ParseCase{"<color=#FF0000>r</color>x", "['r' #FF0000FF]['x']"},
        ParseCase{"<color=#FFD813FF>g</color>", "['g' #FFD813FF]"},
        ParseCase{"<color=#0F08>h</color>", "['h' #00FF0088]"},
        ParseCase{"<color=yellow>a<color=#00FFFF>b</color>c</color>", "['a' #FFFF00FF]['b' #00FFFFFF]['c' #FFFF00FF]"},
        ParseCase{"<COLOR=Green>ok</Color>", "['ok' #00FF00FF]"},
        // Sizes: absolute, relative to the base, percent, clamped to a visible minimum
        ParseCase{"<size=65>a</size><size=+10>b</size><size=-30>c</size>", "['a' s65]['b' s50]['c' s10]"},
        ParseCase{"<size=150%>a</size><size=-60>b</size>", "['a' s60]['b' s1]"},
        ParseCase{"<size=+20>a<size=-10>b</size>c</size>", "['a' s60]['b' s30]['c' s60]"},
        // Bold, italic, fonts and materials, mismatched closing order
        ParseCase{"<b>B<i>BI</b>I</i>", "['B' b]['BI' b i]['I' i]"},
        ParseCase{"<font=\"Dimbo Regular SDF\" material=\"Dimbo Gold Gradient\">VIP</font> x",
                  "['VIP' f=Dimbo Regular SDF m=Dimbo Gold Gradient][' x']"},
        // Sprites by name, by asset and name, by index; self-closing form
        ParseCase{"1 <sprite name=\"coin\">", "['1 '][sprite coin]"},
        ParseCase{"<sprite=\"common\" name=\"ticket_small\"/>", "[sprite common:ticket_small]"},
        ParseCase{"<sprite=3><sprite name=timer_small>", "[sprite #3][sprite timer_small]"},
        ParseCase{"<color=red><sprite=0></color>", "[sprite #0 #FF0000FF]"},
        // Line height and vertical offset
        ParseCase{"<line-height=150%>a</line-height>b", "['a' lhx1.5]['b']"},
        ParseCase{"<line-height=160>a", "['a' lh=160]"},
        ParseCase{"<voffset=-.3em>a</voffset>", "['a' v-12]"},
        ParseCase{"<u>a</u><sub>2</sub>", "['a' u]['2' sub]"},
        // Malformed and unknown tags stay as literal text
        ParseCase{"<foo>x</foo>", "['<foo>x</foo>']"},
        ParseCase{"a < b", "['a < b']"},
        ParseCase{"<color=#GG0000>x</color>", "['<color=#GG0000>x']"},
        ParseCase{"<color=#12345>x", "['<color=#12345>x']"},
        ParseCase{"<color>x", "['<color>x']"},
        ParseCase{"<size=abc>x<size=>y", "['<size=abc>x<size=>y']"},
        ParseCase{"<b=1>x", "['<b=1>x']"},
        ParseCase{"<sprite>x<sprite name=\"\">", "['<sprite>x<sprite name=\"\">']"},
        ParseCase{"<sprite=-1><sprite=1.5>", "['<sprite=-1><sprite=1.5>']"},
        ParseCase{"<b", "['<b']"},
        ParseCase{"<<b>x", "['<']['x' b]"},
        ParseCase{"<font=\"unterminated>x", "['<font=\"unterminated>x']"},
        ParseCase{"</color></size></b>x", "['x']"},
        ParseCase{"<noparse><b></noparse>x", "['<b>x']"}));

// Names are put inside a coloured template as the game's messages might do. The escaped name must
// come back unchanged from plainText, and none of its tags may take effect. The name holding
// `</noparse>` matters most, since it would end a simple noparse wrapper early and let the bold
// tag after it work.
TEST(RichTextEscape, PlayerTextShowsLiterally) {
  const char* hostile[] = {"<b>bold</b>", "<color=red>x", "</noparse><b>y", "a<sprite=1>", "<<<", "plain"};
  for (const char* name : hostile) {
    std::string markup = "<color=yellow>" + RichText::escape(name) + "</color> joined";
    EXPECT_EQ(RichText::plainText(markup), std::string(name) + " joined") << name;
    auto runs = RichText::parse(markup);
    for (const auto& r : runs) {
      EXPECT_EQ(r.kind, TextRun::Kind::Text) << name;
      EXPECT_FALSE(r.bold) << name;
    }
    // front() on an empty vector is undefined, so the test stops here if nothing was parsed.
    ASSERT_FALSE(runs.empty());
    EXPECT_TRUE(runs.front().color.has_value()) << "the template's colour still applies: " << name;
  }
  // A name without markup characters passes through unchanged.
  EXPECT_EQ(RichText::escape("Bob"), "Bob");
}

// The line break stays as a newline and the sprite leaves nothing behind, so the blank before it
// becomes the trailing blank of the result.
TEST(RichTextPlain, JoinsTextAndBreaksDropsSprites) {
  EXPECT_EQ(RichText::plainText("Winner sounds are \n<color=green>ON</color> <sprite name=\"Love\">"),
            "Winner sounds are \nON ");
}

TEST(RichTextRobustness, ArbitraryBytesNeverThrow) {
  // Every prefix of a tag-heavy string, plus binary noise: parsing must terminate cleanly.
  std::string s = "<color=#FF00F1><size=+10><b>x</b></size><sprite=\"a\" name=\"b\"><line-height=80%>\n</color>";
  // Cuts the string at each length, from empty to complete, so parsing ends once inside each tag
  // name, value and quoted string.
  for (std::size_t n = 0; n <= s.size(); ++n) EXPECT_NO_THROW(RichText::parse(s.substr(0, n)));
  std::string noise;
  // 7919 is odd and so shares no factor with 256: any 256 steps in a row produce each byte value
  // once, including zero and `<`. The largest product is under 16 million and fits an int.
  for (int i = 0; i < 2000; ++i) noise.push_back(static_cast<char>((i * 7919) % 256));
  EXPECT_NO_THROW(RichText::parse(noise));
  // A long row of openers, none of which ever becomes a tag.
  EXPECT_NO_THROW(RichText::parse(std::string(5000, '<')));
}

}  // namespace
