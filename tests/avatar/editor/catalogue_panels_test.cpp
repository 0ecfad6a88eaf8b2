// The editor's catalogue panels in "Character Setup" through the C
// interface, as a host drives them, against the loopback catalogue server
// over the kit's store: the lists and their caches, the cells a tap
// downloads and wears, the colour rows, the locks and the retry button.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "catalogue_api.h"
#include "catalogue_server.h"
#include "support/golden.h"
#include "support/host_session.h"
#include "support/prefs_store.h"
#include "support/version_checked.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Json = nlohmann::ordered_json;

const fs::path kContent = VELNARI_TEST_CONTENT_DIR;
constexpr int kColdStartFrames = 15;
constexpr double kSceneSeconds = 0.5;
constexpr auto kQuiet = std::chrono::milliseconds(150);
constexpr int kWidth = 360, kHeight = 640;
/// Pixels a canvas unit: the scenes lay out 720 x 1280.
constexpr float kUnit = kHeight / 1280.0f;

/// A point in canvas units from the bottom left, and the same in pixels.
struct Point {
  float x, y;
};
constexpr Point Px(Point canvas) { return {canvas.x * kUnit, canvas.y * kUnit}; }

/// The tab strip's tabs in the order they show for a female profile (the
/// beard's is hidden), 120 units wide and 50 apart from x = 20.
constexpr const char* kFemaleTabs[] = {"head",    "haircut", "eyebrow", "eyeball",  "eyeshape",
                                       "eyelash", "glass",   "mouth",   "eyemakeup", "skincolor"};
int TabIndex(const std::string& kind) {
  int i = 0;
  while (kFemaleTabs[i] != kind) ++i;
  return i;
}

/// Where a list's first row begins, canvas units above the panel's foot:
/// below a colour row, in a panel without one, and on the clothes panel.
constexpr float kUnderColours = 300, kWholePanel = 400, kSuits = 400;
/// The centre of cell `index` of a list whose first row begins at `top`:
/// cells 128 square, four a row, 48 apart from x = 32, rows 24 apart.
Point Cell(int index, float top) {
  const int column = index % 4, row = index / 4;
  return Px({96 + 176.0f * column, top - 16 - 64 - 152.0f * row});
}
/// A cell's download and lock badges, at its lower and upper right corners.
Point DownloadBadge(int index, float top) {
  const Point c = Cell(index, top);
  return {c.x + 44 * kUnit, c.y - 44 * kUnit};
}
Point LockBadge(int index, float top) {
  const Point c = Cell(index, top);
  return {c.x + 44 * kUnit, c.y + 44 * kUnit};
}
/// The first swatch of a panel's colour row; the second, which in a panel
/// without a row is the gap between its first two cells; the retry sign.
constexpr Point kFirstSwatch = Px({64, 350});
constexpr Point kSecondSwatch = Px({170, 350});
constexpr Point kRetrySign = Px({360, 246});
/// Within a badge's ring, beside the sign it holds; within the retry sign's ring.
constexpr float kBadgeRing = 9;
constexpr int kBadgeReach = 2, kRetryReach = 22;
constexpr Point kOk = Px({650, 1220});
/// The avatar's face on the screen: its cheek, and a box round it (rows from the top).
constexpr Point kCheek = {140, 385};
constexpr Box kFace{120, 230, 240, 290};

/// The feature or clothes panel of a screen, without the avatar (it blinks).
Image Panel(const Image& screen) { return Crop(screen, {0, kHeight - int(560 * kUnit), kWidth - 1, kHeight - 1}); }

bool IsWhite(const std::uint8_t* p) { return p[0] > 250 && p[1] > 250 && p[2] > 250; }
bool IsDark(const std::uint8_t* p) { return p[0] < 140 && p[1] < 140 && p[2] < 160; }
bool Near(const std::uint8_t* p, int r, int g, int b, int within = 6) {
  return std::abs(p[0] - r) <= within && std::abs(p[1] - g) <= within && std::abs(p[2] - b) <= within;
}
/// Whether a pixel within `reach` of `at` (pixels from the bottom left) holds.
template <class Test>
bool AnyNear(const Image& screen, Point at, int reach, Test test) {
  for (int y = int(at.y) - reach; y <= int(at.y) + reach; ++y)
    for (int x = int(at.x) - reach; x <= int(at.x) + reach; ++x)
      if (x >= 0 && y >= 0 && x < screen.width && y < screen.height && test(screen.at(x, screen.height - 1 - y)))
        return true;
  return false;
}
/// The lock badge: its white padlock inside a dark ring.
bool LockShown(const Image& screen, Point badge) {
  return IsWhite(screen.at(int(badge.x), kHeight - 1 - int(badge.y))) &&
         AnyNear(screen, {badge.x - kBadgeRing, badge.y}, kBadgeReach, IsDark);
}
/// The accent of the selection frame and the download badge.
bool AccentNear(const Image& screen, Point at, int reach = kBadgeReach) {
  return AnyNear(screen, at, reach, [](const std::uint8_t* p) { return Near(p, 250, 115, 140, 20); });
}

