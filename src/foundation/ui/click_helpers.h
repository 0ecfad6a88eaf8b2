#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "foundation/framework/plain_singleton.h"

namespace engine {
class Canvas;
class Object;
}  // namespace engine

namespace Velnari {

/// Tells listeners of each click on its element (a tap that presses and
/// lets go on its object's graphic or one below it), passing the element's
/// own object. A listener is bound to an owner and dropped once the owner
/// is gone; one that throws is logged and the others still hear the click.
class AddClickEvent : public engine::Component, public engine::IPointerClickHandler {
 public:
  using GoDelegate = engine::Event<engine::Object&>;
  using Listener = GoDelegate::Listener;

  GoDelegate onClick;

  /// Returns the token that RemoveListener takes.
  std::uint64_t AddListener(const engine::Tracked& owner, Listener callBack) {
    return onClick.Subscribe(owner, std::move(callBack));
  }
  void RemoveListener(std::uint64_t token) { onClick.Unsubscribe(token); }
  void RemoveAllListener() { onClick.Clear(); }

  void OnPointerClick(engine::PointerEventData&) override { onClick.Raise(object()); }

  static void Describe(engine::Describer<AddClickEvent>&) {}
};

namespace QORspace {

/// An interface image whose faint pixels let touches through: when first
/// enabled it sets its alpha hit-test threshold to `alp` (0 to 1), so a
/// touch where its sprite's alpha is below that reaches what lies beneath.
class RectBtnClick : public engine::Image {
 public:
  float alp = 0.5f;

  static void Describe(engine::Describer<RectBtnClick>& d) {
    DescribeImage(d);
    d.Field("alp", &RectBtnClick::alp);
  }

 protected:
  void OnEnable() override;

 private:
  bool set_ = false;
};

}  // namespace QORspace

/// Whether a touch falls on the interface, for code that handles touches
/// on the scene behind it (a drag that begins on a button is not the
/// scene's). Holds nothing; the running engine owns the instance.
class ClickIsOverUI : public DIradi::Singleton<ClickIsOverUI> {
 public:
  /// Whether the finger with this touch number is over an element now.
  bool IsPointerOverUIObject(int fingerID) const;
  /// Whether an element of any canvas on the screen lies at this screen
  /// point (pixels from the bottom left).
  bool IsPointerOverUIObject(const glm::vec2& screenPosition) const;
  /// The same, over `canvas`'s elements alone.
  bool IsPointerOverUIObject(engine::Canvas& canvas, const glm::vec2& screenPosition) const;

 private:
  friend class DIradi::Singleton<ClickIsOverUI>;
  ClickIsOverUI() = default;
};

}  // namespace Velnari
