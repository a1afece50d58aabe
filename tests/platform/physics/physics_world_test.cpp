// Worlds: deterministic runs, several worlds side by side in threads, and teardown.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "physics_scene.h"

namespace {

using namespace testing_support;

struct Outcome {
  Vector3 position{0};
  Quaternion rotation{1, 0, 0, 0};
  std::vector<std::string> events;
  bool operator==(const Outcome& other) const {
    // Bit for bit: the same inputs must give the same floats.
    return std::memcmp(&position, &other.position, sizeof position) == 0 &&
           std::memcmp(&rotation, &other.rotation, sizeof rotation) == 0 && events == other.events;
  }
};

// A shot: a car pushed sideways and forwards, spinning, through a slot, into parked cars and a
// border.
Outcome Shot(float aim) {
  PhysicsScene scene;
  scene.Box("Ground", {0, -0.5f, 20}, {30, 1, 60});
  for (int i = 0; i < 3; ++i)
    scene.Body(scene.Box("Parked", {-4.0f + i * 4, 0.5f, 18}, {1.6f, 1, 3.2f}), 5);
  scene.Box("Border", {0, 1, 30}, {30, 2, 0.5f});
  scene.Trigger("Slot", {0, 1, 10}, {4, 2, 5});
  SceneObject& car = scene.Box("Car", {0, 0.5f, 0}, {1.6f, 1, 3.2f});
  car.GetTransform().SetLocalEuler({0, aim, 0});
  Rigidbody& body = scene.Body(car, 5);
  body.SetVelocity({aim * 0.2f, 0, 30});
  body.SetAngularVelocity({0, 200, 0});
  car.AddComponent<ConstantForce>().SetRelativeForce({50, 0, -100});
  ContactLog& log = car.AddComponent<ContactLog>();
  scene.Step(150);
  return {car.GetTransform().Position(), car.GetTransform().Rotation(), log.events};
}

TEST(World, TheSameShotGivesTheSameResultBitForBit) {
  const Outcome first = Shot(20);
  EXPECT_FALSE(first.events.empty());
  EXPECT_EQ(Shot(20), first);
  EXPECT_FALSE(Shot(-20) == first);
}

TEST(World, WorldsRunSideBySideInThreads) {
  const std::vector<float> aims{-30, -10, 0, 15, 25, 40};
  std::vector<Outcome> serial;
  for (float aim : aims) serial.push_back(Shot(aim));
  std::vector<Outcome> parallel(aims.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < aims.size(); ++i)
    threads.emplace_back([&, i] { parallel[i] = Shot(aims[i]); });
  for (std::thread& t : threads) t.join();
  for (std::size_t i = 0; i < aims.size(); ++i)
    EXPECT_EQ(parallel[i], serial[i]) << "aim " << aims[i];
}

TEST(World, TearsDownWithBodiesInContact) {
  // The engine goes with objects resting and overlapping; nothing may outlive its owner.
  auto scene = std::make_unique<PhysicsScene>();
  scene->Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject& box = scene->Box("Box", {0, 0.5f, 0}, {1, 1, 1});
  scene->Body(box);
  scene->Trigger("Zone", {0, 0.5f, 0}, {3, 3, 3}, &box);
  box.AddComponent<ConstantForce>().SetForce({1, 0, 0});
  scene->Step(10);
  EXPECT_EQ(scene->world.TouchingPairCount(), 2u);
  scene.reset();
}

}  // namespace