class CataloguePanels : public HostTest {
 protected:
  CataloguePanels() : server_(Serving()) {
    fs::create_directories(features());
    for (const fs::directory_entry& entry : fs::directory_iterator(kContent / "store"))
      if (entry.path().filename() != "android") fs::create_symlink(entry.path(), features() / entry.path().filename());
    vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, features().c_str());
    vhp_set_answer("_getRootUrl", nullptr, server_.root().c_str());
    vhp_set_answer("_getKivIsInstall", nullptr, "0");
    vhp_set_answer("_getFriendsCount", nullptr, "2");
    vhp_set_answer("_getAppCurrentVersion", nullptr, "1.9");
    // The catalogue, unless a case answers a kind itself or holds the replies back.
    server_.AddRoute("/v1/", [this](const catalogue::Asked& asked) {
      std::unique_lock lock(mutex_);
      released_.wait(lock, [&] { return !holding_; });
      const std::string type = FieldOf(asked.fields, "type");
      if (asked.rest == "get_body_list_info" && answers_.contains(type)) {
        catalogue::Answer answer;
        answer.type = "application/json";
        answer.body = answers_.at(type);
        return answer;
      }
      return catalogue::CatalogueAnswer(asked, Items(), server_.root(), false);
    });
  }
  ~CataloguePanels() override {
    Release();
    Stop();
  }

  static const std::vector<catalogue::ListedItem>& Items() {
    static const std::vector<catalogue::ListedItem> items = catalogue::ListStore(kContent / "store");
    return items;
  }
  static std::string FieldOf(const catalogue::Fields& fields, const std::string& name) {
    for (const auto& [key, value] : fields)
      if (key == name) return value;
    return "";
  }
  /// The catalogue's data for a female profile's `type` (of `path`).
  Json Data(const std::string& type, const std::string& path = "get_body_list_info") const {
    const catalogue::Asked asked{"POST", path, {{"type", type}, {"sex", "2"}}};
    return Json::parse(catalogue::CatalogueAnswer(asked, Items(), server_.root(), false).body)["data"];
  }
  /// From now on the server answers `type`'s list with `body`.
  void Answer(const std::string& type, const std::string& body) {
    std::lock_guard lock(mutex_);
    answers_[type] = body;
  }
  static std::string Envelope(const Json& data) { return Json{{"code", 200}, {"data", data}, {"err_msg", ""}}.dump(); }
  /// Holds the server's API replies back until Release.
  void Hold() {
    std::lock_guard lock(mutex_);
    holding_ = true;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      holding_ = false;
    }
    released_.notify_all();
  }
  std::size_t Asked(const std::string& type) const {
    std::size_t count = 0;
    for (const auto& r : server_.log())
      count += r.path == "/v1/get_body_list_info" && FieldOf(r.fields, "type") == type;
    return count;
  }
  std::size_t ItemDownloads() const {
    std::size_t count = 0;
    for (const auto& r : server_.log()) count += r.path.find("/items/") != std::string::npos;
    return count;
  }
  fs::path Cache(const std::string& kind) const { return persistent() / ("female" + kind + "jsonData.json"); }

  static catalogue::ServerOptions Serving() {
    catalogue::ServerOptions options = catalogue::ServerOptions::Serving(kContent / "store");
    options.icons = kContent / "icons";
    return options;
  }

  fs::path features() const { return dir() / "features"; }
  fs::path persistent() const { return dir() / "persistent"; }

  /// Starts the engine and opens the editor for a new avatar of `sex`
  /// ("Female" or "Male"), as the sex screen does.
  void OpenEditor(const std::string& sex = "Female") {
    Start(nlohmann::json({{"screen_width", kWidth}, {"screen_height", kHeight}, {"console_log", true}}).dump());
    Frames(kColdStartFrames);
    ASSERT_TRUE(FramesUntil([&] { return VersionChecked(server_); }));
    Send("[Home]", "LoadScene", "Sex Selection");
    Seconds(kSceneSeconds);
    Send("Sex Selection", ("OnClick" + sex).c_str());
    Seconds(kSceneSeconds);
    Settle();
  }
  void Tap(Point at) { HostTest::Tap(at.x, at.y); }
  /// Frames until the server has answered everything and has heard
  /// nothing new for kQuiet of wall time, and a few frames more.
  void Settle() {
    std::size_t seen = 0;
    auto since = std::chrono::steady_clock::now();
    ASSERT_TRUE(FramesUntil([&] {
      const auto log = server_.log();
      const bool answered = std::all_of(log.begin(), log.end(), [](const auto& r) { return r.status != 0; });
      if (log.size() != seen || !answered) {
        seen = log.size();
        since = std::chrono::steady_clock::now();
      }
      return std::chrono::steady_clock::now() - since > kQuiet;
    }));
    Frames(3);
  }
  Image Screen() { return ReadScreen(kWidth, kHeight); }
  static const std::uint8_t* At(const Image& screen, Point at) {
    return screen.at(int(at.x), kHeight - 1 - int(at.y));
  }
  /// Drags the tab strip until `kind`'s tab shows, holding still before
  /// lifting so the strip does not glide on, and taps the tab.
  void ShowTab(const std::string& kind) {
    const int i = TabIndex(kind);
    const float shift = i < 4 ? 0 : 170.0f * (i - 3);
    const Point from = Px({600, 470});
    if (shift > 0) {
      constexpr int kSteps = 12, kHold = 40;
      ASSERT_EQ(velnari_touch(0, VELNARI_TOUCH_BEGAN, from.x, from.y), 0);
      Frames(1);
      for (int step = 1; step <= kSteps; ++step) {
        ASSERT_EQ(velnari_touch(0, VELNARI_TOUCH_MOVED, from.x - shift * kUnit * step / kSteps, from.y), 0);
        Frames(1);
      }
      Frames(kHold);
      ASSERT_EQ(velnari_touch(0, VELNARI_TOUCH_ENDED, from.x - shift * kUnit, from.y), 0);
      Frames(2);
    }
    Tap(Px({20 + 170.0f * i - shift + 60, 470}));
    Settle();
  }
  /// One of the first four tabs.
  static Point Tab(const std::string& kind) { return Px({20 + 170.0f * TabIndex(kind) + 60, 470}); }
  /// The preference text of `key`, "" without one.
  std::string Stored(const std::string& key) const { return store_.Get(key).value_or(""); }

  PrefsStore store_{dir() / "persistent" / "preferences.sqlite"};

  catalogue::CatalogueServer server_;

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool holding_ = false;
  std::map<std::string, std::string> answers_;
};

