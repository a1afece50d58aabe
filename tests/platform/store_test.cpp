#include "platform/store/store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/store/sqlite_store.h"
#include "platform/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

std::unique_ptr<SettingsStore> OpenFile(const fs::path& file) {
  StoreOpening opened = OpenSettingsStoreFile(file);
  EXPECT_EQ(opened.notice, "");
  EXPECT_TRUE(opened.store->persistent());
  return std::move(opened.store);
}

// >> entries

struct TextCase {
  std::string key;
  std::string value;
};

const std::vector<TextCase>& TextCases() {
  static const std::vector<TextCase> cases = {
      {"SkinCostGotLst", "[0,3,5]"},
      {"empty", ""},
      {"quote'key\"", "it's \"quoted\""},
      {"x'); DROP TABLE entries; --", "'; DELETE FROM entries; --"},
      {"?1", "?2"},
      {"", "value under the empty key"},
      {std::string("nul\0inside", 10), std::string("a\0b", 3)},
      {"unicode", "IDEAL PARKING! ¡FÁCIL! 停车"},
      {"long", std::string(100000, 'x')},
  };
  return cases;
}

const std::vector<std::pair<std::string, int>>& IntCases() {
  static const std::vector<std::pair<std::string, int>> cases = {
      {"CurrentCoin", 1200}, {"zero", 0},      {"negative", -5},
      {"max", INT_MAX},      {"min", INT_MIN}, {"1; DROP TABLE entries", 7},
  };
  return cases;
}

TEST(SettingsStoreFile, SecondStoreReadsBackWhatTheFirstWrote) {
  TempDir dir;
  const fs::path file = dir.path() / "settings.db";
  {
    auto store = OpenFile(file);
    for (const auto& [key, value] : IntCases()) EXPECT_TRUE(store->SetInt(key, value)) << key;
    for (const TextCase& entry : TextCases()) EXPECT_TRUE(store->SetText(entry.key, entry.value));
    store->SetInt("overwritten", 1);
    store->SetInt("overwritten", 2);
  }
  auto reopened = OpenFile(file);
  for (const auto& [key, value] : IntCases()) EXPECT_EQ(reopened->GetInt(key), value) << key;
  for (const TextCase& entry : TextCases()) {
    EXPECT_TRUE(reopened->HasKey(entry.key)) << entry.key;
    EXPECT_EQ(reopened->GetText(entry.key), entry.value) << entry.key;
  }
  EXPECT_EQ(reopened->GetInt("overwritten"), 2);
}

// The listener hears every commit that reached the file (the browser writes its file system
// through to lasting storage there), a failed or in-memory write none.
TEST(SettingsStoreFile, TheCommitListenerHearsEveryCommitThatReachedTheFile) {
  TempDir dir;
  int heard = 0;
  SetCommitListener([&heard] { ++heard; });
  auto store = OpenFile(dir.path() / "settings.db");
  const int after_opening = heard;
  EXPECT_TRUE(store->SetInt("CurrentLevel", 3));
  EXPECT_TRUE(store->SetText("Quality", "low"));
  EXPECT_TRUE(store->DeleteKey("Quality"));
  EXPECT_EQ(heard - after_opening, 3);
  auto memory = OpenMemoryStore();
  memory->SetInt("CurrentLevel", 4);
  EXPECT_EQ(heard - after_opening, 3);
  SetCommitListener({});
  store->SetInt("CurrentLevel", 5);
  EXPECT_EQ(heard - after_opening, 3);
}

// The same rules hold on the file store and the in-memory one.
class SettingsStoreKinds : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    store_ = GetParam() ? OpenFile(dir_.path() / "settings.db") : OpenMemoryStore();
  }
  TempDir dir_;
  std::unique_ptr<SettingsStore> store_;
};

TEST_P(SettingsStoreKinds, MissingKeysReadAsAbsentOrEmpty) {
  EXPECT_EQ(store_->GetInt("CurrentLevel"), std::nullopt);
  EXPECT_EQ(store_->GetText("TrailGotLst"), "");
  EXPECT_FALSE(store_->HasKey("CurrentLevel"));
  EXPECT_TRUE(store_->DeleteKey("never stored"));
}

