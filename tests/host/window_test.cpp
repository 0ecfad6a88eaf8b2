#include "window.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include <glm/glm.hpp>

#include <nlohmann/json.hpp>

#include <SDL2/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "player.h"
#include "script.h"
#include "support/host_session.h"

namespace {

using velnari_host::Player;
using velnari_host::ScriptError;
using velnari_host::Window;
using velnari_host::WindowError;
using velnari_host::WindowInput;

/// Keeps SDL off the desktop's message bus: with DISPLAY set and no bus, the
/// bus library starts one for the display and keeps what it read to the end.
void NoMessageBus() { setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1); }

/// SDL's offscreen driver: a real window and renderer that draw into memory.
void UseOffscreenVideo() {
  NoMessageBus();
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

using Rgba = std::array<std::uint8_t, 4>;
constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

/// A screen of four quarters, red and green above, blue and white below.
std::vector<std::uint8_t> Quarters(int width, int height) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgba& c = y < height / 2 ? (x < width / 2 ? kRed : kGreen) : (x < width / 2 ? kBlue : kWhite);
      rgba.insert(rgba.end(), c.begin(), c.end());
    }
  return rgba;
}

Rgba At(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
  const std::size_t i = (std::size_t(y) * width + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

std::vector<velnari_host::Step> Steps(const char* json) {
  return velnari_host::ParseScript(nlohmann::ordered_json::parse(json), {"/out", "/example", "/content", ""}).steps;
}

void PushQuit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
}

TEST(HostWindow, ShowsEachPresentedFrameScaledToTheWindow) {
  UseOffscreenVideo();
  // Wider than the offscreen display's 1024 pixels: shown at half size.
  constexpr int kWidth = 2048, kHeight = 400;
  Window window(kWidth, kHeight, "test");
  ASSERT_EQ(window.view().window_width, 1024);
  ASSERT_EQ(window.view().window_height, 200);

  const std::vector<std::uint8_t> screen = Quarters(kWidth, kHeight);
  const velnari_window_device& device = *window.device();
  device.present(device.user, screen.data(), kWidth, kHeight);
  EXPECT_EQ(window.presented(), 1);
  const std::vector<std::uint8_t> shown = window.ReadShown();
  EXPECT_EQ(At(shown, 1024, 256, 50), kRed);  // the top row comes first
  EXPECT_EQ(At(shown, 1024, 768, 50), kGreen);
  EXPECT_EQ(At(shown, 1024, 256, 150), kBlue);
  EXPECT_EQ(At(shown, 1024, 768, 150), kWhite);

  // A frame of another size is not the screen's: left out rather than misread.
  device.present(device.user, screen.data(), kWidth / 2, kHeight);
  EXPECT_EQ(window.presented(), 1);
}

TEST(HostWindow, TurnsSdlsEventsIntoTouchesAndNoticesTheClose) {
  UseOffscreenVideo();
  Window window(2048, 400, "test");
  SDL_Event press{};
  press.button.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.state = SDL_PRESSED;
  press.button.x = 100;
  press.button.y = 50;
  ASSERT_EQ(SDL_PushEvent(&press), 1);
  EXPECT_THAT(window.TakeInput(), testing::Contains(WindowInput::Touch(VELNARI_TOUCH_BEGAN, {201, 299})));
  EXPECT_FALSE(window.closed());

  PushQuit();
  window.TakeInput();
  EXPECT_TRUE(window.closed());
}

class HostWindowPlayer : public velnari_test::HostTest {
 protected:
  /// Starts the engine on `packaged` with `window` as its window device and
  /// a screen of `width` x `height`; true when it started.
  ::testing::AssertionResult StartOn(Window& window, const std::string& packaged, int width, int height) {
    velnari_devices devices{};
    devices.size = sizeof(devices);
    devices.window = window.device();
    const nlohmann::json settings = {{"host_library", VELNARI_TEST_PLUGIN_PATH},
                                     {"packaged_data", packaged},
                                     {"persistent_data", (dir() / "persistent").string()},
                                     {"screen_width", width},
                                     {"screen_height", height}};
    if (velnari_start(settings.dump().c_str(), &devices) != 0) return ::testing::AssertionFailure() << velnari_last_error();
    return ::testing::AssertionSuccess();
  }
};

TEST_F(HostWindowPlayer, ShowsEveryFrameAndStopsTheScriptWhenTheWindowCloses) {
  UseOffscreenVideo();
  constexpr int kWidth = 64, kHeight = 96;
  Window window(kWidth, kHeight, "test");
  // One camera clears the top-left quarter to red, so the screen is not all one colour.
  AddScene("Corner", R"({"objects": [{"name": "Corner", "components": [
      {"type": "Camera", "backgroundColor": [1, 0, 0, 1], "rect": [0, 0.5, 0.5, 0.5]}]}]})");
  ASSERT_TRUE(StartOn(window, packaged(), kWidth, kHeight));
  Player player(kWidth, kHeight, false, &window);

  SDL_Event press{};
  press.button.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.state = SDL_PRESSED;
  ASSERT_EQ(SDL_PushEvent(&press), 1);
  player.Play(Steps(R"({"steps": [{"frames": 2}, {"send": ["[Home]", "LoadScene", "Corner"]}, {"frames": 1},
                                   {"key": "A"}]})"));
  EXPECT_EQ(window.presented(), 4);
  // Shown pixel for pixel, the window holds the engine's screen as it is.
  std::vector<std::uint8_t> screen(std::size_t(kWidth) * kHeight * 4);
  ASSERT_EQ(velnari_read_screen(screen.data(), screen.size()), 0);
  ASSERT_EQ(screen[0], 255) << "the corner camera drew red at the top left";
  EXPECT_TRUE(window.ReadShown() == screen);
  player.ShowUntilClosed(0.05);  // three frames more
  EXPECT_EQ(window.presented(), 7);

  PushQuit();
  try {
    player.Play(Steps(R"({"steps": [{"answer": {"_getNetworkStatus": 1}}, {"frames": 3}]})"));
    ADD_FAILURE() << "the script went on after the window was closed";
  } catch (const ScriptError& error) {
    EXPECT_THAT(error.what(), testing::HasSubstr("step 2 (frames): the window was closed"));
  }
  EXPECT_EQ(window.presented(), 7);
  player.ShowUntilClosed(std::nullopt);  // closed already: returns at once
  EXPECT_EQ(window.presented(), 7);
}

