/*
 * Swaps clips in an Animation and steps a clip frame by frame on a time grid. Play and SetAnimClip
 * check their arguments and share Swap. The PlayFrameByFrame kinds only choose a grid, a rate and
 * a number of passes and hand over to StepFrameByFrame, a routine that freezes the clip, sets its
 * time itself once a frame and moves the spring bones to match. Its callback gets true before each
 * step and one false when the routine ends by itself.
 */
#include "avatar/animation/animation_extensions.h"

#include <fmt/format.h>

#include "avatar/animation/animation_texts.h"
#include "engine/core/engine.h"
#include "foundation/util/help.h"

namespace Velnari::Resources::AnimationExtensions {
namespace {

namespace T = Velnari::AnimationText;

engine::Console& Console() { return engine::Engine::Current().console(); }

// Needs a clip that is not null, which both callers check. The start time is written last because
// it belongs to the state that SetCurrentClip has just made current.
void Swap(engine::Animation& anim, const std::shared_ptr<engine::AnimationClip>& clip, double startTime) {
  if (const engine::Animation::State* current = anim.currentState()) anim.RemoveClip(current->name());
  anim.RemoveClip(clip->name());  // the clip goes in under its own name
  anim.AddClip(clip);
  anim.SetCurrentClip(clip);
  anim.currentState()->time = startTime;
}

void Report(const OnUpdateFrame& onUpdateFrame, bool hasNextFrame) {
  if (onUpdateFrame) onUpdateFrame(hasNextFrame);
}

/// Hands the springs to the routine's steps, or back to the frames.
void SteppedByHand(const std::vector<engine::Ref<engine::SpringBone>>& springs, bool byHand) {
  for (const auto& ref : springs)
    if (engine::SpringBone* spring = ref.get()) spring->SetManualStep(byHand);
}
void AdvanceSprings(const std::vector<engine::Ref<engine::SpringBone>>& springs, double seconds) {
  for (const auto& ref : springs)
    if (engine::SpringBone* spring = ref.get()) spring->AdvanceAtNextStep(seconds);
}

/// Gives the springs back to the frames if the routine is stopped midway.
struct SpringsBack {
  std::vector<engine::Ref<engine::SpringBone>> springs;
  ~SpringsBack() { SteppedByHand(springs, false); }
};

}  // namespace

void Play(engine::Animation* anim, const std::shared_ptr<engine::AnimationClip>& clip, double startTime) {
  if (!anim) return Console().Error(T::kPlayNoAnim);
  if (!clip) return Console().Error(T::kPlayNoClip);
  Swap(*anim, clip, startTime);
  anim->Play(clip->name());
}

void SetAnimClip(engine::Animation* anim, const std::shared_ptr<engine::AnimationClip>& clip, double startTime) {
  if (!anim) return Console().Error(T::kSetNoAnim);
  if (!clip) return Console().Error(T::kSetNoClip);
  Swap(*anim, clip, startTime);
}

// The product has to stay in float: 1.4f is slightly below 1.4, and times 15 it rounds to exactly
// 21 in float but would truncate to 20 in double.
int StepCount(float length, float stepsPerSecond) { return static_cast<int>(length * stepsPerSecond); }

// Arguments are taken by value because the routine goes on for many frames after the call that
// made it has returned. The animation is held as a Ref and its state is fetched again before it is
// used after a wait, since either may be gone by then.
engine::Routine StepFrameByFrame(engine::Ref<engine::Animation> anim, std::shared_ptr<engine::AnimationClip> clip,
                                 OnUpdateFrame onUpdateFrame, Grid grid, int frameRate, int passes,
                                 std::vector<engine::Ref<engine::SpringBone>> springs) {
  // 1. The clip current, still, and playing.
  if (anim && clip) {
    anim->RemoveClip(clip->name());  // under its own name: one of that name before goes
    anim->AddClip(clip);
    anim->SetCurrentClip(clip);
  }
  engine::Animation::State* state = anim ? anim->currentState() : nullptr;
  if (!state) {
    Report(onUpdateFrame, false);
    co_await engine::NextFrame{};
    co_return;
  }
  // Speed 0 keeps the animation from advancing the time itself; Play keeps it running so that the
  // times set below are shown.
  state->speed = 0;
  anim->Play(state->name());
  SteppedByHand(springs, true);
  // Made as soon as the springs are switched, so that each later way out, the early return below
  // included, gives them back.
  const SpringsBack give_back{springs};
  co_await engine::NextFrame{};

  // 2. The grid.
  state = anim ? anim->currentState() : nullptr;
  if (!state) {
    Report(onUpdateFrame, false);
    co_await engine::NextFrame{};
    co_return;
  }
  const float length = static_cast<float>(state->length());
  const float step = grid == Grid::kAnyRate ? 1.0f / static_cast<float>(frameRate) : kStep15;
  const int count = StepCount(length, grid == Grid::kAnyRate ? static_cast<float>(frameRate) : 15.0f);
  // The other two grids leave the time as it is until step 1 sets it.
  if (grid == Grid::k15To10 || grid == Grid::k15FPS) state->time = 0;

  // 3. The steps.
  int shown = 0;  // the step whose time shows now
  for (int pass = 0; pass < passes; ++pass)
    for (int i = 1; i <= count; ++i) {
      // Of 21 steps this shows 1, 2, 4, 5, 7, 8 and so on, 14 in all; a skipped step takes no
      // frame.
      if (grid == Grid::k15To10 && i % 3 == 0) continue;
      state = anim ? anim->currentState() : nullptr;
      if (!state) break;
      Report(onUpdateFrame, true);
      if (grid == Grid::k15To10 || grid == Grid::k15FPS) Help::DebugLog(fmt::format(T::kStepProgress, i, count));
      state = anim ? anim->currentState() : nullptr;  // the callback may have changed it
      if (!state) break;
      state->time = static_cast<double>(step * static_cast<float>(i));
      // Going from step 2 to step 4 moves the springs by two grid steps. When another pass starts,
      // i is 1 and shown is still the last step of the pass before, so the difference is not
      // positive and one step is used instead.
      AdvanceSprings(springs, static_cast<double>(step) * (i > shown ? i - shown : 1));
      shown = i;
      co_await engine::NextFrame{};
    }

  // 4. The end.
  Report(onUpdateFrame, false);
  co_await engine::NextFrame{};
}

engine::Routine PlayFrameByFrame(engine::Ref<engine::Animation> anim, std::shared_ptr<engine::AnimationClip> clip,
                                 OnUpdateFrame onUpdateFrame, int frameRate) {
  // At least 1, because the step is 1 / frameRate.
  return StepFrameByFrame(std::move(anim), std::move(clip), std::move(onUpdateFrame), Grid::kAnyRate,
                          std::max(1, frameRate), 1, {});
}

engine::Routine PlayFrameByFrame15To10(engine::Ref<engine::Animation> anim, std::shared_ptr<engine::AnimationClip> clip,
                                       OnUpdateFrame onUpdateFrame) {
  return StepFrameByFrame(std::move(anim), std::move(clip), std::move(onUpdateFrame), Grid::k15To10, 15, 1, {});
}

engine::Routine PlayFrameByFrameAllTo15FPS(engine::Ref<engine::Animation> anim,
                                           std::shared_ptr<engine::AnimationClip> clip, OnUpdateFrame onUpdateFrame) {
  return StepFrameByFrame(std::move(anim), std::move(clip), std::move(onUpdateFrame), Grid::kAllTo15FPS, 15, 1, {});
}

engine::Routine PlayFrameByFrame15FPS(engine::Ref<engine::Animation> anim, std::shared_ptr<engine::AnimationClip> clip,
                                      bool b3Times, OnUpdateFrame onUpdateFrame) {
  return StepFrameByFrame(std::move(anim), std::move(clip), std::move(onUpdateFrame), Grid::k15FPS, 15, b3Times ? 3 : 1,
                          {});
}

}  // namespace Velnari::Resources::AnimationExtensions
