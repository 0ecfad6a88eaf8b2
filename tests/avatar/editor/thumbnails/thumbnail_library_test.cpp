// The thumbnail cells and their grid over a started asset library and the
// catalogue server's asset root: a local thumbnail loads through the grid's
// queue, one a frame; one not on the device is downloaded, retried 3 s
// apart; the download button waits for the thumbnail and the network, and
// its signs follow the item's download.

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "asset_fixture.h"
#include "avatar/editor/thumbnails/download_cells.h"
#include "avatar/editor/thumbnails/editor_windows.h"
#include "avatar/editor/thumbnails/icon.h"
#include "avatar/editor/thumbnails/icon_container.h"
#include "avatar/editor/thumbnails/thumbnail_cell.h"
#include "avatar/editor/thumbnails/thumbnail_texts.h"
#include "engine/core/field_traits.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "engine/render/renderer_components.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "foundation/assets/asset_loader.h"
#include "foundation/host/host_library.h"
#include "foundation/resources/character_profile.h"
#include "foundation/resources/download_manager.h"
#include "foundation/resources/item_records.h"
#include "support/host_calls.h"
#include "support/images.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
namespace T = Velnari::Characters::ThumbnailText;
using Velnari::Characters::Icon;
using Velnari::Characters::IconContainer;
using Velnari::Characters::ThumbnailToggle;

// A thumbnail's ID is its item's ID behind "thumbnails/". A cell made for kThumb therefore has
// kItem as its assetID, and that is what its download button fetches.
constexpr const char* kItem = "assets/female/haircut/g_hair_a001";
constexpr const char* kThumb = "thumbnails/assets/female/haircut/g_hair_a001";
constexpr const char* kThumb2 = "thumbnails/assets/female/haircut/g_hair_a002";
constexpr const char* kThumb3 = "thumbnails/assets/female/haircut/g_hair_a003";
// The path on the test server. Its /items is the folder "store" below the test's folder, so this
// file is served once "store/thumbs/h1" is written.
constexpr const char* kThumbFile = "/items/thumbs/h1";

/// An item cell that is selected when its test says so.
class TestThumb : public ThumbnailToggle {
 public:
  bool selected = false;
  // Holds each value the toggle reported, in order, so a test can also see that a step reported
  // nothing.
  std::vector<bool> changes;
  bool IsSelected() const override { return selected; }
  void OnValueChanged(bool isOn) override { changes.push_back(isOn); }
  static void Describe(engine::Describer<TestThumb>& d) { DescribeThumbnailToggle(d); }
};

/// A grid of the IDs its test hands it.
class TestGrid : public IconContainer<TestThumb> {
 public:
  // Filled by MakeGrid before the grid is enabled, since the cells are made from this list in the
  // following frame.
  std::vector<std::string> ids;
  std::string thumbnailType() const override { return "haircut"; }
  std::vector<std::string> ThumbnailIDs() const override { return ids; }
  static void Describe(engine::Describer<TestGrid>& d) { DescribeContainer(d); }
};

// Sets up the library in the order the tests rely on: Start, then local files and the loader, then
// the manifest check where one is needed, then a grid that stays inactive until the test enables
// it. From there the tests step frames, or run until a condition holds, and read the cells, the
// server's request counts and the host calls.
class ThumbnailLibrary : public AssetLibraryTest {
 protected:
  ThumbnailLibrary() {
    for (const char* thumb : {"t1", "t2", "t3"}) WriteImageBundle(std::string("thumbs/") + thumb);
    // The plugin's record of calls and its answers outlive a test, so they are cleared here, or a
    // toast from an earlier test would be counted in this one.
    vhp_clear_calls();
    vhp_clear_answers();
    vhp_set_quiet(1);
  }
  ~ThumbnailLibrary() override { vhp_clear_calls(); }

