#include "platform/core/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace platform {

// >> easing

float Evaluate(Ease ease, float t) {
  t = Clamp01(t);
  switch (ease) {
    case Ease::kLinear:
      return t;
    case Ease::kInQuad:
      return t * t;
    case Ease::kOutQuad:
      return t * (2 - t);
    case Ease::kInOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
    case Ease::kOutSine:
      return std::sin(t * glm::half_pi<float>());
    case Ease::kOutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::kOutBack: {
      constexpr float c1 = 1.70158f;
      constexpr float c3 = c1 + 1;
      const float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::kOutBounce: {
      constexpr float n1 = 7.5625f;
      constexpr float d1 = 2.75f;
      if (t < 1 / d1) return n1 * t * t;
      if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
      }
      if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
      }
      t -= 2.625f / d1;
      return n1 * t * t + 0.984375f;
    }
  }
  return t;
}

TweenTarget::TweenTarget(const SceneObject* object)
    : key_(object), alive_(object ? object->GetLifetime().Watch() : std::weak_ptr<char>()) {}

TweenTarget::TweenTarget(const Component* component)
    : key_(component),
      alive_(component ? component->GetLifetime().Watch() : std::weak_ptr<char>()) {}

namespace detail {

struct TweenState;

class TweenChannel {
 public:
  virtual ~TweenChannel() = default;
  // Reads start values when the tween starts.
  virtual void Begin(TweenState& state) = 0;
  // `progress` is eased (or raw for channels that ignore easing), 0..1 within the loop.
  virtual void Apply(TweenState& state, float progress) = 0;
  virtual void NextLoop(TweenState& /*state*/, LoopType /*type*/) {}
  // Distance covered by one loop, for speed-based tweens.
  virtual float Length() const { return 0; }
  virtual bool UsesEase() const { return true; }
};

struct TweenState {
  TweenTarget target;
  std::unique_ptr<TweenChannel> channel;
  float duration = 0;  // a speed until the start when speed-based
  float delay = 0;
  Ease ease = Ease::kOutQuad;
  int loops = 1;
  LoopType loop_type = LoopType::kRestart;
  bool relative = false;
  bool speed_based = false;
  bool unscaled = false;
  bool per_step = false;
  std::function<void()> on_start, on_update, on_complete;
  std::function<void(int)> on_waypoint;

  bool delay_done = false;
  bool started = false;
  bool killed = false;
  float elapsed = 0;
  int completed_loops = 0;
  Random* random = nullptr;

  bool Backwards() const { return loop_type == LoopType::kYoyo && completed_loops % 2 == 1; }

  void Start() {
    started = true;
    channel->Begin(*this);
    if (speed_based) {
      const float speed = duration;
      duration = speed > 0 ? channel->Length() / speed : 0;
    }
    if (on_start) on_start();
  }

  void ApplyAt(float raw) {
    float t = Backwards() ? 1 - raw : raw;
    if (channel->UsesEase()) t = Evaluate(ease, t);
    channel->Apply(*this, t);
  }

  // Advances by dt; returns after applying the value of this frame.
  void Step(float dt) {
    elapsed += dt;
    while (!killed) {
      // Sums of frame times drift by a few ulps; an end that close is the end.
      if (duration > 0 && elapsed < duration - 1e-5f * std::max(1.0f, duration)) {
        ApplyAt(elapsed / duration);
        if (on_update) on_update();
        return;
      }
      ApplyAt(1);
      ++completed_loops;
      if (loops >= 0 && completed_loops >= loops) {
        killed = true;
        if (on_update) on_update();
        if (on_complete) on_complete();
        return;
      }
      channel->NextLoop(*this, loop_type);
      if (duration <= 0) {
        // A zero-length endless tween loops once per frame, not forever.
        elapsed = 0;
        return;
      }
      elapsed -= duration;
    }
  }

