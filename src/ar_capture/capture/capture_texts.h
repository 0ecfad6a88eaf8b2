#pragma once

// Every console text of the capture components, in one place.
namespace Velnari::CaptureTexts {

inline constexpr const char* kRecorderNotInitialised = "CameraRecorder has not been initialized!";
/// Width, height, the largest side.
inline constexpr const char* kRecorderBadSize =
    "CameraRecorder.Init: {} x {} cannot be recorded; each side must be 1 to {} pixels";
/// The object's name.
inline constexpr const char* kRecorderNoCamera = "CameraRecorder.Init: \"{}\" has no camera";
inline constexpr const char* kRecorderNoRenderer = "CameraRecorder.Init: the engine draws nothing (no renderer)";

}  // namespace Velnari::CaptureTexts
