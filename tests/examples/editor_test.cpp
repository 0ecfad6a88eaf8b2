// The editor example as a user plays it: velnari-host serves the kit's
// store, a new female avatar is set up in "Character Setup" (a hair
// downloaded, worn and recoloured, a suit downloaded and worn) and OK hands
// it to the host. The script checks the host's reports when leaving; here
// the run's requests, the files it leaves and what each screen shows where
// the user touched are checked. Its second script makes the contact sheet
// of every panel, with the head tab listing a cell in each state; here
// each cell shows its state's signs. Positions are canvas units, top row
// 0: the screen is the 720 x 1280 the editor is laid out for.

#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "support/golden.h"
#include "support/images.h"
#include "support/picture_checks.h"
#include "support/play_example.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
using ::testing::EndsWith;
using ::testing::HasSubstr;

const fs::path kOut = VELNARI_TEST_EDITOR_OUT;
const fs::path kStore = VELNARI_TEST_STORE;
const fs::path kTranscript = kOut.parent_path() / "editor_transcript.txt";
const fs::path kPanelsOut = VELNARI_TEST_EDITOR_PANELS_OUT;
constexpr int kWidth = 720, kHeight = 1280;

/// The hair list's cells: 128 square from x = 32, 176 apart, the first
/// row from y = 996; g_hair_a001 is the second.
constexpr int kCell = 128, kCellPitch = 176, kCellLeft = 32, kCellTop = 996;
constexpr Box CellBox(int column) {
  return {kCellLeft + column * kCellPitch, kCellTop, kCellLeft + column * kCellPitch + kCell - 1, kCellTop + kCell - 1};
}
/// The clothes panel's first row, 160 below its top, under the clothes rail.
constexpr int kSuitTop = 896;
/// The frame round a selected cell, 4 beyond it: a strip of its top edge
/// away from the corners.
constexpr int kCorner = 16;
constexpr Box FrameTop(int column, int top = kCellTop) {
  return {kCellLeft + column * kCellPitch + kCorner, top - 4, kCellLeft + column * kCellPitch + kCell - kCorner,
          top - 1};
}
/// The swatch the script picks, the sixth of the hair's colour row.
constexpr int kSwatchX = 514, kSwatchY = 930;
/// The avatar's view between the top bar and the panel, and the crown of
/// her hair in the face view.
constexpr Box kAvatarView{0, 120, kWidth - 1, 719};
constexpr Box kCrown{260, 260, 460, 320};
constexpr std::uint8_t kViewBackground[4] = {237, 240, 250, 255};

/// The head tab's cells (no colour row above them): 4 a row, the rows
/// 152 apart.
constexpr int kHeadTop = 896, kRowPitch = 152;
constexpr Box HeadCell(int column, int row) {
  return {kCellLeft + column * kCellPitch, kHeadTop + row * kRowPitch, kCellLeft + column * kCellPitch + kCell - 1,
          kHeadTop + row * kRowPitch + kCell - 1};
}
/// The badges sit in a cell's corners, 4 beyond its sides; the status sign
/// (72) in its middle.
constexpr int kBadge = 48, kSign = 72, kBeyond = 4;
constexpr int kSignMiddle = 20;  // half the side of the sign's middle that is looked at
constexpr Box DownloadBadge(const Box& cell) {
  return {cell.x1 + kBeyond - kBadge + 1, cell.y1 + kBeyond - kBadge + 1, cell.x1 + kBeyond, cell.y1 + kBeyond};
}
constexpr Box LockBadge(const Box& cell) {
  return {cell.x1 + kBeyond - kBadge + 1, cell.y0 - kBeyond, cell.x1 + kBeyond, cell.y0 - kBeyond + kBadge - 1};
}
/// The middle of the status sign, and its left or right half down to where
/// the download badge begins.
constexpr Box StatusSign(const Box& cell) {
  const int cx = (cell.x0 + cell.x1 + 1) / 2, cy = (cell.y0 + cell.y1 + 1) / 2;
  return {cx - kSignMiddle, cy - kSignMiddle, cx + kSignMiddle, cy + kSignMiddle};
}
constexpr Box SignHalf(const Box& cell, bool right) {
  const int cx = (cell.x0 + cell.x1 + 1) / 2, cy = (cell.y0 + cell.y1 + 1) / 2;
  const int bottom = DownloadBadge(cell).y0 - 1;
  return right ? Box{cx + 1, cy - kSign / 2, cx + kSign / 2, bottom}
               : Box{cx - kSign / 2, cy - kSign / 2, cx - 1, bottom};
}

