/*
 * Preferences live in one SQLite table, where the storage class of each value tells strings from
 * integers. Opening tests the file step by step; an existing file found unusable is renamed and a
 * fresh one tried once. The store then prepares its statements and reuses them, binding, stepping
 * and resetting around each use. Single writes commit on their own, while a batch shares one
 * transaction; write failures go to the log and _lastError, not to the caller. The connection is
 * opened without a mutex and the statements are shared, so calls must not overlap between threads.
 */
#include "platform/prefs/sqlite_preference_store.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <system_error>

#include "platform/config/data_directory.h"
#include "engine/core/log.h"

namespace platform {

namespace {

struct OpenFailure {
  std::string reason;
  bool unusableFile = false;  // the file is there but corrupt, unreadable or unwritable
};

bool isFileFault(int code) {
  // The low byte of an extended result code is the primary code: SQLITE_IOERR_READ is 266, and 266
  // & 0xff is 10, SQLITE_IOERR. A true result can get the file moved aside, so passing conditions
  // must stay out of the list.
  switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_FORMAT:
    case SQLITE_AUTH:
      return true;
    default:
      return false;  // busy, locked, out of memory: the file itself may be sound
  }
}

std::string pragmaText(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* st = nullptr;
  std::string out;
  rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      if (const unsigned char* t = sqlite3_column_text(st, 0)) out = reinterpret_cast<const char*>(t);
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(st);
  return out;
}

sqlite3* tryOpen(const std::filesystem::path& file, OpenFailure& failure) {
  std::error_code ec;
  // Must be asked before opening, which may create the file; afterwards a new file could not be
  // told from an old one.
  const bool existed = std::filesystem::exists(file, ec);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  auto fail = [&](std::string what, int code) -> sqlite3* {
    // The message belongs to the connection, so it is read before the close. A failed open usually
    // still yields a handle that needs closing; when there is none, the text comes from the code
    // alone.
    failure.reason = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    failure.unusableFile = existed && isFileFault(code);
    sqlite3_close_v2(db);
    return nullptr;
  };
  if (rc != SQLITE_OK) return fail("cannot open", rc);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);
  // SQLite may open a write-protected file read-only even when asked for read and write, so a
  // successful open does not prove that writes will work.
  if (sqlite3_db_readonly(db, "main") == 1) {
    failure.reason = "the file is read-only";
    failure.unusableFile = existed;
    sqlite3_close_v2(db);
    return nullptr;
  }
  std::string mode = pragmaText(db, "PRAGMA journal_mode=WAL", rc);
  if (rc != SQLITE_OK) return fail("cannot read", rc);
  if (mode != "wal") {
    failure.reason = "cannot switch to WAL journal (got '" + mode + "')";
    failure.unusableFile = existed;
    sqlite3_close_v2(db);
    return nullptr;
  }
  // With WAL, NORMAL syncs at checkpoints rather than at each commit: a crash of the game loses no
  // commit, while a power cut may drop the latest ones without corrupting the file.
  pragmaText(db, "PRAGMA synchronous=NORMAL", rc);
  if (rc != SQLITE_OK) return fail("cannot set synchronisation", rc);
  std::string check = pragmaText(db, "PRAGMA quick_check", rc);
  if (rc != SQLITE_OK) return fail("integrity check failed", rc);
  if (check != "ok") {
    failure.reason = "integrity check failed: " + check;
    failure.unusableFile = true;
    sqlite3_close_v2(db);
    return nullptr;
  }
  char* err = nullptr;
  // `value` has no declared type, so SQLite converts nothing: the text "5" stays text and the
  // integer 5 stays an integer, which getString and getInt rely on. An existing table is left
  // alone whatever its columns, hence the probe that follows.
  rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)", nullptr,
                    nullptr, &err);
  sqlite3_free(err);
  if (rc != SQLITE_OK) return fail("cannot create the table", rc);
  // A table of another shape under our name is as unusable as a corrupt file.
  sqlite3_stmt* probe = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs LIMIT 1", -1, &probe, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(probe);
  sqlite3_finalize(probe);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    failure.reason = std::string("cannot read the prefs table: ") + sqlite3_errmsg(db);
    failure.unusableFile = existed;
    sqlite3_close_v2(db);
    return nullptr;
  }
  return db;
}

