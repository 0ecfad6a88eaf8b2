#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace Velnari {

/// Tells a scene when a clip of its animated object starts and ends: put
/// next to the object's Animation, it takes the clip events "OnAnimStart"
/// and "OnAnimEnd" that `SetAnimEvent` adds, and hands each clip name to
/// `OnAnimationStart` or `OnAnimationEnd` when they are set.
class QAnimation : public engine::Component {
 public:
  static constexpr const char* kStartEvent = "OnAnimStart";
  static constexpr const char* kEndEvent = "OnAnimEnd";
  static constexpr const char* kNoClip = "animClip is null";

  std::function<void(const std::string&)> OnAnimationStart;
  std::function<void(const std::string&)> OnAnimationEnd;

  /// Adds a start event at 0 and an end event at the clip's length, each
  /// with the clip's name; a clip that has either already is left as it is.
  /// Clips are shared, so every object playing the clip reports them.
  void SetAnimEvent(const std::shared_ptr<engine::AnimationClip>& animClip);

  void OnAnimStart(const std::string& clipName);
  void OnAnimEnd(const std::string& clipName);

  static void Describe(engine::Describer<QAnimation>& d) {
    d.Message(kStartEvent, &QAnimation::OnAnimStart).Message(kEndEvent, &QAnimation::OnAnimEnd);
  }
};

}  // namespace Velnari
