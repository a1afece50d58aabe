#include "platform/store/sqlite_store.h"

#include <sqlite3.h>

#include <cstdint>
#include <limits>

#include "platform/core/log.h"

namespace platform {
namespace {

// One entry per key; `value` has no declared type so SQLite keeps integers and texts as given.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
    "WITHOUT ROWID";

// Resets a statement however the call that used it ends, so the next call starts clean.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  const char* data = text.data() != nullptr ? text.data() : "";
  return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

bool IsDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Describe(sqlite3* db, int code) {
  std::string text = sqlite3_errstr(code);
  if (db != nullptr) {
    const char* message = sqlite3_errmsg(db);
    if (message != nullptr && text != message) text += std::string(": ") + message;
  }
  return text;
}

}  // namespace

SqliteStore::Opening SqliteStore::Open(const std::filesystem::path& file) {
  return OpenAt(file.string(), true);
}

std::unique_ptr<SqliteStore> SqliteStore::OpenInMemory() {
  Opening opened = OpenAt(":memory:", false);
  if (!opened.store) Log::Error("settings store: in-memory database failed: " + opened.error);
  return std::move(opened.store);
}

SqliteStore::Opening SqliteStore::OpenAt(const std::string& location, bool persistent) {
  Opening result;
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int code = sqlite3_open_v2(location.c_str(), &db, flags, nullptr);
  // Owns the connection from here; statements are finalised by the destructor.
  std::unique_ptr<SqliteStore> store(new SqliteStore(db, persistent));
  const auto fail = [&](int failed_code, Failure kind) {
    result.failure = kind;
    result.error = Describe(db, failed_code);
    return std::move(result);
  };
  if (code != SQLITE_OK)
    return fail(code, IsDamage(code) ? Failure::kDamaged : Failure::kUnwritable);

  sqlite3_extended_result_codes(db, 1);
  // A second game on the same save waits briefly instead of failing at once.
  sqlite3_busy_timeout(db, 2000);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  if (persistent && sqlite3_db_readonly(db, "main") == 1) {
    result.failure = Failure::kUnwritable;
    result.error = "the file is read-only";
    return result;
  }

  // The first pragma reads the header: a file that is not a database fails here.
  for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
    code = sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
      return fail(code, IsDamage(code) ? Failure::kDamaged : Failure::kUnwritable);
  }

  std::string integrity;
  code = store->QuickCheck(integrity);
  if (code != SQLITE_DONE)
    return fail(code, IsDamage(code) ? Failure::kDamaged : Failure::kUnwritable);
  if (integrity != "ok") {
    result.failure = Failure::kDamaged;
    result.error = "integrity check: " + integrity;
    return result;
  }

  // A sound database whose tables are not ours is as unusable as a damaged one.
  for (const auto step : {&SqliteStore::CreateSchema, &SqliteStore::Prepare}) {
    code = ((*store).*step)();
    if (code != SQLITE_OK) {
      const bool damaged = IsDamage(code) || (code & 0xff) == SQLITE_ERROR;
      return fail(code, damaged ? Failure::kDamaged : Failure::kUnwritable);
    }
  }

  // Proves the file and its directory take a write now rather than at the first set.
  code = sqlite3_exec(db, "PRAGMA user_version=1", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK)
    return fail(code, IsDamage(code) ? Failure::kDamaged : Failure::kUnwritable);

  result.store = std::move(store);
  return result;
}

SqliteStore::~SqliteStore() {
  for (sqlite3_stmt* statement : {select_, upsert_, delete_, delete_all_}) {
    sqlite3_finalize(statement);
  }
  sqlite3_close_v2(db_);
}

int SqliteStore::CreateSchema() {
  return sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
}

int SqliteStore::Prepare() {
  const struct {
    sqlite3_stmt** statement;
    const char* sql;
  } statements[] = {
      {&select_, "SELECT value FROM entries WHERE key = ?1"},
      {&upsert_,
       "INSERT INTO entries(key, value) VALUES(?1, ?2) "
       "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&delete_, "DELETE FROM entries WHERE key = ?1"},
      {&delete_all_, "DELETE FROM entries"},
  };
  for (const auto& entry : statements) {
    const int code =
        sqlite3_prepare_v3(db_, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement, nullptr);
    if (code != SQLITE_OK) return code;
  }
  return SQLITE_OK;
}

int SqliteStore::QuickCheck(std::string& report) const {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &statement, nullptr);
  if (code != SQLITE_OK) return code;
  while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    const unsigned char* line = sqlite3_column_text(statement, 0);
    if (!report.empty()) report += "; ";
    report += line != nullptr ? reinterpret_cast<const char*>(line) : "";
  }
  sqlite3_finalize(statement);
  return code;
}

