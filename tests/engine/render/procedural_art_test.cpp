/*
 * Samples single pixels of the drawn panels, balls, shadows and icons and compares them with the
 * palette. Most colour checks allow a small distance, so anti-aliasing and blending may shift a
 * value slightly. The sample points are derived from the sizes passed in, so changing a size means
 * moving its points too.
 */
#include "engine/render/procedural_art.h"

#include <gtest/gtest.h>

namespace engine::render {
namespace {

// Sums the differences of all four channels, so a limit of 4 is the total drift and not the drift
// per channel. The byte channels widen to int before subtracting, so a negative difference does
// not wrap.
int dist(Rgba a, Rgba b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a);
}

TEST(ProceduralArt, PanelHasTransparentCornersBorderAndTranslucentFill) {
  PanelStyle s;
  s.borderWidth = 4;
  Bitmap bm = ProceduralArt::panel(96, 96, s);
  EXPECT_EQ(bm.at(0, 0).a, 0);                                   // rounded away
  // With a 4-pixel border, row 1 lies in the top band (rows 0 to 3) and row 94 in the bottom one
  // (rows 92 to 95).
  EXPECT_LE(dist(bm.at(48, 1), palette::panelBorder), 4);        // border along the top edge
  EXPECT_LE(dist(bm.at(48, 48), palette::panel), 4);             // the fill, not the border through it
  EXPECT_LE(dist(bm.at(48, 94), palette::panelBorder), 4);
}

TEST(ProceduralArt, ButtonBottomEdgeIsDarkerBand) {
  PanelStyle s;
  s.top = s.bottom = palette::primary;
  s.bottomEdge = 8;
  s.bottomEdgeColor = palette::primaryEdge;
  Bitmap bm = ProceduralArt::panel(96, 104, s);
  EXPECT_LE(dist(bm.at(48, 40), palette::primary), 4);
  // An 8-pixel edge at the bottom of a height of 104 covers rows 96 to 103.
  EXPECT_LE(dist(bm.at(48, 101), palette::primaryEdge), 4);
}

TEST(ProceduralArt, BallLettersAndColours) {
  struct Case {
    int number;
    char letter;
    Rgba color;
  };
  // The numbers sit on the limits of the letter groups, where an off-by-one would show: 15 is
  // still B and 16 already I, 45 is N and 46 is G.
  for (Case c : {Case{1, 'B', palette::ballB}, Case{15, 'B', palette::ballB}, Case{16, 'I', palette::ballI},
                 Case{45, 'N', palette::ballN}, Case{46, 'G', palette::ballG}, Case{75, 'O', palette::ballO}}) {
    EXPECT_EQ(ProceduralArt::ballLetter(c.number), c.letter) << c.number;
    EXPECT_EQ(ProceduralArt::ballColor(c.letter), c.color) << c.letter;
  }
  // Numbers just outside 1 to 75 give a question mark.
  EXPECT_EQ(ProceduralArt::ballLetter(0), '?');
  EXPECT_EQ(ProceduralArt::ballLetter(76), '?');
}

TEST(ProceduralArt, BallHasWhiteFaceInsideItsColouredDisc) {
  Bitmap bm = ProceduralArt::ball(200, 'G');
  Rgba face = bm.at(100, 100);
  EXPECT_GT(face.r, 230);
  EXPECT_GT(face.g, 230);
  EXPECT_EQ(bm.at(1, 1).a, 0);
  // The disc has a radius of 100, so a point 80 pixels right of the centre is inside it.
  Rgba side = bm.at(100 + 80, 100);  // between the face and the rim, away from the highlight
  EXPECT_EQ(side.a, 255);
  EXPECT_GT(side.g, side.r + 40);  // green
}

TEST(ProceduralArt, BallLabelIsInkedDarkOnLightBalls) {
  // The label is solid white, so whatever colour shows at the centre is the ink that ball() chose
  // for the letter and not the label's own.
  Bitmap label(20, 20, Rgba::hex(0xFFFFFF));
  Bitmap light = ProceduralArt::ball(200, 'O', &label);
  Rgba ink = light.at(100, 100);
  EXPECT_LE(dist(ink, palette::textOnLight), 6);
  Bitmap dark = ProceduralArt::ball(200, 'B', &label);
  EXPECT_GT(dark.at(100, 100).b, dark.at(100, 100).r + 60);  // blue ink
}

TEST(ProceduralArt, SoftShadowFadesOutwards) {
  Bitmap bm = ProceduralArt::softShadow(60, 60, 16, 12, 0.3f);
  // A 12-pixel margin on both sides makes 60 + 2 * 12 = 84. Row 12 is therefore the shape's top
  // edge, row 1 lies out in the margin and 42 is the middle.
  ASSERT_EQ(bm.width(), 84);
  int centre = bm.at(42, 42).a, edge = bm.at(42, 12).a, outside = bm.at(42, 1).a;
  // 0.3 * 255 is 76.5, hence about 77.
  EXPECT_NEAR(centre, 77, 3);  // 30% black
  EXPECT_LT(edge, centre);
  EXPECT_LT(outside, edge);
  EXPECT_EQ(bm.at(42, 42).r, 0);
}

TEST(ProceduralArt, EveryIconDrawsSomethingInsideItsSquare) {
  for (auto draw : {&ProceduralArt::coinIcon, &ProceduralArt::ticketIcon, &ProceduralArt::powerupIcon,
                    &ProceduralArt::keyIcon, &ProceduralArt::chestIcon, &ProceduralArt::placeholder}) {
    Bitmap bm = draw(64);
    int opaque = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) opaque += bm.at(x, y).a > 128;
    // More than an eighth of the square (512 of 4096 pixels) has to be mostly opaque, but not all
    // of it, so both a blank bitmap and a filled square fail.
    EXPECT_GT(opaque, 64 * 64 / 8);
    EXPECT_LT(opaque, 64 * 64);
  }
}

}  // namespace
}  // namespace engine::render
