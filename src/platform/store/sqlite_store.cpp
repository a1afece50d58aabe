#include "platform/store/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <system_error>
#include <utility>

#include "platform/core/log.h"

namespace platform {
namespace {

std::function<void()>& CommitListener() {
  static std::function<void()> listener;
  return listener;
}

// One entry per key; `value` has no declared type so SQLite keeps integers and texts as given.
// `sum` is our checksum of key and value: SQLite keeps none of its pages. `store_meta` holds the
// generation, raised by every commit, and the save's own id, mixed into every checksum.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL, sum "
    "INTEGER) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS store_meta(id INTEGER PRIMARY KEY CHECK(id = 1), generation "
    "INTEGER NOT NULL, sum INTEGER NOT NULL, save_id INTEGER);";

// Safe points come at least this often while commits go on.
constexpr auto kSafePointEvery = std::chrono::seconds(5);

// FNV-1a over a kind tag, the key's length, the key and the value: a flipped bit anywhere, or a
// value moved to another key, changes it.
class Checksum {
 public:
  void Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 0x100000001b3ULL;
  }
  void AddNumber(std::uint64_t value) {
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    Add(bytes, sizeof bytes);
  }
  std::int64_t Value() const { return static_cast<std::int64_t>(hash_); }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// Each save draws its own id; mixed into every checksum, it makes a value (or a page) from another
// save fail here. Id 0 is a save from before ids: its checksums carry none.
Checksum SumFor(std::int64_t save_id) {
  Checksum sum;
  if (save_id != 0) sum.AddNumber(static_cast<std::uint64_t>(save_id));
  return sum;
}

std::int64_t SumOfInt(std::int64_t save_id, std::string_view key, std::int64_t value) {
  Checksum sum = SumFor(save_id);
  sum.Add("i", 1);
  sum.AddNumber(key.size());
  sum.Add(key.data(), key.size());
  sum.AddNumber(static_cast<std::uint64_t>(value));
  return sum.Value();
}

std::int64_t SumOfText(std::int64_t save_id, std::string_view key, std::string_view value) {
  Checksum sum = SumFor(save_id);
  sum.Add("t", 1);
  sum.AddNumber(key.size());
  sum.Add(key.data(), key.size());
  sum.Add(value.data(), value.size());
  return sum.Value();
}

std::int64_t SumOfGeneration(std::int64_t save_id, std::int64_t generation) {
  Checksum sum = SumFor(save_id);
  sum.Add("g", 1);
  sum.AddNumber(static_cast<std::uint64_t>(generation));
  return sum.Value();
}

// The checksum a row should carry, from its columns; nullopt for a value of a foreign kind.
std::optional<std::int64_t> SumOfRow(std::int64_t save_id, sqlite3_stmt* row, int key_column,
                                     int value_column) {
  const auto* key_text = reinterpret_cast<const char*>(sqlite3_column_text(row, key_column));
  const std::string_view key(key_text != nullptr ? key_text : "",
                             static_cast<std::size_t>(sqlite3_column_bytes(row, key_column)));
  switch (sqlite3_column_type(row, value_column)) {
    case SQLITE_INTEGER:
      return SumOfInt(save_id, key, sqlite3_column_int64(row, value_column));
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, value_column));
      return SumOfText(
          save_id, key,
          std::string_view(text != nullptr ? text : "", sqlite3_column_bytes(row, value_column)));
    }
    default:
      return std::nullopt;
  }
}

// A new save's id: random, never 0.
std::int64_t NewSaveId() {
  std::random_device random;
  std::uint64_t id = 0;
  while (id == 0) id = (std::uint64_t{random()} << 32 | random()) >> 1;
  return static_cast<std::int64_t>(id);
}

// Syncs a file to the device; false when it could not be opened or synced.
bool SyncFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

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

// SQLite answers the mode it is in, which stays the old one when it cannot change.
int SetWriteAheadLog(sqlite3* db) {
  sqlite3_stmt* pragma = nullptr;
  int code = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &pragma, nullptr);
  if (code != SQLITE_OK) return code;
  code = sqlite3_step(pragma);
  const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(pragma, 0));
  const bool changed = code == SQLITE_ROW && mode != nullptr && std::strcmp(mode, "wal") == 0;
  sqlite3_finalize(pragma);
  if (code != SQLITE_ROW) return code;
  return changed ? SQLITE_OK : SQLITE_BUSY;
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

