#include "window_input.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL_events.h>

#include "velnari/velnari.h"

namespace velnari_host {
namespace {

constexpr float kPixelCentre = 0.5f;

/// The velnari_key name of an SDL key, or "" for keys the engine does not take.
std::string KeyName(SDL_Keycode key) {
  if (key == SDLK_ESCAPE) return "Escape";
  if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
  return {};
}

void AddTouch(std::vector<WindowInput>& inputs, MouseState& mouse, int phase, TouchPoint point) {
  mouse.last = point;
  const bool follows_move = !inputs.empty() && inputs.back().kind == WindowInput::Kind::kTouch &&
                            inputs.back().phase == VELNARI_TOUCH_MOVED;
  if (phase == VELNARI_TOUCH_MOVED && follows_move) inputs.pop_back();
  inputs.push_back(WindowInput::Touch(phase, point));
}

/// The window events after which the mouse is no longer the window's. The
/// mouse leaving is not one: while the button is held SDL keeps the mouse
/// for the window, and a drag goes on outside it.
bool LosesMouse(Uint8 window_event) {
  switch (window_event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
      return true;
    default:
      return false;
  }
}

/// Finger 0 leaves where it last touched: where the mouse went is not known.
void Cancel(std::vector<WindowInput>& inputs, MouseState& mouse) {
  mouse.pressed = false;
  AddTouch(inputs, mouse, VELNARI_TOUCH_CANCELLED, mouse.last);
}

}  // namespace

WindowView FitWindow(int screen_width, int screen_height, int box_width, int box_height) {
  const double scale = std::min({1.0, double(box_width) / screen_width, double(box_height) / screen_height});
  const auto side = [scale](int screen) { return std::max(1, static_cast<int>(std::lround(screen * scale))); };
  return {screen_width, screen_height, side(screen_width), side(screen_height)};
}

TouchPoint ScreenPointOf(const WindowView& view, int x, int y) {
  const float from_left = (x + kPixelCentre) * view.screen_width / view.window_width;
  const float from_top = (y + kPixelCentre) * view.screen_height / view.window_height;
  return {std::clamp(from_left, 0.0f, float(view.screen_width)),
          std::clamp(view.screen_height - from_top, 0.0f, float(view.screen_height))};
}

void TranslateEvent(const SDL_Event& event, const WindowView& view, MouseState& mouse,
                    std::vector<WindowInput>& inputs) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT) return;
      if (mouse.pressed) Cancel(inputs, mouse);  // its release went to another window
      mouse.pressed = true;
      AddTouch(inputs, mouse, VELNARI_TOUCH_BEGAN, ScreenPointOf(view, event.button.x, event.button.y));
      return;
    case SDL_MOUSEMOTION:
      if (!mouse.pressed) return;
      if (!(event.motion.state & SDL_BUTTON_LMASK))
        Cancel(inputs, mouse);  // released where the window did not see it
      else
        AddTouch(inputs, mouse, VELNARI_TOUCH_MOVED, ScreenPointOf(view, event.motion.x, event.motion.y));
      return;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT || !mouse.pressed) return;
      mouse.pressed = false;
      AddTouch(inputs, mouse, VELNARI_TOUCH_ENDED, ScreenPointOf(view, event.button.x, event.button.y));
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event.key.repeat) return;
      if (std::string name = KeyName(event.key.keysym.sym); !name.empty())
        inputs.push_back(WindowInput::Key(std::move(name), event.type == SDL_KEYDOWN));
      return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        inputs.push_back(WindowInput::Close());
      } else if (LosesMouse(event.window.event) && mouse.pressed) {
        Cancel(inputs, mouse);
      }
      return;
    case SDL_QUIT:
      inputs.push_back(WindowInput::Close());
      return;
    default:
      return;
  }
}

}  // namespace velnari_host
