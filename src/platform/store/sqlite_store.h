// The settings store on SQLite. Game code uses store.h; this header is for the platform and tests.
//   SqliteStore::Opening opened = SqliteStore::Open("/path/settings.db");
//   if (opened.failure == SqliteStore::Failure::kDamaged) ...  // caller decides what to do
// A file store runs in WAL mode with synchronous=FULL, so a set that returned is on the device.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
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

  // Creates the file when it is missing; never changes or moves a file it cannot use.
  static Opening Open(const std::filesystem::path& file);
  static std::unique_ptr<SqliteStore> OpenInMemory();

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

  // Runs SQLite's integrity check; "ok" when the file is sound.
  std::string CheckIntegrity() const;
  // Every key, in byte order.
  std::vector<std::string> Keys() const;

 private:
  SqliteStore(sqlite3* db, bool persistent) : db_(db), persistent_(persistent) {}
  static Opening OpenAt(const std::string& location, bool persistent);
  // These return SQLite result codes.
  int CreateSchema();
  int Prepare();
  int QuickCheck(std::string& report) const;
  bool Run(sqlite3_stmt* statement, std::string_view what, std::string_view key);

  sqlite3* db_ = nullptr;
  bool persistent_ = false;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* delete_all_ = nullptr;
};

}  // namespace platform
