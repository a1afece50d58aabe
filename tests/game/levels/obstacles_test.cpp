// The moving obstacles, pick-ups, the gust and the pedestrian on the real game, with the
// obstacle fixture (every kind, speeds left at 0) as the current level.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/gameplay/game_manager.h"
#include "game/gameplay/player_manager.h"
#include "game/levels/cone_script.h"
#include "game/levels/human_script.h"
#include "game/levels/interact_drift_car.h"
#include "game/levels/interact_move_car.h"
#include "game/levels/intract_cube_move_script.h"
#include "game/levels/intract_train_script.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_script.h"
#include "game/levels/pick_up_object_script.h"
#include "game/levels/wind_player_script.h"
#include "platform/anim/animator.h"
#include "platform/core/resources.h"
#include "platform/physics/physics.h"
#include "platform/services/services.h"
#include "support/game_harness.h"

using platform::SceneObject;
using platform::Vector3;
using skidlane::PlayerManager;
using testing_support::GameHarness;
using testing_support::ShotOutcome;

namespace {

// Drives moving obstacles, pick-ups, the gust and the pedestrian inside one running game whose
// current level holds them all. The game tests look nodes up by path under Part0, then either let
// frames run or call a component's methods by hand, and compare poses, counts or flags before and
// after. A retry replaces the level with a fresh copy, so nodes and scripts are looked up again
// after it. The last part needs no game: it spoils the same level's JSON one fault at a time and
// checks the error from building it in a bare engine.
class ObstacleGame : public ::testing::Test {
 protected:
  GameHarness game{"Fixture_Obstacles"};

