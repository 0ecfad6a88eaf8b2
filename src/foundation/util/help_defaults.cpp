#include "foundation/util/help.h"

namespace Velnari::Help {
namespace {

constexpr const char* kHairBrown = "RGBA(0.392, 0.271, 0.188, 1.000)";
constexpr const char* kEyeBlue = "RGBA(0.361, 0.608, 0.859, 1.000)";
constexpr const char* kSkin = "RGBA(0.988, 0.820, 0.827, 1.000)";
constexpr const char* kBlack = "RGBA(0.000, 0.000, 0.000, 1.000)";

ProfileMap Build(std::initializer_list<ProfileMap::Entry> entries) {
  ProfileMap map;
  for (const auto& [key, value] : entries) map.Set(key, value);
  return map;
}

}  // namespace

ProfileMap getDefaultFemaleDict() {
  return Build({
      {"femaleeyeball", "eyes_a000"},
      {"femaleeyebrow", "g_eyebrow_a007"},
      {"femaleeyelash", "g_eyelash00"},
      {"femaleeyemakeup", "none"},
      {"femaleeyeshape", "g_eyep_a"},
      {"femalehead", "g_head_a"},
      {"femalehaircut", "g_hair_a000"},
      {"femaleglass", "g_glasses_a000"},
      {"femalemouth", "g_mouth_a001"},
      {"femalesuit", "g_a000"},
      {"femalehaircutcolor", kHairBrown},
      {"femaleeyebrowcolor", kHairBrown},
      {"femaleeyeballcolor", kEyeBlue},
      {"femalemouthcolor", "RGBA(0.867, 0.243, 0.478, 1.000)"},
      {"femaleglasscolor", kBlack},
      {"femaleheadcolor", kSkin},
      {"femaleeyeshapecolor", kSkin},
      {"femaleeyemakeupcolor", "RGBA(0.000, 0.000, 0.000, 0.000)"},
      {"femaleeyelashcolor", kBlack},
      {"femaleskincolor", kSkin},
  });
}

ProfileMap getDefaultMaleDict() {
  return Build({
      {"malebeard", "b_beard_a000"},
      {"maleeyeball", "eyes_a000"},
      {"maleeyebrow", "b_eyebrow_a011"},
      {"maleeyeshape", "b_eyep_a"},
      {"malehead", "b_head_a"},
      {"malehaircut", "b_hair_a024"},
      {"maleglass", "b_glasses_a000"},
      {"malemouth", "b_mouth_a001"},
      {"malesuit", "b_a020"},
      {"malehaircutcolor", kHairBrown},
      {"malebeardcolor", kHairBrown},
      {"maleeyebrowcolor", kHairBrown},
      {"maleeyeballcolor", kEyeBlue},
      {"malemouthcolor", "RGBA(0.929, 0.596, 0.600, 1.000)"},
      {"maleglasscolor", kBlack},
      {"maleheadcolor", kSkin},
      {"maleeyeshapecolor", kSkin},
      {"maleskincolor", kSkin},
  });
}

void setDefaultValueWithKey(ProfileMap& map, const std::string& key) {
  const ProfileMap defaults = key.find("female") != std::string::npos ? getDefaultFemaleDict() : getDefaultMaleDict();
  if (const std::string* value = defaults.Find(key)) map.Set(key, *value);
}

glm::vec4 GetDefaultColorWithType(const std::string& theKey, Resources::Sex sex) {
  if (theKey.empty()) return {1, 1, 1, 1};
  const ProfileMap defaults = sex == Resources::Sex::female ? getDefaultFemaleDict() : getDefaultMaleDict();
  const std::string* value = defaults.Find(theKey);
  return value ? StringTOColol(*value) : glm::vec4(1, 1, 1, 1);
}

}  // namespace Velnari::Help