TEST_P(SettingsStoreKinds, AKeyHoldsOneEntryOfOneKind) {
  store_->SetInt("k", 5);
  EXPECT_EQ(store_->GetText("k"), "");
  store_->SetText("k", "5");
  EXPECT_EQ(store_->GetInt("k"), std::nullopt);
  EXPECT_EQ(store_->GetText("k"), "5");
  store_->SetText("empty", "");
  EXPECT_TRUE(store_->HasKey("empty"));
  EXPECT_TRUE(store_->SetText("default view", std::string_view{}));
  EXPECT_TRUE(store_->HasKey("default view"));
  EXPECT_EQ(store_->GetText("default view"), "");
}

TEST_P(SettingsStoreKinds, DeleteRemovesOneOrAll) {
  store_->SetInt("a", 1);
  store_->SetInt("b", 2);
  store_->SetText("c", "3");
  EXPECT_TRUE(store_->DeleteKey("a"));
  EXPECT_FALSE(store_->HasKey("a"));
  EXPECT_EQ(store_->GetInt("b"), 2);
  EXPECT_TRUE(store_->DeleteAll());
  EXPECT_FALSE(store_->HasKey("b"));
  EXPECT_FALSE(store_->HasKey("c"));
  EXPECT_TRUE(store_->Flush());
}

INSTANTIATE_TEST_SUITE_P(FileAndMemory, SettingsStoreKinds, ::testing::Bool(),
                         [](const auto& param_info) {
                           return param_info.param ? "File" : "Memory";
                         });

TEST(SettingsStoreFile, SqlInKeysAndValuesIsStoredLiterally) {
  TempDir dir;
  const fs::path file = dir.path() / "settings.db";
  const std::string key = "x'); DROP TABLE entries; --";
  const std::string value = "'); DELETE FROM entries; --";
  {
    auto store = OpenFile(file);
    store->SetInt("CurrentCoin", 10);
    store->SetText(key, value);
    store->SetInt(value, 11);
  }
  SqliteStore::Opening reopened = SqliteStore::Open(file);
  ASSERT_TRUE(reopened.store) << reopened.error;
  EXPECT_THAT(reopened.store->Keys(), ::testing::ElementsAre(value, "CurrentCoin", key));
  EXPECT_EQ(reopened.store->GetText(key), value);
  EXPECT_EQ(reopened.store->GetInt(value), 11);
  EXPECT_EQ(reopened.store->GetInt("CurrentCoin"), 10);
}

// >> damaged saves

struct Damage {
  const char* name;
  std::function<void(const fs::path& file)> make;
};

void FillStore(const fs::path& file) {
  auto opened = SqliteStore::Open(file);
  ASSERT_TRUE(opened.store);
  for (int i = 0; i < 200; ++i)
    opened.store->SetText("key" + std::to_string(i), std::string(300, 'v'));
  ASSERT_TRUE(opened.store->Flush());
}

const Damage kDamages[] = {
    {"Garbage",
     [](const fs::path& file) {
       WriteFile(file, "this is not a database, just some text\n");
       WriteFile(file.string() + "-wal", "stale log");
     }},
    {"ZeroedPages",
     [](const fs::path& file) {
       FillStore(file);
       std::string bytes = ReadFile(file);
       ASSERT_GT(bytes.size(), 3 * 4096u);
       for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
       WriteFile(file, bytes);
     }},
    {"TruncatedHeader",
     [](const fs::path& file) {
       FillStore(file);
       WriteFile(file, ReadFile(file).substr(0, 50));
     }},
};

void PrintTo(const Damage& damage, std::ostream* out) {
  *out << damage.name;
}

class DamagedSave : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedSave, IsMovedAsideKeptAndReportedOnce) {
  TempDir dir;
  const fs::path file = dir.path() / kSettingsFileName;
  GetParam().make(file);
  const std::string original = ReadFile(file);

