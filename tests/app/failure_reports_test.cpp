// What a host hears when the avatar it asks for cannot be made whole: one
// _unityLogError per failure, naming the file and the reason, and the
// finish only when an avatar was made.

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>

#include "support/host_session.h"

namespace velnari_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

/// Frames from the first to the Home scene's assets report (see the scene
/// requests test).
constexpr int kColdStartFrames = 15;
/// Long enough for the preview scene to land and an assembly to finish.
constexpr double kAssemblySeconds = 2;

class FailureReports : public HostTest {
 protected:
  FailureReports() {
    // The kit's store as the host's feature-bundle folder, and the avatar
    // example's preview scene.
    std::filesystem::copy(VELNARI_TEST_STORE_DIR, dir() / "bundles", std::filesystem::copy_options::recursive);
    std::ifstream scene(VELNARI_TEST_PREVIEW_SCENE);
    std::stringstream text;
    text << scene.rdbuf();
    AddScene("AvatarPreview", text.str());
  }

  std::string Bundle(const std::string& file) const { return (dir() / "bundles" / file).string(); }

  /// Starts, then shows the preview of the description at `path`; the
  /// errors and the finish that came, in order.
  std::vector<std::string> ShowAvatar(const std::string& path) {
    vhp_set_answer("_unityGetCharacterJson", "0", path.c_str());
    Start();
    Frames(kColdStartFrames);
    TakeReports();
    Send("[Home]", "LoadScene", "AvatarPreview");
    Seconds(kAssemblySeconds);
    std::vector<std::string> heard;
    for (const std::string& report : TakeReports())
      if (report.starts_with("_unityLogError") || report.starts_with("_unityAssembleCharacterFinish"))
        heard.push_back(report);
    return heard;
  }
};

TEST_F(FailureReports, RefusedBundlesAreOneErrorEachAndTheRestOfTheAvatarFinishes) {
  const std::string hair = Bundle("android/female/hair/g_hair_a000");
  const std::string glasses = Bundle("android/female/glass/g_glasses_a000");
  std::filesystem::resize_file(hair, std::filesystem::file_size(hair) / 2);
  {
    std::fstream file(glasses, std::ios::in | std::ios::out | std::ios::binary);
    constexpr std::streamoff kInsideTheJson = 64;  // past the file's and the chunk's headers
    file.seekg(kInsideTheJson);
    const char flipped = static_cast<char>(file.get() ^ 0x80);
    file.seekp(kInsideTheJson);
    file.put(flipped);
  }
  EXPECT_THAT(ShowAvatar(Bundle("avatars/female.json")),
              ElementsAre(StartsWith("_unityLogError(\"ResourceManager::LoadAsset bundle " + hair + " refused: "),
                          StartsWith("_unityLogError(\"ResourceManager::LoadAsset bundle " + glasses + " refused: "),
                          "_unityAssembleCharacterFinish(\"AvatarPreview\")"));
}

TEST_F(FailureReports, ATemplateThatFailsToOpenWhenFirstAskedForIsOneErrorAndNoAvatar) {
  const auto female = dir() / "packaged/avatars/female_nosplit";
  std::filesystem::resize_file(female, std::filesystem::file_size(female) / 2);
  EXPECT_THAT(ShowAvatar(Bundle("avatars/female.json")),
              ElementsAre(StartsWith("_unityLogError(\"scene file AvatarPreview.json, object \"[CharacterManager]\": "
                                     "field \"newFemaleTemplate\": female_nosplit: says it is"),
                          StartsWith("_unityLogError(\"CharacterManager::AssembleCharacter ")))
      << "the scene loads; the assembly that needs the template hears it is missing";
}

TEST_F(FailureReports, ADescriptionThatCannotBeReadIsItsErrorAndNoFinish) {
  const struct {
    const char* why;
    const char* text;  // nullptr: no such file
    const char* reason;
  } cases[] = {
      {"cut short", R"({"gender": 0, "feature": [)", " parse error: "},
      {"no list", R"({"gender": 0})", " has no feature list"},
      {"missing", nullptr, " cannot be read or is empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string path = (dir() / (std::string(c.why) + ".json")).string();
    if (c.text) dir().Write(std::string(c.why) + ".json", c.text);
    EXPECT_THAT(ShowAvatar(path),
                ElementsAre(AllOf(StartsWith("_unityLogError(\"CharacterManager::AssembleCharacter " + path),
                                  HasSubstr(c.reason))));
    Stop();
  }
}

}  // namespace
}  // namespace velnari_test
