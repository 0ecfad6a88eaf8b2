#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Velnari::Utils {

/// Tells listeners when its object becomes active and stops being so: each
/// time it is enabled it raises `onEnable`, then `onActivityUpdate(true)`;
/// each time it is disabled `onDisable`, then `onActivityUpdate(false)`.
/// Listeners are bound to their owners and dropped with them.
class AcitivityEventNotifier : public engine::Component {
 public:
  using OnActivityUpdate = engine::Event<bool>;

  engine::Event<> onEnable;
  engine::Event<> onDisable;
  OnActivityUpdate onActivityUpdate;

 protected:
  void OnEnable() override {
    onEnable.Raise();
    onActivityUpdate.Raise(true);
  }
  void OnDisable() override {
    onDisable.Raise();
    onActivityUpdate.Raise(false);
  }
};

}  // namespace Velnari::Utils
