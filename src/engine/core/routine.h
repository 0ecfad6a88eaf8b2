#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Component;
struct RoutineState;

/// Waits until the next frame's routine step.
struct NextFrame {};
/// Waits until the end of this frame, after the cameras have drawn.
struct EndOfFrame {};
/// Waits for a span of engine time. Due once less than 1 µs of it remains.
struct Seconds {
  double value = 0;
};

/// A frame-stepped routine: a C++20 coroutine owned by a component. It runs
/// at once up to its first wait, and ends when its object is disabled or
/// destroyed or when it is stopped. Awaiting another `Routine` runs that one
/// at once and resumes when it has finished; its exception passes on.
/// Routines take their arguments by value and are never capturing lambdas.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Release();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Release(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle handle() const { return handle_; }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void Release() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

enum class WaitKind { kNone, kNextFrame, kEndOfFrame, kSeconds };

/// Marks the current routine as waiting; see Scheduler.
void BeginWait(RoutineState& state, std::coroutine_handle<> leaf, WaitKind kind, double seconds);

struct Routine::promise_type {
  RoutineState* state = nullptr;
  std::coroutine_handle<> continuation;  // the awaiting parent, for a child routine
  std::exception_ptr error;

  Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle self) noexcept;
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { error = std::current_exception(); }

  struct WaitAwaiter {
    RoutineState* state;
    WaitKind kind;
    double seconds;
    bool await_ready() noexcept { return false; }
    void await_suspend(std::coroutine_handle<> self) { BeginWait(*state, self, kind, seconds); }
    void await_resume() noexcept {}
  };
  WaitAwaiter await_transform(NextFrame) { return {state, WaitKind::kNextFrame, 0}; }
  WaitAwaiter await_transform(EndOfFrame) { return {state, WaitKind::kEndOfFrame, 0}; }
  WaitAwaiter await_transform(Seconds s) { return {state, WaitKind::kSeconds, s.value}; }

  struct ChildAwaiter {
    Routine child;
    RoutineState* state;
    bool await_ready() noexcept { return !child.valid(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) {
      auto& promise = child.handle().promise();
      promise.state = state;
      promise.continuation = parent;
      return child.handle();
    }
    void await_resume() {
      if (child.valid() && child.handle().promise().error)
        std::rethrow_exception(child.handle().promise().error);
    }
  };
  ChildAwaiter await_transform(Routine child) { return {std::move(child), state}; }
};

/// Names one started routine, for `Component::StopRoutine`. Zero is none.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

}  // namespace engine
