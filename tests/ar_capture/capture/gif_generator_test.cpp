// The capture scene's PNG roads as a host drives them: the acknowledgement,
// the files, the result, and what every refusal and failure reports, in
// order.

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "ar_capture/capture/capture_scenarios.h"
#include "support/host_session.h"
#include "support/images.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

/// Frames from the first to the Home scene's assets report (see the scene
/// requests test).
constexpr int kColdStartFrames = 15;
constexpr double kSceneSeconds = 0.5;
/// Far longer than any render here takes: assembly, 0.1 s, one frame a step.
constexpr double kRenderSeconds = 8;
constexpr double kClipSeconds = 2;
constexpr int kWidth = 96, kHeight = 128;  // not square, so swapped sides show
/// A pixel the avatar covers has at least this alpha; the empty record is 0.
constexpr int kCovered = 128;
/// Frames into a render: the avatar is made and some steps are written.
constexpr int kPartWay = 20;
constexpr double kAssemblyTimeout = 30;

/// Keeps a frame in the build's folder of capture pictures, to look at.
void Keep(const std::string& name, const Image& image) {
  fs::create_directories(VELNARI_TEST_PICTURES_DIR);
  WritePng(fs::path(VELNARI_TEST_PICTURES_DIR) / name, image);
}

std::string Received(const std::string& path) { return "_margeGifFromNativeReceived(\"" + path + "\")"; }
std::string Error(const std::string& text) { return "_margeGifFromNativeError(\"" + text + "\")"; }
std::string Reload(const std::string& folder) { return "_unityReloadData(\"" + folder + "\")"; }

/// Pixels of the picture with at least kCovered alpha, in a column range.
int CoveredIn(const Image& image, int x0, int x1) {
  int covered = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = x0; x < x1; ++x) covered += image.at(x, y)[3] >= kCovered;
  return covered;
}

/// Pixels of a strong red, as the female kit avatar's skirt, in a column range.
int RedIn(const Image& image, int x0, int x1) {
  constexpr int kMargin = 60;
  int red = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = image.at(x, y);
      red += p[3] >= kCovered && p[0] > p[1] + kMargin && p[0] > p[2] + kMargin;
    }
  return red;
}

class Capture : public HostTest {
 protected:
  Capture() {
    // The kit's store as the host's feature folder and its avatars as the
    // user ("0") and the friend ("1").
    vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, VELNARI_TEST_STORE_DIR);
    vhp_set_answer("_unityGetCharacterJson", "0", (fs::path(VELNARI_TEST_STORE_DIR) / "avatars/female.json").c_str());
    vhp_set_answer("_unityGetCharacterJson", "1", (fs::path(VELNARI_TEST_STORE_DIR) / "avatars/male.json").c_str());
    Answer("_getCurrentGifFrameRate", "15");
    Answer("_getCurrentGifFrameWidth", std::to_string(kWidth));
    Answer("_getCurrentGifFrameHeight", std::to_string(kHeight));
    Answer("_getCurrentRenderGifSaveFolder", folder());
    // The capture scene without its maker templates: these tests follow the
    // generators' own road; the makers' files are the capture example's.
    std::ifstream file(dir() / "packaged/scenes/Capture.json");
    nlohmann::json scene = nlohmann::json::parse(file);
    for (auto& object : scene["objects"])
      for (auto& component : object["components"]) component.erase("movieMakerPre");
    AddScene("Capture", scene.dump());
  }

  static void Answer(const char* query, const std::string& text) { vhp_set_answer(query, nullptr, text.c_str()); }
  std::string folder() const { return (dir() / "out/frames").string(); }

  /// A scenario bundle written under the test's folder; its path.
  std::string Scenario(const std::string& file, const std::string& name, double seconds, Lack lack = Lack::kNothing) {
    const fs::path path = dir() / "scenarios" / file;
    WriteBytes(path, ScenarioBundle(name, seconds, lack));
    return path.string();
  }

  /// Starts and opens the capture scene; the reports before are dropped.
  void OpenCapture() {
    Start();
    Frames(kColdStartFrames);
    Send("[Home]", "LoadScene", "Capture");
    Seconds(kSceneSeconds);
    TakeReports();
  }

  /// The capture reports of one request, run long enough to end.
  std::vector<std::string> Request(const char* object, const char* method, const char* argument = "wave") {
    Send(object, method, argument);
    Seconds(kRenderSeconds);
    return CaptureReports();
  }
  std::vector<std::string> CaptureReports() {
    std::vector<std::string> kept;
    for (const std::string& report : TakeReports())
      if (report.starts_with("_marge") || report.starts_with("_unityReloadData")) kept.push_back(report);
    return kept;
  }

  /// The PNG names in the output folder, in order.
  std::vector<std::string> Written() const {
    std::vector<std::string> names;
    if (!fs::exists(folder())) return names;
    for (int i = 0; fs::is_regular_file(fs::path(folder()) / (std::to_string(i) + ".png")); ++i)
      names.push_back(std::to_string(i) + ".png");
    return names;
  }
  static std::vector<std::string> Numbered(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(std::to_string(i) + ".png");
    return names;
  }
  std::size_t FilesInFolder() const {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder())) ++count;
    return count;
  }
};