constexpr int kOther = 40;   // a channel's change that is another picture, not noise
constexpr int kSeen = 1500;  // fewer changed pixels than this is no change an eye sees
/// Pixels of a kind in a badge's, a ring's or a frame's place: a shown
/// badge has about 1000 pink (a lock badge 900 dark), a half ring 300 and a
/// frame's strip 380; a few stray ones are edges of the icon below.
constexpr int kBadgeShown = 400, kLockShown = 600, kRingShown = 150, kFrameShown = 100, kNone = 20, kIconEdges = 200;
/// How much darker an icon is once untinted, and a status sign over it.
constexpr float kUntinted = 0.05f, kSignDarker = 0.2f;
/// How near a swatch as drawn lies to the colour it stores (8-bit rounding).
constexpr float kSameColour = 0.02f;

class EditorExample : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    played_ = PlayExampleWithTranscript(VELNARI_TEST_HOST, VELNARI_TEST_EDITOR_SCRIPT, kOut, kTranscript);
  }
  void SetUp() override { ASSERT_TRUE(played_) << "velnari-host did not play the editor example; see " << kTranscript; }
  static Image Load(const std::string& file) {
    Image image = ReadPng(kOut / "editor" / file);
    EXPECT_EQ(image.width, kWidth);
    EXPECT_EQ(image.height, kHeight);
    return image;
  }
  static bool played_;
};
bool EditorExample::played_ = false;

