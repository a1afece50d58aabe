#pragma once

#include <fmt/args.h>
#include <fmt/format.h>

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/core/type_name.h"

namespace skidlane {

// Base for components that exist once per game: finds or creates the instance on demand,
// keeps it across scene changes and removes duplicates.
template <class T>
class PersistentSingleton : public platform::Component {
 public:
  // Whether this component writes the base's log lines.
  bool PrintTrace = false;

  static T* Instance() {
    State& state = GetState();
    if (T* existing = state._instance.get()) return existing;
    if (state.IsDestroyed) return nullptr;
    platform::Engine& engine = platform::Engine::Current();
    T* found = engine.FindComponent<T>();
    if (!found) {
      platform::SceneObject& holder =
          engine.CreateObject("__" + platform::TypeNameOf<T>() + " (Singleton)");
      found = &holder.AddComponent<T>();
    }
    state._instance = found;
    return found;
  }

  static bool IsAwakened() { return GetState().IsAwakened; }
  static bool IsStarted() { return GetState().IsStarted; }
  static bool IsDestroyed() { return GetState().IsDestroyed; }

  void OnCreate() override {
    State& state = GetState();
    T* self = static_cast<T*>(this);
    if (!state._instance) {
      state._instance = self;
      GetEngine().KeepAcrossScenes(Object());
    } else if (state._instance.get() != self) {
      PrintWarn("duplicate {0} on {1}", platform::TypeNameOf<T>(), Object().Name());
      NotifyInstanceRepeated();
      return;
    }
    if (!state.IsAwakened) {
      PrintLog("{0} created on {1}", platform::TypeNameOf<T>(), Object().Name());
      SingletonAwakened();
      state.IsAwakened = true;
    }
  }

  void OnFirstFrame() override {
    State& state = GetState();
    if (state.IsStarted) return;
    PrintLog("{0} started on {1}", platform::TypeNameOf<T>(), Object().Name());
    SingletonStarted();
    state.IsStarted = true;
  }

  void OnDestroy() override {
    State& state = GetState();
    if (state._instance.get() != static_cast<T*>(this)) return;
    state.IsDestroyed = true;
    state._instance = nullptr;
    PrintLog("{0} destroyed on {1}", platform::TypeNameOf<T>(), Object().Name());
    SingletonDestroyed();
  }

 protected:
  virtual void SingletonAwakened() {}
  virtual void SingletonStarted() {}
  virtual void SingletonDestroyed() {}
  // A duplicate removes its own component; the first instance stays.
  virtual void NotifyInstanceRepeated() { Object().RemoveComponent(*this); }

  template <class... Args>
  void PrintLog(std::string_view str, const Args&... args) const {
    Print(PrintTrace, str, args...);
  }
  template <class... Args>
  void PrintWarn(std::string_view str, const Args&... args) const {
    Print(PrintTrace, str, args...);
  }
  template <class... Args>
  void PrintError(std::string_view str, const Args&... args) const {
    Print(PrintTrace, str, args...);
  }

  template <class... Args>
  static void Print(bool enabled, std::string_view str, const Args&... args) {
    if (!enabled) return;
    std::string type = platform::TypeNameOf<T>();
    for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    (store.push_back(args), ...);
    std::string text;
    try {
      text = fmt::vformat(str, store);
    } catch (const fmt::format_error&) {
      text = std::string(str);  // a log line never takes the game down
    }
    platform::Log::Info(fmt::format(
        "<b>[{0}][{1}] {2} </b>", platform::Engine::Current().GetTime().FrameCount(), type, text));
  }

 private:
  struct State {
    platform::Ref<T> _instance;
    bool IsAwakened = false;
    bool IsStarted = false;
    bool IsDestroyed = false;
  };
  static State& GetState() { return platform::Engine::Current().State<State>(); }
};

}  // namespace skidlane
