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

// The avatar image taker.
inline constexpr const char* kTakerStart = "Start to take photos";
inline constexpr const char* kTakerNoTasks = "Task is empty!";
inline constexpr const char* kTakerBadTask = "Param has not been set";
/// The asset ID.
inline constexpr const char* kTakerLoadFailed = "Load asset failed, asset ID : {}";
inline constexpr const char* kTakerNotTemplate = "Load scenario failed, asset ID : {}";
inline constexpr const char* kTakerNoScenario = "GIF scenario is missing! asset ID : {}";
inline constexpr const char* kTakerNoRecorder = "Camera recorder is missing!";
/// The file's full path.
inline constexpr const char* kTakerTaken = "Take photo success! path : {}";
/// The task's number from 0, the number of templates, the sex.
inline constexpr const char* kTakerNoTemplate = "ImageTaker: task {} has no template; there are {} for {}";
inline constexpr const char* kTakerNoAvatar = "ImageTaker: there is no user avatar to take";
/// The file's full path, the reason.
inline constexpr const char* kTakerWriteFailed = "ImageTaker: could not write {}: {}";

}  // namespace Velnari::CaptureTexts