std::string Transcript() {
  std::ifstream in(kTranscript);
  return {std::istreambuf_iterator<char>(in), {}};
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

glm::vec3 MeanIn(const Image& image, const Box& box) {
  glm::vec3 sum{0};
  for (int y = box.y0; y <= box.y1; ++y)
    for (int x = box.x0; x <= box.x1; ++x) sum += Rgb(image.at(x, y));
  return sum / float((box.x1 - box.x0 + 1) * (box.y1 - box.y0 + 1));
}

float Luminance(glm::vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

/// Pixels of the editor's pink (download badge, selection frame) in `box`.
int PinkIn(const Image& image, const Box& box) {
  int n = 0;
  for (int y = box.y0; y <= box.y1; ++y)
    for (int x = box.x0; x <= box.x1; ++x) {
      const glm::vec3 c = Rgb(image.at(x, y));
      n += c.r > 0.85f && c.g < 0.6f && c.b < 0.7f;
    }
  return n;
}

/// How many pixels of `box` differ between the two pictures by more than kOther.
int ChangedIn(const Image& a, const Image& b, const Box& box) {
  return Compare(Crop(a, box), Crop(b, box)).Over(kOther);
}

TEST_F(EditorExample, EachItemIsFetchedOnceAndOkSavesTheAvatarWithThem) {
  const std::string run = Transcript();
  EXPECT_EQ(Count(run, "server: GET /items/android/female/hair/g_hair_a001 -> 200"), 1) << run;
  EXPECT_EQ(Count(run, "server: GET /items/android/female/suit/g_a001.zip -> 200"), 1) << run;
  EXPECT_EQ(Count(run, "server: GET /items/"), 2) << "nothing else is downloaded, the built-ins least of all";
  EXPECT_THAT(run, HasSubstr("host: _unityCallbacFeatureIsChanged(\"1\", \"{"));
  for (const char* untoward : {"_unityLogError", "_toast", "_unityFeatureInvariant"})
    EXPECT_EQ(run.find(untoward), std::string::npos) << untoward;

  // The hair under its save name, whole; the suit's zip unpacked into its
  // folder and gone; no temporary file left.
  const fs::path features = kOut / "features";
  std::set<std::string> fetched;
  static const std::regex kSaveName("(g_hair_a001|g_a001)_-?[0-9]+");
  for (const auto& entry : fs::directory_iterator(features)) {
    const std::string name = entry.path().filename().string();
    EXPECT_FALSE(name.ends_with(".zip")) << name;
    if (!std::regex_match(name, kSaveName)) continue;
    fetched.insert(name.substr(0, name.rfind('_')));
    if (entry.is_directory()) {
      for (const char* part : {"_tops", "_bottoms", "_shoes", "_body_all"})
        EXPECT_TRUE(fs::is_regular_file(entry.path() / (std::string("g_a001") + part))) << part;
    } else {
      EXPECT_EQ(fs::file_size(entry.path()), fs::file_size(kStore / "android/female/hair/g_hair_a001"));
    }
  }
  EXPECT_THAT(fetched, ::testing::ElementsAre("g_a001", "g_hair_a001"));
  EXPECT_TRUE(fs::is_empty(features / "temp"));

  const auto profile = nlohmann::ordered_json::parse(std::ifstream(kOut / "user" / "Character.json"));
  EXPECT_THAT(profile.value("femalehaircut", ""), EndsWith("/items/android/female/hair/g_hair_a001,g_hair_a001"));
  EXPECT_THAT(profile.value("femalesuit", ""), EndsWith("/items/android/female/suit/g_a001.zip,g_a001"));
}

TEST_F(EditorExample, TheStoredHairColourIsTheSwatchUnderTheFinger) {
  const auto profile = nlohmann::ordered_json::parse(std::ifstream(kOut / "user" / "Character.json"));
  const std::string stored = profile.value("femalehaircutcolor", "");
  float r = 0, g = 0, b = 0, a = 0;
  ASSERT_EQ(std::sscanf(stored.c_str(), "RGBA(%f, %f, %f, %f)", &r, &g, &b, &a), 4) << stored;
  const glm::vec3 swatch = Rgb(Load("hair-colour.png").at(kSwatchX, kSwatchY));
  EXPECT_LT(glm::length(swatch - glm::vec3(r, g, b)), kSameColour)
      << Text(swatch) << " under the finger, " << stored << " stored";
}

TEST_F(EditorExample, TheDragSelectsNothingAndTheListRestsInsideItsBounds) {
  const ImageDifference d = Compare(Load("hair-panel.png"), Load("hair-scrolled.png"));
  EXPECT_EQ(d.max, 0) << "the list springs back to where it was, and no cell was switched on";
}

TEST_F(EditorExample, TheDownloadRingsThenWhitensTheIconAndTheCellDressesTheAvatar) {
  const Image panel = Load("hair-panel.png"), downloading = Load("hair-downloading.png");
  const Image downloaded = Load("hair-downloaded.png"), worn = Load("hair-worn.png");
  EXPECT_GT(PinkIn(panel, DownloadBadge(CellBox(1))), kBadgeShown) << "g_hair_a001 offers its download";
  EXPECT_LT(Luminance(MeanIn(downloading, StatusSign(CellBox(1)))),
            Luminance(MeanIn(panel, StatusSign(CellBox(1)))) - kSignDarker)
      << "the dark status sign shows while it downloads";
  EXPECT_LT(PinkIn(downloaded, DownloadBadge(CellBox(1))), kNone)
      << "no download button once it is in the feature folder";
  EXPECT_LT(Luminance(MeanIn(downloaded, CellBox(1))), Luminance(MeanIn(panel, CellBox(1))) - kUntinted)
      << "the icon is no longer tinted";
  EXPECT_EQ(ChangedIn(panel, downloaded, kAvatarView), 0) << "a download dresses nobody";

  EXPECT_GT(ChangedIn(downloaded, worn, kAvatarView), kSeen) << "the tapped cell's hair is worn";
  EXPECT_GT(PinkIn(worn, FrameTop(1)), kFrameShown) << "the worn cell is marked";
  EXPECT_LT(PinkIn(worn, FrameTop(0)), kNone) << "and the built-in's mark is gone";
}

// The scene's swatch preview puts the picked colour on the worn hair at once.
TEST_F(EditorExample, TheHairTakesThePickedColourAtOnce) {
  const glm::vec3 swatch = Rgb(Load("hair-colour.png").at(kSwatchX, kSwatchY));
  const float before = glm::length(MeanIn(Load("hair-worn.png"), kCrown) - swatch);
  const float after = glm::length(MeanIn(Load("hair-colour.png"), kCrown) - swatch);
  EXPECT_LT(after, before / 2) << "the crown moves toward " << Text(swatch);
}

TEST_F(EditorExample, TheClothesPanelShowsTheWholeAvatarAndTheSuitDressesIt) {
  const Image clothes = Load("clothes.png"), suit = Load("suit-worn.png");
  for (const Image* shot : {&clothes, &suit}) {
    const Box avatar = Covered(Crop(*shot, kAvatarView), kViewBackground);
    ASSERT_FALSE(avatar.empty());
    EXPECT_GT(avatar.y0, 0);
    EXPECT_LT(avatar.y1, kAvatarView.y1 - kAvatarView.y0) << "the feet stand above the panel";
    EXPECT_GT(avatar.x0, 0);
    EXPECT_LT(avatar.x1, kWidth - 1);
  }
  EXPECT_GT(ChangedIn(clothes, suit, kAvatarView), kSeen) << "g_a001 is worn";
  EXPECT_GT(PinkIn(suit, FrameTop(1, kSuitTop)), kFrameShown) << "and its cell marked";
}

/// Pixels of the dark badge and sign discs in `box`.
int DarkIn(const Image& image, const Box& box) {
  int n = 0;
  for (int y = box.y0; y <= box.y1; ++y)
    for (int x = box.x0; x <= box.x1; ++x) n += Luminance(Rgb(image.at(x, y))) < 0.3f;
  return n;
}

class EditorPanels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    played_ = PlayExample(VELNARI_TEST_HOST, VELNARI_TEST_EDITOR_PANELS_SCRIPT, kPanelsOut);
  }
  void SetUp() override {
    ASSERT_TRUE(played_) << "velnari-host did not play the editor's panels script; play it by hand to see why";
  }
  static bool played_;
};
bool EditorPanels::played_ = false;

