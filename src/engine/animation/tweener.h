#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/ease.h"
#include "engine/core/ref.h"

namespace engine {

class Engine;

/// Up to four numbers that a tween drives: a position, Euler angles, a
/// scale, a rotation's quaternion (w, x, y, z), a size or an alpha. A target
/// ignores the places it does not use.
using TweenValue = glm::dvec4;

/// What a tween drives: a property of a live thing, read once when the tween
/// begins and written at every step. `holder` is the thing: the tween dies
/// with it, so `read` and `write` (which must not throw) may hold plain
/// pointers into it. `blend`
/// gives the value a fraction of the way from one value to another
/// (straight by default). The makers of every target are in tween_targets.h.
struct TweenTarget {
  Ref<Tracked> holder{};
  std::function<TweenValue()> read{};
  std::function<void(const TweenValue&)> write{};
  TweenValue (*blend)(const TweenValue& from, const TweenValue& to, double t) = &LerpTweenValues;

  static TweenValue LerpTweenValues(const TweenValue& from, const TweenValue& to, double t) {
    return from + (to - from) * t;
  }
};

/// A tween's loop count that never runs out.
inline constexpr int kLoopForever = -1;

/// How a tween runs, besides its target, end and duration. Each loop starts
/// again from the start value. `on_update` comes after every step that
/// writes a value, `on_complete` once after the last loop's end value is
/// written; neither comes once the tween is killed or its holder (or
/// `bound_to`, when set: the owner of what the callbacks use) is destroyed.
struct TweenSettings {
  Ease ease = kDefaultEase;
  double delay = 0;  // seconds of engine time before the tween begins
  int loops = 1;     // 1 or more, or kLoopForever
  std::function<void()> on_update{};
  std::function<void()> on_complete{};
  Ref<Tracked> bound_to{};
};

/// Names one started tween, for `Tweener::Kill`. Zero is none.
struct TweenId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const TweenId&) const = default;
};

/// The running tweens of the engine, stepped at step 5 of every frame after
/// the routines, in the order they were started: where two tweens write one
/// property, the later one's value stands. Time is engine time, so a scripted
/// run repeats exactly. A tween takes its first step in the frame after the
/// one in which it started; one of no duration and no delay is done at once,
/// inside `Start`. Tweens go on while their holder is inactive and die with
/// it when it is destroyed. Engine thread only: Start and Kill throw
/// std::logic_error on another thread.
class Tweener {
 public:
  /// Time and frame come from `engine`, which logs a callback's failure.
  explicit Tweener(Engine& engine);
  ~Tweener();
  Tweener(const Tweener&) = delete;
  Tweener& operator=(const Tweener&) = delete;

  /// Starts driving `target` to `end` over `seconds`, a loop. Throws
  /// std::invalid_argument for a negative or endless duration or delay, or
  /// a loop count that is neither 1 or more nor kLoopForever, and
  /// EmptyRefError for a holder that is gone. The result is empty for a
  /// tween that is already done.
  TweenId Start(TweenTarget target, const TweenValue& end, double seconds, TweenSettings settings = {});
  /// Stops a tween where it is; it never calls back again. An unknown or
  /// finished tween is ignored.
  void Kill(TweenId id);
  /// Stops every tween whose holder is `holder`.
  void KillAllOf(const Tracked& holder);

  bool IsRunning(TweenId id) const;
  /// Running tweens whose holder is `holder`.
  std::size_t CountOf(const Tracked& holder) const;
  std::size_t size() const;

  /// Step 5 of a frame, after the routines that are due.
  void Step();

 private:
  struct State;
  void Advance(State& state);
  void Finish(State& state);
  bool Gone(const State& state) const;
  void RequireEngineThread() const;
  void Sweep();

  Engine& engine_;
  std::vector<std::unique_ptr<State>> states_;
  std::uint64_t next_id_ = 1;
  bool stepping_ = false;
};

}  // namespace engine
