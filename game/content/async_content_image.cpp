/*
 * Shows cosmetic pictures and single package pictures in the UI. init tries a picture in memory,
 * then one on the device through load, and otherwise shows a placeholder while a download runs.
 * Pictures, running downloads and their events are shared per kind, so images of the same id wait
 * for one download; its end reaches them through the events, and each then calls load itself. A
 * generation number, raised by init, lets late answers for a previous id be dropped. Built-in
 * pictures are drawn by builders registered with the sprite registry.
 */
#include "game/content/async_content_image.h"

#include <charconv>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/render/sprite_registry.h"
#include "engine/ui/image.h"
#include "game/collectibles/cosmetic_colors.h"
#include "game/content/asset_bundle_manager.h"
#include "game/content/cache_manager.h"
#include "game/content/download_manager.h"

namespace com::ostrevan::content {

using engine::render::Bitmap;
using engine::render::Rgba;
using engine::render::Sprite;

namespace {

// State shared by the images of one kind. `groups` holds pictures by id, `downloadRequests` the
// downloads still running by id, and `materials` is indexed by colour number in applyColorIndex.
// The events carry the downloads of every id of the kind, so listeners filter by id or by
// download.
struct Shared {
  std::map<int, std::shared_ptr<const CosmeticGroup>> groups;
  std::map<int, CosmeticDownloadPtr> downloadRequests;
  engine::Event<CosmeticDownloadPtr> complete;
  engine::Event<CosmeticDownloadPtr> error;
  engine::Event<int> started;
  std::vector<std::shared_ptr<engine::ui::Material>> materials;
};

// The enum value is the index, so the kinds have to stay within 0 to 2; a further kind needs a
// larger array and a case in the switches below.
Shared& shared(CosmeticKind kind) {
  static Shared kinds[3];
  return kinds[static_cast<int>(kind)];
}

const char* prefixOf(CosmeticKind kind) {
  switch (kind) {
    case CosmeticKind::AVATAR: return "Avatar";
    case CosmeticKind::DAUB: return "Daub";
    case CosmeticKind::BACKER: return "Backer";
  }
  return "";
}

// Folder and prefix together have to spell the family names registered in ensureBuiltInArt, or
// load finds no built-in picture. Daub 7 is "Content/Daubs/Daub7".
const char* resourceFolderOf(CosmeticKind kind) {
  switch (kind) {
    case CosmeticKind::AVATAR: return "Content/Avatars/";
    case CosmeticKind::DAUB: return "Content/Daubs/";
    case CosmeticKind::BACKER: return "Content/Backers/";
  }
  return "";
}

// ---- Built-in art: drawn, one picture per id, in a colour that follows the id ----------------

Sprite spriteOf(Bitmap bm) {
  Sprite s;
  s.bitmap = std::make_shared<Bitmap>(std::move(bm));
  return s;
}

// Id 14 takes entry 2, since 14 % 12 = 2. The cast to unsigned keeps the index within 0 to 11 for
// a negative number too.
Rgba hue(int id) {
  static const std::uint32_t palette[] = {0xE53935, 0x1E88E5, 0x43A047, 0xFDD835, 0x8E24AA, 0xFB8C00,
                                          0x00ACC1, 0xD81B60, 0x7CB342, 0x5E35B1, 0xF4511E, 0x3949AB};
  return Rgba::hex(palette[static_cast<unsigned>(id) % 12]);
}

// Distances are measured from pixel centres and the edge fades over one pixel: with r = 7, a
// distance of 6.5 paints fully, 7 at half strength and 7.5 not at all.
void disc(Bitmap& bm, float cx, float cy, float r, Rgba c) {
  for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
    for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      if (d < r + 0.5f) bm.blend(x, y, c, std::min(1.0f, r + 0.5f - d));
    }
}

void ring(Bitmap& bm, float cx, float cy, float r0, float r1, Rgba c) {
  for (int y = 0; y < bm.height(); ++y)
    for (int x = 0; x < bm.width(); ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      if (d >= r0 && d <= r1) bm.blend(x, y, c);
    }
}

Sprite drawAvatar(int id) {
  Bitmap bm(128, 128);
  const Rgba base = hue(id);
  disc(bm, 64, 64, 60, base);
  disc(bm, 64, 54, 40, mix(base, Rgba::hex(0xFFFFFF), 0.35f));
  disc(bm, 50, 48, 7, Rgba::hex(0x2C2140));
  disc(bm, 78, 48, 7, Rgba::hex(0x2C2140));
  for (int i = 0; i <= 20; ++i) {  // the smile
    // The angle runs from 0.15 to 0.85 of pi. The middle disc has the largest y, at (64, 74), and
    // the ends lie nearer the eyes, at about (80, 66) and (48, 66).
    const float a = 3.14159f * (0.15f + 0.7f * i / 20.0f);
    disc(bm, 64 + 18 * std::cos(a), 60 + 14 * std::sin(a), 2.5f, Rgba::hex(0x2C2140));
  }
  return spriteOf(std::move(bm));
}

Sprite drawDaub(int id) {
  Bitmap bm(96, 96);
  // 5 shares no factor with the 12 palette entries, so twelve ids in a row get twelve colours: ids
  // 0, 1 and 2 take entries 1, 6 and 11. Id 12 has the colour of id 0 again, but its drops are
  // turned by 3.6 radians.
  const Rgba base = hue(id * 5 + 1);
  for (int k = 0; k < 8; ++k) {  // a splash: a disc with drops around it
    const float a = 6.28318f * k / 8.0f + id * 0.3f;
    disc(bm, 48 + 32 * std::cos(a), 48 + 32 * std::sin(a), 7, base);
  }
  disc(bm, 48, 48, 30, base);
  disc(bm, 40, 40, 8, mix(base, Rgba::hex(0xFFFFFF), 0.5f));
  return spriteOf(std::move(bm));
}

Sprite drawBacker(int id) {
  Bitmap bm(160, 160);
  const Rgba base = hue(id * 7 + 3);
  ring(bm, 80, 80, 62, 78, base);
  ring(bm, 80, 80, 64, 68, mix(base, Rgba::hex(0xFFFFFF), 0.5f));
  return spriteOf(std::move(bm));
}

Sprite drawUndownloaded() {
  Bitmap bm(128, 128);
  disc(bm, 64, 64, 60, Rgba::hex(0x9E96B0));
  disc(bm, 64, 64, 52, Rgba::hex(0xC9C2D8));
  const Rgba arrow = Rgba::hex(0x5E5475);
  for (int y = 30; y < 72; ++y)
    for (int x = 58; x < 70; ++x) bm.set(x, y, arrow);
  for (int row = 0; row < 22; ++row)
    for (int x = 64 - 24 + row; x <= 64 + 24 - row; ++x) bm.set(x, 72 + row, arrow);
  return spriteOf(std::move(bm));
}

std::optional<int> idIn(std::string_view rest) {
  int id = -1;
  auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), id);
  // The whole rest has to be a number: "12" gives 12, while "", "12x" and "-3" give none.
  if (ec != std::errc() || p != rest.data() + rest.size() || id < 0) return std::nullopt;
  return id;
}

