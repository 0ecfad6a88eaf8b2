// The avatar image taker as a host sees it: a scene that starts its
// template road gets one PNG per task in the persistent "Avatar/" folder,
// each reported by its path, showing the avatar; a task beyond the
// templates ends the road with an error line.

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "support/host_session.h"
#include "support/golden.h"
#include "support/images.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using Json = nlohmann::ordered_json;

constexpr int kColdStartFrames = 15;
/// Each task waits 0.4 s (the new avatar, then its pose); with room to spare.
constexpr double kTakingSeconds = 3;
const char* const kScenarios[] = {"wave", "dance"};
// A picture shows the avatar when this share of its middle third is drawn
// (the recorder's background is clear).
constexpr double kAvatarShare = 0.2;

Json Link(const std::string& bundle, const std::string& asset) { return {{"bundle", bundle}, {"asset", asset}}; }

class ImageTakerTest : public HostTest {
 protected:
  ImageTakerTest() {
    fs::create_directories(fs::path(packaged()) / "scenarios");
    for (const char* s : kScenarios)
      fs::copy(fs::path(VELNARI_TEST_STORE_DIR) / "scenarios" / s, fs::path(packaged()) / "scenarios" / s);
  }

  /// A scene whose taker starts the template road with `tasks` (width,
  /// height, file) over the wave and the dance, then the reports that came.
  std::vector<std::string> Take(const std::vector<std::tuple<int, int, std::string>>& tasks) {
    Json taskList = Json::array(), templates = Json::array();
    for (const auto& [w, h, file] : tasks)
      taskList.push_back({{"textureWidth", w}, {"textureHeight", h}, {"saveFileName", file + ".png"}, {"assetBundleName", file}});
    for (const char* s : kScenarios) templates.push_back(Link(fmt::format("scenarios/{}", s), s));
    const Json scene = {
        {"objects",
         Json::array({{{"name", "[CharacterSpawner]"},
                       {"components", Json::array({{{"type", "CharacterSpawner"},
                                                    {"femaleTemplate", Link("avatars/female_nosplit", "female_nosplit")},
                                                    {"maleTemplate", Link("avatars/male_nosplit", "male_nosplit")}}})}},
                      {{"name", "Key Light"},
                       {"rotation", {22, 25, 0}},
                       {"components", Json::array({{{"type", "Light"}, {"intensity", 1.0}}})}},
                      {{"name", "ImageTaker"},
                       {"components", Json::array({{{"type", "ImageTaker"},
                                                    {"tasks", taskList},
                                                    {"femaleTemplates", templates},
                                                    {"maleTemplates", templates},
                                                    {"takeAvatarOnStart", true}}})}}})}};
    AddScene("Taker", scene.dump(2));
    testing::internal::CaptureStderr();
    Start(R"({"console_log": true})");
    Frames(kColdStartFrames);
    TakeReports();
    Send("[Home]", "LoadScene", "Taker");
    Seconds(kTakingSeconds);
    console_ = testing::internal::GetCapturedStderr();
    std::vector<std::string> heard;
    for (const std::string& report : TakeReports())
      if (report.starts_with("_unityAvatatPath") || report.starts_with("_unityLogError")) heard.push_back(report);
    return heard;
  }
  std::string console_;  // what the engine logged while taking
  fs::path Saved(const std::string& file) const { return dir() / "persistent" / "Avatar" / (file + ".png"); }
};

/// The share of the middle third of `picture` that is drawn.
double MiddleCovered(const Image& picture) {
  int drawn = 0, looked = 0;
  for (int y = picture.height / 3; y < 2 * picture.height / 3; ++y)
    for (int x = picture.width / 3; x < 2 * picture.width / 3; ++x, ++looked) drawn += picture.at(x, y)[3] > 0;
  return double(drawn) / looked;
}

TEST_F(ImageTakerTest, EachTaskWritesOnePictureOfTheAvatarAndReportsIt) {
  const std::vector<std::tuple<int, int, std::string>> tasks = {{200, 240, "wave"}, {128, 128, "dance"}};
  std::vector<std::string> expected;
  for (const auto& [w, h, file] : tasks) expected.push_back(fmt::format("_unityAvatatPath(\"{}\")", Saved(file).string()));
  EXPECT_THAT(Take(tasks), ElementsAreArray(expected));
  for (const auto& [w, h, file] : tasks) {
    SCOPED_TRACE(file);
    ASSERT_TRUE(fs::exists(Saved(file)));
    const Image picture = ReadPng(Saved(file));
    EXPECT_EQ(picture.width, w);
    EXPECT_EQ(picture.height, h);
    EXPECT_GT(MiddleCovered(picture), kAvatarShare) << "no avatar in the picture";
    WriteForReview("image_taker_" + file, picture);
  }
}

// A third task has no third template: two pictures, then the road stops
// with one error line and writes nothing more.
TEST_F(ImageTakerTest, MoreTasksThanTemplatesStopsWithALogLine) {
  const std::vector<std::string> heard = Take({{64, 64, "wave"}, {64, 64, "dance"}, {64, 64, "third"}});
  ASSERT_EQ(heard.size(), 2u) << "the host hears of the pictures only";
  EXPECT_THAT(heard[0], HasSubstr("wave.png"));
  EXPECT_THAT(heard[1], HasSubstr("dance.png"));
  EXPECT_THAT(console_, HasSubstr("ImageTaker: task 2 has no template; there are 2 for female"));
  EXPECT_FALSE(fs::exists(Saved("third")));
}

// The app's capture scene holds the taker; the host's message reaches it
// and starts nothing.
TEST_F(ImageTakerTest, TheHostsMessageDoesNothing) {
  Start();
  Frames(kColdStartFrames);
  Send("[Home]", "LoadScene", "Capture");
  Frames(kColdStartFrames);
  TakeReports();
  Send("ImageTaker", "NativeStartTakingAvatar");
  Seconds(kTakingSeconds);
  EXPECT_TRUE(CallsNamed("_unityAvatatPath").empty());
  EXPECT_FALSE(fs::exists(dir() / "persistent" / "Avatar"));
}

}  // namespace
}  // namespace velnari_test
