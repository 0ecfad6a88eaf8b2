#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/registry.h"

namespace Velnari {

/// Watches the device's reachability while a scene holds it: each frame in
/// which the status (0 none, 1 Wi-Fi or local network, 2 carrier) differs
/// from the last one broadcast, it is broadcast to the subscribers, which
/// belong to the running engine and outlive scenes. The first frame always
/// broadcasts.
class NetWorkCheck : public engine::Component {
 public:
  /// The status seen in this frame.
  int Network = 0;
  /// The status broadcast last; -1 before the first.
  int lastNetWorkStatus = -1;
  /// Unused; kept for callers that set it.
  std::function<void()> HandNetWorkChange;

  /// The run's subscribers (NetWorkCheckDelegate(int index)), each bound to its owner.
  static engine::Event<int>& netWorkCheckDelegate();
  /// Tells the subscribers there is no network at once, leaving
  /// lastNetWorkStatus as it is: for a download that got no reply.
  static void HandleErrorLikeNoNet();

  static void Describe(engine::Describer<NetWorkCheck>& /*d*/) {}

 protected:
  void Update() override;
};

}  // namespace Velnari
