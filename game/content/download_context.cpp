/*
 * Keeps the registry of downloadable rooms, daubs, avatars and frames plus the manifest's plain
 * settings, and stores it as one JSON string in the preference store. At start, `load()` reads
 * that record, empties the file cache when another build wrote it, then drops expired rooms. A new
 * manifest enters through `updateDownloadableContent()`, which copies the settings, then applies
 * the rooms and after them the three cosmetic lists, saving after each of these steps. Registry
 * and file cache are kept in step: when a descriptor arrives with a different MD5, the files held
 * for the old one are deleted.
 */
#include "game/content/download_context.h"

#include <algorithm>
#include <set>

#include "engine/core/log.h"
#include "game/content/cache_manager.h"
#include "game/data/user_info.h"
#include "platform/prefs/preference_store.h"

namespace com::ostrevan::content {

namespace {

// A manifest is the server's to fill, but not without bound: past these counts the lobby and
// the select popups could not show the lists anyway, so the rest is logged and left out.
constexpr std::size_t kMaxRooms = 1000;
constexpr std::size_t kMaxCosmeticsPerKind = 10000;

// A function-local static is built on first use, so the registry does not depend on the
// initialisation order of other globals. It is returned by reference because `setInstance()` and
// `dropInstance()` assign through it.
std::shared_ptr<DownloadContext>& slot() {
  static std::shared_ptr<DownloadContext> s;
  return s;
}

std::optional<std::string>& buildVersionOverride() {
  static std::optional<std::string> v;
  return v;
}

platform::PreferenceStore& prefs() { return platform::PreferenceStore::instance(); }

/// Reads each field on its own, so one mistyped part of a stored record costs only that part.
struct TolerantReader {
  const server::Json& in;
  std::vector<std::string>& problems;
  template <class F>
  void operator()(const char* name, F& field) {
    auto it = in.find(name);
    // An absent or null key leaves the field as it is, so reading a record merges it over the
    // current values instead of resetting them.
    if (it == in.end() || it->is_null()) return;
    // The conversion works on a copy: if it fails halfway, the field still holds its earlier value
    // and one problem is recorded.
    F value = field;
    std::string error;
    if (platform::json::detail::fromJson(*it, value, std::string("$.") + name, error))
      field = std::move(value);
    else
      problems.push_back(error);
  }
};

/// The room name an unreadable manifest entry still gives, so that a room the server still
/// lists but sent broken keeps its installed version instead of being expired.
std::optional<std::string> nameOfRoomEntry(const server::Json& entry) {
  // Each level is checked before it is entered, because the entry is already known to be malformed
  // somewhere. Without a readable name the room counts as unlisted.
  if (!entry.is_object()) return std::nullopt;
  auto record = entry.find(DownloadableLocationContext::RECORD_KEY);
  if (record == entry.end() || !record->is_object()) return std::nullopt;
  auto name = record->find("_name");
  if (name == record->end() || !name->is_string()) return std::nullopt;
  return name->get<std::string>();
}

// Compared as integers, since an enum variable can hold a number that has no enumerator. The upper
// bound is PREMIUM, so a category numbered after it is refused until this check is widened.
bool knownCategory(collectibles::ContentCategory c) {
  int v = static_cast<int>(c);
  return v >= 0 && v <= static_cast<int>(collectibles::ContentCategory::PREMIUM);
}
// The same range test with NONE as lower and BUNDLESALE as upper bound; a method added outside
// those two has to move a bound here.
bool knownObtainMethod(collectibles::ObtainMethod m) {
  int v = static_cast<int>(m);
  return v >= static_cast<int>(collectibles::ObtainMethod::NONE) &&
         v <= static_cast<int>(collectibles::ObtainMethod::BUNDLESALE);
}

/// The sound descriptors of one manifest list, in order; the first entry of a key wins.
template <class D>
std::vector<std::shared_ptr<D>> readManifestList(const std::vector<server::Json>& list, const char* kind,
                                                 std::size_t limit) {
  std::vector<std::shared_ptr<D>> out;
  using Key = std::decay_t<decltype(std::declval<D>().key())>;
  std::set<Key> seen;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The limit counts accepted entries, not positions. With a limit of 1000 and 3 broken entries
    // among the first 1003, index 1003 is the first one left out. A list that ends exactly at the
    // limit logs nothing.
    if (out.size() >= limit) {
      engine::Log::warning("content manifest: {} {} and later left out: more than {} {}s", kind, i, limit, kind);
      break;
    }
    std::string why;
    auto d = descriptorFromJson<D>(list[i], why);
    if (d) {
      // Rooms are excluded at compile time; the category and obtain-method test applies to
      // cosmetic records alone.
      if constexpr (!std::is_same_v<D, DownloadableLocationContext>) {
        const auto& r = *d->record();
        if (!knownCategory(r._category) || !knownObtainMethod(r.obtainMethod)) {
          why = "unknown category " + std::to_string(static_cast<int>(r._category)) + " or obtain method " +
                std::to_string(static_cast<int>(r.obtainMethod));
          d.reset();
        }
      }
    }
    // The key is claimed only by an entry that passed the checks above, so a broken first entry
    // does not block a sound later one with the same key.
    if (d && !seen.insert(d->key()).second) {
      why = "a second entry for the same " + std::string(std::is_same_v<D, DownloadableLocationContext> ? "name" : "id");
      d.reset();
    }
    if (!d) {
      engine::Log::warning("content manifest: {} {} left out: {}", kind, i, why);
      continue;
    }
    out.push_back(std::move(d));
  }
  return out;
}

}  // namespace

