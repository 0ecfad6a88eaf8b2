// Touches the host passes through velnari_touch work the interface, and
// what it draws reaches the screen the host reads.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "support/golden.h"
#include "support/host_session.h"
#include "support/images.h"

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
  int RedAt(int x, int y) { return ReadScreen(64, 48).at(x, 47 - y)[0]; }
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

/// On a 120 x 80 screen: a "Go" button at the bottom whose click shows the
/// green "Done" banner at the top, which is hidden at first.
constexpr const char* kButtonScene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Done", "id": "done", "active": false, "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 25], "sizeDelta": [100, 20]},
      {"type": "Image", "color": [0, 1, 0, 1]}]},
    {"name": "Go", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, -20], "sizeDelta": [80, 30]},
      {"type": "Image", "color": [0.3, 0.3, 0.8, 1]},
      {"type": "Button", "onClick": [{"target": {"ref": "done"}, "method": "SetActive", "argument": "true"}]}]}
  ]}]})";

TEST_F(InterfaceTouch, AButtonRunsWhatItsSceneBindsWhenPressedAndLetGo) {
  AddScene("Button", kButtonScene);
  Start(R"({"screen_width": 120, "screen_height": 80})");
  Frames(2);
  Send("[Home]", "LoadScene", "Button");
  Frames(2);
  auto banner = [] { return ReadScreen(120, 80).at(60, 15)[1]; };  // green at the banner's middle
  ASSERT_EQ(banner(), 0);
  // Pressed, dragged off and let go there: no click.
  ASSERT_EQ(velnari_touch(0, 0, 60, 20), 0);
  Frames(1);
  ASSERT_EQ(velnari_touch(0, 1, 60, 60), 0);
  ASSERT_EQ(velnari_touch(0, 2, 60, 60), 0);
  Frames(2);
  EXPECT_EQ(banner(), 0);
  // Pressed and held: no click yet.
  ASSERT_EQ(velnari_touch(0, 0, 60, 20), 0);
  Frames(3);
  EXPECT_EQ(banner(), 0);
  ASSERT_EQ(velnari_touch(0, 2, 60, 20), 0);
  Frames(1);
  EXPECT_EQ(banner(), 255) << "let go on the button, it clicked";
}

/// A 100 x 200 screen that is one scroll view: a vertical list of six bands
/// 100 px high, band k with red 40 k + 20, so any screen row says how far
/// the list has moved. It can move 400 px.
constexpr const char* kListScene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [{"name": "View", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": [0, 0, 0, 1]}, {"type": "Mask"},
      {"type": "ScrollRect", "content": {"ref": "content"}, "horizontal": false}],
    "children": [{"name": "Content", "id": "content", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 600]},
        {"type": "VerticalLayoutGroup", "childControlCrossSize": true}],
      "children": [BANDS]}]}]}]})";

std::string ListScene() {
  std::string bands;
  for (int k = 0; k < 6; ++k)
    bands += (k ? ", " : "") + std::string(R"({"name": "Band", "components": [{"type": "RectTransform", "sizeDelta": [0, 100]},)") +
             R"({"type": "Image", "color": [)" + std::to_string((40 * k + 20) / 255.0) + ", 0, 0, 1]}]}";
  std::string scene = kListScene;
  return scene.replace(scene.find("BANDS"), 5, bands);
}

/// How far the list has moved up, read from its screen: the first row from
/// the top where the bands change gives it to the pixel.
int ListOffset(const Image& screen) {
  auto band = [&](int y) { return int(std::lround((screen.at(50, y)[0] - 20) / 40.0)); };
  for (int y = 1; y < 200; ++y)
    if (band(y) != band(y - 1)) return band(y) * 100 - y;
  return -1;
}

TEST_F(InterfaceTouch, AListFollowsADragAndComesToRestInsideItsBounds) {
  AddScene("List", ListScene());
  Start(R"({"screen_width": 100, "screen_height": 200})");
  Frames(2);
  Send("[Home]", "LoadScene", "List");
  Frames(2);
  ASSERT_EQ(ListOffset(ReadScreen(100, 200)), 0);
  ASSERT_EQ(velnari_touch(0, 0, 50, 40), 0);
  Frames(1);
  for (int step = 1; step <= 10; ++step) {
    ASSERT_EQ(velnari_touch(0, 1, 50, 40 + 30.0f * step), 0);
    Frames(1);
    EXPECT_NEAR(ListOffset(ReadScreen(100, 200)), 30 * step, 1) << "step " << step;
  }
  ASSERT_EQ(velnari_touch(0, 2, 50, 340), 0);
  Seconds(1.0);
  // Let go moving, it glided past its end and sprang back there.
  EXPECT_EQ(ListOffset(ReadScreen(100, 200)), 400);
  Frames(30);
  EXPECT_EQ(ListOffset(ReadScreen(100, 200)), 400) << "at rest";
}

TEST_F(InterfaceTouch, AChineseLabelMatchesItsGolden) {
  AddScene("Label", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [
      {"name": "Back", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                      {"type": "Image", "color": [0.2, 0.25, 0.6, 1]}]},
      {"name": "Record", "components": [{"type": "RectTransform", "sizeDelta": [180, 56]},
                                        {"type": "Text", "text": "点击录音", "fontSize": 36, "alignment": 4}]}]}]})");
  Start(R"({"screen_width": 200, "screen_height": 60})");
  Frames(2);
  Send("[Home]", "LoadScene", "Label");
  Frames(2);
  EXPECT_TRUE(MatchesGolden("label_record", ReadScreen(200, 60)));
}

}  // namespace
}  // namespace velnari_test