  /// A bundle of one 4 x 4 picture at `name` below the test's folder.
  void WriteImageBundle(const std::string& name) const {
    // The picture is 4 x 4, and the grid test looks for that width to tell that the cell's texture
    // came out of this bundle.
    BundleBuilder builder;
    builder.AddImage("thumb", SolidPng(4, 4, 30, 160, 90));
    const auto bytes = builder.Build();
    dir().Write(name, std::string(bytes.begin(), bytes.end()));
  }
  /// Lists `IDs` as local thumbnails, each file in place, and starts the loader.
  void LocalThumbnails(const std::vector<std::string>& IDs, int manifestVersion = 1) {
    // Takes at most three IDs, one for each bundle written in the constructor; a fourth would
    // index past the end of files. The IDs must differ, because copy_file throws when its target
    // exists.
    std::vector<MetaSpec> metas;
    const char* files[] = {"thumbs/t1", "thumbs/t2", "thumbs/t3"};
    for (std::size_t i = 0; i < IDs.size(); ++i) {
      // An ID contains slashes and is used as a path, and copy_file makes no folders, so the
      // parents are created first.
      fs::create_directories((persistent() / IDs[i]).parent_path());
      fs::copy_file(dir() / files[i], persistent() / IDs[i]);
      metas.push_back({IDs[i], 10});
    }
    // The files and the local manifest are in place before the loader is started, so that it finds
    // them when it starts.
    WriteLocal(manifestVersion, metas);  // each asset of version 1
    Velnari::Utils::AssetManagement::AssetLoader::Init();
  }

  /// A canvas with a grid (disabled until the test enables it) and an
  /// inactive cell template: picture, pending sign, download button and
  /// the status sign with its ring.
  TestGrid& MakeGrid(const std::vector<std::string>& ids) {
    engine().registry().Register<TestThumb>("TestThumb");
    engine().registry().Register<TestGrid>("TestGrid");
    engine().registry().Register<Velnari::Utils::ObjectPool>("ObjectPool");
    engine::Object& canvas = engine::Object::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // The template is a child of the canvas and not of the grid, so it is never counted among the
    // grid's cells. It is switched off so that it stays out of the way as a cell itself.
    engine::Object& cell = AddThumbnailCell<TestThumb>(canvas, "Cell").object();
    cell.SetActive(false);

    engine::Object& gridObject = canvas.AddChild(engine::Object::CreateDetached("Grid"));
    gridObject.AddComponent<engine::RectTransform>();
    // Switched off before its components are added, so the grid cannot become enabled while its
    // template and its IDs are still unset.
    gridObject.SetActive(false);
    gridObject.AddComponent<engine::ToggleGroup>().allowSwitchOff = true;
    auto& grid = gridObject.AddComponent<TestGrid>();
    grid.toggleTemplate = &cell;
    grid.ids = ids;
    return grid;
  }
  static std::vector<TestThumb*> Cells(const TestGrid& grid) {
    std::vector<TestThumb*> cells;
    // A Ref to a destroyed object gives null, so cells that are gone are left out and positions
    // may then differ from those in createdObjects.
    for (const auto& o : grid.createdObjects)
      if (o.get()) cells.push_back(o->GetComponent<TestThumb>());
    return cells;
  }
  // Looks at the image's own flag, not at its parents'. The ring can count as shown while the sign
  // around it is hidden, which is why the tests check both. A reference that is not set counts as
  // not shown.
  static bool Shown(const engine::Ref<engine::Image>& image) { return image.get() && image->object().activeSelf(); }
  static bool Shown(const engine::Ref<engine::Button>& button) { return button.get() && button->object().activeSelf(); }
  std::vector<std::string> Toasts() {
    std::size_t taken = 0;
    return TakeFirstArguments("_toast", taken);
  }
};

