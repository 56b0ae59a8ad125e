/*
 * Checks font loading, measuring and drawing, both with a usable font and with none to be found.
 * The library is a singleton with a static folder list, so each test resets it before asking for
 * the instance.
 */
#include "engine/render/font_library.h"

#include <gtest/gtest.h>

#include "engine/render/font_text_measurer.h"

namespace engine::render {
namespace {

TEST(FontLibrary, FindsDejaVuAndMeasuresLikeItDraws) {
  FontLibrary::reset();
  auto& fonts = FontLibrary::instance();
  ASSERT_TRUE(fonts.ready()) << fonts.error();
  float regular = fonts.width("1,500 coins", "", 36, false, false);
  float bold = fonts.width("1,500 coins", "", 36, true, false);
  EXPECT_GT(regular, 100);
  EXPECT_GT(bold, regular);
  // Doubling the size should double the width; the tolerance of 3 leaves room for rounding to
  // whole pixels.
  EXPECT_NEAR(fonts.width("ab", "", 72, false, false), 2 * fonts.width("ab", "", 36, false, false), 3);
  Bitmap drawn = fonts.render("1,500 coins", "", 36, false, false);
  EXPECT_NEAR(drawn.width(), regular, 2);
  FontTextMeasurer m;
  auto metrics = m.metrics({"", 36, false, false});
  EXPECT_GT(metrics.ascent, 25);
  EXPECT_GT(metrics.lineHeight, metrics.ascent);
  EXPECT_FLOAT_EQ(m.spriteWidth("", "icon_coin", -1, 40), 40);  // square icon
}

// Without a font, ready() is false, yet width() still gives a positive number so layout can go on,
// while render() returns an empty bitmap.
TEST(FontLibrary, MissingFontSaysWhatToInstallAndStillMeasures) {
  FontLibrary::reset();
  FontLibrary::setSearchFolders({"/nonexistent/fonts"});
  auto& fonts = FontLibrary::instance();
  EXPECT_FALSE(fonts.ready());
  EXPECT_NE(fonts.error().find("fonts-dejavu-core"), std::string::npos);
  EXPECT_GT(fonts.width("abc", "", 36, false, false), 0);
  EXPECT_TRUE(fonts.render("abc", "", 36, false, false).empty());
  FontLibrary::reset();
  // Clears the unusable folder again, since the static list would otherwise reach tests that run
  // later in the same process.
  FontLibrary::setSearchFolders({});
}

}  // namespace
}  // namespace engine::render
