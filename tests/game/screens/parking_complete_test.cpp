// The praise pop-up over the in-game screen: a translated word that rises and fades in 0.9 s.
#include "game/screens/parking_complete.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/screens/game_ui_manager.h"
#include "platform/services/services.h"
#include "platform/ui/ui.h"
#include "support/game_harness.h"

using skidlane::GameUIManager;
using skidlane::ParkingComplete;
using UIType = GameUIManager::UIType;

namespace {

TEST(ParkingComplete, ATranslatedPraiseRisesFadesAndIgnoresShowsWhileItRuns) {
  testing_support::GameHarness game("Fixture_One");
  platform::Services::Of(game.GetEngine()).SetLocaleChooser([] { return std::string("de"); });
  auto& praise = *game.GetEngine().FindComponent<ParkingComplete>(true);
  platform::SceneObject& text = praise.completeText->Object();
  std::set<std::string> translated;
  // Looked up after the locale is chosen, so the set holds the words for "de". Each key needs an
  // entry, because the result is dereferenced unchecked.
  for (const std::string& key : praise.textLst)
    translated.insert(*platform::Services::Of(game.GetEngine()).GetTranslations().Lookup(key));
  // If the locale were ignored, the pop-up and the set above would still agree in another
  // language. Seeing one of these words at least once rules that out.
  const std::set<std::string> german_only = {"EINFACH!", "ERSTKLASSIG!", "RISKANT!", "FANTASTISCH!",
                                             "SPITZE!"};
  bool saw_german = false;
  // A fixed seed makes the twelve shows draw the same words on each run.
  game.GetEngine().GetRandom().Seed(7);
  for (int show = 0; show < 12; ++show) {
    GameUIManager::Instance()->ShowPopUp(UIType::_PARKINGCOMPLETE);
    ASSERT_TRUE(praise.m_SelfShowed);
    saw_german = saw_german || german_only.count(praise.completeText->text) > 0;
    EXPECT_EQ(translated.count(praise.completeText->text), 1u) << praise.completeText->text;
    const std::string first = praise.completeText->text;
    game.Run().Seconds(0.3f);
    // Besides keeping the word, this show must not restart the clock: a restart at 0.3 s would
    // leave the pop-up only 0.65 s into its run at the 0.95 s check below, so it would still be
    // showing.
    GameUIManager::Instance()->ShowPopUp(UIType::_PARKINGCOMPLETE);  // still running: ignored
    EXPECT_EQ(praise.completeText->text, first);
    game.Run().Seconds(0.3f);
    EXPECT_GT(text.GetTransform().LocalPosition().y, 100);  // about 128 after 0.6 s
    game.Run().Seconds(0.25f);
    EXPECT_LT(praise.completeText->color.a, 0.5f);
    game.Run().Seconds(0.1f);  // 0.95 s: over
    EXPECT_FALSE(praise.m_SelfShowed);
    EXPECT_FALSE(praise.Object().ActiveSelf());
    // The text keeps its end pose while hidden, so each new show has to start the rise over.
    EXPECT_NEAR(text.GetTransform().LocalPosition().y, 164, 1);
    EXPECT_NEAR(text.GetTransform().LocalScale().x, 1.2f, 1e-3);
  }
  EXPECT_TRUE(saw_german);
}

}  // namespace