void ensureBuiltInArt() {
  auto& reg = engine::render::SpriteRegistry::instance();
  // The placeholder's name doubles as the mark that the art is registered, so it and the three
  // families have to be registered together.
  if (reg.find(AsyncCosmeticImage::UNDOWNLOADED_SPRITE)) return;
  reg.registerBuilder(AsyncCosmeticImage::UNDOWNLOADED_SPRITE, drawUndownloaded);
  reg.registerFamily("Content/Avatars/Avatar", [](std::string_view rest) -> std::optional<Sprite> {
    auto id = idIn(rest);
    return id ? std::optional<Sprite>(drawAvatar(*id)) : std::nullopt;
  });
  reg.registerFamily("Content/Daubs/Daub", [](std::string_view rest) -> std::optional<Sprite> {
    auto id = idIn(rest);
    return id ? std::optional<Sprite>(drawDaub(*id)) : std::nullopt;
  });
  reg.registerFamily("Content/Backers/Backer", [](std::string_view rest) -> std::optional<Sprite> {
    auto id = idIn(rest);
    return id ? std::optional<Sprite>(drawBacker(*id)) : std::nullopt;
  });
}

// Where the built-in pictures load: an object that outlives the image (the file cache's), so a
// load goes on when the image is switched off.
engine::GameObject* loaderObject(engine::GameObject* fallback) {
  if (CacheManager* cache = CacheManager::instance()) return cache->gameObject();
  return fallback;
}

}  // namespace

