/*
 * Adds start and end events to animation clips and forwards them, when they fire, to optional
 * callbacks.
 */
#include "foundation/framework/q_animation.h"

#include "engine/core/engine.h"

namespace Velnari {

void QAnimation::SetAnimEvent(const std::shared_ptr<engine::AnimationClip>& animClip) {
  if (!animClip) {
    engine::Engine::Current().console().Error(kNoClip);
    return;
  }
  // Makes repeated calls harmless: a shared clip would otherwise report twice.
  for (const engine::AnimationEvent& e : animClip->events)
    if (e.functionName == kStartEvent || e.functionName == kEndEvent) return;
  animClip->events.push_back({0.0f, kStartEvent, animClip->name()});
  animClip->events.push_back({animClip->length, kEndEvent, animClip->name()});
}

void QAnimation::OnAnimStart(const std::string& clipName) {
  // Calling an empty std::function would throw bad_function_call.
  if (OnAnimationStart) OnAnimationStart(clipName);
}

void QAnimation::OnAnimEnd(const std::string& clipName) {
  if (OnAnimationEnd) OnAnimationEnd(clipName);
}

}  // namespace Velnari