std::string timestamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Renames the store and its journal files to <name>.broken-<UTC time>[-n]; nothing is deleted.
bool moveAside(const std::filesystem::path& file, std::filesystem::path& movedTo) {
  std::error_code ec;
  const std::string stamp = timestamp();
  std::filesystem::path target;
  // The stamp counts whole seconds, so a second move within the same second needs the suffix "-1".
  // A free name matters because rename replaces an existing target.
  for (int n = 0; n < 1000; ++n) {
    target = file;
    target += ".broken-" + stamp + (n ? "-" + std::to_string(n) : "");
    if (!std::filesystem::exists(target, ec)) break;
  }
  std::filesystem::rename(file, target, ec);
  if (ec) return false;
  movedTo = target;
  // SQLite finds these files by the store's name. Left behind, an old -wal would sit beside the
  // new store; renamed alike, the three still belong together.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = file;
    side += suffix;
    if (std::filesystem::exists(side, ec)) {
      std::filesystem::path sideTarget = target;
      sideTarget += suffix;
      std::filesystem::rename(side, sideTarget, ec);
    }
  }
  return true;
}

}  // namespace

// Returns null, with the reason logged, when no store can be had. A file that is merely busy or
// locked stays where it is, since only an unusable one is moved.
std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const std::filesystem::path& file) {
  OpenFailure failure;
  sqlite3* db = tryOpen(file, failure);
  if (!db && failure.unusableFile) {
    std::filesystem::path movedTo;
    if (moveAside(file, movedTo)) {
      engine::Log::error("preference store {} is unusable ({}); moved it to {} and started a new store",
                         file.string(), failure.reason, movedTo.string());
      failure = {};
      db = tryOpen(file, failure);
    } else {
      engine::Log::error("preference store {} is unusable ({}) and cannot be moved aside", file.string(),
                         failure.reason);
      return nullptr;
    }
  }
  if (!db) {
    engine::Log::error("preference store {} cannot be opened: {}", file.string(), failure.reason);
    return nullptr;
  }
  // The store owns the connection from here on, so the early return below closes it through the
  // destructor.
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(db, file));
  if (!store->prepare()) {
    engine::Log::error("preference store {} cannot prepare its statements: {}", file.string(), store->_lastError);
    return nullptr;
  }
  return store;
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::openInDataDirectory() {
  if (!DataDirectory::isSet()) return nullptr;
  return open(DataDirectory::file("prefs.sqlite"));
}

SqlitePreferenceStore::SqlitePreferenceStore(sqlite3* db, std::filesystem::path file)
    : _db(db), _file(std::move(file)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  // Statements go first: sqlite3_close_v2 keeps a connection alive until its last statement is
  // finalised.
  for (sqlite3_stmt* st : {_get, _put, _delete, _deleteAll, _begin, _commit, _rollback}) sqlite3_finalize(st);
  sqlite3_close_v2(_db);
}

bool SqlitePreferenceStore::prepare() {
  // The insert overwrites the value of an existing key, its kind included, so a string key can
  // become an integer one. BEGIN IMMEDIATE takes the write lock at the start, so a competing
  // writer is met there and not halfway through a batch.
  struct {
    sqlite3_stmt** slot;
    const char* sql;
  } const statements[] = {
      {&_get, "SELECT value FROM prefs WHERE key = ?1"},
      {&_put, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&_delete, "DELETE FROM prefs WHERE key = ?1"},
      {&_deleteAll, "DELETE FROM prefs"},
      {&_begin, "BEGIN IMMEDIATE"},
      {&_commit, "COMMIT"},
      {&_rollback, "ROLLBACK"},
  };
  for (const auto& s : statements) {
    if (sqlite3_prepare_v3(_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr) != SQLITE_OK) {
      _lastError = sqlite3_errmsg(_db);
      return false;
    }
  }
  return true;
}

// Call this before any other use of the connection, because sqlite3_errmsg describes the most
// recent call.
void SqlitePreferenceStore::fail(const char* what) {
  _lastError = std::string(what) + ": " + sqlite3_errmsg(_db);
  engine::Log::error("preference store: {}", _lastError);
}

namespace {
// Runs a statement that returns no rows and resets it for the next use.
int run(sqlite3_stmt* st) {
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  // put() and remove() bind the caller's strings without copying; clearing drops those pointers
  // before the strings can go away.
  sqlite3_clear_bindings(st);
  return rc;
}
}  // namespace

bool SqlitePreferenceStore::exec(const char* sql) {
  char* err = nullptr;
  int rc = sqlite3_exec(_db, sql, nullptr, nullptr, &err);
  sqlite3_free(err);
  return rc == SQLITE_OK;
}

