// The item download cells against the loopback catalogue server over the
// kit's items: the ring, the file in F under its save name, wearing it, two
// downloads at once, the refusals, every failure's retry sign, suits
// unzipped, and the lock rules with their host calls.

#include <velnari_host_plugin.h>
#include <zip.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "avatar/editor/editor_fixture.h"
#include "avatar/editor/thumbnails/download_cells.h"
#include "avatar/editor/thumbnails/thumbnail_cell.h"
#include "catalogue_server.h"
#include "engine/core/object.h"
#include "engine/net/http_client.h"
#include "engine/storage/preferences.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "foundation/net/net_work_check.h"
#include "foundation/util/help.h"
#include "support/bundle_builder.h"
#include "support/host_calls.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
using Velnari::Characters::DownLoadIconImage;
using Velnari::Characters::DownLoadSuit;
using Velnari::Characters::FeatureItemToggle;
using Velnari::Characters::ClothesSuitToggle;
using Velnari::Characters::Icon;
using Velnari::Characters::ItemCell;
using Velnari::Characters::ThumbnailToggle;
using Velnari::Resources::AssetType;
using nlohmann::json;

// The first half of a record's URL pair. The loopback server does not serve it, so a cell that
// picked this half could not finish its download.
constexpr const char* kIos = "http://ios.example/g_hair_a001";
// Index into the avatar's featureUpdaters, used through Keyed().
constexpr int kHairSlot = 5;

/// Writes a zip of one file entry named `entry`.
void WriteZip(const fs::path& file, const std::string& entry) {
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_TRUE(archive) << error;
  // Static because libzip does not copy the buffer and reads it in zip_close(); with the last
  // argument 0 it does not free it either.
  static const std::string content = "tops";
  zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
  // Returns the new entry's index, or -1 on failure. On success the archive owns the source, so it
  // is not freed here.
  ASSERT_GE(zip_file_add(archive, entry.c_str(), source, ZIP_FL_ENC_RAW), 0);
  // The file is written at this point, so an error in the data or the path can first show here.
  ASSERT_EQ(zip_close(archive), 0);
}

// Each test fills a cell from a catalogue record whose URLs point at the loopback server, presses
// it, runs frames until it answers, and then checks the cell's signs, the files in the store and
// the calls the host heard. Failures are chosen by a /fault/... prefix in the item's URL, so the
// cell's own code runs unchanged.
class DownloadCells : public EditorTest {
 protected:
  DownloadCells() {
    const fs::path serve = dir() / "serve" / "android" / "female";
    fs::create_directories(serve / "hair");
    fs::create_directories(serve / "glass");
    fs::create_directories(serve / "suit");
    fs::copy_file(kit() / "android/female/hair/g_hair_a001", serve / "hair/g_hair_a001");
    fs::copy_file(kit() / "android/female/glass/g_glasses_a001", serve / "glass/g_glasses_a001");
    // The suit is served from a folder, while the tests ask the server for g_a001.zip.
    fs::copy(kit() / "android/female/suit/g_a001", serve / "suit/g_a001");
    // Downloads without error but cannot be opened as a bundle, which separates a failed download
    // from a bad file.
    dir().Write("serve/android/female/hair/junk", "this is no bundle");
    // The entry's name climbs out of the folder it is unpacked into.
    WriteZip(serve / "suit/climbing.zip", "../x");
    const auto png = SolidPng(8, 8, 200, 90, 40);
    dir().Write("icons/female/hair/g_hair_a001.png", std::string(png.begin(), png.end()));
    catalogue::ServerOptions options = catalogue::ServerOptions::Serving(dir() / "serve");
    options.icons = dir() / "icons";
    server_ = std::make_unique<catalogue::CatalogueServer>(options);
    // Set after the base constructor, which clears the answers. These are the defaults the cases
    // are measured against: kiv "0", 2 friends and app 1.9, for which a record asking for 1.10 is
    // too new because 10 is more than 9.
    vhp_set_answer("_getKivIsInstall", nullptr, "0");
    vhp_set_answer("_getFriendsCount", nullptr, "2");
    vhp_set_answer("_getAppCurrentVersion", nullptr, "1.9");
    canvas_ = &engine::Object::Create("Canvas");
    canvas_->AddComponent<engine::Canvas>();
    // Watches the reachability that the tests switch off and on and broadcasts the change; without
    // it a running download would not hear that the network is gone.
    engine::Object::Create("Watcher").AddComponent<Velnari::NetWorkCheck>();
  }
  ~DownloadCells() override { server_.reset(); }

