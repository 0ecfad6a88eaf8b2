// The shell seen from inside: values it carries, handlers it waits for, and
// what a stop leaves behind.

#include <gmock/gmock.h>
#include <velnari_host_plugin.h>

#include "engine/core/scene.h"
#include "engine/core/field_traits.h"
#include "foundation/framework/asset_utils.h"
#include "foundation/host/host_library.h"
#include "foundation/shell/async_loading_scene.h"
#include "foundation/shell/home.h"
#include "support/engine_fixture.h"
#include "support/host_calls.h"

namespace velnari_test {
namespace {

using ::testing::ElementsAre;
using Velnari::Home;

/// A scene-load handler whose readiness the test sets.
class Handler : public engine::Component, public Velnari::ISceneLoadEventHandler {
 public:
  // Stays false until a test sets it, so the report that waits for handlers can be held back for
  // as long as the test likes.
  bool ready = false;
  std::vector<std::string> posts;
  bool IsReady() override { return ready; }
  void OnPreLoadScene(const std::string&) override {}
  void OnPostLoadScene(const std::string& scene) override { posts.push_back(scene); }
};

// Each test gets a fresh engine that has already gone through the Loading scene. What Home tells
// the host is read back from the calls the test plugin recorded.
class HomeTest : public EngineTest {
 protected:
  HomeTest() {
    // The plugin's record and its answers are reached through free functions, not through the
    // fixture, so what an earlier test left there has to go before this engine starts.
    vhp_clear_calls();
    vhp_clear_answers();
    vhp_set_quiet(1);
    // Must come before Boot(): the folder is asked for while the engine starts, and a later answer
    // would miss that query.
    vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, (dir() / "bundles").c_str());
    Boot();
  }
  ~HomeTest() override { vhp_clear_calls(); }

  // The order matters: the scene file names asyncLoadingScene by its registered string, so the
  // types are registered and the scenes written before Loading is loaded. The frames at the end
  // let Loading hand over to Home, which the tests take as the active scene.
  void Boot() {
    engine().registry().Register<Home>("Home");
    engine().registry().Register<Velnari::asyncLoadingScene>("asyncLoadingScene");
    Velnari::HostLibrary::Install(VELNARI_TEST_PLUGIN_PATH);
    WriteScene("Loading", R"({"objects": [{"name": "Loading", "components": [{"type": "asyncLoadingScene"}]}]})");
    WriteScene("Home", R"({"objects": []})");
    WriteScene("Greeting", R"({"objects": []})");
    engine().scenes().LoadScene("Loading");
    Frames(15);
  }