// ---- Shared ----------------------------------------------------------------------------------

std::map<int, std::shared_ptr<const CosmeticGroup>>& AsyncCosmeticImage::groups(CosmeticKind kind) {
  return shared(kind).groups;
}
std::map<int, CosmeticDownloadPtr>& AsyncCosmeticImage::downloadRequests(CosmeticKind kind) {
  return shared(kind).downloadRequests;
}
engine::Event<CosmeticDownloadPtr>& AsyncCosmeticImage::downloadCompleteEvent(CosmeticKind kind) {
  return shared(kind).complete;
}
engine::Event<CosmeticDownloadPtr>& AsyncCosmeticImage::downloadErrorEvent(CosmeticKind kind) {
  return shared(kind).error;
}
engine::Event<int>& AsyncCosmeticImage::downloadStartedEvent(CosmeticKind kind) { return shared(kind).started; }
std::vector<std::shared_ptr<engine::ui::Material>>& AsyncCosmeticImage::materials(CosmeticKind kind) {
  return shared(kind).materials;
}

void AsyncCosmeticImage::resetShared() {
  // The events are replaced as well, so images alive at this point lose their listeners.
  for (auto kind : {CosmeticKind::AVATAR, CosmeticKind::DAUB, CosmeticKind::BACKER}) shared(kind) = Shared{};
}

std::string AsyncCosmeticImage::builtInResource(CosmeticKind kind, int id) {
  return std::string(resourceFolderOf(kind)) + prefixOf(kind) + std::to_string(id);
}

// ---- The component ---------------------------------------------------------------------------

void AsyncCosmeticImage::awake() {
  // Kept for the image's whole life, unlike the complete and error listeners, so an image that
  // gave up earlier can still join a download another image starts. `_kind` has to be settled by
  // now, since onDestroy removes the listener by it.
  shared(_kind).started.add(this, [this](int id) { onDownloadStarted(id); });
}

void AsyncCosmeticImage::onDestroy() {
  // A download this image waits for may still end; nothing of it may reach a destroyed image.
  shared(_kind).started.remove(this);
  shared(_kind).complete.remove(this);
  shared(_kind).error.remove(this);
  if (_fillTween) engine::Tween::cancel(_fillTween);
  _onComplete = nullptr;
  // init and resetDownload test this flag, because a listener called in the middle of init may
  // destroy the image.
  _destroyed = true;
}

engine::ui::Image* AsyncCosmeticImage::image() const {
  engine::GameObject* o = _image ? _image.get() : gameObject();
  return o ? o->getComponent<engine::ui::Image>() : nullptr;
}

std::shared_ptr<collectibles::ContentItemContext> AsyncCosmeticImage::lookUp(int id) const {
  DownloadManager* catalogue = DownloadManager::instance();
  if (!catalogue || id < 0) return nullptr;
  // Avatars are kept in a map by id, daubs and backers in lists where the id is the position.
  // Negative ids were refused above, so the casts below cannot wrap.
  switch (_kind) {
    case CosmeticKind::AVATAR: {
      auto it = catalogue->avatars().find(id);
      return it == catalogue->avatars().end() ? nullptr : it->second;
    }
    case CosmeticKind::DAUB:
      return static_cast<std::size_t>(id) < catalogue->daubbers().size() ? catalogue->daubbers()[id] : nullptr;
    case CosmeticKind::BACKER:
      return static_cast<std::size_t>(id) < catalogue->backers().size() ? catalogue->backers()[id] : nullptr;
  }
  return nullptr;
}

