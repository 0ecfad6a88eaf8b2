// The eyes example as a user plays it: velnari-host shows each avatar with a
// bare face and in two looks that change every face item, close up and
// whole. In every dressed look, the place of each item must show the item's
// colour where the bare face shows (next to) none of it: so an item or a
// colour that does not land fails, whichever other item shares its place.
// The cool look's eye shape comes last, by itself, after the make-up, so
// its make-up checks are the carry-over through an eye change.
//
// The places are found in the picture: the eyes of the bare face (its
// eyeball colour) give the face's layout, which every look shares (the
// same template stands in the same place); the silhouette of the whole
// avatar gives the legs' and arms'. Every run writes SEX_LOOK.regions.png
// beside the views, with the places looked at marked.
//
// The front close-ups also stay close to their goldens; after an intended
// change of the kit's art or the example, write them again and look at them:
//
//   VELNARI_UPDATE_GOLDEN=1 ctest --test-dir build -R examples.eye_views

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/golden.h"
#include "support/images.h"
#include "support/picture_checks.h"
#include "support/play_example.h"

namespace velnari_test {
namespace {

using nlohmann::json;

const std::filesystem::path kOut = VELNARI_TEST_EYES_OUT;
const std::filesystem::path kExample = VELNARI_TEST_EYES_EXAMPLE;
constexpr int kView = 768;
constexpr glm::vec3 kBackground{0.93f, 0.95f, 0.98f};  // the preview scene's
/// A pixel of an item's colour: its hue within this many degrees, at least
/// this share of its saturation, and its brightness within these shares of
/// the colour's (as the cartoon lighting draws it).
constexpr float kHueNear = 14;
constexpr float kSaturationShare = 0.55f;
constexpr float kDimmest = 0.45f, kBrightest = 1.2f;
/// At least this many pixels of a place show the item's colour in the
/// dressed look (or differ from the bare face, for line drawings), and the
/// bare look shows at most this share as many. Measured: the fewest a place
/// shows is 22 (the female cool look's freckles, dark on dark skin); the
/// bare look's most is 19 percent (the warm eye shadow's orange, which the
/// bare face's lid line and skin come near).
constexpr int kSome = 15;
constexpr double kBareShare = 0.25;
constexpr int kOther = 40;  // a channel's change that is another picture, not noise
/// The eye shape: the pixels that are eye white in one of the look and the
/// bare face (inside the eye's place) are at least this share of the bare
/// face's eye white. Measured: 31 to 34 percent.
constexpr double kOtherOpening = 0.1;
constexpr float kWhite = 0.9f;

/// The front close-ups against their goldens (tests/golden/eyes_*.png, the
/// view shrunk by kGoldenShrink). Each limit lies between twice what the
/// camera moved by a quarter of a pixel gives (a stand-in for rendering
/// noise) and half what the smallest change it must catch gives (the warm
/// look without its eyeliner), measured on the six goldens:
/// - shrunk by two again, a quarter-pixel shift gives a largest difference
///   of 26 to 30 and a mean of 0.28 to 0.37; no eyeliner 171 and 229
///   (female, male). The mean cannot tell the two apart; it is held to broad
///   change.
/// - against the nearest match within a pixel of it in the golden, pixels
///   further than kFar from any: 0 for the shift, 17 and 113 without the
///   eyeliner: this limit catches the male's, the largest difference both.
constexpr int kGoldenShrink = 2;
constexpr GoldenLimits kShrunkLimits{/*maxDifference=*/80, /*meanDifference=*/1.0};
constexpr int kFar = 96;
constexpr int kMostFarPixels = 30;

/// What the looks wear, read from their descriptions: the colour of each
/// feature type.
std::map<int, glm::vec3> Colours(const std::string& look) {
  std::map<int, glm::vec3> colours;
  const json description = json::parse(std::ifstream(kExample / (look + ".json")));
  for (const json& feature : description.at("feature"))
    if (!feature.at("color").get<std::string>().empty()) colours[feature.at("type")] = FromHsb(feature.at("color"));
  return colours;
}

float Brightness(glm::vec3 c) { return std::max({c.r, c.g, c.b}); }

/// The pixels of `box` in `colour`'s hue, about as saturated and as bright.
int InColour(const Image& picture, const Box& box, glm::vec3 colour, std::vector<glm::ivec2>* marks = nullptr) {
  const auto [hue, saturation] = HueSaturation(colour);
  const float brightness = Brightness(colour);
  int count = 0;
  for (int y = std::max(0, box.y0); y <= std::min(picture.height - 1, box.y1); ++y)
    for (int x = std::max(0, box.x0); x <= std::min(picture.width - 1, box.x1); ++x) {
      const glm::vec3 pixel = Rgb(picture.at(x, y));
      const auto [h, s] = HueSaturation(pixel);
      const float b = Brightness(pixel);
      if (HueTurn(h, hue) > kHueNear || s < saturation * kSaturationShare || b < brightness * kDimmest ||
          b > brightness * kBrightest)
        continue;
      ++count;
      if (marks) marks->push_back({x, y});
    }
  return count;
}

bool White(const Image& picture, int x, int y) {
  const glm::vec3 p = Rgb(picture.at(x, y));
  return std::min({p.r, p.g, p.b}) > kWhite;
}

/// The eye-white pixels of `box` in `a`, and those that are eye white in
/// one picture and not the other.
std::pair<int, int> WhiteAndMoved(const Image& a, const Image& b, const Box& box) {
  int white = 0, moved = 0;
  for (int y = box.y0; y <= box.y1; ++y)
    for (int x = box.x0; x <= box.x1; ++x) {
      white += White(a, x, y);
      moved += White(a, x, y) != White(b, x, y);
    }
  return {white, moved};
}

/// A box round `centre`, its sides in eye spans.
Box Around(glm::vec2 centre, float span, float left, float top, float right, float bottom) {
  return {int(centre.x + left * span), int(centre.y + top * span), int(centre.x + right * span),
          int(centre.y + bottom * span)};
}

/// One item's place in a view: where to look, in which view, and the
/// feature type whose colour it shows. Line drawings (a mouth, a beard)
/// show more of their own picture than of their colour: for them the place
/// only has to differ from the bare face's.
struct Place {
  const char* item;
  int type;
  const char* view;  // "face" or "whole"
  std::vector<Box> boxes;
  bool byColour = true;
};

/// The pixels of `box` that differ between two pictures by more than kOther.
int Differing(const Image& a, const Image& b, const Box& box, std::vector<glm::ivec2>* marks) {
  int count = 0;
  for (int y = std::max(0, box.y0); y <= std::min(a.height - 1, box.y1); ++y)
    for (int x = std::max(0, box.x0); x <= std::min(a.width - 1, box.x1); ++x) {
      int largest = 0;
      for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c])));
      if (largest <= kOther) continue;
      ++count;
      marks->push_back({x, y});
    }
  return count;
}

