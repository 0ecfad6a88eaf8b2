// The in-engine editor's frame through the C interface, as a host drives
// it: the sex screen, "Character Setup" with its top bar and tabs, and the
// profile viewer. The edit is made in the preferences store, as the
// catalogue panels make it.

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "support/golden.h"
#include "support/host_session.h"
#include "support/prefs_store.h"
#include "support/images.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kColdStartFrames = 15;
constexpr double kSceneSeconds = 0.5;
// A quarter of 720 x 1280 on both axes, so the one factor kUnit = 0.25 converts widths as well as
// heights. Changing only one of the two numbers would make the points below miss their buttons.
constexpr int kWidth = 180, kHeight = 320;
/// Canvas units a pixel: the scenes lay out 720 x 1280.
constexpr float kUnit = kHeight / 1280.0f;

/// Where the scenes' buttons are, in pixels from the bottom left.
struct Point { float x, y; };
// The two buttons lie 200 units above and below the screen's centre, which is 50 px: female at y =
// 210, male at y = 110, counted from the bottom.
constexpr Point kFemale{90, 160 + 200 * kUnit}, kMale{90, 160 - 200 * kUnit};
constexpr Point kSexBack{70 * kUnit, kHeight - 70 * kUnit};
// Measured in from the corners: 70 units is 17.5 px and 60 units is 15 px, so Back is tapped at
// (17.5, 305) and OK at (162.5, 305).
constexpr Point kBack{70 * kUnit, kHeight - 60 * kUnit}, kOk{kWidth - 70 * kUnit, kHeight - 60 * kUnit};
/// A pixel inside the lower panels, clear of the tabs.
constexpr Point kPanel{90, 40};

// The constructor only prepares folders and the host's answer; the session starts in StartAt. A
// test can therefore write a saved profile or set preferences first, and the scene then opens on
// that state.
class EditorFrame : public HostTest {
 protected:
  EditorFrame() {
    // The feature folder holds the built-in items of the default profiles.
    fs::create_directories(features());
    // Each entry is linked under its own file name, not copied. Writing through one of these links
    // would change the shared content folder, so tests should only read them.
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(VELNARI_TEST_CONTENT_DIR) / "store"))
      fs::create_symlink(entry.path(), features() / entry.path().filename());
    // Registered in the constructor, so the answer stands before any test body can call Start.
    vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, features().c_str());
  }

  fs::path features() const { return dir() / "features"; }
  // The constructor does not create the `user` folder, so a test that writes this file itself has
  // to create the folder first, as WriteSavedProfile does.
  fs::path profile() const { return dir() / "user" / "Character.json"; }
  PrefsStore& store() { return store_; }

  // The order is fixed: the start parameters set the screen size that the tap points assume, the
  // cold-start frames follow, and only then is a scene requested. A test that must send something
  // before the scene loads has to spell these steps out itself.
  void StartAt(const char* scene) {
    Start(nlohmann::json({{"screen_width", kWidth}, {"screen_height", kHeight}}).dump());
    Frames(kColdStartFrames);
    Open(scene);
  }
  // Also switches scenes within a running session. It does not check that the scene arrived, and
  // the load leaves reports behind, which is why tests call Reports() and drop the result before
  // the step they examine.
  void Open(const char* scene) {
    Send("[Home]", "LoadScene", scene);
    Seconds(kSceneSeconds);
  }
  void Tap(Point at) { HostTest::Tap(at.x, at.y); }
  /// The reports since the last call, without the console's and the scene's progress.
  std::vector<std::string> Reports() {
    std::vector<std::string> kept;
    // Only the asset progress is dropped; "_loadSceneComplete" passes the filter, so a test can
    // still see which scene was entered and how often.
    for (std::string& r : TakeReports())
      if (!r.starts_with("_unityLog") && !r.starts_with("_loadSceneAssets")) kept.push_back(std::move(r));
    return kept;
  }
  Image Screen() { return ReadScreen(kWidth, kHeight); }
  /// The screen pixel at `at`, from the bottom left.
  const std::uint8_t* At(const Image& screen, Point at) { return screen.at(int(at.x), kHeight - 1 - int(at.y)); }

  /// The default female profile as the editor writes it.
  void WriteSavedProfile() {
    fs::create_directories(profile().parent_path());
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before a test goes on to start the session.
    std::ofstream(profile()) << kSavedProfile;
  }
  // Holds female items only, with no colour key. The Back test relies on that: it expects colours
  // added during the edit to be gone afterwards, and compares the file with this text byte for
  // byte.
  static constexpr const char* kSavedProfile =
      R"({"femaleeyeball":"eyes_a000","femaleeyebrow":"g_eyebrow_a007","femaleeyelash":"g_eyelash00",)"
      R"("femalehead":"g_head_a","femalehaircut":"g_hair_a000","femaleglass":"g_glasses_a000",)"
      R"("femalemouth":"g_mouth_a001","femalesuit":"g_a000"})";

 private:
  // Initialised after the HostTest base, whose dir() it needs. It names the preferences file in
  // the test's own directory, which is how tests plant values before the start and read or change
  // them while the session runs.
  PrefsStore store_{dir() / "persistent" / "preferences.sqlite"};
};