SqliteStore::Opening SqliteStore::Open(const std::filesystem::path& file,
                                       const std::filesystem::path& good_copy) {
  // SQLite takes a file shorter than its smallest page for a new database and writes over it.
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (!error && size > 0 && size < 512) {
    Opening damaged;
    damaged.failure = Failure::kDamaged;
    damaged.error = "only " + std::to_string(size) + " bytes, too short to be a database";
    return damaged;
  }
  // SQLite would create it with the umask's permissions; its journals take the file's own.
  if (error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::fchmod(fd, 0600);
      ::close(fd);
    }
  }
  Opening opened = OpenAt(file.string(), true, false);
  if (opened.store) {
    opened.store->good_copy_ = good_copy;
    opened.store->last_safe_point_ = std::chrono::steady_clock::now();
  }
  return opened;
}

std::unique_ptr<SqliteStore> SqliteStore::OpenInMemory() {
  Opening opened = OpenAt(":memory:", false, false);
  if (!opened.store) Log::Error("settings store: in-memory database failed: " + opened.error);
  return std::move(opened.store);
}

// A read-only connection to a WAL save still writes its shared-memory file; on a full disk that
// fails, and the file is read as immutable instead (the log is empty between commits, so the file
// holds every committed value).
SqliteStore::Opening SqliteStore::OpenReadOnly(const std::filesystem::path& file) {
  Opening opened = OpenAt(file.string(), true, true);
  if (opened.store || opened.failure == Failure::kDamaged) return opened;
  std::string uri = "file:";
  for (const char c : file.string()) {
    const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '-' ||
                       c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    }
  }
  return OpenAt(uri + "?immutable=1", true, true);
}

SqliteStore::Inspection SqliteStore::Inspect(const std::filesystem::path& file) {
  Inspection inspection;
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    inspection.error = "missing";
    return inspection;
  }
  Opening opened = OpenAt(file.string(), true, true);
  if (!opened.store) {
    inspection.error = opened.error;
    return inspection;
  }
  inspection.generation = opened.store->Generation();
  inspection.save_id = opened.store->SaveId();
  inspection.sound = inspection.generation >= 0;
  if (!inspection.sound) inspection.error = "no generation";
  return inspection;
}

