#pragma once

// Every console text of the interface toolkit, so a reader sees them all at once.

namespace engine::ui_text {

inline constexpr const char* kCanvasWithoutCamera =
    "canvas \"{}\": it is drawn by a camera but names none; it is not drawn";
inline constexpr const char* kHitTestUnreadable =
    "image \"{}\": its alpha hit-test threshold needs the sprite's pixels, which are not kept here; every "
    "touch inside its rectangle hits it";
inline constexpr const char* kToggleOutsideGroup = "toggle \"{}\" is not in the group \"{}\"";
inline constexpr const char* kCallNotTaken = "\"{}\" calls \"{}\".{}, which no component of it takes";
inline constexpr const char* kTextWithoutFont = "text \"{}\" draws nothing: {}";
inline constexpr const char* kLabelWithoutFont = "screen labels draw nothing: {}";

}  // namespace engine::ui_text
