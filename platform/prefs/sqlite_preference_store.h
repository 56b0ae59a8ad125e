#pragma once
// The preference store kept on disk: an SQLite database (prefs.sqlite in the data directory)
// with one table prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL). Strings are stored as
// TEXT and integers as INTEGER, so the sqlite3 shell shows them as they are.
//
// WAL journal, normal synchronisation. Every set and delete is its own transaction and a batch
// is one transaction, so a process killed at any moment leaves each key with its old or its
// new value, never a torn one. Keys are always bound parameters.
//
// A file that cannot be opened or fails its integrity check is moved aside (never deleted) under
// a name with a timestamp, and a fresh store is started; the reason goes to the engine's log.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/prefs/preference_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqlitePreferenceStore : public PreferenceStore {
 public:
  /// Opens or creates the store in `file`. Returns null only when no store can be created
  /// there at all (for example a folder that cannot be written); the reason is logged.
  static std::unique_ptr<SqlitePreferenceStore> open(const std::filesystem::path& file);
  /// The store of the data directory (prefs.sqlite), or null when the data directory is unset.
  static std::unique_ptr<SqlitePreferenceStore> openInDataDirectory();

  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  std::string getString(const std::string& key, const std::string& def = "") const override;
  std::int64_t getInt(const std::string& key, std::int64_t def = 0) const override;
  void setString(const std::string& key, const std::string& value) override;
  void setInt(const std::string& key, std::int64_t value) override;
  bool hasKey(const std::string& key) const override;
  void deleteKey(const std::string& key) override;
  void deleteAll() override;
  void commit(const Batch& batch) override;
  /// Folds the write-ahead log back into the database file.
  void save() override;

  const std::filesystem::path& file() const { return _file; }
  /// The last failure of a write (disk full, read-only file), empty when the last write worked.
  const std::string& lastError() const { return _lastError; }

 private:
  SqlitePreferenceStore(sqlite3* db, std::filesystem::path file);
  bool prepare();
  bool exec(const char* sql);
  bool put(const std::string& key, const std::string* text, const std::int64_t* integer);
  bool remove(const std::string& key);
  void fail(const char* what);

  sqlite3* _db = nullptr;
  std::filesystem::path _file;
  std::string _lastError;
  sqlite3_stmt* _get = nullptr;
  sqlite3_stmt* _put = nullptr;
  sqlite3_stmt* _delete = nullptr;
  sqlite3_stmt* _deleteAll = nullptr;
  sqlite3_stmt* _begin = nullptr;
  sqlite3_stmt* _commit = nullptr;
  sqlite3_stmt* _rollback = nullptr;
};

}  // namespace platform