// ---- Instance ------------------------------------------------------------------------------

DownloadContext& DownloadContext::instance() {
  // Also makes a new registry after `dropInstance()` or after `setInstance()` was given null. The
  // stored record is not read here; that takes a call to `load()`.
  if (!slot()) slot() = std::make_shared<DownloadContext>();
  return *slot();
}
void DownloadContext::setInstance(std::shared_ptr<DownloadContext> context) { slot() = std::move(context); }
void DownloadContext::dropInstance() { slot().reset(); }

void DownloadContext::setBuildVersionForTesting(std::optional<std::string> version) {
  buildVersionOverride() = std::move(version);
}
std::string DownloadContext::buildVersion() {
  return buildVersionOverride() ? *buildVersionOverride() : std::string(CONTENT_BUILD_VERSION);
}

// ---- Saving --------------------------------------------------------------------------------

server::Json DownloadContext::toJson() const {
  using platform::json::toJson;
  // These keys must match the ones `readJson()` asks for. A field added to one side only is lost
  // at the next start.
  server::Json out = server::Json::object();
  out["_lobbyParticleURL"] = _lobbyParticleURL;
  out["_hourlyBonusPushTitle"] = _hourlyBonusPushTitle;
  out["_hourlyBonusPushMessage"] = _hourlyBonusPushMessage;
  out["_promo"] = toJson(_promo);
  out["_lobbyBanner"] = _lobbyBanner;
  out["_locations"] = dictionaryToJson(_locations);
  out["_daubs"] = dictionaryToJson(_daubs);
  out["_avatars"] = dictionaryToJson(_avatars);
  out["_backers"] = dictionaryToJson(_backers);
  out["_experiments"] = toJson(_experiments);
  out["_lapsedPlayerNotificationTracks"] = toJson(_lapsedPlayerNotificationTracks);
  out["_vipTiers"] = toJson(_vipTiers);
  out["_storeTemplates"] = toJson(_storeTemplates);
  out["_favoritePackages"] = toJson(_favoritePackages);
  out["_inactiveThreshold"] = _inactiveThreshold;
  out["_unityVersion"] = _unityVersion;
  out["_contentMd5"] = _contentMd5;
  out["_privacyMd5"] = _privacyMd5;
  out["_lastPromoMd5"] = _lastPromoMd5;
  return out;
}

