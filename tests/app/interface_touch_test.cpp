// Touches the host passes through velnari_touch work the interface.

#include <cstdint>
#include <vector>

#include <gmock/gmock.h>

#include "support/host_session.h"

namespace velnari_test {
namespace {

/// Two toggles of one group on the 64 x 48 screen, each a grey square with
/// a red mark shown while it is on: "A" centred at (16, 24), "B" at (48, 24).
constexpr const char* kTogglesScene = R"({"objects": [{"name": "Canvas", "id": "canvas",
  "components": [{"type": "Canvas"}, {"type": "ToggleGroup"}],
  "children": [
    {"name": "A", "components": [
      {"type": "RectTransform", "anchoredPosition": [-16, 0], "sizeDelta": [20, 20]},
      {"type": "Image", "color": [0.25, 0.25, 0.25, 1]},
      {"type": "Toggle", "isOn": true, "group": {"ref": "canvas"}, "graphic": {"ref": "mark a"}}],
     "children": [{"name": "Mark", "id": "mark a", "components": [
      {"type": "RectTransform", "sizeDelta": [10, 10]}, {"type": "Image", "color": [1, 0, 0, 1]}]}]},
    {"name": "B", "components": [
      {"type": "RectTransform", "anchoredPosition": [16, 0], "sizeDelta": [20, 20]},
      {"type": "Image", "color": [0.25, 0.25, 0.25, 1]},
      {"type": "Toggle", "isOn": false, "group": {"ref": "canvas"}, "graphic": {"ref": "mark b"}}],
     "children": [{"name": "Mark", "id": "mark b", "components": [
      {"type": "RectTransform", "sizeDelta": [10, 10]}, {"type": "Image", "color": [1, 0, 0, 1]}]}]}
  ]}]})";

class InterfaceTouch : public HostTest {
 protected:
  /// The red of the screen pixel at (x, y) from the bottom left.
  int RedAt(int x, int y) {
    std::vector<std::uint8_t> screen(64 * 48 * 4);
    EXPECT_EQ(velnari_read_screen(screen.data(), screen.size()), 0);
    return screen[((47 - y) * 64 + x) * 4];
  }
  void Tap(float x, float y) {
    ASSERT_EQ(velnari_touch(0, 0, x, y), 0);
    Frames(1);
    ASSERT_EQ(velnari_touch(0, 2, x, y), 0);
    Frames(1);
  }
};

TEST_F(InterfaceTouch, ATapOnAToggleThatIsOffTurnsItOnAndTheOtherOff) {
  AddScene("Toggles", kTogglesScene);
  Start();
  Frames(2);
  Send("[Home]", "LoadScene", "Toggles");
  Frames(2);
  EXPECT_EQ(RedAt(16, 24), 255) << "A's mark";
  EXPECT_EQ(RedAt(48, 24), 64) << "B's grey, no mark";
  Tap(48, 24);
  EXPECT_EQ(RedAt(16, 24), 64) << "A is off";
  EXPECT_EQ(RedAt(48, 24), 255) << "B is on";
  Tap(48, 24);
  EXPECT_EQ(RedAt(48, 24), 255) << "the group keeps one on";
  Tap(32, 24);  // between them: nothing changes
  EXPECT_EQ(RedAt(16, 24), 64);
  EXPECT_EQ(RedAt(48, 24), 255);
}

}  // namespace
}  // namespace velnari_test