// Needs a record that is not null and was looked up for this image's kind: the casts are not
// checked at run time.
bool AsyncCosmeticImage::missingDownload(const std::shared_ptr<collectibles::ContentItemContext>& record) const {
  switch (_kind) {
    case CosmeticKind::AVATAR:
      return std::static_pointer_cast<collectibles::AvatarContext>(record)->missingDownload();
    case CosmeticKind::DAUB:
      return std::static_pointer_cast<collectibles::DaubContext>(record)->missingDownload();
    case CosmeticKind::BACKER:
      return std::static_pointer_cast<collectibles::BackerContext>(record)->missingDownload();
  }
  return false;
}

std::string AsyncCosmeticImage::packageName(int id) const { return prefixOf(_kind) + std::to_string(id); }

// The callback stays stored, so it can be answered more than once: after a failure, a download
// started by another image runs init again with the same callback.
void AsyncCosmeticImage::finish(bool success) {
  if (_onComplete) _onComplete(success);
}

// `onComplete` can run before init returns: when the picture is in memory, when its package is
// open already, or when no download can be started.
void AsyncCosmeticImage::init(int index, OnComplete onComplete) {
  resetDownload();
  // The previous id's download goes on for the images that still want it, not for this one.
  _currentDownloadRequest.reset();
  // After init(3) and then init(5), an answer for 3 still carries the older number, and the
  // callbacks in load drop it.
  ++_generation;
  _index = index;
  _onComplete = std::move(onComplete);
  ensureBuiltInArt();

  // 1. A picture in memory.
  auto& memory = groups(_kind);
  if (auto it = memory.find(index); it != memory.end()) {
    _record = lookUp(index);
    bindUI(it->second);
    finish(true);
    return;
  }
  // 2. A picture that is on the device.
  _record = lookUp(index);
  if (_record && !missingDownload(_record)) {
    load();
    return;
  }
  // 3. The placeholder, and a download to wait for.
  showPlaceholder();
  auto& table = downloadRequests(_kind);
  if (auto it = table.find(index); it != table.end()) {
    _currentDownloadRequest = it->second;
  } else {
    CacheManager* cache = CacheManager::instance();
    // Without a catalogue record there is nothing to ask for. The placeholder stays up, and the
    // started event can still bring this image back.
    if (!_record || !cache || !cache->hasMinimumRequiredDiskSpace()) {
      finish(false);
      return;
    }
    auto download = std::make_shared<CosmeticDownload>();
    download->kind = _kind;
    download->id = index;
    download->request = startDownload(index, download);
    // The table gets an entry only for a request that exists; otherwise later images would join a
    // download that never ends.
    if (!download->request) {
      finish(false);
      return;
    }
    // Both places are filled before the event goes out: this image's own listener then sees its
    // request and does nothing, and the others find the table entry and join instead of starting a
    // second download.
    _currentDownloadRequest = download;
    table[index] = download;
    shared(_kind).started.invoke(index);
    if (_destroyed || _currentDownloadRequest != download) return;  // a listener re-initialised this image
  }
  _subscribed = true;
  shared(_kind).complete.add(this, [this](CosmeticDownloadPtr d) { onDownloadComplete(d); });
  shared(_kind).error.add(this, [this](CosmeticDownloadPtr d) { onDownloadError(d); });
  const float from = _undownloadedMaterial ? _undownloadedMaterial->getFloat(FILL_PROPERTY, 0.0f) : 0.0f;
  // The tween holds the material itself, not the image, and moves the fill to one half by time,
  // not by bytes received. update copies the value to the overlay.
  auto material = _undownloadedMaterial;
  _fillTween = engine::Tween::value(gameObject(), from, 0.5f, 0.5f,
                                    [material](float v) {
                                      if (material) material->setFloat(FILL_PROPERTY, v);
                                    })
                   .setEase(engine::Ease::OutQuad)
                   .setName("downloadFill" + std::to_string(index))
                   .id();
}

