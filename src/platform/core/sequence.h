// Timed sequences: C++20 coroutines that wait in simulated time and resume in a later frame.
//
//   Sequence Blink() {
//     co_await Wait(0.1f);       // seconds of scaled game time
//     co_await NextFrame();      // resumes in the next frame
//     co_await PhysicsSteps(5);  // resumes just before the sixth physics step from now
//     co_await OtherSequence();  // runs another sequence to its end
//   }
//   SequenceHandle running = component.StartSequence(Blink());
//   running.Stop();
//
// A sequence runs synchronously to its first wait when started, then resumes in the frame's
// sequence phase. Its owner component stops it by becoming inactive or being destroyed.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

class SequenceScheduler;
class Component;

namespace detail {
struct SequenceEntry;
}

class [[nodiscard]] Sequence {
 public:
  struct promise_type {
    detail::SequenceEntry* entry = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr failure;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
        if (auto next = self.promise().continuation) return next;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle handle) : handle_(handle) {}
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Sequence() { Reset(); }

  // Awaiting a sequence runs it inside the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <class Promise>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> parent) noexcept {
    handle_.promise().entry = parent.promise().entry;
    handle_.promise().continuation = parent;
    return handle_;
  }
  void await_resume() {
    if (handle_ && handle_.promise().failure) std::rethrow_exception(handle_.promise().failure);
  }

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// >> waits
struct WaitSeconds {
  float seconds = 0;
  bool realtime = false;  // unaffected by the time scale
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const noexcept;
  void await_resume() const noexcept {}
};

// Counts physics steps instead of frames, so what follows lands on the step grid whatever the
// frame rate: the sequence resumes right before the step after the `steps`-th one.
struct WaitPhysicsSteps {
  int steps = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitCondition {
  std::function<bool()> done;
  bool await_ready() const { return done(); }
  void await_suspend(Sequence::Handle handle) const;
  void await_resume() const noexcept {}
};

inline WaitSeconds Wait(float seconds) {
  return {seconds, false};
}
inline WaitSeconds WaitRealtime(float seconds) {
  return {seconds, true};
}
inline WaitNextFrame NextFrame() {
  return {};
}
inline WaitPhysicsSteps PhysicsSteps(int steps) {
  return {steps};
}
inline WaitCondition WaitUntil(std::function<bool()> done) {
  return {std::move(done)};
}

// Refers to a started sequence; stale handles are harmless.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  SequenceHandle(SequenceScheduler* scheduler, std::uint64_t id) : scheduler_(scheduler), id_(id) {}
  void Stop();
  bool Running() const;
  explicit operator bool() const { return Running(); }

 private:
  SequenceScheduler* scheduler_ = nullptr;
  std::uint64_t id_ = 0;
};

}  // namespace platform
