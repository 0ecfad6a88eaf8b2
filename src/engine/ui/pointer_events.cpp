/*
 * Turns the frame's touch reports into handler calls on the objects under each finger. Step takes
 * the reports in order and passes each to Began, Moved or Released, which share one entry per
 * finger in fingers_ and send enter and exit calls through UpdateHover. Handlers get the entry
 * itself and can change it, so its refs are read again after calls. The entry of an ended finger
 * outlives its release until the next Step.
 */
#include "engine/ui/pointer_events.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

// Relies on RaycastUi listing the topmost hit first; nullptr when nothing is hit.
Object* TopHit(const glm::vec2& position) {
  const std::vector<UiHit> hits = RaycastUi(position);
  return hits.empty() ? nullptr : hits.front().object.get();
}

bool IsSelfOrBelow(const Object* object, const Object& ancestor) {
  for (const Object* o = object; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

}  // namespace

UiInput& UiInput::Current() { return Engine::Current().Local<UiInput>(); }

void UiInput::Step() {
  for (int finger : leaving_) fingers_.erase(finger);
  leaving_.clear();
  // A copy: a handler may queue more reports, which wait for the next frame.
  const std::vector<Touch> touches = Engine::Current().input().touches();
  for (const Touch& touch : touches) {
    auto it = fingers_.find(touch.finger);
    // A finger that ended earlier in this batch still has its entry but counts as unknown, so a
    // second end is ignored and a move starts a new touch.
    const bool known = it != fingers_.end() && std::find(leaving_.begin(), leaving_.end(), touch.finger) == leaving_.end();
    switch (touch.phase) {
      case TouchPhase::kBegan:
        if (known) Released(it->second, true);
        // Without this the next Step would erase the entry of a finger that ended and began again
        // within one frame.
        std::erase(leaving_, touch.finger);
        Began(touch.finger, touch.position);
        break;
      case TouchPhase::kMoved:
        if (!known) {
          std::erase(leaving_, touch.finger);
          Began(touch.finger, touch.position);
        } else {
          Moved(it->second, touch.position);
        }
        break;
      case TouchPhase::kEnded:
      case TouchPhase::kCancelled:
        if (!known) break;  // an end of a finger that never began
        // A finger that jumps from its press at (0, 0) to an end at (12, 0) still begins its drag
        // here, as 12 passes the threshold, before the release ends it.
        if (touch.position != it->second.position) Moved(it->second, touch.position);
        Released(it->second, touch.phase == TouchPhase::kCancelled);
        leaving_.push_back(touch.finger);
        break;
    }
  }
}

void UiInput::Began(int finger, const glm::vec2& position) {
  PointerEventData& p = fingers_[finger] = PointerEventData{};
  p.fingerId = finger;
  p.position = p.pressPosition = position;
  p.pressTime = Engine::Current().time();
  p.eligibleForClick = true;
  Object* hit = TopHit(position);
  p.pointerCurrentRaycast = hit;
  UpdateHover(p, hit);
  Object* press = HandlerUpwards<IPointerDownHandler>(hit);
  // pointerPress is still empty during OnPointerDown. An object that takes only clicks becomes the
  // press below, without a down call.
  if (press) ExecuteOn<IPointerDownHandler>(*press, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
  if (!press) press = HandlerUpwards<IPointerClickHandler>(hit);
  p.pointerPress = press;
  Object* drag = HandlerUpwards<IDragHandler>(hit);
  p.pointerDrag = drag;
  if (drag)
    ExecuteOn<IInitializePotentialDragHandler>(
        *drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
}

void UiInput::Moved(PointerEventData& p, const glm::vec2& position) {
  p.delta = position - p.position;
  p.position = position;
  Object* hit = TopHit(position);
  p.pointerCurrentRaycast = hit;
  UpdateHover(p, hit);
  Object* drag = p.pointerDrag.get();
  // Measured in a straight line from the press: an offset of (6, 8) has length 10 and begins the
  // drag.
  if (drag && !p.dragging && glm::length(position - p.pressPosition) >= kDragThreshold) {
    ExecuteOn<IBeginDragHandler>(*drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
    p.dragging = true;
    // The drag takes the touch over: what was pressed is let go, unclicked.
    if (Object* press = p.pointerPress.get(); press && press != drag) {
      ExecuteOn<IPointerUpHandler>(*press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
      p.eligibleForClick = false;
      p.pointerPress.reset();
    }
  }
  if (p.dragging)
    if (Object* dragged = p.pointerDrag.get())
      ExecuteOn<IDragHandler>(*dragged, [&](IDragHandler& h) { h.OnDrag(p); });
}

void UiInput::Released(PointerEventData& p, bool cancelled) {
  Object* press = p.pointerPress.get();
  if (press) ExecuteOn<IPointerUpHandler>(*press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
  press = p.pointerPress.get();
  // The click needs the nearest click handler, from the last hit upwards, to be the pressed object
  // itself.
  Object* clicked = HandlerUpwards<IPointerClickHandler>(p.pointerCurrentRaycast.get());
  if (!cancelled && press && press == clicked && p.eligibleForClick)
    ExecuteOn<IPointerClickHandler>(*press, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
  if (p.dragging)
    if (Object* dragged = p.pointerDrag.get())
      ExecuteOn<IEndDragHandler>(*dragged, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
  // Cleared only after the up, click and end-drag calls, which still see them.
  // pointerCurrentRaycast stays, so IsPointerOverUI holds for a finger that ended over an element.
  p.pointerPress.reset();
  p.pointerDrag.reset();
  p.dragging = false;
  p.eligibleForClick = false;
  UpdateHover(p, nullptr);
}

void UiInput::UpdateHover(PointerEventData& p, Object* now) {
  Object* old = p.pointerEnter.get();
  if (old == now) return;
  Object* common = nullptr;
  // Going from button A to button B in panel P finds P: A exits, B enters and P hears nothing.
  // With no shared parent both chains run to their roots.
  if (old && now)
    for (Object* a = old; a && !common; a = a->parent())
      if (IsSelfOrBelow(now, *a)) common = a;
  p.pointerEnter = now;
  for (Object* o = old; o && o != common; o = o->parent())
    ExecuteOn<IPointerExitHandler>(*o, [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
  for (Object* o = now; o && o != common; o = o->parent())
    ExecuteOn<IPointerEnterHandler>(*o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
}

bool UiInput::IsPointerOverUI(int finger) const {
  if (finger < 0) {
    for (const auto& [id, p] : fingers_)
      if (p.pointerCurrentRaycast) return true;
    return false;
  }
  auto it = fingers_.find(finger);
  return it != fingers_.end() && it->second.pointerCurrentRaycast;
}

// The pointer leads into the map: it survives other fingers coming and going, but not the Step
// that forgets this one.
const PointerEventData* UiInput::Finger(int finger) const {
  auto it = fingers_.find(finger);
  return it == fingers_.end() ? nullptr : &it->second;
}

bool IsPointerOverUI(int finger) { return UiInput::Current().IsPointerOverUI(finger); }

}  // namespace engine
