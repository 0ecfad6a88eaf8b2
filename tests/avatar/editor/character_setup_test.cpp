// The host-driven editor scene through the C interface, as a phone host
// drives it: the avatar it shows, the items, colours and views its menus
// send, the messages it refuses, and the developer panel's buttons.

#include <regex>

#include "avatar/editor/host_editor_fixture.h"

namespace velnari_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using CharacterSetupTest = HostEditorTest;

// Both halves hold the same colour here, while kHairB differs from it in both halves, so pixels
// alone show which of the two strings is on the avatar.
constexpr const char* kHairA = "HSB(24.412, 0.520, 0.392), HSB(24.412, 0.520, 0.392)";
constexpr const char* kHairB = "HSB(120.000, 0.800, 0.700), HSB(200.000, 0.800, 0.500)";

// Before the scene is open, a message to an object in it must return non-zero and name that object
// in the last error. After opening, the two scene reports must come before the one that says the
// avatar is shown.
TEST_F(CharacterSetupTest, TheSceneReportsInOrderAndShowsTheAvatarFacingTheCamera) {
  StartAtHome();
  EXPECT_NE(velnari_send_message("CharacterSetup", "ChangeFeatureView", "1"), 0) << "no such object before the scene";
  EXPECT_THAT(velnari_last_error(), ::testing::HasSubstr("CharacterSetup"));
  const std::vector<std::string> reports = OpenEditor();
  // Keeps the scene reports and the avatar-shown report and drops the rest, so other reports in
  // between do not disturb the order check.
  std::vector<std::string> scene;
  for (const std::string& r : reports)
    if (r.starts_with("_loadScene") || r == Shown()) scene.push_back(r);
  EXPECT_THAT(scene, ElementsAre("_loadSceneComplete(\"HostEditor\")", "_loadSceneAssetsComplete(\"HostEditor\")", Shown()));
  Frames(3);
  const Image face = Screen();
  WriteForReview("host_editor_face", face);
  const Layout layout = FindLayout(face, kBackground, FromHsb("HSB(210, 0.45, 0.75)"));
  EXPECT_GT(layout.leftEyePixels, 0) << "both eyes show: the face is towards the camera";
  EXPECT_GT(layout.rightEyePixels, 0);
  // The middle may be off by a tenth of the picture's width to either side.
  EXPECT_NEAR(layout.middle().x, kWidth / 2.0, kWidth * 0.1) << "the root's origin is in the middle";
}

// Each comparison uses a picture taken just before the message it tests, so the pixels counted
// belong to that message and not to an earlier one.
TEST_F(CharacterSetupTest, ItemsAndColoursShowWithinTwoFramesAndALaterColourWins) {
  StartAtHome();
  OpenEditor();
  Frames(3);
  const Image before = Screen();
  Send("CharacterSetup", "ChangeFeatureWithJson", Entry(102, "g_hair_a001", "android/female/hair", kHairA).c_str());
  Frames(2);
  const Image hair = Screen();
  EXPECT_GT(ChangedPixels(before, hair), kMoved) << "the hair is on by the second frame";

  // Waits again before taking the new reference. Hair that was still changing would otherwise
  // count towards the mouth's difference below.
  Frames(3);
  const Image hair_settled = Screen();
  Send("CharacterSetup", "ChangeFeatureWithJson", Entry(109, "g_mouth_a003", "android/female/mouth", "HSB(0, 0, 1)").c_str());
  Frames(1);
  // The mouth covers few pixels, so a single one over kSlight is enough here, where the hair had
  // to pass kMoved.
  EXPECT_GT(Compare(hair_settled, Screen()).Over(kSlight), 0) << "the mouth item is on by the first frame";
  Frames(3);
  const Image settled = Screen();
  // The message names g_mouth_a001 although g_mouth_a003 was put on above, and the colour must
  // still show: the name in a colour message need not match the item worn.
  Send("CharacterSetup", "ChangeFeatureColorJson", Entry(109, "g_mouth_a001", "", "HSB(300, 0.900, 0.800)").c_str());
  Frames(1);
  const Image mouth = Screen();
  const ImageDifference mouth_change = Compare(settled, mouth);
  EXPECT_GT(mouth_change.Over(kSlight), 0) << "the mouth colour is on by the first frame";
  // Starts inside out, so the first changed pixel sets all four edges. With no changed pixel the
  // width stays negative and would pass the limits below; the count checked above catches that
  // case.
  Box changed{kWidth, kHeight, -1, -1};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (mouth_change.largest[std::size_t(y) * kWidth + x] > kSlight)
        changed = {std::min(changed.x0, x), std::min(changed.y0, y), std::max(changed.x1, x), std::max(changed.y1, y)};
  EXPECT_LT(changed.x1 - changed.x0, kWidth / 5) << "only the mouth changed";
  EXPECT_LT(changed.y1 - changed.y0, kHeight / 10);

  // An item and, before it lands, a colour: the colour that came later stands.
  Send("CharacterSetup", "ChangeFeatureWithJson", Entry(102, "g_hair_a002", "android/female/hair", kHairA).c_str());
  // No frame runs between the two messages, so the colour arrives while the item is still on its
  // way.
  Send("CharacterSetup", "ChangeFeatureColorJson", Entry(102, "g_hair_a002", "", kHairB).c_str());
  Frames(4);
  const Image later = Screen();
  // Makes the reference by sending the same item with kHairB in the item message itself.
  Send("CharacterSetup", "ChangeFeatureWithJson", Entry(102, "g_hair_a002", "android/female/hair", kHairB).c_str());
  Frames(4);
  WriteForReview("host_editor_later_colour", later);
  EXPECT_LT(ChangedPixels(later, Screen()), kStill) << "the same as the item sent in that colour";
  // If the messages had all been ignored, the two pictures above would be equal as well; this
  // shows that the hair did change.
  EXPECT_GT(ChangedPixels(later, hair), kMoved);
}

