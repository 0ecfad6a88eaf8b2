// The signs of a thumbnail cell as drawn: the ring fills with the progress
// it is given and ends at 1, a downloaded item loses its button and tint,
// and a failure shows the retry sign and the button again.

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "avatar/editor/thumbnails/icon.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui_fixture.h"
#include "support/golden.h"

namespace velnari_test {
namespace {

using Velnari::Characters::ThumbnailToggle;

constexpr int kCells = 4;
constexpr float kCell = 100;
constexpr int kWide = static_cast<int>(kCells * kCell);
constexpr int kTall = static_cast<int>(kCell);

class SignCell : public ThumbnailToggle {
 public:
  bool IsSelected() const override { return false; }
  void OnValueChanged(bool) override {}
};

class ThumbnailSigns : public UiTest {
 protected:
  ThumbnailSigns() : UiTest(kWide, kTall) {}

  static std::shared_ptr<engine::Sprite> Solid(const char* name, glm::u8vec4 colour) {
    auto texture = TextureOf(4, 4, [colour](int, int) { return colour; });
    return std::make_shared<engine::Sprite>(name, texture, glm::vec4(0, 0, 4, 4));
  }

  /// A cell at column `i`: a green picture with a blue button in its lower
  /// left quarter, and the status sign over its upper right half with the
  /// ring (filled upward) inside it.
  SignCell& MakeCell(engine::Object& canvas, int i) {
    engine::Object& cell = Element("Cell", canvas, {(i - 1.5f) * kCell, 0}, {kCell, kCell}).object();
    auto& thumb = cell.AddComponent<SignCell>();
    thumb.rawImage = &cell.AddComponent<engine::RawImage>();
    thumb.rawImage->texture = TextureOf(2, 2, [](int, int) { return glm::u8vec4(40, 200, 80, 255); });
    thumb.downloadButton = &ImageAt("Button", cell, {-25, -25}, {50, 50}, {0.1f, 0.2f, 1, 1}).object().AddComponent<engine::Button>();
    engine::Image& status = ImageAt("Status", cell, {25, 0}, {50, kCell});
    thumb.statusImage = &status;
    engine::Image& ring = ImageAt("Ring", status.object(), {0, 0}, {50, kCell});
    ring.type = engine::ImageType::kFilled;
    ring.fillMethod = engine::FillMethod::kVertical;
    thumb.downloadingSpriteBG = Solid("bg", {90, 90, 90, 255});
    thumb.downloadingSprite = Solid("ring", {230, 40, 40, 255});
    thumb.retrySprite = Solid("retry", {250, 220, 30, 255});
    thumb.rawImage->color = ThumbnailToggle::DOWNLOAD_COLOR;
    return thumb;
  }
};

TEST_F(ThumbnailSigns, TheRingFollowsTheProgressAndTheResultDecidesTheCell) {
  engine::Canvas& canvas = AddCanvas();
  SignCell* cells[kCells];
  for (int i = 0; i < kCells; ++i) {
    cells[i] = &MakeCell(canvas.object(), i);
    cells[i]->ShowStartDownloadAsset();
  }
  cells[0]->SetProgess(0.5f);
  cells[1]->SetProgess(1);
  cells[2]->SetProgess(1);
  cells[2]->HideResetDownloadUI(true);
  cells[3]->SetProgess(0.7f);
  cells[3]->SetReTry();
  Frames(1);
  const Image screen = Screen();
  WriteForReview("thumbnail_signs", screen);
  // A pixel of column i at (x, y) from the cell's lower left corner.
  const auto at = [&](int i, int x, int y) { return screen.at(static_cast<int>(i * kCell) + x, kTall - 1 - y); };
  const auto red = [](const std::uint8_t* p) { return p[0] > 200 && p[1] < 80; };

  EXPECT_TRUE(red(at(0, 75, 25))) << "half: the ring's lower half is filled";
  EXPECT_FALSE(red(at(0, 75, 75))) << "half: its upper half is not";
  EXPECT_FALSE(red(at(1, 75, 25))) << "at 1 the ring's display ends";
  EXPECT_GT(at(1, 25, 25)[2], 200) << "and the download button stays until the result";
  EXPECT_GT(at(2, 25, 25)[1], 180) << "downloaded: no button over the picture";
  EXPECT_GT(at(2, 75, 75)[1], 180) << "and no sign";
  EXPECT_EQ(cells[2]->rawImage->color, ThumbnailToggle::kWhite);
  const std::uint8_t* retry = at(3, 75, 50);
  EXPECT_GT(retry[0], 200);
  EXPECT_GT(retry[1], 180) << "failed: the retry sign";
  EXPECT_GT(at(3, 25, 25)[2], 200) << "and the button again";
}

}  // namespace
}  // namespace velnari_test
