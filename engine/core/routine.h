#pragma once
// Resumable routines as C++20 coroutines. A routine is a member function returning Routine that
// waits with co_await:
//
//   Routine Weapon::PlayAnimation(EnumWeaponStates state) {
//     co_await waitSeconds(clipLength);
//     co_await nextFrame();
//   }
//   ...
//   startRoutine(PlayAnimation(state));
//
// Started routines run at once up to their first wait and are then resumed by the world after
// the frame's per-frame callbacks (step 6 of the frame), owned by the component that started
// them. A routine waits for the next frame, for seconds of game time, for seconds of real time
// (unaffected by the time scale), or until another routine it started has finished.
#include "engine/core/coroutine_compat.h"
#include <cstdint>
#include <utility>

namespace engine {

enum class WaitKind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, Routine };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double wakeTime = 0.0;          // for the timed waits
    uint64_t waitFrame = 0;         // frame in which the wait began
    coro::coroutine_handle<promise_type> child;  // awaited sub-routine
    coro::coroutine_handle<promise_type> parent; // routine awaiting this one

    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, nullptr); }

  // co_await on a Routine runs it as a sub-routine and resumes when it has finished.
  struct SubAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    bool await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
    ~SubAwaiter() {
      if (child) child.destroy();
    }
  };
  SubAwaiter operator co_await() && { return SubAwaiter{release()}; }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = nullptr;
  }
  Handle handle_;
};

struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return kind != WaitKind::NextFrame && seconds <= 0.0; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

// Resumes in the next frame.
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0.0}; }
// Resumes once this many seconds of game time (scaled) have passed; 0 or less does not wait.
inline WaitAwaiter waitSeconds(float seconds) { return {WaitKind::GameSeconds, seconds}; }
// Resumes once this many seconds of real time have passed.
inline WaitAwaiter waitSecondsRealtime(float seconds) { return {WaitKind::RealSeconds, seconds}; }

}  // namespace engine