  void Complete(bool with_callbacks) {
    if (killed || loops < 0) return;  // endless tweens have no end to jump to
    if (!target.Alive()) {
      killed = true;
      return;
    }
    if (!started) Start();
    while (completed_loops < loops) {
      ApplyAt(1);
      ++completed_loops;
      if (completed_loops < loops) channel->NextLoop(*this, loop_type);
    }
    killed = true;
    if (with_callbacks && on_complete) on_complete();
  }
};

// >> channels

template <class V>
float Distance(const V& a, const V& b) {
  if constexpr (std::is_same_v<V, float>)
    return std::abs(b - a);
  else
    return glm::length(b - a);
}

template <class V>
class ValueChannel final : public TweenChannel {
 public:
  ValueChannel(std::function<V()> get, std::function<void(V)> set, V end)
      : get_(std::move(get)), set_(std::move(set)), target_(end) {}
  void Begin(TweenState& state) override {
    start_ = get_();
    end_ = state.relative ? start_ + target_ : target_;
  }
  void Apply(TweenState&, float t) override { set_(start_ + (end_ - start_) * t); }
  void NextLoop(TweenState&, LoopType type) override {
    if (type != LoopType::kIncremental) return;
    const V delta = end_ - start_;
    start_ = end_;
    end_ = end_ + delta;
  }
  float Length() const override { return Distance(start_, end_); }

 private:
  std::function<V()> get_;
  std::function<void(V)> set_;
  V target_, start_{}, end_{};
};

class NullChannel final : public TweenChannel {
 public:
  void Begin(TweenState&) override {}
  void Apply(TweenState&, float) override {}
};

class RotationChannel final : public TweenChannel {
 public:
  RotationChannel(SceneObject& object, Vector3 euler, RotateMode mode, bool world)
      : object_(object), target_(euler), mode_(mode), world_(world) {}
  void Begin(TweenState& state) override {
    const Quaternion current = Read();
    if (mode_ == RotateMode::kShortest) {
      start_q_ = current;
      end_q_ = state.relative ? current * EulerToQuaternion(target_) : EulerToQuaternion(target_);
      if (glm::dot(start_q_, end_q_) < 0) end_q_ = -end_q_;
    } else {
      start_e_ = QuaternionToEuler(current);
      end_e_ = (mode_ == RotateMode::kAdd || state.relative) ? start_e_ + target_ : target_;
    }
  }
  void Apply(TweenState&, float t) override {
    if (mode_ == RotateMode::kShortest)
      Write(glm::slerp(start_q_, end_q_, t));
    else
      Write(EulerToQuaternion(start_e_ + (end_e_ - start_e_) * t));
  }
  void NextLoop(TweenState&, LoopType type) override {
    if (type != LoopType::kIncremental) return;
    if (mode_ == RotateMode::kShortest) {
      const Quaternion delta = glm::inverse(start_q_) * end_q_;
      start_q_ = end_q_;
      end_q_ = end_q_ * delta;
    } else {
      const Vector3 delta = end_e_ - start_e_;
      start_e_ = end_e_;
      end_e_ += delta;
    }
  }

 private:
  Quaternion Read() const {
    return world_ ? object_.GetTransform().Rotation() : object_.GetTransform().LocalRotation();
  }
  void Write(const Quaternion& q) {
    if (world_)
      object_.GetTransform().SetRotation(q);
    else
      object_.GetTransform().SetLocalRotation(q);
  }
  SceneObject& object_;
  Vector3 target_;
  RotateMode mode_;
  bool world_;
  Quaternion start_q_{1, 0, 0, 0}, end_q_{1, 0, 0, 0};
  Vector3 start_e_{0}, end_e_{0};
};

class PathChannel final : public TweenChannel {
 public:
  PathChannel(SceneObject& object, std::vector<Vector3> points)
      : object_(object), given_(std::move(points)) {}
  void Begin(TweenState&) override {
    polyline_.clear();
    polyline_.push_back(object_.GetTransform().LocalPosition());
    polyline_.insert(polyline_.end(), given_.begin(), given_.end());
    cumulative_.assign(1, 0.0f);
    for (std::size_t i = 1; i < polyline_.size(); ++i)
      cumulative_.push_back(cumulative_.back() + glm::length(polyline_[i] - polyline_[i - 1]));
    reached_ = 0;
  }
  void Apply(TweenState& state, float t) override {
    const float total = cumulative_.back();
    const float distance = total * t;
    std::size_t segment = 1;
    while (segment + 1 < polyline_.size() && cumulative_[segment] < distance) ++segment;
    if (polyline_.size() < 2) {
      object_.GetTransform().SetLocalPosition(polyline_.front());
    } else {
      const float length = cumulative_[segment] - cumulative_[segment - 1];
      const float local = length > 0 ? (distance - cumulative_[segment - 1]) / length : 1.0f;
      object_.GetTransform().SetLocalPosition(
          Lerp(polyline_[segment - 1], polyline_[segment], Clamp01(local)));
    }
    // Report every waypoint passed since the last step, in order.
    while (reached_ + 1 < polyline_.size() && cumulative_[reached_ + 1] <= distance + 1e-5f) {
      ++reached_;
      if (state.on_waypoint) state.on_waypoint(static_cast<int>(reached_) - 1);
      if (state.killed) return;
    }
  }
  void NextLoop(TweenState&, LoopType type) override {
    reached_ = 0;
    if (type == LoopType::kIncremental && polyline_.size() > 1) {
      const Vector3 delta = polyline_.back() - polyline_.front();
      for (Vector3& p : polyline_) p += delta;
    }
  }
  float Length() const override { return cumulative_.empty() ? 0 : cumulative_.back(); }

