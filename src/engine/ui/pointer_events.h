#pragma once

#include <exception>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"

namespace engine {

/// One finger as the interface sees it, in screen pixels from the bottom
/// left. `delta` is the movement since the finger's last report; the
/// objects are the element under it (`pointerEnter`), the one it pressed
/// (`pointerPress`, cleared when a drag takes the touch over) and the one it
/// drags (`pointerDrag`).
struct PointerEventData {
  int fingerId = 0;
  glm::vec2 position{0, 0};
  glm::vec2 delta{0, 0};
  glm::vec2 pressPosition{0, 0};
  Ref<Object> pointerEnter;
  Ref<Object> pointerPress;
  Ref<Object> pointerDrag;
  Ref<Object> pointerCurrentRaycast;  // the topmost element hit now
  bool dragging = false;
  bool eligibleForClick = false;
  double pressTime = 0;
};

// What an element takes, each as an interface its components implement.
// A press or a drag goes to the first object, from the one hit upwards,
// that has a component taking it; enter and exit reach every object the
// finger comes over or leaves, up to the first parent they share.
struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IInitializePotentialDragHandler {
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };

/// The first object from `object` upwards with an enabled component that
/// implements `Handler`; nullptr for none.
template <class Handler>
Object* HandlerUpwards(Object* object) {
  for (Object* o = object; o; o = o->parent())
    for (const auto& c : o->components())
      if (c->alive() && c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return o;
  return nullptr;
}

/// Calls `call` on every enabled component of `object` that implements
/// `Handler`, each guarded: one that throws is logged. False for none.
template <class Handler, class Call>
bool ExecuteOn(Object& object, Call call) {
  std::vector<Ref<Component>> now;
  for (const auto& c : object.components()) now.emplace_back(c.get());
  bool any = false;
  for (const Ref<Component>& ref : now) {
    Component* c = ref.get();
    auto* handler = c && c->isActiveAndEnabled() ? dynamic_cast<Handler*>(c) : nullptr;
    if (!handler) continue;
    any = true;
    try {
      call(*handler);
    } catch (...) {
      ReportListenerFailure(std::current_exception());
    }
  }
  return any;
}

/// Every pointer event of its object, for code that wants them without a
/// component of its own: subscribe to the events (see engine::Event).
class PointerEvents : public Component,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
 public:
  Event<const PointerEventData&> onEnter, onExit, onDown, onUp, onClick, onBeginDrag, onDrag, onEndDrag;

  void OnPointerEnter(PointerEventData& e) override { onEnter.Raise(e); }
  void OnPointerExit(PointerEventData& e) override { onExit.Raise(e); }
  void OnPointerDown(PointerEventData& e) override { onDown.Raise(e); }
  void OnPointerUp(PointerEventData& e) override { onUp.Raise(e); }
  void OnPointerClick(PointerEventData& e) override { onClick.Raise(e); }
  void OnBeginDrag(PointerEventData& e) override { onBeginDrag.Raise(e); }
  void OnDrag(PointerEventData& e) override { onDrag.Raise(e); }
  void OnEndDrag(PointerEventData& e) override { onEndDrag.Raise(e); }

  static void Describe(Describer<PointerEvents>&) {}
};

/// Turns each frame's touch reports into pointer events on the elements of
/// the screen's canvases, at step 2 of the frame. Each finger is followed
/// from its report of beginning to that of ending (or being cancelled); a
/// finger reported moving without having begun begins there, and one that
/// begins again ends first. A finger that ends stays known, over what it
/// ended on, until the end of the frame. The running engine owns it.
class UiInput {
 public:
  /// Pixels a finger moves from where it pressed before a drag begins.
  static constexpr float kDragThreshold = 10;

  static UiInput& Current();
  /// Step 2: this frame's reports.
  void Step();
  /// Whether `finger` is over an element of a canvas now.
  bool IsPointerOverUI(int finger) const;
  /// The finger's state; nullptr for a finger not down.
  const PointerEventData* Finger(int finger) const;

 private:
  void Began(int finger, const glm::vec2& position);
  void Moved(PointerEventData& pointer, const glm::vec2& position);
  void Released(PointerEventData& pointer, bool cancelled);
  void UpdateHover(PointerEventData& pointer, Object* now);

  std::map<int, PointerEventData> fingers_;
  std::vector<int> leaving_;  // ended this frame: forgotten at the next step
};

/// Whether `finger` (or, for -1, any finger down) is over an interface
/// element of the screen now.
bool IsPointerOverUI(int finger = -1);

}  // namespace engine
