#pragma once

// Every log and error text of the video and GIF recorder, in one place. Each
// is a format string; a recording's failure reaches its completion as one
// of these, and the console too.
namespace engine::RecorderTexts {

/// The recording size given: width, height, the largest side.
inline constexpr const char* kBadSize = "a recording of {} x {} pixels cannot be made (1 to {} a side)";
/// The frame rate given.
inline constexpr const char* kBadFrameRate = "a video of {} frames a second cannot be made (1 to 120)";
/// Sample rate and channel count of the audio track.
inline constexpr const char* kBadAudio = "an audio track of {} Hz and {} channels cannot be made (8000 to 96000 Hz, 1 or 2)";
/// The codec name: the installed libraries lack it.
inline constexpr const char* kNoEncoder = "the {} encoder is not installed";
/// File, then the library's reason.
inline constexpr const char* kCannotOpen = "cannot open the recording {}: {}";
/// What was encoded (video, audio, GIF frame), then the library's reason.
inline constexpr const char* kEncodeError = "encoding the {} failed: {}";
/// File, then the library's reason.
inline constexpr const char* kWriteError = "writing the recording {} failed: {}";
inline constexpr const char* kPaletteError = "no palette could be made for the GIF: {}";
inline constexpr const char* kNoFrames = "the recording has no frames";
/// Audio was given to a recording without an audio track.
inline constexpr const char* kNoAudioTrack = "the recording has no audio track: its samples are ignored";
/// The recording's file, after the recorder finished it.
inline constexpr const char* kFinished = "recording finished: {}";
/// What failed, for the engine's "... failed: why" line.
inline constexpr const char* kCompletion = "a recording's completion callback";
inline constexpr const char* kNotEngineThread = "recorders and camera inputs are used on the engine's thread only";
/// The camera input's frame skip.
inline constexpr const char* kBadFrameSkip = "{} is no frame skip (1 or more)";

}  // namespace engine::RecorderTexts