 private:
  SceneObject& object_;
  std::vector<Vector3> given_;
  std::vector<Vector3> polyline_;
  std::vector<float> cumulative_;
  std::size_t reached_ = 0;
};

class JumpChannel final : public TweenChannel {
 public:
  JumpChannel(SceneObject& object, Vector3 end, float height, int jumps)
      : object_(object), target_(end), height_(height), jumps_(std::max(1, jumps)) {}
  void Begin(TweenState& state) override {
    start_ = object_.GetTransform().LocalPosition();
    end_ = state.relative ? start_ + target_ : target_;
  }
  void Apply(TweenState&, float t) override {
    const float hop = t * static_cast<float>(jumps_);
    const float within = hop - std::floor(hop);
    const float lift = t >= 1 ? 0 : 4 * height_ * within * (1 - within);
    object_.GetTransform().SetLocalPosition(Lerp(start_, end_, t) + Vector3(0, lift, 0));
  }
  bool UsesEase() const override { return false; }
  float Length() const override { return glm::length(end_ - start_); }

 private:
  SceneObject& object_;
  Vector3 target_, start_{0}, end_{0};
  float height_;
  int jumps_;
};

class ShakeChannel final : public TweenChannel {
 public:
  ShakeChannel(SceneObject& object, float duration, Vector3 strength, int vibrato, float randomness,
               bool fade_out)
      : object_(object),
        duration_(duration),
        strength_(strength),
        vibrato_(vibrato),
        randomness_(std::clamp(randomness, 0.0f, 180.0f)),
        fade_out_(fade_out) {}
  void Begin(TweenState& state) override {
    start_ = object_.GetTransform().LocalRotation();
    const int shakes = std::max(2, static_cast<int>(std::round(vibrato_ * duration_)));
    offsets_.assign(1, Vector3(0));
    Random& random = *state.random;
    Vector3 direction = RandomDirection(random);
    for (int i = 1; i < shakes; ++i) {
      // Each shake heads roughly back across the start, turned by up to `randomness`.
      const Vector3 fresh = RandomDirection(random);
      const Vector3 back = -direction;
      const float blend = randomness_ / 180.0f;
      Vector3 next = back * (1 - blend) + fresh * blend;
      if (glm::length(next) < 1e-4f) next = fresh;
      direction = glm::normalize(next);
      const float fade =
          fade_out_ ? 1.0f - static_cast<float>(i) / static_cast<float>(shakes) : 1.0f;
      offsets_.push_back(direction * strength_ * fade);
    }
    offsets_.push_back(Vector3(0));
  }
  void Apply(TweenState&, float t) override {
    const float position = t * static_cast<float>(offsets_.size() - 1);
    const std::size_t index = std::min(static_cast<std::size_t>(position), offsets_.size() - 2);
    const Vector3 offset =
        Lerp(offsets_[index], offsets_[index + 1], position - static_cast<float>(index));
    object_.GetTransform().SetLocalRotation(start_ * EulerToQuaternion(offset));
  }
  bool UsesEase() const override { return false; }

 private:
  static Vector3 RandomDirection(Random& random) {
    for (;;) {
      const Vector3 v(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                      random.Range(-1.0f, 1.0f));
      const float length = glm::length(v);
      if (length > 1e-3f && length <= 1) return v / length;
    }
  }
  SceneObject& object_;
  float duration_;
  Vector3 strength_;
  int vibrato_;
  float randomness_;
  bool fade_out_;
  Quaternion start_{1, 0, 0, 0};
  std::vector<Vector3> offsets_;
};

}  // namespace detail

using detail::TweenState;