SqliteStore::Opening SqliteStore::OpenAt(const std::string& location, bool persistent,
                                         bool read_only) {
  Opening result;
  sqlite3* db = nullptr;
  const int flags =
      (read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
      SQLITE_OPEN_NOMUTEX | (location.starts_with("file:") ? SQLITE_OPEN_URI : 0);
  int code = sqlite3_open_v2(location.c_str(), &db, flags, nullptr);
  // Owns the connection from here; statements are finalised by the destructor.
  std::unique_ptr<SqliteStore> store(new SqliteStore(db, persistent));
  const auto fail = [&](int failed_code, Failure kind) {
    result.failure = kind;
    result.error = Describe(db, failed_code);
    return std::move(result);
  };
  if (code != SQLITE_OK) {
    // SQLite gives a bare "unable to open database file" for a path past its limit.
    if ((code & 0xff) == SQLITE_CANTOPEN && location.size() >= 480) {
      result.failure = Failure::kUnwritable;
      result.error = "the path is " + std::to_string(location.size()) +
                     " characters long, more than SQLite can open (about 480); use a shorter "
                     "--data-dir";
      return result;
    }
    return fail(code, IsDamage(code) ? Failure::kDamaged : Failure::kUnwritable);
  }

  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  // A file found damaged is kept as it was: closing it must not fold its log into it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (persistent && !read_only && sqlite3_db_readonly(db, "main") == 1) {
    result.failure = Failure::kUnwritable;
    result.error = "the file is read-only";
    return result;
  }

  if (!read_only) {
    code = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
      return fail(code, IsDamage(code) ? Failure::kDamaged : Failure::kUnwritable);
  }

  // Reads the header first: a file that is not a database fails here.
  std::string integrity;
  code = store->QuickCheck(integrity);
  if (code != SQLITE_DONE)
    return fail(code, IsDamage(code) ? Failure::kDamaged : Failure::kUnwritable);
  if (integrity != "ok") {
    result.failure = Failure::kDamaged;
    result.error = "integrity check: " + integrity;
    return result;
  }

  store->save_id_ = store->ReadSaveId();
  // Checked before the schema step writes anything, so a damaged file is never changed. A save
  // with our meta table was written with checksums: without them its schema is damaged, not old.
  if (!store->HasChecksums() && store->HasTable("store_meta")) {
    result.failure = Failure::kDamaged;
    result.error = store->HasTable("entries") ? "the entries have lost their checksums"
                                              : "the entries are missing";
    return result;
  }
  if (store->HasChecksums()) {
    if (const int bad = store->CountBadChecksums(); bad != 0) {
      result.failure = Failure::kDamaged;
      result.error = bad < 0 ? "the checksums cannot be read"
                             : std::to_string(bad) + (bad == 1 ? " value fails" : " values fail") +
                                   " its checksum";
      return result;
    }
  }

  // The write-ahead log, folded into the file after every commit (Commit): a committed value is
  // in the save itself once its set returns, never only in the log, which a lost or damaged log
  // would take with it. Set once the file is known sound, so a damaged file is left as found.
  if (persistent && !read_only) {
    code = SetWriteAheadLog(db);
    if (code != SQLITE_OK)
      return fail(code, IsDamage(code) ? Failure::kDamaged : Failure::kUnwritable);
  }

  // A sound database whose tables are not ours is as unusable as a damaged one.
  for (const auto step : {&SqliteStore::CreateSchema, &SqliteStore::Prepare}) {
    if (read_only && step == &SqliteStore::CreateSchema) continue;
    code = ((*store).*step)();
    if (code != SQLITE_OK) {
      const bool damaged = IsDamage(code) || (code & 0xff) == SQLITE_ERROR;
      return fail(code, damaged ? Failure::kDamaged : Failure::kUnwritable);
    }
  }
  store->generation_ = store->ReadGeneration();
  if (store->generation_ < 0) {
    result.failure = Failure::kDamaged;
    result.error = "the generation fails its checksum";
    return result;
  }

  // Proves the file and its directory take a write now rather than at the first set.
  if (!read_only) {
    code = sqlite3_exec(db, "PRAGMA user_version=2", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
      return fail(code, IsDamage(code) ? Failure::kDamaged : Failure::kUnwritable);
  }

  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  result.store = std::move(store);
  return result;
}

bool SqliteStore::HasTable(const char* name) const {
  sqlite3_stmt* table = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1", -1,
                         &table, nullptr) != SQLITE_OK)
    return false;
  sqlite3_bind_text(table, 1, name, -1, SQLITE_STATIC);
  const bool found = sqlite3_step(table) == SQLITE_ROW;
  sqlite3_finalize(table);
  return found;
}

bool SqliteStore::HasChecksums() const {
  sqlite3_stmt* columns = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT 1 FROM pragma_table_info('entries') WHERE name = 'sum'", -1,
                         &columns, nullptr) != SQLITE_OK)
    return false;
  const bool found = sqlite3_step(columns) == SQLITE_ROW;
  sqlite3_finalize(columns);
  return found;
}