  std::string Url(const std::string& path) const { return server_->root() + path; }
  // The prefix goes between the server's root and the item's path: "/fault/status=404" gives root
  // + /fault/status=404/items/android/female/hair/g_hair_a001.
  std::string HairUrl(const std::string& prefix = "") const { return Url(prefix + "/items/android/female/hair/g_hair_a001"); }

  /// A catalogue record as the server sends one.
  json Record(const std::string& name, const std::string& android, const std::string& lockType = "0",
              const std::string& version = "") const {
    // The URL pair is joined by a comma, iOS first and Android second. The icon is the same hair
    // picture whatever the item, so the icon loads in cases where the item itself fails.
    return {{"icon_url", Url("/icons/female/hair/g_hair_a001.png")},
            {"res_name", name},
            {"res_version", "1"},
            {"download_url_all", std::string(kIos) + "," + android},
            {"lock_type", lockType},
            {"last_sup_app_version", version},
            {"is_color", "1"}};
  }

  /// A cell as a panel makes one: picture, placeholder, download button,
  /// status sign with its ring, lock button; filled from `record`, started,
  /// its icon asked for.
  template <class Cell, class Toggle>
  Cell& MakeCell(const json& record, const std::string& name = "Cell") {
    // The cell's fields are wired before the record is filled in, because filling already writes
    // to them, the title for example. A frame then runs so the new components have started before
    // the icon is asked for.
    auto& toggle = AddThumbnailCell<Toggle>(*canvas_, name);
    engine::Object& cell = toggle.object();
    engine::Object& lock = AddImageChild(cell, "Lock");
    auto& item = cell.AddComponent<Cell>();
    item.IconRawImage = toggle.rawImage;
    item.DownLoadBtObj = &toggle.downloadButton->object();
    item.DownLoadBgObj = &toggle.iconDownloadingImage->object();
    item.KivLockBtObj = &lock;
    item.titleLb = &cell.AddChild(engine::Object::CreateDetached("Title")).AddComponent<engine::Text>();
    // The two kinds of cell hang on different fields of their toggle, and only the suit reads
    // lock_status, which is "" when the record has none.
    if constexpr (std::is_same_v<Cell, DownLoadSuit>) {
      toggle.downLoadSuit = &item;
      item.lock_status = record.value("lock_status", "");
    } else {
      toggle._DownLoadIconImage = &item;
    }
    item.FillFromRecord(record);
    Frames(1);
    item.StartDownImage();
    return item;
  }
  DownLoadIconImage& Hair(const json& record, const std::string& name = "Cell") {
    return MakeCell<DownLoadIconImage, FeatureItemToggle>(record, name);
  }
  /// Waits for the cell's icon, then presses its download button.
  void Press(ItemCell& cell) {
    // The sign covers the cell while its icon loads, so the press waits for it to go. Raising
    // onClick instead of calling the download method also tests that the button is wired to the
    // cell.
    ASSERT_TRUE(FramesUntil([&] { return !cell.DownLoadBgObj->activeSelf(); })) << "the icon answers";
    cell._thumbnailToggle->downloadButton->onClick.Raise();
  }
  /// Runs frames, in wall time, until the download has answered.
  bool Answered(ItemCell& cell) {
    return FramesUntil([&] { return !cell.isDownLoading && engine::HttpClient::Current().pending() == 0; });
  }
  // Matches a part of the path, so "/items/" counts item downloads with or without a fault prefix
  // and leaves the icons out.
  std::size_t Requests(const std::string& part) const {
    std::size_t count = 0;
    for (const auto& r : server_->log())
      if (r.path.find(part) != std::string::npos) ++count;
    return count;
  }
  // All four must hold: the sign is on, it carries the retry picture, the button is back, and the
  // cell does not count as downloaded.
  static bool Retry(ItemCell& cell) {
    const ThumbnailToggle& t = *cell._thumbnailToggle;
    return t.statusImage->object().activeSelf() && t.statusImage->sprite == t.retrySprite &&
           cell.DownLoadBtObj->activeSelf() && !cell.downloaded;
  }
  static bool Downloaded(ItemCell& cell) {
    return cell.downloaded && !cell.DownLoadBtObj->activeSelf() && cell.IconRawImage->color == Icon::kWhite;
  }
  /// Switches the cell's toggle on with a female avatar below the feature
  /// anchor; the hair mesh before, and two frames after.
  std::pair<std::string, std::string> Wear(ItemCell& cell) {
    // The toggle finds its avatar below an object of this name, so the avatar has to hang there
    // before the toggle is switched on.
    engine::Object& anchor = engine::Object::Create(FeatureItemToggle::kAnchor);
    Character* avatar = NewAvatar(Sex::female);
    avatar->object().SetParent(&anchor, false);
    // Read before the switch; MeshOf() gives "" for a slot with no mesh, so the pair can be
    // compared even then.
    const std::string before = MeshOf(Keyed(*avatar, kHairSlot));
    cell._thumbnailToggle->toggle->SetIsOn(true);
    Frames(2);
    return {before, MeshOf(Keyed(*avatar, kHairSlot))};
  }
  fs::path InF(const std::string& name) const { return store() / name; }
  // Holds paths and not contents, so it shows files added or removed but not rewritten. The temp
  // folder's own entry is skipped, while anything left inside it still counts. Links to suit
  // folders are listed but not entered.
  std::set<std::string> Snapshot() const {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(store()))
      if (e.path().filename() != "temp") names.insert(fs::relative(e.path(), store()).string());
    return names;
  }

  std::unique_ptr<catalogue::CatalogueServer> server_;
  // Borrowed: the engine's object tree holds the canvas, and the cells are made below it.
  engine::Object* canvas_ = nullptr;
};

