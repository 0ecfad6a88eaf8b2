#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/animation/clip_bindings.h"
#include "engine/animation/clip_sampling.h"
#include "engine/assets/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace engine {

/// Plays named clips on its object and the objects below it, bound by path
/// of child names. `clip` is the default, played when the object starts if
/// `playAutomatically` is set. One clip is current at a time; while it plays,
/// the engine advances it by `speed` times each frame's duration and samples
/// it at step 6 of the frame, firing its events on the way: each reaches
/// every component of this object that takes a host message of the event's
/// function name, with the event's text. A time set by hand is shown at the
/// next sampling step (`Sample` shows it at once). Clips are shared assets:
/// events added to one reach every Animation that plays it.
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
  /// Adds `c` to `clips` unless it is there already; nullptr adds nothing.
  void AddClip(std::shared_ptr<AnimationClip> c);
  /// Takes the clip of this name out of `clips` (and `clip`, when it is that
  /// one); the current clip stops and is no longer current if it is that one.
  void RemoveClip(const std::string& name);

  /// How far the current clip has played. Run-time state: it is neither
  /// authored nor copied with the object. `time` counts seconds of play, so
  /// a loop that has gone round reads past the length.
  struct State {
    std::shared_ptr<AnimationClip> clip;
    double time = 0;
    double speed = 1;  // 0: the time moves only when set
    ClipWrap wrapMode = ClipWrap::kDefault;  // kDefault: the clip's, else the Animation's

    const std::string& name() const { return clip->name(); }
    double length() const { return clip ? clip->length : 0; }
    /// The time in lengths of the clip: 1 at the end of the first pass.
    double normalizedTime() const { return length() > 0 ? time / length() : 0; }
    void SetNormalizedTime(double t) { time = t * length(); }
  };
  /// The current clip's state; nullptr while no clip is current.
  State* currentState() { return state_.clip ? &state_ : nullptr; }
  const State* currentState() const { return state_.clip ? &state_ : nullptr; }
  /// Makes `c` the current clip, from its start at speed 1, playing if the
  /// previous one was; nullptr: none.
  void SetCurrentClip(std::shared_ptr<AnimationClip> c);

  /// Plays the default clip; false, with a console error, when there is none.
  bool Play();
  /// Plays the clip of this name: from the current time if it is current
  /// already (from its start again if it was played once to its end), else
  /// from its start at speed 1. False, with a console error, when no clip has
  /// the name.
  bool Play(const std::string& name);
  /// Stops playing and rewinds the current clip to its start; the pose stays
  /// as it was last sampled.
  void Stop();
  bool IsPlaying() const { return playing_ && state_.clip; }
  bool IsPlaying(const std::string& name) const { return IsPlaying() && state_.clip->name() == name; }
  /// The wrap the current clip plays with: the state's, else the clip's,
  /// else this component's, else kFallbackWrap.
  ClipWrap currentWrap() const;

  /// Poses the objects at the current clip's time now, without events.
  void Sample();
  /// The engine's time when the sampling step last showed the current
  /// clip; nothing since it was made current or started again. With the
  /// speed it tells where a playing clip is at any later moment.
  std::optional<double> shownAt() const { return shown_ ? shownAt_ : std::nullopt; }
  /// The sampling step of a playing clip: moves its time by `seconds` times
  /// its speed (unless the time was set since the last step: then it shows
  /// that time), poses the objects, stops a clip played once at its end, and
  /// fires the events passed. The engine calls it at step 6 of each frame.
  void Step(double seconds);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Describe(Describer<Animation>& d) {
    d.Field("clip", &Animation::clip)
        .Field("clips", &Animation::clips)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("wrapMode", &Animation::wrapMode);
  }

 private:
  void MakeCurrent(std::shared_ptr<AnimationClip> c);
  void Pose();
  void FireEvents(const std::vector<ClipEventHit>& hits);

  State state_;
  bool playing_ = false;
  std::optional<double> shown_;  // the time the last step showed; none since a (re)start
  std::optional<double> shownAt_;  // the engine's time at that step
  std::uint64_t generation_ = 0;  // moves on with every change of the current clip or a stop
  std::vector<CurveTarget> targets_;  // one a curve of the current clip, bound when first sampled
  bool bound_ = false;
  std::vector<float> values_;
};

/// Sets the current clip of every part (body and eyes, say) to the same
/// time and steps each playing one there at once, firing the events it
/// passes, so parts stepped by hand (speed 0) never drift apart whatever the
/// order in which the frame reaches them. Empty entries and parts with no
/// current clip are skipped.
void StepTogether(std::span<Animation* const> parts, double time);

/// The clip sampling step of the frame: steps every playing Animation that
/// is active and enabled, in the order they were enabled.
void SampleClips(double seconds);

}  // namespace engine
