#pragma once
// The key-value preference store of strings and integers in which the game keeps its saved
// state. Integers and strings are distinct kinds: reading a string key as an integer gives
// the default, and the other way round.
//
// `PreferenceStore::instance()` is the store the game uses; start-up installs the SQLite store
// of the data directory, and tests install a `MemoryPreferenceStore`.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  virtual std::string getString(const std::string& key, const std::string& def = "") const = 0;
  virtual std::int64_t getInt(const std::string& key, std::int64_t def = 0) const = 0;
  virtual void setString(const std::string& key, const std::string& value) = 0;
  virtual void setInt(const std::string& key, std::int64_t value) = 0;
  virtual bool hasKey(const std::string& key) const = 0;
  virtual void deleteKey(const std::string& key) = 0;
  virtual void deleteAll() = 0;
  /// Every set is durable on its own; save() exists for callers that ask for it explicitly.
  virtual void save() {}

  /// Several sets and deletes that land together or not at all.
  struct Batch {
    struct Op {
      std::string key;
      std::optional<std::variant<std::string, std::int64_t>> value;  // empty: delete
    };
    std::vector<Op> ops;
    Batch& setString(std::string key, std::string value) {
      ops.push_back({std::move(key), std::variant<std::string, std::int64_t>(std::move(value))});
      return *this;
    }
    Batch& setInt(std::string key, std::int64_t value) {
      ops.push_back({std::move(key), std::variant<std::string, std::int64_t>(value)});
      return *this;
    }
    Batch& deleteKey(std::string key) {
      ops.push_back({std::move(key), std::nullopt});
      return *this;
    }
  };
  virtual void commit(const Batch& batch) = 0;

  /// The process-wide store (an in-memory one until start-up installs another).
  static PreferenceStore& instance();
  static void install(std::unique_ptr<PreferenceStore> store);
};

/// A store kept in memory: tests, and the fallback when no data directory is usable.
class MemoryPreferenceStore : public PreferenceStore {
 public:
  std::string getString(const std::string& key, const std::string& def = "") const override;
  std::int64_t getInt(const std::string& key, std::int64_t def = 0) const override;
  void setString(const std::string& key, const std::string& value) override;
  void setInt(const std::string& key, std::int64_t value) override;
  bool hasKey(const std::string& key) const override;
  void deleteKey(const std::string& key) override;
  void deleteAll() override;
  void commit(const Batch& batch) override;

 private:
  std::map<std::string, std::variant<std::string, std::int64_t>> _values;
};

}  // namespace platform
