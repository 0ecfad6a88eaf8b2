#pragma once

// Every text the desktop window prints or fails with, in one place. Each is a format string.
namespace velnari_host::WindowTexts {

/// SDL found no display to open a window on; {} is what it said, or why none was tried.
inline constexpr const char* kNoDisplay =
    "--window needs a display, and there is none ({}); run without --window, or set DISPLAY "
    "(SDL_VIDEODRIVER=offscreen opens the window nowhere, for tests)";
inline constexpr const char* kNoDisplaySet = "neither DISPLAY nor WAYLAND_DISPLAY is set";
inline constexpr const char* kHeadlessDriver = "SDL could only open its {} video driver, which shows nothing";
/// SDL failed at `{}` (the call), saying {}.
inline constexpr const char* kSdlFailed = "--window: {} failed: {}";
/// The window's title: the script's folder.
inline constexpr const char* kTitle = "velnari-host: {}";
/// The step that ran when the window was closed fails with this.
inline constexpr const char* kClosed = "the window was closed; the steps after this one were not played";
/// Progress lines.
inline constexpr const char* kOpened = "velnari-host: showing the {}x{} screen in a {}x{} window ({} video)\n";
inline constexpr const char* kScriptEnded =
    "velnari-host: the script has ended; the window shows the screen until it is closed\n";
inline constexpr const char* kScriptEndedFor =
    "velnari-host: the script has ended; the window shows the screen for {} s more\n";
inline constexpr const char* kShown = "velnari-host: the window showed {} frames\n";

}  // namespace velnari_host::WindowTexts
