// The save against damage the file format cannot see, a second game on the same save, and a
// disk that refuses writes: the last good copy, the lock and the values kept pending.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "platform/store/sqlite_store.h"
#include "platform/store/store.h"
#include "platform/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Replaces the one occurrence of `from` in a file by `to`, of the same length.
void Patch(const fs::path& file, const std::string& from, const std::string& to) {
  std::string bytes = ReadFile(file);
  const std::size_t at = bytes.find(from);
  ASSERT_NE(at, std::string::npos) << from << " not in " << file;
  ASSERT_EQ(bytes.find(from, at + 1), std::string::npos) << from << " twice in " << file;
  bytes.replace(at, from.size(), to);
  WriteFile(file, bytes);
}

// A save with a last good copy at coins 1600 and the owned list [0,3,5], then coins 1700.
void MakeSave(const fs::path& dir) {
  StoreOpening opened = OpenSettingsStore(DataDirectory{dir, ""});
  ASSERT_TRUE(opened.store->persistent()) << opened.notice;
  EXPECT_EQ(opened.notice, "");
  opened.store->SetInt("CurrentCoin", 1600);
  opened.store->SetText("SkinCostGotLst", "[0,3,5]");
  opened.store->SafePoint();
  opened.store->SetInt("CurrentCoin", 1700);
  ASSERT_TRUE(opened.store->Flush());  // into the main file, where the damage goes
}

struct Damage {
  const char* name;
  void (*make)(const fs::path& dir);
};

void PrintTo(const Damage& damage, std::ostream* out) {
  *out << damage.name;
}

const Damage kDamages[] = {
    // SQLite keeps no checksums of its pages: these open as sound databases.
    {"ListTextChanged",
     [](const fs::path& dir) { Patch(dir / "settings.db", "[0,3,5]", "[0,3,6]"); }},
    {"KeyChanged",
     [](const fs::path& dir) { Patch(dir / "settings.db", "SkinCostGotLst", "SkinCostGotLsu"); }},
    // The file as it stood before the last good copy: a log whose commits were lost.
    {"OlderThanItsGoodCopy",
     [](const fs::path& dir) {
       StoreOpening opened = OpenSettingsStore(DataDirectory{dir, ""});
       opened.store->Flush();
       const std::string before = ReadFile(dir / "settings.db");
       opened.store->SetInt("CurrentLevel", 4);
       opened.store->SafePoint();
       opened.store->SetInt("CurrentCoin", 1600);
       opened.store.reset();
       WriteFile(dir / "settings.db", before);
       fs::remove(dir / "settings.db-wal");
     }},
    {"NotADatabase",
     [](const fs::path& dir) { WriteFile(dir / "settings.db", "not a database at all"); }},
    // What the store-opening fuzzer found: the entries lost their checksum column while the meta
    // table stayed, which once passed for a save from before checksums.
    {"EntriesLostTheirChecksums",
     [](const fs::path& dir) { Patch(dir / "settings.db", "sum INTEGER)", "sux INTEGER)"); }},
    {"EntriesTableGone",
     [](const fs::path& dir) { Patch(dir / "settings.db", "TABLE entries(", "TABLE entriez("); }},
    {"Emptied", [](const fs::path& dir) { WriteFile(dir / "settings.db", ""); }},
};

class DamagedSaveWithGoodCopy : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedSaveWithGoodCopy, IsRestoredKeptAsideAndToldOnce) {
  TempDir dir;
  MakeSave(dir.path());
  GetParam().make(dir.path());
  const std::string damaged = ReadFile(dir.path() / "settings.db");

  StoreOpening opened = OpenSettingsStore(DataDirectory{dir.path(), ""});
  ASSERT_TRUE(opened.store->persistent()) << opened.notice;
  EXPECT_TRUE(opened.restored) << opened.notice;
  EXPECT_THAT(opened.notice, HasSubstr("restored the last good copy"));
  EXPECT_THAT(opened.player_notice, HasSubstr("restored from the last good copy"));
  ASSERT_FALSE(opened.moved_aside.empty());
  EXPECT_EQ(ReadFile(opened.moved_aside), damaged);
  EXPECT_EQ(opened.store->GetText("SkinCostGotLst"), "[0,3,5]");
  const std::optional<int> coins = opened.store->GetInt("CurrentCoin");
  ASSERT_TRUE(coins);
  EXPECT_TRUE(*coins == 1600 || *coins == 1700) << *coins;
  EXPECT_TRUE(opened.store->SetInt("CurrentCoin", 1800));
  opened.store.reset();

