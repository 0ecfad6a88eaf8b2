// The image taker's photo road, in the engine: scenarios come by asset ID
// through its loader (the resource facade has none yet), the user's avatar
// as it stands is posed in each and pictured, and every failure ends the
// road with its console line and tells the host nothing.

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
#include "support/golden.h"
#include "support/host_calls.h"
#include "support/images.h"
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

  /// A scenario template of the store: `file` below scenarios/, named `name`.
  std::shared_ptr<engine::Asset> StoreScenario(const std::string& file, const std::string& name) {
    bundles_.push_back(engine::OpenBundle(kContent / "store/scenarios" / file));
    return bundles_.back()->Load<engine::Template>(name);
  }
  /// The host calls made since the fixture began, by name.
  static std::vector<std::string> HostCalls() { return DescribedCalls("_unityAvatatPath"); }
  void Take() {
    taker_->StartRoutine(taker_->StartTakingPhoto());
    Frames(kFramesToTake);
  }
  fs::path Saved(const std::string& file) const { return dir() / "persistent" / "Avatar" / file; }

  ServedStore store_{VELNARI_TEST_PLUGIN_PATH, kContent / "store", dir() / "user"};
  std::shared_ptr<engine::Bundle> avatar_;
  std::vector<std::shared_ptr<engine::Bundle>> bundles_;
  ImageTaker* taker_ = nullptr;
};

TEST_F(ImageTakerPhoto, PosesTheUserInTheScenarioByItsAssetIdAndReportsThePicture) {
  std::vector<std::string> asked;
  auto wave = StoreScenario("wave", "wave");
  taker_->loadAsset = [&](const std::string& id) {
    asked.push_back(id);
    return wave;
  };
  taker_->tasks = {{kSide, kSide, "photo.png", "wave"}};
  vhp_clear_calls();
  Take();
  EXPECT_EQ(asked, std::vector<std::string>{"assets/female/image/wave"});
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
  const ImageTaker::ImageTask task{kSide, kSide, "photo.png", "wave"};
  const struct {
    const char* what;
    std::vector<ImageTaker::ImageTask> tasks;
    std::function<std::shared_ptr<engine::Asset>()> asset;  // none: no loader
    const char* line;
  } cases[] = {
      {"no task", {}, nullptr, "Task is empty!"},
      {"a task without a size", {{0, kSide, "photo.png", "wave"}}, nullptr, "Param has not been set"},
      {"a task without a file name", {{kSide, kSide, "", "wave"}}, nullptr, "Param has not been set"},
      {"no loader", {task}, nullptr, "Load asset failed, asset ID : assets/female/image/wave"},
      {"a text, not a template",
       {task},
       [] { return std::make_shared<engine::TextAsset>("wave", "{}"); },
       "Load scenario failed, asset ID : assets/female/image/wave"},
      {"a template without a scenario",
       {task},
       [this] { return avatar_->Load<engine::Template>("female_nosplit"); },
       "GIF scenario is missing! asset ID : assets/female/image/wave"},
      {"a scenario without a camera",
       {task},
       [this] { return StoreScenario("highfive/r_female_highfive", "r_female_highfive"); },
       "Camera recorder is missing!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    taker_->tasks = c.tasks;
    taker_->loadAsset = nullptr;
    if (c.asset) taker_->loadAsset = [&c](const std::string&) { return c.asset(); };
    vhp_clear_calls();
    Take();
    EXPECT_THAT(ConsoleText(), HasSubstr(c.line));
    EXPECT_TRUE(HostCalls().empty());
    EXPECT_FALSE(fs::exists(Saved("photo.png")));
  }
}

}  // namespace
}  // namespace velnari_test
