/*
 * Message texts for the widgets' console output, some of them fmt patterns whose numbered places
 * the calling widget fills.
 */
#pragma once

// The texts the shared interface widgets write.
namespace Velnari::UiText {

// Object name, then the camera property that was set, then its new value.
inline constexpr char kCamera3DScale[] = "Camera3DScale {0}: {1} {2}";
inline constexpr char kCamera3DScaleNoCamera[] = "Camera3DScale {0}: no camera on its object and none set";
inline constexpr char kScreenSize[] = "Screen {0} x {1}";
inline constexpr char kRectTransformMissing[] = "RectTransform is missing!";
inline constexpr char kReferenceMissing[] = "Reference is missing!";
inline constexpr char kShareBgNoImage[] = "GetShareBgImage {0}: no bgImage set";
inline constexpr char kScaleBackGroundNoImage[] = "ScaleBackGroundSize {0}: no bg_image set";

}  // namespace Velnari::UiText
