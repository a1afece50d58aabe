// Scenes by build index, built in frame slices while the current scene keeps running.
//
//   SceneLoader& loader = SceneLoader::Of(engine);
//   loader.Register(1, {"GameScene", {step_a, step_b}});   // each step builds a slice
//   auto op = loader.LoadSceneAsync(1);                     // withheld: stops at 0.9
//   ... op->progress() ...  op->allowSceneActivation = true;  // the scene takes over
//
// One step runs per frame, at the frame's end. The new scene's objects are built under an
// inactive holder, so nothing of it runs before it takes over. Taking over unloads every root
// not kept across scenes (the old scene) and makes the built objects roots. A step that fails
// stops the load, which then never reaches 0.9; error() says why.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/result.h"

namespace platform {

class SceneLoader;

using SceneBuildStep = std::function<Status(Engine&, SceneObject& holder)>;

struct SceneDesc {
  std::string name;
  std::vector<SceneBuildStep> steps;
};

class SceneLoadOperation {
 public:
  // While content is still arriving this is read live, so a frame shows the bytes that are
  // here when it reads it, not those of the previous frame's end.
  float progress() const;
  bool isDone() const { return done_; }
  bool allowSceneActivation = false;
  const std::string& error() const { return error_; }
  const std::string& name() const { return name_; }
  // Stops the load and removes what it built; a taken-over scene stays.
  void Cancel();

 private:
  friend class SceneLoader;
  std::string name_;
  std::vector<SceneBuildStep> steps_;
  std::size_t next_ = 0;
  float progress_ = 0;
  bool done_ = false;
  bool cancelled_ = false;
  std::string error_;
  Ref<SceneObject> holder_;
  Engine* engine_ = nullptr;
  const SceneLoader* loader_ = nullptr;
};

class SceneLoader final : public EngineSystem {
 public:
  explicit SceneLoader(Engine& engine) : engine_(engine) {}
  static SceneLoader& Of(Engine& engine) { return engine.System<SceneLoader>(); }

  static constexpr float kReady = 0.9f;  // progress of a built scene waiting to take over

  void Register(int index, SceneDesc desc) { scenes_[index] = std::move(desc); }
  bool Has(int index) const { return scenes_.count(index) > 0; }
  // Null for an index that was never registered.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int index);

  void FrameEnd() override;

  // Content still arriving (the browser downloads part of it while the loading scene shows),
  // 0..1: below 1, loads wait, and their progress shows the arrival over the first
  // kArrivalShare of the way to kReady. Empty: everything is here.
  void SetArrival(std::function<float()> arrival) { arrival_ = std::move(arrival); }
  static constexpr float kArrivalShare = 0.8f;
  // The content's arrival now, 0..1 (1 without an arrival).
  float Arrived() const;

 private:
  friend class SceneLoadOperation;
  void advance(SceneLoadOperation& op);

  Engine& engine_;
  std::map<int, SceneDesc> scenes_;
  std::vector<std::shared_ptr<SceneLoadOperation>> pending_;
  std::function<float()> arrival_;
};

}  // namespace platform
