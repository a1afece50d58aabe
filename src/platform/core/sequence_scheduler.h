// The engine's list of running sequences. Game code starts sequences through a component.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/sequence.h"

namespace platform {

class Time;

namespace detail {
struct SequenceEntry {
  std::uint64_t id = 0;
  const Component* owner = nullptr;
  Sequence::Handle root;
  std::coroutine_handle<> resume_point;  // the innermost suspended sequence
  enum class WaitKind {
    kNone,
    kScaled,
    kRealtime,
    kFrame,
    kCondition,
    kPhysicsStep
  } wait = WaitKind::kNone;
  double wake_time = 0;
  std::uint64_t wake_frame = 0;
  std::uint64_t wake_step = 0;
  std::function<bool()> condition;
  bool running = false;
  bool stop_requested = false;
  bool finished = false;
  SequenceScheduler* scheduler = nullptr;
};
}  // namespace detail

class SequenceScheduler {
 public:
  explicit SequenceScheduler(const Time& time) : time_(time) {}
  ~SequenceScheduler();

  SequenceHandle Start(Sequence sequence, const Component* owner);
  void Stop(std::uint64_t id);
  void StopOwnedBy(const Component* owner);
  bool Running(std::uint64_t id) const;
  // Resumes every sequence whose wait is over; sequences started meanwhile wait their turn.
  void ResumeDue();
  // Called by the frame loop before each physics step's component calls, and after the step.
  void ResumeStepDue();
  void EndPhysicsStep() { ++physics_steps_; }
  std::uint64_t PhysicsStepCount() const { return physics_steps_; }
  void AddStepWaiter() { ++step_waiters_; }
  std::size_t Count() const { return entries_.size(); }

  const Time& GetTime() const { return time_; }

 private:
  detail::SequenceEntry* FindEntry(std::uint64_t id) const;
  void Run(detail::SequenceEntry& entry);
  void Finish(detail::SequenceEntry& entry);
  void Compact();

  const Time& time_;
  std::vector<std::unique_ptr<detail::SequenceEntry>> entries_;
  std::uint64_t next_id_ = 1;
  int depth_ = 0;
  std::uint64_t physics_steps_ = 0;
  int step_waiters_ = 0;  // entries waiting on physics steps; none: the step check is free
};

}  // namespace platform
