#include "package/defaults.h"

namespace kit {
namespace {

constexpr glm::vec4 kHairBrown{0.392f, 0.271f, 0.188f, 1};
constexpr glm::vec4 kEyeBlue{0.361f, 0.608f, 0.859f, 1};
constexpr glm::vec4 kSkin{0.988f, 0.820f, 0.827f, 1};
constexpr glm::vec4 kBlack{0, 0, 0, 1};
// Men wear no separate lashes: the lid's outline draws the lash line. Their
// avatars never assemble the eyelash slot, and a new eye model takes the
// slot's remembered colour, none, so the template shows none either.
constexpr glm::vec4 kNoLashes{0, 0, 0, 0};

}  // namespace

const DefaultOutfit& DefaultsOf(Sex sex) {
  static const DefaultOutfit female{
      "g_hair_a000", "g_head_a", "g_eyebrow_a007", "g_eyep_a", "g_glasses_a000", "eyes_a000", "g_eyelash00",
      "g_mouth_a001", "", "g_a000", "g_top_a000", "g_bottom_a000", "g_shoe_a000", kHairBrown, kHairBrown, kEyeBlue,
      glm::vec4(0.867f, 0.243f, 0.478f, 1), kBlack, kSkin, kBlack, kHairBrown, true};
  static const DefaultOutfit male{
      "b_hair_a024", "b_head_a", "b_eyebrow_a011", "b_eyep_a", "b_glasses_a000", "eyes_a000", "b_eyelash00",
      "b_mouth_a001", "b_beard_a000", "b_a020", "b_top_a000", "b_bottom_a000", "b_shoe_a000", kHairBrown, kHairBrown,
      kEyeBlue, glm::vec4(0.929f, 0.596f, 0.600f, 1), kBlack, kSkin, kNoLashes, kHairBrown, false};
  return sex == Sex::kFemale ? female : male;
}

std::vector<Suit> SuitsOf(Sex sex) {
  if (sex == Sex::kFemale)
    return {{"g_a000", "g_top_a000", "g_bottom_a000", "g_shoe_a000", true},
            {"g_a001", "g_top_a002", "g_bottom_a001", "g_shoe_a001", false}};
  return {{"b_a020", "b_top_a000", "b_bottom_a000", "b_shoe_a000", true},
          {"b_a021", "b_top_a001", "b_bottom_a001", "b_shoe_a001", false}};
}

}  // namespace kit
