/*
 * Computes MD5 as lowercase hex with OpenSSL, in one go for bytes in memory and in 64 KiB blocks
 * for a file. Both run start(), the updates and finish() on one context, which its unique_ptr
 * frees on each return path.
 */
#include "platform/crypto/md5.h"

#include <openssl/evp.h>

#include <array>
#include <cstdio>
#include <memory>

namespace platform::crypto {

namespace {
struct CtxFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_MD_CTX, CtxFree>;

std::string hex(const unsigned char* digest, unsigned int len) {
  static const char* digits = "0123456789abcdef";
  std::string out(len * 2, '0');
  for (unsigned int i = 0; i < len; ++i) {
    // High half first: 0xaf becomes "af".
    out[2 * i] = digits[digest[i] >> 4];
    out[2 * i + 1] = digits[digest[i] & 0xf];
  }
  return out;
}

Ctx start() {
  Ctx ctx(EVP_MD_CTX_new());
  // A failed init also ends as null, so callers have one check.
  if (ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) ctx.reset();
  return ctx;
}

std::optional<std::string> finish(EVP_MD_CTX* ctx) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_DigestFinal_ex(ctx, digest, &len) != 1) return std::nullopt;
  return hex(digest, len);
}
}  // namespace

std::string md5Hex(std::string_view bytes) {
  Ctx ctx = start();
  // Failure gives an empty string, which no digest equals, as those have 32 digits.
  if (!ctx || EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1) return {};
  return finish(ctx.get()).value_or(std::string());
}

std::optional<std::string> md5HexOfFile(const std::filesystem::path& file) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!f) return std::nullopt;
  Ctx ctx = start();
  if (!ctx) return std::nullopt;
  std::array<char, 64 * 1024> buf;
  while (true) {
    std::size_t n = std::fread(buf.data(), 1, buf.size(), f.get());
    if (n > 0 && EVP_DigestUpdate(ctx.get(), buf.data(), n) != 1) return std::nullopt;
    // A short read means end or error, and ferror() tells which. A file of exactly 64 KiB needs a
    // second read, which gives 0 bytes.
    if (n < buf.size()) {
      if (std::ferror(f.get())) return std::nullopt;
      break;
    }
  }
  return finish(ctx.get());
}

}  // namespace platform::crypto
