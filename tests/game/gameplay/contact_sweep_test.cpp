// Every push the car feels is a contact it hears: the first parts of a sample of levels played
// at many aims, with the physics world telling each substep's pushes on the side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/devtools/shot_driver.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/player_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/physics/physics.h"
#include "support/game_harness.h"

namespace {

using platform::BoxCollider;
using platform::Component;
using platform::PhysicsWorld;
using platform::SceneObject;

bool OnObject(const Component* collider, const SceneObject* object) {
  for (const SceneObject* o = collider ? &collider->Object() : nullptr; o; o = o->Parent())
    if (o == object) return true;
  return false;
}

// Hears the car's contact begins; the sweep matches them against the world's pushes.
class BeginLog : public Component {
 public:
  void OnContactBegin(const platform::Contact& contact) override {
    begun.push_back({contact.collider, contact.other_collider});
  }
  std::vector<std::pair<const Component*, const Component*>> begun;
};

// A push on the car is explained when the world already counted its pair as touching before
// the push, or when the car hears the pair's begin in the same step. Anything else moved the
// car without a contact: the car's rules never saw it.
class PushAudit {
 public:
  PushAudit(PhysicsWorld& world, const SceneObject* car, BeginLog* log)
      : world_(world), car_(car), log_(log) {
    world_.SetPushInspector([this](int substep, std::span<const platform::SubstepPush> pushes) {
      if (substep == 0) Settle();
      for (const platform::SubstepPush& push : pushes) {
        if (!OnObject(push.a, car_) && !OnObject(push.b, car_)) continue;
        if (world_.Touching(*push.a, *push.b)) continue;
        pending_.push_back({push.a, push.b});
      }
    });
  }
  ~PushAudit() { world_.SetPushInspector(nullptr); }
  PushAudit(const PushAudit&) = delete;
  PushAudit& operator=(const PushAudit&) = delete;

  // Unexplained pushes up to the last step that has been reported; `first` names one.
  int Unexplained(std::string* first) {
    Settle();
    if (first && !first_.empty()) *first = first_;
    return unexplained_;
  }

 private:
  // The pushes of the last step against the begins it reported.
  void Settle() {
    for (const auto& push : pending_) {
      const BoxCollider* a = push.first;
      const BoxCollider* b = push.second;
      const bool heard =
          log_ && std::any_of(log_->begun.begin(), log_->begun.end(), [&](auto& p) {
            return (p.first == a && p.second == b) || (p.first == b && p.second == a);
          });
      if (heard) continue;
      if (++unexplained_ == 1) first_ = a->Object().Path() + " against " + b->Object().Path();
    }
    pending_.clear();
    if (log_) log_->begun.clear();
  }

  PhysicsWorld& world_;
  const SceneObject* car_;
  BeginLog* log_;
  std::vector<std::pair<const BoxCollider*, const BoxCollider*>> pending_;
  int unexplained_ = 0;
  std::string first_;
};

struct SweepCount {
  int shots = 0;
  int shots_pushed = 0;  // shots with at least one unexplained push
  int pushes = 0;
  std::vector<std::string> examples;
};

SweepCount SweepFirstParts(const std::vector<int>& levels, int aims) {
  SweepCount count;
  for (int level : levels) {
    testing_support::GameHarness game("", {1080, 1920}, level);
    skidlane::ShotDriver driver(game.GetEngine(), 1.0f / 60, 1080);
    driver.TapMiddle();  // the first touch starts the game
    PhysicsWorld& world = game.GetEngine().System<PhysicsWorld>();
    for (int aim = 0; aim < aims; ++aim) {
      if (!driver.Retry()) {
        ADD_FAILURE() << "level " << level << ": the touch gate did not open after a retry";
        break;
      }
      skidlane::PlayerManager* car = driver.Game().currentPlayer;
      if (!car) continue;
      BeginLog& log = car->Object().AddComponent<BeginLog>();
      skidlane::AimedShot shot;
      shot.aim = aim;
      shot.pointer_x = skidlane::SweepPointerX(aim, aims, 1080);
      int unexplained = 0;
      std::string first;
      {
        PushAudit audit(world, &car->Object(), &log);
        const skidlane::ShotOutcome outcome = driver.Fire(shot, false);
        unexplained = audit.Unexplained(&first);
        if (outcome.end == skidlane::ShotEnd::kFailed) driver.AwaitFailScreen();
      }
      ++count.shots;
      count.pushes += unexplained;
      if (unexplained == 0) continue;
      ++count.shots_pushed;
      if (count.examples.size() < 8)
        count.examples.push_back(skidlane::ApplicationModel::LevelNameLst()[level] + " aim " +
                                 std::to_string(aim) + ": " + first);
    }
  }
  return count;
}

void ExpectNoUnexplainedPush(const std::vector<int>& levels, int aims) {
  const SweepCount count = SweepFirstParts(levels, aims);
  std::string examples;
  for (const std::string& e : count.examples) examples += "\n  " + e;
  EXPECT_EQ(count.pushes, 0) << count.shots_pushed << " of " << count.shots
                             << " shots had the car pushed without a contact:" << examples;
  EXPECT_EQ(count.shots, static_cast<int>(levels.size()) * aims);
}

// Shots whose first touch lies between two steps' ends: the touch ends them where it happens.
TEST(ContactSweep, ATouchBetweenStepEndsEndsTheShotThere) {
  struct Case {
    const char* name;
    int level;
    float angle;
    float wait;            // seconds from the touch gate opening to the press
    const char* hit_kind;  // what the shot fails on
    float max_seconds;     // from the release to the failing touch
  };
  const Case cases[] = {
      // Clips a planter and flies off it: before, it landed, drove on and failed at the border.
      {"planter hit then flight", 9, -30, 3.0f / 60, "Obstacle", 0.85f},
      // Grazes the border on its way into the slot beside it: a graze fails there.
      {"border graze then slot", 0, -35.25f, 1.0f / 60, "Border", 1.55f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::GameHarness game("", {1080, 1920}, c.level);
    skidlane::ShotDriver driver(game.GetEngine(), 1.0f / 60, 1080);
    driver.TapMiddle();
    ASSERT_TRUE(driver.Retry());
    skidlane::AimedShot shot;
    shot.pointer_x = (c.angle + 75) * 1080 / 150;
    shot.wait = c.wait;
    const skidlane::ShotOutcome outcome = driver.Fire(shot, false);
    EXPECT_NEAR(outcome.shot.angle, c.angle, 0.01f);
    EXPECT_EQ(skidlane::ShotEndName(outcome.end), std::string("failed"));
    EXPECT_EQ(outcome.hit_kind, c.hit_kind) << outcome.hit_object;
    EXPECT_LT(outcome.seconds, c.max_seconds);
  }
}

// Twelve levels from every scene, the two that showed the fault first among them.
TEST(ContactSweep, EveryPushOnTheCarIsAReportedContact) {
  ExpectNoUnexplainedPush({1, 20, 5, 13, 28, 36, 44, 57, 63, 71, 85, 98}, 21);
}

// Every level's first part at 66 aims: over a minute, so it runs under its own label
// (ctest -L sweep), which sets SKIDLANE_WIDE_SWEEP.
TEST(ContactSweep, WideEveryLevelEveryPushIsAReportedContact) {
  if (!std::getenv("SKIDLANE_WIDE_SWEEP")) GTEST_SKIP() << "runs under ctest -L sweep";
  std::vector<int> levels;
  for (int level = 0; level < 100; ++level) levels.push_back(level);
  ExpectNoUnexplainedPush(levels, 66);
}

}  // namespace