server::ServerRequestPtr AsyncCosmeticImage::startDownload(int id, const CosmeticDownloadPtr& download) {
  CacheManager* cache = CacheManager::instance();
  if (!cache) return nullptr;
  const CosmeticKind kind = _kind;
  // Weak because the download holds the request, and the request's callbacks get this pointer; a
  // strong one could keep them all alive in a ring. The table entry keeps the download alive while
  // it runs.
  std::weak_ptr<CosmeticDownload> weak = download;
  // The download belongs to its id: the table entry goes with it and every waiting image hears.
  auto ended = [kind, id, weak](bool ok) {
    auto d = weak.lock();
    if (!d) return;
    auto& table = downloadRequests(kind);
    // Erased before the listeners run, so one that calls init for this id does not join a download
    // that has ended. The comparison spares a newer download of the same id, and `d` keeps this
    // one alive past the erase.
    if (auto it = table.find(id); it != table.end() && it->second == d) table.erase(it);
    (ok ? shared(kind).complete : shared(kind).error).invoke(d);
  };
  auto onOk = [ended] { ended(true); };
  auto onFail = [ended] { ended(false); };
  switch (_kind) {
    case CosmeticKind::AVATAR:
      return cache->downloadAvatar(std::static_pointer_cast<collectibles::AvatarContext>(_record)->downloadableAvatarContext(),
                                   onOk, onFail);
    case CosmeticKind::DAUB:
      return cache->downloadDaub(std::static_pointer_cast<collectibles::DaubContext>(_record)->downloadableDaubContext(),
                                 onOk, onFail);
    case CosmeticKind::BACKER:
      return cache->downloadBacker(
          std::static_pointer_cast<collectibles::BackerContext>(_record)->downloadableBackerContext(), onOk, onFail);
  }
  return nullptr;
}

void AsyncCosmeticImage::showPlaceholder() {
  _undownloadedMaterial = std::make_shared<engine::ui::Material>("Undownloaded");
  _undownloadedMaterial->setFloat(FILL_PROPERTY, 0.0f);
  bindUI(std::string(UNDOWNLOADED_SPRITE), _undownloadedMaterial, engine::Color::white());
  if (auto* fill = fillOverlay()) {
    fill->gameObject()->setActive(true);
    fill->setFillAmount(0.0f);
  }
}

engine::ui::Image* AsyncCosmeticImage::fillOverlay() {
  if (!_fill) {
    engine::ui::Image* target = image();
    if (!target) return nullptr;
    engine::GameObject* o = target->gameObject()->addChild("DownloadFill");
    auto& rt = o->rectTransform();
    // Anchors at opposite corners with no extra size make the overlay cover its target. It is made
    // once and then switched on and off.
    rt.setAnchorMin({0, 0});
    rt.setAnchorMax({1, 1});
    rt.setSizeDelta({0, 0});
    auto* img = o->addComponent<engine::ui::Image>();
    img->setSprite("circle");
    img->setColor(engine::Color{0.18f, 0.8f, 0.44f, 0.55f});
    img->setType(engine::ui::Image::Type::Filled);
    img->setFillMethod(engine::ui::Image::FillMethod::Vertical);
    img->setFillOrigin(0);
    img->setRaycastTarget(false);
    _fill = o;
  }
  return _fill->getComponent<engine::ui::Image>();
}

void AsyncCosmeticImage::update() {
  if (!_undownloadedMaterial || !_fill) return;
  if (auto* fill = _fill->getComponent<engine::ui::Image>())
    fill->setFillAmount(_undownloadedMaterial->getFloat(FILL_PROPERTY, 0.0f));
}

