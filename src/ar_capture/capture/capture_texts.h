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

// The movie makers (MovieGenerator, DoubleMovieGenerator) and their recorder
// control. The host sees the "Marge..." and "MovieRecorder ..." texts
// through _margeGifFromNativeError.
namespace Velnari::MovieTexts {

// A text the generators tell too is theirs, named here as the makers use it.

// Refusals while a request of the same maker runs.
inline constexpr const char* kBusySquare = "Marge1_1MP4FromNative MP4 Rending now ..";
inline constexpr const char* kBusyWide = CaptureTexts::kWideMp4Busy;
inline constexpr const char* kDoubleBusySquare = "MargeDouble1_1FromNative gif rending now..";
inline constexpr const char* kDoubleBusyWide = "MargeDouble16_9FromNative gif rending now..";

// Failures of a request before it records.
inline constexpr const char* kFolderEmpty = CaptureTexts::kSaveFolderEmpty;
inline constexpr const char* kNoTemplate = CaptureTexts::kNoTemplate;
inline constexpr const char* kNoScenario = CaptureTexts::kNoScenario;
inline constexpr const char* kNoRecordCamera = CaptureTexts::kNoRecordCamera;
inline constexpr const char* kNoCameraRecorder = CaptureTexts::kNoCameraRecorder;
inline constexpr const char* kNoStand = CaptureTexts::kNoAvatarParent;
inline constexpr const char* kNoAvatar = CaptureTexts::kNoAvatar;
inline constexpr const char* kDoubleFolderEmpty = "MargeDoubleGifFromNative save folder empty";
inline constexpr const char* kDoubleNoTemplate = CaptureTexts::kDoubleNoTemplate;
inline constexpr const char* kDoubleNoScenario = CaptureTexts::kDoubleNoScenario;
inline constexpr const char* kDoubleNoRecordCamera = CaptureTexts::kDoubleNoRecordCamera;
inline constexpr const char* kDoubleNoCameraRecorder = CaptureTexts::kDoubleNoCameraRecorder;
inline constexpr const char* kDoubleNoStand =
    "MargeDoubleGifFromNative mRecordingScenario.animations[0].parent == null";
inline constexpr const char* kDoubleNoStage = CaptureTexts::kDoubleNoStage;
inline constexpr const char* kDoubleNoAvatar = "MargeDoubleGifFromNative mSelfCharacter==null||mOtherCharacter==null";
/// Console lines beside the missing recorder's report; the scenario's name follows.
inline constexpr const char* kRecorderMissing = "GifGenerator:---------Camera recorder is missing! Scenario : ";
inline constexpr const char* kDoubleRecorderMissing = "DoubleGifGenerator---------Camera recorder is missing! Scenario : ";

// Failures of a request while or after it records.
inline constexpr const char* kAssemblyTimeout = "MovieRecorder assembly timeout";
inline constexpr const char* kRenderError = "MovieRecorder Render Error";
inline constexpr const char* kDoubleRenderError = "MargeDoubleMovie Render Error";
inline constexpr const char* kEncodeError = "MovieRecorder Encode Error";
inline constexpr const char* kSaveError = "MovieRecorder Save Error";

// Console lines.
/// The request's kind and its argument, which is only logged.
inline constexpr const char* kRequest = "{} {}";
/// The recorder's temporary file.
inline constexpr const char* kSavedRecording = "Saved recording to: {}";
/// Why the recording has no file (the recorder's own text).
inline constexpr const char* kRecordingFailed = "MovieRecorder: the recording failed: {}";
/// The temporary file, the destination, the reason.
inline constexpr const char* kCopyFailed = "MovieRecorder: {} could not be saved as {}: {}";
/// An avatar assembled after its request had ended, and destroyed.
inline constexpr const char* kLateAvatar = "MovieRecorder: an avatar assembled after its request ended is dropped";

}  // namespace Velnari::MovieTexts