TEST_F(ThumbnailLibrary, LocalThumbnailsLoadThroughTheGridOneAFrameAndGoWithIt) {
  Start();
  LocalThumbnails({kThumb, kThumb2, kThumb3});
  // The label ID stands third of four, and this grid has no label template. The cells made must
  // close up around it, so cells[2] belongs to kThumb3.
  TestGrid& grid = MakeGrid({kThumb, kThumb2, "ui/thumbnail_label/none", kThumb3});
  grid.object().SetActive(true);
  EXPECT_TRUE(grid.createdObjects.empty()) << "the cells come in the frame after the grid is enabled";
  Step();
  std::vector<TestThumb*> cells = Cells(grid);
  ASSERT_EQ(cells.size(), 3u) << "the label ID has no template and makes no cell";
  EXPECT_TRUE(Logged(fmt::format(T::kNoIconTemplate, "ui/thumbnail_label/none")));
  EXPECT_EQ(cells[0]->assetID, kItem);
  EXPECT_EQ(cells[0]->object().parent(), &grid.object());
  EXPECT_EQ(cells[0]->rawImage->color, Icon::DOWNLOAD_COLOR) << "the item is not on the device";

  // One thumbnail load starts a frame.
  std::vector<std::size_t> queued;
  // The size is noted before each frame, so three cells give 3, 2, 1 when each frame takes one
  // load off the queue. Two loads in one frame would leave a number out.
  while (!grid.iconLoadQueue->empty()) {
    queued.push_back(grid.iconLoadQueue->size());
    Step();
  }
  EXPECT_THAT(queued, testing::ElementsAre(3u, 2u, 1u));
  // An empty queue means that the loads were started, not that they have finished, so the pictures
  // are waited for separately.
  ASSERT_TRUE(Run([&] { return cells[0]->iconReady && cells[1]->iconReady && cells[2]->iconReady; }));
  for (TestThumb* cell : cells) {
    ASSERT_NE(cell->rawImage->texture, nullptr) << cell->iconAssetID;
    EXPECT_EQ(cell->rawImage->texture->width(), 4);
    EXPECT_TRUE(Shown(cell->statusImage)) << "the item still to download";
    EXPECT_TRUE(Shown(cell->downloadButton));
    EXPECT_FALSE(Shown(cell->downloadingImage));
  }

  // The grid empties its own list when it is disabled, so the references are copied first to see
  // that the cells themselves were destroyed.
  std::vector<engine::Ref<engine::Object>> made = grid.createdObjects;
  grid.object().SetActive(false);
  Step();
  EXPECT_TRUE(grid.createdObjects.empty());
  for (const auto& cell : made) EXPECT_TRUE(cell.empty()) << "disabling the grid destroys its cells";

  // While the app quits, a disabled grid keeps them.
  grid.object().SetActive(true);
  Run([&] { return Cells(grid).size() == 3; });
  // Called by hand, and before the grid is disabled, because the grid must already know of the
  // quit when it decides whether to destroy its cells.
  grid.OnApplicationQuit();
  grid.object().SetActive(false);
  EXPECT_EQ(Cells(grid).size(), 3u);
}

TEST_F(ThumbnailLibrary, AThumbnailNotOnTheDeviceIsDownloadedFromTheAssetRootRetried3sApart) {
  // The manifest lists the thumbnail with its own address, but neither a local copy nor the served
  // file exists yet. The first request therefore fails and the cell has to try again.
  Start(ManifestText(2, {{kThumb, 10, {}, std::string("{root}") + kThumbFile}}));
  ASSERT_TRUE(CheckManifest());
  TestGrid& grid = MakeGrid({kThumb});
  grid.object().SetActive(true);
  ASSERT_TRUE(Run([&] { return Requests(kThumbFile) == 1; }));
  const double first = engine().time();
  TestThumb* cell = Cells(grid).at(0);
  EXPECT_FALSE(Shown(cell->statusImage)) << "no sign over a thumbnail still to come";
  EXPECT_TRUE(cell->iconDownloadingImage->object().activeSelf());

  WriteImageBundle("store/thumbs/h1");  // the server has it from now on
  ASSERT_TRUE(Run([&] { return Requests(kThumbFile) == 2; }));
  // Measured in engine time. The lower limit gives way by 1e-6 for rounding in the summed steps,
  // and the upper one allows three frames for noticing the failure and sending the next request.
  const double waited = engine().time() - first;
  EXPECT_GE(waited, Icon::RETRY_DELAY - 1e-6);
  EXPECT_LE(waited, Icon::RETRY_DELAY + 3 * kStep);
  ASSERT_TRUE(Run([&] { return cell->iconReady; }));
  EXPECT_NE(cell->rawImage->texture, nullptr);
  EXPECT_FALSE(cell->iconDownloadingImage->object().activeSelf());
}