// Ends this image's waiting, not the download, which goes on for the others. The callers clear
// `_currentDownloadRequest` themselves.
void AsyncCosmeticImage::resetDownload() {
  if (_destroyed) return;
  _undownloadedMaterial.reset();
  // This also removes a material set by applyColorIndex, so such a colour has to be applied again
  // afterwards.
  if (auto* img = image(); img && img->material()) img->setMaterial(nullptr);
  if (_subscribed) {
    shared(_kind).complete.remove(this);
    shared(_kind).error.remove(this);
    _subscribed = false;
  }
  if (_fillTween) engine::Tween::cancel(_fillTween);
  _fillTween = 0;
  if (_fill) _fill->setActive(false);
}

void AsyncCosmeticImage::onDownloadStarted(int id) {
  // Images that already wait have a request and stay as they are. init takes the callback by
  // value, so the stored one is copied before init overwrites it.
  if (id == _index && !_currentDownloadRequest) init(_index, _onComplete);
}

void AsyncCosmeticImage::onDownloadComplete(const CosmeticDownloadPtr& download) {
  if (!download || download != _currentDownloadRequest) return;
  resetDownload();
  _currentDownloadRequest.reset();
  load();
}

void AsyncCosmeticImage::onDownloadError(const CosmeticDownloadPtr& download) {
  if (!download || download != _currentDownloadRequest) return;
  if (_undownloadedMaterial) _undownloadedMaterial->setFloat(FILL_PROPERTY, 0.0f);
  // Copied out and called last: it may call init, which replaces `_onComplete`, and by then the
  // old waiting state is already cleared.
  auto callback = _onComplete;
  resetDownload();
  _currentDownloadRequest.reset();
  if (callback) callback(false);
}

void AsyncCosmeticImage::load() {
  _record = lookUp(_index);
  const int id = _index;
  const int generation = _generation;
  const CosmeticKind kind = _kind;
  engine::Handle<AsyncCosmeticImage> self(this);
  if (_record && _record->isDownloadedContent()) {
    AssetBundleManager* packages = AssetBundleManager::instance();
    if (!packages) {
      finish(false);
      return;
    }
    // Package and asset share one name: daub 7 is the asset "Daub7" of the package "Daub7" in the
    // cache folder.
    const std::string name = packageName(id);
    packages->loadBundleAsset<PackageImage>(
        name, CacheManager::cacheDirectoryPath(), name, [self, id, generation, kind](auto picture) {
          if (!self || self->_generation != generation) return;
          if (!picture) {
            self->finish(false);
            return;
          }
          auto& memory = groups(kind);
          // emplace leaves a group that is already there in place, and the image is bound to
          // whichever one the map holds, so images of one id share it.
          memory.emplace(id, std::make_shared<CosmeticGroup>(CosmeticGroup{picture->spriteName}));
          self->bindUI(memory[id]);
          self->finish(true);
        });
    return;
  }
  const std::string resource = builtInResource(_kind, id);
  engine::Tween::delayedCall(loaderObject(gameObject()), 0.0f, [self, id, generation, kind, resource] {
    // The memory is filled before the check whether this image still wants the picture, so the
    // work serves later images even when this one is gone. Another image may also have filled it
    // in the meantime.
    auto& memory = groups(kind);
    bool shown = false;
    std::shared_ptr<const CosmeticGroup> group;
    if (auto it = memory.find(id); it != memory.end()) {
      group = it->second;
    } else if (engine::render::SpriteRegistry::instance().find(resource)) {
      group = std::make_shared<CosmeticGroup>(CosmeticGroup{resource});
      memory.emplace(id, group);
    }
    if (!self || self->_generation != generation) return;
    if (group) {
      self->bindUI(group);
      shown = true;
    }
    self->finish(shown);
  });
}

void AsyncCosmeticImage::bindUI(const std::shared_ptr<const CosmeticGroup>& group) {
  clean();
  if (!group) return;
  if (!group->sprite.empty()) bindUI(group->sprite, nullptr, std::nullopt);
}

