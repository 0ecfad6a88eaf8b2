#pragma once

#include <functional>

namespace Velnari {

/// What the shell asks of layers it cannot reach itself; the application
/// connects each when it starts. An unconnected hook does nothing.
struct ShellHooks {
  /// Destroys the user's avatar and forgets it.
  std::function<void()> destroyUserCharacter;
  /// Drops every queued network request and download callback.
  std::function<void()> cancelNetworkRequests;

  /// The running engine's hooks.
  static ShellHooks& Current();
};

}  // namespace Velnari
