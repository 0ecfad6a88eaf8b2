#pragma once

#include <memory>
#include <vector>

#include "engine/assets/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace engine {

/// Plays named clips on its object and the objects below it, bound by name.
/// `clip` is the default, played when the object starts if
/// `playAutomatically` is set.
class Animation : public Component {
 public:
  std::shared_ptr<AnimationClip> clip;
  std::vector<std::shared_ptr<AnimationClip>> clips;
  bool playAutomatically = true;
  ClipWrap wrapMode = ClipWrap::kDefault;

  /// The clip of this name among `clips` and `clip`, or nullptr.
  std::shared_ptr<AnimationClip> GetClip(const std::string& name) const {
    if (clip && clip->name() == name) return clip;
    for (const auto& c : clips)
      if (c && c->name() == name) return c;
    return nullptr;
  }

  /// How far the current clip has played. Run-time state: it is neither
  /// authored nor copied with the object.
  struct State {
    std::shared_ptr<AnimationClip> clip;
    double time = 0;  // seconds into the clip
  };
  /// The current clip's state; nullptr while no clip is current.
  State* currentState() { return state_.clip ? &state_ : nullptr; }
  /// Makes `c` the current clip, from its start; nullptr: none.
  void SetCurrentClip(std::shared_ptr<AnimationClip> c) { state_ = State{std::move(c), 0}; }

  static void Describe(Describer<Animation>& d) {
    d.Field("clip", &Animation::clip)
        .Field("clips", &Animation::clips)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("wrapMode", &Animation::wrapMode);
  }

 private:
  State state_;
};

}  // namespace engine