// A value that is absent leaves that property of the image as it is; a null material does not
// clear the current one.
void AsyncCosmeticImage::bindUI(const std::optional<std::string>& sprite,
                                const std::shared_ptr<engine::ui::Material>& material,
                                const std::optional<engine::Color>& color) {
  engine::ui::Image* img = image();
  if (!img) return;
  img->setEnabled(true);
  if (sprite) img->setSprite(*sprite);
  if (material) img->setMaterial(material);
  if (color) img->setColor(*color);
}

void AsyncCosmeticImage::applyColorIndex(int value, bool zeroRemoves, bool) {
  engine::ui::Image* img = image();
  if (!img) return;
  const auto& list = materials(_kind);
  // Avatars pass `zeroRemoves`, so 0 means no material for them, while for daubs and backers 0
  // picks the first of the list. A number outside the list changes nothing.
  if (zeroRemoves && value == 0) {
    img->setMaterial(nullptr);
  } else if (value >= 0 && static_cast<std::size_t>(value) < list.size()) {
    img->setMaterial(list[static_cast<std::size_t>(value)]);
  }
}

void AsyncCosmeticImage::applyPlainColor(int color) {
  engine::ui::Image* img = image();
  if (!img) return;
  switch (_kind) {
    case CosmeticKind::AVATAR:
      collectibles::AvatarExtensions::applyAvatarColor(img, static_cast<collectibles::AvatarColor>(color));
      applyColorIndex(color, true, true);
      break;
    case CosmeticKind::DAUB:
      collectibles::DaubExtensions::applyDaubColor(img, static_cast<collectibles::DaubColor>(color));
      applyColorIndex(color, false, false);
      break;
    case CosmeticKind::BACKER:
      collectibles::BackerExtensions::applyBackerColor(img, static_cast<collectibles::BackerColor>(color));
      applyColorIndex(color, false, false);
      break;
  }
}

std::shared_ptr<collectibles::AvatarContext> AsyncAvatarImage::avatarContext() const {
  return std::static_pointer_cast<collectibles::AvatarContext>(record());
}
std::shared_ptr<collectibles::DaubContext> AsyncDaubberImage::daubContext() const {
  return std::static_pointer_cast<collectibles::DaubContext>(record());
}
std::shared_ptr<collectibles::BackerContext> AsyncBackerImage::backerContext() const {
  return std::static_pointer_cast<collectibles::BackerContext>(record());
}

// ---- Asset images ------------------------------------------------------------------------------

void AsyncAssetImage::start() {
  if (_executeOnStart) LoadAsset();
}

void AsyncAssetImage::Execute(const std::string& bundleName_, const std::string& assetName_,
                              const std::string& directory_) {
  // Execute("", "Logo", "") changes the asset name alone and loads from the stored package and
  // folder.
  if (!bundleName_.empty()) _bundleName = bundleName_;
  if (!assetName_.empty()) _assetName = assetName_;
  if (!directory_.empty()) _directory = directory_;
  LoadAsset();
}

void AsyncAssetImage::LoadAsset() {
  AssetBundleManager* packages = AssetBundleManager::instance();
  if (!packages || _bundleName.empty() || _assetName.empty()) return;
  if (!_assetImage) _assetImage = gameObject();
  engine::Handle<AsyncAssetImage> self(this);
  // Raised before the call, since a package that is open already answers before loadBundleAsset
  // returns.
  const int generation = ++_generation;
  packages->loadBundleAsset<PackageImage>(_bundleName, _directory, _assetName, [self, generation](auto picture) {
    // An answer of none leaves the present sprite in place, as does one overtaken by a newer
    // LoadAsset.
    if (!self || self->_generation != generation || !picture) return;
    engine::GameObject* target = self->_assetImage.get();
    if (auto* img = target ? target->getComponent<engine::ui::Image>() : nullptr) img->setSprite(picture->spriteName);
  });
}

}  // namespace com::ostrevan::content
