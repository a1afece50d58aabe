#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace skidlane {

// Watches one car through a shot for the level solver: its path, one point per physics step,
// and the first thing it touched that ends a shot. Added to a car at run time; game rules
// never read it.
class ShotRecorder : public platform::Component {
 public:
  // Starts a fresh record; positions are taken relative to `origin` (the part's position).
  void Arm(platform::Vector3 origin);
  void Disarm() { armed_ = false; }

  // (x, z) per physics step since Arm, relative to the origin.
  const std::vector<platform::Vector2>& Path() const { return path_; }
  // Kind of the first failing contact since Arm ("Border", "Obstacle", ...); empty if none.
  const std::string& HitKind() const { return hit_kind_; }
  // Scene path of the object touched.
  const std::string& HitObject() const { return hit_object_; }

  // The failing kind of an object by the components the car's contact rules look for;
  // empty when touching it ends nothing.
  static std::string FailingKind(const platform::SceneObject& object);

  void OnPhysicsStep() override;
  void OnContactBegin(const platform::Contact& contact) override;

 private:
  bool armed_ = false;
  platform::Vector3 origin_{0};
  std::vector<platform::Vector2> path_;
  std::string hit_kind_;
  std::string hit_object_;
};

}  // namespace skidlane
