// The engine: one game's objects, clocks, input, random source, tweens, sequences and
// systems, and its frame loop. One engine is one game context: it binds itself to the thread
// that creates it (Engine::Current()), so several games can run side by side in threads, and
// each test starts from a fresh one.
//
//   Engine engine({.content_root = "content"});
//   SceneObject& root = engine.CreateObject("Level");
//   engine.Frame(1.0f / 60);   // input, physics steps, frame hooks, sequences, tweens, cleanup
//
// Frame order: input -> physics steps (sequences waiting on steps, component steps, tweens that
// advance with the steps, then each system's step and reports) -> OnFrame -> sequences -> tweens ->
// systems' frame end -> destruction of marked objects.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/random.h"
#include "platform/core/result.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence_scheduler.h"
#include "platform/core/time.h"

namespace platform {

class TweenEngine;
class Resources;
struct TemplateNode;

namespace detail {
std::size_t NextTypeSlot();
// A small number of its own for each type asked for, the same in every engine.
template <class T>
std::size_t TypeSlot() {
  static const std::size_t slot = NextTypeSlot();
  return slot;
}
}  // namespace detail

// A subsystem stepped by the engine (physics world, renderer bookkeeping, ...).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Once per physics step, after every component's OnPhysicsStep.
  virtual void PhysicsStep(float /*step_seconds*/) {}
  // Once per frame, after tweens, before destruction.
  virtual void FrameEnd() {}
};

struct EngineDesc {
  std::filesystem::path content_root = {};  // empty: found by FindContentRoot()
  float max_frame_seconds = 1.0f / 3;       // longer frames are clipped, so physics never spirals
  std::optional<std::uint32_t> seed = std::nullopt;  // of the random source; empty: drawn
};

// What the backend should pace frames at; the game sets it, the backend reads it.
struct FramePacing {
  int target_frame_rate = 60;
  int vsync_count = 1;  // 0 switches vertical sync off
};

