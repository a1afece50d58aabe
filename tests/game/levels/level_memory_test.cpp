// A long game holds nothing per level: rounds through the shipped levels (every scene, the
// boss levels among them) end on the same figures, and the templates read at start-up leave
// the cache once they are no longer loaded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/gameplay/game_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/analytics/analytics.h"
#include "platform/audio/audio.h"
#include "platform/core/memory_stats.h"
#include "platform/core/resources.h"
#include "platform/core/sequence_scheduler.h"
#include "platform/core/tween.h"
#include "platform/haptics/haptics.h"
#include "platform/physics/physics_world.h"
#include "platform/services/services.h"
#include "support/game_harness.h"

using testing_support::GameHarness;

namespace {

struct Held {
  std::size_t objects = 0, components = 0, bodies = 0, colliders = 0, templates = 0, tweens = 0,
              sequences = 0, heap = 0;
  std::vector<std::string> template_names;
};

Held Measure(platform::Engine& engine) {
  // The next level read ahead is held once its worker ends: measured with it, every time.
  engine.GetResources().FinishReadingAhead();
  Held held;
  held.objects = engine.ObjectCount();
  held.components = engine.LiveComponentCount();
  if (const auto* world = engine.FindSystem<platform::PhysicsWorld>()) {
    held.bodies = world->BodyCount();
    held.colliders = world->ColliderCount();
  }
  held.templates = engine.GetResources().CachedTemplateCount();
  held.template_names = engine.GetResources().CachedTemplateNames();
  held.tweens = engine.Tweens().ActiveCount();
  held.sequences = engine.Sequences().Count();
  held.heap = platform::ReadProcessMemory().heap_in_use;
  return held;
}

std::string Describe(const Held& h) {
  std::string names;
  for (const std::string& n : h.template_names) names += " " + n;
  return std::to_string(h.objects) + " objects, " + std::to_string(h.components) + " components, " +
         std::to_string(h.bodies) + " bodies, " + std::to_string(h.colliders) + " colliders, " +
         std::to_string(h.tweens) + " tweens, " + std::to_string(h.sequences) + " sequences, " +
         std::to_string(h.heap) + " heap bytes, templates:" + names;
}

TEST(LevelMemory, RoundsOfLevelsEndOnTheSameFigures) {
  GameHarness game("", {1080, 1920}, 0);
  platform::Engine& engine = game.GetEngine();
  // As the program's own headless run: nothing records what it is told.
  platform::Services& services = platform::Services::Of(engine);
  services.SetAudio(std::make_unique<platform::SilentAudio>());
  services.SetHaptics(std::make_unique<platform::NoHaptics>());
  services.SetAnalytics(std::make_unique<platform::DiscardAnalytics>());
  game.Run().Frames(30);
  const Held start = Measure(engine);

  // Every scene's first, two-car, coin and boss levels, then level 1 again.
  const auto round = [&] {
    for (int scene = 0; scene < 10; ++scene)
      for (int position : {0, 4, 5, 9}) {
        game.Game().GameSelect(scene * 10 + position);
        game.Run().Frames(30);
      }
    game.Game().GameSelect(0);
    game.Run().Frames(30);
    return Measure(engine);
  };
  // The first round grows every pool and table to its size (and builds a few things once).
  const Held first = round();
  const Held second = round();
  round();
  const Held fourth = round();

  for (const Held* after : {&second, &fourth}) {
    SCOPED_TRACE(Describe(*after));
    EXPECT_EQ(after->objects, first.objects);
    EXPECT_EQ(after->components, first.components);
    EXPECT_EQ(after->bodies, first.bodies);
    EXPECT_EQ(after->colliders, first.colliders);
    EXPECT_EQ(after->tweens, first.tweens);
    EXPECT_EQ(after->sequences, first.sequences);
    EXPECT_EQ(after->template_names, first.template_names);
  }
  // Level 1 again holds what it held at the start, give or take what is built once.
  EXPECT_EQ(first.objects, start.objects);
  EXPECT_EQ(first.bodies, start.bodies);
  // The screens and the scene were read once at start-up and are built: they leave the cache.
  EXPECT_LT(first.templates, start.templates) << Describe(start) << "\n" << Describe(first);
  // Two rounds of 41 levels keep nothing: the heap moves by a few kilobytes between rounds as
  // the allocator reuses its chunks, where 200 bytes kept a level would be 16 kB.
  EXPECT_LE(fourth.heap, second.heap + 16 * 1024) << Describe(second) << "\n" << Describe(fourth);
}

TEST(LevelMemory, LevelsThatFailToBuildDoNotStayCached) {
  GameHarness game("", {1080, 1920}, 0);
  for (int level : {2, 3, 4}) game.AddLevel("Broken_SlotWithoutTrigger", level);
  game.Run().Frames(10);
  for (int level : {2, 3, 4}) {
    game.Game().GameSelect(level);
    game.Run().Frames(10);
  }
  // Only the current one, though none of them built.
  std::vector<std::string> levels;
  for (const std::string& name : game.GetEngine().GetResources().CachedTemplateNames())
    if (name.rfind("Level/", 0) == 0) levels.push_back(name);
  EXPECT_EQ(levels, (std::vector<std::string>{"Level/" +
                                              skidlane::ApplicationModel::GetCurrentLevelName()}));
}

}  // namespace
