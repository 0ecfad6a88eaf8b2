#pragma once

#include <string>
#include <utility>
#include <vector>

union SDL_Event;

namespace velnari_host {

/// The window's size against the screen's, in pixels. The screen is shown
/// stretched over the whole window.
struct WindowView {
  int screen_width, screen_height;
  int window_width, window_height;
};

/// The window size that shows a screen whole inside `box_width` x
/// `box_height`: the screen's own size when it fits, else scaled down keeping
/// its shape, at least 1 x 1.
WindowView FitWindow(int screen_width, int screen_height, int box_width, int box_height);

/// A touch position for velnari_touch: screen pixels from the bottom left.
struct TouchPoint {
  float x, y;
  bool operator==(const TouchPoint&) const = default;
};

/// Where the mouse at window pixel (`x`, `y`), top left first, touches the
/// screen: the centre of that window pixel, scaled to the screen and held
/// on it when the mouse is outside the window.
TouchPoint ScreenPointOf(const WindowView& view, int x, int y);

/// One thing for the engine that the window's events give: finger 0, a key,
/// or the window closed.
struct WindowInput {
  enum class Kind { kTouch, kKey, kClose };
  Kind kind;
  int phase = 0;  // kTouch: a VELNARI_TOUCH_* value
  TouchPoint point{0, 0};
  std::string key;  // kKey: a velnari_key name
  bool down = false;

  static WindowInput Touch(int phase, TouchPoint point) { return {Kind::kTouch, phase, point, {}, false}; }
  static WindowInput Key(std::string name, bool down) { return {Kind::kKey, 0, {0, 0}, std::move(name), down}; }
  static WindowInput Close() { return {Kind::kClose, 0, {0, 0}, {}, false}; }
  bool operator==(const WindowInput&) const = default;
};

/// What the mouse has done so far: whether finger 0 is down, and where it
/// last touched.
struct MouseState {
  bool pressed = false;
  TouchPoint last{0, 0};
};

/// Adds to `inputs` what one SDL event gives the engine and keeps `mouse`
/// up to date. The left button is finger 0: pressing it begins the touch,
/// moving while held moves it, releasing it (inside the window or out) ends
/// it, and the window losing the mouse mid-press (the focus lost, the window
/// hidden, a release the window never saw) cancels it.
/// Escape and A to Z (by the key's label, repeats left out) are keys;
/// everything else gives nothing. A move right after a move replaces it, so
/// a frame carries one move of the finger, as a phone sends.
void TranslateEvent(const SDL_Event& event, const WindowView& view, MouseState& mouse,
                    std::vector<WindowInput>& inputs);

}  // namespace velnari_host
