// A small scene builder and a report recorder for the physics tests.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace testing_support {

using namespace platform;

// Records every report a component receives, in order, as "kind:other".
class ContactLog : public Component {
 public:
  void OnContactBegin(const Contact& c) override {
    ++begins;
    last_begin = c;
    Note("begin", c.other);
  }
  void OnContactEnd(const Contact& c) override {
    ++ends;
    Note("end", c.other);
  }
  void OnTriggerEnter(const TriggerContact& t) override {
    ++enters;
    Note("enter", t.other);
  }
  void OnTriggerStay(const TriggerContact& t) override {
    ++stays;
    Note("stay", t.other);
  }
  void OnTriggerExit(const TriggerContact& t) override {
    ++exits;
    Note("exit", t.other);
  }

  int begins = 0, ends = 0, enters = 0, stays = 0, exits = 0;
  Contact last_begin;
  std::vector<std::string> events;
  std::vector<std::string>* copy_to = nullptr;  // outlives the component, for destroyed objects

 private:
  void Note(const char* kind, const SceneObject* other) {
    events.push_back(std::string(kind) + ":" + (other ? other->Name() : "?"));
    if (copy_to) copy_to->push_back(events.back());
  }
};

struct PhysicsScene {
  Engine engine;
  PhysicsWorld& world = engine.System<PhysicsWorld>();

  // A box collider of `size` centred on the object at `position`.
  SceneObject& Box(const std::string& name, Vector3 position, Vector3 size,
                   SceneObject* parent = nullptr) {
    SceneObject& object = engine.CreateObject(name, parent);
    object.GetTransform().SetLocalPosition(position);
    object.AddComponent<BoxCollider>().SetSize(size);
    return object;
  }
  SceneObject& Trigger(const std::string& name, Vector3 position, Vector3 size,
                       SceneObject* parent = nullptr) {
    SceneObject& object = Box(name, position, size, parent);
    object.GetComponent<BoxCollider>()->SetTrigger(true);
    return object;
  }
  Rigidbody& Body(SceneObject& object, float mass = 1) {
    Rigidbody& body = object.AddComponent<Rigidbody>();
    body.SetMass(mass);
    return body;
  }
  static SurfaceMaterial Ice() {
    return {.dynamic_friction = 0,
            .static_friction = 0,
            .bounciness = 0,
            .friction_combine = MaterialCombine::kMinimum};
  }
  // One frame of exactly one physics step.
  void Step(int count = 1) {
    for (int i = 0; i < count; ++i) engine.Frame(Time::kFixedStep);
  }
};

}  // namespace testing_support
