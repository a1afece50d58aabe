// Weak references to scene objects and components.
//
// A Ref reads as null once its target is destroyed, so a tween, a sequence or a stored link
// that outlives its target finds out instead of touching freed memory.
//   Ref<SceneObject> car = object;   ...   if (SceneObject* alive = car.get()) { ... }
#pragma once

#include <memory>

namespace platform {

// Owned by every scene object and component; reset when the owner is destroyed.
class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<char>(0)) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  std::weak_ptr<char> Watch() const { return token_; }
  void End() { token_.reset(); }
  bool Ended() const { return !token_; }

 private:
  std::shared_ptr<char> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target) {
    if (target) alive_ = target->GetLifetime().Watch();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return alive_.expired() ? nullptr : target_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<char> alive_;
};

}  // namespace platform