class EyeViews : public ::testing::TestWithParam<const char*> {
 protected:
  /// Plays the example once for all the tests.
  static void SetUpTestSuite() {
    played_ = PlayExample(VELNARI_TEST_HOST, kExample / "script.json", kOut);
  }

  void SetUp() override {
    ASSERT_TRUE(played_) << "velnari-host did not play the eyes example; play it by hand to see why";
    const std::string sex = this->sex();
    for (const std::string view : {"face", "whole"}) {
      bare_[view] = ReadPng(kOut / (sex + "_bare_" + view + ".png"));
      ASSERT_EQ(bare_[view].width, kView);
      ASSERT_EQ(bare_[view].height, kView);
    }
    face_ = FindLayout(bare_["face"], kBackground, Colours(sex + "_bare").at(107));
    whole_ = FindLayout(bare_["whole"], kBackground, Colours(sex + "_bare").at(107));
    ASSERT_GT(face_.leftEyePixels, 0) << "no left eye in the bare face";
    ASSERT_GT(face_.rightEyePixels, 0) << "no right eye in the bare face";
    ASSERT_FALSE(whole_.silhouette.empty());
  }

  std::string sex() const { return GetParam(); }

  /// Every item's place, from the bare face's layout. The avatar's left is
  /// the picture's right.
  std::vector<Place> Places() const {
    const float span = face_.eyeSpan();
    const glm::vec2 middle = face_.middle();
    std::vector<Place> places;
    auto eyes = [&](float left, float top, float right, float bottom) {
      return std::vector<Box>{Around(face_.leftEye, span, -right, top, -left, bottom),
                              Around(face_.rightEye, span, left, top, right, bottom)};
    };
    places.push_back({"eyeballs", 107, "face", eyes(-0.1f, -0.1f, 0.1f, 0.1f)});
    places.push_back({"eye shadow", 201, "face", eyes(-0.32f, -0.42f, 0.36f, -0.12f)});
    places.push_back({"eyeliner", 203, "face", eyes(-0.32f, -0.3f, 0.4f, -0.05f)});
    places.push_back({"eyelid", 106, "face", eyes(-0.32f, -0.36f, 0.36f, -0.1f)});
    if (sex() == "female") places.push_back({"lashes", 202, "face", eyes(-0.35f, -0.4f, 0.42f, -0.08f)});
    places.push_back({"blusher", 204, "face", eyes(-0.15f, 0.32f, 0.2f, 0.6f)});
    places.push_back({"freckles", 112, "face", {Around(middle, span, -0.35f, 0.3f, 0.35f, 0.55f)}});
    places.push_back({"face tattoo", 113, "face", {Around(face_.rightEye, span, 0.2f, 0.05f, 0.6f, 0.45f)}});
    places.push_back({"mouth", 109, "face", {Around(middle, span, -0.3f, 0.5f, 0.3f, 0.95f)}, false});
    if (sex() == "male")
      places.push_back({"beard", 108, "face", {Around(middle, span, -0.4f, 0.45f, 0.4f, 1.0f)}, false});
    // The whole avatar: the lower legs above the shoes, and the left forearm.
    const Box& s = whole_.silhouette;
    const int w = s.x1 - s.x0, h = s.y1 - s.y0;
    places.push_back({"socks", 304, "whole", {{int(s.cx() - 0.25 * w), s.y0 + int(0.8 * h), int(s.cx() + 0.25 * w), s.y0 + int(0.9 * h)}}});
    places.push_back({"body tattoo", 307, "whole", {{int(s.cx() + 0.28 * w), s.y0 + int(0.5 * h), s.x1, s.y0 + int(0.66 * h)}}});
    return places;
  }