// >> handle

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (state_) state_->ease = ease;
  return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (state_) state_->delay = std::max(0.0f, seconds);
  return *this;
}
TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  if (state_) {
    state_->loops = count < 0 ? -1 : std::max(1, count);
    state_->loop_type = type;
  }
  return *this;
}
TweenHandle& TweenHandle::SetRelative(bool relative) {
  if (state_) state_->relative = relative;
  return *this;
}
TweenHandle& TweenHandle::SetSpeedBased(bool speed_based) {
  if (state_) state_->speed_based = speed_based;
  return *this;
}
TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
  if (state_) state_->unscaled = unscaled;
  return *this;
}
TweenHandle& TweenHandle::SetPhysicsStep(bool per_step) {
  if (state_) state_->per_step = per_step;
  return *this;
}
TweenHandle& TweenHandle::OnStart(std::function<void()> callback) {
  if (state_) state_->on_start = std::move(callback);
  return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
  if (state_) state_->on_update = std::move(callback);
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (state_) state_->on_complete = std::move(callback);
  return *this;
}
TweenHandle& TweenHandle::OnWaypoint(std::function<void(int)> callback) {
  if (state_) state_->on_waypoint = std::move(callback);
  return *this;
}
void TweenHandle::Kill(bool complete) {
  if (!state_) return;
  if (complete)
    state_->Complete(true);
  else
    state_->killed = true;
}
void TweenHandle::Complete(bool with_callbacks) {
  if (state_) state_->Complete(with_callbacks);
}
bool TweenHandle::Active() const {
  return state_ && !state_->killed && state_->target.Alive();
}
int TweenHandle::CompletedLoops() const {
  return state_ ? state_->completed_loops : 0;
}
float TweenHandle::Duration() const {
  return state_ && state_->started ? state_->duration : 0;
}

// >> engine

TweenEngine::TweenEngine(Engine& engine) : engine_(engine) {}
TweenEngine::~TweenEngine() = default;

TweenHandle TweenEngine::Add(TweenTarget target, std::unique_ptr<detail::TweenChannel> channel,
                             float duration) {
  auto state = std::make_shared<TweenState>();
  state->target = std::move(target);
  state->channel = std::move(channel);
  state->duration = std::max(0.0f, duration);
  state->random = &engine_.GetRandom();
  tweens_.push_back(state);
  return TweenHandle(std::move(state));
}

TweenHandle TweenEngine::To(TweenTarget target, std::function<float()> get,
                            std::function<void(float)> set, float end, float duration) {
  return Add(std::move(target),
             std::make_unique<detail::ValueChannel<float>>(std::move(get), std::move(set), end),
             duration);
}
TweenHandle TweenEngine::To(TweenTarget target, std::function<Vector2()> get,
                            std::function<void(Vector2)> set, Vector2 end, float duration) {
  return Add(std::move(target),
             std::make_unique<detail::ValueChannel<Vector2>>(std::move(get), std::move(set), end),
             duration);
}
TweenHandle TweenEngine::To(TweenTarget target, std::function<Vector3()> get,
                            std::function<void(Vector3)> set, Vector3 end, float duration) {
  return Add(std::move(target),
             std::make_unique<detail::ValueChannel<Vector3>>(std::move(get), std::move(set), end),
             duration);
}
TweenHandle TweenEngine::To(TweenTarget target, std::function<Vector4()> get,
                            std::function<void(Vector4)> set, Vector4 end, float duration) {
  return Add(std::move(target),
             std::make_unique<detail::ValueChannel<Vector4>>(std::move(get), std::move(set), end),
             duration);
}

TweenHandle TweenEngine::DelayedCall(TweenTarget target, float seconds,
                                     std::function<void()> callback) {
  TweenHandle handle = Add(std::move(target), std::make_unique<detail::NullChannel>(), seconds);
  handle.OnComplete(std::move(callback));
  return handle;
}

TweenHandle TweenEngine::MoveLocal(SceneObject& object, Vector3 end, float duration) {
  Transform& t = object.GetTransform();
  return To(
      &object, [&t] { return t.LocalPosition(); }, [&t](Vector3 v) { t.SetLocalPosition(v); }, end,
      duration);
}

TweenHandle TweenEngine::Move(SceneObject& object, Vector3 end, float duration) {
  Transform& t = object.GetTransform();
  return To(
      &object, [&t] { return t.Position(); }, [&t](Vector3 v) { t.SetPosition(v); }, end, duration);
}

