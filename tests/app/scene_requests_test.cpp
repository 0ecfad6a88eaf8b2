// Scene requests as a host makes them, and the reports it gets back.

#include <filesystem>

#include <gmock/gmock.h>

#include "support/host_session.h"

namespace velnari_test {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

/// Frames from the first to the Home scene's assets report at 60 fps: the
/// loading scene lands in frame 1 and asks for Home, Home lands in frame 2,
/// and its assets report follows one frame and 0.2 s later.
constexpr int kColdStartFrames = 15;

// The tests send a request, let a chosen number of frames pass, then compare the reports.
// TakeReports empties the list, so each expectation covers just what came since the previous take,
// and an IsEmpty check proves that nothing arrived in between.
class SceneRequests : public HostTest {
 protected:
  // Leaves Home as the current scene, no load or report pending and the report list empty. A
  // failed ASSERT in here returns from this helper alone, so the calling test still runs on.
  void ColdStart() {
    Start();
    Frames(kColdStartFrames);
    ASSERT_THAT(TakeReports(),
                ElementsAre("_loadSceneComplete(\"Home\")", "_loadSceneAssetsComplete(\"Home\")"));
  }
};

TEST_F(SceneRequests, ColdStartReportsHomeWithoutBeingAsked) {
  Start();
  Frames(1);
  EXPECT_THAT(TakeReports(), IsEmpty());
  Frames(1);
  EXPECT_THAT(TakeReports(), ElementsAre("_loadSceneComplete(\"Home\")"));
  // Runs frames 3 to 14. Home landed in frame 2, then one frame and 0.2 s (12 frames at 60 fps)
  // pass, which puts the assets report in frame 15.
  Frames(kColdStartFrames - 3);
  EXPECT_THAT(TakeReports(), IsEmpty()) << "the assets report waits one frame and 0.2 s";
  Frames(1);
  EXPECT_THAT(TakeReports(), ElementsAre("_loadSceneAssetsComplete(\"Home\")"));
}

TEST_F(SceneRequests, AnotherSceneGetsBothReportsInOrder) {
  ColdStart();
  Send("[Home]", "LoadScene", "Greeting");
  // Send only begins the load; the scene lands in the next frame, so there is nothing to report
  // yet.
  EXPECT_THAT(TakeReports(), IsEmpty());
  Frames(1);
  EXPECT_THAT(TakeReports(), ElementsAre("_loadSceneComplete(\"Greeting\")"));
  // 0.3 s is 18 frames, enough for the 13 that the assets report waits after landing.
  Seconds(0.3);
  EXPECT_THAT(TakeReports(), ElementsAre("_loadSceneAssetsComplete(\"Greeting\")"));
}

TEST_F(SceneRequests, CurrentSceneIsAnsweredAtOnceWithoutReload) {
  ColdStart();
  Send("[Home]", "LoadScene", "Home");
  // No frame runs between the request and this check, so both reports are made inside the message
  // call itself.
  EXPECT_THAT(TakeReports(), ElementsAre("_loadSceneComplete(\"Home\")", "_unityShowCurrentSceneSuccess(\"Home\")"));
  Seconds(1);
  EXPECT_THAT(TakeReports(), IsEmpty()) << "no reload and no assets report";
}

TEST_F(SceneRequests, SecondRequestSoonAfterALoadDropsTheFirstAssetsReport) {
  Start();
  Frames(2);  // Home has landed; its assets report is pending
  Send("[Home]", "LoadScene", "Greeting");
  Seconds(1);
  // A second is far longer than the assets wait, so Home's missing assets report was dropped and
  // is not merely late.
  EXPECT_THAT(TakeReports(), ElementsAre("_loadSceneComplete(\"Home\")", "_loadSceneComplete(\"Greeting\")",
                                         "_loadSceneAssetsComplete(\"Greeting\")"));
}

TEST_F(SceneRequests, RequestWhileLoadingStillLandsTheFirstScene) {
  ColdStart();
  Send("[Home]", "LoadScene", "Greeting");
  Send("[Home]", "LoadScene", "Film");
  Seconds(1);
  // Both scenes land, as the two assets reports show, but there is one completion report and it
  // names the later request. Greeting keeps its assets report here because Film was asked for
  // before Greeting had landed, unlike in the test above.
  EXPECT_THAT(TakeReports(), ElementsAre("_loadSceneComplete(\"Film\")", "_loadSceneAssetsComplete(\"Greeting\")",
                                         "_loadSceneAssetsComplete(\"Film\")"));
}

TEST_F(SceneRequests, RequestForTheSceneStillInFlightReportsOnceWhenItLands) {
  Start();
  Frames(1);  // the start-up load of Home is in flight
  Send("[Home]", "LoadScene", "Home");
  // Home is not yet the current scene, so the immediate answer for a current scene does not apply.
  // The one completion report that follows serves both the start-up load and this request.
  EXPECT_THAT(TakeReports(), IsEmpty());
  Seconds(1);
  EXPECT_THAT(TakeReports(),
              ElementsAre("_loadSceneComplete(\"Home\")", "_loadSceneAssetsComplete(\"Home\")"));
}

TEST_F(SceneRequests, UnknownSceneIsRefusedAndChangesNothing) {
  Start();
  Frames(2);  // Home's assets report is pending and must still come
  // Drops Home's completion report, so that the loop sees the refusals alone.
  TakeReports();
  // Names must match exactly: wrong case, an absent scene and a path ending in a known name are
  // all refused, and a repeated name is refused again with the same message.
  for (const char* name : {"home", "Nowhere", "../scenes/Home", "Nowhere"}) {
    Send("[Home]", "LoadScene", name);
    EXPECT_THAT(TakeReports(), ElementsAre("_unityLogError(\"Home::LoadScene unknown scene : " + std::string(name) + "\")"))
        << name;
  }
  // The refusals came without a frame passing, and Home's pending assets report survives them. An
  // accepted request for another scene would have dropped it.
  Seconds(1);
  EXPECT_THAT(TakeReports(), ElementsAre("_loadSceneAssetsComplete(\"Home\")"));
  Send("[Home]", "LoadScene", "Home");
  EXPECT_THAT(TakeReports(), ElementsAre("_loadSceneComplete(\"Home\")", "_unityShowCurrentSceneSuccess(\"Home\")"))
      << "Home is still the current scene";
}

TEST_F(SceneRequests, SceneThatFailsToLoadIsRefusedAsAnUnknownOneIs) {
  // A template opens only when first asked for, but a reference that could
  // never name one fails the load.
  const auto withTemplate = [](const char* reference) {
    // Splices the raw JSON reference into a scene of one object; the closing brackets end the
    // component, its list, the object, the object list and the scene, in that order.
    return std::string(R"({"objects": [{"name": "Manager", "components": [{"type": "CharacterManager", )") +
           R"("maleTemplate": )" + reference + "}]}]}";
  };
  // Each reason is a fragment the logged error must contain, which ties the refusal to the
  // intended fault in that scene and not to some other load failure.
  const struct {
    const char* scene;
    std::string json;
    const char* reason;
  } cases[] = {
      {"OutsideBundle", withTemplate(R"({"bundle": "../avatars/female_plain", "asset": "female_plain"})"),
       "object \"Manager\": field \"maleTemplate\": the bundle path \"../avatars/female_plain\" leaves"},
      {"UnknownKind", withTemplate(R"({"bundle": "avatars/female_plain", "asset": "female_plain", "kind": "hat"})"),
       "unknown asset kind \"hat\""},
      {"NotJson", "{\"objects\": [", "NotJson.json: not JSON: "},
      {"UnknownComponent", R"({"objects": [{"name": "A", "components": [{"type": "Nothing"}]}]})", "Nothing"},
  };
  // The scenes are added under their own names, so the requests get past the unknown-scene check
  // and it is the load that fails.
  for (const auto& c : cases) AddScene(c.scene, c.json);
  ColdStart();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    Send("[Home]", "LoadScene", c.scene);
    EXPECT_THAT(TakeReports(), IsEmpty());
    // An unknown name is refused within the message call, but a broken scene only when its load is
    // carried out, one frame later.
    Frames(1);
    EXPECT_THAT(TakeReports(),
                ElementsAre(AllOf(StartsWith("_unityLogError(\"Home::LoadScene scene " + std::string(c.scene) +
                                             " cannot be loaded: "),
                                  HasSubstr(c.reason))));
    Seconds(1);
    EXPECT_THAT(TakeReports(), IsEmpty()) << "nothing is reported as loaded";
    // Asking for Home serves as a probe: the immediate answer comes only if Home is still current,
    // and it also leaves the next case with the same starting state.
    Send("[Home]", "LoadScene", "Home");
    EXPECT_THAT(TakeReports(),
                ElementsAre("_loadSceneComplete(\"Home\")", "_unityShowCurrentSceneSuccess(\"Home\")"))
        << "Home is still the current scene";
  }
  Send("[Home]", "LoadScene", "Greeting");
  Frames(1);
  EXPECT_THAT(TakeReports(), ElementsAre("_loadSceneComplete(\"Greeting\")")) << "and later loads go on";
}

