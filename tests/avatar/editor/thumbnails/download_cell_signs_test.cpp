// The item download cells as drawn, one a column: icon pending (the
// placeholder over it), half downloaded (the ring), the retry sign after a
// lost network, locked (tinted under its lock button), and a label made of
// a record it cannot trust (no button, no lock, its title).

#include <velnari_host_plugin.h>

#include <memory>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "avatar/editor/thumbnails/download_cells.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "foundation/host/host_library.h"
#include "support/golden.h"
#include "ui_fixture.h"

namespace velnari_test {
namespace {

using Velnari::Characters::DownLoadIconImage;
using Velnari::Characters::FeatureItemToggle;

constexpr int kCells = 5;
constexpr float kCell = 100;
constexpr int kWide = static_cast<int>(kCells * kCell);
constexpr int kTall = static_cast<int>(kCell);
enum Column { kPending, kHalf, kRetry, kLocked, kLabel };

class DownloadCellSigns : public UiTest {
 protected:
  DownloadCellSigns() : UiTest(kWide, kTall) {
    vhp_clear_answers();
    vhp_set_quiet(1);
    Velnari::HostLibrary::Install(VELNARI_TEST_PLUGIN_PATH);
    vhp_set_answer("_getKivIsInstall", nullptr, "0");
  }
  ~DownloadCellSigns() override { vhp_clear_answers(); }

  static std::shared_ptr<engine::Sprite> Solid(const char* name, glm::u8vec4 colour) {
    auto texture = TextureOf(4, 4, [colour](int, int) { return colour; });
    return std::make_shared<engine::Sprite>(name, texture, glm::vec4(0, 0, 4, 4));
  }

  /// A cell at column `i` filled from a record: a green icon, a blue
  /// download button in its lower left quarter, the status sign over its
  /// upper right half with the ring inside, a purple lock button in its
  /// lower right quarter, and a grey placeholder over all of it.
  DownLoadIconImage& MakeCell(engine::Object& canvas, int i, const std::string& name, const char* lockType) {
    engine::Object& cell = Element("Cell", canvas, {(i - 2.0f) * kCell, 0}, {kCell, kCell}).object();
    auto& toggle = cell.AddComponent<FeatureItemToggle>();
    toggle.rawImage = &cell.AddComponent<engine::RawImage>();
    toggle.rawImage->texture = TextureOf(2, 2, [](int, int) { return glm::u8vec4(40, 200, 80, 255); });
    engine::Object& button = ImageAt("Button", cell, {-25, -25}, {50, 50}, {0.1f, 0.2f, 1, 1}).object();
    toggle.downloadButton = &button.AddComponent<engine::Button>();
    engine::Image& status = ImageAt("Status", cell, {25, 25}, {50, 50});
    toggle.statusImage = &status;
    engine::Image& ring = ImageAt("Ring", status.object(), {0, 0}, {50, 50});
    ring.type = engine::ImageType::kFilled;
    ring.fillMethod = engine::FillMethod::kVertical;
    status.object().SetActive(false);
    toggle.downloadingSpriteBG = Solid("bg", {90, 90, 90, 255});
    toggle.downloadingSprite = Solid("ring", {230, 40, 40, 255});
    toggle.retrySprite = Solid("retry", {250, 220, 30, 255});
    engine::Object& lock = ImageAt("Lock", cell, {25, -25}, {50, 50}, {0.6f, 0.1f, 0.7f, 1}).object();
    engine::Object& title = Element("Title", cell, {0, 0}, {kCell, 30}).object();
    auto& item = cell.AddComponent<DownLoadIconImage>();
    item.IconRawImage = toggle.rawImage;
    item.DownLoadBtObj = &button;
    item.KivLockBtObj = &lock;
    item.titleLb = &title.AddComponent<engine::Text>();
    item.titleLb->color = {0, 0, 0, 1};
    item.DownLoadBgObj = &ImageAt("Placeholder", cell, {0, 0}, {kCell, kCell}, {0.7f, 0.7f, 0.7f, 1}).object();
    toggle._DownLoadIconImage = &item;
    item.FillFromRecord({{"res_name", name},
                         {"download_url_all", "http://ios.example/i,http://android.example/i"},
                         {"lock_type", lockType}});
    item.ApplyLock();
    return item;
  }
};

TEST_F(DownloadCellSigns, EachStateShowsItsSign) {
  engine::Canvas& canvas = AddCanvas();
  DownLoadIconImage* cells[kCells];
  const char* names[kCells] = {"g_hair_a001", "g_hair_a001", "g_hair_a001", "g_glasses_a001", "../x"};
  for (int i = 0; i < kCells; ++i) cells[i] = &MakeCell(canvas.object(), i, names[i], i == kLocked ? "1" : "0");
  Frames(1);  // the cells start
  for (int i = kHalf; i < kCells; ++i) cells[i]->DownLoadBgObj->SetActive(false);  // their icons answered
  cells[kHalf]->_thumbnailToggle->ShowStartDownloadAsset();
  cells[kHalf]->_thumbnailToggle->SetProgess(0.5f);
  cells[kRetry]->_thumbnailToggle->ShowStartDownloadAsset();
  cells[kRetry]->NetWorkChange(0);
  Frames(1);
  const Image screen = Screen();
  WriteForReview("download_cell_signs", screen);
  const auto at = [&](int i, int x, int y) { return screen.at(static_cast<int>(i * kCell) + x, kTall - 1 - y); };
  const auto near = [](const std::uint8_t* p, int r, int g, int b) {
    return std::abs(p[0] - r) < 40 && std::abs(p[1] - g) < 40 && std::abs(p[2] - b) < 40;
  };

  EXPECT_TRUE(near(at(kPending, 50, 50), 178, 178, 178)) << "pending: the placeholder covers the cell";
  EXPECT_TRUE(near(at(kHalf, 75, 60), 230, 40, 40)) << "half: the ring's lower half is filled";
  EXPECT_FALSE(near(at(kHalf, 75, 90), 230, 40, 40)) << "and its upper half is not";
  EXPECT_TRUE(near(at(kRetry, 75, 75), 250, 220, 30)) << "retry: the sign";
  EXPECT_TRUE(near(at(kRetry, 25, 25), 26, 51, 255)) << "and the download button again";
  EXPECT_TRUE(near(at(kLocked, 75, 25), 153, 26, 178)) << "locked: the lock button";
  EXPECT_EQ(cells[kLocked]->IconRawImage->color, Velnari::Characters::Icon::DOWNLOAD_COLOR);
  EXPECT_FALSE(near(at(kLabel, 25, 25), 26, 51, 255)) << "label: no download button";
  EXPECT_FALSE(near(at(kLabel, 75, 25), 153, 26, 178)) << "and no lock";
  EXPECT_EQ(cells[kLabel]->titleLb->text, "../x");
}

}  // namespace
}  // namespace velnari_test