TEST_F(CharacterSetupTest, TheSuitViewShowsTheWholeAvatarAndTheLastViewSentStands) {
  // Capturing starts before the engine does, and the console is sent to stderr, so the tags logged
  // for the view messages can be read back at the end.
  testing::internal::CaptureStderr();
  StartAtHome(/*consoleToStderr=*/true);
  OpenEditor();
  Frames(3);
  const Image face = Screen();
  // Both codes are sent while the face view is showing, and the wait gives a camera move time to
  // show if one had started.
  for (const char* code : {"2", ""}) {
    Send("CharacterSetup", "ChangeFeatureView", code);
    Seconds(0.4);
    EXPECT_LT(ChangedPixels(face, Screen()), kStill) << "\"" << code << "\" changes nothing";
  }
  Send("CharacterSetup", "ChangeFeatureView", "1");
  Seconds(0.35);
  const Image suit = Screen();
  WriteForReview("host_editor_suit", suit);
  // The bounds below are strict because a silhouette cut off by the picture's edge would touch row
  // or column 0, or the last one.
  const Box whole = FindLayout(suit, kBackground, FromHsb("HSB(210, 0.45, 0.75)")).silhouette;
  EXPECT_GT(whole.x0, 0);
  EXPECT_GT(whole.y0, 0) << "the head is in the frame";
  EXPECT_LT(whole.x1, kWidth - 1);
  EXPECT_LT(whole.y1, kHeight - 1) << "the feet are in the frame";
  // The 1 m avatar on a root at (0.045, 0.7, 3.5), seen from (0.045, 1.6, 0.4)
  // pitched 20° down with a 50° field: its crown on row 22, its feet on row 137.
  EXPECT_NEAR(whole.y0, 22, 5);
  EXPECT_NEAR(whole.y1, 137, 5);
  // Camera and root share x = 0.045, so the silhouette must be centred across the picture.
  EXPECT_NEAR((whole.x0 + whole.x1) / 2.0, kWidth / 2.0, 4);
  // The face view follows after 0.05 s, well inside the 0.35 s allowed for the move above, so it
  // has to take over from a move still under way.
  Send("CharacterSetup", "ChangeFeatureView", "1");
  Seconds(0.05);
  Send("CharacterSetup", "ChangeFeatureView", "0");
  Seconds(0.4);
  EXPECT_LT(ChangedPixels(face, Screen()), kStill) << "back at the face view";
  Stop();
  // The tag each view message leaves: "2" and "" leave the face view's.
  const std::string console = testing::internal::GetCapturedStderr();
  const std::regex tag(R"(myhomePlayAnimTag==(\w+))");
  std::vector<std::string> tags;
  for (auto it = std::sregex_iterator(console.begin(), console.end(), tag); it != std::sregex_iterator(); ++it)
    tags.push_back((*it)[1]);
  // One tag for each message in the order sent: "2", "", "1", "1", "0".
  EXPECT_THAT(tags, ElementsAre("Feature", "Feature", "Suit", "Suit", "Feature"));
}