TEST_F(CataloguePanels, OfflineWithoutCacheOnlyTheRetryButtonShowsAndRetryingOnlineListsAndCaches) {
  Start(nlohmann::json({{"screen_width", kWidth}, {"screen_height", kHeight}}).dump());
  Frames(kColdStartFrames);
  ASSERT_TRUE(FramesUntil([&] { return VersionChecked(server_); }));
  ASSERT_EQ(velnari_set_reachability(VELNARI_REACHABILITY_NONE), 0);
  server_.ClearLog();
  Send("[Home]", "LoadScene", "Sex Selection");
  Seconds(kSceneSeconds);
  Send("Sex Selection", "OnClickFemale");
  Seconds(kSceneSeconds);
  Image offline = Screen();
  WriteForReview("panels_offline", offline);
  EXPECT_TRUE(AnyNear(offline, kRetrySign, kRetryReach, IsDark)) << "the retry sign shows";
  EXPECT_TRUE(IsWhite(At(offline, Cell(0, kWholePanel)))) << "no cell without a list";
  EXPECT_TRUE(server_.log().empty()) << "nothing goes out offline";
  EXPECT_FALSE(fs::exists(Cache("head")));

  // A tap on retry while still offline only tells the user.
  Tap(kRetrySign);
  EXPECT_THAT(TakeReports(), ::testing::Contains("_toast(\"Network disconnected.Check your network.\")"));
  ASSERT_EQ(velnari_set_reachability(VELNARI_REACHABILITY_LOCAL_NETWORK), 0);
  Tap(kRetrySign);
  Settle();
  const Image online = Screen();
  EXPECT_FALSE(AnyNear(online, kRetrySign, kRetryReach, IsDark)) << "the retry button is gone";
  EXPECT_FALSE(IsWhite(At(online, Cell(0, kWholePanel)))) << "the built-in head";
  EXPECT_FALSE(IsWhite(At(online, Cell(1, kWholePanel)))) << "the store's other head";
  EXPECT_EQ(Asked("head"), 1u);
  // The cache is the reply's data as the server sent it, compact UTF-8.
  const std::string cached = ReadFile(Cache("head"));
  EXPECT_EQ(cached, Data("head").dump());
  EXPECT_EQ(cached.front(), '{') << "no byte-order mark";
}

