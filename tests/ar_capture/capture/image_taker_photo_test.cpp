// The image taker's photo road, in the engine: scenarios come by asset ID
// through the resource facade from the asset manifest library, started over
// a local manifest; the user's avatar as it stands is posed in each and
// pictured, and every failure ends the road with its console line and tells
// the host nothing.

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "app/register_components.h"
#include "ar_capture/capture/image_taker.h"
#include "avatar/model/character.h"
#include "engine/assets/bundle.h"
#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "support/bundle_builder.h"
#include "support/golden.h"
#include "support/host_calls.h"
#include "support/images.h"
#include "support/local_assets.h"
#include "support/preview_look.h"
#include "support/render_fixture.h"
#include "support/served_store.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Velnari::ImageTaker;
using Velnari::Characters::Character;

const fs::path kContent = VELNARI_TEST_CONTENT_DIR;
constexpr int kFramesToTake = 5;  // one frame a task after it starts, and spare
constexpr int kSide = 96;
constexpr double kAvatarShare = 0.2;  // of the middle third drawn, as an avatar

class ImageTakerPhoto : public RenderTest {
 protected:
  ImageTakerPhoto() {
    Velnari::RegisterComponents(engine().registry());
    preview::AddKeyLight();
    avatar_ = engine::OpenBundle(kContent / "packaged/avatars/female_nosplit");
    Character& user =
        *engine::Instantiate(avatar_->Load<engine::Template>("female_nosplit")->root()).GetComponent<Character>();
    Character::SetUser(&user);
    taker_ = &engine::Object::Create("ImageTaker").AddComponent<ImageTaker>();
  }

  /// Lists each bundle file in the device's asset manifest as the female
  /// image scenario of its name, its file in place, and starts the
  /// library's loader.
  void Serve(const std::vector<std::pair<std::string, fs::path>>& scenarios) {
    std::vector<std::pair<std::string, fs::path>> assets;
    for (const auto& [name, bundle] : scenarios) assets.emplace_back("assets/female/image/" + name, bundle);
    StartLoaderOver(dir() / "persistent", assets);
  }
  /// The host calls made since the fixture began, by name.
  static std::vector<std::string> HostCalls() { return DescribedCalls("_unityAvatatPath"); }
  /// Starts the road and runs until `ended` holds (the bundle opens on a
  /// worker), then a few frames more.
  void Take(const std::function<bool()>& ended) {
    taker_->StartRoutine(taker_->StartTakingPhoto());
    EXPECT_TRUE(FramesUntil(ended));
    Frames(kFramesToTake);
  }
  fs::path Saved(const std::string& file) const { return dir() / "persistent" / "Avatar" / file; }

  ServedStore store_{VELNARI_TEST_PLUGIN_PATH, kContent / "store", dir() / "user"};
  std::shared_ptr<engine::Bundle> avatar_;
  ImageTaker* taker_ = nullptr;
};

TEST_F(ImageTakerPhoto, PosesTheUserInTheScenarioByItsAssetIdAndReportsThePicture) {
  Serve({{"wave", kContent / "store/scenarios/wave"}});
  taker_->tasks = {{kSide, kSide, "photo.png", "wave"}};
  vhp_clear_calls();
  Take([&] { return !HostCalls().empty(); });
  EXPECT_EQ(HostCalls(), std::vector<std::string>{"_unityAvatatPath(\"" + Saved("photo.png").string() + "\")"});
  ASSERT_TRUE(fs::exists(Saved("photo.png")));
  const Image picture = ReadPng(Saved("photo.png"));
  std::cout << "  looked at: " << WriteForReview("image_taker_photo", picture) << "\n";
  int drawn = 0, looked = 0;
  for (int y = kSide / 3; y < 2 * kSide / 3; ++y)
    for (int x = kSide / 3; x < 2 * kSide / 3; ++x, ++looked) drawn += picture.at(x, y)[3] > 0;
  EXPECT_GT(double(drawn) / looked, kAvatarShare) << "no avatar in the picture";
  EXPECT_EQ(Character::user()->object().parent(), nullptr) << "the avatar stays in the scenario";
}

TEST_F(ImageTakerPhoto, EachFailureEndsTheRoadWithItsLineAndNoReport) {
  BundleBuilder text;
  text.json()["scenes"][0]["extras"]["texts"]["notes"] = "{}";
  const auto text_bytes = text.Build();
  Serve({{"notes", dir().Write("bundles/notes", std::string(text_bytes.begin(), text_bytes.end()))},
         {"avatar", kContent / "packaged/avatars/female_nosplit"},
         {"highfive", kContent / "store/scenarios/highfive/r_female_highfive"}});
  const auto task = [](const char* name) { return ImageTaker::ImageTask{kSide, kSide, "photo.png", name}; };
  const struct {
    const char* what;
    std::vector<ImageTaker::ImageTask> tasks;
    const char* line;
  } cases[] = {
      {"no task", {}, "Task is empty!"},
      {"a task without a size", {{0, kSide, "photo.png", "wave"}}, "Param has not been set"},
      {"a task without a file name", {{kSide, kSide, "", "wave"}}, "Param has not been set"},
      {"an asset the library does not list", {task("wave")}, "Load asset failed, asset ID : assets/female/image/wave"},
      {"a text, not a template", {task("notes")}, "Load scenario failed, asset ID : assets/female/image/notes"},
      {"a template without a scenario", {task("avatar")}, "GIF scenario is missing! asset ID : assets/female/image/avatar"},
      {"a scenario without a camera", {task("highfive")}, "Camera recorder is missing!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    taker_->tasks = c.tasks;
    vhp_clear_calls();
    Take([&] { return ConsoleText().find(c.line) != std::string::npos; });
    EXPECT_THAT(ConsoleText(), HasSubstr(c.line));
    EXPECT_TRUE(HostCalls().empty());
    EXPECT_FALSE(fs::exists(Saved("photo.png")));
  }
}

}  // namespace
}  // namespace velnari_test
