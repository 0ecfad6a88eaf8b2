#include "engine/animation/tweener.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/animation/tween_texts.h"
#include "engine/core/engine.h"
#include "engine/core/scheduler.h"

namespace engine {

struct Tweener::State {
  TweenId id;
  TweenTarget target;
  TweenValue start{0};
  TweenValue end{0};
  double seconds = 0;
  TweenSettings settings;
  bool bound = false;             // settings.bound_to was given
  std::uint64_t start_frame = 0;  // it steps from the frame after this one
  double begin_time = 0;          // engine time when its delay is over
  bool begun = false;             // its start value is read
  bool dead = false;              // killed, done or its holder gone
};

Tweener::Tweener(Engine& engine) : engine_(engine) {}
Tweener::~Tweener() = default;

TweenId Tweener::Start(TweenTarget target, const TweenValue& end, double seconds, TweenSettings settings) {
  RequireEngineThread();
  if (!std::isfinite(seconds) || seconds < 0)
    throw std::invalid_argument(fmt::format(fmt::runtime(TweenTexts::kBadDuration), seconds));
  if (!std::isfinite(settings.delay) || settings.delay < 0)
    throw std::invalid_argument(fmt::format(fmt::runtime(TweenTexts::kBadDelay), settings.delay));
  if (settings.loops < 1 && settings.loops != kLoopForever)
    throw std::invalid_argument(fmt::format(fmt::runtime(TweenTexts::kBadLoops), settings.loops));
  const bool bound = settings.bound_to.assigned();
  if (!target.holder || (bound && !settings.bound_to)) throw EmptyRefError();

  auto state = std::make_unique<State>();
  state->id = TweenId{next_id_++};
  state->target = std::move(target);
  state->end = end;
  state->seconds = seconds;
  state->settings = std::move(settings);
  state->bound = bound;
  state->start_frame = engine_.frameCount();
  state->begin_time = engine_.time() + state->settings.delay;
  if (state->settings.delay > 0) {
    states_.push_back(std::move(state));
    return states_.back()->id;
  }
  state->begun = true;
  state->start = state->target.read();
  if (seconds == 0) {  // done at once; the state is local, so a Kill from a callback has nothing to sweep
    Finish(*state);
    return {};
  }
  states_.push_back(std::move(state));
  return states_.back()->id;
}

void Tweener::Kill(TweenId id) {
  RequireEngineThread();
  for (auto& state : states_)
    if (state->id == id) state->dead = true;
  Sweep();
}

void Tweener::KillAllOf(const Tracked& holder) {
  RequireEngineThread();
  for (auto& state : states_)
    if (state->target.holder.get() == &holder) state->dead = true;
  Sweep();
}

bool Tweener::IsRunning(TweenId id) const {
  return std::any_of(states_.begin(), states_.end(), [&](const auto& s) { return s->id == id && !Gone(*s); });
}

std::size_t Tweener::CountOf(const Tracked& holder) const {
  return static_cast<std::size_t>(std::count_if(states_.begin(), states_.end(), [&](const auto& s) {
    return !Gone(*s) && s->target.holder.get() == &holder;
  }));
}

std::size_t Tweener::size() const {
  return static_cast<std::size_t>(
      std::count_if(states_.begin(), states_.end(), [&](const auto& s) { return !Gone(*s); }));
}

void Tweener::Step() {
  // Callbacks may start and kill tweens: walk by index, since starts append,
  // and sweep only at the end, since a kill leaves its state in place.
  stepping_ = true;
  for (std::size_t i = 0; i < states_.size(); ++i) {
    State& state = *states_[i];
    if (Gone(state)) {
      state.dead = true;
      continue;
    }
    if (state.start_frame < engine_.frameCount()) Advance(state);
  }
  stepping_ = false;
  Sweep();
}

void Tweener::Advance(State& state) {
  const double now = engine_.time();
  if (!state.begun) {
    if (now < state.begin_time - kDueTolerance) return;
    state.begun = true;
    state.start = state.target.read();
  }
  const double run = std::max(0.0, now - state.begin_time);
  const double seconds = state.seconds;
  const int loops = state.settings.loops;
  if (seconds == 0 || (loops != kLoopForever && run >= loops * seconds - kDueTolerance)) {
    Finish(state);
    return;
  }
  const double loops_run = run / seconds;
  const double whole = std::floor(loops_run);
  double fraction = loops_run - whole;
  // A step on a loop's boundary shows the end of the loop just run, not the
  // start of the next.
  if ((whole >= 1 && fraction * seconds < kDueTolerance) || (1 - fraction) * seconds < kDueTolerance) fraction = 1;
  state.target.write(fraction >= 1 ? state.end
                                   : state.target.blend(state.start, state.end, Eased(state.settings.ease, fraction)));
  if (state.settings.on_update && !Gone(state)) engine_.Guard(TweenTexts::kUpdateCallback, state.settings.on_update);
}

void Tweener::Finish(State& state) {
  state.target.write(state.end);
  if (state.settings.on_update && !Gone(state)) engine_.Guard(TweenTexts::kUpdateCallback, state.settings.on_update);
  if (Gone(state)) return;  // its update callback killed it or destroyed its holder
  state.dead = true;        // so that a kill from its completion changes nothing
  if (state.settings.on_complete) engine_.Guard(TweenTexts::kCompleteCallback, state.settings.on_complete);
}

bool Tweener::Gone(const State& state) const {
  return state.dead || state.target.holder.empty() || (state.bound && state.settings.bound_to.empty());
}

void Tweener::RequireEngineThread() const {
  if (!engine_.OnEngineThread()) throw std::logic_error(TweenTexts::kNotEngineThread);
}

void Tweener::Sweep() {
  if (stepping_) return;
  std::erase_if(states_, [](const auto& s) { return s->dead; });
}

}  // namespace engine
