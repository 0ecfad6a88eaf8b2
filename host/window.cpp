#include "window.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include "window_texts.h"

namespace velnari_host {
namespace {

/// The desktop the window is made to fit, less room for its title bar and a panel.
constexpr int kDesktopWidth = 1920;
constexpr int kDesktopHeight = 1080;
constexpr int kPanelAndTitleBar = 80;
/// Room for the title bar when the display's usable area is the limit.
constexpr int kTitleBar = 40;
constexpr auto kFramePeriod = std::chrono::microseconds(1'000'000 / 60);
constexpr int kBytesPerPixel = 4;  // RGBA

/// SDL's drivers that draw nowhere: fine when asked for, a mistake when SDL
/// falls back on them for want of a display.
bool DrawsNowhere(const char* driver) {
  return driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
}

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

}  // namespace

Window::Window(int screen_width, int screen_height, const std::string& title) {
  // Asked for no driver, SDL would try each in turn and settle on one that shows nothing.
  const bool driver_asked_for = IsSet("SDL_VIDEODRIVER");
  if (!driver_asked_for && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
    throw WindowError(fmt::format(fmt::runtime(WindowTexts::kNoDisplay), WindowTexts::kNoDisplaySet));
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw WindowError(fmt::format(fmt::runtime(WindowTexts::kNoDisplay), SDL_GetError()));
  // From here the destructor does not run on a throw, so each failure cleans up first.
  const auto fail = [this](const std::string& why) {
    Release();
    throw WindowError(why);
  };
  const char* driver = SDL_GetCurrentVideoDriver();
  if (DrawsNowhere(driver) && !driver_asked_for)
    fail(fmt::format(fmt::runtime(WindowTexts::kNoDisplay),
                     fmt::format(fmt::runtime(WindowTexts::kHeadlessDriver), driver)));

  int box_width = kDesktopWidth, box_height = kDesktopHeight - kPanelAndTitleBar;
  if (SDL_Rect usable; SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    box_width = std::min(box_width, usable.w);
    box_height = std::min(box_height, usable.h - kTitleBar);
  }
  view_ = FitWindow(screen_width, screen_height, box_width, box_height);

  // While the button is held the window keeps the mouse, so a drag goes on outside it.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, view_.window_width,
                             view_.window_height, SDL_WINDOW_SHOWN);
  if (!window_) fail(fmt::format(fmt::runtime(WindowTexts::kSdlFailed), "SDL_CreateWindow", SDL_GetError()));
  // Software all through, window surface included: SDL's GL renderers would
  // make their own context current on this thread, which is the one the
  // engine draws on with its own.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) fail(fmt::format(fmt::runtime(WindowTexts::kSdlFailed), "SDL_CreateRenderer", SDL_GetError()));
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, screen_width,
                               screen_height);
  if (!texture_) fail(fmt::format(fmt::runtime(WindowTexts::kSdlFailed), "SDL_CreateTexture", SDL_GetError()));
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);

  device_.user = this;
  device_.present = &Window::Present;
  next_frame_ = std::chrono::steady_clock::now();
}

Window::~Window() { Release(); }

void Window::Release() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string Window::driver() const {
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "";
}

std::vector<WindowInput> Window::TakeInput() {
  SDL_GetWindowSize(window_, &view_.window_width, &view_.window_height);  // the window manager may have its say
  std::vector<WindowInput> inputs;
  for (SDL_Event event; SDL_PollEvent(&event);) TranslateEvent(event, view_, mouse_, inputs);
  const auto close = std::remove_if(inputs.begin(), inputs.end(),
                                    [](const WindowInput& in) { return in.kind == WindowInput::Kind::kClose; });
  if (close != inputs.end()) closed_ = true;
  inputs.erase(close, inputs.end());
  return inputs;
}

void Window::Pace() {
  next_frame_ += kFramePeriod;
  const auto now = std::chrono::steady_clock::now();
  if (next_frame_ < now)
    next_frame_ = now;
  else
    std::this_thread::sleep_until(next_frame_);
}

std::vector<std::uint8_t> Window::ReadShown() const {
  std::vector<std::uint8_t> rgba(std::size_t(view_.window_width) * view_.window_height * kBytesPerPixel);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                           view_.window_width * kBytesPerPixel) != 0)
    throw WindowError(fmt::format(fmt::runtime(WindowTexts::kSdlFailed), "SDL_RenderReadPixels", SDL_GetError()));
  return rgba;
}

void Window::Present(void* user, const std::uint8_t* rgba, int width, int height) {
  auto& self = *static_cast<Window*>(user);
  if (width != self.view_.screen_width || height != self.view_.screen_height) return;
  SDL_UpdateTexture(self.texture_, nullptr, rgba, width * kBytesPerPixel);
  SDL_RenderCopy(self.renderer_, self.texture_, nullptr, nullptr);
  SDL_RenderPresent(self.renderer_);
  ++self.presented_;
}

}  // namespace velnari_host
