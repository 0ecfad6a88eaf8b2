/*
 * Collects touch and key reports under a mutex and turns them, once per frame, into the state that
 * the getters read. Step takes both queues, ages the fingers of the last frame, applies the touch
 * reports in order, then derives the pointer and the keys. Gestures run last, so their listeners
 * see the finished state of the frame.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/input/input_texts.h"

namespace engine {

bool Input::IsKeyName(const std::string& name) {
  if (name == "Escape") return true;
  return name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z';
}

void Input::QueueTouch(const Touch& touch) {
  std::lock_guard lock(mutex_);
  queued_touches_.push_back(touch);
}

void Input::QueueKey(const std::string& name, bool down) {
  std::lock_guard lock(mutex_);
  queued_keys_.push_back({name, down});
}

// The reference points into touches_, so it must not be kept past the next Step.
const Touch& Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount())
    throw std::out_of_range(fmt::format(fmt::runtime(InputTexts::kNoSuchTouch), index, touchCount()));
  return touches_[static_cast<std::size_t>(index)];
}

Touch* Input::Find(int finger) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [finger](const Touch& t) { return t.finger == finger; });
  return it == touches_.end() ? nullptr : &*it;
}

void Input::Apply(const Touch& report, std::vector<Touch>& later) {
  Touch* touch = Find(report.finger);
  // The phase stays lifted for the rest of the step, so every further report of this finger is put
  // off too and their order is kept.
  if (touch && IsLifted(touch->phase)) {
    later.push_back(report);  // this frame shows the end
    return;
  }
  // An ignored finger stays ignored even if a place becomes free while it is down.
  if (ignored_.count(report.finger)) {
    if (IsLifted(report.phase)) ignored_.erase(report.finger);
    return;
  }
  if (!touch) {
    if (IsLifted(report.phase)) return;  // nothing to end
    if (touches_.size() >= kMaxTouches) {
      ignored_.insert(report.finger);
      return;
    }
    touches_.push_back({report.finger, TouchPhase::kBegan, report.position, {0, 0}});
    began_now_.insert(report.finger);
    return;
  }
  if (report.phase == TouchPhase::kBegan) {  // the host missed the end: the finger starts afresh
    *touch = {report.finger, TouchPhase::kBegan, report.position, {0, 0}};
    began_now_.insert(report.finger);
    return;
  }
  // Several moves in one frame add up: from x = 10 to 14 and then 11 gives 4 - 3 = 1.
  touch->deltaPosition += report.position - touch->position;
  touch->position = report.position;
  // A move in the frame of the touch down must not hide kBegan, but a lift replaces it.
  if (IsLifted(report.phase) || touch->phase != TouchPhase::kBegan) touch->phase = report.phase;
}

void Input::UpdatePointer() {
  const Touch* primary = nullptr;
  for (const Touch& touch : touches_)
    if (!primary || touch.finger == 0 || (primary->finger != 0 && touch.finger < primary->finger)) primary = &touch;
  pointer_delta_ = {0, 0};
  pointer_pressed_ = pointer_held_ = pointer_released_ = false;
  if (!primary) return;
  pointer_position_ = primary->position;
  pointer_delta_ = primary->deltaPosition;
  // Read from began_now_ and not from the phase, because a finger that came down and lifted in one
  // frame shows as lifted; pressed and released are then both true.
  pointer_pressed_ = began_now_.count(primary->finger) > 0;
  pointer_released_ = IsLifted(primary->phase);
  pointer_held_ = !pointer_released_;
}

void Input::Step(double time) {
  std::vector<Touch> reports;
  std::vector<KeyEvent> keys;
  {
    std::lock_guard lock(mutex_);
    reports.swap(queued_touches_);
    keys.swap(queued_keys_);
  }

  // Fingers that lifted last frame leave; the others stand still until a report moves them.
  std::erase_if(touches_, [](const Touch& t) { return IsLifted(t.phase); });
  for (Touch& touch : touches_) {
    touch.phase = TouchPhase::kStationary;
    touch.deltaPosition = {0, 0};
  }
  began_now_.clear();
  std::vector<Touch> later;
  for (const Touch& report : reports) Apply(report, later);
  if (!later.empty()) {
    std::lock_guard lock(mutex_);
    // Put in front, because reports queued by other threads during this step are newer.
    queued_touches_.insert(queued_touches_.begin(), later.begin(), later.end());
  }
  UpdatePointer();

  pressed_.clear();
  released_.clear();
  for (const KeyEvent& key : keys) {
    // A repeated down for a held key changes nothing. A key that goes down and up in one frame
    // ends in both sets and is not held.
    if (key.down && held_.insert(key.name).second) pressed_.insert(key.name);
    if (!key.down && held_.erase(key.name)) released_.insert(key.name);
  }

  gestures_.Step(touches_, time);
}

}  // namespace engine
