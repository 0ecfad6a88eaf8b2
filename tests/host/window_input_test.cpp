/*
 * Tests the step from SDL events to touches and keys without opening a window. Events are built by
 * hand and run through TranslateEvent, and the inputs that come out are compared in order.
 * FitWindow and ScreenPointOf, which size the window and map its pixels, are tested by themselves.
 * MouseState carries a press from one event to the next, so a test starts each sequence with a new
 * one, or keeps one over two calls to stand for two frames.
 */
#include "window_input.h"

#include <SDL2/SDL_events.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "velnari/velnari.h"

namespace velnari_host {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in WindowInput's own
// namespace. The cast makes kind print as a number.
void PrintTo(const WindowInput& in, std::ostream* os) {
  *os << "{kind " << int(in.kind) << ", phase " << in.phase << ", (" << in.point.x << ", " << in.point.y << "), \""
      << in.key << "\" " << (in.down ? "down" : "up") << "}";
}
}  // namespace velnari_host

namespace {

using velnari_host::FitWindow;
using velnari_host::MouseState;
using velnari_host::ScreenPointOf;
using velnari_host::TouchPoint;
using velnari_host::TranslateEvent;
using velnari_host::WindowInput;
using velnari_host::WindowView;

// A 1080 x 1920 screen shown at half size.
constexpr WindowView kHalf{1080, 1920, 540, 960};

// SDL_Event is a union whose members begin with the type, so setting it through button sets
// event.type too.
SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.button.type = type;
  e.button.button = button;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event Down(int x, int y) { return Button(SDL_MOUSEBUTTONDOWN, x, y); }
SDL_Event Up(int x, int y) { return Button(SDL_MOUSEBUTTONUP, x, y); }
/// The mouse moved, with the left button held (as SDL last saw it) or not.
SDL_Event Motion(int x, int y, bool held = true) {
  SDL_Event e{};
  e.motion.type = SDL_MOUSEMOTION;
  // In a motion event state is a mask of the buttons held, not SDL_PRESSED or SDL_RELEASED as in a
  // button event.
  e.motion.state = held ? SDL_BUTTON_LMASK : 0;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// The type is SDL_WINDOWEVENT whatever happened; the second field tells focus lost, hidden or
// close apart.
SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.window.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}
SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.key.type = type;
  // SDL sets repeat on the key-downs it sends while a key stays held.
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = key;
  return e;
}
SDL_Event Quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return e;
}

// Takes screen points from the bottom left, not window pixels. With kHalf x becomes 2 * (x + 0.5)
// and y becomes 1920 - 2 * (y + 0.5), so a click at (10, 20) is expected at (21, 1879).
WindowInput Touch(int phase, float x, float y) { return WindowInput::Touch(phase, {x, y}); }

// The events share one list of inputs, but the list starts empty on each call. What has to last
// longer is in mouse, which belongs to the caller.
std::vector<WindowInput> Translate(const std::vector<SDL_Event>& events, MouseState& mouse,
                                   const WindowView& view = kHalf) {
  std::vector<WindowInput> inputs;
  for (const SDL_Event& event : events) TranslateEvent(event, view, mouse, inputs);
  return inputs;
}

// Both sides are expected to shrink by the same ratio and never to grow. 1080 x 1920 in a box 1000
// high is scaled by 1000 / 1920, which makes the width 562.5, rounded to 563. For 2 x 40000 the
// width would be 0.05 and is held at 1.
TEST(HostWindowInput, FitsTheScreenIntoTheDesktopKeepingItsShape) {
  const struct {
    int width, height, box_width, box_height;
    int expected_width, expected_height;
  } cases[] = {
      {360, 640, 1920, 1000, 360, 640},     // fits: shown pixel for pixel
      {1080, 1920, 1920, 1000, 563, 1000},  // too tall: the height fills the box
      {3840, 1080, 1920, 1000, 1920, 540},  // too wide: the width does
      {1920, 1000, 1920, 1000, 1920, 1000},
      {2, 40000, 1920, 1000, 1, 1000},      // never narrower than a pixel
  };
  for (const auto& c : cases) {
    const WindowView view = FitWindow(c.width, c.height, c.box_width, c.box_height);
    EXPECT_EQ(view.window_width, c.expected_width) << c.width << "x" << c.height;
    EXPECT_EQ(view.window_height, c.expected_height) << c.width << "x" << c.height;
    EXPECT_EQ(view.screen_width, c.width);
  }
}

