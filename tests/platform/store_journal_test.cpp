// The save's side files after a commit: whatever happens to the journal beside the save, the
// next start has the newest values, or restores the last good copy and says so. An older state
// without a word is the one outcome that must never happen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "platform/store/store.h"
#include "platform/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// The side files SQLite may keep beside a save: the write-ahead log and the rollback journal.
constexpr const char* kJournals[] = {"-wal", "-journal"};

// Runs `body` in a child that ends without closing anything, as a killed game does.
void InKilledChild(const std::function<void()>& body) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A save whose good copy holds coins 1600 at level 3; then a game that committed coins 1700 at
// level 4 and was killed right after.
void MakeSave(const fs::path& dir, int coins_before, int coins_after) {
  {
    StoreOpening opened = OpenSettingsStore(DataDirectory{dir, ""});
    ASSERT_TRUE(opened.store->persistent()) << opened.notice;
    opened.store->SetInt("CurrentCoin", coins_before);
    opened.store->SetInt("CurrentLevel", 3);
    opened.store->SafePoint();
  }
  InKilledChild([&] {
    StoreOpening opened = OpenSettingsStore(DataDirectory{dir, ""});
    if (!opened.store->SetInt("CurrentCoin", coins_after)) _exit(1);
    if (!opened.store->SetInt("CurrentLevel", 4)) _exit(2);
    opened.store.release();  // killed: nothing is closed or folded
  });
}

// Another save's side files as a killed writer leaves them: its log after commits that were not
// folded in, and its rollback journal in the middle of a transaction too big for the page cache.
void MakeForeignJournals(const fs::path& dir) {
  MakeSave(dir, 9000, 9100);
  for (const char* mode : {"WAL", "TRUNCATE"}) {
    const fs::path copy = dir / (std::string("copy-") + mode + ".db");
    fs::copy_file(dir / kSettingsFileName, copy);
    InKilledChild([&] {
      sqlite3* db = nullptr;
      if (sqlite3_open(copy.c_str(), &db) != SQLITE_OK) _exit(1);
      const std::string setup = std::string("PRAGMA journal_mode=") + mode +
                                "; PRAGMA wal_autocheckpoint=0; PRAGMA cache_size=2; BEGIN";
      sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr);
      for (int i = 0; i < 200; ++i) {
        const std::string sql = "INSERT INTO entries(key, value, sum) VALUES('k" +
                                std::to_string(i) + "', printf('%.300c', 'v'), 0)";
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) _exit(2);
      }
      // The log keeps a commit; the rollback journal stays hot with its transaction open.
      if (std::string(mode) == "WAL") sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
  }
  std::error_code ignored;
  fs::rename(dir / "copy-WAL.db-wal", dir / "foreign-wal", ignored);
  fs::rename(dir / "copy-TRUNCATE.db-journal", dir / "foreign-journal", ignored);
  ASSERT_GT(fs::file_size(dir / "foreign-wal"), 0u);
  ASSERT_GT(fs::file_size(dir / "foreign-journal"), 0u);
}

struct JournalDamage {
  const char* name;
  // Damages `journal` (which may be missing or empty); `foreign` holds the other save's files.
  void (*make)(const fs::path& journal, const fs::path& foreign, const std::string& suffix);
};

const JournalDamage kJournalDamages[] = {
    {"none", [](const fs::path&, const fs::path&, const std::string&) {}},
    {"deleted",
     [](const fs::path& journal, const fs::path&, const std::string&) { fs::remove(journal); }},
    {"truncated",
     [](const fs::path& journal, const fs::path&, const std::string&) {
       if (fs::exists(journal)) fs::resize_file(journal, fs::file_size(journal) / 2);
     }},
    {"bit-flipped",
     [](const fs::path& journal, const fs::path&, const std::string&) {
       if (!fs::exists(journal)) return;
       std::string bytes = ReadFile(journal);
       if (bytes.empty()) return;
       bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
       WriteFile(journal, bytes);
     }},
    {"replaced",
     [](const fs::path& journal, const fs::path& foreign, const std::string& suffix) {
       const fs::path other = foreign / ("foreign" + suffix);
       if (!fs::exists(other)) return;
       fs::copy_file(other, journal, fs::copy_options::overwrite_existing);
     }},
};

struct Outcome {
  bool newest = false;
  bool told = false;
  std::string what;
};

Outcome Reopen(const fs::path& dir) {
  Outcome outcome;
  StoreOpening opened = OpenSettingsStore(DataDirectory{dir, ""});
  const std::optional<int> coins = opened.store->GetInt("CurrentCoin");
  const std::optional<int> level = opened.store->GetInt("CurrentLevel");
  outcome.newest = coins == 1700 && level == 4;
  outcome.told = !opened.player_notice.empty();
  outcome.what = "coins " + (coins ? std::to_string(*coins) : "-") + ", level " +
                 (level ? std::to_string(*level) : "-") +
                 (outcome.told ? (opened.restored ? ", restored, told" : ", started over, told")
                               : ", no notice");
  return outcome;
}

TEST(SettingsStoreJournal, NoDamageToASideFileLosesACommitWithoutANotice) {
  TempDir foreign;
  MakeForeignJournals(foreign.path());
  for (const char* suffix : kJournals) {
    for (const JournalDamage& damage : kJournalDamages) {
      SCOPED_TRACE(std::string(suffix) + " " + damage.name);
      TempDir dir;
      MakeSave(dir.path(), 1600, 1700);
      const fs::path journal = dir.path() / (std::string(kSettingsFileName) + suffix);
      const std::string size =
          fs::exists(journal) ? std::to_string(fs::file_size(journal)) + " bytes" : "absent";
      damage.make(journal, foreign.path(), suffix);
      const Outcome outcome = Reopen(dir.path());
      // The table in the log: journal, its size after the commit, the damage, what came back.
      std::printf("journal %-9s %-12s %-12s -> %s\n", suffix, size.c_str(), damage.name,
                  outcome.what.c_str());
      EXPECT_TRUE(outcome.newest || outcome.told) << outcome.what;
      if (std::string(damage.name) == "none") {
        EXPECT_TRUE(outcome.newest) << outcome.what;
      }
    }
  }
}

}  // namespace
}  // namespace platform