  StoreOpening again = OpenSettingsStore(DataDirectory{dir.path(), ""});
  EXPECT_EQ(again.notice, "");
  EXPECT_EQ(again.player_notice, "");
  EXPECT_EQ(again.store->GetInt("CurrentCoin"), 1800);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedSaveWithGoodCopy, ::testing::ValuesIn(kDamages),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(DamagedSaveWithGoodCopy, BothDamagedStartsOverAndSaysSo) {
  TempDir dir;
  MakeSave(dir.path());
  Patch(dir.path() / "settings.db", "[0,3,5]", "[0,3,6]");
  Patch(dir.path() / "settings.db.good", "[0,3,5]", "[0,3,7]");
  StoreOpening opened = OpenSettingsStore(DataDirectory{dir.path(), ""});
  EXPECT_FALSE(opened.restored);
  EXPECT_THAT(opened.player_notice, HasSubstr("could not be restored"));
  EXPECT_THAT(opened.notice, HasSubstr("fresh save"));
  EXPECT_EQ(opened.store->GetText("SkinCostGotLst"), "");
}

TEST(DamagedSaveWithGoodCopy, ASaveMissingBesideItsGoodCopyIsRestored) {
  // What a crash between moving a damaged save aside and renaming the copy into place leaves.
  TempDir dir;
  MakeSave(dir.path());
  fs::remove(dir.path() / "settings.db");
  fs::remove(dir.path() / "settings.db-wal");
  StoreOpening opened = OpenSettingsStore(DataDirectory{dir.path(), ""});
  EXPECT_TRUE(opened.restored);
  EXPECT_EQ(opened.store->GetText("SkinCostGotLst"), "[0,3,5]");
}

TEST(SettingsStoreGoodCopy, FollowsTheSafePointsAndAHalfWrittenCopyIsNotDamage) {
  TempDir dir;
  const fs::path good = dir.path() / "settings.db.good";
  {
    StoreOpening opened = OpenSettingsStore(DataDirectory{dir.path(), ""});
    EXPECT_TRUE(fs::exists(good));  // the first open makes one
    opened.store->SetInt("CurrentLevel", 3);
    EXPECT_EQ(SqliteStore::Inspect(good).generation, 0);
    opened.store->SafePoint();
    EXPECT_TRUE(SqliteStore::Inspect(good).sound);
    EXPECT_EQ(SqliteStore::Inspect(good).generation, 1);
    opened.store->SafePoint();  // nothing new: no write
    EXPECT_EQ(SqliteStore::Inspect(good).generation, 1);
  }
  WriteFile(dir.path() / "settings.db.good.tmp", "half a copy");
  StoreOpening opened = OpenSettingsStore(DataDirectory{dir.path(), ""});
  EXPECT_EQ(opened.notice, "");
  EXPECT_FALSE(opened.restored);
  EXPECT_FALSE(fs::exists(dir.path() / "settings.db.good.tmp"));
  EXPECT_EQ(opened.store->GetInt("CurrentLevel"), 3);
}

TEST(SettingsStoreChecksums, ASaveFromBeforeChecksumsGetsThemAndReadsBack) {
  TempDir dir;
  const fs::path file = dir.path() / "settings.db";
  fs::copy_file(fs::path(SKIDLANE_TESTS_DIR) / "fixtures/store/before-checksums.db", file);
  StoreOpening opened = OpenSettingsStoreFile(file);
  EXPECT_EQ(opened.notice, "");
  EXPECT_EQ(opened.store->GetInt("CurrentCoin"), 1600);
  EXPECT_EQ(opened.store->GetInt("CurrentLevel"), 12);
  EXPECT_EQ(opened.store->GetText("SkinCostGotLst"), "[0,3,5]");
  opened.store.reset();
  Patch(file, "[0,3,5]", "[0,3,6]");  // from now on a change is caught
  StoreOpening damaged = OpenSettingsStoreFile(file);
  EXPECT_TRUE(damaged.restored) << damaged.notice;
  EXPECT_EQ(damaged.store->GetText("SkinCostGotLst"), "[0,3,5]");
}

// Found by the store fuzzer: a last good copy that is the plain bytes of a save (as a person
// restoring a backup by hand leaves it) beside a damaged save.
TEST(DamagedSaveWithGoodCopy, AGoodCopyThatIsAPlainSaveFileRestoresAndReopensQuietly) {
  TempDir dir;
  const fs::path file = dir.path() / "settings.db";
  {
    StoreOpening made = OpenSettingsStoreFile(file);
    made.store->SetInt("CurrentCoin", 1600);
    made.store->SetText("SkinCostGotLst", "[0,3,5]");
    made.store->Flush();
  }
  const std::string sound = ReadFile(file);
  for (const char* stale : {"settings.db-wal", "settings.db-shm", "settings.db.good"})
    fs::remove(dir.path() / stale);
  WriteFile(file, "$");
  WriteFile(dir.path() / "settings.db.good", sound);

  StoreOpening opened = OpenSettingsStoreFile(file);
  EXPECT_TRUE(opened.restored) << opened.notice;
  EXPECT_EQ(opened.store->GetInt("CurrentCoin"), 1600);
  ASSERT_TRUE(opened.store->SetInt("CurrentCoin", 7));
  opened.store.reset();
  StoreOpening again = OpenSettingsStoreFile(file);
  EXPECT_EQ(again.notice, "");
  EXPECT_EQ(again.store->GetInt("CurrentCoin"), 7);
}

// >> one game per save

TEST(SettingsStoreLock, ASecondGameOnTheSameSaveGetsMemoryAndIsToldWhy) {
  TempDir dir;
  StoreOpening first = OpenSettingsStore(DataDirectory{dir.path(), ""});
  ASSERT_TRUE(first.store->persistent());
  first.store->SetInt("CurrentCoin", 1600);

  StoreOpening second = OpenSettingsStore(DataDirectory{dir.path(), ""});
  EXPECT_TRUE(second.in_use);
  EXPECT_FALSE(second.store->persistent());
  EXPECT_THAT(second.notice, HasSubstr("in use by another running game"));
  second.store->SetInt("CurrentCoin", 5);  // never reaches the file
  EXPECT_EQ(first.store->GetInt("CurrentCoin"), 1600);

  first.store.reset();  // the game exits: the lock goes with it
  StoreOpening third = OpenSettingsStore(DataDirectory{dir.path(), ""});
  EXPECT_FALSE(third.in_use);
  EXPECT_TRUE(third.store->persistent());
  EXPECT_EQ(third.store->GetInt("CurrentCoin"), 1600);
}

TEST(SettingsStorePath, APathTooLongForSQLiteIsExplained) {
  TempDir dir;
  fs::path deep = dir.path();
  while (deep.string().size() < 600) deep /= std::string(60, 'd');
  StoreOpening opened = OpenSettingsStore(ResolveDataDirectory(deep));
  EXPECT_FALSE(opened.store->persistent());
  EXPECT_THAT(opened.notice, HasSubstr("characters long"));
  EXPECT_THAT(opened.notice, HasSubstr("shorter --data-dir"));
}

// >> a disk that refuses writes

// In a child, so the file size limit stays there: writes fail while the limit is 0 and work
// again once it is lifted.
TEST(SettingsStoreFullDisk, ValuesThatCouldNotBeWrittenAreWrittenByTheNextCommit) {
  TempDir dir;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead of killing
    int code = 0;
    {
      StoreOpening opened = OpenSettingsStore(DataDirectory{dir.path(), ""});
      SettingsStore& store = *opened.store;
      store.SetInt("CurrentCoin", 100);
      store.Flush();
      rlimit full{0, RLIM_INFINITY};
      setrlimit(RLIMIT_FSIZE, &full);
      if (store.SetInt("CurrentCoin", 250)) code |= 1;  // the disk is full
      if (!store.SavingFails()) code |= 2;
      if (store.GetInt("CurrentCoin") != 250) code |= 4;  // kept, read back
      store.SetText("TrailGotLst", "[0,4]");
      if (store.RetryPending()) code |= 8;
      rlimit room{RLIM_INFINITY, RLIM_INFINITY};
      setrlimit(RLIMIT_FSIZE, &room);
      if (!store.SetInt("CurrentLevel", 7)) code |= 16;  // space again: all three go
      if (store.SavingFails()) code |= 32;
    }
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  StoreOpening reopened = OpenSettingsStore(DataDirectory{dir.path(), ""});
  EXPECT_EQ(reopened.notice, "");
  EXPECT_EQ(reopened.store->GetInt("CurrentCoin"), 250);
  EXPECT_EQ(reopened.store->GetText("TrailGotLst"), "[0,4]");
  EXPECT_EQ(reopened.store->GetInt("CurrentLevel"), 7);
}

// >> a save that cannot be used, and recovers

// A save at `coins` in `dir`, closed.
void SaveCoins(const fs::path& dir, int coins) {
  StoreOpening opened = OpenSettingsStore(ResolveDataDirectory(dir));
  ASSERT_TRUE(opened.store->persistent()) << opened.notice;
  opened.store->SetInt("CurrentCoin", coins);
}

struct Unusable {
  const char* name;
  bool keeps_save;  // the save is still there to read, so its values are kept in memory
  void (*make)(const fs::path& dir);
  void (*mend)(const fs::path& dir);
};

const Unusable kUnusable[] = {
    {"DataDirIsAFile", false, [](const fs::path& dir) { WriteFile(dir, "x"); },
     [](const fs::path& dir) { fs::remove(dir); }},
    {"DataDirIsADanglingLink", false,
     [](const fs::path& dir) { fs::create_symlink(dir.string() + "-target", dir); },
     [](const fs::path& dir) { fs::create_directory(dir.string() + "-target"); }},
    {"SaveIsADirectory", false,
     [](const fs::path& dir) { fs::create_directories(dir / kSettingsFileName / "x"); },
     [](const fs::path& dir) { fs::remove_all(dir / kSettingsFileName); }},
};

void PrintTo(const Unusable& unusable, std::ostream* out) {
  *out << unusable.name;
}

class UnusableSave : public ::testing::TestWithParam<Unusable> {};

TEST_P(UnusableSave, PlaysInMemoryRetriesAndWritesEverythingOnceItCan) {
  TempDir base;
  const fs::path dir = base.path() / "skidlane";
  GetParam().make(dir);
  StoreOpening opened = OpenSettingsStore(ResolveDataDirectory(dir));
  SettingsStore& store = *opened.store;
  EXPECT_FALSE(store.persistent());
  EXPECT_EQ(store.State(), SaveState::kMemoryOnly) << opened.notice;
  EXPECT_THAT(opened.notice, HasSubstr("kept in memory until the save can be written"));
  EXPECT_EQ(store.GetInt("CurrentCoin"),
            GetParam().keeps_save ? std::optional<int>(500) : std::nullopt);
  EXPECT_FALSE(store.SavingFails());  // nothing unsaved yet
  store.SetInt("CurrentCoin", 800);
  store.SetText("TrailGotLst", "[0,4]");
  EXPECT_TRUE(store.SavingFails());
  EXPECT_EQ(store.GetInt("CurrentCoin"), 800);
  EXPECT_FALSE(store.RetryPending());  // still broken
  EXPECT_EQ(store.State(), SaveState::kMemoryOnly);

  GetParam().mend(dir);
  EXPECT_TRUE(store.RetryPending());
  EXPECT_TRUE(store.persistent());
  EXPECT_EQ(store.State(), SaveState::kSaving);
  EXPECT_FALSE(store.SavingFails());
  store.SetInt("CurrentLevel", 6);  // written straight to the save from now on
  opened.store.reset();

  StoreOpening again = OpenSettingsStore(DataDirectory{dir, ""});
  ASSERT_TRUE(again.store->persistent()) << again.notice;
  EXPECT_EQ(again.store->GetInt("CurrentCoin"), 800);
  EXPECT_EQ(again.store->GetText("TrailGotLst"), "[0,4]");
  EXPECT_EQ(again.store->GetInt("CurrentLevel"), 6);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnusableSave, ::testing::ValuesIn(kUnusable),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// In a child, so the file size limit stays there: a disk full from the start.
TEST(UnusableSave, AFullDiskAtStartKeepsTheSavedProgressAndWritesItOnceThereIsRoom) {
  TempDir dir;
  SaveCoins(dir.path(), 500);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    int code = 0;
    {
      rlimit full{0, RLIM_INFINITY};
      setrlimit(RLIMIT_FSIZE, &full);
      StoreOpening opened = OpenSettingsStore(DataDirectory{dir.path(), ""});
      SettingsStore& store = *opened.store;
      if (store.State() != SaveState::kMemoryOnly) code |= 1;
      if (store.GetInt("CurrentCoin") != 500) code |= 2;  // the player keeps their progress
      store.SetInt("CurrentCoin", 800);
      if (store.RetryPending()) code |= 4;
      rlimit room{RLIM_INFINITY, RLIM_INFINITY};
      setrlimit(RLIMIT_FSIZE, &room);
      if (!store.RetryPending()) code |= 8;
      if (store.State() != SaveState::kSaving) code |= 16;
    }
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(OpenSettingsStore(DataDirectory{dir.path(), ""}).store->GetInt("CurrentCoin"), 800);
}

TEST(UnusableSave, ASecondGameNeverWritesOverTheFirstGamesSave) {
  TempDir dir;
  SaveCoins(dir.path(), 500);
  StoreOpening first = OpenSettingsStore(DataDirectory{dir.path(), ""});
  StoreOpening second = OpenSettingsStore(DataDirectory{dir.path(), ""});
  EXPECT_TRUE(second.in_use);
  EXPECT_EQ(second.store->State(), SaveState::kSaveInUse);
  EXPECT_EQ(second.store->GetInt("CurrentCoin"), 500);  // played on from the same progress
  second.store->SetInt("CurrentCoin", 9);
  first.store.reset();  // even once the first game has closed
  EXPECT_FALSE(second.store->RetryPending());
  EXPECT_TRUE(second.store->SavingFails());
  second.store.reset();
  EXPECT_EQ(OpenSettingsStore(DataDirectory{dir.path(), ""}).store->GetInt("CurrentCoin"), 500);
}

TEST(SettingsStoreGoodCopy, IsNotTakenFromAFileThatFailedAChecksumAtRead) {
  TempDir dir;
  MakeSave(dir.path());
  const std::string good = ReadFile(dir.path() / "settings.db.good");
  StoreOpening opened = OpenSettingsStore(DataDirectory{dir.path(), ""});
  ASSERT_TRUE(opened.store->persistent());
  opened.store->SetInt("CurrentLevel", 9);
  // The value changes under the open store, its checksum left as it was.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "settings.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "UPDATE entries SET value = '[0,3,6]' WHERE key = 'SkinCostGotLst'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  EXPECT_EQ(opened.store->GetText("SkinCostGotLst"), "");  // fails its checksum
  opened.store->SafePoint();
  EXPECT_EQ(ReadFile(dir.path() / "settings.db.good"), good);
}

TEST(DataDirectory, IsTheOwnersOnlyAndSoIsTheSaveWhateverTheUmask) {
  TempDir base;
  const mode_t before = umask(0);
  const DataDirectory dir = ResolveDataDirectory(base.path() / "a" / "skidlane");
  StoreOpening opened = OpenSettingsStore(dir);
  opened.store->SetInt("CurrentCoin", 1);
  opened.store->SafePoint();
  umask(before);
  ASSERT_EQ(dir.error, "");
  const auto mode = [](const fs::path& path) {
    return fs::status(path).permissions() & fs::perms::all;
  };
  EXPECT_EQ(mode(dir.path), fs::perms::owner_all);
  const fs::perms owner_rw = fs::perms::owner_read | fs::perms::owner_write;
  EXPECT_EQ(mode(dir.path / "settings.db"), owner_rw);
  EXPECT_EQ(mode(dir.path / "settings.db.good"), owner_rw);
  if (fs::exists(dir.path / "settings.db-journal")) {
    EXPECT_EQ(mode(dir.path / "settings.db-journal"), owner_rw);
  }
}

TEST(DataDirectory, ADanglingLinkIsNamedAsOne) {
  TempDir base;
  fs::create_symlink(base.path() / "gone", base.path() / "skidlane");
  const DataDirectory dir = ResolveDataDirectory(base.path() / "skidlane");
  EXPECT_THAT(dir.error, HasSubstr("is a link to " + (base.path() / "gone").string() +
                                   ", which does not exist"));
  EXPECT_THAT(dir.error, ::testing::Not(HasSubstr("File exists")));
}

}  // namespace
}  // namespace platform