// Applies whatever parts are readable and returns one message for each problem; a non-empty result
// therefore does not mean that nothing was read.
std::vector<std::string> DownloadContext::readJson(const server::Json& in) {
  std::vector<std::string> problems;
  if (!in.is_object()) {
    problems.push_back(std::string("not an object but ") + in.type_name());
    return problems;
  }
  TolerantReader r{in, problems};
  r("_lobbyParticleURL", _lobbyParticleURL);
  r("_hourlyBonusPushTitle", _hourlyBonusPushTitle);
  r("_hourlyBonusPushMessage", _hourlyBonusPushMessage);
  r("_promo", _promo);
  r("_lobbyBanner", _lobbyBanner);
  // Dictionaries report their problems per entry, so the messages are collected apart and prefixed
  // with the dictionary's key to show which list they came from.
  auto dictionary = [&](const char* key, auto& target) {
    auto it = in.find(key);
    if (it == in.end() || it->is_null()) return;
    std::vector<std::string> inner;
    dictionaryFromJson(*it, target, inner);
    for (auto& p : inner) problems.push_back(std::string(key) + ": " + p);
  };
  dictionary("_locations", _locations);
  dictionary("_daubs", _daubs);
  dictionary("_avatars", _avatars);
  dictionary("_backers", _backers);
  r("_experiments", _experiments);
  r("_lapsedPlayerNotificationTracks", _lapsedPlayerNotificationTracks);
  r("_vipTiers", _vipTiers);
  r("_storeTemplates", _storeTemplates);
  r("_favoritePackages", _favoritePackages);
  r("_inactiveThreshold", _inactiveThreshold);
  r("_unityVersion", _unityVersion);
  r("_contentMd5", _contentMd5);
  r("_privacyMd5", _privacyMd5);
  r("_lastPromoMd5", _lastPromoMd5);
  return problems;
}

void DownloadContext::load() {
  if (prefs().hasKey(PLAYER_PREF_KEY)) {
    std::string error;
    auto json = platform::json::parse(prefs().getString(PLAYER_PREF_KEY), &error);
    if (!json || !json->is_object()) {
      // Nothing of it can be trusted; starting empty also clears the cache below, so no file
      // is left that no descriptor accounts for.
      engine::Log::error("download registry: stored record unreadable ({}); starting empty",
                         json ? "not an object" : error);
    } else {
      for (const auto& p : readJson(*json)) engine::Log::warning("download registry: stored record: {}", p);
    }
  }
  // An empty version covers a first start and a record that carries none. Clearing the cache also
  // deletes the stored record but not the descriptors in memory; the next `save()` writes them
  // back under the running build. Until such a save, a restart clears the cache again.
  if (_unityVersion.empty() || _unityVersion != buildVersion()) {
    engine::Log::info("download registry: written by build \"{}\", running \"{}\": clearing the file cache",
                      _unityVersion, buildVersion());
    if (auto* cache = CacheManager::instance()) cache->clear();
  }
  // Must follow the version check: dropping an expired room calls `save()`, which overwrites
  // `_unityVersion` with the running build and would hide that another build wrote the record.
  checkLocationExpirations();
}

void DownloadContext::save() {
  // Stamped before `toJson()` runs, because the version is part of the record and `load()`
  // compares it at the next start.
  _unityVersion = buildVersion();
  platform::PreferenceStore::Batch batch;
  // The `replace` handler turns invalid UTF-8 in a server-sent text into the replacement
  // character; the default handler would throw and the save would be lost. Indent -1 gives compact
  // output.
  batch.setString(PLAYER_PREF_KEY, toJson().dump(-1, ' ', false, server::Json::error_handler_t::replace));
  prefs().commit(batch);
}

// Deletes the stored record only. The registry in memory stays, and a later `save()` writes it
// again.
void DownloadContext::clear() { prefs().deleteKey(PLAYER_PREF_KEY); }

// ---- Manifest ------------------------------------------------------------------------------

void DownloadContext::updateStoreTemplate(const std::optional<server::Json>& messageResponse) {
  // No response keeps the templates stored earlier rather than erasing them.
  if (!messageResponse) return;
  _storeTemplates = messageResponse;
  save();
}

void DownloadContext::updateFavoritePackages(const std::optional<server::Json>& messageResponse) {
  if (!messageResponse) return;
  _favoritePackages = messageResponse;
  save();
}

bool DownloadContext::checkLocationExpirations() {
  // Collected first, because `removeLocation()` erases from `_locations` and would invalidate the
  // iterator of a loop over it. The shared pointers keep the rooms alive meanwhile, and one save
  // covers them all.
  std::vector<std::shared_ptr<DownloadableLocationContext>> expired;
  for (const auto& [name, room] : _locations)
    if (room && room->isExpired()) expired.push_back(room);
  if (expired.empty()) return false;
  for (const auto& room : expired) removeLocation(*room);
  save();
  return true;
}

void DownloadContext::removeLocation(const DownloadableLocationContext& location) {
  // Copied because the name is needed until the last line. The files go first, then the event
  // fires while the room is still registered, then the entry is removed. Saving is left to the
  // caller.
  std::string name = location.key();
  if (auto* cache = CacheManager::instance()) cache->deleteLevel(name);
  LocationExpiredEvent.invoke(name);
  _locations.remove(name);
}

