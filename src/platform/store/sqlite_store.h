// The settings store on SQLite. Game code uses store.h; this header is for the platform and tests.
//   SqliteStore::Opening opened = SqliteStore::Open("/path/settings.db");
//   if (opened.failure == SqliteStore::Failure::kDamaged) ...  // caller decides what to do
// A file store commits in WAL mode with synchronous=FULL and folds the log into the file after
// every commit: a set that returned is in the file itself, on the device, and the log is empty.
// Every entry carries a checksum of the save's id, its key and value, and every commit raises a
// generation number, so a copy can tell whether it is older than another or another save's.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/store/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteStore final : public SettingsStore {
 public:
  enum class Failure {
    kNone,
    kDamaged,     // not a database, corrupt, or a database of something else: move it aside
    kUnwritable,  // cannot be created, opened for writing, or locked by someone else
  };
  struct Opening {
    std::unique_ptr<SqliteStore> store;  // null on failure
    Failure failure = Failure::kNone;
    std::string error;  // SQLite's reason on failure
  };

  // Creates the file when it is missing, readable by its owner only (0600, whatever the umask);
  // never changes or moves a file it cannot use. A value
  // whose checksum fails makes the whole file kDamaged. `good_copy`, when not empty, is where
  // SafePoint writes the last good copy.
  static Opening Open(const std::filesystem::path& file,
                      const std::filesystem::path& good_copy = {});
  static std::unique_ptr<SqliteStore> OpenInMemory();
  // Opens a sound file for reading only, changing nothing; kDamaged as for Open.
  static Opening OpenReadOnly(const std::filesystem::path& file);

  // What a saved file holds, read without changing it: sound (passes SQLite's check and every
  // checksum) and its generation.
  struct Inspection {
    bool sound = false;
    std::int64_t generation = 0;
    std::int64_t save_id = 0;  // 0 for a save from before ids
    std::string error;
  };
  static Inspection Inspect(const std::filesystem::path& file);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::optional<int> GetInt(std::string_view key) const override;
  std::string GetText(std::string_view key) const override;
  bool HasKey(std::string_view key) const override;
  bool SetInt(std::string_view key, int value) override;
  bool SetText(std::string_view key, std::string_view value) override;
  bool DeleteKey(std::string_view key) override;
  bool DeleteAll() override;
  bool Flush() override;
  bool persistent() const override { return persistent_; }
  void SafePoint() override;
  bool ReplaceGoodCopy() override;
  bool SavingFails() const override { return !pending_.empty(); }
  bool RetryPending() override;

  // Commits so far, over the life of the file.
  std::int64_t Generation() const { return generation_; }
  // The save's own random id, kept by its copies; another save's file or pages do not carry it.
  std::int64_t SaveId() const { return save_id_; }
  // Writes a consistent copy of the save to `target` (through a temporary file, synced, then
  // renamed into place). False, logged, when it could not.
  bool WriteCopy(const std::filesystem::path& target);
  // Tells the commit listener (store.h) that the file changed.
  void NotifyCommitted() const;
  // Keeps a lock (an open descriptor) for as long as the store lives.
  void HoldLock(int fd) { lock_fd_ = fd; }

  // Runs SQLite's integrity check; "ok" when the file is sound.
  std::string CheckIntegrity() const;
  // Every key, in byte order (values waiting to be written included).
  std::vector<std::string> Keys() const;
  // Entries whose stored checksum does not match their key and value.
  int CountBadChecksums() const;
  // False for a save written before values carried checksums.
  bool HasChecksums() const;
  bool HasTable(const char* name) const;
  bool HasColumn(const char* table, const char* column) const;

 private:
  // A value waiting to be written: an integer, a text, or a deletion (monostate).
  using Pending = std::variant<std::monostate, std::int64_t, std::string>;

  SqliteStore(sqlite3* db, bool persistent) : db_(db), persistent_(persistent) {}
  static Opening OpenAt(const std::string& location, bool persistent, bool read_only);
  // These return SQLite result codes.
  int CreateSchema();
  bool Checkpoint();
  int AssignSaveId();
  std::int64_t ReadSaveId() const;
  int Prepare();
  int QuickCheck(std::string& report) const;
  // The pending values, then `key` set to `value`, in one transaction; `all` deletes every key
  // first. On failure everything stays pending.
  bool Commit(std::string_view key, Pending value, bool all);
  int WriteOne(const std::string& key, const Pending& value);
  const Pending* FindPending(std::string_view key) const;
  // The stored generation; -1 when its row is missing or fails its checksum.
  std::int64_t ReadGeneration() const;

  sqlite3* db_ = nullptr;
  bool persistent_ = false;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* delete_all_ = nullptr;
  sqlite3_stmt* bump_ = nullptr;
  std::map<std::string, Pending, std::less<>> pending_;
  bool pending_clear_all_ = false;
  std::filesystem::path good_copy_;
  std::int64_t generation_ = 0;
  std::int64_t save_id_ = 0;
  std::int64_t good_generation_ = -1;
  mutable bool failed_checksum_ = false;  // a read found a value that fails its checksum
  std::chrono::steady_clock::time_point last_safe_point_;
  int lock_fd_ = -1;
};

}  // namespace platform
