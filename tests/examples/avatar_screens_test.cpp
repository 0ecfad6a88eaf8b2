// The avatar example as a user plays it: velnari-host assembles both default
// avatars from the store's descriptions and saves each screen. Each picture
// must show its avatar whole, centred and facing the camera, in the colours
// its description gives, and stay close to its golden.
//
// The regions are found in the picture, not at fixed pixels: the silhouette
// against the scene's background, the two eyes (the description's eyeball
// colour) inside it, and from them the face, the brows, the glasses and the
// hair, at fractions of the distance between the eyes. Every run writes
// FEMALE-or-MALE.regions.png beside the screens, with the places looked at
// marked, to see what a failure found.
//
// After an intended change of the kit's art or of the preview scene, write
// the goldens again, and look at them before committing:
//
//   VELNARI_UPDATE_GOLDEN=1 ctest --test-dir build -R examples.avatar_screens
//
// (tests/golden/avatar_female.png and avatar_male.png, at the screen's size).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <glm/glm.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/golden.h"
#include "support/images.h"
#include "support/picture_checks.h"
#include "support/play_example.h"

namespace velnari_test {
namespace {

using nlohmann::json;

const std::filesystem::path kOut = VELNARI_TEST_SCREENS_OUT;
constexpr int kScreenWidth = 540;
constexpr int kScreenHeight = 960;
constexpr int kGoldenShrink = 4;
/// How far a screen may stray from its golden (tests/golden, full size).
/// Each limit lies between twice what the camera moved by a quarter of a
/// pixel gives (a stand-in for rendering noise) and half what the smallest
/// change it must catch gives, measured against the goldens (female, male):
/// - the screens shrunk by kGoldenShrink: a quarter-pixel shift gives a
///   largest difference of 30 and 29 and a mean of 0.44 and 0.38; white brows
///   207 (mean 0.20 and 0.21), red glasses 255. The mean cannot tell brows
///   from noise; it is held to broad change (the avatar moved by a pixel
///   gives 1.69 and 1.44).
/// - at full size, each pixel against the nearest match within a pixel of
///   it in the golden, so noise along edges costs little: pixels further
///   than kFar from any: 0 for the shift, 617 and 624 for white brows, 3,699
///   and 3,822 for red glasses; the mean above the brows (the hair): 0.36
///   and 0.26 for the shift, 7.2 and 5.4 for hair of another brown (HSB 30,
///   0.52, 0.45), which no other limit catches.
/// The same run again differs by nothing, whatever the rasteriser's thread
/// count.
constexpr GoldenLimits kShrunkLimits{/*maxDifference=*/96, /*meanDifference=*/1.0};
constexpr int kFar = 96;
constexpr int kMostFarPixels = 150;
constexpr double kMostMeanOverTheHair = 1.25;
/// The share of the pixels looked at that must show a part's colour.
constexpr double kEnough = 0.5;

// ---- colours ----

// ---- what the picture should show ----

/// The colours an avatar description gives its parts.
struct Described {
  glm::vec3 skin, hairTop, hairTips, eyebrow, eyeball, glasses;

  static Described Read(const std::filesystem::path& file) {
    const json description = json::parse(std::ifstream(file));
    std::map<int, std::string> colours;  // by feature type
    for (const json& feature : description.at("feature")) colours[feature.at("type")] = feature.at("color");
    const std::string hair = colours.at(102);  // "HSB(start), HSB(end)", or one group for both
    const std::size_t end = hair.find("HSB", 1);
    return {FromHsb(colours.at(101)),
            FromHsb(hair),
            FromHsb(end == std::string::npos ? hair : hair.substr(end)),
            FromHsb(colours.at(104)),
            FromHsb(colours.at(107)),
            FromHsb(colours.at(110))};
  }
};

/// The preview scene's background and key light.
struct Scene {
  glm::vec3 background{0}, light{0};