TEST_F(CharacterSetupTest, AFingerDraggedAcrossTheAvatarTurnsItAndOneBesideItDoesNot) {
  // Two moves of +50 px: 2 × 50 × 0.1 × -360 × 0.008 = -28.8° about the up axis.
  std::string turned = ReadFile(packaged() + "/scenes/HostEditor.json");
  // Matched as literal text, so the packaged scene must hold exactly this line; the ASSERT stops
  // the test if it is reworded.
  const std::string place = "\"position\": [0.045, 0.63, 1.5],";
  ASSERT_NE(turned.find(place), std::string::npos);
  // The rotation goes in right after the position's comma and brings its own comma, which keeps
  // the JSON valid. The result is a second scene whose avatar already stands where the drag should
  // leave it.
  AddScene("HostEditor Turned", turned.insert(turned.find(place) + place.size(), " \"rotation\": [0, -28.8, 0],"));
  StartAtHome();
  OpenEditor("HostEditor Turned");
  Frames(3);
  const Image expected = Screen();
  OpenEditor();
  Frames(3);
  const Image facing = Screen();
  // The facing and turned pictures must differ by more than 0.5, or the 0.3 limit below could be
  // met without any turn.
  ASSERT_GT(CompareNearby(expected, facing).mean, 0.5) << "the turn shows";

  // Runs a frame after each step so that the two moves are handled separately, and lifts the
  // finger where the last move left it, so lifting adds no turn. A failed ASSERT in here leaves
  // the lambda, not the test.
  const auto drag = [&](glm::vec2 from) {
    ASSERT_EQ(velnari_touch(0, VELNARI_TOUCH_BEGAN, from.x, from.y), 0);
    Frames(1);
    for (int step = 1; step <= 2; ++step) {
      ASSERT_EQ(velnari_touch(0, VELNARI_TOUCH_MOVED, from.x + 50 * step, from.y), 0);
      Frames(1);
    }
    ASSERT_EQ(velnari_touch(0, VELNARI_TOUCH_ENDED, from.x + 100, from.y), 0);
    Frames(2);
  };
  // Touch y grows upwards, so kHeight - 10 is near the top, whereas the rows of a captured picture
  // count from the top down.
  drag({10, kHeight - 10});  // above the head: the ray meets no collider
  EXPECT_LT(CompareNearby(facing, Screen()).mean, 0.1) << "a drag beside the avatar leaves it";
  drag({40, kHeight / 2.0f});  // from the face
  const Image dragged = Screen();
  WriteForReview("host_editor_dragged", dragged);
  EXPECT_LT(CompareNearby(expected, dragged).mean, 0.3) << "turned -28.8° and left there";
  Seconds(0.5);
  EXPECT_LT(CompareNearby(dragged, Screen()).mean, 0.1) << "it does not spring back";
}

