/*
 * Answers whether a descriptor has expired or is already cached, and converts descriptors and
 * their dictionaries to and from JSON. Reading is strict: descriptorFromJson() returns either a
 * fully checked descriptor or null with a reason, and dictionaryFromJson() collects those reasons
 * while keeping the good entries. Writing and reading go through the same field visitors, so both
 * use the same field names. The template bodies live here and are instantiated explicitly for each
 * kind.
 */
#include "game/content/downloadable_context.h"

#include <cmath>

#include "game/content/cache_manager.h"
#include "game/content/plain_name.h"
#include "game/ui/utils.h"

namespace com::ostrevan::content {

namespace {
// The last millisecond a moment can name (the end of year 9999); an expiry beyond it, or one
// that is not a number at all, is no moment and the item cannot be scheduled.
constexpr double kLastMomentMs = 253402300799999.0;

double nowUnixMs() { return ui::Utils::ConvertToUnixTimestamp(engine::DateTime::utcNow()); }

// Selects the checks in descriptorFromJson(): a name for rooms, an id for the other kinds.
template <class D>
constexpr bool isRoom = std::is_same_v<D, DownloadableLocationContext>;
}  // namespace

// Worked out on the first call and then kept. Change the expiry through setExpiration(), which
// drops the kept value.
engine::DateTime DownloadableContext::expirationDateTime() {
  if (!_expirationDateTime) _expirationDateTime = ui::Utils::FromUnixTimeMilliseconds(_expiration, true);
  return *_expirationDateTime;
}

bool DownloadableContext::isExpired() const {
  if (_expiration < 0) return false;
  // The comparison is strict, so an item is still valid in the exact millisecond of its expiry.
  return nowUnixMs() > _expiration;
}

namespace {
// Without a cache manager everything counts as not downloaded.
bool cached(const std::string& fileName) {
  auto* cache = CacheManager::instance();
  return cache && cache->hasFile(fileName);
}
}  // namespace

bool DownloadableLocationContext::downloaded() const { return cached(key()); }

const std::string& DownloadableLocationContext::key() const {
  // A static empty string, so that a reference can be returned even when there is no record.
  static const std::string none;
  return _locationContext ? _locationContext->name() : none;
}

// The prefix belongs to the derived class, so the item type is mapped back to it: a daub with id
// 12 gives "Daub12". Whatever is neither avatar nor daub is taken as a backer, so a new kind needs
// its own branch here.
template <class Item>
std::string DownloadableCosmeticContext<Item>::fileName() const {
  using D = std::conditional_t<std::is_same_v<Item, collectibles::AvatarContext>, DownloadableAvatarContext,
                               std::conditional_t<std::is_same_v<Item, collectibles::DaubContext>,
                                                  DownloadableDaubContext, DownloadableBackerContext>>;
  return std::string(D::FILE_PREFIX) + std::to_string(key());
}

template <class Item>
bool DownloadableCosmeticContext<Item>::downloaded() const {
  return cached(fileName());
}

template class DownloadableCosmeticContext<collectibles::AvatarContext>;
template class DownloadableCosmeticContext<collectibles::DaubContext>;
template class DownloadableCosmeticContext<collectibles::BackerContext>;

template <class D>
Json descriptorToJson(const D& descriptor) {
  Json out = Json::object();
  platform::json::detail::Writer w{out};
  auto& d = const_cast<D&>(descriptor);  // the visitors only read when given a Writer
  d.baseFields(w);
  // A missing record is written as null, which descriptorFromJson() refuses when it reads the
  // entry back.
  out[D::RECORD_KEY] = d.record() ? platform::json::toJson(*d.record()) : Json(nullptr);
  d.extraFields(w);
  return out;
}

// `why` must be empty on entry, since any text in it after the fields are read counts as a
// failure. The record is attached last, once all checks have passed.
template <class D>
std::shared_ptr<D> descriptorFromJson(const Json& in, std::string& why) {
  if (!in.is_object()) {
    why = std::string("not an object but ") + in.type_name();
    return nullptr;
  }
  auto d = std::make_shared<D>();
  std::string path = "$";
  platform::json::detail::Reader r{in, path, why};
  d->baseFields(r);
  d->extraFields(r);
  if (!why.empty()) return nullptr;
  // Catches NaN and both infinities as well as dates too far ahead. Finite negative values pass,
  // as they mean no expiry.
  if (!std::isfinite(d->_expiration) || d->_expiration > kLastMomentMs) {
    why = "expiry " + std::to_string(d->_expiration) + " is no moment";
    return nullptr;
  }
  auto it = in.find(D::RECORD_KEY);
  if (it == in.end() || !it->is_object()) {
    why = std::string("no ") + D::RECORD_KEY;
    return nullptr;
  }
  auto record = std::make_shared<typename D::Record>();
  std::string error = platform::json::readJsonInto(*record, *it);
  if (!error.empty()) {
    why = std::string(D::RECORD_KEY) + ": " + error;
    return nullptr;
  }
  // Decided at compile time, so each branch only has to compile for the record type it deals with.
  if constexpr (isRoom<D>) {
    // The room's name becomes the name of its cached package and images.
    if (!isPlainName(record->name())) {
      why = "room name \"" + record->name() + "\" is not a plain name";
      return nullptr;
    }
    if (!record->checkAndComplete(&why)) return nullptr;
  } else {
    if (record->id() < 0) {
      why = "negative id " + std::to_string(record->id());
      return nullptr;
    }
  }
  d->record() = std::move(record);
  return d;
}

template <class K, class D>
Json dictionaryToJson(const RegistryDictionary<K, D>& dictionary) {
  Json keys = Json::array();
  Json values = Json::array();
  for (const auto& [key, value] : dictionary) {
    // An empty entry is left out of both arrays, so that position i in `_keys` still belongs to
    // position i in `_values`.
    if (!value) continue;
    keys.push_back(key);
    values.push_back(descriptorToJson(*value));
  }
  Json out = Json::object();
  out["_keys"] = std::move(keys);
  out["_values"] = std::move(values);
  return out;
}

template <class K, class D>
void dictionaryFromJson(const Json& in, RegistryDictionary<K, D>& dictionary, std::vector<std::string>& problems) {
  // Cleared before any check, so unreadable input leaves an empty dictionary rather than the old
  // contents.
  dictionary.clear();
  if (!in.is_object()) {
    problems.push_back("not a dictionary");
    return;
  }
  auto values = in.find("_values");
  if (values == in.end() || !values->is_array()) {
    problems.push_back("no _values");
    return;
  }
  // The key of an entry is its record's own (name or id): a saved key that disagrees is noise.
  for (std::size_t i = 0; i < values->size(); ++i) {
    std::string why;
    auto d = descriptorFromJson<D>((*values)[i], why);
    if (!d) {
      problems.push_back("entry " + std::to_string(i) + ": " + why);
      continue;
    }
    // The first entry wins; set() alone would replace it with the later one. With ids 4, 4 and 7,
    // entries 0 and 2 are kept and entry 1 is reported.
    if (dictionary.contains(d->key())) {
      problems.push_back("entry " + std::to_string(i) + ": a second entry for the same key");
      continue;
    }
    dictionary.set(d->key(), d);
  }
}

// Other source files see only the declarations, so each kind needs a line below to link. K must be
// the type its key() yields: a string for rooms, an int for cosmetics.
#define BINGO_REGISTRY_TYPES(K, D)                                                                      \
  template Json descriptorToJson<D>(const D&);                                                          \
  template std::shared_ptr<D> descriptorFromJson<D>(const Json&, std::string&);                        \
  template Json dictionaryToJson<K, D>(const RegistryDictionary<K, D>&);                                \
  template void dictionaryFromJson<K, D>(const Json&, RegistryDictionary<K, D>&, std::vector<std::string>&);

BINGO_REGISTRY_TYPES(std::string, DownloadableLocationContext)
BINGO_REGISTRY_TYPES(int, DownloadableAvatarContext)
BINGO_REGISTRY_TYPES(int, DownloadableDaubContext)
BINGO_REGISTRY_TYPES(int, DownloadableBackerContext)
#undef BINGO_REGISTRY_TYPES

}  // namespace com::ostrevan::content
