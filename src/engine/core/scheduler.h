#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class Console;

/// A countdown of engine time is due once less than this much of it remains,
/// so that sums of frame durations such as 12 × 1/60 end a 0.2 s wait.
inline constexpr double kDueTolerance = 1e-6;

/// One started routine: its root coroutine, the innermost routine that is
/// waiting, and what it waits for. Owned by the scheduler.
struct RoutineState {
  RoutineId id;
  Component* owner = nullptr;
  Ref<Component> owner_ref;
  Routine root;
  std::coroutine_handle<> leaf;
  WaitKind wait = WaitKind::kNone;
  std::uint64_t wait_frame = 0;  // the frame in which the wait began
  double wait_start = 0;         // engine time when it began
  double wait_seconds = 0;
  bool running = false;
  bool stop_requested = false;
  bool finished = false;
  bool dead = false;  // its coroutine frames are destroyed
};

/// Runs the routines of every component, each on its own waits. A routine
/// is freed only while it is suspended: one that stops itself, or destroys
/// its owner, is freed once it has suspended.
class Scheduler {
 public:
  /// Time and frame come from the engine; errors go to `console`.
  Scheduler(Console& console, const std::uint64_t& frame, const double& time)
      : console_(console), frame_(frame), time_(time) {}
  ~Scheduler();

  RoutineId Start(Component& owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineId id) const;

  /// Step 5 of a frame: routines waiting for the next frame or for seconds.
  void RunDue();
  /// Step 9 of a frame: routines that were waiting for its end.
  void RunEndOfFrame();

  std::size_t size() const { return states_.size(); }

  /// Frame and time of the current wait, for the awaiters.
  std::uint64_t frame() const { return frame_; }
  double time() const { return time_; }

 private:
  void Resume(RoutineState& state);
  void ResumeAll(const std::vector<RoutineState*>& due);
  void Kill(RoutineState& state);
  void Sweep();

  Console& console_;
  const std::uint64_t& frame_;
  const double& time_;
  std::vector<std::unique_ptr<RoutineState>> states_;
  std::uint64_t next_id_ = 1;
  int sweep_block_ = 0;
};

}  // namespace engine
