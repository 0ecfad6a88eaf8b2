/*
 * Advances clips, poses the objects they drive and fires the events passed on the way. Each frame
 * SampleClips calls Step on the enabled Animations; Step moves the time, lets Pose write the curve
 * values and hands the events to FireEvents last. The time last shown decides whether Step
 * advances or shows a time set by hand. A generation counter, raised by MakeCurrent and Stop,
 * tells FireEvents that a receiver changed what is playing.
 */
#include "engine/animation/animation.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/animation/animation_texts.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {
namespace {

/// The Animations of the running engine that are enabled, in the order
/// they were; the clip sampling step goes through them.
struct EnabledAnimations {
  std::vector<Ref<Animation>> list;
};

EnabledAnimations& Enabled() { return Engine::Current().Local<EnabledAnimations>(); }

}  // namespace

// Duplicates are found by pointer: two clips sharing a name both stay, and GetClip returns the
// first.
void Animation::AddClip(std::shared_ptr<AnimationClip> c) {
  if (c && std::find(clips.begin(), clips.end(), c) == clips.end()) clips.push_back(std::move(c));
}

void Animation::RemoveClip(const std::string& name) {
  std::erase_if(clips, [&](const auto& c) { return c && c->name() == name; });
  if (clip && clip->name() == name) clip.reset();
  // MakeCurrent leaves playing_ alone, so it is cleared here; otherwise the next clip made current
  // would start playing by itself.
  if (state_.clip && state_.clip->name() == name) {
    playing_ = false;
    MakeCurrent(nullptr);
  }
}

void Animation::MakeCurrent(std::shared_ptr<AnimationClip> c) {
  state_ = State{std::move(c)};
  shown_.reset();
  bound_ = false;
  ++generation_;
}

void Animation::SetCurrentClip(std::shared_ptr<AnimationClip> c) { MakeCurrent(std::move(c)); }

ClipWrap Animation::currentWrap() const {
  for (ClipWrap w : {state_.wrapMode, state_.clip ? state_.clip->wrapMode : ClipWrap::kDefault, wrapMode})
    if (w != ClipWrap::kDefault) return w;
  return kFallbackWrap;
}

bool Animation::Play() {
  if (!clip) {
    Engine::Current().console().Error(fmt::format(animation_text::kNoDefaultClip, object().name()));
    return false;
  }
  return Play(clip->name());
}

bool Animation::Play(const std::string& name) {
  std::shared_ptr<AnimationClip> c = GetClip(name);
  if (!c) {
    Engine::Current().console().Error(fmt::format(animation_text::kNoClipNamed, object().name(), name));
    return false;
  }
  if (state_.clip != c) {
    MakeCurrent(std::move(c));
  } else if (currentWrap() == ClipWrap::kOnce && state_.time >= state_.length() && !playing_) {
    // A 2-second clip played to its end rests at time 2, so playing it again must rewind; an
    // unfinished one goes on.
    state_.time = 0;
    shown_.reset();
  }
  playing_ = true;
  return true;
}

void Animation::Stop() {
  playing_ = false;
  state_.time = 0;
  shown_.reset();
  ++generation_;
}

void Animation::Pose() {
  if (!state_.clip) return;
  const AnimationClip& c = *state_.clip;
  if (!bound_) {
    targets_.clear();
    for (const AnimationCurve& curve : c.curves) targets_.push_back(BindCurve(object(), curve));
    bound_ = true;
  }
  values_.resize(ClipValueCount(c));
  const double at = WrapClipTime(state_.time, state_.length(), currentWrap());
  ClipSamplingJob{&c, static_cast<float>(at), values_}.Run();
  // Values lie packed curve after curve: with 3 and 4 components, the second curve starts at
  // offset 3.
  std::size_t offset = 0;
  for (std::size_t i = 0; i < c.curves.size() && i < targets_.size(); ++i) {
    const auto n = static_cast<std::size_t>(std::max(c.curves[i].components, 0));
    ApplyCurve(c.curves[i], targets_[i], std::span<const float>(values_).subspan(offset, n));
    offset += n;
  }
}

void Animation::Sample() {
  Pose();
  // Marks a time set by hand as shown, so the next Step advances from it and skips the events
  // before it.
  if (state_.clip) shown_ = state_.time;
}

void Animation::Step(double seconds) {
  if (!IsPlaying()) return;
  double from = state_.time;
  bool include_from = false;
  if (!shown_ || state_.time < *shown_) {
    include_from = true;  // a start, or a jump back: it plays on from here
  } else if (state_.time != *shown_) {
    from = *shown_;  // set forward by hand: it passes what lies between
  } else {
    state_.time += state_.speed * seconds;
  }
  const ClipWrap wrap = currentWrap();
  const bool ended = wrap == ClipWrap::kOnce && state_.time >= state_.length();
  if (ended) state_.time = state_.length();
  // Also true when a hand-set time beyond the end was just clamped: from 5 to 2 in a 2-second
  // clip.
  if (state_.time < from) {  // played backwards: only where it stops counts
    from = state_.time;
    include_from = true;
  }
  shown_ = state_.time;
  shownAt_ = Engine::Current().time();
  Pose();
  const std::vector<ClipEventHit> hits = ClipEventsPassed(*state_.clip, wrap, from, state_.time, include_from);
  // Must precede FireEvents, or it would undo a Play called by a receiver.
  if (ended) playing_ = false;
  FireEvents(hits);
}

void Animation::FireEvents(const std::vector<ClipEventHit>& hits) {
  if (hits.empty()) return;
  const Ref<Animation> self(this);
  const std::shared_ptr<AnimationClip> c = state_.clip;  // kept alive through the calls
  const std::uint64_t generation = generation_;
  Engine& engine = Engine::Current();
  for (const ClipEventHit& hit : hits) {
    // A receiver may stop the clip, play another, destroy this object or
    // change the clip's events.
    if (!self || generation_ != generation || hit.event >= c->events.size()) return;
    // Copied because a receiver may change the clip's event list, which would invalidate a
    // reference.
    const AnimationEvent event = c->events[hit.event];
    if (!engine.Deliver(object(), event.functionName, event.stringParameter))
      engine.console().Warning(fmt::format(animation_text::kEventUnheard, c->name(), object().name(),
                                           event.functionName, event.time));
  }
}

void Animation::Start() {
  // Checking the clip first avoids the console error Play logs without one.
  if (playAutomatically && clip) Play();
}

void Animation::OnEnable() { Enabled().list.emplace_back(this); }

void Animation::OnDisable() {
  std::erase_if(Enabled().list, [this](const Ref<Animation>& a) { return a.get() == this || !a; });
}

void StepTogether(std::span<Animation* const> parts, double time) {
  // All times are set before the first Step, whose events may run code that looks at the other
  // parts.
  for (Animation* part : parts)
    if (part && part->currentState()) part->currentState()->time = time;
  for (Animation* part : parts)
    if (part && part->currentState()) part->Step(0);
}

void SampleClips(double seconds) {
  // Works on a copy, since event receivers may enable or disable Animations and so change the
  // list; one enabled meanwhile is not in this pass.
  const std::vector<Ref<Animation>> now = Enabled().list;
  for (const Ref<Animation>& ref : now)
    if (Animation* a = ref.get(); a && a->isActiveAndEnabled()) a->Step(seconds);
}

}  // namespace engine
