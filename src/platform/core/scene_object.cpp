#include "platform/core/scene_object.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace platform {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

std::string SceneObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void SceneObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  UpdateHierarchyActivity(parent_ ? parent_->active_in_hierarchy_ : true);
}

void SceneObject::UpdateHierarchyActivity(bool parent_active) {
  const bool now = in_scene_ && active_self_ && parent_active;
  if (now != active_in_hierarchy_) {
    active_in_hierarchy_ = now;
    if (now)
      engine_.Activate(*this);
    else
      engine_.Deactivate(*this);
  }
  // Hooks may reshape the tree; walk a copy and skip children that moved away.
  for (SceneObject* child : std::vector<SceneObject*>(children_))
    if (child->parent_ == this) child->UpdateHierarchyActivity(active_in_hierarchy_);
}

namespace {
thread_local std::uint64_t g_hierarchy_epoch = 0;
}

std::uint64_t SceneObject::HierarchyEpoch() {
  return g_hierarchy_epoch;
}

void SceneObject::ParentChanged() {
  ++g_hierarchy_epoch;
  transform_.Touch();
}

void SceneObject::SetParent(SceneObject* parent, bool keep_world_pose) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsDescendantOf(*this)) return;  // would make a cycle
  const Vector3 position = transform_.Position();
  const Quaternion rotation = transform_.Rotation();
  const Vector3 scale = transform_.LossyScale();
  engine_.Unlink(*this);
  parent_ = parent;
  ParentChanged();
  if (parent) {
    parent->children_.push_back(this);
    persistent_ = false;
  } else {
    engine_.AddRoot(*this);
  }
  if (keep_world_pose) {
    transform_.SetPosition(position);
    transform_.SetRotation(rotation);
    const Vector3 parent_scale = parent ? parent->transform_.LossyScale() : Vector3(1);
    transform_.SetLocalScale(scale / glm::max(glm::abs(parent_scale), Vector3(1e-6f)) *
                             glm::sign(parent_scale + Vector3(1e-12f)));
  }
  const bool parent_in_scene = parent ? parent->in_scene_ : true;
  if (parent_in_scene && !in_scene_) {
    engine_.JoinScene(*this);
  } else {
    UpdateHierarchyActivity(parent ? parent->active_in_hierarchy_ : true);
  }
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (SceneObject* child : children_)
    if (child->name_ == name) return child;
  return nullptr;
}

SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (!part.empty() && part != ".") {
      current = part == ".." ? current->parent_ : current->FindChild(part);
      if (!current) return nullptr;
    }
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<SceneObject*>(current);
}

int SceneObject::SiblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : engine_.Roots();
  const auto found = std::find(siblings.begin(), siblings.end(), this);
  return found == siblings.end() ? -1 : static_cast<int>(found - siblings.begin());
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component& added = *component;
  added.object_ = this;
  components_.push_back(std::move(component));
  engine_.OnComponentAdded(added);
  return added;
}

void SceneObject::RemoveComponent(Component& component) {
  engine_.Destroy(component);
}

}  // namespace platform