  static Scene Read() {
    const json scene = json::parse(std::ifstream(VELNARI_TEST_PREVIEW_SCENE));
    Scene found;
    for (const json& object : scene.at("objects"))
      for (const json& component : object.value("components", json::array())) {
        if (component.at("type") == "Camera") {
          const json& c = component.at("backgroundColor");
          found.background = {c[0], c[1], c[2]};
        }
        if (component.at("type") == "Light") {
          const json& c = component.at("color");
          found.light = glm::vec3(c[0], c[1], c[2]) * component.value("intensity", 1.0f);
        }
      }
    return found;
  }
};

/// A square of half-side `radius` round `centre`.
Found Sample(const Image& image, glm::vec2 centre, int radius, glm::vec3 albedo, const Lighting& lighting) {
  Found found;
  for (int y = int(centre.y) - radius; y <= int(centre.y) + radius; ++y)
    for (int x = int(centre.x) - radius; x <= int(centre.x) + radius; ++x) {
      if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
      found.Add(Rgb(image.at(x, y)), lighting.Draws(Rgb(image.at(x, y)), albedo));
      found.marks.push_back({x, y});
    }
  return found;
}

/// The eyebrow over an eye: in each column above the eye, a short run of
/// the brow's colour with skin just above it. A fringe of the same colour
/// is no brow: its runs have hair above them. Counts columns; a column
/// without a brow adds the pixel where the kit's brows lie to the mean.
Found FindBrow(const Image& image, glm::vec2 eye, float span, glm::vec3 skin, glm::vec3 brow,
               const Lighting& lighting) {
  Found found;
  const int longest = std::max(3, int(span * 0.1f));
  const int from = int(eye.y - span * 0.15f), to = std::max(3, int(eye.y - span * 0.6f));
  for (int x = int(eye.x - span * 0.12f); x <= int(eye.x + span * 0.12f); ++x) {
    int run = 0, brow_at = -1;
    for (int y = from; y >= to && brow_at < 0; --y) {
      if (lighting.Draws(Rgb(image.at(x, y)), brow)) {
        ++run;
        continue;
      }
      if (run >= 2 && run <= longest)
        for (int above = y; above > y - 3 && brow_at < 0; --above)
          if (lighting.Draws(Rgb(image.at(x, above)), skin)) brow_at = y + 1;
      run = 0;
    }
    found.Add(Rgb(image.at(x, brow_at >= 0 ? brow_at : int(eye.y - span * 0.36f))), brow_at >= 0);
    if (brow_at >= 0) found.marks.push_back({x, brow_at});
  }
  return found;
}

/// Along a ray from the eye, from past the eye itself to half the eye span,
/// the longest run of pixels in the frame's colour (`matching`): where a
/// rim of the glasses crosses it.
Found FindFrame(const Image& image, glm::vec2 eye, glm::vec2 direction, float span, glm::vec3 colour,
                const Lighting& lighting) {
  Found found;
  int run = 0;
  for (float t = span * 0.18f; t <= span * 0.5f; t += 1.0f) {
    const glm::ivec2 p(eye + direction * t);
    if (p.x < 0 || p.y < 0 || p.x >= image.width || p.y >= image.height) break;
    run = lighting.Draws(Rgb(image.at(p.x, p.y)), colour) ? run + 1 : 0;
    found.matching = std::max(found.matching, run);
    ++found.looked;
    found.marks.push_back(p);
  }
  return found;
}

/// The lowest hair, found by what it is not, so that hair of a wrong colour
/// is found too: beside the eyes and above the shoulders, the lowest pixels
/// inside a part (not on its edge) that are neither background, skin (also
/// paled by the rim of light) nor dark outline. `row` is the lowest.
struct Tips {
  Found found;
  int row = -1;
};
constexpr float kWashedOut = 0.08f;  // a pixel this close to white has lost its hue
Tips FindHairTips(const Image& image, const Layout& layout, glm::vec3 background, glm::vec3 skin, glm::vec3 tips,
                  const Lighting& lighting) {
  const float span = layout.eyeSpan();
  const Box& s = layout.silhouette;
  const auto [skin_hue, skin_saturation] = HueSaturation(skin);
  auto other_part = [&](int x, int y) {
    const glm::vec3 p = Rgb(image.at(x, y));
    const auto [hue, saturation] = HueSaturation(p);
    // Skin, also paled by the rim of light, which washes a decal over it
    // (the stubble along the jaw) out to near white too.
    const bool skin_like = lighting.Draws(p, skin) ||
                           (HueTurn(hue, skin_hue) < 20 && saturation < skin_saturation * 2) ||
                           (saturation < kWashedOut && std::min({p.r, p.g, p.b}) > 1 - kWashedOut);
    return glm::length(p - background) > 0.05f && !skin_like && std::max({p.r, p.g, p.b}) > 0.2f;
  };
  auto inside = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (!other_part(x + dx, y + dy)) return false;
    return true;
  };
  auto beside = [&](int x) { return x < layout.leftEye.x - span * 0.25f || x > layout.rightEye.x + span * 0.25f; };
  Tips result;
  const int top = int(layout.middle().y), bottom = std::min(s.y1 - 1, int(layout.middle().y + span * 0.9f));
  for (int y = top; y <= bottom; ++y)
    for (int x = s.x0 + 1; x < s.x1; ++x)
      if (beside(x) && inside(x, y)) result.row = y;
  if (result.row < 0) return result;
  for (int y = result.row - int(span * 0.06f); y <= result.row; ++y)
    for (int x = s.x0 + 1; x < s.x1; ++x)
      if (beside(x) && inside(x, y)) {
        result.found.Add(Rgb(image.at(x, y)), lighting.Draws(Rgb(image.at(x, y)), tips));
        result.found.marks.push_back({x, y});
      }
  return result;
}

// ---- the tests ----

class AvatarScreens : public ::testing::TestWithParam<const char*> {
 protected:
  /// Plays the example once for all the tests.
  static void SetUpTestSuite() {
    played_ = PlayExample(VELNARI_TEST_HOST, VELNARI_TEST_SCRIPT, kOut);
  }

