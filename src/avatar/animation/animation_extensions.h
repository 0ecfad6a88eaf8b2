#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/animation/spring_bone.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace Velnari::Resources {

/// The per-step callback of frame-stepped playback: true for a step that
/// shows a new frame, false once when the playback ends.
using OnUpdateFrame = std::function<void(bool hasNextFrame)>;

/// Clip operations on an Animation, and the routines that step a clip frame
/// by frame on a fixed grid for captures: one step per frame, whatever the
/// frame's length, so a capture has the same frames however slowly it is
/// drawn. A step's callback comes before that step's time is set, so a
/// picture taken at the end of the frame shows the time just set. Spring
/// bones handed to a routine move by the clip time each step moves (one
/// grid step, two over a skipped one, one at a pass's jump back) instead of
/// by the frame's time, and move on their own again when it ends.
namespace AnimationExtensions {

/// The 15-step grid's step, in 32-bit float as the step times are.
inline constexpr float kStep15 = 0.06666667f;

/// Swaps `clip` in for the animation's current clip, makes it current at
/// `startTime` and plays it. A missing animation or clip is logged and
/// changes nothing.
void Play(engine::Animation* anim, const std::shared_ptr<engine::AnimationClip>& clip, double startTime);
/// The same without playing.
void SetAnimClip(engine::Animation* anim, const std::shared_ptr<engine::AnimationClip>& clip, double startTime);

/// The number of grid steps of a clip: its length times the steps a
/// second, in 32-bit float, truncated (1.4 s at 15 gives 21).
int StepCount(float length, float stepsPerSecond);

/// How a routine steps its clip.
enum class Grid {
  kAnyRate,     // 1 / frameRate a step
  k15To10,      // the 15-step grid, every third step skipped: 10 shown a second
  kAllTo15FPS,  // every step of the 15-step grid
  k15FPS,       // the same from time 0; `passes` times over
};

/// The one stepping routine behind PlayFrameByFrame and its 15-step kinds
/// (`clip` may be null: the current clip; `onUpdateFrame` may be empty).
engine::Routine StepFrameByFrame(engine::Ref<engine::Animation> anim, std::shared_ptr<engine::AnimationClip> clip,
                                 OnUpdateFrame onUpdateFrame, Grid grid, int frameRate, int passes,
                                 std::vector<engine::Ref<engine::SpringBone>> springs);

engine::Routine PlayFrameByFrame(engine::Ref<engine::Animation> anim, std::shared_ptr<engine::AnimationClip> clip,
                                 OnUpdateFrame onUpdateFrame, int frameRate);
engine::Routine PlayFrameByFrame15To10(engine::Ref<engine::Animation> anim, std::shared_ptr<engine::AnimationClip> clip,
                                       OnUpdateFrame onUpdateFrame);
engine::Routine PlayFrameByFrameAllTo15FPS(engine::Ref<engine::Animation> anim,
                                           std::shared_ptr<engine::AnimationClip> clip, OnUpdateFrame onUpdateFrame);
engine::Routine PlayFrameByFrame15FPS(engine::Ref<engine::Animation> anim, std::shared_ptr<engine::AnimationClip> clip,
                                      bool b3Times, OnUpdateFrame onUpdateFrame);

}  // namespace AnimationExtensions
}  // namespace Velnari::Resources
