#pragma once

#include <functional>

namespace Velnari {

/// What the shell asks of layers above it, which it cannot reach itself;
/// the application connects each when it starts. An unconnected hook does
/// nothing. What the shell's own layer and those below offer (the bundle
/// cache, the asset sweep) it calls directly.
struct ShellHooks {
  /// Destroys the user's avatar and forgets it.
  std::function<void()> destroyUserCharacter;

  /// The running engine's hooks.
  static ShellHooks& Current();
};

}  // namespace Velnari
