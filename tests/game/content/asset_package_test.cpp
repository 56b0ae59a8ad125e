/*
 * Checks the package format from both sides: packFolder and write build a zip archive with an
 * index, and open reads it back only if its entries and index agree. Ordinary packages go through
 * the real writer, while malformed ones are put together with libzip directly, since the writer
 * refuses such names. Failures come back as an empty result, with the reason in an optional error
 * string.
 */
#include "game/content/asset_package.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <fstream>

#include "engine/render/sprite_registry.h"
#include "tests/game/content/content_fixtures.h"
#include "tests/support/temp_dir.h"

namespace content = com::ostrevan::content;
namespace fs = std::filesystem;
using content::AssetPackage;

namespace {

// An archive written by hand, as a crafted download would be.
void writeRawZip(const fs::path& out, const std::vector<std::pair<std::string, std::string>>& entries) {
  int err = 0;
  zip_t* z = zip_open(out.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  // An ASSERT inside a helper leaves only the helper; the calling test carries on.
  ASSERT_NE(z, nullptr);
  for (const auto& [name, bytes] : entries) {
    // The last argument 0 leaves the bytes with the caller. libzip reads them only when the
    // archive is closed, so entries must stay alive and unchanged until then.
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8), 0) << name;
  }
  // The archive is written to disk here, so errors from the steps above may surface only now.
  ASSERT_EQ(zip_close(z), 0);
}

// The arguments are pasted in without escaping, so they must not contain quotes or backslashes.
std::string indexOf(const std::string& name, const std::string& file) {
  return R"({"format":1,"assets":[{"name":")" + name + R"(","file":")" + file + R"(","type":"json"}]})";
}

TEST(AssetPackage, PackedFolderOpensWithEveryAssetByName) {
  testsupport::TempDir dir;
  const std::string png = contentfixtures::pngBytes(contentfixtures::drawPicture(32, {200, 10, 10, 255}, 1));
  ASSERT_FALSE(png.empty());
  fs::create_directories(dir / "src");
  std::ofstream(dir / "src" / "Background.prefab.png", std::ios::binary) << png;
  std::ofstream(dir / "src" / "Ready.wav", std::ios::binary) << contentfixtures::wavBytes(20);
  std::ofstream(dir / "src" / "LocationUIContext.asset.json") << R"({"boardSprite":"x"})";
  std::ofstream(dir / "src" / "notes.txt") << "not content";
  std::string error;
  std::vector<std::string> skipped;
  ASSERT_TRUE(AssetPackage::packFolder(dir / "src", dir / "room.pkg", &error, &skipped)) << error;
  // A file of an unknown kind is left out and reported, and packing still succeeds.
  EXPECT_EQ(skipped, std::vector<std::string>{"notes.txt"});

  auto pkg = AssetPackage::open(dir / "room.pkg", &error);
  ASSERT_TRUE(pkg) << error;
  // Three assets, although the archive also carries index.json: the index is not listed as an
  // asset.
  EXPECT_EQ(pkg->entries().size(), 3u);
  ASSERT_TRUE(pkg->find("Background.prefab"));
  // Only the last extension is taken off to form the name and the type: Background.prefab.png
  // becomes Background.prefab of type png.
  EXPECT_EQ(pkg->find("Background.prefab")->type, "png");
  EXPECT_EQ(pkg->find("Ready")->type, "wav");
  EXPECT_EQ(pkg->find("LocationUIContext.asset")->type, "json");
  EXPECT_EQ(pkg->read("Background.prefab"), png);
  EXPECT_EQ(pkg->read("LocationUIContext.asset"), R"({"boardSprite":"x"})");
  EXPECT_FALSE(pkg->read("Missing"));
  auto decoded = engine::render::SpriteRegistry::decodePng(png.data(), png.size());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width(), 32);
}

TEST(AssetPackage, CraftedOrBrokenArchivesAreRefused) {
  testsupport::TempDir dir;
  struct Case {
    const char* what;
    // Names and bytes go into the archive in this order, exactly as given.
    std::vector<std::pair<std::string, std::string>> entries;
  } cases[] = {
      {"entry that climbs out", {{"index.json", indexOf("x", "x.json")}, {"../x.json", "{}"}}},
      {"absolute entry", {{"index.json", indexOf("x", "x.json")}, {"/tmp/x.json", "{}"}}},
      {"entry in a folder", {{"index.json", indexOf("x", "x.json")}, {"sub/x.json", "{}"}}},
      {"hidden entry", {{"index.json", indexOf("x", "x.json")}, {".x.json", "{}"}}},
      {"no index", {{"x.json", "{}"}}},
      {"index that is not JSON", {{"index.json", "not json"}, {"x.json", "{}"}}},
      {"index naming a missing file", {{"index.json", indexOf("x", "y.json")}, {"x.json", "{}"}}},
      {"index with an unknown type",
       {{"index.json", R"({"assets":[{"name":"x","file":"x.exe","type":"exe"}]})"}, {"x.exe", "MZ"}}},
  };
  for (const auto& c : cases) {
    const fs::path file = dir / "crafted.pkg";
    // The same path is used for each case; ZIP_TRUNCATE drops the entries of the case before.
    writeRawZip(file, c.entries);
    std::string error;
    EXPECT_FALSE(AssetPackage::open(file, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::ofstream(dir / "garbage.pkg") << "this is not a zip archive at all";
  // Called without an error pointer, which open accepts even when it fails.
  EXPECT_FALSE(AssetPackage::open(dir / "garbage.pkg"));
  EXPECT_FALSE(AssetPackage::open(dir / "absent.pkg"));
}

TEST(AssetPackage, WriterRefusesNamesThatAreNotPlainOrNotOurs) {
  testsupport::TempDir dir;
  // index.json is refused as an asset name because the package keeps its own index under it;
  // run.sh has no known asset type.
  for (const char* bad : {"../x.png", "a/b.png", ".x.png", "run.sh", "index.json"}) {
    std::string error;
    EXPECT_FALSE(AssetPackage::write(dir / "out.pkg", {{bad, "x"}}, &error)) << bad;
    // A refused write must not leave a partial package behind.
    EXPECT_FALSE(fs::exists(dir / "out.pkg")) << bad;
  }
  std::string error;
  EXPECT_FALSE(AssetPackage::packFolder(dir / "missing", dir / "out.pkg", &error));
  fs::create_directories(dir / "empty");
  EXPECT_FALSE(AssetPackage::packFolder(dir / "empty", dir / "out.pkg", &error));
}

TEST(AssetPackage, PackVerbOfTheGameBuildsAPackage) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "daub");
  std::ofstream(dir / "daub" / "Daub7.png", std::ios::binary)
      << contentfixtures::pngBytes(contentfixtures::drawPicture(16, {0, 0, 255, 255}, 7));
  // The paths are quoted for the shell, since a temporary folder may contain spaces, and the
  // output is discarded so that only the exit status counts.
  const std::string cmd = std::string("\"") + BINGO_BINARY + "\" pack \"" + (dir / "daub").string() + "\" \"" +
                          (dir / "Daub7").string() + "\" > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  auto pkg = AssetPackage::open(dir / "Daub7");
  ASSERT_TRUE(pkg);
  EXPECT_TRUE(pkg->find("Daub7"));
  // The target path is left out, and the program must report that with a non-zero exit status.
  const std::string usage = std::string("\"") + BINGO_BINARY + "\" pack only-one > /dev/null 2>&1";
  EXPECT_NE(std::system(usage.c_str()), 0);
}

}  // namespace
