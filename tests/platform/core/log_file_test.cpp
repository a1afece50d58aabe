// The log on disk: each run's stderr in skidlane.log, the runs before it rotated, and the last
// line before a crash kept. Each run is a child process (gtest's threadsafe death tests start the
// test binary afresh), as each run of the game is.
#include "platform/core/log_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

using namespace platform;
namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each run starts the test afresh in a new process: the folder is the first process's.
    if (const char* inherited = std::getenv("SKIDLANE_LOG_TEST_DIR")) {
      dir_ = inherited;
      return;
    }
    owner_ = true;
    dir_ = fs::temp_directory_path() / ("skidlane_log_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    setenv("SKIDLANE_LOG_TEST_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    if (!owner_) return;
    unsetenv("SKIDLANE_LOG_TEST_DIR");
    fs::remove_all(dir_);
  }

  // One run that writes `line` to stderr and ends normally, or by a crash.
  void Run(const std::string& line, bool crash) {
    const auto run = [&] {
      if (!StartLogFile(dir_, 3)) std::_Exit(3);
      std::fprintf(stderr, "%s\n", line.c_str());
      if (crash) std::abort();
      std::exit(0);
    };
    if (crash)
      EXPECT_EXIT(run(), ::testing::KilledBySignal(SIGABRT), line);
    else
      EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), line);  // the terminal still sees it
  }

  fs::path dir_;
  bool owner_ = false;
};

TEST_F(LogFile, EachRunHasItsFileTheLastThreeAreKeptAndACrashLosesNothing) {
  for (int run = 1; run <= 4; ++run) Run("run " + std::to_string(run), /*crash=*/run == 4);
  // The crashed run's copier finishes on its own after the crash.
  for (int tries = 0; tries < 500 && Read(dir_ / "skidlane.log").empty(); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(Read(dir_ / "skidlane.log"), "run 4\n");
  EXPECT_EQ(Read(dir_ / "skidlane.1.log"), "run 3\n");
  EXPECT_EQ(Read(dir_ / "skidlane.2.log"), "run 2\n");
  EXPECT_FALSE(fs::exists(dir_ / "skidlane.3.log"));
}

TEST(LogState, FolderFollowsXdgStateHomeElseHome) {
  const fs::path base = fs::temp_directory_path() / ("skidlane_state_" + std::to_string(getpid()));
  const char* old_state = std::getenv("XDG_STATE_HOME");
  const char* old_home = std::getenv("HOME");
  const std::string saved_state = old_state ? old_state : "", saved_home = old_home ? old_home : "";
  struct Case {
    const char* name;
    const char* state;  // null: unset
    fs::path expected;
  };
  const Case cases[] = {
      {"absolute XDG_STATE_HOME", "/", {}},
      {"relative XDG_STATE_HOME is ignored", "relative/state", base / ".local/state/skidlane"},
      {"unset", nullptr, base / ".local/state/skidlane"},
  };
  setenv("HOME", base.c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path expected = c.expected;
    if (c.state && fs::path(c.state).is_absolute()) {
      const fs::path state = base / "state";
      setenv("XDG_STATE_HOME", state.c_str(), 1);
      expected = state / "skidlane";
    } else if (c.state) {
      setenv("XDG_STATE_HOME", c.state, 1);
    } else {
      unsetenv("XDG_STATE_HOME");
    }
    Result<fs::path> folder = StateDirectory();
    ASSERT_TRUE(folder) << folder.error();
    EXPECT_EQ(*folder, expected);
    EXPECT_TRUE(fs::is_directory(*folder));
  }
  if (old_state)
    setenv("XDG_STATE_HOME", saved_state.c_str(), 1);
  else
    unsetenv("XDG_STATE_HOME");
  if (old_home)
    setenv("HOME", saved_home.c_str(), 1);
  else
    unsetenv("HOME");
  fs::remove_all(base);
}

}  // namespace