TEST_F(ThumbnailLibrary, TheDownloadButtonWaitsForTheThumbnailAndTheNetworkAndShowsTheItemsDownload) {
  // Both IDs are in the manifest, but the thumbnail is also put on the device below, so the item
  // is what remains to be fetched from the server.
  Start(ManifestText(2, {{kThumb, 10}, {kItem, 10}}));
  Velnari::HostLibrary::Install(VELNARI_TEST_PLUGIN_PATH);
  LocalThumbnails({kThumb});
  ASSERT_TRUE(CheckManifest());
  TestGrid& grid = MakeGrid({kThumb});
  grid.object().SetActive(true);
  // The first frame makes the cell. After the second its thumbnail is still not ready, which is
  // the state the first click needs.
  Step();
  Step();
  TestThumb* cell = Cells(grid).at(0);

  cell->OnClick();  // queued, not loaded yet
  EXPECT_TRUE(Logged(T::kNotReady));
  EXPECT_FALSE(cell->downloadingAsset);
  ASSERT_TRUE(Run([&] { return cell->iconReady; }));

  // Reachability 0 means no network. The thumbnail is ready by now, so the missing network is the
  // one thing left to stop this click.
  engine().application().reachability = 0;
  cell->OnClick();
  EXPECT_THAT(Toasts(), testing::ElementsAre(T::kNetworkToast));
  EXPECT_FALSE(cell->downloadingAsset);
  EXPECT_EQ(Requests(kItem), 0u) << "offline, nothing reaches the server";

  engine().application().reachability = 1;
  cell->OnClick();
  EXPECT_TRUE(cell->downloadingAsset);
  EXPECT_TRUE(Shown(cell->downloadingImage)) << "the ring shows while the item downloads";
  EXPECT_EQ(cell->statusImage->sprite, cell->downloadingSpriteBG);
  ASSERT_TRUE(Run([&] { return !cell->downloadingAsset; }));
  EXPECT_TRUE(cell->IsAssetDownloaded());
  EXPECT_EQ(cell->rawImage->color, Icon::kWhite);
  EXPECT_FALSE(Shown(cell->downloadButton));
  EXPECT_FALSE(Shown(cell->downloadingImage));
  EXPECT_FALSE(Shown(cell->statusImage)) << "no sign over a downloaded item";
}

