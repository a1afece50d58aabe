// The strip that tells the player about the save: once after a damaged save was restored, and
// for as long as progress cannot be written.
#include "game/screens/save_notice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/app/game_app.h"
#include "game/screens/game_ui_manager.h"
#include "platform/backends/headless/headless.h"
#include "platform/core/log.h"
#include "platform/services/services.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store.h"
#include "platform/temp_dir.h"
#include "platform/ui/ui.h"
#include "support/game_harness.h"

namespace {

using skidlane::SaveNotice;
using ::testing::HasSubstr;
using testing_support::GameHarness;

// A store whose device refuses writes while `failing`: sets stay pending, as on a full disk.
class FlakyStore final : public platform::SettingsStore {
 public:
  std::optional<int> GetInt(std::string_view key) const override { return inner_->GetInt(key); }
  std::string GetText(std::string_view key) const override { return inner_->GetText(key); }
  bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
  bool SetInt(std::string_view key, int value) override {
    inner_->SetInt(key, value);
    pending_ = failing;
    return !failing;
  }
  bool SetText(std::string_view key, std::string_view value) override {
    inner_->SetText(key, value);
    pending_ = failing;
    return !failing;
  }
  bool DeleteKey(std::string_view key) override { return inner_->DeleteKey(key); }
  bool DeleteAll() override { return inner_->DeleteAll(); }
  bool Flush() override { return !pending_; }
  bool persistent() const override { return true; }
  bool SavingFails() const override { return pending_; }
  bool RetryPending() override {
    ++retries;
    pending_ = pending_ && failing;
    return !pending_;
  }

  bool failing = false;
  int retries = 0;

 private:
  std::unique_ptr<platform::SqliteStore> inner_ = platform::SqliteStore::OpenInMemory();
  bool pending_ = false;
};

class SaveNoticeTest : public ::testing::Test {
 protected:
  GameHarness game{"Fixture_One"};
  SaveNotice& notice = *game.GetEngine().FindComponent<SaveNotice>();
  // The label is in the canvas's draw list, with an area, and the strip behind it.
  bool Drawn() {
    bool label = false, strip = false;
    for (const platform::ui::UiDrawItem& item :
         game.GetEngine().System<platform::ui::UiSystem>().DrawList()) {
      label = label || (item.text == notice.label && !item.rect.Empty());
      strip = strip || item.object == &notice.Object();
    }
    return label && strip;
  }
};

TEST_F(SaveNoticeTest, ADamagedSaveIsToldOnceInPlainWords) {
  EXPECT_EQ(notice.Shown(), "");
  EXPECT_FALSE(Drawn());
  platform::Services::Of(game.GetEngine()).SetStoreNotice("save_restored");
  game.Run().Frames(1);
  EXPECT_THAT(notice.Shown(), HasSubstr("restored from the last good copy"));
  EXPECT_TRUE(Drawn());
  game.Run().Seconds(SaveNotice::kShowSeconds + 0.5f);
  EXPECT_EQ(notice.Shown(), "");
  EXPECT_FALSE(Drawn());
  game.Run().Seconds(1);
  EXPECT_EQ(notice.Shown(), "");  // once

  platform::Services::Of(game.GetEngine()).SetStoreNotice("save_lost");
  game.Run().Frames(1);
  EXPECT_THAT(notice.Shown(), HasSubstr("could not be restored"));
}

TEST_F(SaveNoticeTest, ANoticeWaitingWhenTheStripIsBuiltIsDrawn) {
  // The program sets the notice before it builds the scene.
  platform::Services::Of(game.GetEngine()).SetStoreNotice("save_restored");
  notice.Object().SetActive(false);
  SaveNotice& fresh = SaveNotice::AddTo(*notice.Object().Parent());
  game.Run().Frames(1);
  bool drawn = false;
  for (const platform::ui::UiDrawItem& item :
       game.GetEngine().System<platform::ui::UiSystem>().DrawList())
    drawn = drawn || (item.text == fresh.label && !item.text->text.empty());
  EXPECT_TRUE(drawn);
}

TEST_F(SaveNoticeTest, ShowsWhileSavingFailsRetriesAndClearsWhenSavingWorks) {
  auto owned = std::make_unique<FlakyStore>();
  FlakyStore& store = *owned;
  platform::Services::Of(game.GetEngine()).SetStore(std::move(owned));
  store.failing = true;
  store.SetInt("CurrentCoin", 1700);
  game.Run().Frames(1);
  EXPECT_THAT(notice.Shown(), HasSubstr("cannot be saved"));
  EXPECT_TRUE(Drawn());
  game.Run().Seconds(5);
  EXPECT_GE(store.retries, 2);  // every few seconds, not every frame
  EXPECT_LE(store.retries, 4);
  EXPECT_THAT(notice.Shown(), HasSubstr("cannot be saved"));
  store.failing = false;  // space again: the next retry writes and the strip goes
  game.Run().Seconds(SaveNotice::kRetrySeconds + 0.1f);
  EXPECT_FALSE(store.SavingFails());
  EXPECT_EQ(notice.Shown(), "");
  EXPECT_FALSE(Drawn());
}

// >> the game as the program builds it

// The program's order: services, the process-wide objects, the loading scene, and frames until
// the game scene has taken over.
class ProgramScene {
 public:
  explicit ProgramScene(std::unique_ptr<platform::SettingsStore> store, std::string notice = {}) {
    run_.SetScreenSize({1080, 1920});
    platform::Services& services = platform::Services::Of(engine_);
    if (store) services.SetStore(std::move(store));
    if (!notice.empty()) services.SetStoreNotice(notice);
    skidlane::BuildPersistentObjects(engine_);
    EXPECT_TRUE(skidlane::BuildLoadingScene(engine_));
    for (int frame = 0; frame < 60 && !skidlane::GameUIManager::Instance(); ++frame) run_.Frame();
    run_.Frames(2);
  }
  platform::Engine& GetEngine() { return engine_; }
  platform::HeadlessRunner& Run() { return run_; }
  SaveNotice* Notice() { return engine_.FindComponent<SaveNotice>(); }
  // The strip's words as drawn this frame; empty when it is not drawn.
  std::string DrawnText() {
    SaveNotice* notice = Notice();
    if (!notice) return {};
    for (const platform::ui::UiDrawItem& item : platform::ui::DrawList(engine_))
      if (item.text == notice->label && !item.rect.Empty()) return item.text->text;
    return {};
  }