/// The pixel's green: the feature panel is white there, the clothes panel's backdrop pink or blue.
constexpr int kWhite = 255;

// Index 1 is the green channel. Only full green counts as the feature panel, so the clothes
// panel's pink or blue has to stay below 255 there to be told apart.
bool FeaturePanelShown(const Image& screen) { return screen.at(int(kPanel.x), kHeight - 1 - int(kPanel.y))[1] == kWhite; }

// The profile goes between the quotes unescaped, so JSON text keeps its own quotes inside the
// argument. With "0" and an empty profile the result ends in ("0", "").
std::string ChangedReport(const std::string& change, const std::string& profile) {
  return "_unityCallbacFeatureIsChanged(\"" + change + "\", \"" + profile + "\")";
}

TEST_F(EditorFrame, ANewAvatarChosenOnceStepsThroughTheClothesPanelAndIsSavedOnTheSecondOk) {
  StartAt("Sex Selection");
  EXPECT_EQ(At(Screen(), kSexBack)[1], 240) << "no back button without Character.json: the backdrop shows";
  Reports();
  // A press that comes before the editor opens, the frame after the first: only the first counts.
  Tap(kFemale);
  // Sent straight to the scene's object instead of tapping kMale, so this press needs no second
  // touch sequence on the screen.
  Send("Sex Selection", "OnClickMale");
  Seconds(kSceneSeconds);
  // ElementsAre demands exactly this one report, so a second scene load caused by the male press
  // would fail here.
  EXPECT_THAT(Reports(), ElementsAre("_loadSceneComplete(\"Character Setup\")"));
  EXPECT_EQ(store().Get("RESET_CHAR"), "1");
  EXPECT_EQ(store().Get("is_From_Sex"), "0") << "the editor's assembly started from the default map";
  EXPECT_TRUE(FeaturePanelShown(Screen()));

  // The first OK on a new avatar only changes the panel; the empty reports and the absent file
  // below show that nothing is saved or told to the host yet.
  Tap(kOk);
  EXPECT_FALSE(FeaturePanelShown(Screen())) << "a new avatar passes through the clothes panel";
  EXPECT_THAT(Reports(), IsEmpty());
  EXPECT_FALSE(fs::exists(profile()));

  Tap(kOk);
  ASSERT_TRUE(fs::exists(profile()));
  // ordered_json keeps the keys in file order, so saved.dump() can be compared with the report's
  // text further down. Plain nlohmann::json sorts its keys and could give another string for the
  // same profile.
  const nlohmann::ordered_json saved = nlohmann::ordered_json::parse(ReadFile(profile()));
  EXPECT_EQ(saved.value("femalehaircut", ""), "g_hair_a000") << saved.dump();
  EXPECT_FALSE(saved.contains("malehaircut")) << "the male press did not count";
  const std::vector<std::string> reports = Reports();
  // ASSERT, not EXPECT: the lines below index up to reports[3], which must exist.
  ASSERT_EQ(reports.size(), 4u) << ::testing::PrintToString(reports);
  EXPECT_EQ(reports[0], "_unityCallNativeAddPage()");
  EXPECT_EQ(reports[1], ChangedReport("1", saved.dump())) << "the saved profile, item names only";
  EXPECT_EQ(reports[2], "_setUpComplete(\"2\")");
  EXPECT_EQ(reports[3], "_wantToBack()");
  EXPECT_EQ(store().Get("RESET_CHAR"), "0");

  // Leaving: one more OK or Back tells the host nothing.
  Tap(kOk);
  Send("Top bar", "OnBack");
  Seconds(0.2);
  EXPECT_THAT(Reports(), IsEmpty());
  EXPECT_EQ(store().Get("characterIsChange"), "1") << "the avatar's clean-up flags a rebuild";
}