SqliteStore::~SqliteStore() {
  if (!pending_.empty() || pending_clear_all_) RetryPending();
  for (sqlite3_stmt* statement : {select_, upsert_, delete_, delete_all_, bump_}) {
    sqlite3_finalize(statement);
  }
  sqlite3_close_v2(db_);
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

// Saves written before checksums get theirs once: they were whole when we wrote them, and a
// file that fails SQLite's own check never gets this far.
int SqliteStore::CreateSchema() {
  int code = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return code;
  bool has_sum = false;
  sqlite3_stmt* columns = nullptr;
  code = sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('entries')", -1, &columns,
                            nullptr);
  if (code != SQLITE_OK) return code;
  while ((code = sqlite3_step(columns)) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns, 0));
    if (name != nullptr && std::strcmp(name, "sum") == 0) has_sum = true;
  }
  sqlite3_finalize(columns);
  if (code != SQLITE_DONE) return code;
  if (!has_sum) {
    code =
        sqlite3_exec(db_, "ALTER TABLE entries ADD COLUMN sum INTEGER", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return code;
  }
  code = sqlite3_exec(db_, "INSERT OR IGNORE INTO store_meta(id, generation, sum) VALUES(1, 0, 0)",
                      nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return code;

  // Rows without a sum (an older save) and a fresh generation row get theirs here.
  sqlite3_stmt* rows = nullptr;
  code = sqlite3_prepare_v2(db_, "SELECT key, value FROM entries WHERE sum IS NULL", -1, &rows,
                            nullptr);
  if (code != SQLITE_OK) return code;
  std::vector<std::pair<std::string, std::int64_t>> sums;
  while ((code = sqlite3_step(rows)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
    const std::optional<std::int64_t> sum = SumOfRow(save_id_, rows, 0, 1);
    sums.emplace_back(std::string(key != nullptr ? key : "", sqlite3_column_bytes(rows, 0)),
                      sum.value_or(0));
  }
  sqlite3_finalize(rows);
  if (code != SQLITE_DONE) return code;
  sqlite3_stmt* fill = nullptr;
  code = sqlite3_prepare_v2(db_, "UPDATE entries SET sum = ?2 WHERE key = ?1", -1, &fill, nullptr);
  if (code != SQLITE_OK) return code;
  for (const auto& [key, sum] : sums) {
    BindText(fill, 1, key);
    sqlite3_bind_int64(fill, 2, sum);
    code = sqlite3_step(fill);
    sqlite3_reset(fill);
    if (code != SQLITE_DONE) break;
  }
  sqlite3_finalize(fill);
  if (code != SQLITE_DONE && !sums.empty()) return code;
  const std::string fix_meta =
      "UPDATE store_meta SET sum = " + std::to_string(SumOfGeneration(0, 0)) +
      " WHERE generation = 0 AND sum = 0";
  code = sqlite3_exec(db_, fix_meta.c_str(), nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return code;
  if (!HasColumn("store_meta", "save_id")) {
    code = sqlite3_exec(db_, "ALTER TABLE store_meta ADD COLUMN save_id INTEGER", nullptr, nullptr,
                        nullptr);
    if (code != SQLITE_OK) return code;
  }
  return save_id_ == 0 ? AssignSaveId() : SQLITE_OK;
}

// A new save, or one from before ids, draws its id; every checksum is written again with it, in
// one transaction, so a crash leaves the save as it was or wholly with its id.
int SqliteStore::AssignSaveId() {
  const std::int64_t generation = ReadGeneration();
  if (generation < 0) return SQLITE_CORRUPT;
  const std::int64_t id = NewSaveId();
  int code = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return code;
  std::vector<std::pair<std::string, std::int64_t>> sums;
  sqlite3_stmt* rows = nullptr;
  code = sqlite3_prepare_v2(db_, "SELECT key, value FROM entries", -1, &rows, nullptr);
  while (code == SQLITE_OK && sqlite3_step(rows) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
    sums.emplace_back(std::string(key != nullptr ? key : "", sqlite3_column_bytes(rows, 0)),
                      SumOfRow(id, rows, 0, 1).value_or(0));
  }
  sqlite3_finalize(rows);
  sqlite3_stmt* fill = nullptr;
  if (code == SQLITE_OK)
    code =
        sqlite3_prepare_v2(db_, "UPDATE entries SET sum = ?2 WHERE key = ?1", -1, &fill, nullptr);
  for (std::size_t i = 0; code == SQLITE_OK && i < sums.size(); ++i) {
    BindText(fill, 1, sums[i].first);
    sqlite3_bind_int64(fill, 2, sums[i].second);
    code = sqlite3_step(fill) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
    sqlite3_reset(fill);
  }
  sqlite3_finalize(fill);
  if (code == SQLITE_OK) {
    const std::string meta = "UPDATE store_meta SET save_id = " + std::to_string(id) +
                             ", sum = " + std::to_string(SumOfGeneration(id, generation)) +
                             " WHERE id = 1";
    code = sqlite3_exec(db_, meta.c_str(), nullptr, nullptr, nullptr);
  }
  if (code == SQLITE_OK) code = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return code;
  }
  save_id_ = id;
  return SQLITE_OK;
}

bool SqliteStore::HasColumn(const char* table, const char* column) const {
  sqlite3_stmt* columns = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2", -1, &columns,
                         nullptr) != SQLITE_OK)
    return false;
  sqlite3_bind_text(columns, 1, table, -1, SQLITE_STATIC);
  sqlite3_bind_text(columns, 2, column, -1, SQLITE_STATIC);
  const bool found = sqlite3_step(columns) == SQLITE_ROW;
  sqlite3_finalize(columns);
  return found;
}