TEST_F(Capture, ATwoSecondScenarioGivesTwentyOneFramesOfTheHostsSizeWithTheAvatarInTheMiddle) {
  const std::string bundle = Scenario("wave", "wave", kClipSeconds);
  Answer("_getCurrentGifBundlePath", bundle);
  OpenCapture();
  EXPECT_THAT(Request("GifGenerator", "MargeGifFromNative"), ElementsAre(Received(bundle), Reload(folder())));
  ASSERT_THAT(Written(), ElementsAreArray(Numbered(21))) << "two of every three steps of 30, and the last";
  EXPECT_EQ(FilesInFolder(), 21u) << "no temporary file is left";

  const Image middle = ReadPng(fs::path(folder()) / "10.png");
  Keep("single.png", middle);
  ASSERT_EQ(middle.width, kWidth);
  ASSERT_EQ(middle.height, kHeight);
  EXPECT_GE(middle.at(kWidth / 2, kHeight / 2)[3], kCovered) << "the avatar's body is at the centre";
  EXPECT_EQ(middle.at(0, 0)[3], 0) << "the background is transparent";
  EXPECT_GT(CoveredIn(middle, 0, kWidth), kWidth * kHeight / 20) << "the avatar is drawn whole, not a speck";
}

TEST_F(Capture, TheGameRequestKeepsEveryStep) {
  const std::string bundle = Scenario("wave", "wave", kClipSeconds);
  Answer("_getCurrentGifBundlePath", bundle);
  OpenCapture();
  EXPECT_THAT(Request("GifGenerator", "MargeGameGIFFromNative"), ElementsAre(Received(bundle), Reload(folder())));
  EXPECT_THAT(Written(), ElementsAreArray(Numbered(31)));
}

TEST_F(Capture, ARequestDuringARenderIsRefusedAndTheFirstEndsOnce) {
  const std::string bundle = Scenario("wave", "wave", kClipSeconds);
  Answer("_getCurrentGifBundlePath", bundle);
  OpenCapture();
  Send("GifGenerator", "MargeGifFromNative", "wave");
  Frames(2);
  Send("GifGenerator", "MargeGameGIFFromNative", "wave");
  Seconds(kRenderSeconds);
  EXPECT_THAT(CaptureReports(), ElementsAre(Received(bundle), Received(bundle),
                                            Error("MargeGifFromNative Gif Rending now .."), Reload(folder())));
  EXPECT_THAT(Written(), ElementsAreArray(Numbered(21))) << "the refused request changed nothing";

  // Once it is done, the next request renders again, with a fresh count.
  fs::remove_all(folder());
  EXPECT_THAT(Request("GifGenerator", "MargeGameGIFFromNative"), ElementsAre(Received(bundle), Reload(folder())));
  EXPECT_THAT(Written(), ElementsAreArray(Numbered(31)));
}

