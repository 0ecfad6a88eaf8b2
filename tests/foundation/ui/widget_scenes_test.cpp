// The shared widgets in scene files: each is authored with its fields, and
// the share background shows the picture the host's answer picks.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "support/bundle_builder.h"
#include "support/golden.h"
#include "support/host_session.h"
#include "support/images.h"

namespace velnari_test {
namespace {

constexpr int kWidth = 64, kHeight = 48;  // the host session's screen
constexpr glm::u8vec3 kDomestic{200, 40, 40}, kForeign{40, 60, 210};

/// A bundle of the two pictures, each a sprite of one colour.
std::string PicturesBundle() {
  BundleBuilder b;
  for (const auto& [name, c] : {std::pair{"shareBg_Domestic", kDomestic}, std::pair{"shareBg_Foreign", kForeign}}) {
    const int image = b.AddImage(name, SolidPng(4, 4, c.r, c.g, c.b));
    b.json()["images"][static_cast<std::size_t>(image)]["extras"] = {{"sprite", true}};
  }
  b.AddRoot(b.AddNode({{"name", "Pictures"}}));
  const std::vector<std::uint8_t> bytes = b.Build();
  return {bytes.begin(), bytes.end()};
}

/// A full-screen background, a clickable image as the share screens have,
/// whose picture the chooser on the canvas sets.
constexpr const char* kShareScene = R"({"objects": [{"name": "Canvas",
  "components": [{"type": "Canvas"},
    {"type": "GetShareBgImage", "bgImage": {"ref": "bg"},
     "shareBg_Domestic": {"bundle": "pictures/share", "asset": "shareBg_Domestic", "kind": "sprite"},
     "shareBg_Foreign": {"bundle": "pictures/share", "asset": "shareBg_Foreign", "kind": "sprite"}}],
  "children": [{"name": "Background", "id": "bg", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "QORspace.RectBtnClick", "alp": 0.25}]}]}]})";

/// Every widget of a scene with each of its fields, on a canvas scaled to
/// the screen.
constexpr const char* kWidgetsScene = R"({"objects": [
  {"name": "GUI Camera", "id": "camera", "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"},
    {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [48, 64]},
    {"type": "MultiScreenAdapt", "guiCamera": {"ref": "camera"}, "designWidth": 48, "designHeight": 64},
    {"type": "ScaleBackGroundSize", "bg_image": {"ref": "bg"}, "rootObj": {"ref": "bar"}, "bol": true}],
   "children": [
    {"name": "Background", "id": "bg", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
    {"name": "Top bar", "id": "bar", "components": [{"type": "RectTransform"},
      {"type": "IPhoneXAdapter", "EXTRA_HEIGHT": 88},
      {"type": "QORspace.RectBtnClick", "alp": 0.3, "color": [1, 0, 0, 1], "fillAmount": 0.5},
      {"type": "AddClickEvent"}]},
    {"name": "Panel", "components": [{"type": "RectTransform"},
      {"type": "IPhoneXReferenceAdapter", "reference": {"ref": "bar"}}]}]}]})";

class WidgetScenes : public HostTest {};

TEST_F(WidgetScenes, EveryWidgetIsAuthoredInASceneFile) {
  AddScene("Widgets", kWidgetsScene);
  Start();
  Frames(2);
  TakeReports();
  Send("[Home]", "LoadScene", "Widgets");
  Frames(2);
  EXPECT_THAT(TakeReports(), testing::Contains("_loadSceneComplete(\"Widgets\")"));
  EXPECT_THAT(CallsNamed("_unityLogError"), testing::IsEmpty());
}

using ShareBackground = WidgetScenes;

TEST_F(ShareBackground, TheHostsAnswerPicksThePictureOnScreen) {
  dir().Write("packaged/pictures/share", PicturesBundle());
  AddScene("ShareBg", kShareScene);
  const struct {
    const char* answer;
    glm::u8vec3 shown;
  } cases[] = {{"0", kDomestic}, {"1", kForeign}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("the host answers ") + c.answer);
    vhp_set_answer("_unityGetAppIsForeign", nullptr, c.answer);
    vhp_clear_calls();
    Start();
    Frames(2);
    Send("[Home]", "LoadScene", "ShareBg");
    Frames(2);
    EXPECT_EQ(CallsNamed("_unityGetAppIsForeign").size(), 1u) << "asked once, when first shown";
    EXPECT_THAT(CallsNamed("_unityLogError"), testing::IsEmpty());
    const Image picture = ReadScreen(kWidth, kHeight);
    WriteForReview(std::string("share_bg_") + c.answer, picture);
    // The middle and two corners: the picture fills the screen.
    for (const glm::ivec2 at : {glm::ivec2(kWidth / 2, kHeight / 2), glm::ivec2(2, 2),
                                glm::ivec2(kWidth - 3, kHeight - 3)}) {
      const std::uint8_t* p = picture.at(at.x, at.y);
      EXPECT_NEAR(p[0], c.shown.r, 2) << "at " << at.x << ", " << at.y;
      EXPECT_NEAR(p[1], c.shown.g, 2);
      EXPECT_NEAR(p[2], c.shown.b, 2);
    }
    Stop();
  }
}

}  // namespace
}  // namespace velnari_test