std::int64_t SqliteStore::ReadSaveId() const {
  if (!HasColumn("store_meta", "save_id")) return 0;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT save_id FROM store_meta WHERE id = 1", -1, &statement,
                         nullptr) != SQLITE_OK)
    return 0;
  std::int64_t id = 0;
  if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) == SQLITE_INTEGER)
    id = sqlite3_column_int64(statement, 0);
  sqlite3_finalize(statement);
  return id;
}

int SqliteStore::Prepare() {
  const struct {
    sqlite3_stmt** statement;
    const char* sql;
  } statements[] = {
      {&select_, "SELECT value, sum, key FROM entries WHERE key = ?1"},
      {&upsert_,
       "INSERT INTO entries(key, value, sum) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET value = excluded.value, sum = excluded.sum"},
      {&delete_, "DELETE FROM entries WHERE key = ?1"},
      {&delete_all_, "DELETE FROM entries"},
      {&bump_, "UPDATE store_meta SET generation = ?1, sum = ?2 WHERE id = 1"},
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

int SqliteStore::CountBadChecksums() const {
  sqlite3_stmt* statement = nullptr;
  int code =
      sqlite3_prepare_v2(db_, "SELECT key, value, sum FROM entries", -1, &statement, nullptr);
  if (code != SQLITE_OK) return -1;
  int bad = 0;
  while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    const std::optional<std::int64_t> expected = SumOfRow(save_id_, statement, 0, 1);
    if (!expected || sqlite3_column_type(statement, 2) != SQLITE_INTEGER ||
        sqlite3_column_int64(statement, 2) != *expected)
      ++bad;
  }
  sqlite3_finalize(statement);
  return code == SQLITE_DONE ? bad : -1;
}

std::int64_t SqliteStore::ReadGeneration() const {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT generation, sum FROM store_meta WHERE id = 1", -1, &statement,
                         nullptr) != SQLITE_OK)
    return -1;
  std::int64_t generation = -1;
  if (sqlite3_step(statement) == SQLITE_ROW &&
      sqlite3_column_type(statement, 0) == SQLITE_INTEGER) {
    const std::int64_t value = sqlite3_column_int64(statement, 0);
    if (value >= 0 && sqlite3_column_int64(statement, 1) == SumOfGeneration(save_id_, value))
      generation = value;
  }
  sqlite3_finalize(statement);
  return generation;
}

const SqliteStore::Pending* SqliteStore::FindPending(std::string_view key) const {
  const auto found = pending_.find(key);
  return found != pending_.end() ? &found->second : nullptr;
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
  while (!pending_clear_all_ && (code = sqlite3_step(statement)) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(statement, 0);
    keys.emplace_back(reinterpret_cast<const char*>(key), sqlite3_column_bytes(statement, 0));
  }
  if (!pending_clear_all_ && code != SQLITE_DONE)
    Log::Error("settings store: cannot list keys: " + Describe(db_, code));
  sqlite3_finalize(statement);
  if (pending_.empty()) return keys;
  std::vector<std::string> merged;
  for (std::string& key : keys)
    if (!pending_.contains(key)) merged.push_back(std::move(key));
  for (const auto& [key, value] : pending_)
    if (!std::holds_alternative<std::monostate>(value)) merged.push_back(key);
  std::sort(merged.begin(), merged.end());
  return merged;
}