TEST_F(EditorFrame, WithASavedAvatarTheSexScreensBackLeavesToTheHost) {
  WriteSavedProfile();
  // Set to 1 before the start so that the "0" expected at the end can only come from Back
  // resetting it.
  store().SetInt("RESET_CHAR", 1);
  StartAt("Sex Selection");
  Reports();
  EXPECT_EQ(At(Screen(), kSexBack)[1], 115) << "the back button's pink";
  Tap(kSexBack);
  EXPECT_THAT(Reports(), ElementsAre("_wantToBack()"));
  EXPECT_EQ(store().Get("RESET_CHAR"), "0");
}

TEST_F(EditorFrame, OkOnAnUnchangedAvatarSaysNothingChanged) {
  WriteSavedProfile();
  StartAt("Character Setup");
  Reports();
  Tap(kOk);
  // Three reports against the four of a changed avatar: "_unityCallNativeAddPage" is absent, and
  // the change report carries "0" with an empty profile.
  EXPECT_THAT(Reports(), ElementsAre(ChangedReport("0", ""), "_setUpComplete(\"2\")", "_wantToBack()"));
  EXPECT_EQ(store().Get("characterIsChange"), "0");
}

TEST_F(EditorFrame, OkAfterAColourEditSavesItOnceAndTellsTheHost) {
  WriteSavedProfile();
  StartAt("Character Setup");
  Reports();
  const std::string red = "RGBA(1.000, 0.000, 0.000, 1.000)";
  // Written after the editor has opened on the saved profile, so the store now differs from the
  // file by this one key. That difference is what OK has to notice.
  store().SetString("femalehaircutcolor", red);
  Tap(kOk);
  const std::vector<std::string> reports = Reports();
  ASSERT_EQ(reports.size(), 4u) << ::testing::PrintToString(reports);
  EXPECT_EQ(reports[0], "_unityCallNativeAddPage()");
  EXPECT_THAT(reports[1], ::testing::StartsWith("_unityCallbacFeatureIsChanged(\"1\""));
  EXPECT_EQ(nlohmann::json::parse(ReadFile(profile())).value("femalehaircutcolor", ""), red);
  Tap(kOk);
  EXPECT_THAT(Reports(), IsEmpty()) << "no second \"0\" after the \"1\"";
}

TEST_F(EditorFrame, BackOnAnExistingAvatarKeepsTheFileAndPutsTheSavedMapBack) {
  WriteSavedProfile();
  StartAt("Character Setup");
  Reports();
  // The edit: a new item, a colour and a skin colour the saved map lacks.
  store().SetString("femalehaircut", "g_hair_a001");
  store().SetString("femalehaircutcolor", "RGBA(1.000, 0.000, 0.000, 1.000)");
  store().SetString("femaleskincolor", "RGBA(0.500, 0.400, 0.300, 1.000)");
  store().SetString("malehaircut", "b_hair_a024");  // the other sex's is not this edit's
  Tap(kBack);
  EXPECT_THAT(Reports(), ElementsAre("_wantToBack()"));
  EXPECT_EQ(ReadFile(profile()), kSavedProfile) << "byte for byte";
  EXPECT_EQ(store().Get("femalehaircut"), "g_hair_a000");
  EXPECT_EQ(store().Get("femalehaircutcolor"), std::nullopt);
  EXPECT_EQ(store().Get("femaleskincolor"), std::nullopt);
  EXPECT_EQ(store().Get("femalehead"), "g_head_a");
  EXPECT_EQ(store().Get("malehaircut"), "b_hair_a024");
  Send("Top bar", "OnOK");
  Send("Top bar", "OnBack");
  Frames(2);
  EXPECT_THAT(Reports(), IsEmpty()) << "leaving: OK and Back do nothing";
  EXPECT_EQ(ReadFile(profile()), kSavedProfile);
}

