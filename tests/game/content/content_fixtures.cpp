/*
 * Makes test content from nothing and serves it. Drawn pictures become PNG bytes and a computed
 * tone becomes WAV bytes; the package functions write such bytes to a scratch folder, run the
 * game's packer and return the package as a string, which a test then puts into the store. The
 * byte-making helpers that go through files report a failure as an empty string, so callers should
 * check for that. The store answers from a map that tests may change between requests, guarded by
 * a mutex because the server handles requests on its own threads.
 */
#include "tests/game/content/content_fixtures.h"

#include <cmath>
#include <fstream>
#include <random>
#include <unistd.h>

#include "engine/audio/audio_clip.h"
#include "engine/render/sdl_renderer.h"
#include "game/content/asset_package.h"
#include "platform/crypto/md5.h"

namespace contentfixtures {

namespace fs = std::filesystem;
using engine::render::Bitmap;
using engine::render::Rgba;

// The stripes are diagonal bands 4 pixels wide that repeat every 20, and each step of seed moves
// them by 3 pixels. For size 20 the centre is 9.5 and the radius 9, so the corners stay empty.
// With seed 0 the bands lie where x + y is 0 to 3 or 20 to 23; with seed 1, where it is 17 to 20.
// Seeds 20 apart draw the same stripes.
Bitmap drawPicture(int size, Rgba color, int seed) {
  Bitmap bm(size, size);
  const float c = (size - 1) / 2.0f;
  const float r = size * 0.45f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x - c, y - c);
      if (d > r) continue;
      const bool stripe = ((x + y + seed * 3) / 4) % 5 == 0;
      bm.set(x, y, stripe ? Rgba{255, 255, 255, 255} : color);
    }
  return bm;
}

std::string pngBytes(const Bitmap& bitmap) {
  static int counter = 0;
  // savePng writes to a file, so the bytes take a detour through one. The process id keeps
  // parallel test processes apart and the counter keeps calls within one process apart.
  const fs::path tmp = fs::temp_directory_path() /
                       ("bingo-fixture-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".png");
  std::string error;
  if (!engine::render::SdlRenderer::savePng(bitmap, tmp.string(), &error)) return {};
  std::ifstream in(tmp, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::error_code ec;
  fs::remove(tmp, ec);
  return bytes;
}

std::string wavBytes(int milliseconds) {
  const int rate = 22050;
  // Integer arithmetic rounds down: 60 ms gives 22050 * 60 / 1000 = 1323 samples.
  std::vector<std::int16_t> samples(static_cast<std::size_t>(rate * milliseconds / 1000));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * i / rate));
  engine::audio::AudioClip clip("tone", rate, 1, std::move(samples));
  auto wav = clip.toWav();
  return std::string(wav.begin(), wav.end());
}

std::string packFiles(const fs::path& scratch, const fs::path& out, const std::map<std::string, std::string>& files) {
  static int counter = 0;
  // A new folder for each call keeps the files of an earlier package out of this one, since the
  // packer takes a whole folder.
  const fs::path folder = scratch / ("pack-src-" + std::to_string(counter++));
  fs::create_directories(folder);
  // Each stream is a temporary that closes within its own loop step, so the files are complete
  // before the packer reads them. Names must not contain a subfolder, as only the top folder is
  // created.
  for (const auto& [name, bytes] : files) std::ofstream(folder / name, std::ios::binary) << bytes;
  std::string error;
  if (!com::ostrevan::content::AssetPackage::packFolder(folder, out, &error)) return {};
  std::ifstream in(out, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An odd seed selects the first background colour and an even one the second. The room name goes
// into both a file name and JSON text unescaped, so it must contain no slash, quote or backslash.
std::string roomPackage(const fs::path& scratch, const std::string& roomName, int seed) {
  const Rgba color = Rgba::hex(seed % 2 ? 0x7E57C2 : 0x26A69A);
  return packFiles(scratch, scratch / (roomName + ".pkg"),
                   {{"Background.prefab.png", pngBytes(drawPicture(96, color, seed))},
                    {"Title.png", pngBytes(drawPicture(48, Rgba::hex(0xFFC107), seed))},
                    {"Ready.wav", wavBytes(60)},
                    {"LocationUIContext.asset.json", "{\"room\": \"" + roomName + "\", \"seed\": " +
                                                         std::to_string(seed) + "}"}});
}

// The seed must not be negative because it indexes the palette: seed 1 takes the second colour,
// and seed 4 wraps round to the first. The output path depends only on the name, so a second
// package of that name overwrites the file, but the string returned earlier stays valid.
std::string cosmeticPackage(const fs::path& scratch, const std::string& fileName, int seed) {
  const Rgba palette[] = {Rgba::hex(0xE53935), Rgba::hex(0x1E88E5), Rgba::hex(0x43A047), Rgba::hex(0xFDD835)};
  return packFiles(scratch, scratch / (fileName + ".pkg"),
                   {{fileName + ".png", pngBytes(drawPicture(64, palette[seed % 4], seed))}});
}

ContentStore::ContentStore() {
  _server.server().Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
    File f;
    {
      std::lock_guard lock(_mutex);
      auto it = _files.find(req.path);
      if (it == _files.end()) {
        res.status = 404;
        res.set_content("not found", "text/plain");
        return;
      }
      // The entry is copied so that the lock ends here. A stalled reply would otherwise hold it
      // until the server stops and block every put.
      f = it->second;
    }
    if (f.stall) {
      _server.waitUntilStopping();
      res.status = 503;
      return;
    }
    res.status = f.status;
    res.set_header("ETag", "\"" + (f.etag.empty() ? platform::crypto::md5Hex(f.body) : f.etag) + "\"");
    // A negative count, or one that reaches the body's length, falls through to the ordinary
    // complete reply.
    if (f.sendBytes >= 0 && static_cast<std::size_t>(f.sendBytes) < f.body.size()) {
      // Promise the whole body, send part of it and drop the connection.
      auto body = std::make_shared<std::string>(f.body);
      const std::size_t send = static_cast<std::size_t>(f.sendBytes);
      res.set_content_provider(body->size(), "application/zip",
                               [body, send](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 // The library calls again with the offset reached so far. For a
                                 // body of 1000 with 500 to send, the first call writes 500 bytes;
                                 // the second arrives with offset 500 and returns false, which
                                 // breaks off the reply short of its promised length.
                                 if (offset >= send) return false;
                                 sink.write(body->data() + offset, send - offset);
                                 return true;
                               });
      return;
    }
    res.set_content(f.body, "application/zip");
  });
}

void ContentStore::put(const std::string& path, File file) {
  std::lock_guard lock(_mutex);
  _files[path] = std::move(file);
}

// Paths must match exactly. The mutex is not taken because it guards the files, not the server's
// request list.
std::size_t ContentStore::requestsFor(const std::string& path) const {
  std::size_t n = 0;
  for (const auto& r : _server.requests())
    if (r.path == path) ++n;
  return n;
}

}  // namespace contentfixtures
