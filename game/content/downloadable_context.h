#pragma once
// The download registry's descriptors: one per downloadable room, avatar, daub or frame that
// the content manifest announced, each with its content-store URL, MD5 and expiry and the
// catalogue record it carries; and the ordered dictionaries that hold them.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/collectibles/content_item_context.h"
#include "game/data/location_context.h"
#include "platform/json/json_record.h"

namespace com::ostrevan::content {

using Json = platform::json::Json;

class DownloadableContext {
 public:
  virtual ~DownloadableContext() = default;

  const std::string& url() const { return _url; }
  const std::string& md5() const { return _md5; }
  const std::string& unavailableText() const { return _unavailableText; }
  double expiration() const { return _expiration; }
  void setExpiration(double ms) {
    _expiration = ms;
    _expirationDateTime.reset();
  }
  /// The expiry as a UTC moment, worked out once.
  engine::DateTime expirationDateTime();
  bool downloading() const { return _downloading; }
  void setDownloading(bool on) { _downloading = on; }

  /// Never for a negative expiry; otherwise once the current UTC time is past it.
  bool isExpired() const;
  bool isLimitedTime() const { return _expiration != -1; }

  std::string _url;
  std::string _md5;
  std::string _unavailableText;
  /// Unix milliseconds (UTC); negative: never expires.
  double _expiration = -1;

  template <class V>
  void baseFields(V& v) {
    v("_url", _url);
    v("_md5", _md5);
    v("_unavailableText", _unavailableText);
    v("_expiration", _expiration);
  }

 private:
  std::optional<engine::DateTime> _expirationDateTime;
  bool _downloading = false;
};

/// A downloadable room; the room's name is its key and the name of its cached package.
class DownloadableLocationContext : public DownloadableContext {
 public:
  static constexpr const char* RECORD_KEY = "_locationContext";
  using Record = data::LocationContext;

  const std::shared_ptr<data::LocationContext>& locationContext() const { return _locationContext; }
  const std::string& frameTitleUrl() const { return _frameTitleUrl; }
  const std::string& previewUrl() const { return _previewUrl; }
  const std::string& updateText() const { return _updateText; }
  bool updated() const { return _updated; }
  void setUpdated(bool on) { _updated = on; }
  bool hasFrameTitle() const { return !_frameTitleUrl.empty(); }
  /// The file cache holds the room's package.
  bool downloaded() const;
  /// The registry key: the room's name.
  const std::string& key() const;

  std::shared_ptr<data::LocationContext> _locationContext;
  std::string _frameTitleUrl;
  std::string _previewUrl;
  std::string _updateText;
  bool _updated = false;

  std::shared_ptr<data::LocationContext>& record() { return _locationContext; }
  const std::shared_ptr<data::LocationContext>& record() const { return _locationContext; }
  template <class V>
  void extraFields(V& v) {
    v("_frameTitleUrl", _frameTitleUrl);
    v("_previewUrl", _previewUrl);
    v("_updateText", _updateText);
    v("_updated", _updated);
  }
};

/// A downloadable cosmetic of one kind; its id is its key, and its package is cached under
/// the kind's prefix followed by the id ("Avatar12").
template <class Item>
class DownloadableCosmeticContext : public DownloadableContext {
 public:
  using Record = Item;

  int key() const { return _record ? _record->id() : -1; }
  std::string fileName() const;
  bool downloaded() const;

  std::shared_ptr<Item>& record() { return _record; }
  const std::shared_ptr<Item>& record() const { return _record; }
  template <class V>
  void extraFields(V&) {}

 protected:
  std::shared_ptr<Item> _record;
};

class DownloadableAvatarContext : public DownloadableCosmeticContext<collectibles::AvatarContext> {
 public:
  static constexpr const char* FILE_PREFIX = "Avatar";
  static constexpr const char* RECORD_KEY = "_avatarContext";
  const std::shared_ptr<collectibles::AvatarContext>& avatarContext() const { return _record; }
};

class DownloadableDaubContext : public DownloadableCosmeticContext<collectibles::DaubContext> {
 public:
  static constexpr const char* FILE_PREFIX = "Daub";
  static constexpr const char* RECORD_KEY = "_daubContext";
  const std::shared_ptr<collectibles::DaubContext>& daubContext() const { return _record; }
};

class DownloadableBackerContext : public DownloadableCosmeticContext<collectibles::BackerContext> {
 public:
  static constexpr const char* FILE_PREFIX = "Backer";
  static constexpr const char* RECORD_KEY = "_backerContext";
  const std::shared_ptr<collectibles::BackerContext>& backerContext() const { return _record; }
};

/// A dictionary that keeps its insertion order, as the registry writes it: an object with the
/// parallel arrays `_keys` and `_values`. Replacing a key keeps its place.
template <class K, class D>
class RegistryDictionary {
 public:
  using Entry = std::pair<K, std::shared_ptr<D>>;

  std::shared_ptr<D> get(const K& key) const {
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : _entries[it->second].second;
  }
  bool contains(const K& key) const { return _index.count(key) != 0; }
  void set(const K& key, std::shared_ptr<D> value) {
    auto it = _index.find(key);
    if (it != _index.end()) {
      _entries[it->second].second = std::move(value);
      return;
    }
    _index.emplace(key, _entries.size());
    _entries.emplace_back(key, std::move(value));
  }
  bool remove(const K& key) {
    auto it = _index.find(key);
    if (it == _index.end()) return false;
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(it->second));
    _index.clear();
    for (std::size_t i = 0; i < _entries.size(); ++i) _index.emplace(_entries[i].first, i);
    return true;
  }
  void clear() {
    _entries.clear();
    _index.clear();
  }
  std::size_t size() const { return _entries.size(); }
  bool empty() const { return _entries.empty(); }
  auto begin() const { return _entries.begin(); }
  auto end() const { return _entries.end(); }
  std::vector<K> keys() const {
    std::vector<K> out;
    for (const auto& e : _entries) out.push_back(e.first);
    return out;
  }

 private:
  std::vector<Entry> _entries;
  std::map<K, std::size_t> _index;
};

using DownloadedLocationDictionary = RegistryDictionary<std::string, DownloadableLocationContext>;
using DownloadedAvatarDictionary = RegistryDictionary<int, DownloadableAvatarContext>;
using DownloadedDaubDictionary = RegistryDictionary<int, DownloadableDaubContext>;
using DownloadedBackerDictionary = RegistryDictionary<int, DownloadableBackerContext>;

// ---- JSON --------------------------------------------------------------------------------

/// A descriptor as JSON: the base fields, the catalogue record under its key, then the rest.
template <class D>
Json descriptorToJson(const D& descriptor);

/// A descriptor read from JSON and checked for use: a readable record, an expiry that is a real
/// moment, and for rooms a plain name and a complete room. None, with the reason, otherwise.
template <class D>
std::shared_ptr<D> descriptorFromJson(const Json& in, std::string& why);

template <class K, class D>
Json dictionaryToJson(const RegistryDictionary<K, D>& dictionary);

/// Reads a saved dictionary, leaving out (and reporting) the entries that do not read or whose
/// key does not match their record; `dictionary` receives the rest in order.
template <class K, class D>
void dictionaryFromJson(const Json& in, RegistryDictionary<K, D>& dictionary, std::vector<std::string>& problems);

}  // namespace com::ostrevan::content