// A window pixel stands for its centre: 562.5 * 1080 / 563 = 1079.04 across, and 1920 - 999.5 *
// 1.92 = 0.96 up. Points outside are held to 0 and the full size, so 1080 and 1920 themselves can
// come out.
TEST(HostWindowInput, MapsWindowPixelsToTouchesFromTheBottomLeft) {
  const struct {
    WindowView view;
    int x, y;
    TouchPoint expected;
  } cases[] = {
      {{360, 640, 360, 640}, 0, 0, {0.5f, 639.5f}},  // top left pixel: its centre, near the top
      {{360, 640, 360, 640}, 359, 639, {359.5f, 0.5f}},
      {kHalf, 0, 0, {1, 1919}},  // a window pixel covers two screen pixels a side
      {kHalf, 539, 959, {1079, 1}},
      {kHalf, 270, 480, {541, 959}},
      {{1080, 1920, 563, 1000}, 562, 999, {1079.04f, 0.96f}},  // scaled by 1.918 across, 1.92 down
      {kHalf, -30, 1200, {0, 0}},                             // outside: held on the screen's edge
      {kHalf, 800, -1, {1080, 1920}},
  };
  for (const auto& c : cases) {
    const TouchPoint got = ScreenPointOf(c.view, c.x, c.y);
    EXPECT_NEAR(got.x, c.expected.x, 0.01) << c.x << ", " << c.y;
    EXPECT_NEAR(got.y, c.expected.y, 0.01) << c.x << ", " << c.y;
  }
}