  // Reads from the start of the record and then empties it, so a call returns just the reports
  // made since the previous one.
  std::vector<std::string> Reports() {
    std::size_t from = 0;
    std::vector<std::string> reports = velnari_test::TakeReports(from);
    vhp_clear_calls();
    return reports;
  }
};

TEST_F(HomeTest, LivesOnItsOwnObjectAndSwitchesTheConsoleOff) {
  ASSERT_NE(Home::existing(), nullptr);
  EXPECT_EQ(Home::existing()->object().name(), "[Home]");
  EXPECT_FALSE(engine().console().enabled());
  EXPECT_EQ(Home::existing()->characterIsChange, "0");
  // Home sits in the kept scene, outside the scenes that loads replace; the next test relies on
  // this.
  EXPECT_EQ(Home::existing()->object().scene(), &engine().scenes().keptScene());
}

TEST_F(HomeTest, LoadParamAndFlagsSurviveSceneChanges) {
  Home& home = Home::instance();
  home.SetLoadParam("Select Clothes");
  home.mMyEditNow = true;
  home.CharacterIsChange();
  home.LoadScene("Greeting");
  Frames(30);
  // Comparing addresses shows that the same component lived on, not a new one with equal values.
  EXPECT_EQ(&Home::instance(), &home);
  EXPECT_EQ(home.loadParam, "Select Clothes");
  EXPECT_TRUE(home.mMyEditNow);
  EXPECT_EQ(home.characterIsChange, "1");
  EXPECT_EQ(engine().scenes().activeScene()->name(), "Greeting");
}

TEST_F(HomeTest, ShowSuccessAfterANewerRequestReportsNothing) {
  Home& home = Home::instance();
  // Drops the reports made while booting, so that the exact lists below hold only this test's.
  Reports();
  home.LoadScene("Greeting");
  home.ShowCurrentSceneSuccess();  // Home is still the active scene
  EXPECT_THAT(Reports(), ElementsAre());
  // One frame finishes the load, and the same call now names Greeting. The assets report is not
  // out yet, hence two entries and not three.
  Frames(1);
  home.ShowCurrentSceneSuccess();
  EXPECT_THAT(Reports(), ElementsAre("_loadSceneComplete(\"Greeting\")", "_unityShowCurrentSceneSuccess(\"Greeting\")"));
}

TEST_F(HomeTest, AssetsReportWaitsForHandlersAtMostThreeSeconds) {
  Home& home = Home::instance();
  auto& holder = engine::Object::Create("Handler");
  // Without this the handler would go away with the scene that the load below replaces.
  holder.DontDestroyOnLoad();
  Handler& handler = holder.AddComponent<Handler>();
  home.RegisterLoadEvent(handler);
  // Home switched the console off at start, so it has to be on again for the complaint about the
  // second registration to be seen.
  engine().console().SetEnabled(true);
  home.RegisterLoadEvent(handler);
  EXPECT_THAT(engine().console().lines().back(), testing::HasSubstr("Handler already registered"));

  Reports();
  home.LoadScene("Greeting");
  Frames(1);
  EXPECT_THAT(handler.posts, ElementsAre("Greeting"));
  // With the frame above this makes 181 frames of 1/60 s, just past three seconds, and the report
  // is still held. The 14 frames that follow cover the rest of the wait.
  Frames(60 * 3);
  EXPECT_THAT(Reports(), ElementsAre("_loadSceneComplete(\"Greeting\")")) << "held back while not ready";
  Frames(14);
  EXPECT_THAT(Reports(), ElementsAre("_loadSceneAssetsComplete(\"Greeting\")"));
  EXPECT_THAT(engine().console().lines().back(), testing::HasSubstr("Wait scene handlers timeout, scene : Greeting"));

  handler.ready = true;
  // With the handler ready both reports arrive within 14 frames, against more than 181 before.
  home.LoadScene("Home");
  Frames(14);
  EXPECT_THAT(Reports(), ElementsAre("_loadSceneComplete(\"Home\")", "_loadSceneAssetsComplete(\"Home\")"));
}

// Builds the fixture itself, twice in one process, which TEST_F could not do within one test. The
// first engine is gone before the second starts, so anything static that outlived it would show in
// the second run.
TEST(HomeRestart, StopForgetsSearchPatternsSingletonAndEntries) {
  for (int run = 0; run < 2; ++run) {
    // The fixture's constructor and dir() are protected and TestBody is abstract, so a small
    // derived type is needed to create one by hand and to reach its folder.
    struct Run : HomeTest {
      void TestBody() override {}
      std::string bundles() const { return (dir() / "bundles").string(); }
    } again;
    EXPECT_EQ(Velnari::HostLibrary::Current().resolvedCount(), 3u)
        << "the folder query and the two load reports, looked up afresh";
    // Compared as an exact list: a pattern left from the first run would add an entry or name the
    // first run's folder.
    const std::string persistent = engine::Engine::Current().settings().persistent_data.string();
    EXPECT_THAT(Velnari::AssetUtils::SearchPaths(),
                ElementsAre("?", persistent + "/?", again.bundles() + "/?"));
  }
}

}  // namespace
}  // namespace velnari_test