namespace {

// The entry under a key, checked against its checksum: a value that fails it reads as missing.
struct Row {
  enum { kMissing, kInt, kText } kind = kMissing;
  std::int64_t number = 0;
  std::string text;
};

Row ReadRow(sqlite3* db, sqlite3_stmt* select, std::int64_t save_id, std::string_view key,
            bool& failed_checksum) {
  StatementUse use(select);
  BindText(select, 1, key);
  Row row;
  const int code = sqlite3_step(select);
  if (code != SQLITE_ROW) {
    if (code != SQLITE_DONE) Log::Error("settings store: cannot read: " + Describe(db, code));
    return row;
  }
  const std::optional<std::int64_t> expected = SumOfRow(save_id, select, 2, 0);
  if (!expected || sqlite3_column_type(select, 1) != SQLITE_INTEGER ||
      sqlite3_column_int64(select, 1) != *expected) {
    Log::Error("settings store: the value of \"" + std::string(key) + "\" fails its checksum");
    failed_checksum = true;
    return row;
  }
  if (sqlite3_column_type(select, 0) == SQLITE_INTEGER) {
    row.kind = Row::kInt;
    row.number = sqlite3_column_int64(select, 0);
  } else {
    row.kind = Row::kText;
    const unsigned char* text = sqlite3_column_text(select, 0);
    row.text.assign(text != nullptr ? reinterpret_cast<const char*>(text) : "",
                    sqlite3_column_bytes(select, 0));
  }
  return row;
}

std::optional<int> AsInt(std::int64_t value) {
  // Only a foreign writer can leave a 64-bit value; it is not one of our integers.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

std::optional<int> SqliteStore::GetInt(std::string_view key) const {
  if (const Pending* pending = FindPending(key)) {
    if (const auto* number = std::get_if<std::int64_t>(pending)) return AsInt(*number);
    return std::nullopt;
  }
  if (pending_clear_all_) return std::nullopt;
  const Row row = ReadRow(db_, select_, save_id_, key, failed_checksum_);
  if (row.kind != Row::kInt) return std::nullopt;
  return AsInt(row.number);
}

std::string SqliteStore::GetText(std::string_view key) const {
  if (const Pending* pending = FindPending(key)) {
    if (const auto* text = std::get_if<std::string>(pending)) return *text;
    return {};
  }
  if (pending_clear_all_) return {};
  Row row = ReadRow(db_, select_, save_id_, key, failed_checksum_);
  return row.kind == Row::kText ? std::move(row.text) : std::string();
}

bool SqliteStore::HasKey(std::string_view key) const {
  if (const Pending* pending = FindPending(key))
    return !std::holds_alternative<std::monostate>(*pending);
  if (pending_clear_all_) return false;
  return ReadRow(db_, select_, save_id_, key, failed_checksum_).kind != Row::kMissing;
}

int SqliteStore::WriteOne(const std::string& key, const Pending& value) {
  sqlite3_stmt* statement = std::holds_alternative<std::monostate>(value) ? delete_ : upsert_;
  StatementUse use(statement);
  BindText(statement, 1, key);
  if (const auto* number = std::get_if<std::int64_t>(&value)) {
    sqlite3_bind_int64(statement, 2, *number);
    sqlite3_bind_int64(statement, 3, SumOfInt(save_id_, key, *number));
  } else if (const auto* text = std::get_if<std::string>(&value)) {
    BindText(statement, 2, *text);
    sqlite3_bind_int64(statement, 3, SumOfText(save_id_, key, *text));
  }
  const int code = sqlite3_step(statement);
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

// One transaction, committed (and with synchronous=FULL, synced) before it returns: the values
// that failed before, this one, and the generation.
bool SqliteStore::Commit(std::string_view key, Pending value, bool all) {
  if (all) {
    pending_.clear();
    pending_clear_all_ = true;
  } else {
    pending_.insert_or_assign(std::string(key), std::move(value));
  }
  const std::int64_t generation = generation_;
  int code = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (code == SQLITE_OK && pending_clear_all_) {
    StatementUse use(delete_all_);
    code = sqlite3_step(delete_all_);
    if (code == SQLITE_DONE) code = SQLITE_OK;
  }
  for (auto it = pending_.begin(); code == SQLITE_OK && it != pending_.end(); ++it)
    code = WriteOne(it->first, it->second);
  if (code == SQLITE_OK) {
    StatementUse use(bump_);
    sqlite3_bind_int64(bump_, 1, generation + 1);
    sqlite3_bind_int64(bump_, 2, SumOfGeneration(save_id_, generation + 1));
    code = sqlite3_step(bump_);
    if (code == SQLITE_DONE) code = SQLITE_OK;
  }
  if (code == SQLITE_OK) code = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    const std::string reason = Describe(db_, code);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Log::Error("settings store: cannot store \"" + std::string(all ? "every key" : key) +
               "\" (kept in memory until a save succeeds): " + reason);
    return false;
  }
  pending_.clear();
  pending_clear_all_ = false;
  generation_ = generation + 1;
  if (persistent_) Checkpoint();
  if (persistent_ && !good_copy_.empty() &&
      std::chrono::steady_clock::now() - last_safe_point_ >= kSafePointEvery)
    SafePoint();
  NotifyCommitted();
  return true;
}

bool SqliteStore::RetryPending() {
  if (pending_.empty() && !pending_clear_all_) return true;
  if (pending_clear_all_ && pending_.empty()) return Commit({}, {}, true);
  // Re-commits the first pending value with the rest.
  const std::string key = pending_.begin()->first;
  Pending value = pending_.begin()->second;
  return Commit(key, std::move(value), false);
}

bool SqliteStore::SetInt(std::string_view key, int value) {
  return Commit(key, std::int64_t{value}, false);
}

bool SqliteStore::SetText(std::string_view key, std::string_view value) {
  return Commit(key, std::string(value), false);
}

bool SqliteStore::DeleteKey(std::string_view key) {
  return Commit(key, std::monostate{}, false);
}

bool SqliteStore::DeleteAll() {
  return Commit({}, {}, true);
}

bool SqliteStore::Flush() {
  if (!persistent_) return true;
  return RetryPending() && Checkpoint();
}

// Folds the log into the file and empties it, synced. The commit is durable in the log already;
// a checkpoint that fails leaves it there until the next one.
bool SqliteStore::Checkpoint() {
  const int code =
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (code == SQLITE_OK) return true;
  Log::Error("settings store: cannot fold the log into the save: " + Describe(db_, code));
  return false;
}

void SqliteStore::SafePoint() {
  if (!persistent_ || good_copy_.empty()) return;
  last_safe_point_ = std::chrono::steady_clock::now();
  if (!RetryPending()) return;
  const std::int64_t generation = generation_;
  if (generation == good_generation_) return;
  // A value that failed its checksum since the file was opened: the file is no longer known
  // sound, so the last good copy stays as it is.
  if (failed_checksum_) return;
  if (WriteCopy(good_copy_)) good_generation_ = generation;
  NotifyCommitted();
}

bool SqliteStore::ReplaceGoodCopy() {
  const bool saved = RetryPending();
  if (!persistent_ || good_copy_.empty()) return saved;
  last_safe_point_ = std::chrono::steady_clock::now();
  if (saved && !failed_checksum_ && WriteCopy(good_copy_)) {
    good_generation_ = generation_;
    NotifyCommitted();
    return true;
  }
  // No copy at all is better than one that brings the deleted values back.
  std::error_code error;
  std::filesystem::remove(good_copy_, error);
  good_generation_ = -1;
  NotifyCommitted();
  if (error) {
    Log::Error("settings store: cannot remove the old copy " + good_copy_.string() + ": " +
               error.message());
    return false;
  }
  return saved;
}

void SqliteStore::NotifyCommitted() const {
  if (persistent_ && CommitListener()) CommitListener()();
}

void SetCommitListener(std::function<void()> listener) {
  CommitListener() = std::move(listener);
}

// The copy is written beside its target and renamed over it, so a crash leaves either the old
// copy or the new one, whole. It is a plain (rollback-journal) database: it opens read-only.
bool SqliteStore::WriteCopy(const std::filesystem::path& target) {
  const std::filesystem::path temporary = target.string() + ".tmp";
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  sqlite3* copy = nullptr;
  int code =
      sqlite3_open_v2(temporary.c_str(), &copy,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // The copy is synced once, whole, below; SQLite's own syncs on it would only add waits.
  if (code == SQLITE_OK)
    code = sqlite3_exec(copy, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
  if (code == SQLITE_OK) {
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
    if (backup == nullptr) {
      code = sqlite3_errcode(copy);
    } else {
      code = sqlite3_backup_step(backup, -1);
      const int finished = sqlite3_backup_finish(backup);
      code = code == SQLITE_DONE ? finished : code;
    }
  }
  if (code == SQLITE_OK)
    code = sqlite3_exec(copy, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
  const std::string reason = code == SQLITE_OK ? "" : Describe(copy, code);
  sqlite3_close_v2(copy);
  std::filesystem::remove(temporary.string() + "-journal", ignored);
  bool written = code == SQLITE_OK && ::chmod(temporary.c_str(), 0600) == 0 && SyncFile(temporary);
  if (written) {
    std::error_code renamed;
    std::filesystem::rename(temporary, target, renamed);
    // The directory is not synced: a rename lost to a power cut leaves the previous copy, which
    // is older than the save and so still a sound last good copy.
    written = !renamed;
  }
  if (!written) {
    Log::Error("settings store: cannot write the copy " + target.string() +
               (reason.empty() ? "" : ": " + reason));
    std::filesystem::remove(temporary, ignored);
  }
  return written;
}

}  // namespace platform
