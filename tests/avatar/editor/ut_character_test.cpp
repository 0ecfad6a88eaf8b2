// The editor's developer panel in the host-editor example's packaged data:
// its buttons, pressed by touch, send their fixed messages to the scene's
// CharacterSetup with items from the test folder the build made.

#include <fstream>

#include <nlohmann/json.hpp>

#include "avatar/editor/host_editor_fixture.h"

namespace velnari_test {
namespace {

using ::testing::IsEmpty;

constexpr const char* kScene = "HostEditorTest";
/// The panel's canvas is laid out for this screen width; the test's screen
/// scales it down.
constexpr double kReferenceWidth = 720;

class UTCharacterTest : public HostEditorTest {
 protected:
  /// Presses the button `name` by touch, at its centre, and lets go.
  void Press(const std::string& name) {
    const glm::dvec2 at = Centre(name);
    ASSERT_EQ(velnari_touch(0, 0, float(at.x), float(at.y)), 0) << velnari_last_error();
    Frames(1);
    ASSERT_EQ(velnari_touch(0, 2, float(at.x), float(at.y)), 0) << velnari_last_error();
    Frames(1);
  }

 private:
  /// Where the scene file puts the button, in screen pixels from the bottom left.
  glm::dvec2 Centre(const std::string& name) const {
    std::ifstream file(packaged() + "/scenes/" + kScene + ".json");
    const nlohmann::json scene = nlohmann::json::parse(file);
    const double scale = kWidth / kReferenceWidth;
    for (const auto& object : scene["objects"])
      for (const auto& child : object.value("children", nlohmann::json::array()))
        if (child["name"] == name) {
          const auto& rect = child["components"][0];
          return {(rect["anchoredPosition"][0].get<double>() + rect["sizeDelta"][0].get<double>() / 2) * scale,
                  (rect["anchoredPosition"][1].get<double>() + rect["sizeDelta"][1].get<double>() / 2) * scale};
        }
    ADD_FAILURE() << "no button " << name;
    return {0, 0};
  }
};

TEST_F(UTCharacterTest, TheButtonsSendTheirMessages) {
  StartAtHome();
  ASSERT_FALSE(OpenEditor(kScene).empty());
  Frames(3);
  const Image face = Screen();
  WriteForReview("ut_character_face", face);

  // ChangeView: "0", "1", "0".
  const bool suit_after[] = {false, true, false};
  for (const bool suit : suit_after) {
    Press("ChangeView");
    Seconds(0.4);
    EXPECT_EQ(ChangedPixels(face, Screen()) > kMoved, suit);
  }

  // ChangeMouth sends a colour alone: the mouth item stays and only a few pixels change.
  Press("ChangeMouth");
  Frames(2);
  const Image mouth = Screen();
  const int mouth_pixels = Compare(face, mouth).Over(kSlight);
  EXPECT_GT(mouth_pixels, 0);
  EXPECT_LT(mouth_pixels, kMoved) << "the mouth colour, nothing else";

  Press("ChangeHair");
  Frames(3);
  WriteForReview("ut_character_hair", Screen());
  EXPECT_GT(ChangedPixels(mouth, Screen()), kMoved) << "the test folder's hair is on";
  EXPECT_THAT(Errors(), IsEmpty());
}

}  // namespace
}  // namespace velnari_test
