/*
 * Pins down the rules that keep cache files inside their folder. isPlainName judges the text of a
 * name alone, resolveInside turns an accepted name into a path under a root, and liesInside
 * compares paths with links and parent steps taken into account. fileNameForUrl has to produce
 * names that pass the first check, whatever the address looks like.
 */
#include "game/content/plain_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace content = com::ostrevan::content;
namespace fs = std::filesystem;

namespace {

struct NameCase {
  const char* name;
  bool plain;
};

class PlainNameTable : public ::testing::TestWithParam<NameCase> {};

TEST_P(PlainNameTable, FollowsTheRule) {
  EXPECT_EQ(content::isPlainName(GetParam().name), GetParam().plain) << '"' << GetParam().name << '"';
}

// A trailing dot is accepted, but a leading dot or two dots in a row are refused, even in the
// middle as in "a..b". Control characters and bytes outside ASCII are refused too.
INSTANTIATE_TEST_SUITE_P(
    Names, PlainNameTable,
    ::testing::Values(NameCase{"Avatar12", true}, NameCase{"Candy Land", true}, NameCase{"b_3.png", true},
                      NameCase{"room-2_v1.zip", true}, NameCase{"x.", true}, NameCase{"", false},
                      NameCase{".hidden", false}, NameCase{".", false}, NameCase{"..", false},
                      NameCase{"a..b", false}, NameCase{"../x", false}, NameCase{"a/b", false},
                      NameCase{"a\\b", false}, NameCase{"/etc/passwd", false}, NameCase{"C:x", false},
                      NameCase{"tab\there", false}, NameCase{"caf\xc3\xa9", false}, NameCase{"a\nb", false},
                      NameCase{"semi;colon", false}, NameCase{"star*", false}));

TEST(PlainName, NulInsideTheNameIsRefused) {
  // The explicit length of 8 keeps the part after the NUL; built from the pointer alone, the view
  // would end at "ok".
  EXPECT_FALSE(content::isPlainName(std::string_view("ok\0/../x", 8)));
}

TEST(PlainName, OverlongNameIsRefused) {
  EXPECT_TRUE(content::isPlainName(std::string(200, 'a')));
  EXPECT_FALSE(content::isPlainName(std::string(201, 'a')));
}

TEST(ResolveInside, PlainNameLandsDirectlyUnderTheRoot) {
  testsupport::TempDir dir;
  auto got = content::resolveInside(dir.path(), "Candy Land");
  ASSERT_TRUE(got);
  EXPECT_EQ(got->filename(), "Candy Land");
  EXPECT_TRUE(content::liesInside(dir.path(), *got));
}

TEST(ResolveInside, RefusesNamesThatLeaveOrAreTheRoot) {
  testsupport::TempDir dir;
  for (const char* bad : {"../x", "/abs", "", ".", "..", "sub/x"})
    EXPECT_FALSE(content::resolveInside(dir.path(), bad)) << bad;
}

TEST(ResolveInside, ALinkPointingOutsideIsRefused) {
  testsupport::TempDir outside;
  testsupport::TempDir dir;
  std::error_code ec;
  fs::create_directory_symlink(outside.path(), dir / "escape", ec);
  if (ec) GTEST_SKIP() << "no symbolic links here";
  EXPECT_FALSE(content::liesInside(dir.path(), dir / "escape" / "x"));
  // The target is never created, so a dangling link has to be refused as well.
  fs::create_symlink(outside / "target", dir / "link", ec);
  EXPECT_FALSE(content::resolveInside(dir.path(), "link"));
}

TEST(LiesInside, ComparesWholeComponents) {
  testsupport::TempDir dir;
  fs::path sibling = dir.path();
  // += appends without a separator, so the sibling shares the root's whole text as a prefix. A
  // plain string comparison would wrongly take it for a child.
  sibling += "-other";
  EXPECT_FALSE(content::liesInside(dir.path(), sibling / "x"));
  EXPECT_TRUE(content::liesInside(dir.path(), dir / "a" / "b"));
  EXPECT_FALSE(content::liesInside(dir.path(), dir / "a" / ".." / ".."));
}

TEST(FileNameForUrl, DifferentAddressesGivePlainDifferentNames) {
  const std::string a = content::fileNameForUrl("https://cdn.example.com/a.png?x=1");
  const std::string b = content::fileNameForUrl("https://cdn.example.com/a.png?x=2");
  EXPECT_NE(a, b);
  EXPECT_TRUE(content::isPlainName(a));
  EXPECT_TRUE(content::isPlainName(content::fileNameForUrl("../../../../etc/passwd")));
  // The same address must give the same name again, or a file stored earlier could not be found;
  // the query counts as part of the address.
  EXPECT_EQ(a, content::fileNameForUrl("https://cdn.example.com/a.png?x=1"));
}

}  // namespace
