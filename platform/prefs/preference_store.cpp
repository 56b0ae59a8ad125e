/*
 * Holds the process-wide store and the in-memory one that serves until another is installed. The
 * map's variant remembers which kind was stored, so a read of the other kind falls back to the
 * caller's default.
 */
#include "platform/prefs/preference_store.h"

namespace platform {

namespace {
std::unique_ptr<PreferenceStore>& slot() {
  static std::unique_ptr<PreferenceStore> s = std::make_unique<MemoryPreferenceStore>();
  return s;
}
}  // namespace

PreferenceStore& PreferenceStore::instance() { return *slot(); }
// The previous store is destroyed here, so a reference taken earlier from instance() must not be
// used afterwards. Installing null brings back an empty memory store.
void PreferenceStore::install(std::unique_ptr<PreferenceStore> store) {
  slot() = store ? std::move(store) : std::make_unique<MemoryPreferenceStore>();
}

std::string MemoryPreferenceStore::getString(const std::string& key, const std::string& def) const {
  auto it = _values.find(key);
  if (it == _values.end()) return def;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return def;
}

std::int64_t MemoryPreferenceStore::getInt(const std::string& key, std::int64_t def) const {
  auto it = _values.find(key);
  if (it == _values.end()) return def;
  if (auto* i = std::get_if<std::int64_t>(&it->second)) return *i;
  return def;
}

void MemoryPreferenceStore::setString(const std::string& key, const std::string& value) { _values[key] = value; }
void MemoryPreferenceStore::setInt(const std::string& key, std::int64_t value) { _values[key] = value; }
bool MemoryPreferenceStore::hasKey(const std::string& key) const { return _values.count(key) > 0; }
void MemoryPreferenceStore::deleteKey(const std::string& key) { _values.erase(key); }
void MemoryPreferenceStore::deleteAll() { _values.clear(); }

// Operations run in order: setting a key and then deleting it in one batch leaves it absent.
void MemoryPreferenceStore::commit(const Batch& batch) {
  for (const auto& op : batch.ops) {
    if (op.value) _values[op.key] = *op.value;
    else _values.erase(op.key);
  }
}

}  // namespace platform