// A suit a grid hands by its asset ID: its three parts download through the
// library, the ring showing their share, and it is selected while the
// profile wears all three.
TEST_F(ThumbnailLibrary, AManifestSuitDownloadsItsThreePartsAndIsSelectedWhileAllThreeAreWorn) {
  using Velnari::Characters::ClothesSuitToggle;
  using Velnari::Resources::AssetType;
  constexpr const char* kTop = "assets/female/top/g_top_a001";
  constexpr const char* kBottom = "assets/female/bottom/g_bottom_a001";
  constexpr const char* kShoe = "assets/female/shoe/g_shoe_a001";
  constexpr const char* kMissingShoe = "assets/female/shoe/g_shoe_a009";
  for (const char* part : {"top/g_top_a001", "bottom/g_bottom_a001", "shoe/g_shoe_a001"})
    WriteBundle(std::string("store/android/female/") + part, "part");
  // The first three parts have no address of their own and are served from the bundles just
  // written. The last one points at a file that does not exist, so its download fails.
  Start(ManifestText(2, {{kTop, 10}, {kBottom, 10}, {kShoe, 10}, {kMissingShoe, 10, {}, "{root}/items/missing/shoe"}}));
  ASSERT_TRUE(CheckManifest());
  engine::Object& canvas = engine::Object::Create("Canvas");
  canvas.AddComponent<engine::Canvas>();
  // Does by hand what a grid and its queue would do: makes the cell, lets it start for a frame,
  // sets up its toggle and hands it a finished load task. The shoe is a parameter so that a second
  // suit can differ in that one part.
  auto suitCell = [&](const char* shoe) -> ClothesSuitToggle& {
    auto& cell = AddThumbnailCell<ClothesSuitToggle>(canvas, "Suit");
    Step();
    cell.SetUpToggle();  // as its grid would
    auto suit = std::make_shared<Velnari::Resources::ClothesSuitAsset>("suit");
    suit->topAssetID = kTop;
    suit->bottomAssetID = kBottom;
    suit->shoeAssetID = shoe;
    // Two by two pixels of four bytes each make the 16 bytes.
    suit->thumbnail = std::make_shared<engine::Texture>("suit", 2, 2, std::vector<std::uint8_t>(16, 200));
    auto task = std::make_shared<Icon::LoadTask>("thumbnails/assets/female/suit/g_a001", nullptr);
    task->instance = suit;
    cell.OnLoaded(task, true);
    EXPECT_EQ(cell.rawImage->texture, suit->thumbnail);
    return cell;
  };
  ClothesSuitToggle& cell = suitCell(kShoe);
  EXPECT_EQ(cell.shoe, kShoe);
  EXPECT_FALSE(cell.IsAssetDownloaded());
  // A progress of 1 does not mean that the suit is on the device: it is also the answer when there
  // is no task to measure. IsAssetDownloaded is what tells the two apart.
  EXPECT_EQ(cell.assetDownloadProgress(), 1.0f) << "no part under way";

  cell.StartDownloadAsset();
  ASSERT_EQ(cell.tasks.size(), 3u);
  EXPECT_LT(cell.assetDownloadProgress(), 1.0f);
  std::vector<float> shares;
  // Takes a sample each time the condition is checked. The samples must not fall, so a part that
  // finishes has to keep counting as full instead of dropping out of the share.
  ASSERT_TRUE(Run([&] {
    shares.push_back(cell.assetDownloadProgress());
    return !cell.downloadingAsset;
  }));
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
  EXPECT_TRUE(cell.IsAssetDownloaded());
  EXPECT_TRUE(cell.allDownloadSuccess);
  EXPECT_EQ(cell.rawImage->color, Icon::kWhite);

  auto& profile = Velnari::Resources::CharacterProfile::instance();
  // The shoe is listed last because the next step changes the last entry to complete the suit.
  profile.selectedFeatures = {{AssetType::top, kTop}, {AssetType::bottom, kBottom}, {AssetType::shoe, "x"}};
  EXPECT_FALSE(cell.IsSelected()) << "two of three";
  profile.selectedFeatures.back().assetID = kShoe;
  EXPECT_TRUE(cell.IsSelected());
  // The selected suit is held by the class and shared by all suit cells, so switching this one on
  // sets what the end of the test sees forgotten.
  cell.toggle->SetIsOn(true);
  EXPECT_EQ(ClothesSuitToggle::selectedSuit().get(), &cell);

  // One part that fails fails the suit: the retry sign, the others kept.
  ClothesSuitToggle& broken = suitCell(kMissingShoe);
  broken.StartDownloadAsset();
  EXPECT_EQ(broken.tasks.size(), 1u) << "the top and bottom are on the device";
  ASSERT_TRUE(Run([&] { return !broken.downloadingAsset; }));
  EXPECT_FALSE(broken.allDownloadSuccess);
  EXPECT_EQ(broken.statusImage->sprite, broken.retrySprite);
  EXPECT_TRUE(Shown(broken.downloadButton));

  // Anything else loaded for a suit is logged; a destroyed selected suit is forgotten.
  auto other = std::make_shared<Icon::LoadTask>("thumbnails/assets/female/suit/g_a002", nullptr);
  // A plain texture in place of a suit asset; its name, "picture", is what the log message must
  // contain.
  other->instance = std::make_shared<engine::Texture>("picture", 2, 2, std::vector<std::uint8_t>(16, 0));
  broken.OnLoaded(other, true);
  EXPECT_TRUE(Logged(fmt::format(T::kNotASuit, "picture")));
  // The cell reference is dead after this. The shared selection outlives the cell, so it must turn
  // empty and not keep pointing at it.
  engine::DestroyImmediate(cell.object());
  EXPECT_TRUE(ClothesSuitToggle::selectedSuit().empty());
}