// Answers whether players would see a change: a new room or a new MD5. With an equal MD5 the
// descriptor is still replaced, so its other fields take effect, but the answer is false.
bool DownloadContext::updateLocation(const std::shared_ptr<DownloadableLocationContext>& location) {
  if (!location || !location->locationContext()) return false;
  const std::string name = location->key();
  if (auto registered = _locations.get(name)) {
    bool changed = false;
    if (registered->md5() != location->md5()) {
      // Asked before `deleteLevel()` removes the package, so the deletion cannot influence the
      // answer. It becomes the new descriptor's `updated` mark, which a successful download
      // clears.
      bool wasDownloaded = registered->downloaded();
      if (auto* cache = CacheManager::instance()) cache->deleteLevel(name);
      location->setUpdated(wasDownloaded);
      changed = true;
    }
    _locations.set(name, location);
    return changed;
  }
  // Refuses an expired room only when it is new; a registered one is replaced above and left to
  // the next expiration check.
  if (location->isExpired()) return false;
  _locations.set(name, location);
  return true;
}

void DownloadContext::updateLocations(const std::vector<std::shared_ptr<DownloadableLocationContext>>& locations,
                                      const std::function<void(bool)>& onComplete) {
  // The list is the full set of rooms. With A and B registered and A and C listed, B is expired
  // and removed with its files, A is replaced and C is added. An empty list removes every
  // registered room.
  std::set<std::string> listed;
  for (const auto& room : locations)
    if (room) listed.insert(room->key());
  for (const auto& [name, room] : _locations)
    if (room && !listed.count(name)) room->setExpiration(1);
  bool changed = checkLocationExpirations();
  // The call stands left of `||` on purpose: with the operands swapped, the first change would
  // stop the remaining rooms from being applied.
  for (const auto& room : locations) changed = updateLocation(room) || changed;
  // Saves even when nothing changed, since descriptors may have been replaced under an equal MD5
  // and the caller may have set other fields.
  save();
  if (onComplete) onComplete(changed);
}

template <class D, class Dict>
bool DownloadContext::updateCosmetic(Dict& dictionary, const std::shared_ptr<D>& item, int& newId) {
  // -1 means "not new"; an id is reported only when the dictionary lacked it.
  newId = -1;
  if (!item || !item->record()) return false;
  int id = item->key();
  if (auto registered = dictionary.get(id)) {
    bool changed = registered->md5() != item->md5();
    // Uses the registered descriptor's file name, because that is the file on disk; this has to
    // happen before `set()` replaces the descriptor.
    if (changed)
      if (auto* cache = CacheManager::instance()) cache->deletePackage(registered->fileName());
    dictionary.set(id, item);
    return changed;
  }
  dictionary.set(id, item);
  newId = id;
  return true;
}

template <class D, class Dict>
void DownloadContext::updateCosmetics(Dict& dictionary, const std::vector<std::shared_ptr<D>>& items,
                                      const std::function<void(bool, int)>& onComplete) {
  bool changed = false;
  // The last new item in list order, not the highest id: new ids 7, 12, 9 give 9. Unlike rooms,
  // cosmetics missing from the list stay registered.
  int newest = -1;
  for (const auto& item : items) {
    int newId = -1;
    changed = updateCosmetic(dictionary, item, newId) || changed;
    if (newId != -1) newest = newId;
  }
  save();
  if (onComplete) onComplete(changed, newest);
}

bool DownloadContext::updateDaub(const std::shared_ptr<DownloadableDaubContext>& daub, int& newId) {
  return updateCosmetic(_daubs, daub, newId);
}
bool DownloadContext::updateAvatar(const std::shared_ptr<DownloadableAvatarContext>& avatar, int& newId) {
  return updateCosmetic(_avatars, avatar, newId);
}
bool DownloadContext::updateBacker(const std::shared_ptr<DownloadableBackerContext>& backer, int& newId) {
  return updateCosmetic(_backers, backer, newId);
}
void DownloadContext::updateDaubs(const std::vector<std::shared_ptr<DownloadableDaubContext>>& daubs_,
                                  const std::function<void(bool, int)>& onComplete) {
  updateCosmetics(_daubs, daubs_, onComplete);
}
void DownloadContext::updateAvatars(const std::vector<std::shared_ptr<DownloadableAvatarContext>>& avatars,
                                    const std::function<void(bool, int)>& onComplete) {
  updateCosmetics(_avatars, avatars, onComplete);
}
void DownloadContext::updateBackers(const std::vector<std::shared_ptr<DownloadableBackerContext>>& backers,
                                    const std::function<void(bool, int)>& onComplete) {
  updateCosmetics(_backers, backers, onComplete);
}