TEST_F(CataloguePanels, ACacheShowsAtOnceAndTheReplyThenReplacesItsCellsAndTheCache) {
  // The last visit cached one hair: the built-in.
  Json last = Data("haircut");
  last["info"] = Json::array({last["info"][0]});
  dir().Write("persistent/femalehaircutjsonData.json", last.dump());
  OpenEditor();
  Hold();
  Tap(Tab("haircut"));
  Frames(5);
  const Image cachedScreen = Screen();
  WriteForReview("panels_hair_cached", cachedScreen);
  EXPECT_FALSE(IsWhite(At(cachedScreen, Cell(0, kUnderColours)))) << "the cached cell shows before the reply";
  EXPECT_TRUE(IsWhite(At(cachedScreen, Cell(1, kUnderColours))));
  EXPECT_EQ(ReadFile(Cache("haircut")), last.dump());

  Release();
  Settle();
  const Image replied = Screen();
  WriteForReview("panels_hair", replied);
  EXPECT_FALSE(IsWhite(At(replied, Cell(1, kUnderColours)))) << "the reply's second hair";
  EXPECT_FALSE(IsWhite(At(replied, Cell(2, kUnderColours))));
  EXPECT_TRUE(IsWhite(At(replied, Cell(3, kUnderColours)))) << "three hairs, no more";
  EXPECT_EQ(ReadFile(Cache("haircut")), Data("haircut").dump());
  EXPECT_TRUE(MatchesGolden("panels_hair", Panel(replied)));
}

TEST_F(CataloguePanels, AHiddenPanelStillTakesItsReplyAndOneThatIsGoneDropsIt) {
  OpenEditor();
  Hold();
  Tap(Tab("haircut"));
  Frames(3);
  Tap(Tab("head"));
  Release();
  Settle();
  EXPECT_EQ(ReadFile(Cache("haircut")), Data("haircut").dump()) << "the hidden panel took its reply";
  Tap(Tab("haircut"));
  Settle();
  EXPECT_FALSE(IsWhite(At(Screen(), Cell(2, kUnderColours)))) << "built from the list it holds";
  EXPECT_EQ(Asked("haircut"), 1u);

  // The eyebrows' reply comes after the scene is gone: nobody takes it.
  Hold();
  Tap(Tab("eyebrow"));
  Frames(3);
  Send("[Home]", "LoadScene", "Sex Selection");
  Seconds(kSceneSeconds);
  Release();
  Settle();
  EXPECT_EQ(Asked("eyebrow"), 1u);
  EXPECT_FALSE(fs::exists(Cache("eyebrow")));
}

