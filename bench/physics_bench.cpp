// Cost of one physics step of a level-sized scene through our physics layer, against a bare
// Bullet world holding the same bodies, configured and stepped the same way (the layer's
// substeps, movers teleported, the same solver settings), in the same run.
//
// The scene: 60 static boxes (a floor of 40 tiles, 4 borders, 16 obstacles), 10 kinematic
// movers sliding along lanes, 2 dynamic cars pulled round the arena by a spring force, 6 static
// slot triggers.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace {

using namespace platform;

constexpr float kStep = 0.02f;
// Taken from the layer, so a change of its substeps carries over to the bare scene, which divides
// kStep by it.
constexpr int kSubsteps = PhysicsWorld::kSubsteps;

struct BoxPlan {
  Vector3 position, size;
};

// Both scenes build from this plan, so their bodies match in place and size. The floor tiles must
// stay first in statics: both constructors give the floor surface to indices below kFloorTiles.
struct Layout {
  static constexpr std::size_t kFloorTiles = 40;
  std::vector<BoxPlan> statics, movers, cars, triggers;
  Layout() {
    // 8 by 5 tiles of 5 units cover 40 by 25 around the origin. Centred at y -0.5 and 1 high, they
    // have their top at y 0.
    for (int x = 0; x < 8; ++x)
      for (int z = 0; z < 5; ++z)
        statics.push_back({{-17.5f + x * 5, -0.5f, -10 + z * 5}, {5, 1, 5}});
    statics.push_back({{0, 1, 13}, {41, 2, 0.5f}});
    statics.push_back({{0, 1, -13}, {41, 2, 0.5f}});
    statics.push_back({{20.5f, 1, 0}, {0.5f, 2, 26}});
    statics.push_back({{-20.5f, 1, 0}, {0.5f, 2, 26}});
    for (int i = 0; i < 16; ++i)
      statics.push_back(
          {{-15.0f + (i % 8) * 4.3f, 0.75f, i < 8 ? -6.5f : 6.5f}, {1.5f, 1.5f, 0.5f}});
    // Lanes lie 2 apart, from z -9 to 9. The x of 0 only holds until the first step, when MoverAt
    // supplies it.
    for (int i = 0; i < 10; ++i) movers.push_back({{0, 0.5f, -9.0f + i * 2}, {1.6f, 1, 1.2f}});
    cars.push_back({{-8, 0.5f, 3}, {1.6f, 1, 3.2f}});
    cars.push_back({{8, 0.5f, -3}, {1.6f, 1, 3.2f}});
    for (int i = 0; i < 6; ++i)
      triggers.push_back({{-12.5f + i * 5, 1, i % 2 ? 9.5f : -9.5f}, {3, 2, 4}});
  }
  // Mover i's lane position at step n: back and forth across the arena.
  static Vector3 MoverAt(const BoxPlan& plan, int i, int step) {
    // Depends on the step number alone, so both scenes move mover i identically. The index shifts
    // the phase by i radians, and a mover covers at most 15 * 0.01 = 0.15 units per step.
    return {15 * std::sin(0.01f * step + i), plan.position.y, plan.position.z};
  }
  // A spring towards the centre, 10 units of force per unit of distance and none vertically. A car
  // at (-8, 0.5, 3) is pulled with (80, 0, -30).
  static Vector3 Pull(const Vector3& position) {
    return Vector3(-position.x, 0, -position.z) * 10.0f;
  }
};

// >> through our layer

struct LayerScene {
  Layout layout;
  Engine engine;
  // Bound from engine, which therefore has to be declared above it.
  PhysicsWorld& world = engine.System<PhysicsWorld>();
  std::vector<SceneObject*> movers;
  std::vector<SceneObject*> cars;
  std::vector<ConstantForce*> pulls;
  int step = 0;