class Engine {
 public:
  explicit Engine(EngineDesc desc = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // The engine bound to this thread. Aborts if there is none: game code runs inside one.
  static Engine& Current();
  static bool HasCurrent();

  // >> objects
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // Marks the object and its children for destruction at the end of the frame.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  // Copies a template (e.g. "Level/Level1_1") under a parent. Builds nothing on error.
  Result<SceneObject*> Instantiate(std::string_view template_name, SceneObject* parent = nullptr);
  Result<SceneObject*> Instantiate(const TemplateNode& node, SceneObject* parent,
                                   std::string_view source_name);
  const std::vector<SceneObject*>& Roots() const { return roots_; }
  // First object with this name, searching the roots and their descendants.
  SceneObject* FindObject(std::string_view name) const;
  template <class T>
  T* FindComponent(bool include_inactive = false) const {
    for (SceneObject* root : roots_)
      if (T* found = root->GetComponentInChildren<T>(include_inactive)) return found;
    return nullptr;
  }

  // >> scenes
  // Keeps a root object (and its children) alive across scene changes.
  void KeepAcrossScenes(SceneObject& object);
  // Destroys every root not kept across scenes, at the end of the frame.
  void UnloadScene();

  // >> the frame
  void Frame(float seconds);
  // Simulated seconds not yet taken by a physics step: where the next frame falls between
  // the fixed steps (0 right after a step boundary).
  double StepAccumulator() const { return fixed_accumulator_; }
  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  Input& GetInput() { return input_; }
  Random& GetRandom() { return random_; }
  TweenEngine& Tweens() { return *tweens_; }
  SequenceScheduler& Sequences() { return sequences_; }
  Resources& GetResources() { return *resources_; }
  FramePacing& Pacing() { return pacing_; }

  // >> systems and per-game state
  // A system of type T, created on first use and stepped from then on.
  template <class T>
  T& System() {
    const std::size_t slot = detail::TypeSlot<T>();
    if (slot < system_cache_.size() && system_cache_[slot])
      return static_cast<T&>(*system_cache_[slot]);
    auto found = systems_by_type_.find(typeid(T));
    if (found != systems_by_type_.end())
      return static_cast<T&>(*Cache(system_cache_, slot, found->second));
    auto made = std::make_unique<T>(*this);
    T& system = *made;
    systems_by_type_[typeid(T)] = &system;
    systems_.push_back(std::move(made));
    Cache(system_cache_, slot, static_cast<EngineSystem*>(&system));
    return system;
  }
  template <class T>
  T* FindSystem() const {
    const std::size_t slot = detail::TypeSlot<T>();
    if (slot < system_cache_.size() && system_cache_[slot])
      return static_cast<T*>(system_cache_[slot]);
    auto found = systems_by_type_.find(typeid(T));
    return found == systems_by_type_.end() ? nullptr : static_cast<T*>(found->second);
  }
  // Game-wide state of type T (default-constructed on first use), owned by this engine.
  template <class T>
  T& State() {
    const std::size_t slot = detail::TypeSlot<T>();
    if (slot < state_cache_.size() && state_cache_[slot])
      return *static_cast<T*>(state_cache_[slot]);
    auto& held = states_[typeid(T)];
    if (!held) held = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(Cache(state_cache_, slot, held.get()));
  }

  std::size_t ObjectCount() const { return objects_.size(); }
  std::size_t LiveComponentCount() const { return live_count_; }

 private:
  friend class SceneObject;
  friend class Component;
  friend class TemplateBuilder;

  // >> lifecycle plumbing
  void JoinScene(SceneObject& object);  // a built object (tree) enters the scene
  void Activate(SceneObject& object);
  void Deactivate(SceneObject& object);
  void ActivateComponent(Component& component);
  void DeactivateComponent(Component& component);
  void OnComponentAdded(Component& component);
  void RunPendingFirstFrames();
  void Register(Component& component);    // a component is created: it joins the lists
  void Unregister(Component& component);  // it is destroyed: it leaves them
  void CompactLists();
  void FlushDestroyed();
  void DestroyNow(SceneObject& object);
  void FreeTree(SceneObject& object);  // frees a subtree whose hooks have run
  void DestroyComponentNow(Component& component);
  void Unlink(SceneObject& object);
  void AddRoot(SceneObject& object);
  SceneObject& NewObject(std::string name);

  EngineDesc desc_;
  Time time_;
  Input input_;
  Random random_;
  FramePacing pacing_;
  SequenceScheduler sequences_;
  std::unique_ptr<TweenEngine> tweens_;
  std::unique_ptr<Resources> resources_;

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::unordered_map<const SceneObject*, std::size_t> object_index_;
  std::vector<SceneObject*> roots_;
  std::vector<Component*> live_;  // created components in creation order; null = removed
  std::size_t live_count_ = 0;
  // Created components whose OnPhysicsStep / OnFrame may do something, in creation order; a
  // component leaves once its base hook has run. A bit per entry says whether it is active and
  // started, so a walk skips the idle ones (hidden screens, switched-off parts) a word at a time.
  class HookList {
   public:
    explicit HookList(int Component::*slot) : slot_(slot) {}
    void Add(Component& component);
    void Remove(Component& component);  // leaves a hole, filled by Compact
    void SetRunnable(const Component& component, bool runnable);
    // Calls every entry whose bit is set when the walk reaches it; entries added meanwhile
    // wait for the next walk.
    template <class Call>
    void Walk(Call&& call);
    void Compact();  // once holes are the majority; never during a walk
   private:
    int Component::*slot_;
    std::vector<Component*> entries_;  // null = removed
    std::vector<std::uint64_t> runnable_;
    std::size_t holes_ = 0;
  };
  void RefreshHooks(const Component& component);
  HookList step_hooks_{&Component::step_slot_};
  HookList frame_hooks_{&Component::frame_slot_};
  std::vector<Component*> pending_first_frame_;
  std::vector<SceneObject*> doomed_objects_;
  std::vector<Component*> doomed_components_;
  double fixed_accumulator_ = 0;

  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unordered_map<std::type_index, EngineSystem*> systems_by_type_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
  // The same, by a per-type number: game code asks for systems and states thousands of times a
  // frame, and hashing a type's name each time cost more than the answers.
  std::vector<EngineSystem*> system_cache_;
  std::vector<void*> state_cache_;
  template <class P>
  static P Cache(std::vector<P>& cache, std::size_t slot, P value) {
    if (slot >= cache.size()) cache.resize(slot + 1, nullptr);
    cache[slot] = value;
    return value;
  }

  Engine* previous_current_ = nullptr;
  bool tearing_down_ = false;
};

// The content folder: `override_dir` (--content), then $SKIDLANE_CONTENT, then
// PREFIX/share/skidlane/content beside the program (PREFIX/bin or PREFIX/games), then, for a
// program that runs from its build tree only, the source tree's content. An installed program
// never falls back to the build machine's tree: without content the error names every place
// looked at. `program_path` empty: the running program (ProgramPath).
Result<std::filesystem::path> LocateContentRoot(const std::filesystem::path& override_dir = {},
                                                const std::filesystem::path& program_path = {});
// LocateContentRoot's folder, or an empty path when there is none (loading then fails and says
// what it missed).
std::filesystem::path FindContentRoot(const std::filesystem::path& override_dir = {},
                                      const std::filesystem::path& program_path = {});
// The running program's own file (through /proc where there is one), so a program started
// from PATH or through a symbolic link still finds what is installed beside it. `argv0` is the
// fallback.
std::filesystem::path ProgramPath(const char* argv0);

}  // namespace platform
