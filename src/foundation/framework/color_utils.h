#pragma once

#include <array>
#include <optional>

namespace Velnari::DIradi {

/// Conversions between HSB (hue, saturation, brightness) and RGB.
class ColorUtils {
 public:
  /// Hue in degrees [0, 360], saturation and brightness in [0, 1]; gives
  /// red, green and blue in [0, 1], or none when any input is out of range.
  static std::optional<std::array<float, 3>> HSB2RGB(float h, float s, float v);
  /// Components in [0, 255]; gives hue in degrees [0, 360), saturation and
  /// brightness in [0, 1]. A grey has hue 0, and black saturation 0.
  static std::array<float, 3> RGB2HSB(float r, float g, float b);
};

}  // namespace Velnari::DIradi
