/*
 * Reads animation states from JSON, checks their names and track targets, and plays them by
 * writing sampled values onto scene objects. Play sets the shared current state, time and playing
 * flag, then samples the pose and fires the events at time 0. OnFrame moves that time on by the
 * frame's delta, samples again and fires the events passed, and SetBool and OnActivate start
 * states through Play. The readers report through strings, where an empty one means success.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace platform {

SKIDLANE_COMPONENT(Animator);

namespace {

using nlohmann::json;

// Fills the track as it goes, so after an error it may be half filled; ReadState then drops it.
std::string ReadTrack(const json& value, AnimationTrack& track) {
  if (!value.is_object()) return "a track is an object";
  ReferenceResolver unused;
  if (value.contains("target")) {
    if (!value["target"].is_string()) return "track 'target' must be a path";
    track.target = value["target"].get<std::string>();
  }
  // A missing property reads as an empty string and ends in the error below, so unlike the target
  // and the ease it has no default.
  const std::string property = value.value("property", "");
  if (property == "position")
    track.property = AnimationTrack::Property::kPosition;
  else if (property == "euler")
    track.property = AnimationTrack::Property::kEuler;
  else if (property == "scale")
    track.property = AnimationTrack::Property::kScale;
  else if (property == "active")
    track.property = AnimationTrack::Property::kActive;
  else
    return "track 'property' must be position, euler, scale or active";
  if (value.contains("ease")) {
    std::string error = detail::ReadValue(value["ease"], track.ease, unused);
    if (!error.empty()) return "track 'ease': " + error;
  }
  // At least one key is required because ReadState calls keys.back() and Sample calls keys.front()
  // without checking.
  if (!value.contains("keys") || !value["keys"].is_array() || value["keys"].empty())
    return "track 'keys' must be a non-empty array of [time, value]";
  for (const json& key : value["keys"]) {
    if (!key.is_array() || key.size() != 2) return "a key is [time, value]";
    AnimationKey parsed;
    std::string error = detail::ReadNumber(key[0], parsed.time);
    if (error.empty() && parsed.time < 0) error = "key times are not negative";
    if (error.empty()) {
      if (track.property == AnimationTrack::Property::kActive)
        error = detail::ReadValue(key[1], parsed.flag, unused);
      else
        error = detail::ReadValue(key[1], parsed.value, unused);
    }
    if (!error.empty()) return "key: " + error;
    track.keys.push_back(parsed);
  }
  // A stable sort keeps keys of equal time in file order, which makes a jump possible: with two
  // keys at time 1, Sample blends towards the first and from time 1 on starts at the second.
  std::stable_sort(track.keys.begin(), track.keys.end(),
                   [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
  return {};
}

std::string ReadState(const json& value, AnimationState& state) {
  if (!value.is_object() || !value.contains("name") || !value["name"].is_string())
    return "a state is an object with a \"name\"";
  state.name = value["name"].get<std::string>();
  ReferenceResolver unused;
  if (value.contains("length")) {
    std::string error = detail::ReadNumber(value["length"], state.length);
    if (!error.empty()) return "state '" + state.name + "' length: " + error;
  }
  if (value.contains("loop")) {
    std::string error = detail::ReadValue(value["loop"], state.loop, unused);
    if (!error.empty()) return "state '" + state.name + "' loop: " + error;
  }
  // Missing tracks or events read as an empty array, so a state may have just one of them, or
  // neither.
  for (const json& track : value.value("tracks", json::array())) {
    AnimationTrack parsed;
    std::string error = ReadTrack(track, parsed);
    if (!error.empty()) return "state '" + state.name + "': " + error;
    state.tracks.push_back(std::move(parsed));
  }
  for (const json& event : value.value("events", json::array())) {
    AnimationEvent parsed;
    if (!event.is_object() || !event.contains("name") || !event["name"].is_string())
      return "state '" + state.name + "': an event is {\"time\": t, \"name\": \"...\"}";
    parsed.name = event["name"].get<std::string>();
    std::string error = detail::ReadNumber(event.value("time", json(0)), parsed.time);
    if (!error.empty()) return "state '" + state.name + "' event time: " + error;
    state.events.push_back(std::move(parsed));
  }
  // A length that is missing, zero or negative is taken from the content: keys up to 1.5 and an
  // event at 2 give 2. This relies on ReadTrack having sorted the keys, so that the last one is
  // the latest.
  if (state.length <= 0) {
    for (const auto& track : state.tracks)
      state.length = std::max(state.length, track.keys.back().time);
    for (const auto& event : state.events) state.length = std::max(state.length, event.time);
  }
  return {};
}

}  // namespace

void Animator::Fields(FieldSet<Animator>& f) {
  f.Field("default_state", &Animator::default_state)
      .Field("replay_on_activate", &Animator::replay_on_activate);
  // States are appended one at a time, so those read before a bad one stay in the list when the
  // error is returned.
  f.Custom("states", [](Animator& a, const json& value) -> std::string {
    if (!value.is_array()) return "expected an array of states";
    for (const json& state : value) {
      AnimationState parsed;
      std::string error = ReadState(state, parsed);
      if (!error.empty()) return error;
      a.states.push_back(std::move(parsed));
    }
    return {};
  });
  // A binding may leave out "true" or "false"; the name is then empty and SetBool plays nothing
  // for that value.
  f.Custom("bool_states", [](Animator& a, const json& value) -> std::string {
    if (!value.is_array()) return "expected an array of {parameter, true, false}";
    for (const json& binding : value) {
      if (!binding.is_object() || !binding.contains("parameter"))
        return "a binding needs a \"parameter\"";
      a.bool_states.push_back(
          {binding.value("parameter", ""), binding.value("true", ""), binding.value("false", "")});
    }
    return {};
  });
}

// Returns the first problem found. Empty state names pass, as they mean that nothing is to be
// played.
std::string Animator::CheckFields() const {
  if (!default_state.empty() && !FindState(default_state))
    return "default_state '" + default_state + "' is not a state";
  for (const auto& binding : bool_states) {
    if (!binding.when_true.empty() && !FindState(binding.when_true))
      return "bool_states: '" + binding.when_true + "' is not a state";
    if (!binding.when_false.empty() && !FindState(binding.when_false))
      return "bool_states: '" + binding.when_false + "' is not a state";
  }
  for (const auto& state : states)
    for (const auto& track : state.tracks)
      if (!Object().Find(track.target))
        return "state '" + state.name + "': track target '" + track.target + "' does not resolve";
  return {};
}

// Takes the state as built: its tracks need at least one key each, sorted by time, since Sample
// relies on both and only the JSON reader sees to them.
void Animator::AddState(AnimationState state) {
  states.push_back(std::move(state));
}

// The first match wins when names repeat. The pointer leads into `states`, so it holds only until
// that vector changes.
const AnimationState* Animator::FindState(std::string_view name) const {
  for (const auto& state : states)
    if (state.name == name) return &state;
  return nullptr;
}

// With nothing played yet the default state starts; after that, a reactivated object carries on
// with its current state unless replay is set.
void Animator::OnActivate() {
  if ((current_.empty() || replay_on_activate) && !default_state.empty()) Play(default_state);
}

bool Animator::Play(std::string_view name) {
  const AnimationState* state = FindState(name);
  if (!state) {
    Log::Warning("animator on " + Object().Path() + " has no state '" + std::string(name) + "'");
    return false;
  }
  current_ = state->name;
  time_ = 0;
  playing_ = true;
  // The pose is set before the events fire, so listeners find the objects already in place. The -1
  // puts time 0 inside the half-open window.
  Sample(*state, 0);
  FireEvents(*state, -1, 0);
  return true;
}

void Animator::SetBool(std::string_view parameter, bool value) {
  // Stored before any state plays, so a listener that calls GetBool during Play gets the new
  // value.
  parameters_[std::string(parameter)] = value;
  for (const auto& binding : bool_states) {
    if (binding.parameter != parameter) continue;
    const std::string& target = value ? binding.when_true : binding.when_false;
    // Setting the same value twice does not restart the state, even when it has already run to its
    // end.
    if (!target.empty() && target != current_) Play(target);
  }
}

// A parameter that was never set reads as false.
bool Animator::GetBool(std::string_view parameter) const {
  auto found = parameters_.find(parameter);
  return found != parameters_.end() && found->second;
}

void Animator::OnFrame() {
  if (!playing_) return;
  const AnimationState* state = FindState(current_);
  if (!state) return;
  const float before = time_;
  time_ += GetEngine().GetTime().DeltaTime();
  // A looping state of length 0 takes the one-shot path below, because subtracting 0 would never
  // end the wrap.
  if (state->loop && state->length > 0) {
    while (time_ > state->length) {
      FireEvents(*state, before, state->length);
      time_ -= state->length;
      if (!playing_ || current_ != state->name) return;
      FireEvents(*state, -1, time_);
    }
    Sample(*state, time_);
    if (before <= time_) FireEvents(*state, before, time_);
    return;
  }
  if (time_ >= state->length) {
    time_ = state->length;
    // Cleared before the events fire, so a listener that calls Play on the last event keeps its
    // new state running.
    playing_ = false;
  }
  Sample(*state, time_);
  FireEvents(*state, before, time_);
}

void Animator::Sample(const AnimationState& state, float time) {
  for (const auto& track : state.tracks) {
    SceneObject* target = Object().Find(track.target);
    if (!target) continue;
    const auto& keys = track.keys;
    // Becomes the index of the first key still ahead; the key before it is the last one reached.
    std::size_t next = 0;
    while (next < keys.size() && keys[next].time <= time + 1e-5f) ++next;  // frame sums drift
    if (track.property == AnimationTrack::Property::kActive) {
      // Flags do not blend: the last key reached holds until the next, and before the first key
      // its flag already applies.
      target->SetActive(next == 0 ? keys.front().flag : keys[next - 1].flag);
      continue;
    }
    Vector3 value;
    if (next == 0) {
      value = keys.front().value;
    } else if (next == keys.size()) {
      value = keys.back().value;
    } else {
      const AnimationKey& a = keys[next - 1];
      const AnimationKey& b = keys[next];
      const float span = b.time - a.time;
      // With keys at 0 and 2 seconds, time 0.5 gives 0.25 of the way before easing.
      const float t = span > 0 ? Evaluate(track.ease, (time - a.time) / span) : 1.0f;
      value = Lerp(a.value, b.value, t);
    }
    Transform& transform = target->GetTransform();
    switch (track.property) {
      case AnimationTrack::Property::kPosition:
        transform.SetLocalPosition(value);
        break;
      case AnimationTrack::Property::kEuler:
        transform.SetLocalEuler(value);
        break;
      case AnimationTrack::Property::kScale:
        transform.SetLocalScale(value);
        break;
      case AnimationTrack::Property::kActive:
        break;
    }
  }
}

void Animator::FireEvents(const AnimationState& state, float from, float to) {
  // Events in (from, to]; the start of a state fires events at time 0.
  const std::string playing = current_;
  for (const auto& event : state.events) {
    // Both ends shift by the same tolerance, so windows of successive frames still meet: an event
    // at 0.500005 fires in the frame that ends at 0.5, and the next frame, starting from 0.5,
    // skips it.
    if (!(event.time > from + 1e-5f && event.time <= to + 1e-5f)) continue;
    for (SceneObject* o = &Object(); o; o = o->Parent()) {
      for (const auto& component : o->Components())
        if (auto* listener = dynamic_cast<AnimationEventListener*>(component.get()))
          listener->OnAnimationEvent(event.name);
    }
    // Tested only after the event has reached the whole parent chain, so listeners further up
    // still get it.
    if (current_ != playing || !IsActiveAndEnabled()) return;  // a listener switched states
  }
}

}  // namespace platform