std::string SqliteStore::CheckIntegrity() const {
  std::string report;
  const int code = QuickCheck(report);
  return code == SQLITE_DONE ? report : Describe(db_, code);
}

std::vector<std::string> SqliteStore::Keys() const {
  std::vector<std::string> keys;
  sqlite3_stmt* statement = nullptr;
  int code =
      sqlite3_prepare_v2(db_, "SELECT key FROM entries ORDER BY key", -1, &statement, nullptr);
  if (code != SQLITE_OK) {
    Log::Error("settings store: cannot list keys: " + Describe(db_, code));
    return keys;
  }
  while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(statement, 0);
    keys.emplace_back(reinterpret_cast<const char*>(key), sqlite3_column_bytes(statement, 0));
  }
  if (code != SQLITE_DONE) Log::Error("settings store: cannot list keys: " + Describe(db_, code));
  sqlite3_finalize(statement);
  return keys;
}

std::optional<int> SqliteStore::GetInt(std::string_view key) const {
  StatementUse use(select_);
  BindText(select_, 1, key);
  const int code = sqlite3_step(select_);
  if (code != SQLITE_ROW) {
    if (code != SQLITE_DONE) Log::Error("settings store: cannot read: " + Describe(db_, code));
    return std::nullopt;
  }
  if (sqlite3_column_type(select_, 0) != SQLITE_INTEGER) return std::nullopt;
  const sqlite3_int64 value = sqlite3_column_int64(select_, 0);
  // Only a foreign writer can leave a 64-bit value; it is not one of our integers.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(value);
}

std::string SqliteStore::GetText(std::string_view key) const {
  StatementUse use(select_);
  BindText(select_, 1, key);
  const int code = sqlite3_step(select_);
  if (code != SQLITE_ROW) {
    if (code != SQLITE_DONE) Log::Error("settings store: cannot read: " + Describe(db_, code));
    return {};
  }
  if (sqlite3_column_type(select_, 0) != SQLITE_TEXT) return {};
  const unsigned char* text = sqlite3_column_text(select_, 0);
  const int size = sqlite3_column_bytes(select_, 0);
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text), size) : std::string();
}

bool SqliteStore::HasKey(std::string_view key) const {
  StatementUse use(select_);
  BindText(select_, 1, key);
  const int code = sqlite3_step(select_);
  if (code != SQLITE_ROW && code != SQLITE_DONE)
    Log::Error("settings store: cannot read: " + Describe(db_, code));
  return code == SQLITE_ROW;
}

// Each statement runs in autocommit mode: it is one transaction, committed (and with
// synchronous=FULL, synced) before sqlite3_step returns.
bool SqliteStore::Run(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
  StatementUse use(statement);
  const int code = sqlite3_step(statement);
  if (code == SQLITE_DONE) return true;
  Log::Error("settings store: cannot " + std::string(what) + " \"" + std::string(key) +
             "\": " + Describe(db_, code));
  return false;
}

bool SqliteStore::SetInt(std::string_view key, int value) {
  BindText(upsert_, 1, key);
  sqlite3_bind_int64(upsert_, 2, value);
  return Run(upsert_, "store", key);
}

bool SqliteStore::SetText(std::string_view key, std::string_view value) {
  BindText(upsert_, 1, key);
  BindText(upsert_, 2, value);
  return Run(upsert_, "store", key);
}

bool SqliteStore::DeleteKey(std::string_view key) {
  BindText(delete_, 1, key);
  return Run(delete_, "delete", key);
}

bool SqliteStore::DeleteAll() {
  return Run(delete_all_, "delete", "every key");
}

bool SqliteStore::Flush() {
  if (!persistent_) return true;
  int log_frames = 0;
  int checkpointed = 0;
  const int code = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &log_frames,
                                             &checkpointed);
  // Busy means a reader still uses the log; the data is durable in it all the same.
  if (code == SQLITE_OK || (code & 0xff) == SQLITE_BUSY) return true;
  Log::Error("settings store: cannot checkpoint: " + Describe(db_, code));
  return false;
}

}  // namespace platform