void DownloadContext::updateDownloadableContent(const std::optional<server::ContentMessageResponse>& contentMessageResponse,
                                                const std::string& md5, std::function<void()> onComplete) {
  if (!contentMessageResponse) {
    // New content announced but none sent: keep the old MD5 so the next check asks again.
    engine::Log::warning("content manifest: announced but missing; nothing applied");
    if (onComplete) onComplete();
    return;
  }
  const auto& manifest = *contentMessageResponse;

  // Lobby pictures fetched from here on carry this value as their tag. It reaches the store with
  // the save in `updateLocations()`, together with the settings copied below.
  _contentMd5 = md5;

  // Dropped without comparing addresses, so the next request for either picture downloads it
  // afresh.
  if (auto* cache = CacheManager::instance()) {
    cache->deleteLobbyParticleTexture();
    cache->deleteLobbyBannerTexture();
  }

  _experiments = manifest.experiments;
  _lapsedPlayerNotificationTracks = manifest.lapsedPlayerNotificationTracks;
  _lobbyParticleURL = manifest.lobbyParticleUrl;
  _lobbyBanner = manifest.lobbyBanner;
  _promo = manifest.promo;
  _vipTiers = manifest.vipTiers;
  _privacyMd5 = manifest.privacyMd5;
  _inactiveThreshold = manifest.inactiveThreshold;

  auto rooms = readManifestList<DownloadableLocationContext>(manifest.locations, "room", kMaxRooms);
  // A room the server still names keeps its installed version even when its entry is broken.
  std::vector<std::shared_ptr<DownloadableLocationContext>> keep;
  {
    // Names already dealt with. Kept names are added too, so a room with two broken entries is
    // kept once. Registered rooms cut off by the limit are not in `rooms` and are kept here as
    // well.
    std::set<std::string> sound;
    for (const auto& r : rooms) sound.insert(r->key());
    for (const auto& entry : manifest.locations) {
      auto name = nameOfRoomEntry(entry);
      if (!name || sound.count(*name)) continue;
      if (auto registered = _locations.get(*name)) {
        keep.push_back(registered);
        sound.insert(*name);
      }
    }
  }
  // A kept room is the registered object itself, so `updateLocation()` finds an equal MD5 and
  // reports no change; being in the list is what spares it from removal. One that is overdue by
  // its own date still goes.
  std::vector<std::shared_ptr<DownloadableLocationContext>> roomStep = rooms;
  roomStep.insert(roomStep.end(), keep.begin(), keep.end());

  const std::string updateText = manifest.updateText;
  // The callback runs before `updateLocations()` returns, so capturing the local text by reference
  // holds.
  updateLocations(roomStep, [&](bool changed) {
    if (changed) LocationChangesFoundEvent.invoke(updateText);
  });

  // Builds the completion callback for one kind. The newest id is stored before the event fires,
  // so a listener reads the new value; a change without a new item fires the event and leaves the
  // stored id alone.
  auto announce = [](const char* key, engine::Event<>& event) {
    return [key, &event](bool changed, int newId) {
      if (!changed) return;
      if (newId != -1) prefs().setInt(key, newId);
      event.invoke();
    };
  };
  updateDaubs(readManifestList<DownloadableDaubContext>(manifest.daubs, "daub", kMaxCosmeticsPerKind),
              announce(NEWESET_DAUB_ID_PLAYER_PREF_KEY, DaubChangesFoundEvent));
  updateAvatars(readManifestList<DownloadableAvatarContext>(manifest.avatars, "avatar", kMaxCosmeticsPerKind),
                announce(NEWESET_AVATAR_ID_PLAYER_PREF_KEY, AvatarChangesFoundEvent));
  updateBackers(readManifestList<DownloadableBackerContext>(manifest.backers, "frame", kMaxCosmeticsPerKind),
                announce(NEWESET_BACKER_ID_PLAYER_PREF_KEY, BackerChangesFoundEvent));

  // Sent after all four lists are in place, so listeners that query the registry see the whole
  // manifest applied.
  data::UserInfo::instance().notifyUpdate(data::UserInfo::UserInfoData::ALL);
  if (onComplete) onComplete();
}

}  // namespace com::ostrevan::content