TEST_F(DownloadCells, TheRingRisesTo1ThenTheIconWhitensAndWearingStoresTheItemAndChangesTheHair) {
  DownLoadIconImage& cell = Hair(Record("g_hair_a001", HairUrl("/fault/slow=50")));
  // The save name comes from the Android URL and the item's name together, so the same item under
  // another fault prefix is saved as another file.
  const std::string save = Velnari::Help::GetItemResSaveNameWith(HairUrl("/fault/slow=50"), "g_hair_a001");
  EXPECT_EQ(cell.assetBundleSaveName, save);
  Press(cell);
  ASSERT_TRUE(cell.isDownLoading);
  engine::Image* ring = cell._thumbnailToggle->downloadingImage.get();
  ASSERT_NE(ring, nullptr);
  std::vector<float> fills;
  ASSERT_TRUE(FramesUntil([&] {
    // Keeps a value only when it differs from the last one, so a sorted list means a ring that
    // really rises. The sample is taken before the finished check, which lets the final 1 into the
    // list.
    if (fills.empty() || fills.back() != ring->fillAmount) fills.push_back(ring->fillAmount);
    return !cell.isDownLoading;
  }));
  EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end())) << "the ring only rises";
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills.front(), 0.0f);
  EXPECT_EQ(fills.back(), 1.0f);
  EXPECT_FALSE(ring->object().activeSelf()) << "a full ring ends";
  EXPECT_TRUE(Downloaded(cell));
  // Compares the saved size with the kit's file, which a cut-off download would not match.
  EXPECT_EQ(fs::file_size(InF(save)), fs::file_size(kit() / "android/female/hair/g_hair_a001"));

  // Worn on the avatar below the feature anchor: the hair changes by the second frame.
  const auto [before, after] = Wear(cell);
  EXPECT_THAT(after, testing::HasSubstr("g_hair_a001"));
  EXPECT_NE(after, before);
  // The stored value is the iOS URL, the Android URL and the item's name, joined by commas.
  EXPECT_EQ(engine::Prefs().GetString("femalehaircut"),
            std::string(kIos) + "," + HairUrl("/fault/slow=50") + ",g_hair_a001");
}