TEST_F(CataloguePanels, TheWornBuiltInIsMarkedWithoutBeingPutOnAgainAndADownloadedHairIsWornAndRecoloured) {
  testing::internal::CaptureStderr();
  OpenEditor();
  ShowTab("haircut");
  const std::string console = testing::internal::GetCapturedStderr();
  const Image before = Screen();
  // The stored "g_hair_a000" marks its cell: the frame round it, no new assembly of the hair.
  EXPECT_TRUE(AccentNear(before, {Cell(0, kUnderColours).x - 64 * kUnit, Cell(0, kUnderColours).y}, 3))
      << "the selection frame";
  EXPECT_FALSE(AccentNear(before, {Cell(1, kUnderColours).x - 64 * kUnit, Cell(1, kUnderColours).y}, 3));
  std::size_t applied = 0;
  for (std::size_t at = console.find("assetType => haircut"); at != std::string::npos;
       at = console.find("assetType => haircut", at + 1))
    ++applied;
  EXPECT_EQ(applied, 1u) << "only the avatar's own assembly put the hair on";
  EXPECT_TRUE(Near(At(before, kFirstSwatch), 100, 69, 48)) << "the stored brown's swatch leads the row";

  // The second hair: downloaded by its badge, then worn by a tap.
  const std::string item = Data("haircut")["info"][1]["download_url_all"].get<std::string>() + ",g_hair_a001";
  Tap(DownloadBadge(1, kUnderColours));
  Settle();
  EXPECT_EQ(ItemDownloads(), 1u);
  Tap(Cell(1, kUnderColours));
  Frames(2);
  const Image worn = Screen();
  WriteForReview("panels_hair_worn", worn);
  EXPECT_GT(Compare(before, worn).Over(40), 2000) << "the new hair is on by the second frame";
  EXPECT_EQ(Stored("femalehaircut"), item);

  // A swatch recolours the worn hair at once and is stored.
  Tap({kFirstSwatch.x + 6 * 90 * kUnit, kFirstSwatch.y});
  const Image recoloured = Screen();
  WriteForReview("panels_hair_colour", recoloured);
  EXPECT_GT(Compare(worn, recoloured).Over(40), 2000) << "the hair took the colour";
  EXPECT_EQ(Stored("femalehaircutcolor"), "RGBA(0.769, 0.314, 0.235, 1.000)");

  // The built-in again: worn at once, without a download.
  Tap(Cell(0, kUnderColours));
  Frames(2);
  EXPECT_EQ(Stored("femalehaircut"), "g_hair_a000");
  EXPECT_EQ(ItemDownloads(), 1u);
}

TEST_F(CataloguePanels, ASuitIsDownloadedUnzippedAndWornOnTheClothesPanel) {
  OpenEditor();
  Tap(kOk);
  Settle();
  const Image before = Screen();
  const Json suit = Data("suit", "get_suit_list_info")["info"][1];
  const std::string name = suit["res_name"];
  Tap(DownloadBadge(1, kSuits));
  Settle();
  ASSERT_TRUE(FramesUntil([&] { return !AccentNear(Screen(), DownloadBadge(1, kSuits)); })) << "the badge goes";
  std::vector<std::string> saved;
  for (const fs::directory_entry& entry : fs::directory_iterator(features()))
    if (entry.path().filename().string().starts_with(name + "_")) saved.push_back(entry.path().filename().string());
  ASSERT_EQ(saved.size(), 1u) << "the unzipped folder, and no zip";
  EXPECT_TRUE(fs::is_directory(features() / saved[0]));
  Tap(Cell(1, kSuits));
  Frames(3);
  const Image worn = Screen();
  WriteForReview("panels_suit_worn", worn);
  EXPECT_GT(Compare(before, worn).Over(40), 2000) << "the avatar wears the new suit";
  EXPECT_EQ(Stored("femalesuit"), suit["download_url_all"].get<std::string>() + "," + name);
}

TEST_F(CataloguePanels, TheColourRowShowsForHairNeverForHeadsAndForGlassesOnlyWithTheirFlag) {
  OpenEditor();
  EXPECT_TRUE(IsWhite(At(Screen(), kSecondSwatch))) << "no colour row on the head tab";
  ShowTab("haircut");
  EXPECT_TRUE(Near(At(Screen(), kSecondSwatch), 20, 20, 24)) << "the hair's second colour";
  ShowTab("glass");
  const Image glasses = Screen();
  WriteForReview("panels_glass", glasses);
  EXPECT_TRUE(IsWhite(At(glasses, kSecondSwatch))) << "the worn built-in glasses never show it";
  // A tap on the other glasses shows the row even before they are downloaded; the built-in hides it again.
  Tap(Cell(1, kUnderColours));
  EXPECT_TRUE(Near(At(Screen(), kSecondSwatch), 120, 80, 50)) << "the glasses' second colour";
  Tap(Cell(0, kUnderColours));
  EXPECT_TRUE(IsWhite(At(Screen(), kSecondSwatch)));
}