  StoreOpening opened = OpenSettingsStore(DataDirectory{dir.path(), ""});
  ASSERT_TRUE(opened.store);
  EXPECT_TRUE(opened.store->persistent());
  EXPECT_THAT(opened.notice, HasSubstr("damaged"));
  ASSERT_FALSE(opened.moved_aside.empty());
  EXPECT_THAT(opened.notice, HasSubstr(opened.moved_aside.string()));
  EXPECT_THAT(opened.moved_aside.filename().string(),
              ::testing::StartsWith("settings.db.damaged-"));
  EXPECT_EQ(ReadFile(opened.moved_aside), original);
  EXPECT_FALSE(fs::exists(file.string() + "-wal") &&
               ReadFile(file.string() + "-wal") == "stale log");

  EXPECT_EQ(opened.store->GetText("key1"), "");
  EXPECT_TRUE(opened.store->SetInt("CurrentCoin", 3));
  opened.store.reset();

  StoreOpening again = OpenSettingsStore(DataDirectory{dir.path(), ""});
  EXPECT_EQ(again.notice, "");
  EXPECT_EQ(again.store->GetInt("CurrentCoin"), 3);
  EXPECT_TRUE(fs::exists(opened.moved_aside));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedSave, ::testing::ValuesIn(kDamages),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(DamagedSave, SecondDamageInTheSameSecondGetsItsOwnName) {
  TempDir dir;
  const fs::path file = dir.path() / kSettingsFileName;
  WriteFile(file, "first garbage");
  StoreOpening first = OpenSettingsStoreFile(file);
  first.store.reset();
  WriteFile(file, "second garbage");
  StoreOpening second = OpenSettingsStoreFile(file);
  ASSERT_FALSE(first.moved_aside.empty());
  ASSERT_FALSE(second.moved_aside.empty());
  EXPECT_NE(first.moved_aside, second.moved_aside);
  EXPECT_EQ(ReadFile(first.moved_aside), "first garbage");
  EXPECT_EQ(ReadFile(second.moved_aside), "second garbage");
}

// >> unwritable places

TEST(UnwritableData, FallsBackToMemoryAndSaysSo) {
  TempDir dir;
  WriteFile(dir.path() / "plain-file", "x");
  fs::create_directories(dir.path() / "dir-as-save" / kSettingsFileName);
  struct Case {
    const char* name;
    std::function<StoreOpening()> open;
  };
  const Case cases[] = {
      {"directory under a regular file",
       [&] { return OpenSettingsStore(ResolveDataDirectory(dir.path() / "plain-file" / "sub")); }},
      {"save path under a regular file",
       [&] { return OpenSettingsStoreFile(dir.path() / "plain-file" / "settings.db"); }},
      {"save path is a directory",
       [&] {
         return OpenSettingsStore(DataDirectory{dir.path() / "dir-as-save", ""});
       }},
      {"no data directory", [] { return OpenSettingsStore(DataDirectory{}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreOpening opened = c.open();
    ASSERT_TRUE(opened.store);
    EXPECT_FALSE(opened.store->persistent());
    EXPECT_THAT(opened.notice, HasSubstr("in memory"));
    EXPECT_TRUE(opened.moved_aside.empty());
    EXPECT_EQ(opened.store->State(), SaveState::kMemoryOnly);
    EXPECT_FALSE(opened.store->SetInt("CurrentCoin", 9));  // not written: held in memory
    EXPECT_EQ(opened.store->GetInt("CurrentCoin"), 9);
    EXPECT_TRUE(opened.store->SavingFails());
  }
  EXPECT_EQ(ReadFile(dir.path() / "plain-file"), "x");
  EXPECT_TRUE(fs::is_directory(dir.path() / "dir-as-save" / kSettingsFileName));
}

// >> data directory

class DataDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Save("HOME", home_);
    Save("XDG_DATA_HOME", xdg_);
  }
  void TearDown() override {
    Restore("HOME", home_);
    Restore("XDG_DATA_HOME", xdg_);
  }
  static void Save(const char* name, std::optional<std::string>& slot) {
    if (const char* value = std::getenv(name)) slot = value;
  }
  static void Restore(const char* name, const std::optional<std::string>& slot) {
    if (slot) {
      setenv(name, slot->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::optional<std::string> home_;
  std::optional<std::string> xdg_;
  TempDir dir_;
};

TEST_F(DataDirectoryTest, OverrideThenXdgThenHome) {
  const fs::path home = dir_.path() / "home";
  const fs::path xdg = dir_.path() / "xdg";
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", xdg.c_str(), 1);

  DataDirectory chosen = ResolveDataDirectory(dir_.path() / "override" / "deep");
  EXPECT_EQ(chosen.path, dir_.path() / "override" / "deep");
  EXPECT_EQ(chosen.error, "");
  EXPECT_TRUE(fs::is_directory(chosen.path));

  EXPECT_EQ(ResolveDataDirectory(std::nullopt).path, xdg / "skidlane");
  EXPECT_TRUE(fs::is_directory(xdg / "skidlane"));

  // A relative XDG_DATA_HOME is invalid and ignored.
  setenv("XDG_DATA_HOME", "relative/path", 1);
  EXPECT_EQ(ResolveDataDirectory(std::nullopt).path, home / ".local" / "share" / "skidlane");
  unsetenv("XDG_DATA_HOME");
  DataDirectory from_home = ResolveDataDirectory(std::nullopt);
  EXPECT_EQ(from_home.path, home / ".local" / "share" / "skidlane");
  EXPECT_TRUE(fs::is_directory(from_home.path));
}

TEST_F(DataDirectoryTest, DirectoryThatCannotBeCreatedIsReported) {
  WriteFile(dir_.path() / "file", "x");
  DataDirectory dir = ResolveDataDirectory(dir_.path() / "file" / "skidlane");
  EXPECT_THAT(dir.error, HasSubstr("cannot create"));
  dir = ResolveDataDirectory(dir_.path() / "file");
  EXPECT_THAT(dir.error, HasSubstr((dir_.path() / "file").string()));
}

// >> durability: a set that returned survives SIGKILL

// The child acknowledges each value on the pipe after SetInt and SetText have returned.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int first, int ack_fd) {
  SqliteStore::Opening opened = SqliteStore::Open(file);
  if (!opened.store) _exit(2);
  for (int value = first;; ++value) {
    if (!opened.store->SetInt("CurrentCoin", value)) _exit(3);
    if (!opened.store->SetText("CoinLst", "[" + std::to_string(value) + "]")) _exit(3);
    if (write(ack_fd, &value, sizeof value) != sizeof value) _exit(4);
  }
}

TEST(SettingsStoreDurability, AcknowledgedValueSurvivesSigkill) {
  TempDir dir;
  const fs::path file = dir.path() / "settings.db";
  std::mt19937 random(20261223);
  int stored = 0;
  for (int trial = 0; trial < 30; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteUntilKilled(file, stored + 1, fds[1]);
    }
    close(fds[1]);

    const int wanted = std::uniform_int_distribution<int>(1, 25)(random);
    int acknowledged = 0;
    int value = 0;
    for (int count = 0; count < wanted && read(fds[0], &value, sizeof value) == sizeof value;
         ++count) {
      acknowledged = value;
    }
    kill(child, SIGKILL);
    // Acknowledgements already in the pipe count too.
    while (read(fds[0], &value, sizeof value) == sizeof value) acknowledged = value;
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    ASSERT_GT(acknowledged, stored);

    SqliteStore::Opening reopened = SqliteStore::Open(file);
    ASSERT_TRUE(reopened.store) << reopened.error;
    EXPECT_EQ(reopened.store->CheckIntegrity(), "ok");
    const std::optional<int> coins = reopened.store->GetInt("CurrentCoin");
    ASSERT_TRUE(coins.has_value());
    // At most the one set in flight when the signal came may have landed beyond the last ack.
    EXPECT_GE(*coins, acknowledged);
    EXPECT_LE(*coins, acknowledged + 1);
    const std::string list = reopened.store->GetText("CoinLst");
    EXPECT_TRUE(list == "[" + std::to_string(*coins) + "]" ||
                list == "[" + std::to_string(*coins - 1) + "]")
        << list;
    stored = *coins;
  }
}

}  // namespace
}  // namespace platform
