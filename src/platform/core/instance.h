// The single instance of a component type within one game (one engine).
//   class AudioManager : public Component {
//     static AudioManager* Instance() { return SingleInstance<AudioManager>::Get(); }
//     void OnCreate() override { SingleInstance<AudioManager>::Claim(this); }
//   };
// The slot reads as empty once its component is destroyed.
#pragma once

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
    return slot.instance.get() == candidate;
  }
  static void Release(T* holder) {
    Slot& slot = Engine::Current().State<Slot>();
    if (slot.instance.get() == holder) slot.instance = nullptr;
  }

 private:
  struct Slot {
    Ref<T> instance;
  };
};

}  // namespace platform