TEST_F(CharacterSetupTest, AMessageItCannotUseIsRefusedOnceAndChangesNothing) {
  // The file exists under an item's name, so its case gets past the search for the file and fails
  // on the contents.
  dir().Write("features/broken/g_hair_x", std::string(4096, 'x'));
  const std::string broken = (dir() / "features/broken").string();
  const struct {
    const char* what;
    const char* method;
    std::string text;
  } cases[] = {
      {"empty", "ChangeFeatureWithJson", ""},
      {"no JSON", "ChangeFeatureWithJson", "hair please"},
      {"an array", "ChangeFeatureWithJson", "[102]"},
      {"type 999", "ChangeFeatureWithJson", Entry(999, "g_hair_a001", "android/female/hair", kHairB)},
      {"type as text", "ChangeFeatureWithJson", R"({"type":"hair","name":"g_hair_a001","path":"android/female/hair"})"},
      {"a colour of type 999", "ChangeFeatureColorJson", Entry(999, "", "", kHairB)},
      {"an empty colour", "ChangeFeatureColorJson", ""},
      {"an item missing from its folder", "ChangeFeatureWithJson", Entry(102, "g_hair_zzz", "android/female/hair", kHairB)},
      {"a folder file that is no bundle", "ChangeFeatureWithJson", Entry(102, "g_hair_x", broken, kHairB)},
  };
  StartAtHome();
  OpenEditor();
  Frames(3);
  const Image before = Screen();
  // Throws away what opening the scene reported, so that the first case counts its own errors
  // alone.
  TakeReports();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Send("CharacterSetup", c.method, c.text.c_str());
    // Four frames give a failure found while loading time to be reported, and a second report time
    // to appear if there were one.
    Frames(4);
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_LT(ChangedPixels(before, Screen()), kStill);
  }
  // Single-quoted strings and a bare path key are not strict JSON, and the colour has one HSB
  // value instead of two. Coming after the refusals, it also shows that they did not block later
  // messages.
  Send("CharacterSetup", "ChangeFeatureWithJson",
       "{'type':102, 'name':'g_hair_a001', path:'android/female/hair', 'color':'HSB(120.000, 0.800, 0.700)'}");
  Frames(4);
  EXPECT_THAT(Errors(), IsEmpty()) << "the relaxed form is taken";
  EXPECT_GT(ChangedPixels(before, Screen()), kMoved);
}

TEST_F(CharacterSetupTest, NoDescriptionPathIsToldOnceAndShowsNoAvatar) {
  // Set before the start so that the empty answer is in place when the scene asks for the
  // description.
  vhp_set_answer("_unityGetCharacterJson", "0", "");
  StartAtHome();
  const std::vector<std::string> reports = OpenEditor();
  EXPECT_EQ(std::ranges::count_if(reports, [](const std::string& r) { return r.starts_with("_unityLogError"); }), 1);
  EXPECT_EQ(std::ranges::count(reports, Shown()), 0);
  EXPECT_TRUE(FindLayout(Screen(), kBackground, glm::vec3(0)).silhouette.empty()) << "an even background";
  // With no avatar to put it on, the item must neither fail nor make anything appear.
  Send("CharacterSetup", "ChangeFeatureWithJson", Entry(102, "g_hair_a001", "android/female/hair", kHairB).c_str());
  Frames(3);
  EXPECT_TRUE(FindLayout(Screen(), kBackground, glm::vec3(0)).silhouette.empty()) << "kept, with no avatar to come";
}

// Steps the frames itself instead of calling OpenEditor, because the messages have to go out
// between two of the reports.
TEST_F(CharacterSetupTest, AChangeSentBeforeTheAvatarIsShownEndsAsOneSentAfter) {
  const std::string hair = Entry(102, "g_hair_a001", "android/female/hair", kHairB);
  StartAtHome();
  Send("[Home]", "LoadScene", "HostEditor");
  bool sent = false, shown = false;
  for (int frame = 0; frame < kShowFrames && !shown; ++frame) {
    Frames(1);
    for (const std::string& r : TakeReports()) {
      // Sends on the scene's completion, provided the avatar-shown report has not been read before
      // it. If that moment does not come, sent stays false and the ASSERT below fails.
      if (r == "_loadSceneComplete(\"HostEditor\")" && !shown) {
        Send("CharacterSetup", "ChangeFeatureWithJson", hair.c_str());
        Send("CharacterSetup", "ChangeFeatureView", "1");
        // The views end back at the face, so the picture can be compared with a run that sends no
        // view message.
        Send("CharacterSetup", "ChangeFeatureView", "0");
        sent = true;
      }
      shown = shown || r == Shown();
    }
  }
  ASSERT_TRUE(sent && shown);
  Seconds(0.5);
  const Image early = Screen();
  OpenEditor();
  Frames(3);
  Send("CharacterSetup", "ChangeFeatureWithJson", hair.c_str());
  Seconds(0.5);
  EXPECT_LT(ChangedPixels(early, Screen()), kStill);
}

}  // namespace
}  // namespace velnari_test