TweenHandle TweenEngine::MoveLocalAxis(SceneObject& object, Axis axis, float end, float duration) {
  Transform& t = object.GetTransform();
  return To(
      &object, [&t, axis] { return t.LocalPosition()[Index(axis)]; },
      [&t, axis](float v) {
        Vector3 p = t.LocalPosition();
        p[Index(axis)] = v;
        t.SetLocalPosition(p);
      },
      end, duration);
}

TweenHandle TweenEngine::MoveAxis(SceneObject& object, Axis axis, float end, float duration) {
  Transform& t = object.GetTransform();
  return To(
      &object, [&t, axis] { return t.Position()[Index(axis)]; },
      [&t, axis](float v) {
        Vector3 p = t.Position();
        p[Index(axis)] = v;
        t.SetPosition(p);
      },
      end, duration);
}

TweenHandle TweenEngine::RotateLocal(SceneObject& object, Vector3 euler, float duration,
                                     RotateMode mode) {
  return Add(&object, std::make_unique<detail::RotationChannel>(object, euler, mode, false),
             duration);
}

TweenHandle TweenEngine::Rotate(SceneObject& object, Vector3 euler, float duration,
                                RotateMode mode) {
  return Add(&object, std::make_unique<detail::RotationChannel>(object, euler, mode, true),
             duration);
}

TweenHandle TweenEngine::ScaleTo(SceneObject& object, Vector3 end, float duration) {
  Transform& t = object.GetTransform();
  return To(
      &object, [&t] { return t.LocalScale(); }, [&t](Vector3 v) { t.SetLocalScale(v); }, end,
      duration);
}

TweenHandle TweenEngine::LocalPath(SceneObject& object, std::vector<Vector3> points,
                                   float duration_or_speed) {
  return Add(&object, std::make_unique<detail::PathChannel>(object, std::move(points)),
             duration_or_speed);
}

TweenHandle TweenEngine::LocalJump(SceneObject& object, Vector3 end, float height, int jumps,
                                   float duration) {
  return Add(&object, std::make_unique<detail::JumpChannel>(object, end, height, jumps), duration);
}

TweenHandle TweenEngine::ShakeRotation(SceneObject& object, float duration, Vector3 strength,
                                       int vibrato, float randomness, bool fade_out) {
  return Add(&object,
             std::make_unique<detail::ShakeChannel>(object, duration, strength, vibrato, randomness,
                                                    fade_out),
             duration);
}

int TweenEngine::Kill(TweenTarget target, bool complete) {
  int count = 0;
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    auto state = tweens_[i];  // a callback may add tweens
    if (state->killed || state->target.Key() != target.Key()) continue;
    if (complete)
      state->Complete(true);
    else
      state->killed = true;
    ++count;
  }
  return count;
}

int TweenEngine::Complete(TweenTarget target, bool with_callbacks) {
  int count = 0;
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    auto state = tweens_[i];
    if (state->killed || state->loops < 0 || state->target.Key() != target.Key()) continue;
    state->Complete(with_callbacks);
    ++count;
  }
  return count;
}

int TweenEngine::CountActive(TweenTarget target) const {
  int count = 0;
  for (const auto& state : tweens_)
    if (!state->killed && state->target.Key() == target.Key() && state->target.Alive()) ++count;
  return count;
}

int TweenEngine::KillAll() {
  int count = 0;
  for (auto& state : tweens_) {
    if (!state->killed) ++count;
    state->killed = true;
  }
  return count;
}

std::size_t TweenEngine::ActiveCount() const {
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& s) {
    return !s->killed && s->target.Alive();
  }));
}

void TweenEngine::Advance(float scaled_seconds, float unscaled_seconds, bool physics_step) {
  advancing_ = true;
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    TweenState& state = *tweens_[i];
    if (state.killed || state.per_step != physics_step) continue;
    if (!state.target.Alive()) {
      state.killed = true;
      continue;
    }
    float dt = state.unscaled ? unscaled_seconds : scaled_seconds;
    if (!state.delay_done) {
      state.delay -= dt;
      if (state.delay > 0) continue;
      dt = -state.delay;
      state.delay_done = true;
    }
    if (!state.started) {
      state.Start();
      if (state.killed) continue;
    }
    state.Step(dt);
  }
  advancing_ = false;
  std::erase_if(tweens_, [](const auto& s) { return s->killed; });
}

}  // namespace platform