/// Left-button mouse events at window pixels, as SDL reports a user's.
void PushMouse(std::uint32_t type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = x;
    event.motion.y = y;
  } else {
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
  }
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

/// The screen pixels inside a box (x, y from the top left, width, height)
/// that differ between two screens.
int ChangedIn(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width, glm::ivec4 box) {
  int changed = 0;
  for (int y = box.y; y < box.y + box.w; ++y)
    for (int x = box.x; x < box.x + box.z; ++x) {
      const std::size_t i = (std::size_t(y) * width + x) * 4;
      changed += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 30;
    }
  return changed;
}

// The interface example in a window, as a new user tries it: a click on the
// toggle that is off switches it, and a drag on the list scrolls it.
TEST_F(HostWindowPlayer, TheMouseWorksTheInterfaceExample) {
  UseOffscreenVideo();
  constexpr int kWidth = 1080, kHeight = 1920;
  Window window(kWidth, kHeight, "interface");
  ASSERT_TRUE(StartOn(window, VELNARI_TEST_INTERFACE_PACKAGED, kWidth, kHeight));
  Player player(kWidth, kHeight, false, &window);
  player.Play(Steps(R"({"steps": [{"wait_for": ["_loadSceneAssetsComplete", "Home"], "timeout": 10},
      {"send": ["[Home]", "LoadScene", "Interface"]}, {"wait_for": ["_loadSceneComplete", "Interface"], "timeout": 10},
      {"frames": 60}]})"));
  const float scale = float(window.view().window_width) / kWidth;  // the window shows the screen scaled down
  auto at = [scale](int x, int y_from_top) { return glm::ivec2(std::lround(x * scale), std::lround(y_from_top * scale)); };
  std::vector<std::uint8_t> before(std::size_t(kWidth) * kHeight * 4), after(before.size());
  ASSERT_EQ(velnari_read_screen(before.data(), before.size()), 0);

  const glm::ivec2 music = at(540, 1143);  // the middle toggle, which is off
  PushMouse(SDL_MOUSEBUTTONDOWN, music.x, music.y);
  player.Play(Steps(R"({"steps": [{"frames": 2}]})"));
  PushMouse(SDL_MOUSEBUTTONUP, music.x, music.y);
  player.Play(Steps(R"({"steps": [{"frames": 60}]})"));  // a whole turn of the spinner
  ASSERT_EQ(velnari_read_screen(after.data(), after.size()), 0);
  constexpr glm::ivec4 kSound{88, 1113, 60, 60}, kMusic{418, 1113, 60, 60}, kList{60, 1308, 960, 400};
  EXPECT_GT(ChangedIn(before, after, kWidth, kMusic), 300) << "its mark shows";
  EXPECT_GT(ChangedIn(before, after, kWidth, kSound), 300) << "the one that was on went off";
  EXPECT_EQ(ChangedIn(before, after, kWidth, kList), 0);

  // Pressed on the list, dragged up a third of its height and let go.
  before = after;
  glm::ivec2 mouse = at(540, 1600);
  PushMouse(SDL_MOUSEBUTTONDOWN, mouse.x, mouse.y);
  player.Play(Steps(R"({"steps": [{"frames": 1}]})"));
  for (int step = 0; step < 10; ++step) {
    mouse.y -= int(std::lround(14 * scale));
    PushMouse(SDL_MOUSEMOTION, mouse.x, mouse.y);
    player.Play(Steps(R"({"steps": [{"frames": 1}]})"));
  }
  PushMouse(SDL_MOUSEBUTTONUP, mouse.x, mouse.y);
  player.Play(Steps(R"({"steps": [{"frames": 90}]})"));
  ASSERT_EQ(velnari_read_screen(after.data(), after.size()), 0);
  EXPECT_GT(ChangedIn(before, after, kWidth, kList), 20000) << "the list scrolled";
  EXPECT_EQ(ChangedIn(before, after, kWidth, {60, 1088, 960, 110}), 0) << "the toggles stay as they were";
  velnari_stop();
}

TEST(HostWindow, WithoutADisplayOpeningFailsAndSaysWhy) {
  const struct {
    const char* driver;  // SDL_VIDEODRIVER; null: unset, as on a machine with no display
    const char* display;
    const char* message;
  } cases[] = {
      {nullptr, "", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {nullptr, ":7491", "SDL could only open its offscreen video driver"},  // no X server there
      {"nonsense", "", "nonsense not available"},
  };
  NoMessageBus();
  for (const auto& c : cases) {
    setenv("DISPLAY", c.display, 1);
    unsetenv("WAYLAND_DISPLAY");
    if (c.driver)
      setenv("SDL_VIDEODRIVER", c.driver, 1);
    else
      unsetenv("SDL_VIDEODRIVER");
    try {
      Window window(64, 96, "test");
      ADD_FAILURE() << "a window opened with SDL_VIDEODRIVER " << (c.driver ? c.driver : "unset");
    } catch (const WindowError& error) {
      EXPECT_THAT(error.what(), testing::HasSubstr("--window needs a display"));
      EXPECT_THAT(error.what(), testing::HasSubstr(c.message));
    }
  }
}

}  // namespace