  // The lookup starts from the current level on each call and nothing is cached, so the same path
  // still works after a retry has replaced the level.
  SceneObject& Find(const std::string& path) {
    SceneObject* found = game.Game().levelManager->level->Object().Find("Part0/" + path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  template <class T>
  T& Get(const std::string& path) {
    return *Find(path).GetComponent<T>();
  }
  // Positions are relative to the parent node, so they compare only with earlier positions of the
  // same node. A child carried round by a turning parent keeps its local position, and the turn
  // has to be read from the parent.
  Vector3 At(const std::string& path) { return Find(path).GetTransform().LocalPosition(); }
  // The waiting car, made to drift as if in mid-shot.
  PlayerManager& DriftingCar() {
    // No shot is fired here: the two states are set by hand so that a test can pass a contact
    // straight to the car and see at once whether the drift ended.
    PlayerManager& car = *game.Car();
    car.SetIsDrifting(true);
    car.playerBody->SetKinematic(false);
    return car;
  }
};

TEST_F(ObstacleGame, AHitConeFailsTheShotAndIsKnockedOverOnce) {
  SceneObject& cone = game.GetEngine().CreateObject("Cone", &game.Game().levelManager->Object());
  // The negative x matters: the cone is thrown away from the middle, so the check below expects it
  // to end further left than -3.
  cone.GetTransform().SetLocalPosition({-3, 0, 20});
  auto& script = cone.AddComponent<skidlane::ConeScript>();
  EXPECT_EQ(script.ContactEffect(), skidlane::CarContactEffect::kFail);
  script.OnCarCrash();
  game.Run().Seconds(0.5f);
  const Vector3 fallen = cone.GetTransform().LocalPosition();
  EXPECT_GT(cone.GetTransform().LocalEuler().x, 60);  // lying on its side
  EXPECT_NEAR(fallen.z, 21.1f, 0.05f);                // thrown forwards
  EXPECT_LT(fallen.x, -3);                            // and off to its own side
  EXPECT_NEAR(fallen.y, 0, 0.05f);                    // back on the road
  script.OnCarCrash();                                // a second report moves it no further
  game.Run().Seconds(0.5f);
  // Exact equality works because the fall has ended within the first half second. A cone still
  // moving then would differ here even without a second knock.
  EXPECT_EQ(cone.GetTransform().LocalPosition(), fallen);
  EXPECT_TRUE(script.KnockedOver());
}

TEST_F(ObstacleGame, SpeedsAndDurationsLeftAtZeroTakeTheirDefaults) {
  EXPECT_EQ(Get<skidlane::InteractMoveCar>("LaneCar/Car").speed, 25);
  EXPECT_EQ(Get<skidlane::InteractDriftCar>("Circle/Pivot/Car").duration, 0.5f);
  EXPECT_EQ(Get<skidlane::IntractCubeMoveScript>("Block").speed, 5);
  // And they move at those speeds: 0.3 s of driving and sliding.
  const Vector3 car = At("LaneCar/Car"), block = At("Block");
  // Frames are 1/60 s, so 18 of them make 0.3 s: 7.5 units for the car and 1.5 for the block. The
  // straight-line distance equals the distance driven only while neither turns a corner, and the
  // block's first leg of 6 units lasts 1.2 s.
  game.Run().Frames(18);
  EXPECT_NEAR(glm::length(At("LaneCar/Car") - car), 25 * 0.3f, 1e-3);
  EXPECT_NEAR(glm::length(At("Block") - block), 5 * 0.3f, 1e-3);
  // A turn per 0.5 s: in 0.1 s the pivot turns a fifth of a turn further.
  const auto yaw = [&] {
    return platform::QuaternionToEuler(Find("Circle/Pivot").GetTransform().LocalRotation()).y;
  };
  const float before = yaw();
  // Six frames are 0.1 s, a fifth of the 0.5 s turn, hence 72 degrees. DeltaAngle keeps the result
  // right when the yaw wraps round between the two readings.
  game.Run().Frames(6);
  EXPECT_NEAR(platform::DeltaAngle(before, yaw()), 72, 0.1f);
  // The train waits for its 0.5 s start time, then runs at 20.
  game.Run().Frames(12);  // 0.6 s since the level was built
  const Vector3 train = At("Rail/Train");
  // The distance is measured from a position read after the start delay has passed, so the wait
  // does not count: 0.3 s at 20 gives 6 units.
  game.Run().Frames(18);
  EXPECT_NEAR(glm::length(At("Rail/Train") - train), 20 * 0.3f, 1e-3);
}

TEST_F(ObstacleGame, BlockStartsAtTheRouteEndAndTurnsToEachLegAtItsWaypoint) {
  // defaultRotate[i] is the facing taken on reaching path[i], for the leg that leaves it. The
  // block starts at the last point, so index 3 holds for the leg from (6,34) to (6,28), which runs
  // towards lower z at yaw 180.
  auto& block = Get<skidlane::IntractCubeMoveScript>("Block");
  // Route (6,28) (9,28) (9,34) (6,34): it starts at the last point, heading for the first.
  EXPECT_LT(glm::length(At("Block") - block.path.back()),
            5 * 3 / 60.0f);  // the harness ran its first frames
  const auto yaw = [&] {
    return platform::QuaternionToEuler(Find("Block").GetTransform().LocalRotation()).y;
  };
  EXPECT_NEAR(platform::DeltaAngle(yaw(), block.defaultRotate[3].y), 0, 1e-3);
  EXPECT_NEAR(block.defaultRotate[3].y, 180, 1e-3);
  // The first leg is 6 long at 5 per second; on reaching path[0] the block faces the next leg.
  game.Run().Seconds(1.0f);
  // After 1 s the block has covered a little over 5 of the leg's 6 units, so it must still face
  // the old way.
  EXPECT_NEAR(platform::DeltaAngle(yaw(), 180), 0, 1e-3);
  // At 1.3 s it has gone at least 6.5 units: 6 use up the first leg and the rest lies along x
  // towards (9,28). So z stays at 28, x has passed 6 and the yaw is that of index 0.
  game.Run().Seconds(0.3f);
  EXPECT_NEAR(At("Block").z, 28, 1e-3);
  EXPECT_GT(At("Block").x, 6);
  EXPECT_NEAR(platform::DeltaAngle(yaw(), block.defaultRotate[0].y), 0, 1e-3);
  EXPECT_NEAR(block.defaultRotate[0].y, 90, 1e-3);
}

// The touched and the watched node differ for the circling car: the hit lands on the car, but the
// motion is the turn of its pivot.
struct HitCase {
  const char* touched;  // what the car hits
  const char* watched;  // what should stop or run on
  bool keeps_moving;
};

// Named by what is hit, so the test names stay the same from build to build.
std::string CaseName(const HitCase& c) {
  std::string name;
  for (const char* p = c.touched; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name;
}
void PrintTo(const HitCase& c, std::ostream* out) {
  *out << c.touched;
}

class HitObstacle : public ObstacleGame, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitObstacle, ATrainRunsOnWhileHitCarsAndBlocksStop) {
  game.Run().Seconds(0.6f);  // everything under way, the train too
  PlayerManager& car = DriftingCar();
  // The contact names only the object that was hit; its other fields are left empty, so the
  // outcome depends on that object alone.
  car.OnContactBegin({&Find(GetParam().touched), nullptr, nullptr, {}, {}});
  EXPECT_FALSE(car.IsDrifting());  // every one of them fails the shot
  const Vector3 before = At(GetParam().watched);
  const platform::Quaternion turn = Find(GetParam().watched).GetTransform().LocalRotation();
  game.Run().Seconds(0.3f);
  // Either a shift or a turn counts as moving. The absolute value is needed because a quaternion
  // and its negative are the same rotation; a dot product below 0.9999 means a turn of more than
  // about 1.6 degrees.
  const bool moved =
      glm::length(At(GetParam().watched) - before) > 0.01f ||
      glm::abs(glm::dot(turn, Find(GetParam().watched).GetTransform().LocalRotation())) < 0.9999f;
  EXPECT_EQ(moved, GetParam().keeps_moving);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, HitObstacle,
                         ::testing::Values(HitCase{"LaneCar/Car", "LaneCar/Car", false},
                                           HitCase{"Block", "Block", false},
                                           HitCase{"Circle/Pivot/Car", "Circle/Pivot", false},
                                           HitCase{"Rail/Train", "Rail/Train", true},
                                           HitCase{"Walker", "Walker", false}),
                         [](const auto& param_info) { return CaseName(param_info.param); });

TEST_F(ObstacleGame, APickUpCountsOncePerAttemptEvenWhileItVanishes) {
  game.Touch(game.XForAngle(0), 2);
  auto& coin = Get<skidlane::PickUpObjectScript>("Coin");
  game.Run().Seconds(0.3f);
  EXPECT_NEAR(At("Coin").y, 1.2f, 1e-4);  // it rose to hover
  coin.PickUp();
  game.Run().Seconds(0.3f);  // in the middle of the 0.75 s jump, spin and shrink
  EXPECT_TRUE(Find("Coin").ActiveSelf());
  // The coin is still active at this point, so being active cannot be what decides whether it
  // counts; the first pick-up has to be remembered separately.
  coin.PickUp();
  EXPECT_EQ(game.Game().CoinInGame, 1);
  auto* audio = platform::Services::Of(game.GetEngine()).AudioRecorder();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->PlayTimes("coin_get").size(), 1u);
  game.Run().Seconds(0.5f);
  EXPECT_FALSE(Find("Coin").ActiveSelf());
  coin.PickUp();
  EXPECT_EQ(game.Game().CoinInGame, 1);

  // The next attempt brings the coin back, and counts afresh.
  game.Game().GameRetry();
  game.Run().Seconds(0.6f);
  EXPECT_TRUE(Find("Coin").ActiveSelf());
  EXPECT_EQ(game.Game().CoinInGame, 0);
  // The script is fetched again instead of being read through `coin`, which was taken from the
  // level before the retry.
  EXPECT_FALSE(Get<skidlane::PickUpObjectScript>("Coin").isPicked);
  // A straight shot drives through it on its way to the slot.
  ASSERT_TRUE(game.WaitForAim());
  const auto shot = game.Shoot(0);
  EXPECT_EQ(shot.outcome, ShotOutcome::kParked);
  EXPECT_EQ(game.Game().CoinInGame, 1);
}

TEST_F(ObstacleGame, TheGustTossesLooseBodiesOnlyWhileTheCarDrifts) {
  game.Touch(game.XForAngle(0), 2);
  PlayerManager& car = *game.Car();
  auto* gust = car.Object().GetComponentInChildren<skidlane::WindPlayerScript>();
  ASSERT_NE(gust, nullptr);
  SceneObject& cone = Find("LooseCone");
  auto& body = *cone.GetComponent<platform::Rigidbody>();
  const platform::TriggerContact enters{&cone, nullptr, nullptr};
  // The same contact is passed in four times with no frame run in between, so each result comes
  // from the car's drifting and the body's kinematic state, not from physics.
  gust->OnTriggerEnter(enters);                    // waiting
  EXPECT_LT(glm::length(body.Velocity()), 1e-4f);  // still at rest on the ground
  car.SetIsDrifting(true);
  body.SetKinematic(true);
  gust->OnTriggerEnter(enters);  // a kinematic body is not loose
  body.SetKinematic(false);
  EXPECT_EQ(body.Velocity(), Vector3(0));
  gust->OnTriggerEnter(enters);
  EXPECT_EQ(body.Velocity(), Vector3(0, 9, 0));
  // The toss is cleared first; otherwise the velocity left from the last call would hide whether
  // the stopped car tosses the cone again.
  body.SetVelocity(Vector3(0));
  car.SetIsDrifting(false);
  gust->OnTriggerEnter(enters);  // stopped
  EXPECT_EQ(body.Velocity(), Vector3(0));

  // For real: the straight shot passes 1 unit beside the cone, which flies up.
  game.Game().GameRetry();
  ASSERT_TRUE(game.WaitForAim());
  float highest = 0;
  platform::Ref<SceneObject> flying = &Find("LooseCone");
  ASSERT_TRUE(flying);
  const float rest = flying->GetTransform().Position().y;
  game.Run().Press({game.XForAngle(0), 800});
  game.Run().Frames(12);
  game.Run().Release();
  // The height is sampled on each frame for up to a second because the cone is up only briefly,
  // and a single reading at the end could miss the peak. The loop also ends if the cone goes away.
  for (int i = 0; i < 60 && flying; ++i) {
    game.Run().Frame();
    highest = std::max(highest, flying->GetTransform().Position().y);
  }
  EXPECT_GT(highest, rest + 1.0f);
}

TEST_F(ObstacleGame, ARetryBringsEveryObstacleBackToItsStart) {
  struct Pose {
    Vector3 position;
    platform::Quaternion rotation;
  };
  const std::vector<std::string> watched = {"LaneCar/Car", "Circle/Pivot", "Block",
                                            "Rail/Train",  "Walker",       "Coin"};
  // Poses are copied out as values, so those from the first level can still be compared once the
  // retry has replaced its nodes.
  const auto poses = [&] {
    std::vector<Pose> out;
    for (const std::string& path : watched)
      out.push_back({At(path), Find(path).GetTransform().LocalRotation()});
    return out;
  };
  const std::vector<Pose> start = poses();
  game.Touch(game.XForAngle(0), 2);
  game.Run().Seconds(1.5f);
  // Hit and collect what can be stopped or taken.
  Get<skidlane::PickUpObjectScript>("Coin").PickUp();
  Get<skidlane::HumanScript>("Walker").Hit();
  Get<skidlane::InteractMoveCar>("LaneCar/Car").StopMove();
  game.Run().Seconds(1);
  const std::vector<Pose> moved = poses();
  // Each obstacle must have left its start first, or finding it there after the retry would prove
  // nothing.
  for (std::size_t i = 0; i < watched.size(); ++i)
    EXPECT_TRUE(glm::length(moved[i].position - start[i].position) > 0.01f ||
                glm::abs(glm::dot(moved[i].rotation, start[i].rotation)) < 0.9999f)
        << watched[i] << " never moved";

  game.Game().GameRetry();
  game.Run().Frames(2);  // the fresh copy and its first frame
  const std::vector<Pose> again = poses();
  for (std::size_t i = 0; i < watched.size(); ++i) {
    // The tolerances allow for a frame or so of driving: the lane car covers about 0.42 units a
    // frame.
    EXPECT_LT(glm::length(again[i].position - start[i].position), 0.5f) << watched[i];
    // A dot product of 0.999 allows about 5 degrees, while the pivot turns 12 degrees a frame.
    // Both samples must therefore be taken equally many frames after the level was built; changing
    // the frame count after the retry breaks this check.
    EXPECT_GT(glm::abs(glm::dot(again[i].rotation, start[i].rotation)), 0.999f) << watched[i];
  }
  EXPECT_TRUE(Find("Coin").ActiveSelf());
  EXPECT_TRUE(Find("Walker").GetComponent<platform::Animator>()->Enabled());
  game.Run().Seconds(0.5f);
  // StopMove was called on the old copy's car. At 25 per second the new one should cover 12.5
  // units in this half second, so passing 5 shows that the stop was not carried over.
  EXPECT_GT(glm::length(At("LaneCar/Car") - start[0].position), 5) << "the lane car drives again";
}

TEST_F(ObstacleGame, AHitPedestrianFreezesInItsPose) {
  auto& walker = Get<skidlane::HumanScript>("Walker");
  ASSERT_EQ(walker.animator, Find("Walker").GetComponent<platform::Animator>());
  game.Run().Seconds(0.5f);
  PlayerManager& car = DriftingCar();
  // The hit arrives through the car's contact handling, so one call has to both freeze the walker
  // and end the drift.
  car.OnContactBegin({&Find("Walker"), nullptr, nullptr, {}, {}});
  EXPECT_FALSE(walker.animator->Enabled());
  EXPECT_FALSE(car.IsDrifting());
  // Reactivated (as a fresh copy is on creation), it walks again.
  Find("Walker").SetActive(false);
  Find("Walker").SetActive(true);
  EXPECT_TRUE(walker.animator->Enabled());
}

// >> bad level files

std::string ReadFile(const std::filesystem::path& path) {
  // A file that cannot be opened gives an empty text, which the JSON parser then rejects with an
  // exception.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The JSON node at `path` ("Part0/LaneCar/Car") of a level document.
nlohmann::json& NodeAt(nlohmann::json& root, const std::string& path) {
  // The root's own name is not part of the path. The result refers into the document itself, so
  // changing it changes the level that is later built.
  nlohmann::json* at = &root;
  std::stringstream parts(path);
  std::string name;
  while (std::getline(parts, name, '/')) {
    bool found = false;
    for (nlohmann::json& child : (*at)["children"])
      if (child["name"] == name) {
        at = &child;
        found = true;
        break;
      }
    EXPECT_TRUE(found) << name;
  }
  return *at;
}

nlohmann::json& ComponentOf(nlohmann::json& node, const std::string& type) {
  for (nlohmann::json& c : node["components"])
    if (c["type"] == type) return c;
  // With no such component the failure is recorded and the node itself is returned, which keeps
  // the reference valid for the caller.
  ADD_FAILURE() << "no " << type;
  return node;
}

// `spoil` edits a copy of the good level in place. `node` and `reason` are looked for inside the
// error text, so the wording around them may change freely.
struct BrokenCase {
  const char* name;
  std::function<void(nlohmann::json&)> spoil;
  const char* node;    // named in the error
  const char* reason;  // part of the error
};

TEST(BadLevels, ABrokenObstacleOrSlotFailsToLoadNamingTheNode) {
  const std::vector<BrokenCase> cases = {
      {"lane car without its end marker",
       [](nlohmann::json& l) {
         ComponentOf(NodeAt(l, "Part0/LaneCar/Car"), "InteractMoveCar")["endPos"] = "";
       },
       "Part0/LaneCar/Car", "startPos and endPos"},
      {"train without its start marker",
       [](nlohmann::json& l) {
         ComponentOf(NodeAt(l, "Part0/Rail/Train"), "IntractTrainScript").erase("startPos");
       },
       "Part0/Rail/Train", "startPos and endPos"},
      {"circling car without its pivot",
       [](nlohmann::json& l) {
         ComponentOf(NodeAt(l, "Part0/Circle/Pivot/Car"), "InteractDriftCar")["driftPoint"] = "";
       },
       "Part0/Circle/Pivot/Car", "driftPoint"},
      {"block route of one point",
       [](nlohmann::json& l) {
         // Path and rotations are both cut to one entry, so their counts still match and only the
         // rule on the number of points can reject the block.
         auto& c = ComponentOf(NodeAt(l, "Part0/Block"), "IntractCubeMoveScript");
         c["path"] = nlohmann::json::array({{6, 0, 28}});
         c["defaultRotate"] = nlohmann::json::array({{0, 0, 0}});
       },
       "Part0/Block", "at least two points"},
      {"block with a rotation missing",
       [](nlohmann::json& l) {
         ComponentOf(NodeAt(l, "Part0/Block"), "IntractCubeMoveScript")["defaultRotate"].erase(0);
       },
       "Part0/Block", "one rotation per path point"},
      {"slot without a trigger",
       [](nlohmann::json& l) {
         ComponentOf(NodeAt(l, "Part0/Slot0"), "BoxCollider")["is_trigger"] = false;
       },
       "Part0/Slot0", "trigger BoxCollider"},
      {"slot without any collider",
       [](nlohmann::json& l) {
         auto& components = NodeAt(l, "Part0/Slot0")["components"];
         // The entry is removed by position, so the fixture has to keep the slot's BoxCollider
         // first in its component list.
         components.erase(components.begin());
       },
       "Part0/Slot0", "trigger BoxCollider"},
      {"pick-up without a trigger",
       [](nlohmann::json& l) {
         ComponentOf(NodeAt(l, "Part0/Coin"), "BoxCollider")["is_trigger"] = false;
       },
       "Part0/Coin", "trigger BoxCollider"},
      {"pedestrian without its animator",
       [](nlohmann::json& l) {
         auto& components = NodeAt(l, "Part0/Walker")["components"];
         // Here the Animator has to be the second entry of the walker's list; reordering the
         // fixture's components would remove something else.
         components.erase(components.begin() + 1);
       },
       "Part0/Walker", "Animator"},
  };
  const nlohmann::json fixture = nlohmann::json::parse(ReadFile(
      std::filesystem::path(SKIDLANE_TESTS_DIR) / "fixtures/Level/Fixture_Obstacles.json"));
  {
    // The unspoilt fixture loads.
    platform::Engine engine;
    // This is the control: if the untouched level did not build, the cases below could fail for a
    // reason unrelated to what they spoil.
    auto node = platform::Resources::ParseTemplate(fixture.dump(), "Fixture_Obstacles");
    ASSERT_TRUE(node) << node.error();
    auto made = engine.Instantiate(*node, nullptr, "Fixture_Obstacles");
    ASSERT_TRUE(made) << made.error();
  }
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::json level = fixture;
    c.spoil(level);
    platform::Engine engine;
    auto node = platform::Resources::ParseTemplate(level.dump(), "Broken");
    // A spoilt level must still parse. The missing parts are reported only when the nodes are
    // built, and that is the error checked here.
    ASSERT_TRUE(node) << node.error();
    // The count is taken before the failed build and must be the same after it, so objects made
    // before the bad node was reached have to be removed again.
    const std::size_t objects = engine.ObjectCount();
    auto made = engine.Instantiate(*node, nullptr, "Broken");
    ASSERT_FALSE(made);
    EXPECT_NE(made.error().find("node '" + std::string(c.node) + "'"), std::string::npos)
        << made.error();
    EXPECT_NE(made.error().find(c.reason), std::string::npos) << made.error();
    EXPECT_EQ(engine.ObjectCount(), objects) << "nothing is half-built";
  }
}

}  // namespace
