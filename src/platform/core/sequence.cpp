#include "platform/core/sequence.h"

#include <algorithm>

#include "platform/core/sequence_scheduler.h"
#include "platform/core/time.h"

namespace platform {

using detail::SequenceEntry;

// >> waits

void WaitSeconds::await_suspend(Sequence::Handle handle) const noexcept {
  SequenceEntry* entry = handle.promise().entry;
  const Time& time = entry->scheduler->GetTime();
  entry->resume_point = handle;
  entry->wait = realtime ? SequenceEntry::WaitKind::kRealtime : SequenceEntry::WaitKind::kScaled;
  entry->wake_time = (realtime ? time.Realtime() : time.GameTime()) + seconds;
  // Even a zero wait yields until the next frame.
  entry->wake_frame = time.FrameCount() + 1;
}

void WaitNextFrame::await_suspend(Sequence::Handle handle) const noexcept {
  SequenceEntry* entry = handle.promise().entry;
  entry->resume_point = handle;
  entry->wait = SequenceEntry::WaitKind::kFrame;
  entry->wake_frame = entry->scheduler->GetTime().FrameCount() + 1;
}

void WaitPhysicsSteps::await_suspend(Sequence::Handle handle) const noexcept {
  SequenceEntry* entry = handle.promise().entry;
  SequenceScheduler& scheduler = *entry->scheduler;
  entry->resume_point = handle;
  entry->wait = SequenceEntry::WaitKind::kPhysicsStep;
  entry->wake_step = scheduler.PhysicsStepCount() + static_cast<std::uint64_t>(std::max(steps, 0));
  scheduler.AddStepWaiter();
}

void WaitCondition::await_suspend(Sequence::Handle handle) const {
  SequenceEntry* entry = handle.promise().entry;
  entry->resume_point = handle;
  entry->wait = SequenceEntry::WaitKind::kCondition;
  entry->condition = done;
  entry->wake_frame = entry->scheduler->GetTime().FrameCount() + 1;
}

// >> handle

void SequenceHandle::Stop() {
  if (scheduler_) scheduler_->Stop(id_);
}

bool SequenceHandle::Running() const {
  return scheduler_ && scheduler_->Running(id_);
}

// >> scheduler

SequenceScheduler::~SequenceScheduler() {
  for (auto& entry : entries_)
    if (entry->root) entry->root.destroy();
}

SequenceHandle SequenceScheduler::Start(Sequence sequence, const Component* owner) {
  Sequence::Handle root = sequence.Release();
  if (!root) return {};
  auto entry = std::make_unique<SequenceEntry>();
  entry->id = next_id_++;
  entry->owner = owner;
  entry->root = root;
  entry->resume_point = root;
  entry->scheduler = this;
  root.promise().entry = entry.get();
  SequenceEntry& started = *entry;
  entries_.push_back(std::move(entry));
  const std::uint64_t id = started.id;
  Run(started);
  return {this, id};
}

SequenceEntry* SequenceScheduler::FindEntry(std::uint64_t id) const {
  for (const auto& entry : entries_)
    if (entry->id == id && !entry->finished) return entry.get();
  return nullptr;
}

void SequenceScheduler::Run(SequenceEntry& entry) {
  entry.running = true;
  entry.wait = SequenceEntry::WaitKind::kNone;
  ++depth_;
  entry.resume_point.resume();
  --depth_;
  entry.running = false;
  std::exception_ptr failure;
  if (entry.root.done()) failure = entry.root.promise().failure;
  if (entry.root.done() || entry.stop_requested) Finish(entry);
  if (failure) std::rethrow_exception(failure);
}

void SequenceScheduler::Finish(SequenceEntry& entry) {
  if (entry.finished) return;
  entry.finished = true;
  entry.root.destroy();
  entry.root = {};
}

void SequenceScheduler::Stop(std::uint64_t id) {
  SequenceEntry* entry = FindEntry(id);
  if (!entry) return;
  entry->stop_requested = true;
  if (!entry->running) Finish(*entry);
}

void SequenceScheduler::StopOwnedBy(const Component* owner) {
  for (auto& entry : entries_) {
    if (entry->owner != owner || entry->finished) continue;
    entry->stop_requested = true;
    if (!entry->running) Finish(*entry);
  }
}

bool SequenceScheduler::Running(std::uint64_t id) const {
  return FindEntry(id) != nullptr;
}

void SequenceScheduler::ResumeDue() {
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    SequenceEntry& entry = *entries_[i];
    if (entry.finished || entry.running) continue;
    bool due = false;
    switch (entry.wait) {
      case SequenceEntry::WaitKind::kScaled:
        due = time_.FrameCount() >= entry.wake_frame && time_.GameTime() + 1e-6 >= entry.wake_time;
        break;
      case SequenceEntry::WaitKind::kRealtime:
        due = time_.FrameCount() >= entry.wake_frame && time_.Realtime() + 1e-6 >= entry.wake_time;
        break;
      case SequenceEntry::WaitKind::kFrame:
        due = time_.FrameCount() >= entry.wake_frame;
        break;
      case SequenceEntry::WaitKind::kCondition:
        due = time_.FrameCount() >= entry.wake_frame && entry.condition && entry.condition();
        break;
      case SequenceEntry::WaitKind::kPhysicsStep:
      case SequenceEntry::WaitKind::kNone:
        break;
    }
    if (due) Run(entry);
  }
  if (depth_ == 0) Compact();
}

void SequenceScheduler::ResumeStepDue() {
  if (step_waiters_ == 0) return;
  step_waiters_ = 0;
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    SequenceEntry& entry = *entries_[i];
    if (entry.finished || entry.running || entry.wait != SequenceEntry::WaitKind::kPhysicsStep)
      continue;
    if (physics_steps_ >= entry.wake_step)
      Run(entry);  // a further step wait counts itself in again
    else
      ++step_waiters_;
  }
}

void SequenceScheduler::Compact() {
  std::erase_if(entries_, [](const auto& entry) { return entry->finished; });
}

}  // namespace platform
