// Value tweens: one engine animates every value of the game.
//
//   TweenEngine& tweens = engine.Tweens();
//   tweens.MoveLocal(car, {0, 0, 10}, 0.5f).SetEase(Ease::kOutBack).OnComplete([] { ... });
//   tweens.RotateLocal(wheel, {0, 360, 0}, 1, RotateMode::kBeyond360).SetLoops(-1);
//   tweens.Kill(car);              // stops every tween of the car where it is
//   tweens.Complete(flash);        // jumps them to their end, completion callbacks run
//
// A tween reads its start value when it starts (after its delay), advances in the frame's
// tween phase, and dies with its target. Deactivating the target does not pause it.
// Loops: a count (-1 for endless) and a mode: restart, yoyo (back and forth) or incremental
// (each loop continues from where the last ended). Delay applies once, before the first loop.
// Handles are cheap copies; a handle of a finished tween is harmless.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {

class Engine;
class SceneObject;
class Component;

enum class Ease {
  kOutQuad,
  kLinear,
  kOutBack,
  kOutBounce,
  kOutSine,
  kOutCirc,
  kInOutQuad,
  kInQuad
};
enum class LoopType { kRestart, kYoyo, kIncremental };
enum class RotateMode {
  kShortest,   // the shortest way to the target orientation
  kBeyond360,  // interpolates the Euler angles, so (0, 360, 0) is a whole turn
  kAdd,        // the target is added to the current Euler angles (full angle)
};

// Eased progress for t in [0, 1].
float Evaluate(Ease ease, float t);

// What a tween belongs to: kill and complete work per target; the tween dies with it.
class TweenTarget {
 public:
  TweenTarget() = default;
  TweenTarget(const SceneObject* object);
  TweenTarget(const Component* component);
  TweenTarget(const void* key, std::weak_ptr<char> alive) : key_(key), alive_(std::move(alive)) {}
  const void* Key() const { return key_; }
  bool Alive() const { return key_ && !alive_.expired(); }

 private:
  const void* key_ = nullptr;
  std::weak_ptr<char> alive_;
};

namespace detail {
struct TweenState;
class TweenChannel;
}  // namespace detail

class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}

  // >> settings, before the tween starts
  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetLoops(int count, LoopType type = LoopType::kRestart);
  // The target value is an offset from the start value.
  TweenHandle& SetRelative(bool relative = true);
  // The duration is a speed in units per second; the duration follows from the distance.
  TweenHandle& SetSpeedBased(bool speed_based = true);
  // Advances with real time, not the scaled game time.
  TweenHandle& SetUnscaled(bool unscaled = true);
  // Advances with each physics step (0.02 s of game time) instead of each frame: for a value
  // the physics must see change the same way at any frame rate (a body spun by a tween).
  TweenHandle& SetPhysicsStep(bool per_step = true);

  // >> callbacks
  TweenHandle& OnStart(std::function<void()> callback);
  TweenHandle& OnUpdate(std::function<void()> callback);
  TweenHandle& OnComplete(std::function<void()> callback);
  // Path tweens: called with the index of each waypoint reached (0 = the first given point).
  TweenHandle& OnWaypoint(std::function<void(int)> callback);

  // >> control
  void Kill(bool complete = false);
  void Complete(bool with_callbacks = true);
  bool Active() const;
  int CompletedLoops() const;
  float Duration() const;

 private:
  std::shared_ptr<detail::TweenState> state_;
};

class TweenEngine {
 public:
  explicit TweenEngine(Engine& engine);
  ~TweenEngine();

  // >> generic values; get reads the start, set writes each step
  TweenHandle To(TweenTarget target, std::function<float()> get, std::function<void(float)> set,
                 float end, float duration);
  TweenHandle To(TweenTarget target, std::function<Vector2()> get, std::function<void(Vector2)> set,
                 Vector2 end, float duration);
  TweenHandle To(TweenTarget target, std::function<Vector3()> get, std::function<void(Vector3)> set,
                 Vector3 end, float duration);
  TweenHandle To(TweenTarget target, std::function<Vector4()> get, std::function<void(Vector4)> set,
                 Vector4 end, float duration);
  // A callback after a delay, tied to a target (killed with it).
  TweenHandle DelayedCall(TweenTarget target, float seconds, std::function<void()> callback);

  // >> transform
  TweenHandle MoveLocal(SceneObject& object, Vector3 end, float duration);
  TweenHandle Move(SceneObject& object, Vector3 end, float duration);
  TweenHandle MoveLocalAxis(SceneObject& object, Axis axis, float end, float duration);
  TweenHandle MoveAxis(SceneObject& object, Axis axis, float end, float duration);
  TweenHandle RotateLocal(SceneObject& object, Vector3 euler, float duration,
                          RotateMode mode = RotateMode::kShortest);
  TweenHandle Rotate(SceneObject& object, Vector3 euler, float duration,
                     RotateMode mode = RotateMode::kShortest);
  TweenHandle ScaleTo(SceneObject& object, Vector3 end, float duration);
  TweenHandle ScaleTo(SceneObject& object, float end, float duration) {
    return ScaleTo(object, Vector3(end), duration);
  }
  // Follows straight segments from the current local position through `points`.
  // `duration_or_speed` is a speed when the tween is speed-based (SetSpeedBased).
  TweenHandle LocalPath(SceneObject& object, std::vector<Vector3> points, float duration_or_speed);
  // Moves to `end` (local) in `jumps` hops of `height`.
  TweenHandle LocalJump(SceneObject& object, Vector3 end, float height, int jumps, float duration);
  // Shakes the local rotation around its start; strength in degrees per axis, vibrato shakes per
  // second, randomness in degrees (0..180) of direction change. Ends at the start rotation.
  TweenHandle ShakeRotation(SceneObject& object, float duration, Vector3 strength, int vibrato = 10,
                            float randomness = 90, bool fade_out = true);

  // >> per target
  int Kill(TweenTarget target, bool complete = false);
  int Complete(TweenTarget target, bool with_callbacks = true);
  int CountActive(TweenTarget target) const;
  int KillAll();

  // Called by the engine once per frame, and once per physics step for the tweens that
  // advance with the steps (`physics_step`).
  void Advance(float scaled_seconds, float unscaled_seconds, bool physics_step = false);
  std::size_t ActiveCount() const;

 private:
  TweenHandle Add(TweenTarget target, std::unique_ptr<detail::TweenChannel> channel,
                  float duration);

  Engine& engine_;
  std::vector<std::shared_ptr<detail::TweenState>> tweens_;
  bool advancing_ = false;
};

}  // namespace platform
