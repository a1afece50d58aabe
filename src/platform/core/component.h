// A behaviour attached to a scene object.
//
// Lifecycle, for an object that is active in the hierarchy:
//   OnCreate      once, the first time the object is active (right away for an active object)
//   OnActivate    each time object and component become active and enabled
//   OnFirstFrame  once, before the first OnFrame or OnPhysicsStep, and before the frame
//                 the component joined in is drawn
//   OnPhysicsStep every fixed physics step (0.02 s), before the physics world steps
//   OnFrame       every frame
//   OnDeactivate  pairs every OnActivate: object deactivated, component disabled or destroyed
//   OnDestroy     once, when the object or component is destroyed, if OnCreate ran
// No hook runs on an inactive object. Physics reports arrive between steps.
// A component's timed sequences stop when its object becomes inactive or is destroyed.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/contact.h"
#include "platform/core/handle.h"
#include "platform/core/sequence.h"

namespace platform {

class Engine;
class SceneObject;
class Transform;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  SceneObject& Object() const { return *object_; }
  Transform& GetTransform() const;
  Engine& GetEngine() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroying_; }

  // Name used by templates and logs; the registered name for template components.
  const std::string& TypeName() const;

  // Starts a timed sequence owned by this component; it runs to its first wait right away.
  SequenceHandle StartSequence(Sequence sequence);
  void StopAllSequences();

  const Lifetime& GetLifetime() const { return lifetime_; }

  // >> hooks
  virtual void OnCreate() {}
  virtual void OnActivate() {}
  virtual void OnFirstFrame() {}
  // The base versions mark the hook unused, so the frame loop stops calling it.
  virtual void OnPhysicsStep() { step_hook_unused_ = true; }
  virtual void OnFrame() { frame_hook_unused_ = true; }
  virtual void OnDeactivate() {}
  virtual void OnDestroy() {}
  virtual void OnContactBegin(const Contact&) {}
  virtual void OnContactEnd(const Contact&) {}
  virtual void OnTriggerEnter(const TriggerContact&) {}
  virtual void OnTriggerStay(const TriggerContact&) {}
  virtual void OnTriggerExit(const TriggerContact&) {}

  // Checked by the template loader once every field is set; a non-empty text is a load error.
  virtual std::string CheckFields() const { return {}; }

 public:
  // OnFirstFrame has run.
  bool IsStarted() const { return started_; }

 private:
  friend class SceneObject;
  friend class Engine;

  SceneObject* object_ = nullptr;
  mutable std::string type_name_;
  Lifetime lifetime_;
  bool enabled_ = true;
  bool created_ = false;    // OnCreate ran
  bool activated_ = false;  // OnActivate ran without its OnDeactivate
  bool started_ = false;    // OnFirstFrame ran
  bool destroying_ = false;
  bool step_hook_unused_ = false;
  bool frame_hook_unused_ = false;
  int live_slot_ = -1;   // index in the engine's list of created components
  int step_slot_ = -1;   // index in the engine's list of OnPhysicsStep receivers
  int frame_slot_ = -1;  // index in the engine's list of OnFrame receivers
};

}  // namespace platform