TEST_F(EditorFrame, BackOnANewAvatarStepsToTheFeaturePanelThenToTheSexScreen) {
  // These two values replace a visit to the sex screen, so the editor can be opened directly in
  // its new-avatar state.
  store().SetInt("RESET_CHAR", 1);
  store().SetString("is_From_Sex", "1");
  StartAt("Character Setup");
  // Taken before any panel change; the picture after OK and Back is compared with it to show that
  // the avatar returned to its starting place.
  const Image feature = Screen();
  Tap(kOk);
  ASSERT_FALSE(FeaturePanelShown(Screen()));
  Reports();
  Tap(kBack);
  const Image back = Screen();
  EXPECT_TRUE(FeaturePanelShown(back));
  const ImageDifference same = CompareNearby(feature, back);
  EXPECT_LT(same.mean, 0.5) << "the avatar is back at the feature anchor's origin, as at the start";
  EXPECT_THAT(Reports(), IsEmpty());
  // The second Back, now pressed on the feature panel, is the one that leaves. The first only
  // changed panels and reported nothing.
  Tap(kBack);
  Seconds(kSceneSeconds);
  EXPECT_THAT(Reports(), ElementsAre("_loadSceneComplete(\"Sex Selection\")"));
  EXPECT_FALSE(fs::exists(profile()));
}

TEST_F(EditorFrame, SelectClothesOpensOnTheClothesPanel) {
  WriteSavedProfile();
  // StartAt is not used because the load parameter has to be sent after the start but before
  // LoadScene.
  Start(nlohmann::json({{"screen_width", kWidth}, {"screen_height", kHeight}}).dump());
  Frames(kColdStartFrames);
  Send("[Home]", "SetLoadParam", "Select Clothes");
  Open("Character Setup");
  EXPECT_FALSE(FeaturePanelShown(Screen()));
}

/// Ten green tabs, 120 units wide, on a red strip 200 units high, at a
/// tenth of a pixel a unit: the female profile shows the six of its kinds.
/// Tab k's content is a square above the strip of blue 55 + 20 k.
constexpr const char* kTabsScene = R"({"objects": [
  {"name": "Camera", "components": [{"type": "Camera", "main": true, "backgroundColor": [0, 0, 0, 1]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "scaleFactor": 0.1}],
   "children": [{"name": "Strip", "id": "strip", "components": [
      {"type": "RectTransform", "sizeDelta": [120, 200]}, {"type": "Image", "color": [1, 0, 0, 1]},
      {"type": "ToggleGroup"}, {"type": "FeatureGrid", "femaleTypes": [3, 4, 5, 6, 7, 8], "maleTypes": [9]}],
    "children": [TABS]}, CONTENTS]}]})";