TEST_F(ThumbnailLibrary, AFailedItemDownloadShowsTheRetrySignAndASecondPressDownloads) {
  Start(ManifestText(2, {{kThumb, 10}, {kItem, 10, {}, "{root}/items/missing/g_hair_a001"}}));
  LocalThumbnails({kThumb});
  ASSERT_TRUE(CheckManifest());
  TestGrid& grid = MakeGrid({kThumb});
  grid.object().SetActive(true);
  TestThumb* cell = nullptr;
  // The cell does not exist until a frame has passed, so the condition picks it up on the way. The
  // check for an empty list comes first, or indexing it would fail in the early rounds.
  ASSERT_TRUE(Run([&] { return !Cells(grid).empty() && (cell = Cells(grid)[0])->iconReady; }));
  cell->OnClick();
  ASSERT_TRUE(Run([&] { return !cell->downloadingAsset; }));
  EXPECT_EQ(cell->statusImage->sprite, cell->retrySprite);
  EXPECT_TRUE(Shown(cell->statusImage));
  EXPECT_TRUE(Shown(cell->downloadButton)) << "the cell can be pressed again";
  EXPECT_EQ(cell->rawImage->color, Icon::DOWNLOAD_COLOR);
  EXPECT_FALSE(cell->IsAssetDownloaded());

  // Puts a real bundle at the path the failed address names, so the same request succeeds on the
  // second press without a new manifest.
  fs::create_directories(dir() / "store/missing");
  fs::copy_file(dir() / "store/android/female/hair/g_hair_a001", dir() / "store/missing/g_hair_a001");
  cell->OnClick();
  EXPECT_TRUE(cell->downloadingAsset);
  ASSERT_TRUE(Run([&] { return !cell->downloadingAsset; }));
  EXPECT_TRUE(cell->IsAssetDownloaded());
  EXPECT_FALSE(Shown(cell->downloadButton));
}

TEST_F(ThumbnailLibrary, CellsThatRunTheirOwnDownloadsDriveTheSigns) {
  Start();
  TestGrid& grid = MakeGrid({});
  // The grid has no IDs and stays disabled, so the cell is copied from the template by hand. The
  // template is inactive, so the copy is switched on and given a frame to start.
  engine::Object& cellObject = engine::Instantiate(*grid.toggleTemplate.get(), &grid.object());
  cellObject.SetActive(true);
  Step();
  auto& cell = *cellObject.GetComponent<TestThumb>();
  cell.ShowStartDownloadAsset();
  ASSERT_TRUE(Shown(cell.downloadingImage));
  EXPECT_EQ(cell.downloadingImage->sprite, cell.downloadingSprite);
  EXPECT_EQ(cell.statusImage->sprite, cell.downloadingSpriteBG);

  // Checks the edge from below: a value that would be shown as 100 percent when rounded must still
  // keep the ring, as the download has not ended.
  cell.SetProgess(0.999f);
  EXPECT_TRUE(Shown(cell.downloadingImage)) << "0.999 keeps the ring";
  EXPECT_FLOAT_EQ(cell.downloadingImage->fillAmount, 0.999f);
  cell.SetProgess(1);
  EXPECT_FALSE(Shown(cell.downloadingImage)) << "1 ends it";
  EXPECT_TRUE(Shown(cell.downloadButton)) << "progress alone does not make the item downloaded";
  // The argument says whether the download succeeded. With true the cell takes the look of a
  // downloaded item: no button and no tint. SetReTry below has to undo both.
  cell.HideResetDownloadUI(true);
  EXPECT_FALSE(Shown(cell.downloadButton));
  EXPECT_EQ(cell.rawImage->color, Icon::kWhite);

  cell.SetReTry();
  EXPECT_EQ(cell.statusImage->sprite, cell.retrySprite);
  EXPECT_TRUE(Shown(cell.statusImage));
  EXPECT_TRUE(Shown(cell.downloadButton));
  EXPECT_EQ(cell.rawImage->color, Icon::DOWNLOAD_COLOR);

  // Written straight to the field, which reports no change. SetUpToggle has to pick the state up
  // and make this cell the selected one, and the single false in changes shows that neither step
  // called OnValueChanged.
  cell.toggle->isOn = true;
  cell.SetUpToggle();
  EXPECT_EQ(ThumbnailToggle::selectedToggle().get(), &cell);
  cell.toggle->SetIsOn(false);
  EXPECT_THAT(cell.changes, testing::ElementsAre(false));
}