// A finger that began is ended or cancelled before the next one begins. In the last case the move
// to 40 without the button cancels at 21, where the finger last touched, and not at 81; the second
// press in a row cancels the first before it begins at 61.
TEST(HostWindowInput, TheLeftButtonIsFingerZero) {
  const struct {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<WindowInput> expected;
  } cases[] = {
      {"a click", {Down(10, 20), Up(10, 20)},
       {Touch(VELNARI_TOUCH_BEGAN, 21, 1879), Touch(VELNARI_TOUCH_ENDED, 21, 1879)}},
      {"a drag: moves in a row come as the last one",
       {Down(10, 20), Motion(11, 20), Motion(40, 20), Up(40, 20)},
       {Touch(VELNARI_TOUCH_BEGAN, 21, 1879), Touch(VELNARI_TOUCH_MOVED, 81, 1879),
        Touch(VELNARI_TOUCH_ENDED, 81, 1879)}},
      {"moves without the button, other buttons",
       {Motion(5, 5, false), Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT),
        Button(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_RIGHT), Up(5, 5)},
       {}},
      {"dragged out of the window and released there",
       {Down(500, 900), Motion(700, 900), Up(700, 1100)},
       {Touch(VELNARI_TOUCH_BEGAN, 1001, 119), Touch(VELNARI_TOUCH_MOVED, 1080, 119),
        Touch(VELNARI_TOUCH_ENDED, 1080, 0)}},
      {"focus lost mid-press: cancelled where it last touched, then nothing until a new press",
       {Down(10, 20), Motion(40, 20), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), Motion(50, 20), Up(50, 20),
        Down(1, 2)},
       {Touch(VELNARI_TOUCH_BEGAN, 21, 1879), Touch(VELNARI_TOUCH_MOVED, 81, 1879),
        Touch(VELNARI_TOUCH_CANCELLED, 81, 1879), Touch(VELNARI_TOUCH_BEGAN, 3, 1915)}},
      {"the window hidden or minimised mid-press cancels too",
       {Down(10, 20), WindowEvent(SDL_WINDOWEVENT_HIDDEN), Down(10, 20), WindowEvent(SDL_WINDOWEVENT_MINIMIZED)},
       {Touch(VELNARI_TOUCH_BEGAN, 21, 1879), Touch(VELNARI_TOUCH_CANCELLED, 21, 1879),
        Touch(VELNARI_TOUCH_BEGAN, 21, 1879), Touch(VELNARI_TOUCH_CANCELLED, 21, 1879)}},
      {"the mouse leaving mid-press does not: the drag goes on outside",
       {Down(10, 20), WindowEvent(SDL_WINDOWEVENT_LEAVE), Motion(-5, 20), Up(-5, 20)},
       {Touch(VELNARI_TOUCH_BEGAN, 21, 1879), Touch(VELNARI_TOUCH_MOVED, 0, 1879),
        Touch(VELNARI_TOUCH_ENDED, 0, 1879)}},
      {"without a press nothing is cancelled", {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
                                                WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
       {}},
      {"a release the window never saw, found by a move or a new press",
       {Down(10, 20), Motion(40, 20, false), Motion(50, 20, false), Down(10, 20), Down(30, 30), Up(30, 30)},
       {Touch(VELNARI_TOUCH_BEGAN, 21, 1879), Touch(VELNARI_TOUCH_CANCELLED, 21, 1879),
        Touch(VELNARI_TOUCH_BEGAN, 21, 1879), Touch(VELNARI_TOUCH_CANCELLED, 21, 1879),
        Touch(VELNARI_TOUCH_BEGAN, 61, 1859), Touch(VELNARI_TOUCH_ENDED, 61, 1859)}},
  };
  for (const auto& c : cases) {
    // A new state for each case, or a press still open at the end of one, as after the focus is
    // lost, would carry into the next.
    MouseState mouse;
    EXPECT_THAT(Translate(c.events, mouse), testing::ElementsAreArray(c.expected)) << c.what;
  }
}

TEST(HostWindowInput, AFingerCancelledAFrameLaterLeavesWhereItLastTouched) {
  MouseState mouse;
  Translate({Down(10, 20), Motion(40, 20)}, mouse);
  // This call starts with an empty list, so the 81 of the cancel, 2 * 40.5, has to come from what
  // mouse kept of the move.
  EXPECT_THAT(Translate({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, mouse),
              testing::ElementsAre(Touch(VELNARI_TOUCH_CANCELLED, 81, 1879)));
}

// Repeats, digits, function keys and space give nothing, and letters are named in upper case. The
// window's close event and SDL_QUIT each give a Close, so one closing can be reported twice.
TEST(HostWindowInput, EscapeAndLettersAreKeysAndClosingIsSaid) {
  MouseState mouse;
  EXPECT_THAT(Translate({Key(SDL_KEYDOWN, SDLK_a), Key(SDL_KEYDOWN, SDLK_a, true), Key(SDL_KEYUP, SDLK_a),
                         Key(SDL_KEYDOWN, SDLK_z), Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYUP, SDLK_ESCAPE),
                         Key(SDL_KEYDOWN, SDLK_1), Key(SDL_KEYDOWN, SDLK_F1), Key(SDL_KEYDOWN, SDLK_SPACE),
                         WindowEvent(SDL_WINDOWEVENT_CLOSE), Quit()},
                        mouse),
              testing::ElementsAre(WindowInput::Key("A", true), WindowInput::Key("A", false),
                                   WindowInput::Key("Z", true), WindowInput::Key("Escape", true),
                                   WindowInput::Key("Escape", false), WindowInput::Close(), WindowInput::Close()));
}

}  // namespace