// Both cells hold the same item, but their URLs differ in the fault prefix and so do their save
// names. That is why the good file can exist while the bad one must not.
TEST_F(DownloadCells, TwoCellsDownloadingAtOnceEachHearTheirOwnDownload) {
  DownLoadIconImage& good = Hair(Record("g_hair_a001", HairUrl("/fault/slow=100")), "Good");
  DownLoadIconImage& bad = Hair(Record("g_hair_a001", HairUrl("/fault/status=404")), "Bad");
  Press(good);
  Press(bad);
  // Both must be running together, or a result sent to the wrong cell could not be noticed.
  ASSERT_TRUE(good.isDownLoading && bad.isDownLoading);
  ASSERT_TRUE(FramesUntil([&] { return !good.isDownLoading && !bad.isDownLoading; }));
  EXPECT_TRUE(Downloaded(good)) << "the first download's result reached its own cell";
  EXPECT_TRUE(Retry(bad));
  EXPECT_TRUE(fs::exists(InF(good.assetBundleSaveName)));
  EXPECT_FALSE(fs::exists(InF(bad.assetBundleSaveName)));
}

TEST_F(DownloadCells, RefusedPressesStartNothing) {
  const struct {
    const char* what;
    json record;
    bool offline;
    const char* hostCall;  // what the host hears instead
  } cases[] = {
      {"offline", Record("g_hair_a001", HairUrl()), true, "_toast"},
      {"needs app 1.10", Record("g_hair_a001", HairUrl(), "0", "1.10"), false, "_unityFeatureInvariant"},
      {"climbing name", Record("../x", HairUrl()), false, nullptr},
      {"name with a folder", Record("a/b", HairUrl()), false, nullptr},
      {"empty name", Record("", HairUrl()), false, nullptr},
      {"ftp URL", Record("g_hair_a001", "ftp://example/g_hair_a001"), false, nullptr},
      {"file URL", Record("g_hair_a001", "file:///etc/passwd"), false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vhp_clear_calls();
    server_->ClearLog();
    DownLoadIconImage& cell = Hair(c.record);
    // Rows without a host call are those whose name or URL cannot be used. They are refused when
    // the record is filled in and become labels showing res_name, while the first two rows are
    // real cells refused at the press.
    const bool label = c.hostCall == nullptr;
    EXPECT_EQ(cell.isLabel, label);
    if (label) {
      EXPECT_EQ(cell.assetBundleSaveName, "") << "no file name is built from it";
      EXPECT_EQ(cell.titleLb->text, c.record["res_name"].get<std::string>());
    }
    // Lets the icon finish first. It needs the network as well, and its traffic must not mix with
    // what the press does.
    FramesUntil([&] { return engine::HttpClient::Current().pending() == 0 && !cell.DownLoadBgObj->activeSelf(); });
    server_->ClearLog();
    const std::set<std::string> f = Snapshot();
    // Switched off after the icon has loaded and back on before the next case, whose icon needs
    // the network again.
    if (c.offline) engine().application().reachability = 0;
    // Called directly and not through the button, so the refusal has to come from the method
    // itself.
    cell.DownLoadAssetBunldeWith();
    Frames(10);
    engine().application().reachability = 1;
    EXPECT_FALSE(cell.isDownLoading);
    EXPECT_EQ(Requests("/items/"), 0u) << "nothing reaches the server";
    if (c.hostCall) {
      EXPECT_EQ(DescribedCalls(c.hostCall).size(), 1u) << c.hostCall;
    }
    EXPECT_EQ(Snapshot(), f);
    engine::DestroyImmediate(cell.object());
  }
}

// Covers an error status, a body that ends early and a network that goes away, which must all
// leave the cell in the same state.
TEST_F(DownloadCells, EveryFailureShowsTheRetrySignLeavesNoFileAndASecondPressDownloads) {
  const struct {
    const char* what;
    std::string url;
    bool loseNetwork;
  } cases[] = {
      {"404", HairUrl("/fault/status=404"), false},
      {"cut short", HairUrl("/fault/truncate=1000"), false},
      {"network lost mid-way", HairUrl("/fault/stall=20000"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server_->ClearLog();
    DownLoadIconImage& cell = Hair(Record("g_hair_a001", c.url));
    Press(cell);
    ASSERT_TRUE(cell.isDownLoading);
    if (c.loseNetwork) {
      // Waits until some of the file has arrived, so the network is lost in the middle of a
      // download and not before it.
      ASSERT_TRUE(FramesUntil([&] { return cell._thumbnailToggle->downloadingImage->fillAmount > 0; }));
      // Two frames let the watcher see the loss. The network then returns, because the second
      // press below would otherwise be refused as offline.
      engine().application().reachability = 0;
      Frames(2);
      engine().application().reachability = 1;
      Frames(2);
    }
    ASSERT_TRUE(FramesUntil([&] { return !cell.isDownLoading; }));
    EXPECT_TRUE(Retry(cell));
    EXPECT_FALSE(fs::exists(InF(cell.assetBundleSaveName)));
    cell._thumbnailToggle->downloadButton->onClick.Raise();
    EXPECT_TRUE(cell.isDownLoading) << "the cell can be pressed again";
    // A cut-off download keeps its connection until it times out, and the
    // next one waits behind it: only the others reach the server at once.
    if (!c.loseNetwork) {
      // The log was cleared at the start of the case, so the first press is request one and the
      // second is request two. The URL still carries its fault; what counts is that the request is
      // sent.
      EXPECT_TRUE(FramesUntil([&] { return Requests("/items/") == 2; })) << "the second press downloads";
    }
    engine::DestroyImmediate(cell.object());
    // The second download may still be running, and cancelling it keeps it out of the next case.
    Velnari::NetworkService::CancalRequest();
  }
}

// The download cannot tell that the file is no bundle, so the cell first counts as downloaded.
// Wearing it opens the file, and that failure must take the cell back to the retry sign, delete
// the file and leave the preference empty.
TEST_F(DownloadCells, AFileThatIsNoBundleIsNeitherWornNorStoredButDeleted) {
  DownLoadIconImage& cell = Hair(Record("g_hair_a001", Url("/items/android/female/hair/junk")));
  Press(cell);
  ASSERT_TRUE(FramesUntil([&] { return !cell.isDownLoading; }));
  ASSERT_TRUE(Downloaded(cell)) << "the file was saved";
  const auto [before, after] = Wear(cell);
  EXPECT_EQ(after, before);
  EXPECT_EQ(engine::Prefs().GetString("femalehaircut"), "");
  EXPECT_FALSE(fs::exists(InF(cell.assetBundleSaveName)));
  EXPECT_TRUE(Retry(cell));
}

TEST_F(DownloadCells, ASuitZipIsUnzippedIntoItsFolderAndOneWithAClimbingEntryIsRefused) {
  json record = Record("g_a001", Url("/items/android/female/suit/g_a001.zip"));
  DownLoadSuit& suit = MakeCell<DownLoadSuit, ClothesSuitToggle>(record);
  Press(suit);
  ASSERT_TRUE(FramesUntil([&] { return !suit.isDownLoading; }));
  EXPECT_TRUE(Downloaded(suit));
  // For a suit the save name is a folder, and the zip lies beside it as the same name with .zip
  // until it is unpacked.
  const fs::path folder = InF(suit.assetBundleSaveName);
  EXPECT_TRUE(fs::exists(folder / "g_a001_tops"));
  EXPECT_FALSE(fs::exists(InF(suit.assetBundleSaveName + ".zip"))) << "the zip is deleted";

  // Taken after the first suit, so the comparison below catches a leftover zip or a half-filled
  // folder of the second.
  const std::set<std::string> f = Snapshot();
  DownLoadSuit& bad = MakeCell<DownLoadSuit, ClothesSuitToggle>(Record("g_a002", Url("/items/android/female/suit/climbing.zip")));
  Press(bad);
  ASSERT_TRUE(FramesUntil([&] { return !bad.isDownLoading; }));
  EXPECT_TRUE(Retry(bad));
  EXPECT_EQ(Snapshot(), f) << "F unchanged";
  // One step up from a folder in F is F itself, which the snapshot covers; this looks in the
  // test's own directory as well.
  EXPECT_FALSE(fs::exists(dir() / "x"));
}

TEST_F(DownloadCells, LockRulesTintTheCellUnderItsLockButtonWhichTellsTheHost) {
  DownLoadIconImage& glass = Hair(Record("g_glasses_a001", HairUrl(), "1"));
  // Set by hand because the record does not say which kind of item it is; the host call below
  // passes it on as "glass".
  glass.CurrentAssetType = AssetType::glass;
  EXPECT_TRUE(glass.ApplyLock());
  EXPECT_TRUE(glass.KivLockBtObj->activeSelf());
  EXPECT_EQ(glass.IconRawImage->color, Velnari::Help::DOWNLOAD_COLOR);
  glass.FeatureItemLock();
  EXPECT_THAT(DescribedCalls("_unityFeatureItemLockToNative"),
              testing::ElementsAre("_unityFeatureItemLockToNative(\"glass\", \"1\")"));
  // ApplyLock() asks the host again on each call, so a changed answer unlocks a cell that already
  // exists.
  vhp_set_answer("_getKivIsInstall", nullptr, "1");
  EXPECT_FALSE(glass.ApplyLock());
  EXPECT_FALSE(glass.KivLockBtObj->activeSelf());
  vhp_set_answer("_getKivIsInstall", nullptr, "0");
  DownLoadIconImage& free = Hair(Record("g_hair_a001", HairUrl(), "0"));
  EXPECT_FALSE(free.ApplyLock());

  // Type "0" is open. Type "1" is locked until kiv is "1", however many friends there are. Type
  // "2" needs as many friends as lock_status says: with "3", 2 friends leave it locked and 3 open
  // it, while "abc", "3.5" and "" keep it locked even with 99. The unknown type "7" stays locked.
  const struct {
    const char* lockType;
    const char* lockStatus;
    const char* kiv;
    const char* friends;
    bool locked;
  } suits[] = {
      {"0", "", "0", "0", false},     {"1", "", "0", "9", true},   {"1", "", "1", "0", false},
      {"2", "3", "0", "2", true},     {"2", "3", "0", "3", false}, {"2", "abc", "0", "99", true},
      {"2", "3.5", "0", "99", true},  {"2", "", "0", "99", true},  {"7", "", "1", "99", true},
  };
  for (const auto& s : suits) {
    SCOPED_TRACE(std::string(s.lockType) + " status " + s.lockStatus + " kiv " + s.kiv + " friends " + s.friends);
    vhp_set_answer("_getKivIsInstall", nullptr, s.kiv);
    vhp_set_answer("_getFriendsCount", nullptr, s.friends);
    json record = Record("g_a001", Url("/items/android/female/suit/g_a001.zip"), s.lockType);
    record["lock_status"] = s.lockStatus;
    DownLoadSuit& suit = MakeCell<DownLoadSuit, ClothesSuitToggle>(record);
    EXPECT_EQ(suit.ApplyLock(), s.locked);
    EXPECT_EQ(suit.KivLockBtObj->activeSelf(), s.locked);
    // Cleared so that exactly one call is expected. SuitItemLock() is called for the open suits
    // too and passes the lock type on in every row.
    vhp_clear_calls();
    suit.SuitItemLock();
    EXPECT_THAT(DescribedCalls("_unityFeatureItemLockToNative"),
                testing::ElementsAre("_unityFeatureItemLockToNative(\"suit\", \"" + std::string(s.lockType) + "\")"));
    engine::DestroyImmediate(suit.object());
  }
}

// Destroys the cell in the middle of its download and keeps running frames, so a late answer or
// broadcast that still reached the cell would touch a destroyed object.
TEST_F(DownloadCells, ADestroyedCellHearsNothingOfItsDownload) {
  DownLoadIconImage& cell = Hair(Record("g_hair_a001", HairUrl("/fault/slow=100")));
  Press(cell);
  ASSERT_TRUE(cell.isDownLoading);
  engine::DestroyImmediate(cell.object());
  // Goes on until the client has nothing pending, which is when the last answer to this download
  // would have been delivered.
  EXPECT_TRUE(FramesUntil([&] { return engine::HttpClient::Current().pending() == 0; }));
  Frames(5);
  engine().application().reachability = 0;  // the network watcher broadcasts to nobody
  Frames(2);
  engine().application().reachability = 1;
}

}  // namespace
}  // namespace velnari_test