TEST_F(Capture, FailuresOfThePngRoadReportInTheirOrderAndFreeTheGenerator) {
  struct Case {
    const char* what;
    Lack lack;
    const char* templateName;  // the bundle's template; "wave" is the one asked for
    std::vector<std::string> after;  // the reports after the acknowledgement
  };
  const Case cases[] = {
      {"template", Lack::kNothing, "other", {Error("MargeGifFromNative obj==null"), Reload("")}},
      {"scenario", Lack::kScenario, "wave", {Reload(""), Error("MargeGifFromNative mRecordingScenario == null")}},
      {"camera", Lack::kRecordCamera, "wave",
       {Reload(""), Error("MargeGifFromNative mRecordingScenario.recordCamera == null")}},
      {"recorder", Lack::kRecorder, "wave", {Error("MargeGifFromNative cameraRecorder == null"), Reload("")}},
      {"parent", Lack::kAvatarParent, "wave",
       {Error("MargeGifFromNative mRecordingScenario.animations[0].parent == null"), Reload("")}},
  };
  const std::string good = Scenario("good/wave", "wave", kClipSeconds);
  OpenCapture();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bundle = Scenario(std::string(c.what) + "/wave", c.templateName, kClipSeconds, c.lack);
    Answer("_getCurrentGifBundlePath", bundle);
    std::vector<std::string> expected{Received(bundle)};
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    EXPECT_THAT(Request("GifGenerator", "MargeGifFromNative"), ElementsAreArray(expected));
  }
  EXPECT_THAT(Written(), IsEmpty());
  Answer("_getCurrentGifBundlePath", good);
  EXPECT_THAT(Request("GifGenerator", "MargeGifFromNative"), ElementsAre(Received(good), Reload(folder())))
      << "no failure left the generator busy";
}

TEST_F(Capture, TheHostsAnswersAreCheckedBeforeAnythingIsWritten) {
  struct Case {
    const char* width;
    const char* height;
    const char* rate;
    const char* folder;  // nullptr: the test's folder
    const char* error;   // nullptr: the render goes on
  };
  const Case cases[] = {
      {"0", "128", "15", nullptr, "MargeGifFromNative frame size error"},
      {"96", "4097", "15", nullptr, "MargeGifFromNative frame size error"},
      {"96px", "128", "15", nullptr, "MargeGifFromNative frame size error"},
      {"", "128", "15", nullptr, "MargeGifFromNative frame size error"},
      {"-96", "128", "15", nullptr, "MargeGifFromNative frame size error"},
      {"96", "128", "15", "", "MargeGifFromNative save folder empty"},
      {"96", "128", "fast", nullptr, nullptr},  // a rate that does not read is only logged
  };
  const std::string bundle = Scenario("wave", "wave", kClipSeconds);
  Answer("_getCurrentGifBundlePath", bundle);
  OpenCapture();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.width) + " x " + c.height + ", rate " + c.rate);
    Answer("_getCurrentGifFrameWidth", c.width);
    Answer("_getCurrentGifFrameHeight", c.height);
    Answer("_getCurrentGifFrameRate", c.rate);
    Answer("_getCurrentRenderGifSaveFolder", c.folder ? c.folder : folder());
    const std::vector<std::string> reports = Request("GifGenerator", "MargeGifFromNative");
    if (c.error) {
      EXPECT_THAT(reports, ElementsAre(Received(bundle), Error(c.error), Reload("")));
      EXPECT_THAT(Written(), IsEmpty());
    } else {
      EXPECT_THAT(reports, ElementsAre(Received(bundle), Reload(folder())));
      EXPECT_THAT(Written(), ElementsAreArray(Numbered(21)));
    }
  }
}

TEST_F(Capture, AFrameThatCannotBeWrittenEndsTheRenderWithNoFolder) {
  const std::string bundle = Scenario("wave", "wave", kClipSeconds);
  Answer("_getCurrentGifBundlePath", bundle);
  fs::create_directories(fs::path(folder()) / "5.png");  // a folder where the sixth frame goes
  OpenCapture();
  EXPECT_THAT(Request("GifGenerator", "MargeGifFromNative"),
              ElementsAre(Received(bundle), Error("MargeGifFromNative write frame error"), Reload("")));
  EXPECT_THAT(Written(), ElementsAreArray(Numbered(5)));
  // Frames after the sixth may have been written before its failure was
  // known, but none is once it is reported.
  const std::size_t written = FilesInFolder();
  Seconds(1);
  EXPECT_EQ(FilesInFolder(), written) << "nothing is written after the failure is reported";

  fs::remove_all(folder());
  EXPECT_THAT(Request("GifGenerator", "MargeGifFromNative"), ElementsAre(Received(bundle), Reload(folder())))
      << "the failure freed the generator";
}