  // Makes a plain static box; the caller turns it into a mover or car by adding a Rigidbody, or
  // into a trigger through its collider.
  SceneObject& Box(const BoxPlan& plan, const SurfaceMaterial& material) {
    SceneObject& object = engine.CreateObject("Box");
    object.GetTransform().SetLocalPosition(plan.position);
    BoxCollider& collider = object.AddComponent<BoxCollider>();
    collider.SetSize(plan.size);
    collider.SetMaterial(material);
    return object;
  }
  LayerScene() {
    const SurfaceMaterial ice{
        .dynamic_friction = 0, .static_friction = 0, .friction_combine = MaterialCombine::kMinimum};
    const SurfaceMaterial rubber{.bounciness = 0.5f, .bounce_combine = MaterialCombine::kMaximum};
    for (std::size_t i = 0; i < layout.statics.size(); ++i)
      Box(layout.statics[i], i < Layout::kFloorTiles ? ice : rubber);
    for (const BoxPlan& plan : layout.movers) {
      SceneObject& mover = Box(plan, ice);
      mover.AddComponent<Rigidbody>().SetKinematic(true);
      movers.push_back(&mover);
    }
    for (const BoxPlan& plan : layout.cars) {
      SceneObject& car = Box(plan, ice);
      car.AddComponent<Rigidbody>().SetMass(5);
      car.GetComponent<Rigidbody>()->SetVelocity({0, 0, 20});
      pulls.push_back(&car.AddComponent<ConstantForce>());
      cars.push_back(&car);
    }
    for (const BoxPlan& plan : layout.triggers)
      Box(plan, ice).GetComponent<BoxCollider>()->SetTrigger(true);
    // 50 steps, one simulated second, run before any timing so that contacts have formed.
    // BareScene does the same, which leaves both at step 50.
    for (int i = 0; i < 50; ++i) Step();
  }
  // Movers are placed and pulls set from the cars' current positions before the world steps. The
  // counter rises last, so the first call uses step 0, as in BareScene.
  void Step() {
    for (std::size_t i = 0; i < movers.size(); ++i)
      movers[i]->GetTransform().SetLocalPosition(
          Layout::MoverAt(layout.movers[i], static_cast<int>(i), step));
    for (std::size_t i = 0; i < cars.size(); ++i)
      pulls[i]->SetForce(Layout::Pull(cars[i]->GetTransform().Position()));
    world.PhysicsStep(kStep);
    ++step;
  }
};

// >> bare Bullet

struct BareScene {
  Layout layout;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> movers, cars;
  int step = 0;

  btBoxShape* Shape(const BoxPlan& plan) {
    // Bullet boxes take half extents: a 5 by 1 by 5 tile becomes (2.5, 0.5, 2.5).
    shapes.push_back(
        std::make_unique<btBoxShape>(btVector3(plan.size.x, plan.size.y, plan.size.z) * 0.5f));
    return shapes.back().get();
  }
  static btTransform At(const Vector3& p) {
    return btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
  }
  // Bullet multiplies surfaces: a frictionless floor, walls that bounce half back off a car of 1.
  void Static(const BoxPlan& plan, bool trigger, bool floor) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(Shape(plan));
    object->setWorldTransform(At(plan.position));
    object->setFriction(floor ? 0 : 0.6f);
    object->setRestitution(floor ? 0 : 0.5f);
    // A trigger still registers overlaps, but the solver does not push bodies out of it.
    if (trigger)
      object->setCollisionFlags(object->getCollisionFlags() |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world.addCollisionObject(object.get());
    // Together with setForceUpdateAllAabbs(false), sleeping keeps Bullet from recomputing the
    // bounds of these unmoving objects at every step.
    object->forceActivationState(ISLAND_SLEEPING);
    objects.push_back(std::move(object));
  }
  // Mass selects the kind of body: 0 makes a kinematic mover, anything above it a dynamic car.
  btRigidBody* Body(const BoxPlan& plan, float mass) {
    btBoxShape* shape = Shape(plan);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    bodies.push_back(std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia)));
    btRigidBody* body = bodies.back().get();
    body->setWorldTransform(At(plan.position));
    // A value of 1 leaves the product at the static surface's own number: 0.6 * 1 against a wall,
    // 0 * 1 on the floor.
    body->setFriction(1);
    body->setRestitution(1);
    // Bullet marks a body without mass as static, so that flag is swapped for the kinematic one
    // before the body joins the world.
    if (mass == 0) {
      body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
      // Continuous collision sweeps a sphere once a body moves further than half its smallest side
      // in one substep. For a car of 1.6 by 1 by 3.2 the threshold is 0.5 and the radius 0.4.
      const float smallest = std::min({plan.size.x, plan.size.y, plan.size.z}) * 0.5f;
      body->setCcdMotionThreshold(smallest);
      body->setCcdSweptSphereRadius(smallest * 0.8f);
    }
    world.addRigidBody(body);
    // Keeps a slow car from falling asleep, which would make later steps cheaper than earlier
    // ones.
    body->forceActivationState(DISABLE_DEACTIVATION);
    return body;
  }
  BareScene() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    // With a threshold of 0, any penetration is corrected by split impulse, apart from the
    // velocities, so pushing bodies out of each other adds no bounce.
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
    for (std::size_t i = 0; i < layout.statics.size(); ++i)
      Static(layout.statics[i], false, i < Layout::kFloorTiles);
    for (const BoxPlan& plan : layout.movers) movers.push_back(Body(plan, 0));
    for (const BoxPlan& plan : layout.cars) {
      cars.push_back(Body(plan, 5));
      cars.back()->setLinearVelocity(btVector3(0, 0, 20));
    }
    for (const BoxPlan& plan : layout.triggers) Static(plan, true, false);
    for (int i = 0; i < 50; ++i) Step();
  }
  void Step() {
    for (std::size_t i = 0; i < movers.size(); ++i) {
      const btTransform at = At(Layout::MoverAt(layout.movers[i], static_cast<int>(i), step));
      movers[i]->setWorldTransform(at);
      // Bullet derives a kinematic body's velocity from the difference between these two
      // transforms. Setting both makes the move a teleport with zero velocity, so movers do not
      // fling the cars.
      movers[i]->setInterpolationWorldTransform(at);
    }
    // Pulls are worked out once per step and held through the substeps, rather than following the
    // car within them.
    std::vector<btVector3> pulls;
    for (btRigidBody* car : cars) {
      const btVector3& p = car->getWorldTransform().getOrigin();
      const Vector3 pull = Layout::Pull({p.x(), p.y(), p.z()});
      pulls.emplace_back(pull.x, pull.y, pull.z);
    }
    for (int s = 0; s < kSubsteps; ++s) {
      // stepSimulation clears the applied forces when it ends, so each substep needs them again.
      for (std::size_t i = 0; i < cars.size(); ++i) cars[i]->applyCentralForce(pulls[i]);
      // A maximum of 0 substeps makes Bullet advance by exactly the given time in one go, instead
      // of by its own fixed steps.
      world.stepSimulation(kStep / kSubsteps, 0);
    }
    ++step;
  }
};

