#pragma once

// The texts the shared interface widgets write.
namespace Velnari::UiText {

inline constexpr char kCamera3DScale[] = "Camera3DScale {0}: {1} {2}";
inline constexpr char kCamera3DScaleNoCamera[] = "Camera3DScale {0}: no camera on its object and none set";

}  // namespace Velnari::UiText
