/*
 * Checks MD5 digests of byte strings against known values, then writes the same bytes to a file
 * and expects the file's digest to agree. A missing path and a folder must give no digest.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/crypto/md5.h"
#include "tests/support/temp_dir.h"

using platform::crypto::md5Hex;
using platform::crypto::md5HexOfFile;

TEST(Md5, KnownDigestsOfBytesAndFiles) {
  struct {
    std::string bytes, hex;
  } const cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {std::string("\0\xff\x80", 3), "4fd64cb80c3f86e1e9d0f559af8b370f"},
      {std::string(200000, 'a'), ""},  // compared file against bytes below
  };
  testsupport::TempDir dir;
  for (const auto& c : cases) {
    const std::string digest = md5Hex(c.bytes);
    EXPECT_EQ(digest.size(), 32u);
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
    if (!c.hex.empty()) {
      EXPECT_EQ(digest, c.hex);
    }
    const auto file = dir / "f.bin";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is hashed. Opening it also truncates what the previous row left.
    std::ofstream(file, std::ios::binary).write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
    EXPECT_EQ(md5HexOfFile(file), digest);
  }
  EXPECT_FALSE(md5HexOfFile(dir / "missing"));
  EXPECT_FALSE(md5HexOfFile(dir.path()));
}
