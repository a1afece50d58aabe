// The saved state across processes: what one process stores through the model, the next one
// reads back from the same SQLite file, even when the first is killed mid-game.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/services/services.h"
#include "platform/store/sqlite_store.h"
#include "platform/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::Engine;
using platform::Services;
using skidlane::ApplicationModel;

// Every saved value of the running game's model, in one line.
std::string Snapshot() {
  using M = ApplicationModel;
  std::string line;
  const auto add = [&](const char* key, const std::string& value) {
    line += std::string(key) + "=" + value + " ";
  };
  add("CurrentLevel", std::to_string(M::CurrentLevel()));
  add("IsMusicOn", std::to_string(M::IsMusicOn()));
  add("IsVibrated", std::to_string(M::IsVibrated()));
  add("CurrentSkinId", std::to_string(M::CurrentSkinId()));
  add("CurrentTrailId", std::to_string(M::CurrentTrailId()));
  add("SkinCostGotLst", M::ListText(M::SkinCostGotLst()));
  add("CurrentSkinProgress", std::to_string(M::CurrentSkinProgress()));
  add("SkinProgressGotLst", M::ListText(M::SkinProgressGotLst()));
  add("SkinSceneGotLst", M::ListText(M::SkinSceneGotLst()));
  add("SkinJingXiGotLst", M::ListText(M::SkinJingXiGotLst()));
  add("CurrentCoin", std::to_string(M::CurrentCoin()));
  add("TrailGotLst", M::ListText(M::TrailGotLst()));
  add("CurrentSkinProgressAdd", std::to_string(M::CurrentSkinProgressAdd()));
  return line;
}

// The engine of one process, saving to `file`; the child exits at once when it cannot.
bool UseSaveFile(Engine& engine, const fs::path& file) {
  platform::StoreOpening opened = platform::OpenSettingsStoreFile(file);
  // A notice or a store that does not persist counts as failure, since a test about reading back
  // from disk would otherwise run on a store that keeps nothing there.
  if (!opened.notice.empty() || !opened.store->persistent()) return false;
  Services::Of(engine).SetStore(std::move(opened.store));
  return true;
}

// Moves the saved values off their starting state. The coins run 5000 - 1500 - 1800 = 1700,
// thirteen NextLevel calls give level 13, and the last trail added, 2, ends up as the current one.
void PlayALittle() {
  using M = ApplicationModel;
  M::ObtainCoin(5000);
  M::AddCostSkin(3);
  M::ConsumeCoin(1500);
  M::AddCostSkin(7);
  M::ConsumeCoin(1800);
  M::AddTrail(4);
  M::AddTrail(2);
  M::AddProgressSkin(101);
  M::AddSceneSkin(205);
  M::AddJingXiSkin(303);
  for (int i = 0; i < 13; ++i) M::NextLevel();
  M::SkinProgressAdd();
  M::SkinProgressAdd();
  M::SkinProgressAdd(20);
  // The adds before this reset leave no trace in the expected progress: the single add after it
  // makes 20, the same as the stored step.
  M::RestSkinProgress();
  M::SkinProgressAdd();
  M::ChangeMusic();
  M::ChangeVibrate();
  M::ChangeSkin(205);
}

TEST(SavedStateAcrossProcesses, NextProcessReadsBackExactlyWhatTheFirstStored) {
  testing_support::TempDir dir;
  const fs::path file = dir.path() / platform::kSettingsFileName;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    int code = 0;
    {
      Engine engine;
      // _exit ends the child without running the destructors it inherited from the parent's stack,
      // the TempDir's among them, and without going back into the test runner.
      if (!UseSaveFile(engine, file)) _exit(2);
      PlayALittle();
      const std::string line = Snapshot();
      if (write(fds[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) code = 3;
    }
    _exit(code);
  }
  // The parent has to close its own copy of the write end, or the read loop would wait for an end
  // of file that does not come.
  close(fds[1]);
  std::string stored;
  char buffer[4096];
  // A pipe may hand the line over in pieces, so reading goes on until 0 marks that the child has
  // closed its end.
  for (ssize_t count; (count = read(fds[0], buffer, sizeof buffer)) > 0;)
    stored.append(buffer, count);
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Exit code 2 means the save file could not be used, 3 that the line was not written whole.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;

  EXPECT_EQ(stored,
            "CurrentLevel=13 IsMusicOn=0 IsVibrated=0 CurrentSkinId=205 CurrentTrailId=2 "
            "SkinCostGotLst=[0,3,7] CurrentSkinProgress=20 SkinProgressGotLst=[101] "
            "SkinSceneGotLst=[205] SkinJingXiGotLst=[303] CurrentCoin=1700 TrailGotLst=[0,4,2] "
            "CurrentSkinProgressAdd=20 ");
  Engine engine;
  ASSERT_TRUE(UseSaveFile(engine, file));
  // This engine is built after the child has ended and shares no memory with it, so the values
  // come from the file.
  EXPECT_EQ(Snapshot(), stored);
  EXPECT_EQ(ApplicationModel::JingXiLevel(), 14);
  EXPECT_EQ(ApplicationModel::GetCurrentSkinCost(), 1800);
}

// >> durability: an ObtainCoin that returned survives SIGKILL

[[noreturn]] void CollectCoinsUntilKilled(const fs::path& file, int ack_fd) {
  Engine engine;
  if (!UseSaveFile(engine, file)) _exit(2);
  for (;;) {
    // The total goes into the pipe after ObtainCoin has returned, so a number the parent reads
    // stands for a finished call.
    ApplicationModel::ObtainCoin(1);
    const int coins = ApplicationModel::CurrentCoin();
    if (write(ack_fd, &coins, sizeof coins) != sizeof coins) _exit(4);
  }
}

TEST(SavedStateAcrossProcesses, CoinsWhoseObtainReturnedSurviveSigkill) {
  testing_support::TempDir dir;
  const fs::path file = dir.path() / platform::kSettingsFileName;
  std::mt19937 random(20261224);
  int stored = 0;
  for (int trial = 0; trial < 12; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      CollectCoinsUntilKilled(file, fds[1]);
    }
    close(fds[1]);

    // Waits for 1 to 25 acknowledgements, so the kill lands at a different depth of the saving
    // from trial to trial.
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
    // A child that left by itself with 2 or 4 fails here, because then no kill took place during
    // the saving.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    // Each child starts from what the previous one left, read through the model.
    ASSERT_GT(acknowledged, stored);

    {
      // The inner block closes this connection before the engine opens the same file.
      platform::SqliteStore::Opening reopened = platform::SqliteStore::Open(file);
      ASSERT_TRUE(reopened.store) << reopened.error;
      EXPECT_EQ(reopened.store->CheckIntegrity(), "ok");
    }
    Engine engine;
    ASSERT_TRUE(UseSaveFile(engine, file));
    // At most the one ObtainCoin in flight when the signal came may have landed beyond the ack.
    EXPECT_GE(ApplicationModel::CurrentCoin(), acknowledged);
    // With 17 acknowledged, 17 and 18 pass; 16 would be a lost coin, and 19 is more than one
    // unfinished call could add.
    EXPECT_LE(ApplicationModel::CurrentCoin(), acknowledged + 1);
    stored = ApplicationModel::CurrentCoin();
  }
}

}  // namespace
