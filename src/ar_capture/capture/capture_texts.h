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

// The capture generators: what the host hears through
// `_margeGifFromNativeError`, and their console lines.
namespace Velnari::CaptureTexts {

// Refusals of a busy generator.
inline constexpr const char* kPngBusyWithMovie = "MargeMP4FromNative Gif Rending now ..";
inline constexpr const char* kPngBusy = "MargeGifFromNative Gif Rending now ..";
inline constexpr const char* kDoublePngBusy = "MargeDoubleGifFromNative gif rending now..";
inline constexpr const char* kSquareMp4Busy = "MargeMP4FromNative MP4 Rending now ..";
inline constexpr const char* kWideMp4Busy = "Marge16_9MP4FromNative MP4 Rending now ..";
inline constexpr const char* kGifFileBusy = "Marge1_1GIFFromNative Rending now ..";
inline constexpr const char* kDoubleSquareBusy = "MargeDouble1_1MP4FromNative MP4 Rending now ..";
inline constexpr const char* kDoubleWideBusy = "MargeDouble16_9MP4FromNative MP4 Rending now ..";

// A maker template without its maker.
inline constexpr const char* kSquareMp4NoMaker = "MargeMP4FromNative MovieGenerator is null ..";
inline constexpr const char* kWideMp4NoMaker = "Marge16_9MP4FromNative MovieGenerator is null ..";
inline constexpr const char* kGifFileNoMaker = "Marge1_1GIFFromNative MovieGenerator is null ..";
inline constexpr const char* kDoubleSquareNoMaker = "MargeDouble1_1MP4FromNative MovieGenerator is null ..";
inline constexpr const char* kDoubleWideNoMaker = "MargeDouble16_9MP4FromNative MovieGenerator is null ..";

// Failures of the single-avatar PNG road.
inline constexpr const char* kNoTemplate = "MargeGifFromNative obj==null";
inline constexpr const char* kNoScenario = "MargeGifFromNative mRecordingScenario == null";
inline constexpr const char* kNoRecordCamera = "MargeGifFromNative mRecordingScenario.recordCamera == null";
inline constexpr const char* kNoCameraRecorder = "MargeGifFromNative cameraRecorder == null";
inline constexpr const char* kNoAvatar = "MargeGifFromNative Character.user==null || !Character.user.gameObject";
inline constexpr const char* kNoAvatarParent = "MargeGifFromNative mRecordingScenario.animations[0].parent == null";
inline constexpr const char* kFrameSize = "MargeGifFromNative frame size error";
inline constexpr const char* kSaveFolderEmpty = "MargeGifFromNative save folder empty";
inline constexpr const char* kWriteFrame = "MargeGifFromNative write frame error";
inline constexpr const char* kAssemblyTimeout = "MargeGifFromNative assembly timeout";

// Failures of the two-avatar PNG road; an empty folder and a failed write
// are told as the single road tells them.
inline constexpr const char* kDoubleNoTemplate = "MargeDoubleGifFromNative selfBundle==null||otherBundle==null";
inline constexpr const char* kDoubleNoScenario =
    "MargeDoubleGifFromNative mRecordingScenario == null||otherRecordinGifScenario ==null";
inline constexpr const char* kDoubleNoRecordCamera = "MargeDoubleGifFromNative mRecordingScenario.recordCamera == null";
inline constexpr const char* kDoubleNoCameraRecorder = "MargeDoubleGifFromNative cameraRecorder == null";
inline constexpr const char* kDoubleNoStage = "MargeDoubleGifFromNative doubleCharacterPre == null";
inline constexpr const char* kDoubleFrameSize = "MargeDoubleGifFromNative frame size error";
inline constexpr const char* kDoubleAssemblyTimeout = "MargeDoubleGifFromNative assembly timeout";

// Console lines. The scenario's name follows each "missing" line.
inline constexpr const char* kRecorderMissing = "GifGenerator:---------Camera recorder is missing! Scenario : {}";
inline constexpr const char* kDoubleRecorderMissing =
    "DoubleGifGenerator---------Camera recorder is missing! Scenario : {}";
/// The request's argument, logged as it comes.
inline constexpr const char* kRequest = "{}::{} {}";
/// The rate text the host gave, and the rate used instead.
inline constexpr const char* kBadFrameRate = "capture: the frame rate \"{}\" is not a number; {} is used";
/// The frame's file and why it was not written.
inline constexpr const char* kFrameNotWritten = "capture: frame {} was not written: {}";
/// The late avatar's profile path.
inline constexpr const char* kLateAvatar = "capture: an avatar assembled after its request ended is dropped ({})";
/// The result a movie maker gave.
inline constexpr const char* kMovieResult = "capture: movie result \"{}\"";

}  // namespace Velnari::CaptureTexts
