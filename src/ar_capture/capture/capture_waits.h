#pragma once

// The waits the capture requests share, generators and makers alike.
namespace Velnari::Capture {

/// Engine seconds an avatar assembly may take before its request ends.
inline constexpr double kAssemblyTimeout = 30;
/// The pause between an avatar's arrival and the scenario's load.
inline constexpr double kSettleSeconds = 0.1;

}  // namespace Velnari::Capture