TEST_F(CataloguePanels, ALockedCellTellsTheHostAndTheLockLiftsWhenTheHostSaysSo) {
  OpenEditor();
  ShowTab("glass");
  const Image locked = Screen();
  EXPECT_TRUE(LockShown(locked, LockBadge(1, kUnderColours))) << "g_glasses_a001 needs the companion app";
  EXPECT_FALSE(LockShown(locked, LockBadge(0, kUnderColours)));
  TakeReports();
  Tap(LockBadge(1, kUnderColours));
  EXPECT_THAT(TakeReports(), ::testing::Contains("_unityFeatureItemLockToNative(\"glass\", \"1\")"));

  // Nothing changed for the host yet: the cells stay.
  Send("Top bar", "UpdateCurrentFeatureData");
  Frames(2);
  EXPECT_TRUE(LockShown(Screen(), LockBadge(1, kUnderColours)));
  vhp_set_answer("_getKivIsInstall", nullptr, "1");
  Send("Top bar", "UpdateCurrentFeatureData");
  Settle();
  const Image unlocked = Screen();
  WriteForReview("panels_glass_unlocked", unlocked);
  EXPECT_FALSE(LockShown(unlocked, LockBadge(1, kUnderColours))) << "the cells came back unlocked";
  EXPECT_FALSE(IsWhite(At(unlocked, Cell(1, kUnderColours))));

  // On the clothes panel the feature message changes nothing.
  Tap(kOk);
  Settle();
  const Image clothes = Screen();
  WriteForReview("panels_suits", clothes);
  const std::size_t asked = server_.log().size();
  vhp_set_answer("_getKivIsInstall", nullptr, "0");
  Send("Top bar", "UpdateCurrentFeatureData");
  Frames(3);
  EXPECT_LT(Compare(Panel(clothes), Panel(Screen())).Over(8), 10);
  EXPECT_EQ(server_.log().size(), asked);
}

TEST_F(CataloguePanels, ASuitForFriendsIsFreedWhenTheHostsFriendCountReachesItsLock) {
  OpenEditor("Male");
  Tap(kOk);
  Settle();
  // b_a021: "lock_type" "2", "lock_status" "3"; the host has 2 friends.
  EXPECT_TRUE(LockShown(Screen(), LockBadge(1, kSuits)));
  TakeReports();
  Tap(LockBadge(1, kSuits));
  EXPECT_THAT(TakeReports(), ::testing::Contains("_unityFeatureItemLockToNative(\"suit\", \"2\")"));
  vhp_set_answer("_getFriendsCount", nullptr, "3");
  Send("Top bar", "UpdateCurrentSuitData");
  Settle();
  WriteForReview("panels_suits_male", Screen());
  EXPECT_FALSE(LockShown(Screen(), LockBadge(1, kSuits))) << "three friends free it";
}

TEST_F(CataloguePanels, ADragStartingOnACellScrollsSelectingNothingAndTheListRestsInsideItsBounds) {
  OpenEditor();
  ShowTab("haircut");
  const Image before = Screen();
  const std::string stored = Stored("femalehaircut");
  const Point from = Cell(1, kUnderColours);
  ASSERT_EQ(velnari_touch(0, VELNARI_TOUCH_BEGAN, from.x, from.y), 0);
  Frames(1);
  for (int step = 1; step <= 10; ++step) {
    ASSERT_EQ(velnari_touch(0, VELNARI_TOUCH_MOVED, from.x, from.y + 8.0f * step), 0);
    Frames(1);
  }
  const Image dragged = Screen();
  EXPECT_GT(Compare(Panel(before), Panel(dragged)).Over(40), 1000) << "the list follows the finger";
  ASSERT_EQ(velnari_touch(0, VELNARI_TOUCH_ENDED, from.x, from.y + 80), 0);
  Seconds(1.5);
  const Image rest = Screen();
  WriteForReview("panels_drag_rest", rest);
  EXPECT_LT(Compare(Panel(before), Panel(rest)).Over(24), 20) << "back inside its bounds";
  EXPECT_EQ(Stored("femalehaircut"), stored) << "nothing was selected";
  EXPECT_TRUE(AccentNear(rest, {Cell(0, kUnderColours).x - 64 * kUnit, Cell(0, kUnderColours).y}, 3));
  EXPECT_FALSE(AccentNear(rest, {Cell(1, kUnderColours).x - 64 * kUnit, Cell(1, kUnderColours).y}, 3));
  EXPECT_EQ(ItemDownloads(), 0u);
}

