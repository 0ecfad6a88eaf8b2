/*
 * Drives component coroutines from the engine's frame. Start runs a routine at once up to its
 * first wait; an awaiter calls BeginWait to note what it waits for, and RunDue or RunEndOfFrame
 * later resumes it through Resume. Stopping is split in two: Kill destroys the coroutine frames,
 * and Sweep erases the dead records once no resume is in progress.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {
// `leaf` is the innermost suspended routine, the one to resume later, and may be nested well below
// the root. The start frame and time are what RunDue compares against.
void BeginWait(RoutineState& state, std::coroutine_handle<> leaf, WaitKind kind, double seconds) {
  auto& scheduler = Engine::Current().routines();
  state.leaf = leaf;
  state.wait = kind;
  state.wait_frame = scheduler.frame();
  state.wait_start = scheduler.time();
  state.wait_seconds = seconds;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle self) noexcept {
  auto& promise = self.promise();
  // A nested routine that ends hands control straight to the one awaiting it. A root has no
  // continuation: it is marked finished, and the no-op handle returns control to Resume.
  if (promise.continuation) return promise.continuation;
  if (promise.state) promise.state->finished = true;
  return std::noop_coroutine();
}

Scheduler::~Scheduler() {
  for (auto& state : states_) Kill(*state);
}

RoutineId Scheduler::Start(Component& owner, Routine routine) {
  if (!routine.valid()) return {};
  auto state = std::make_unique<RoutineState>();
  state->id = RoutineId{next_id_++};
  state->owner = &owner;
  state->owner_ref = Ref<Component>(&owner);
  state->root = std::move(routine);
  state->root.handle().promise().state = state.get();
  state->leaf = state->root.handle();
  RoutineState& started = *state;
  states_.push_back(std::move(state));
  // Copied because Sweep may free the record if the routine ends without waiting.
  const RoutineId id = started.id;
  Resume(started);
  Sweep();
  return id;
}

void Scheduler::Stop(RoutineId id) {
  for (auto& state : states_)
    if (state->id == id && !state->dead) {
      // A running coroutine must not be destroyed, so a routine that stops itself is only flagged,
      // and Resume kills it once it has suspended. A suspended one is killed on the spot.
      if (state->running)
        state->stop_requested = true;
      else
        Kill(*state);
    }
  Sweep();
}

void Scheduler::StopAll(const Component& owner) {
  for (auto& state : states_)
    if (state->owner == &owner && !state->dead) {
      if (state->running)
        state->stop_requested = true;
      else
        Kill(*state);
    }
  Sweep();
}

bool Scheduler::IsRunning(RoutineId id) const {
  return std::any_of(states_.begin(), states_.end(), [id](const auto& s) {
    return s->id == id && !s->dead && !s->stop_requested;
  });
}

void Scheduler::RunDue() {
  std::vector<RoutineState*> due;
  for (auto& state : states_) {
    // A wait begun in frame 10 is first considered in frame 11, even one of zero seconds.
    if (state->dead || state->running || state->wait_frame >= frame_) continue;
    if (state->wait == WaitKind::kNextFrame ||
        (state->wait == WaitKind::kSeconds &&
         time_ - state->wait_start >= state->wait_seconds - kDueTolerance))
      due.push_back(state.get());
  }
  // Due routines are gathered before any is resumed, since a resumed routine may start others and
  // so grow `states_`.
  ResumeAll(due);
}

void Scheduler::RunEndOfFrame() {
  std::vector<RoutineState*> due;
  // There is no frame check here, so a wait begun earlier in this frame ends in it. One begun
  // during this pass is not in the list and waits for the next call.
  for (auto& state : states_)
    if (!state->dead && !state->running && state->wait == WaitKind::kEndOfFrame)
      due.push_back(state.get());
  ResumeAll(due);
}

void Scheduler::ResumeAll(const std::vector<RoutineState*>& due) {
  // No state is erased while this runs, so the pointers stay good.
  ++sweep_block_;
  for (RoutineState* state : due)
    if (!state->dead) Resume(*state);
  --sweep_block_;
  Sweep();
}

void Scheduler::Resume(RoutineState& state) {
  state.wait = WaitKind::kNone;
  state.running = true;
  // A counter and not a flag, because a running routine can start another and so nest Resume.
  ++sweep_block_;
  state.leaf.resume();
  --sweep_block_;
  state.running = false;

  auto& root = state.root.handle().promise();
  if (state.finished && root.error) {
    try {
      std::rethrow_exception(root.error);
    } catch (const std::exception& e) {
      console_.Error(fmt::format("routine of {} on \"{}\" failed: {}", TypeNameOf(*state.owner),
                                 state.owner->object().name(), e.what()));
    } catch (...) {
      console_.Error(fmt::format("routine of {} failed", TypeNameOf(*state.owner)));
    }
  }
  // Comes after the error has been reported, as Kill destroys the promise that holds it.
  if (state.finished || state.stop_requested) Kill(state);
}

void Scheduler::Kill(RoutineState& state) {
  if (state.dead) return;
  // Set before the frames go, so a destructor in them that calls Stop finds this routine already
  // dead.
  state.dead = true;
  state.wait = WaitKind::kNone;
  state.root = Routine();  // destroys the root frame and, through it, its children
}

void Scheduler::Sweep() {
  if (sweep_block_ > 0) return;
  std::erase_if(states_, [](const auto& s) { return s->dead; });
}

}  // namespace engine
