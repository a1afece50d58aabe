// An object of the scene: a name, an active flag, a place in the hierarchy, a transform and a
// list of components. The engine owns every object; create and destroy through it:
//   SceneObject& car = engine.CreateObject("Car", level);
//   car.AddComponent<Rigidbody>();
//   engine.Destroy(car);   // at the end of the frame, children with it
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/transform.h"

namespace platform {

class Engine;

class SceneObject {
 public:
  SceneObject(Engine& engine, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  Engine& GetEngine() const { return engine_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Names from the root down, joined by '/'.
  std::string Path() const;

  // >> activity
  bool ActiveSelf() const { return active_self_; }
  bool ActiveInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);

  // >> hierarchy
  SceneObject* Parent() const { return parent_; }
  const std::vector<SceneObject*>& Children() const { return children_; }
  std::size_t ChildCount() const { return children_.size(); }
  SceneObject* Child(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
  }
  // Keeps the scene-space pose by default, like a reparent in an editor.
  void SetParent(SceneObject* parent, bool keep_world_pose = true);
  bool IsDescendantOf(const SceneObject& ancestor) const;
  // Relative path of names, "Part0/Slot1/Holder"; empty path is this object.
  SceneObject* Find(std::string_view relative_path) const;
  SceneObject* FindChild(std::string_view name) const;
  int SiblingIndex() const;

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  // >> components
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component& AddComponent(std::unique_ptr<Component> component);
  // Destroys one component at the end of the frame.
  void RemoveComponent(Component& component);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyed()) return typed;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyed())
        found.push_back(typed);
    return found;
  }
  // This object first, then its descendants depth-first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (SceneObject* child : children_)
      if (T* found = child->GetComponentInChildren<T>(include_inactive)) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<T*> found;
    CollectInChildren<T>(found, include_inactive);
    return found;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* found = o->GetComponent<T>()) return found;
    return nullptr;
  }

  bool IsDestroyed() const { return destroying_; }
  bool Persistent() const { return persistent_; }

  // Rises whenever any object of this thread gets a new parent: what is cached about an
  // object's ancestors holds while it stays the same.
  static std::uint64_t HierarchyEpoch();
  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  friend class Engine;
  friend class TemplateBuilder;

  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    for (T* c : GetComponents<T>()) found.push_back(c);
    for (SceneObject* child : children_) child->CollectInChildren<T>(found, include_inactive);
  }
  void UpdateHierarchyActivity(bool parent_active);
  // The parent pointer changed: the pose derived from the chain and the epoch move on.
  void ParentChanged();

  Engine& engine_;
  std::string name_;
  Transform transform_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Lifetime lifetime_;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;  // set when the object joins the scene
  bool in_scene_ = false;             // false while a template copy is being built
  bool destroying_ = false;
  bool persistent_ = false;
};

}  // namespace platform
