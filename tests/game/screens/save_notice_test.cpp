// The strip that tells the player about the save: once after a damaged save was restored, and
// for as long as progress cannot be written.
#include "game/screens/save_notice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/services/services.h"
#include "platform/store/sqlite_store.h"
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

}  // namespace
