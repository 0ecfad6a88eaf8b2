#pragma once

// The texts the utility components write.
namespace Velnari::Utils::UtilText {

inline constexpr char kFpsCounterNoText[] = "Text is missing! FpsCounter won't work";
inline constexpr char kLogPanelNoText[] = "Log Text is missing!";
inline constexpr char kLogPanelNoNumber[] = "Log No. is missing!";

}  // namespace Velnari::Utils::UtilText