TEST_F(CataloguePanels, ADisabledPanelDropsItsDownloadAndItsCells) {
  // The second hair's bundle stalls after its first bytes.
  Json stalled = Data("haircut");
  const std::string android = server_.root() + "/fault/stall=1000/items/android/female/hair/g_hair_a001";
  stalled["info"][1]["download_url_all"] = "http://ios.example/g_hair_a001," + android;
  Answer("haircut", Envelope(stalled));
  OpenEditor();
  ShowTab("haircut");
  const Image before = Screen();
  Tap(DownloadBadge(1, kUnderColours));
  Frames(5);
  const Box cell{int(Cell(1, kUnderColours).x) - 30, kHeight - int(Cell(1, kUnderColours).y) - 30,
                 int(Cell(1, kUnderColours).x) + 30, kHeight - int(Cell(1, kUnderColours).y) + 30};
  EXPECT_GT(Compare(Crop(before, cell), Crop(Screen(), cell)).Over(24), 200) << "the ring over the cell";
  ASSERT_TRUE(FramesUntil([&] { return ItemDownloads() == 1; })) << "the bundle's transfer began";

  // Another tab: the panel drops the download and its cells; back again, the cell offers its download anew.
  Tap(Tab("head"));
  Frames(5);
  Tap(Tab("haircut"));
  ASSERT_TRUE(FramesUntil([&] { return AccentNear(Screen(), DownloadBadge(1, kUnderColours)); }));
  Frames(2);
  EXPECT_LT(Compare(Crop(before, cell), Crop(Screen(), cell)).Over(24), 10) << "no ring, the download button";
  const std::string save = Json::parse(ReadFile(Cache("haircut")))["info"][1]["res_name"].get<std::string>();
  for (const fs::directory_entry& entry : fs::directory_iterator(features()))
    EXPECT_FALSE(entry.path().filename().string().starts_with(save)) << entry.path();
}

TEST_F(CataloguePanels, TheSkinTabSwitchesTheStoredSkinOnAndAPickedOneIsStoredAndShown) {
  OpenEditor();
  const Image before = Screen();
  ShowTab("skincolor");
  const Image skin = Screen();
  WriteForReview("panels_skin", skin);
  const Point first = Px({120, 304}), second = Px({280, 304});
  constexpr float kRing = 28;  // a skin swatch's ring, right of its centre
  EXPECT_TRUE(Near(At(skin, first), 252, 209, 211, 3)) << "the stored skin";
  EXPECT_TRUE(AnyNear(skin, {first.x + kRing, first.y}, 3, IsDark)) << "its swatch is on: the ring";
  EXPECT_FALSE(AnyNear(skin, {second.x + kRing, second.y}, 3, IsDark));
  Tap(second);
  const Image picked = Screen();
  WriteForReview("panels_skin_picked", picked);
  EXPECT_EQ(Stored("femaleskincolor"), "RGBA(0.953, 0.796, 0.792, 1.000)");
  EXPECT_TRUE(AnyNear(picked, {second.x + kRing, second.y}, 3, IsDark));
  EXPECT_TRUE(Near(At(before, kCheek), 252, 209, 211, 12)) << "the face before";
  EXPECT_GT(Compare(Crop(skin, kFace), Crop(picked, kFace)).Over(4), 1000) << "the face took the new skin";
}

TEST_F(CataloguePanels, ALongListAsksForEveryIconAFewAFrameAfterTheFirst) {
  constexpr int kCells = 60;
  Json longList = Data("haircut");
  const Json hair = longList["info"][1];
  longList["info"] = Json::array({longList["info"][0]});
  for (int i = 1; i < kCells; ++i) {
    Json record = hair;
    record["res_name"] = "g_hair_a" + std::to_string(100 + i);
    record["icon_url"] = hair["icon_url"].get<std::string>() + "?copy=" + std::to_string(i);
    longList["info"].push_back(record);
  }
  Answer("haircut", Envelope(longList));
  OpenEditor();
  ShowTab("haircut");
  std::set<std::string> icons;
  for (const auto& r : server_.log())
    if (r.path.starts_with("/icons/female/hair/")) icons.insert(catalogue::DescribeRequest(r));
  EXPECT_EQ(icons.size(), std::size_t(kCells - 1)) << "every icon but the built-in's, each once";
  EXPECT_FALSE(IsWhite(At(Screen(), Cell(1, kUnderColours))));
}

/// A catalogue reply a panel cannot take.
struct BadReply {
  const char* what;
  std::string body;
};

