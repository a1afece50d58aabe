/*
 * Connects a component to the object it sits on and, through that, to the engine. The component
 * holds only flags and a cached name, while activation and sequences are carried out by the
 * engine.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_name.h"

namespace platform {

Transform& Component::GetTransform() const {
  return object_->GetTransform();
}
Engine& Component::GetEngine() const {
  return object_->GetEngine();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before OnCreate only the flag changes; the engine reads it right after creating the component.
  // Once destruction is marked, the engine's own teardown delivers OnDeactivate.
  if (!object_ || !created_ || destroying_) return;
  if (enabled && object_->ActiveInHierarchy())
    GetEngine().ActivateComponent(*this);
  else if (!enabled)
    GetEngine().DeactivateComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && object_ && object_->ActiveInHierarchy();
}

const std::string& Component::TypeName() const {
  // Filled on first use, unless a name was already set.
  if (type_name_.empty()) type_name_ = ShortTypeName(typeid(*this));
  return type_name_;
}

SequenceHandle Component::StartSequence(Sequence sequence) {
  if (!object_ || !object_->ActiveInHierarchy()) {
    Log::Warning("a sequence cannot start on the inactive object " +
                 (object_ ? object_->Path() : std::string("(none)")));
    return {};
  }
  return GetEngine().Sequences().Start(std::move(sequence), this);
}

void Component::StopAllSequences() {
  if (object_) GetEngine().Sequences().StopOwnedBy(this);
}

}  // namespace platform