TEST_F(Capture, AMovieRequestEndsARunningPngRenderSilently) {
  const std::string bundle = Scenario("wave", "wave", kClipSeconds);
  Answer("_getCurrentGifBundlePath", bundle);
  OpenCapture();
  Send("GifGenerator", "MargeGifFromNative", "wave");
  Frames(kPartWay);
  Send("GifGenerator", "Marge1_1MP4FromNative", "wave");
  const std::size_t before = Written().size();
  Seconds(kRenderSeconds);
  // The scene names no maker template here, so the movie itself is refused.
  EXPECT_THAT(CaptureReports(), ElementsAre(Received(bundle), Error("MargeMP4FromNative MovieGenerator is null ..")));
  EXPECT_EQ(Written().size(), before) << "no frame of the ended render is written after it";

  const struct {
    const char* method;
    const char* error;
  } movies[] = {{"Marge16_9MP4FromNative", "Marge16_9MP4FromNative MovieGenerator is null .."},
                {"Marge1_1GIFFromNative", "Marge1_1GIFFromNative MovieGenerator is null .."}};
  for (const auto& m : movies) EXPECT_THAT(Request("GifGenerator", m.method), ElementsAre(Error(m.error)));
}

TEST_F(Capture, AStopOrAFocusLossEndsARenderWithNoAnswer) {
  const std::string bundle = Scenario("wave", "wave", kClipSeconds);
  Answer("_getCurrentGifBundlePath", bundle);
  OpenCapture();
  const struct {
    const char* what;
    std::function<void()> stop;
  } stops[] = {
      {"StopRecording", [this] { Send("GifGenerator", "StopRecording"); }},
      {"focus", [] { ASSERT_EQ(velnari_set_focus(0), 0); }},
  };
  for (const auto& s : stops) {
    SCOPED_TRACE(s.what);
    fs::remove_all(folder());
    Send("GifGenerator", "MargeGifFromNative", "wave");
    Frames(kPartWay);
    s.stop();
    // Frames already being written when it stopped land; none after. (Its
    // 30 steps take 30 frames, so it was under way.)
    const std::size_t written = Written().size();
    Seconds(kRenderSeconds);
    EXPECT_THAT(CaptureReports(), ElementsAre(Received(bundle))) << "a stopped render has no answer";
    EXPECT_EQ(Written().size(), written);
    EXPECT_LT(written, 21u);
    ASSERT_EQ(velnari_set_focus(1), 0);
  }
}

TEST_F(Capture, AnAvatarThatNeverComesEndsTheRequestAfterThirtySeconds) {
  const std::string bundle = Scenario("wave", "wave", kClipSeconds);
  Answer("_getCurrentGifBundlePath", bundle);
  const std::string user = (fs::path(VELNARI_TEST_STORE_DIR) / "avatars/female.json").string();
  vhp_set_answer("_unityGetCharacterJson", "0", (dir() / "missing.json").c_str());
  OpenCapture();
  Send("GifGenerator", "MargeGifFromNative", "wave");
  Seconds(kAssemblyTimeout - 1);
  EXPECT_THAT(CaptureReports(), ElementsAre(Received(bundle)));
  Seconds(2);
  EXPECT_THAT(CaptureReports(), ElementsAre(Error("MargeGifFromNative assembly timeout"), Reload("")));

  vhp_set_answer("_unityGetCharacterJson", "0", user.c_str());
  EXPECT_THAT(Request("GifGenerator", "MargeGifFromNative"), ElementsAre(Received(bundle), Reload(folder())))
      << "the busy mark was cleared";
}

class DoubleCapture : public Capture {
 protected:
  DoubleCapture() {
    // The capture scene with a stage whose two places stand apart.
    WriteBytes(dir() / "packaged/test/stage", StageBundle("stage", kApart));
    std::ifstream file(dir() / "packaged/scenes/Capture.json");
    nlohmann::json scene = nlohmann::json::parse(file);
    for (auto& object : scene["objects"])
      for (auto& component : object["components"])
        if (component["type"] == "DoubleGifGenerator")
          component["doubleCharacterPre"] = {{"bundle", "test/stage"}, {"asset", "stage"}};
    AddScene("Capture", scene.dump());
  }

  /// The folder of the two scenario bundles, the user's female and the
  /// friend's male, named like the kit's.
  std::string Scenarios(const std::string& name, Lack lack = Lack::kNothing) {
    const fs::path folder = dir() / "scenarios" / name;
    WriteBytes(folder / ("l_female_" + name), ScenarioBundle("l_female_" + name, kClipSeconds, lack, kStageDistance));
    WriteBytes(folder / ("r_male_" + name), ScenarioBundle("r_male_" + name, kClipSeconds, Lack::kNothing, kStageDistance));
    return folder.string();
  }