TEST_F(ThumbnailLibrary, LabelIDsTakeTheLabelTemplateWhichShowsTheLabelsTextAndPicture) {
  Start();
  TestGrid& grid = MakeGrid({});
  engine::Object& labelObject = grid.object().parent()->AddChild(engine::Object::CreateDetached("Label"));
  labelObject.AddComponent<engine::RectTransform>();
  auto& label = labelObject.AddComponent<Velnari::Characters::ThumbnailLabel>();
  label.rawImage = &labelObject.AddComponent<engine::RawImage>();
  engine::Object& textObject = labelObject.AddChild(engine::Object::CreateDetached("Text"));
  textObject.AddComponent<engine::RectTransform>();
  label.text = &textObject.AddComponent<engine::Text>();
  grid.labelTemplate = &labelObject;
  // The template is chosen by the ID alone: one below ui/thumbnail_label/ gets the label's, and an
  // item's thumbnail gets the toggle's.
  EXPECT_EQ(grid.GetIconTemplate("ui/thumbnail_label/new"), &label);
  EXPECT_EQ(grid.GetIconTemplate(kThumb), grid.toggleTemplate->GetComponent<Icon>());

  auto asset = std::make_shared<Velnari::Resources::ThumbnailLabelAsset>("new");
  auto picture = std::make_shared<engine::Texture>("badge", 2, 2, std::vector<std::uint8_t>(16, 255));
  asset->sprite = std::make_shared<engine::Sprite>("badge", picture, glm::vec4(0, 0, 2, 2));
  asset->label = {"New", "Nouveau"};
  Icon::LoadTask task("ui/thumbnail_label/new", nullptr);
  task.instance = asset;
  label.UpdateIconTexture(task);
  EXPECT_EQ(label.text->text, "New") << "the first text";
  EXPECT_EQ(label.rawImage->texture, picture);

  // Anything else loaded under a label ID: the cell goes, logged.
  task.instance = picture;
  // Taken before the call, because the label may not be touched once its object has been
  // destroyed; the Ref can still be asked.
  engine::Ref<engine::Object> cell(&labelObject);
  label.UpdateIconTexture(task);
  Step();
  EXPECT_TRUE(cell.empty());
  EXPECT_TRUE(Logged(fmt::format(T::kLabelTypeError, "ui/thumbnail_label/new")));
}

TEST_F(ThumbnailLibrary, AnItemOfANewerManifestShowsTheUpdateWindowAndDownloadsNothing) {
  Start();
  // The local manifest is written as version 0 and not the usual 1, and it lists the thumbnail
  // without its item. CheckManifest is not called here, unlike in the tests that go on to
  // download.
  LocalThumbnails({kThumb}, /*manifestVersion=*/0);
  engine::Object& windowObject = engine::Object::Create("UpdateWindow");
  auto& window = windowObject.AddComponent<Velnari::Characters::UpdateWindow>();
  // Hidden first, so that finding it active later shows that the click opened it. The cell is
  // given no reference to the window.
  window.SetVisible(false);
  TestGrid& grid = MakeGrid({kThumb});
  grid.object().SetActive(true);
  TestThumb* cell = nullptr;
  ASSERT_TRUE(Run([&] { return !Cells(grid).empty() && (cell = Cells(grid)[0])->iconReady; }));
  cell->OnClick();
  EXPECT_TRUE(windowObject.activeSelf());
  EXPECT_FALSE(cell->downloadingAsset);
  EXPECT_EQ(Requests(kItem), 0u);
}

