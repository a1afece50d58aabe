// The single instance of a component type within one game (one engine).
//   class AudioManager : public Component {
//     static AudioManager* Instance() { return SingleInstance<AudioManager>::Get(); }
//     void OnCreate() override { SingleInstance<AudioManager>::Claim(this); }
//   };
// The slot reads as empty once its component is destroyed. A claim while the slot is held
// waits: when the holder releases it, the oldest waiting claimant still alive takes it (a scene
// built again while the old one still runs gets its own instances once the old one goes).
#pragma once

#include <deque>

#include "platform/core/engine.h"
#include "platform/core/handle.h"

namespace platform {

template <class T>
class SingleInstance {
 public:
  static T* Get() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().State<Slot>().instance.get();
  }
  // Takes the slot if it is empty; returns whether `candidate` holds it now.
  static bool Claim(T* candidate) {
    Slot& slot = Engine::Current().State<Slot>();
    if (!slot.instance) slot.instance = candidate;
    if (slot.instance.get() == candidate) return true;
    slot.waiting.emplace_back(candidate);
    return false;
  }
  static void Release(T* holder) {
    Slot& slot = Engine::Current().State<Slot>();
    std::erase_if(slot.waiting,
                  [holder](const Ref<T>& r) { return !r.get() || r.get() == holder; });
    if (slot.instance.get() != holder) return;
    slot.instance = nullptr;
    if (!slot.waiting.empty()) {
      slot.instance = slot.waiting.front();
      slot.waiting.pop_front();
    }
  }

 private:
  struct Slot {
    Ref<T> instance;
    std::deque<Ref<T>> waiting;
  };
};

}  // namespace platform