TEST_F(CataloguePanels, RepliesThatAreNoListKeepWhatIsShownAndBadRecordsAreSkippedOrShownAsLabels) {
  testing::internal::CaptureStderr();
  OpenEditor();
  ShowTab("haircut");
  const std::string cached = ReadFile(Cache("haircut"));
  const Json good = Data("haircut");
  const std::vector<BadReply> replies = {
      {"no data", Json{{"code", 200}, {"err_msg", ""}}.dump()},
      {"data no object", Envelope(Json::array({1, 2}))},
      {"info no array", Envelope(Json{{"info", Json::object()}, {"color", good["color"]}})},
  };
  for (const BadReply& reply : replies) {
    SCOPED_TRACE(reply.what);
    Answer("haircut", reply.body);
    Send("Top bar", "ClickRetry");
    Settle();
    const Image screen = Screen();
    EXPECT_FALSE(IsWhite(At(screen, Cell(2, kUnderColours)))) << "the list shown stays";
    EXPECT_EQ(ReadFile(Cache("haircut")), cached) << "and so does its cache";
  }
  EXPECT_EQ(Asked("haircut"), 1 + replies.size());

  // Colour records: one with a channel that is no number is skipped, 300 is 255.
  Json colours = good;
  colours["color"] = Json::array({{{"r", "abc"}, {"g", 0}, {"b", 0}, {"a", 255}}, {{"r", 300}, {"g", "0"}, {"b", 0.9}, {"a", 255}}});
  // Records no file name or download may be built from: labels, titled with their names.
  Json labels = Json::array();
  for (const char* name : {"../x", "a/b", ""}) {
    Json record = good["info"][1];
    record["res_name"] = name;
    labels.push_back(record);
  }
  Json ftp = good["info"][1];
  ftp["download_url_all"] = "ftp://ios.example/x,ftp://android.example/x";
  Json one = good["info"][1];
  one["download_url_all"] = "http://ios.example/only";
  one["res_name"] = "g_hair_a009";
  labels.push_back(ftp);
  labels.push_back(one);
  colours["info"] = labels;
  Answer("haircut", Envelope(colours));
  server_.ClearLog();
  Send("Top bar", "ClickRetry");
  Settle();
  const Image screen = Screen();
  WriteForReview("panels_bad_records", screen);
  EXPECT_TRUE(Near(At(screen, kFirstSwatch), 255, 0, 0)) << "300 is 255";
  EXPECT_TRUE(Near(At(screen, {kFirstSwatch.x + 90 * kUnit, kFirstSwatch.y}), 237, 240, 250, 8)) << "one swatch: the backdrop";
  EXPECT_EQ(ReadFile(Cache("haircut")), colours.dump());
  // Labels take a row each and offer nothing to download or select.
  for (int row = 0; row < 5; ++row) Tap(Px({600, kUnderColours - 16 - 28 - 80.0f * row}));
  Frames(2);
  EXPECT_EQ(ItemDownloads(), 0u);
  const std::string console = testing::internal::GetCapturedStderr();
  EXPECT_THAT(console, ::testing::HasSubstr("reply is no list (data is no object)"));
  EXPECT_THAT(console, ::testing::HasSubstr("reply is no list (its list is no array)"));
  EXPECT_THAT(console, ::testing::HasSubstr("colour record"));
  EXPECT_THAT(console, ::testing::HasSubstr("record ../x names no usable item"));
  EXPECT_TRUE(MatchesGolden("panels_bad_records", Panel(screen)));
}

TEST_F(CataloguePanels, ACacheCutInHalfIsRemovedAndTheReplyRebuildsWhileAnIconThatIsNoImageLeavesABlankCell) {
  const std::string whole = Data("haircut").dump();
  dir().Write("persistent/femalehaircutjsonData.json", whole.substr(0, whole.size() / 2));
  Json odd = Data("haircut");
  odd["info"][1]["icon_url"] = server_.root() + "/items/android/female/hair/g_hair_a001";
  Answer("haircut", Envelope(odd));
  testing::internal::CaptureStderr();
  OpenEditor();
  ShowTab("haircut");
  const std::string console = testing::internal::GetCapturedStderr();
  EXPECT_THAT(console, ::testing::HasSubstr("does not read as a list"));
  EXPECT_EQ(ReadFile(Cache("haircut")), odd.dump()) << "the reply's list replaced the broken cache";
  const Image screen = Screen();
  WriteForReview("panels_blank_icon", screen);
  EXPECT_TRUE(IsWhite(At(screen, Cell(1, kUnderColours)))) << "a blank tinted icon";
  EXPECT_TRUE(AccentNear(screen, DownloadBadge(1, kUnderColours))) << "that still downloads";
  EXPECT_FALSE(IsWhite(At(screen, Cell(2, kUnderColours))));
}
}  // namespace
}  // namespace velnari_test
