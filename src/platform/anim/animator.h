// Animation controller: named states, each a timeline of keyframed tracks on objects of the
// animator's subtree and of named events. Content declares the states; code plays them.
//
//   {"type": "Animator", "default_state": "Idle",
//    "states": [{"name": "WinMove", "length": 2.0, "loop": false,
//                "tracks": [{"target": "Truck", "property": "position",
//                            "keys": [[0, [0, 0, 0]], [2, [0, 0, 40]]], "ease": "InOutQuad"}],
//                "events": [{"time": 2.0, "name": "CloseAnimationEvent"}]}],
//    "bool_states": [{"parameter": "isOpened", "true": "Open", "false": "Closed"}]}
//   {"type": "Animator", "default_state": "Reveal", "replay_on_activate": true, ...}
//
//   animator->Play("WinMove");
//   animator->SetBool("isOpened", true);   // plays the state bound to the value
//
// Properties: "position", "euler", "scale" (local, [x, y, z] keys) and "active" (boolean
// keys, stepped). Events reach every AnimationEventListener on the animator's object and its
// ancestors, nearest first. A disabled animator freezes in its pose; enabling resumes.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"
#include "platform/core/tween.h"

namespace platform {

class SceneObject;

// Implemented by components that react to animation events.
class AnimationEventListener {
 public:
  virtual ~AnimationEventListener() = default;
  virtual void OnAnimationEvent(std::string_view name) = 0;
};

struct AnimationKey {
  float time = 0;
  Vector3 value{0};
  bool flag = false;
};

struct AnimationTrack {
  enum class Property { kPosition, kEuler, kScale, kActive };
  std::string target;  // path below the animator's object; empty is the object itself
  Property property = Property::kPosition;
  Ease ease = Ease::kLinear;       // between consecutive keys
  std::vector<AnimationKey> keys;  // sorted by time
};

struct AnimationEvent {
  float time = 0;
  std::string name;
};

struct AnimationState {
  std::string name;
  float length = 0;  // seconds; the last key or event when not given
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;
};

struct BoolStateBinding {
  std::string parameter;
  std::string when_true;
  std::string when_false;
};

class Animator : public Component {
 public:
  static void Fields(FieldSet<Animator>& f);

  // Starts a state from its beginning; an unknown name is logged and ignored.
  bool Play(std::string_view state);
  void SetBool(std::string_view parameter, bool value);
  bool GetBool(std::string_view parameter) const;
  const std::string& CurrentState() const { return current_; }
  float StateTime() const { return time_; }
  bool Playing() const { return playing_; }
  bool HasState(std::string_view name) const { return FindState(name) != nullptr; }
  void AddState(AnimationState state);

  std::string default_state;
  // Plays `default_state` from its start each time the object becomes active, not only the
  // first time: a reveal that runs again on every showing.
  bool replay_on_activate = false;
  std::vector<AnimationState> states;
  std::vector<BoolStateBinding> bool_states;

  void OnActivate() override;
  void OnFrame() override;
  std::string CheckFields() const override;

 private:
  const AnimationState* FindState(std::string_view name) const;
  void Sample(const AnimationState& state, float time);
  void FireEvents(const AnimationState& state, float from, float to);

  std::map<std::string, bool, std::less<>> parameters_;
  std::string current_;
  float time_ = 0;
  bool playing_ = false;
};

}  // namespace platform