TEST_F(EditorFrame, TheTabStripHidesTheOtherSexsTabsSpansThemAllAndShowsTheTappedTabsContent) {
  std::string tabs, contents;
  // The first six kinds are the strip's femaleTypes, 9 is its only male type, and 10 to 12 are in
  // neither list. For the female profile that leaves six tabs showing and four hidden.
  const int kinds[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  for (int i = 0; i < 10; ++i) {
    const std::string content = "content " + std::to_string(i);
    // Tabs are anchored to the strip's left edge with a pitch of 170 units: 120 of width and a gap
    // of 50. Only the first is on, and each names its content by id, although the contents come
    // later in the scene text.
    tabs += (i ? ", " : "") + nlohmann::json({{"name", "Tab"}, {"components", {
        {{"type", "RectTransform"}, {"anchorMin", {0, 0.5}}, {"anchorMax", {0, 0.5}}, {"pivot", {0, 0.5}},
         {"anchoredPosition", {i * 170, 0}}, {"sizeDelta", {120, 100}}},
        {{"type", "Image"}, {"color", {0, 1, 0, 1}}},
        {{"type", "Toggle"}, {"isOn", i == 0}, {"group", {{"ref", "strip"}}}},
        {{"type", "FeatureToggle"}, {"bodyPart", kinds[i]}, {"grid", {{"ref", content}}}}}}}).dump();
    // Dividing by 255.0 makes the blue read back as a whole byte, 55 for content 0 and 75 for
    // content 1, so the pixel alone tells which content is showing.
    contents += (i ? ", " : "") + nlohmann::json({{"name", "Content"}, {"id", content}, {"active", i == 0}, {"components", {
        {{"type", "RectTransform"}, {"anchoredPosition", {0, 800}}, {"sizeDelta", {200, 200}}},
        {{"type", "Image"}, {"color", {0, 0, (55 + 20 * i) / 255.0, 1}}}}}}).dump();
  }
  std::string scene = kTabsScene;
  // The search is case-sensitive, so the "Tab" and "content 0" texts inserted here are not
  // mistaken for the CONTENTS marker replaced next.
  scene.replace(scene.find("TABS"), 4, tabs);
  AddScene("Tabs", scene.replace(scene.find("CONTENTS"), 8, contents));
  StartAt("Tabs");
  const Image screen = Screen();
  // For one row and colour channel, gives the width from the first to the last pixel above 128 and
  // the number of separate stretches between them. A row without such a pixel gives a width of 0
  // and no stretch.
  auto span = [&](int row, int channel) {
    int first = -1, last = -1, runs = 0;
    for (int x = 0; x < kWidth; ++x)
      if (screen.at(x, row)[channel] > 128) {
        if (last != x - 1) ++runs;
        if (first < 0) first = x;
        last = x;
      }
    return std::tuple{first < 0 ? 0 : last - first + 1, runs};
  };
  // The strip reaches 10 px either side of the middle row and the tabs only 5 px, so 8 px above
  // the middle the row crosses bare red strip. The middle row, used next, crosses the green tabs.
  EXPECT_NEAR(std::get<0>(span(kHeight / 2 - 8, 0)), 165, 1) << "10 x 120 + 9 x 50 units, at 0.1 px a unit";
  EXPECT_EQ(std::get<1>(span(kHeight / 2, 1)), 6) << "four tabs are hidden";

  constexpr Point kContent{kWidth / 2.0f, kHeight / 2.0f + 80};
  EXPECT_EQ(At(screen, kContent)[2], 55) << "the first tab's content";
  // The 165 px strip is centred, so it starts at 90 - 82.5 = 7.5. One pitch of 17 px and half a
  // tab, 6 px, lead to x = 30.5.
  Tap({kWidth / 2.0f - 82.5f + 17 + 6, kHeight / 2.0f});  // the second tab's middle
  EXPECT_EQ(At(Screen(), kContent)[2], 75) << "the second tab's content, the first's hidden";
}

/// The debug scene: "Character Setup" with FeatureItemDebugger in the top bar's place, for a male avatar.
TEST_F(EditorFrame, TheDebugTopBarStepsToTheClothesPanelAndSavesTheOlderProfile) {
  nlohmann::ordered_json scene = nlohmann::ordered_json::parse(ReadFile(fs::path(packaged()) / "scenes" / "Character Setup.json"));
  bool replaced = false;
  // A std::function, because the lambda calls itself for child objects at any depth.
  std::function<void(nlohmann::ordered_json&)> walk = [&](nlohmann::ordered_json& object) {
    if (object.contains("components"))
      for (auto& component : object["components"])
        if (component["type"] == "TopBar") {
          component["type"] = "FeatureItemDebugger";
          component["sex"] = 1;
          replaced = true;
        }
    if (object.contains("children"))
      for (auto& child : object["children"]) walk(child);
  };
  for (auto& object : scene["objects"]) walk(object);
  // Without this check, a scene holding no TopBar would go on unchanged and fail later in a less
  // telling way.
  ASSERT_TRUE(replaced);
  AddScene("Feature Debug", scene.dump());
  StartAt("Feature Debug");
  Reports();
  ASSERT_TRUE(FeaturePanelShown(Screen()));
  Tap(kOk);
  const Image clothes = Screen();
  EXPECT_FALSE(FeaturePanelShown(clothes));
  EXPECT_EQ(At(clothes, kPanel)[2], 255) << "the boy's blue backdrop";
  Tap(kBack);
  EXPECT_TRUE(FeaturePanelShown(Screen()));
  Tap(kOk);
  Tap(kOk);
  EXPECT_THAT(Reports(), ElementsAre("_wantToBack()"));
  const fs::path saved = dir() / "persistent" / "Character Profile.json";
  ASSERT_TRUE(fs::exists(saved));
  // The default of -1 makes a file without the "sex" key fail instead of passing by chance.
  EXPECT_EQ(nlohmann::json::parse(ReadFile(saved)).value("sex", -1), 1);
}

// The profile viewer.

class ProfileViewer : public EditorFrame {
 protected:
  /// A key-dictionary file of another user; its path.
  std::string OtherProfile(const std::string& name, const std::string& json) const {
    // The file is written again on each call, so Female() and Male() can be used repeatedly within
    // a test.
    dir().Write(name, json);
    return (dir() / name).string();
  }
  std::string Female() const { return OtherProfile("female.json", kSavedProfile); }
  std::string Male() const {
    return OtherProfile("male.json", R"({"malehead":"b_head_a","malehaircut":"b_hair_a024","maleeyebrow":"b_eyebrow_a011",)"
                                     R"("maleeyeball":"eyes_a000","malemouth":"b_mouth_a001","malesuit":"b_a020"})");
  }
  void Show(const std::string& path) {
    Send("ProfileShowTopBar", "showProfile", path.c_str());
    Seconds(kSceneSeconds);
  }
  /// The avatar's box on the screen, below the top bar and away from the
  /// downloading picture's row.
  Box AvatarBox(const Image& screen) {
    static constexpr std::uint8_t kBackdrop[4] = {237, 240, 250, 255};
    // Cropping shifts the rows up by kTopBar, so a box found in the crop is moved back down by 31
    // to give screen rows, counted from the top. An empty box is left as it is.
    const Box below{0, kTopBar, kWidth - 1, kHeight - 1};
    Box box = Covered(Crop(screen, below), kBackdrop);
    if (!box.empty()) box.y0 += kTopBar, box.y1 += kTopBar;
    return box;
  }
  static constexpr int kTopBar = 31;
};

TEST_F(ProfileViewer, AProfileWhoseItemsAreAllThereStandsAtTheHostsOffset) {
  StartAt("Profile");
  Reports();
  Show(Female());
  EXPECT_THAT(Reports(), ElementsAre("_unityDownloadProcess(\"1\")", "_unityDownloadDataStatus(\"true\")"));
  const Box level = AvatarBox(Screen());
  ASSERT_FALSE(level.empty());
  // Camera 3.2 m away, 30° of view on 320 px: 186.6 px a metre at the anchor.
  EXPECT_NEAR(level.y1, 160 + 0.5 * 186.6, 4) << "feet on the anchor (\"\" reads as 0)";

  vhp_set_answer("_unityGetProfileCharacterOffset", nullptr, "0.25");
  Show(Female());
  const Box raised = AvatarBox(Screen());
  // Rows grow downwards, so the raised avatar has the smaller y1; a quarter of a metre is about
  // 46.7 px.
  EXPECT_NEAR(level.y1 - raised.y1, 0.25 * 186.6, 3) << "0.25 above the anchor";
  EXPECT_EQ(store().Get("characterIsChange"), "1") << "the first avatar was removed";
}

TEST_F(ProfileViewer, EmptyMissingOrEntrylessProfilesShowNoAvatarAndReportFailure) {
  StartAt("Profile");
  const struct { const char* name; std::string path; } cases[] = {
      {"empty path", ""},
      {"missing file", (dir() / "nobody.json").string()},
      {"no entries", OtherProfile("empty.json", "{}")},
      {"no JSON", OtherProfile("torn.json", "{\"femalehead\":")},
  };
  for (const auto& c : cases) {
    // Each case starts from a visible avatar, so its absence afterwards shows that the failed
    // profile removed it, not merely that none was added.
    Show(Female());
    ASSERT_FALSE(AvatarBox(Screen()).empty());
    Reports();
    Show(c.path);
    EXPECT_THAT(Reports(), ElementsAre("_unityDownloadDataStatus(\"failure\")")) << c.name;
    // Only the downloading picture's ring is left in the middle.
    const Box box = AvatarBox(Screen());
    // An avatar's feet reach about row 253, so a box ending above row 200 cannot contain a
    // standing one.
    EXPECT_TRUE(box.empty() || box.y1 < 200) << c.name << ": the avatar is gone";
  }
}

TEST_F(ProfileViewer, ASecondProfileReplacesTheFirst) {
  StartAt("Profile");
  Show(Male());
  // The reference holds the male avatar alone. A female left behind, or a male added on top of
  // one, would make the last picture differ from it.
  const Image onlyMale = Screen();
  Show(Female());
  Show(Male());
  EXPECT_LT(CompareNearby(onlyMale, Screen()).mean, 0.3) << "one avatar, the second profile's";
  EXPECT_EQ(store().Get("characterIsChange"), "1");
}

TEST_F(ProfileViewer, ADragTurnsTheAvatarWithinItsLimitAndItSpringsBack) {
  // The same scene with the anchor turned as a -100° drag turns the avatar.
  std::string turned = ReadFile(fs::path(packaged()) / "scenes" / "Profile.json");
  const std::string half = "\"rotation\": [0, 180, 0]";
  ASSERT_NE(turned.find(half), std::string::npos);
  // 180 - 80 = 100, so this scene shows without any touch what a turn of -100° should look like.
  AddScene("Profile Turned", turned.replace(turned.find(half), half.size(), "\"rotation\": [0, 80, 0]"));
  StartAt("Profile Turned");
  Show(Female());
  const Image expected = Screen();
  Open("Profile");
  Show(Female());
  const Image facing = Screen();

  // The second argument runs 0, 1, 1, 2 through this test: press, two moves and lift. Each event
  // is followed by a frame so that it is handled before the next one is queued.
  ASSERT_EQ(velnari_touch(0, 0, 20, 100), 0);
  Frames(1);
  ASSERT_EQ(velnari_touch(0, 1, 120, 100), 0);  // +100 px: -100°
  Frames(1);
  const Image once = Screen();
  EXPECT_LT(CompareNearby(expected, once).mean, 0.3) << "turned -100°";
  ASSERT_EQ(velnari_touch(0, 1, 220, 100), 0);  // |-100 - 100| = 200: past 175, refused
  Frames(1);
  EXPECT_LT(CompareNearby(once, Screen()).mean, 0.1) << "the second step is refused";
  ASSERT_EQ(velnari_touch(0, 2, 220, 100), 0);
  // One frame after the lift the picture must still differ from the facing one; this separates a
  // gradual return from a jump back to 0°.
  Frames(1);
  EXPECT_GT(CompareNearby(facing, Screen()).mean, 0.3) << "still springing back";
  Seconds(0.3);
  EXPECT_LT(CompareNearby(facing, Screen()).mean, 0.1) << "back at 0° after 0.3 s";
}

}  // namespace
}  // namespace velnari_test