  static constexpr double kApart = 0.45;
  static constexpr double kStageDistance = 4.2;
};

std::string DoubleReceived(const std::string& path) { return "_margeDoubleGifFromNativeReceived(\"" + path + "\")"; }

TEST_F(DoubleCapture, TheUserStandsOnTheLeftAndTheFriendOnTheRight) {
  const std::string bundles = Scenarios("highfive");
  Answer("_getCurrentGifBundlePath", bundles);
  Answer("_getCurrentGifFrameWidth", "256");
  Answer("_getCurrentGifFrameHeight", "192");
  OpenCapture();
  EXPECT_THAT(Request("DoubleGifGenerator", "MargeDoubleGifFromNative", "{}"),
              ElementsAre(DoubleReceived(bundles), Reload(folder())));
  ASSERT_THAT(Written(), ElementsAreArray(Numbered(21)));

  const Image frame = ReadPng(fs::path(folder()) / "10.png");
  Keep("double.png", frame);
  ASSERT_EQ(frame.width, 256);
  const int third = frame.width / 3;
  EXPECT_GT(CoveredIn(frame, 0, third), 400) << "an avatar on the left";
  EXPECT_GT(CoveredIn(frame, frame.width - third, frame.width), 400) << "an avatar on the right";
  EXPECT_LT(CoveredIn(frame, frame.width / 2 - 2, frame.width / 2 + 2), 8) << "the two stand apart";
  // The user's avatar wears the kit's red skirt, the friend's a green top.
  EXPECT_GT(RedIn(frame, 0, third), 4 * RedIn(frame, frame.width - third, frame.width)) << "the user is on the left";
}

TEST_F(DoubleCapture, RefusalsAndFailuresOfTheTwoAvatarRoad) {
  const std::string good = Scenarios("highfive");
  const std::string noRecorder = Scenarios("norecorder", Lack::kRecorder);
  const std::string noCamera = Scenarios("nocamera", Lack::kRecordCamera);
  const std::string noScenario = Scenarios("noscenario", Lack::kScenario);
  OpenCapture();
  const struct {
    std::string bundles;
    const char* width;
    std::string error;
  } cases[] = {
      {(dir() / "scenarios/nowhere").string(), "96", "MargeDoubleGifFromNative selfBundle==null||otherBundle==null"},
      {noScenario, "96", "MargeDoubleGifFromNative mRecordingScenario == null||otherRecordinGifScenario ==null"},
      {noCamera, "96", "MargeDoubleGifFromNative mRecordingScenario.recordCamera == null"},
      {noRecorder, "96", "MargeDoubleGifFromNative cameraRecorder == null"},
      {good, "5000", "MargeDoubleGifFromNative frame size error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    Answer("_getCurrentGifBundlePath", c.bundles);
    Answer("_getCurrentGifFrameWidth", c.width);
    EXPECT_THAT(Request("DoubleGifGenerator", "MargeDoubleGifFromNative", "{}"),
                ElementsAre(DoubleReceived(c.bundles), Error(c.error), Reload("")));
  }

  // A second request while one renders is refused; the first still ends.
  Answer("_getCurrentGifBundlePath", good);
  Answer("_getCurrentGifFrameWidth", "96");
  Send("DoubleGifGenerator", "MargeDoubleGifFromNative", "{}");
  Frames(2);
  Send("DoubleGifGenerator", "MargeDoubleGifFromNative", "{}");
  Seconds(kRenderSeconds);
  EXPECT_THAT(CaptureReports(), ElementsAre(DoubleReceived(good), DoubleReceived(good),
                                            Error("MargeDoubleGifFromNative gif rending now.."), Reload(folder())));
  EXPECT_THAT(Request("DoubleGifGenerator", "MargeDouble1_1MP4FromNative", "{}"),
              ElementsAre(Error("MargeDouble1_1MP4FromNative MovieGenerator is null ..")));

  // A friend whose avatar never comes.
  vhp_set_answer("_unityGetCharacterJson", "1", (dir() / "missing.json").c_str());
  Send("DoubleGifGenerator", "MargeDoubleGifFromNative", "{}");
  Seconds(kAssemblyTimeout + 1);
  EXPECT_THAT(CaptureReports(), ElementsAre(DoubleReceived(good), Error("MargeDoubleGifFromNative assembly timeout"),
                                            Reload("")));
}

}  // namespace
}  // namespace velnari_test