void BM_PhysicsStepLayer(benchmark::State& state) {
  LayerScene scene;
  for (auto _ : state) scene.Step();
  state.counters["touching"] = static_cast<double>(scene.world.TouchingPairCount());
}
BENCHMARK(BM_PhysicsStepLayer)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepBareBullet(benchmark::State& state) {
  BareScene scene;
  for (auto _ : state) scene.Step();
  // A manifold can exist for a pair that is merely close, without contact points, so this number
  // shows load rather than touching pairs.
  state.counters["manifolds"] = scene.dispatcher.getNumManifolds();
}
BENCHMARK(BM_PhysicsStepBareBullet)->Unit(benchmark::kMicrosecond);

// Both, interleaved in blocks, so drifts of the machine hit them alike; reports the ratio.
void BM_PhysicsStepRatio(benchmark::State& state) {
  // Both scenes have finished their warm-up here and then advance 50 steps in turn, so each pair
  // of blocks covers the same stretch of the movers' paths.
  LayerScene layer;
  BareScene bare;
  using Clock = std::chrono::steady_clock;
  double layer_seconds = 0, bare_seconds = 0;
  long steps = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < 50; ++i) layer.Step();
    auto t1 = Clock::now();
    for (int i = 0; i < 50; ++i) bare.Step();
    auto t2 = Clock::now();
    layer_seconds += std::chrono::duration<double>(t1 - t0).count();
    bare_seconds += std::chrono::duration<double>(t2 - t1).count();
    steps += 50;
  }
  // Microseconds per single physics step, whereas the benchmark's own time covers an iteration of
  // 100 steps. If 50 layer steps take 0.003 s, this gives 60.
  state.counters["layer_us"] = layer_seconds / steps * 1e6;
  state.counters["bare_us"] = bare_seconds / steps * 1e6;
  // Above 1 the layer costs more than bare Bullet; 1.2 means a fifth more.
  state.counters["ratio"] = layer_seconds / bare_seconds;
}
BENCHMARK(BM_PhysicsStepRatio)->Unit(benchmark::kMillisecond);

}  // namespace
