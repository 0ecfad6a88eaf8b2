#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "velnari/velnari.h"
#include "window_input.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace velnari_host {

/// Opening the window failed: no display, or SDL refused. The text says why.
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The desktop window of `velnari-host --window`: it shows each frame the
/// engine presents and turns the mouse and keys into engine input. It owns
/// SDL's video for its lifetime, the window, a
/// software renderer and a streaming texture of the screen's size. Every
/// method, and the present callback, runs on the engine's thread.
class Window {
 public:
  /// Opens a window for a screen of `screen_width` x `screen_height` pixels: that size, or
  /// scaled down to fit a 1080p desktop (and the display, when smaller).
  /// Throws WindowError at once when there is no display.
  Window(int screen_width, int screen_height, const std::string& title);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// The device table for velnari_start; valid while this window lives.
  const velnari_window_device* device() const { return &device_; }

  /// Takes SDL's pending events: the touches and keys they give, in order.
  /// A close request is not passed on but marks the window closed.
  std::vector<WindowInput> TakeInput();
  bool closed() const { return closed_; }

  /// Waits until 1/60 s after the last frame's turn, so frames are shown at
  /// 60 a second; a frame that took longer is not made up for.
  void Pace();

  /// Frames shown so far.
  long presented() const { return presented_; }
  const WindowView& view() const { return view_; }
  /// The video driver SDL chose.
  std::string driver() const;
  /// What the window shows now: its pixels, RGBA, top row first. Throws
  /// WindowError when SDL cannot read them.
  std::vector<std::uint8_t> ReadShown() const;

 private:
  void Release();
  static void Present(void* user, const std::uint8_t* rgba, int width, int height);

  WindowView view_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  velnari_window_device device_{};
  MouseState mouse_;
  bool closed_ = false;
  long presented_ = 0;
  std::chrono::steady_clock::time_point next_frame_;
};

}  // namespace velnari_host
