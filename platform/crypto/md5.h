#pragma once
// MD5 digests of bytes and of files, as 32 lower-case hexadecimal digits: how downloaded
// packages and images are checked against the manifest's value or the server's entity tag.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::crypto {

/// MD5 of the bytes.
std::string md5Hex(std::string_view bytes);
/// MD5 of the whole file; empty when it cannot be read.
std::optional<std::string> md5HexOfFile(const std::filesystem::path& file);

}  // namespace platform::crypto
