#pragma once
// Small content for the content tests, drawn at run time: pictures of avatars, daubs, frames
// and room backgrounds, packed with the game's own packer into packages, and a content store
// on the loopback server that serves them with their entity tags.

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "engine/render/bitmap.h"
#include "tests/support/loopback_http_server.h"

namespace contentfixtures {

/// A picture of `size` x `size` pixels: a disc in `color` on a transparent ground, with `seed`
/// shifting a stripe so that different pictures have different bytes.
engine::render::Bitmap drawPicture(int size, engine::render::Rgba color, int seed);
/// PNG bytes of a bitmap.
std::string pngBytes(const engine::render::Bitmap& bitmap);
/// A short WAV tone.
std::string wavBytes(int milliseconds);

/// Writes the files into a fresh folder under `scratch` and packs it into `out` with the
/// packer; the package's bytes.
std::string packFiles(const std::filesystem::path& scratch, const std::filesystem::path& out,
                      const std::map<std::string, std::string>& files);

/// The package of a downloadable room: its background, title art, a caller line and its layout.
std::string roomPackage(const std::filesystem::path& scratch, const std::string& roomName, int seed);
/// The package of a cosmetic, whose one picture is named like the package ("Avatar12").
std::string cosmeticPackage(const std::filesystem::path& scratch, const std::string& fileName, int seed);

/// A content store: files by path, each served with its MD5 as entity tag unless the test says
/// otherwise. Paths answer 404 when unknown.
class ContentStore {
 public:
  struct File {
    File(std::string body_ = {}, std::string etag_ = {}, int status_ = 200, long sendBytes_ = -1, bool stall_ = false)
        : body(std::move(body_)), etag(std::move(etag_)), status(status_), sendBytes(sendBytes_), stall(stall_) {}
    std::string body;
    std::string etag;  // empty: the body's MD5
    int status = 200;
    /// Bytes actually sent; less than the body's length makes a truncated reply.
    long sendBytes = -1;
    /// Holds the reply until the server stops (a time-out).
    bool stall = false;
  };
  ContentStore();
  void put(const std::string& path, File file);
  void put(const std::string& path, const std::string& body) { put(path, File{body}); }
  bool start() { return _server.start(); }
  std::string url(const std::string& path) const { return _server.url(path); }
  testsupport::LoopbackHttpServer& server() { return _server; }
  std::size_t requestsFor(const std::string& path) const;

 private:
  mutable std::mutex _mutex;
  std::map<std::string, File> _files;
  testsupport::LoopbackHttpServer _server;
};

}  // namespace contentfixtures