  void SetUp() override {
    ASSERT_TRUE(played_) << "velnari-host did not play the avatar example; play it by hand to see why";
    screen_ = ReadPng(kOut / (sex() + ".png"));
    ASSERT_EQ(screen_.width, kScreenWidth);
    ASSERT_EQ(screen_.height, kScreenHeight);
    scene_ = Scene::Read();
    described_ = Described::Read(std::filesystem::path(VELNARI_TEST_STORE) / "avatars" / (sex() + ".json"));
    lighting_.light = scene_.light;
    layout_ = FindLayout(screen_, scene_.background, described_.eyeball);
  }

  std::string sex() const { return GetParam(); }

  static inline bool played_ = false;
  Image screen_;
  Scene scene_;
  Described described_;
  Lighting lighting_;
  Layout layout_;
};

TEST_P(AvatarScreens, ShowTheWholeAvatarCentredAndFacingTheCamera) {
  const Box& s = layout_.silhouette;
  ASSERT_FALSE(s.empty()) << "nothing but background";
  // Whole: the top of the hair, the hands and the shoes clear of the edges.
  const int margin_y = kScreenHeight / 25, margin_x = kScreenWidth / 25;
  EXPECT_GE(s.y0, margin_y) << "the top of the hair is cut off or at the edge";
  EXPECT_LE(s.y1, kScreenHeight - 1 - margin_y) << "the shoes are cut off or at the edge";
  EXPECT_GE(s.x0, margin_x) << "a hand is cut off or at the edge";
  EXPECT_LE(s.x1, kScreenWidth - 1 - margin_x) << "a hand is cut off or at the edge";
  // Standing, and as tall as most of the screen.
  EXPECT_GT(s.y1 - s.y0, kScreenHeight * 0.6);
  EXPECT_GT(s.y1 - s.y0, 1.3 * (s.x1 - s.x0));
  // Centred: across, and with about as much room above as below.
  EXPECT_NEAR(s.cx(), kScreenWidth / 2.0, kScreenWidth * 0.02);
  EXPECT_NEAR(s.cy(), kScreenHeight / 2.0, kScreenHeight * 0.03);
  // Facing the camera: two eyes, level, either side of the middle, in the head.
  const int eye_pixels = (s.x1 - s.x0) * (s.x1 - s.x0) / 2000;
  EXPECT_GT(layout_.leftEyePixels, eye_pixels) << "no left eye";
  EXPECT_GT(layout_.rightEyePixels, eye_pixels) << "no right eye";
  const float span = layout_.eyeSpan();
  EXPECT_GT(span, (s.x1 - s.x0) * 0.2f);
  EXPECT_NEAR(layout_.middle().x, s.cx(), span * 0.05f) << "turned to one side";
  EXPECT_NEAR(layout_.leftEye.y, layout_.rightEye.y, span * 0.05f) << "tilted";
  EXPECT_LT(layout_.middle().y, s.y0 + (s.y1 - s.y0) * 0.35f) << "the eyes are not in the head";
}

TEST_P(AvatarScreens, DrawEachPartInItsDescribedColour) {
  const Box& s = layout_.silhouette;
  const float span = layout_.eyeSpan();
  ASSERT_FALSE(s.empty());
  ASSERT_GT(span, 0) << "no eyes found";
  const std::string regions = (kOut / (sex() + ".regions.png")).string();
  Image marked = screen_;
  auto check = [&](bool ok, const std::vector<glm::ivec2>& marks, const std::string& what) {
    Mark(marked, marks, ok ? glm::u8vec3(0, 220, 0) : glm::u8vec3(255, 0, 255));
    EXPECT_TRUE(ok) << what << "; see " << regions;
  };
  auto check_shows = [&](const std::string& part, const Found& found, glm::vec3 described) {
    check(found.share() >= kEnough, found.marks,
          part + ": " + std::to_string(found.matching) + " of " + std::to_string(found.looked) +
              " show the described " + Text(described) + ", their mean is " + Text(found.mean));
  };

  const int radius = std::max(2, int(span * 0.04f));
  check_shows("skin between the eyes",
              Sample(screen_, layout_.middle() + glm::vec2(0, 0.22f) * span, radius, described_.skin, lighting_),
              described_.skin);
  check_shows("hair at its top (_MainColor)",
              Sample(screen_, glm::vec2(s.cx(), s.y0 + 0.13f * span), radius, described_.hairTop, lighting_),
              described_.hairTop);
  const Tips tips = FindHairTips(screen_, layout_, scene_.background, described_.skin, described_.hairTips, lighting_);
  check_shows("the lowest hair tips (_EndColor), at row " + std::to_string(tips.row), tips.found, described_.hairTips);

  for (const glm::vec2 eye : {layout_.leftEye, layout_.rightEye}) {
    const std::string side = eye.x < layout_.middle().x ? "left" : "right";
    check_shows(side + " eyebrow, columns over the eye",
                FindBrow(screen_, eye, span, described_.skin, described_.eyebrow, lighting_), described_.eyebrow);
    // Below the eye and to either side below it, where no lash reaches.
    const float outward = side == "left" ? -1.0f : 1.0f;
    for (const glm::vec2 direction : {glm::vec2(0, 1), glm::vec2(outward, 1), glm::vec2(-outward, 1)}) {
      const Found frame = FindFrame(screen_, eye, glm::normalize(direction), span, described_.glasses, lighting_);
      check(frame.matching >= 2, frame.marks,
            side + " glasses rim below the eye, towards (" + std::to_string(int(direction.x)) +
                ", 1): the longest run in " + Text(described_.glasses) + " is " + std::to_string(frame.matching));
    }
  }
  WritePng(regions, marked);
}

TEST_P(AvatarScreens, StayCloseToTheirGolden) {
  const std::string name = "avatar_" + sex();
  const Image golden = LoadGolden(name, screen_);
  ASSERT_EQ(golden.width, screen_.width);
  ASSERT_EQ(golden.height, screen_.height);
  const ImageDifference shrunk = Compare(Shrink(golden, kGoldenShrink), Shrink(screen_, kGoldenShrink));
  const ImageDifference nearby = CompareNearby(golden, screen_);
  const float span = layout_.eyeSpan();
  const Box& s = layout_.silhouette;
  const Box above_the_brows{s.x0, s.y0, s.x1, int(layout_.middle().y - 0.45f * span)};
  const double mean_above = nearby.MeanIn(above_the_brows, screen_.width);
  const bool close = shrunk.max <= kShrunkLimits.maxDifference && shrunk.mean <= kShrunkLimits.meanDifference &&
                     nearby.Over(kFar) <= kMostFarPixels && mean_above <= kMostMeanOverTheHair;
  if (!close) {
    WriteForReview(name + ".actual", screen_);
    WriteForReview(name + ".diff", nearby.picture);
  }
  EXPECT_LE(shrunk.max, kShrunkLimits.maxDifference) << "shrunk: the largest difference";
  EXPECT_LE(shrunk.mean, kShrunkLimits.meanDifference) << "shrunk: the mean difference";
  EXPECT_LE(nearby.Over(kFar), kMostFarPixels) << "pixels further than " << kFar << " from any near them in the golden";
  EXPECT_LE(mean_above, kMostMeanOverTheHair) << "the mean difference above the brows, from nearby pixels";
}

INSTANTIATE_TEST_SUITE_P(DefaultAvatars, AvatarScreens, ::testing::Values("female", "male"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace velnari_test
