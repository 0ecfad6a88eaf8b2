#pragma once

// Every error text of the C interface, in one place. Each is a format
// string; the function's name goes before it ("velnari_frame: ...").
namespace Velnari::InterfaceTexts {

inline constexpr const char* kNotRunning = "the engine is not running";
inline constexpr const char* kAlreadyRunning = "the engine is already running; call velnari_stop first";
/// The exception's text.
inline constexpr const char* kFailed = "{}";
inline constexpr const char* kUnknownFailure = "unknown failure (an exception that is no std::exception)";
inline constexpr const char* kNotEngineThread = "call it on the thread that started the engine";
inline constexpr const char* kStopInsideHostFunction =
    "called from inside a host function; the engine goes on running (stop it once the velnari_* call under way "
    "has returned)";
inline constexpr const char* kStopInsideFrame =
    "called from inside a frame; the engine goes on running (stop it once velnari_frame has returned)";
inline constexpr const char* kInsideCall = "called from inside a frame or a host function";
/// The argument's name and the offset of the first bad byte.
inline constexpr const char* kNotUtf8 = "{} is not UTF-8 (byte {} is malformed)";
inline constexpr const char* kNoObjectOrMethod = "the object and the method must be given";
inline constexpr const char* kBadElapsed = "the elapsed time must be 0 or more seconds";
inline constexpr const char* kFrameRunning = "a frame is already running";
/// The phase given.
inline constexpr const char* kBadTouchPhase = "{} is no touch phase (0 to 3)";
inline constexpr const char* kBadTouchPosition = "the position must be finite";
/// The name given.
inline constexpr const char* kBadKeyName = "\"{}\" is no key name (Escape, A to Z)";
/// The reachability given.
inline constexpr const char* kBadReachability = "{} is no reachability (0 to 2)";
inline constexpr const char* kNoBuffer = "no buffer was given";
/// The buffer's size and the screen's.
inline constexpr const char* kSmallBuffer = "the buffer holds {} bytes; the screen needs {}";
/// The scene's name.
inline constexpr const char* kNoLoadingScene = "packaged_data has no scenes/{}.json";
/// What failed while the half-made engine was taken down.
inline constexpr const char* kTeardownFailed = "; taking the engine down again failed too: {}";

}  // namespace Velnari::InterfaceTexts