 private:
  // The game switches the log off while it runs; once the engine is gone (members leave in
  // reverse order), the tests after this one get it back as it was.
  struct LogRestore {
    bool was = platform::Log::Enabled();
    ~LogRestore() { platform::Log::SetEnabled(was); }
  } log_restore_;
  platform::Engine engine_;
  platform::HeadlessRunner run_{engine_};
};

struct ProgramCase {
  const char* name;
  std::string notice;  // what the opening of the save reported
  std::function<std::unique_ptr<platform::SettingsStore>(const std::filesystem::path& dir)> store;
  const char* says;
};

TEST(SaveNoticeInTheProgram, IsDrawnOverTheGameSceneTheLoadingSceneBuilds) {
  const ProgramCase cases[] = {
      {"restored", "save_restored", nullptr, "restored from the last good copy"},
      {"lost", "save_lost", nullptr, "could not be restored"},
      {"cannot save",
       {},
       [](const std::filesystem::path&) -> std::unique_ptr<platform::SettingsStore> {
         auto store = std::make_unique<FlakyStore>();
         store->failing = true;
         store->SetInt("CurrentCoin", 10);
         return store;
       },
       "cannot be saved right now"},
      {"memory only",
       {},
       [](const std::filesystem::path& dir) {
         testing_support::WriteFile(dir / "skidlane", "a file where the folder goes");
         return platform::OpenSettingsStore(platform::ResolveDataDirectory(dir / "skidlane")).store;
       },
       "kept in memory only"},
  };
  for (const ProgramCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    ProgramScene program(c.store ? c.store(dir.path()) : nullptr, c.notice);
    ASSERT_NE(skidlane::GameUIManager::Instance(), nullptr);
    ASSERT_NE(program.Notice(), nullptr) << "the game scene has no save notice";
    EXPECT_THAT(program.DrawnText(), HasSubstr(c.says));
  }
}

TEST(SaveNoticeInTheProgram, MemoryOnlyStaysWhileTrueAndGoesOnceEverythingIsSaved) {
  testing_support::TempDir base;
  const std::filesystem::path dir = base.path() / "skidlane";
  testing_support::WriteFile(dir, "a file where the folder goes");
  ProgramScene program(platform::OpenSettingsStore(platform::ResolveDataDirectory(dir)).store);
  platform::SettingsStore& store = platform::Services::Of(program.GetEngine()).GetStore();
  store.SetInt("CurrentCoin", 321);
  program.Run().Seconds(6);
  EXPECT_THAT(program.DrawnText(), HasSubstr("kept in memory only"));
  EXPECT_THAT(SaveNotice::UnsavedAtExit(program.GetEngine()), HasSubstr("could not be saved"));

  std::filesystem::remove(dir);  // the folder can be made now
  program.Run().Seconds(SaveNotice::kRetrySeconds + 0.5f);
  EXPECT_EQ(program.DrawnText(), "");
  EXPECT_EQ(store.State(), platform::SaveState::kSaving);
  EXPECT_EQ(SaveNotice::UnsavedAtExit(program.GetEngine()), "");
  platform::SqliteStore::Opening saved =
      platform::SqliteStore::OpenReadOnly(dir / platform::kSettingsFileName);
  ASSERT_TRUE(saved.store) << saved.error;
  EXPECT_EQ(saved.store->GetInt("CurrentCoin"), 321);
}

TEST(SaveNoticeInTheProgram, AtExitUnsavedProgressGetsOneMoreTry) {
  auto owned = std::make_unique<FlakyStore>();
  FlakyStore& store = *owned;
  ProgramScene program(std::move(owned));
  store.failing = true;
  store.SetInt("CurrentCoin", 10);
  const int before = store.retries;
  EXPECT_THAT(SaveNotice::UnsavedAtExit(program.GetEngine()),
              HasSubstr("lost when the game closes"));
  EXPECT_EQ(store.retries, before + 1);
  store.failing = false;
  EXPECT_EQ(SaveNotice::UnsavedAtExit(program.GetEngine()), "");  // the last try wrote it
  EXPECT_FALSE(store.SavingFails());
}

}  // namespace
