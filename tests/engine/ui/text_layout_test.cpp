/*
 * Checks line breaking, alignment, truncation, best fit and markup in text layout. An estimating
 * measurer with fixed width factors stands in for real fonts, so each expected position can be
 * worked out by hand. Most tests start from the same size 10 settings, change one option, and read
 * the lines and pieces of the result.
 */
#include "engine/ui/text_layout.h"

#include <gtest/gtest.h>

using namespace engine::ui;

namespace {

// With the estimate at size 10: a letter is 6 wide (6.6 bold), a blank 3.2, a line 11.7.
class TextLayoutTest : public ::testing::Test {
 protected:
  TextLayoutSettings settings(TextAnchor a = TextAnchor::UpperLeft) {
    TextLayoutSettings s;
    s.style.size = 10;
    s.alignment = a;
    return s;
  }
  // Rebuilds the text of each line from the flat piece list, which it expects in order from top to
  // bottom. The inner loop can step over several lines for one piece, so an empty line keeps its
  // empty entry; the 0.01 slack allows for rounding in the tops. A sprite shows as @.
  std::vector<std::string> lineTexts(const TextLayout& l) {
    std::vector<std::string> out(l.lines.size());
    std::size_t line = 0;
    for (const auto& p : l.pieces) {
      while (line + 1 < l.lines.size() && p.y >= l.lines[line + 1].top - 0.01f) ++line;
      out[line] += p.sprite ? "@" : p.text;
    }
    return out;
  }
  EstimatedTextMeasurer m;
};

TEST_F(TextLayoutTest, WrapsAtBlanksAndBreaksOverlongWords) {
  // `aaa bbb` takes 18 + 3.2 + 18 = 39.2; another blank and `ccc` would make 60.4, over the limit
  // of 50, so `ccc` moves down.
  auto l = layoutText("aaa bbb ccc", 50, 100, settings(), m);
  EXPECT_EQ(lineTexts(l), (std::vector<std::string>{"aaa bbb ", "ccc"}));
  EXPECT_FLOAT_EQ(l.lines[0].width, 39.2f) << "the trailing blank does not count";
  EXPECT_FLOAT_EQ(l.lines[1].top, 11.7f);
  EXPECT_FALSE(l.overflowsWidth);

  // Four letters take 24 of the 25 units and a fifth would need 30, so the word is cut after each
  // fourth letter. The flag reports that a word did not fit whole.
  auto word = layoutText("abcdefghij", 25, 100, settings(), m);
  EXPECT_EQ(lineTexts(word), (std::vector<std::string>{"abcd", "efgh", "ij"}));
  EXPECT_TRUE(word.overflowsWidth);

  auto hard = layoutText("a\n\nb", 100, 100, settings(), m);
  EXPECT_EQ(hard.lines.size(), 3u) << "an empty line between two breaks keeps its height";
  EXPECT_FLOAT_EQ(hard.lines[2].top, 23.4f);

  auto overflow = settings();
  overflow.horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_EQ(layoutText("aaa bbb ccc", 50, 100, overflow, m).lines.size(), 1u);
}

TEST_F(TextLayoutTest, AlignsLinesAndBlock) {
  // `ab` is 12 wide and 11.7 high in a 100 x 100 box, leaving 88 units spare across: half of that
  // is 44 for the centre, all of it for the right.
  struct Case {
    TextAnchor anchor;
    float x, top;
  } cases[] = {
      {TextAnchor::UpperLeft, 0, 0},
      {TextAnchor::MiddleCenter, 44, (100 - 11.7f) / 2},
      {TextAnchor::LowerRight, 88, 100 - 11.7f},
  };
  for (const auto& c : cases) {
    auto l = layoutText("ab", 100, 100, settings(c.anchor), m);
    ASSERT_EQ(l.pieces.size(), 1u);
    EXPECT_FLOAT_EQ(l.pieces[0].x, c.x) << static_cast<int>(c.anchor);
    EXPECT_FLOAT_EQ(l.lines[0].top, c.top) << static_cast<int>(c.anchor);
  }
}

TEST_F(TextLayoutTest, TruncatesWholeLinesButKeepsTheFirst) {
  // Two lines need 23.4 of the 25 units and three would need 35.1. In the second call even one
  // line is too tall for a height of 2, yet it stays.
  auto l = layoutText("a\nb\nc", 100, 25, settings(), m);
  EXPECT_EQ(l.lines.size(), 2u);
  EXPECT_TRUE(l.truncated);
  EXPECT_EQ(layoutText("a\nb", 100, 2, settings(), m).lines.size(), 1u);
  auto over = settings();
  over.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(layoutText("a\nb\nc", 100, 25, over, m).lines.size(), 3u);
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
  auto s = settings();
  s.bestFit = true;
  s.bestFitMinSize = 10;
  s.bestFitMaxSize = 40;
  // The fitted size is a whole number: 40 / 1.2 = 33.3 gives 33, and 20 / 1.17 = 17.09 gives 17.
  // Wrapping may be used to reach a larger size; on a single line `aa aa` would be 2.72 x size
  // wide and stop at 14.
  struct Case {
    const char* text;
    float w, h;
    float size;
  } cases[] = {
      {"aaaa", 100, 100, 40},      // room to spare: the maximum
      {"aaaa", 60, 100, 25},       // one word 2.4 x size wide
      {"aa aa", 40, 100, 33},      // wraps to two lines, each 1.2 x size wide
      {"aaaa", 60, 20, 17},        // height 1.17 x size
      {"aaaaaaaa", 10, 10, 10},    // nothing fits: the minimum
  };
  for (const auto& c : cases) {
    auto l = layoutText(c.text, c.w, c.h, s, m);
    EXPECT_FLOAT_EQ(l.fontSize, c.size) << c.text << " in " << c.w << "x" << c.h;
  }
  // Relative sizes in the markup follow the fitted size.
  auto rel = layoutText("a<size=+10>b</size>", 1000, 1000, s, m);
  EXPECT_FLOAT_EQ(rel.pieces[1].face.size, 50);
}

TEST_F(TextLayoutTest, MarkupStylesPiecesAndSpacing) {
  // The blank and `b` share a style and form one piece, which starts after the bold letter at 6.6.
  // The sprite follows at 6.6 + 3.2 + 6 = 15.8.
  auto l = layoutText("<b>A</b> b<sprite=0>", 1000, 100, settings(), m);
  ASSERT_EQ(l.pieces.size(), 3u);
  EXPECT_TRUE(l.pieces[0].face.bold);
  EXPECT_EQ(l.pieces[1].text, " b");
  EXPECT_FLOAT_EQ(l.pieces[1].x, 6.6f);
  EXPECT_TRUE(l.pieces[2].sprite);
  EXPECT_FLOAT_EQ(l.pieces[2].x, 6.6f + 3.2f + 6.0f);

  auto spaced = settings();
  spaced.lineSpacing = 2;
  EXPECT_FLOAT_EQ(layoutText("a\nb", 100, 100, spaced, m).lines[1].top, 23.4f);
  // A line height set on the first line decides where the second starts: 50% of 11.7 is 5.85.
  EXPECT_FLOAT_EQ(layoutText("<line-height=50%>a\nb", 100, 100, settings(), m).lines[1].top, 5.85f);

  auto plain = settings();
  plain.richText = false;
  auto literal = layoutText("<b>x</b>", 1000, 100, plain, m);
  ASSERT_EQ(literal.pieces.size(), 1u);
  EXPECT_EQ(literal.pieces[0].text, "<b>x</b>");
}

TEST_F(TextLayoutTest, PreferredSizes) {
  // The widest line decides: four letters of 6. Empty text still asks for the height of one line.
  EXPECT_FLOAT_EQ(preferredTextWidth("aa\nbbbb", settings(), m), 24);
  EXPECT_FLOAT_EQ(preferredTextHeight("aaa bbb ccc", 50, settings(), m), 23.4f);
  EXPECT_FLOAT_EQ(preferredTextHeight("", 50, settings(), m), 11.7f);
}

}  // namespace