// The caller passes either `text` or `integer` and null for the other; the one given decides the
// stored kind.
bool SqlitePreferenceStore::put(const std::string& key, const std::string* text, const std::int64_t* integer) {
  sqlite3_bind_text(_put, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (text)
    sqlite3_bind_text64(_put, 2, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
  else
    sqlite3_bind_int64(_put, 2, *integer);
  if (run(_put) != SQLITE_DONE) {
    fail("cannot write");
    return false;
  }
  return true;
}

bool SqlitePreferenceStore::remove(const std::string& key) {
  sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (run(_delete) != SQLITE_DONE) {
    fail("cannot delete");
    return false;
  }
  return true;
}

std::string SqlitePreferenceStore::getString(const std::string& key, const std::string& def) const {
  sqlite3_bind_text(_get, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  std::string out = def;
  int rc = sqlite3_step(_get);
  if (rc == SQLITE_ROW && sqlite3_column_type(_get, 0) == SQLITE_TEXT) {
    const unsigned char* t = sqlite3_column_text(_get, 0);
    // The copy must come before the reset, which invalidates `t`. Taking the length from SQLite
    // keeps text with embedded zero bytes whole.
    out.assign(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(_get, 0)));
  } else if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    engine::Log::error("preference store: cannot read: {}", sqlite3_errmsg(_db));
  }
  // Until it is reset, a statement that returned a row keeps its read transaction open, which can
  // hold back checkpoints.
  sqlite3_reset(_get);
  sqlite3_clear_bindings(_get);
  return out;
}

std::int64_t SqlitePreferenceStore::getInt(const std::string& key, std::int64_t def) const {
  sqlite3_bind_text(_get, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  std::int64_t out = def;
  int rc = sqlite3_step(_get);
  // sqlite3_column_int64 would turn the text "12" into 12; testing the type first gives the
  // default instead.
  if (rc == SQLITE_ROW && sqlite3_column_type(_get, 0) == SQLITE_INTEGER) {
    out = sqlite3_column_int64(_get, 0);
  } else if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    engine::Log::error("preference store: cannot read: {}", sqlite3_errmsg(_db));
  }
  sqlite3_reset(_get);
  sqlite3_clear_bindings(_get);
  return out;
}

bool SqlitePreferenceStore::hasKey(const std::string& key) const {
  sqlite3_bind_text(_get, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  bool found = sqlite3_step(_get) == SQLITE_ROW;
  sqlite3_reset(_get);
  sqlite3_clear_bindings(_get);
  return found;
}

void SqlitePreferenceStore::setString(const std::string& key, const std::string& value) {
  // Clearing on success makes _lastError speak for the latest write. Inside a batch that waits
  // until COMMIT has succeeded.
  if (put(key, &value, nullptr)) _lastError.clear();
}

void SqlitePreferenceStore::setInt(const std::string& key, std::int64_t value) {
  if (put(key, nullptr, &value)) _lastError.clear();
}

void SqlitePreferenceStore::deleteKey(const std::string& key) {
  if (remove(key)) _lastError.clear();
}

void SqlitePreferenceStore::deleteAll() {
  if (run(_deleteAll) != SQLITE_DONE) fail("cannot delete all");
  else _lastError.clear();
}

void SqlitePreferenceStore::commit(const Batch& batch) {
  if (run(_begin) != SQLITE_DONE) {
    fail("cannot begin a batch");
    return;
  }
  bool ok = true;
  for (const auto& op : batch.ops) {
    if (!op.value) ok = remove(op.key);
    else if (const auto* s = std::get_if<std::string>(&*op.value)) ok = put(op.key, s, nullptr);
    else ok = put(op.key, nullptr, &std::get<std::int64_t>(*op.value));
    if (!ok) break;
  }
  if (ok && run(_commit) == SQLITE_DONE) {
    _lastError.clear();
    return;
  }
  // If an operation failed, put() or remove() has already reported it, so only a failed COMMIT is
  // reported here. With three operations and the second failing, the third is not tried and the
  // first is rolled back. Some errors make SQLite roll back by itself, so autocommit is checked
  // before ROLLBACK is run.
  if (ok) fail("cannot commit a batch");
  // Nothing of a failed batch stays.
  if (!sqlite3_get_autocommit(_db)) run(_rollback);
}

void SqlitePreferenceStore::save() {
  // PASSIVE copies what it can from the WAL into the main file without waiting for other
  // connections. Whatever remains is already committed and is still read from the WAL.
  if (!exec("PRAGMA wal_checkpoint(PASSIVE)")) fail("cannot checkpoint");
}

}  // namespace platform
