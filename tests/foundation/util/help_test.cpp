// Bundle save names, colour texts and default profiles: what stored files
// and profiles on devices rely on.

#include <gmock/gmock.h>

#include "foundation/util/help.h"

namespace velnari_test {
namespace {

namespace Help = Velnari::Help;
using Velnari::Resources::Sex;

// Pins down conversions whose results have to stay the same: texts to hashes, hashes to save
// names, stored texts to colours, and keys to default values. Most tests run a table of inputs
// through one or two pure functions and compare with fixed results. Colours go through this
// matcher, which compares channel by channel with a small tolerance and prints the actual colour
// on a mismatch.
MATCHER_P(ColorNear, expected, "") {
  *result_listener << "(" << arg.r << ", " << arg.g << ", " << arg.b << ", " << arg.a << ")";
  // The difference must stay below 0.001 in all four channels. A stored 0.3921569 is about 0.00016
  // away from 0.392 and passes.
  return glm::all(glm::lessThan(glm::abs(arg - expected), glm::vec4(1e-3f)));
}

TEST(StringHash, MatchesFilesAlreadyOnDevices) {
  const struct {
    // A std::string and not a C string, so that the row with a zero in the middle keeps its three
    // characters.
    std::string text;
    std::string expected;
  } cases[] = {
      {"abc", "1099313834"},
      {"hair_a", "-262861714"},
      {"", ""},
      {std::string("a\0b", 3), Help::StringToHashCode("a")},  // a 0 unit ends the walk
      {"ub2", Help::StringToHashCode("ub2")},
  };
  // The hash is a signed number written in decimal, so it can begin with a minus sign. Empty text
  // gives empty text, not "0".
  for (const auto& c : cases) EXPECT_EQ(Help::StringToHashCode(c.text), c.expected) << c.text;
  // Non-ASCII text hashes by UTF-16 units: U+00E9 is one unit, U+1F600 a surrogate pair.
  EXPECT_EQ(Help::StringHash("\xC3\xA9"), 372029253);
  EXPECT_EQ(Help::StringHash("\xF0\x9F\x98\x80"), 1126268081);
}

TEST(SaveNames, KeepBuiltInNamesAndHashDownloads) {
  // The save name is the item name, an underscore and a hash; if either argument is empty there is
  // no save name at all.
  EXPECT_EQ(Help::GetItemResSaveNameWith("u", "g_hair_a008"), "g_hair_a008_2028527761");
  EXPECT_EQ(Help::GetItemResSaveNameWith("", "g_hair_a008"), "");
  EXPECT_EQ(Help::GetItemResSaveNameWith("u", ""), "");
  // A reference has three parts split by commas. The second, "u", is the plan and the third the
  // item name, so it leads to the same save name as the direct call above.
  const std::string reference = "https://ios/x,u,g_hair_a008";
  const struct {
    std::string value, save_name, film_name;
  } cases[] = {
      {"g_hair_a000", "g_hair_a000", "g_hair_a000"},  // built in
      {"g_hair_a008", "", "g_hair_a008"},             // neither built in nor a reference
      {reference, "g_hair_a008_2028527761", "g_hair_a008_2028527761"},
  };
  for (const auto& c : cases) {
    // The two functions differ in the middle row alone: a value that is neither built in nor a
    // reference gives "" here, while the film name hands it back unchanged.
    EXPECT_EQ(Help::GetSaveBundleName(c.value), c.save_name) << c.value;
    EXPECT_EQ(Help::GetFilmBundleName(c.value), c.film_name) << c.value;
  }
  EXPECT_EQ(Help::GetCurrentPlanfromAssetsBundleUrl("no comma"), "");
  EXPECT_EQ(Help::GetCurrentPlanfromAssetsBundleUrl(reference), "u");
  EXPECT_EQ(Help::GetCurrentAssetBunldeName(reference), "g_hair_a008");
  // A colour text has commas as well, but it is no reference and comes back whole, not cut down to
  // its third part.
  EXPECT_EQ(Help::GetCurrentAssetBunldeName("RGBA(1, 0, 0, 1)"), "RGBA(1, 0, 0, 1)");
}

TEST(ColourTexts, ReadRgbaInBothStoredForms) {
  const struct {
    const char* text;
    glm::vec4 expected;
  } cases[] = {
      {"RGBA(0.392, 0.271, 0.188, 1.000)", {0.392f, 0.271f, 0.188f, 1}},
      {"RGBA(0.3921569,0.2705882,0.1882353,1)", {0.392f, 0.271f, 0.188f, 1}},  // migrated, blank-free
      {"", {1, 1, 1, 1}},
      {"RGBA(0.5, 0.5)", {1, 1, 1, 1}},      // too few numbers
      {"RGBA(a, b, c, d)", {1, 1, 1, 1}},    // no numbers
  };
  // Text that cannot be read gives opaque white instead of an error.
  for (const auto& c : cases) EXPECT_THAT(Help::StringTOColol(c.text), ColorNear(c.expected)) << c.text;
  // Written with three decimals and a blank after each comma, so 0.8274 becomes 0.827.
  EXPECT_EQ(Help::ColorToRGBAText({0.988f, 0.82f, 0.8274f, 1}), "RGBA(0.988, 0.820, 0.827, 1.000)");
}

TEST(ColourTexts, ReadHsbGroups) {
  const struct {
    const char* text;
    glm::vec4 expected;
  } cases[] = {
      {"HSB(120, 1, 1)", {0, 1, 0, 1}},
      {"HSB(120, 1, 1, 0.5)", {0, 1, 0, 1}},  // always opaque
      {"HSB(360, 1, 1)", {1, 0, 0, 1}},       // the hue wraps
      {"HSB(400, 1, 1)", {1, 1, 1, 1}},       // out of range
      {"HSB(0, 0, 1)", {1, 1, 1, 1}},
      {"", {1, 1, 1, 1}},
  };
  // The hue is in degrees, the other two run from 0 to 1. 360 is taken as 0, which is red, but 400
  // is refused and gives white, not the colour at 40.
  for (const auto& c : cases) EXPECT_THAT(Help::HSB2RGB(c.text), ColorNear(c.expected)) << c.text;
}

TEST(DefaultProfiles, HoldTheBuiltInItems) {
  const auto female = Help::getDefaultFemaleDict();
  const auto male = Help::getDefaultMaleDict();
  EXPECT_EQ(female.size(), 20u);
  EXPECT_EQ(male.size(), 18u);
  EXPECT_EQ(female.entries().front().first, "femaleeyeball");
  EXPECT_EQ(male.entries().front().first, "malebeard");
  EXPECT_EQ(male.Get("malesuit"), "b_a020");
  EXPECT_THAT(Help::GetDefaultColorWithType("maleskincolor", Sex::male), ColorNear(glm::vec4(0.988f, 0.82f, 0.827f, 1)));
  // The key must belong to the sex asked for; otherwise the answer is plain white.
  EXPECT_THAT(Help::GetDefaultColorWithType("maleskincolor", Sex::female), ColorNear(glm::vec4(1)));

  Velnari::ProfileMap repaired;
  Help::setDefaultValueWithKey(repaired, "femaleeyemakeup");
  // An unknown key must not leave an empty entry behind, so the size checked below stays 1.
  Help::setDefaultValueWithKey(repaired, "femaletop");  // no default: nothing added
  EXPECT_EQ(repaired.Get("femaleeyemakeup"), "none");
  EXPECT_EQ(repaired.size(), 1u);
}

}  // namespace
}  // namespace velnari_test