TEST_F(EditorPanels, EachCellShowsItsStateAndTheSheetTilesEveryPanel) {
  const Image cells = ReadPng(kPanelsOut / "panels" / "cell-states.png");
  // In the list's order: an icon that never came, a download button, a
  // download stalled at half, one done, one refused, a locked item.
  const Box pending = HeadCell(0, 0), offered = HeadCell(1, 0), half = HeadCell(2, 0), done = HeadCell(3, 0);
  const Box refused = HeadCell(0, 1), locked = HeadCell(1, 1);
  EXPECT_LT(PinkIn(cells, DownloadBadge(pending)), kNone) << "no button while the placeholder shows";
  for (const Box& cell : {offered, half, refused, locked})
    EXPECT_GT(PinkIn(cells, DownloadBadge(cell)), kBadgeShown) << "a button at x " << cell.x0 << ", y " << cell.y0;
  EXPECT_LT(PinkIn(cells, DownloadBadge(done)), kNone) << "none once downloaded";
  EXPECT_GT(PinkIn(cells, SignHalf(half, true)), kRingShown) << "the ring fills clockwise from the top";
  EXPECT_LT(PinkIn(cells, SignHalf(half, false)), kNone) << "to half way";
  const float bare = Luminance(MeanIn(cells, StatusSign(offered)));
  for (const Box& cell : {half, refused})
    EXPECT_LT(Luminance(MeanIn(cells, StatusSign(cell))), bare - kSignDarker)
        << "the status sign at x " << cell.x0 << ", y " << cell.y0;
  EXPECT_LT(PinkIn(cells, SignHalf(refused, true)) + PinkIn(cells, SignHalf(refused, false)), kNone)
      << "the retry sign has no ring";
  EXPECT_GT(DarkIn(cells, LockBadge(locked)), kLockShown) << "the lock button";
  for (const Box& cell : {pending, offered, half, done, refused})
    EXPECT_LT(DarkIn(cells, LockBadge(cell)), kIconEdges) << "no lock at x " << cell.x0 << ", y " << cell.y0;

  // 22 screens of 720 x 1280, six to a row of 640-pixel tiles.
  const Image sheet = ReadPng(kPanelsOut / "editor-panels.png");
  EXPECT_EQ(sheet.width, 6 * 540);
  EXPECT_EQ(sheet.height, 4 * 510);
}

}  // namespace
}  // namespace velnari_test