TEST_F(ThumbnailLibrary, TheManifestWindowShowsInAPackingBuildUntilTheManifestIsUpdated) {
  Start();
  // The flag is set before the window is made, since the window acts on it by the end of its first
  // frame. The spinner starts hidden, so a packing build has to switch it on, and any other build
  // must leave it off.
  for (bool packing : {false, true}) {
    Velnari::Utils::AssetManagement::AssetLoader::instance().isPackingVersion = packing;
    engine::Object& windowObject = engine::Object::Create("ManifestWindow");
    engine::Object& spinner = windowObject.AddChild(engine::Object::CreateDetached("Spinner"));
    spinner.SetActive(false);
    windowObject.AddComponent<Velnari::Characters::ManifestDownloadingWindow>();
    Step();
    EXPECT_EQ(spinner.activeSelf(), packing) << "packing " << packing;
    Velnari::Resources::DownloadManager::instance().onManifestUpdated.Raise();
    EXPECT_FALSE(spinner.activeSelf());
    // Removed at the end of each round, so the first window is not still listening when the
    // manifest event is raised for the second.
    engine().DestroyImmediate(windowObject);
  }
}

TEST_F(ThumbnailLibrary, ACellWithoutItsSceneReferencesSaysWhatItMissesAndGoesOn) {
  Start();
  // Called for the types it registers; the grid it makes stays inactive and has no part in the
  // test.
  MakeGrid({});
  engine::Object& bare = engine::Object::Create("Bare");
  auto& cell = bare.AddComponent<TestThumb>();
  Step();
  for (const char* text : {T::kNoRawImage, T::kNoIconDownloadingImage, T::kNoDownloadButton, T::kNoStatusImage,
                           T::kNoDownloadingSprite, T::kNoRetrySprite})
    EXPECT_TRUE(Logged(text)) << text;
  // With none of its references set, the cell must get through each of the calls that change its
  // signs. The message about the missing ring is looked for after them, apart from those checked
  // above.
  cell.ShowStartDownloadAsset();
  cell.SetProgess(1);
  cell.SetReTry();
  cell.HideResetDownloadUI(false);
  EXPECT_TRUE(Logged(T::kNoDownloadingImage));
}

TEST_F(ThumbnailLibrary, TheUpdateWindowHidesAndSendsTheUserToTheStore) {
  Start();
  // Installed so that the window's call to the host reaches the test plugin, which records it for
  // the check at the end.
  Velnari::HostLibrary::Install(VELNARI_TEST_PLUGIN_PATH);
  engine::Object& windowObject = engine::Object::Create("UpdateWindow");
  auto& window = windowObject.AddComponent<Velnari::Characters::UpdateWindow>();
  engine::Object& button = windowObject.AddChild(engine::Object::CreateDetached("Button"));
  // The button's own flag is checked, so hiding the window object alone would not pass: SetVisible
  // has to switch the children as well.
  window.SetVisible(false);
  EXPECT_FALSE(button.activeSelf());
  window.SetVisible(true);
  EXPECT_TRUE(windowObject.activeSelf() && button.activeSelf());
  window.OnUpdateClick();
  EXPECT_FALSE(windowObject.activeSelf());
  std::size_t taken = 0;
  EXPECT_THAT(TakeFirstArguments("_unityDialogCallback", taken), testing::ElementsAre("Go2AppStore"));
  EXPECT_TRUE(Logged(T::kUpdateClick));
}

}  // namespace
}  // namespace velnari_test