  static inline bool played_ = false;
  std::map<std::string, Image> bare_;
  Layout face_, whole_;
};

TEST_P(EyeViews, EveryDressedLookShowsEachItemInItsColourWhereTheBareFaceShowsNone) {
  for (const std::string look : {"warm", "cool"}) {
    SCOPED_TRACE(look);
    const std::string name = sex() + "_" + look;
    const std::map<int, glm::vec3> colours = Colours(name);
    std::map<std::string, Image> dressed;
    for (const std::string view : {"face", "whole"}) dressed[view] = ReadPng(kOut / (name + "_" + view + ".png"));
    Image marked = dressed["face"];
    const std::string regions = (kOut / (name + ".regions.png")).string();
    for (const Place& place : Places()) {
      const glm::vec3 colour = colours.at(place.type);
      for (std::size_t i = 0; i < place.boxes.size(); ++i) {
        const Box& box = place.boxes[i];
        std::vector<glm::ivec2> found;
        const int shown = place.byColour ? InColour(dressed[place.view], box, colour, &found)
                                         : Differing(dressed[place.view], bare_[place.view], box, &found);
        const int bare = place.byColour ? InColour(bare_[place.view], box, colour) : 0;
        const bool ok = shown >= kSome && bare <= kBareShare * shown;
        if (std::string(place.view) == "face") {
          Mark(marked, found, {0, 220, 0});
          Mark(marked, BoxEdge(box), ok ? glm::u8vec3(0, 120, 255) : glm::u8vec3(255, 0, 255));
        }
        EXPECT_TRUE(ok) << place.item << " (" << i + 1 << " of " << place.boxes.size() << "), "
                        << (place.byColour ? "in " + Text(colour) : std::string("differing from the bare face"))
                        << ": " << shown << " pixels in the look, " << bare << " in the bare one; see " << regions;
      }
    }
    // The eye shape: the other opening shows the eye white elsewhere.
    for (const glm::vec2 eye : {face_.leftEye, face_.rightEye}) {
      const Box box = Around(eye, face_.eyeSpan(), -0.4f, -0.35f, 0.4f, 0.35f);
      const auto [bare, moved] = WhiteAndMoved(bare_["face"], dressed["face"], box);
      EXPECT_GT(moved, kOtherOpening * bare)
          << "the eye shape: " << moved << " pixels are eye white in one of the look and the bare face, of the bare "
          << "face's " << bare;
    }
    WritePng(regions, marked);
  }
}

TEST_P(EyeViews, FrontCloseUpsStayCloseToTheirGoldens) {
  for (const std::string look : {"bare", "warm", "cool"}) {
    SCOPED_TRACE(look);
    const std::string name = "eyes_" + sex() + "_" + look;
    const Image view = Shrink(ReadPng(kOut / (sex() + "_" + look + "_face.png")), kGoldenShrink);
    const Image golden = LoadGolden(name, view);
    ASSERT_EQ(golden.width, view.width);
    const ImageDifference shrunk = Compare(Shrink(golden, 2), Shrink(view, 2));
    const ImageDifference nearby = CompareNearby(golden, view);
    if (shrunk.max > kShrunkLimits.maxDifference || shrunk.mean > kShrunkLimits.meanDifference ||
        nearby.Over(kFar) > kMostFarPixels) {
      WriteForReview(name + ".actual", view);
      WriteForReview(name + ".diff", nearby.picture);
    }
    EXPECT_LE(shrunk.max, kShrunkLimits.maxDifference) << "shrunk: the largest difference";
    EXPECT_LE(shrunk.mean, kShrunkLimits.meanDifference) << "shrunk: the mean difference";
    EXPECT_LE(nearby.Over(kFar), kMostFarPixels) << "pixels further than " << kFar << " from any near them in the golden";
  }
}

INSTANTIATE_TEST_SUITE_P(BothAvatars, EyeViews, ::testing::Values("female", "male"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace velnari_test