TEST_F(SceneRequests, AFailedRequestSoonAfterALoadStillLetsItsAssetsReportCome) {
  AddScene("NotJson", "{\"objects\": [");
  Start();
  Frames(2);  // Home has landed; its assets report is pending
  TakeReports();
  Send("[Home]", "LoadScene", "NotJson");
  Seconds(1);
  // The load fails in the next frame, well before the 13-frame assets wait is over, so the error
  // comes first. Only a load that succeeds may cancel the pending report.
  EXPECT_THAT(TakeReports(), ElementsAre(StartsWith("_unityLogError(\"Home::LoadScene scene NotJson cannot be loaded: "),
                                         "_loadSceneAssetsComplete(\"Home\")"));
}

TEST_F(SceneRequests, SecondHomeInASceneDestroysItself) {
  AddScene("TwoHomes", R"({"objects": [{"name": "Second Home", "components": [{"type": "Home"}]}]})");
  ColdStart();
  Send("[Home]", "LoadScene", "TwoHomes");
  Frames(1);
  EXPECT_THAT(TakeReports(), ElementsAre("_loadSceneComplete(\"TwoHomes\")"));
  // A non-zero result means the message found no receiver, which shows that the whole object went
  // and not just its component.
  EXPECT_NE(velnari_send_message("Second Home", "LoadScene", "Home"), 0) << "its object is gone";
  Seconds(1);
  EXPECT_THAT(TakeReports(), ElementsAre("_loadSceneAssetsComplete(\"TwoHomes\")"))
      << "the first Home handles each load once";
}

TEST_F(SceneRequests, StopThenStartGivesTheColdStartAgain) {
  ColdStart();
  Send("[Home]", "LoadScene", "Greeting");
  Seconds(1);
  TakeReports();
  Stop();
  // Recorded calls outlive Stop, so the count before the restart is kept and exactly one more is
  // expected.
  const auto folder_queries = CallsNamed("_getCurrentFeatureSaveBundleFolder").size();
  ColdStart();
  EXPECT_EQ(CallsNamed("_getCurrentFeatureSaveBundleFolder").size(), folder_queries + 1)
      << "a new Home registers its search patterns again";
}

}  // namespace
}  // namespace velnari_test
