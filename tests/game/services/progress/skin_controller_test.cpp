/*
 * Checks that process-wide objects outlive scene changes, that a second SkinController gives way
 * to the first, and that trail pictures are found by index. Each test builds its own Engine and
 * then works through the components' static Instance() calls, so the components have to be created
 * before Instance() is asked. Removal is checked after a Frame, which gives the engine the chance
 * to clear out destroyed objects.
 */
#include "game/services/progress/skin_controller.h"

#include <gtest/gtest.h>

#include "game/app/game_app.h"
#include "game/services/ab_test_utils.h"
#include "game/services/audio_manager.h"
#include "game/services/event_log_manager.h"
#include "game/services/event_manager.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/services/services.h"

namespace {

using platform::Engine;
using skidlane::SkinController;

TEST(SkinControllerTest, FirstControllerStaysAndALaterOneRemovesItsObject) {
  Engine engine;
  platform::SceneObject& first = engine.CreateObject("SkinController");
  auto& controller = first.AddComponent<SkinController>();
  platform::SceneObject& second = engine.CreateObject("SkinController (new scene)");
  second.AddComponent<SkinController>();
  // A Ref turns false when its object is destroyed, which a plain pointer could not show.
  const platform::Ref<platform::SceneObject> later = &second;
  EXPECT_EQ(SkinController::Instance(), &controller);
  engine.Frame(0.02f);
  EXPECT_FALSE(later);
  engine.UnloadScene();
  engine.Frame(0.02f);
  EXPECT_EQ(SkinController::Instance(), &controller);
  EXPECT_TRUE(first.Persistent());
}

TEST(SkinControllerTest, TrailSpritesByIdStopAtTheLastIcon) {
  Engine engine;
  auto made = platform::Resources::ParseTemplate(
      R"({"name": "SkinController", "components": [{"type": "SkinController", "trails":
         ["ui/trails/Trail_1", "ui/trails/Trail_2", "ui/trails/Trail_3", "ui/trails/Trail_4",
          "ui/trails/Trail_5", "ui/trails/Trail_6", "ui/trails/Trail_7", "ui/trails/Trail_8",
          "ui/trails/Trail_9"]}]})",
      "test");
  ASSERT_TRUE(made.ok()) << made.error();
  auto built = engine.Instantiate(*made, nullptr, "test");
  ASSERT_TRUE(built.ok()) << built.error();
  SkinController* controller = SkinController::Instance();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->GetTrailSpriteById(0), "ui/trails/Trail_1");
  EXPECT_EQ(controller->GetTrailSpriteById(4), "ui/trails/Trail_5");
  EXPECT_EQ(controller->GetTrailSpriteById(8), "ui/trails/Trail_9");
  // Nine icons have indices 0 to 8, so 12 falls back to the last one.
  EXPECT_EQ(controller->GetTrailSpriteById(12), "ui/trails/Trail_9");
  // With no icons there is no last one to fall back to, and the answer is an empty name.
  controller->trails.clear();
  EXPECT_EQ(controller->GetTrailSpriteById(3), "");
}

TEST(PersistentObjects, EveryProcessWideComponentIsBuiltAndSurvivesSceneChanges) {
  Engine engine;
  skidlane::BuildPersistentObjects(engine);
  engine.CreateObject("Scene object");
  engine.Frame(0.02f);
  engine.UnloadScene();
  engine.Frame(0.02f);
  EXPECT_NE(skidlane::EventManager::Instance(), nullptr);
  EXPECT_NE(skidlane::AudioManager::Instance(), nullptr);
  EXPECT_NE(skidlane::EventLogManager::Instance(), nullptr);
  EXPECT_NE(SkinController::Instance(), nullptr);
  EXPECT_NE(skidlane::ABTestUtils::Instance(), nullptr);
  EXPECT_EQ(engine.FindObject("Scene object"), nullptr);
  // Five roots for the components asked for above plus the two named here make 7; the plain scene
  // object is already gone.
  EXPECT_EQ(engine.Roots().size(), 7u);  // with the scene loader and the rating request
  EXPECT_TRUE(platform::Services::Of(engine).GetStore().HasKey("variant_name"));
}

}  // namespace
