// The pictures velnari-host makes from saved screens: PNG files read back,
// box-filtered resizing, contact sheets, and results published elsewhere.

#include <array>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "contact_sheet.h"
#include "png_file.h"
#include "publish.h"
#include "support/temp_dir.h"

namespace {

using velnari_host::BoxResize;
using velnari_host::ContactSheet;
using velnari_host::Picture;
using Rgba = std::array<int, 4>;

Picture Flat(int width, int height, Rgba colour) {
  Picture picture{width, height, {}};
  for (int i = 0; i < width * height; ++i)
    for (int c : colour) picture.rgba.push_back(static_cast<std::uint8_t>(c));
  return picture;
}

Rgba At(const Picture& picture, int x, int y) {
  const std::uint8_t* p = picture.pixel(x, y);
  return {p[0], p[1], p[2], p[3]};
}

TEST(HostPictures, BoxResizeAveragesTheAreaUnderEachPixelInLinearLight) {
  // A fine black and white checker seen from afar is mid grey in light:
  // 188 in sRGB, not the 128 of averaging the bytes, nor a picked pixel's 0 or 255.
  Picture checker = Flat(4, 4, {0, 0, 0, 255});
  for (int y = 0; y < 4; ++y)
    for (int x = (y % 2); x < 4; x += 2) std::fill_n(checker.pixel(x, y), 3, 255);
  const Picture grey = BoxResize(checker, 1, 1);
  EXPECT_EQ(At(grey, 0, 0), (Rgba{188, 188, 188, 255}));

  // Uneven ratios split pixels between neighbours; a flat colour stays exactly itself.
  const Picture flat = BoxResize(Flat(7, 5, {10, 200, 30, 255}), 3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(At(flat, x, y), (Rgba{10, 200, 30, 255})) << x << "," << y;

  // A clear pixel adds no colour, only less cover.
  Picture half = Flat(2, 1, {0, 0, 0, 0});
  half.rgba[4] = 255, half.rgba[7] = 255;  // the right pixel opaque red
  EXPECT_EQ(At(BoxResize(half, 1, 1), 0, 0), (Rgba{255, 0, 0, 128}));

  // White, white, black into two pixels: the middle one is shared half and
  // half, so the second is a third white in light (156 in sRGB).
  Picture row = Flat(3, 1, {255, 255, 255, 255});
  std::fill_n(row.pixel(2, 0), 3, 0);
  const Picture two = BoxResize(row, 2, 1);
  EXPECT_EQ(At(two, 0, 0), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(At(two, 1, 0), (Rgba{156, 156, 156, 255}));
}

TEST(HostPictures, ContactSheetTilesRowByRowAndFitsEachPictureInItsCell) {
  const std::vector<Picture> pictures = {Flat(8, 8, {255, 0, 0, 255}), Flat(8, 4, {0, 255, 0, 255}),
                                         Flat(2, 4, {0, 0, 255, 255})};
  const Picture sheet = ContactSheet(pictures, 2, 4);
  ASSERT_EQ(sheet.width, 8);
  ASSERT_EQ(sheet.height, 8);
  const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, clear{0, 0, 0, 0};
  // Cell by cell, one text a row of the sheet: the wide picture is centred
  // in height, the tall one in width, and the fourth cell stays clear.
  const char* expected[] = {"RRRR....", "RRRRGGGG", "RRRRGGGG", "RRRR....",
                            ".BB.....", ".BB.....", ".BB.....", ".BB....."};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const char want = expected[y][x];
      const Rgba colour = want == 'R' ? red : want == 'G' ? green : want == 'B' ? blue : clear;
      EXPECT_EQ(At(sheet, x, y), colour) << x << "," << y;
    }

  EXPECT_THROW(ContactSheet({}, 2, 4), std::invalid_argument);
  EXPECT_THROW(ContactSheet(pictures, 0, 4), std::invalid_argument);
  EXPECT_THROW(ContactSheet(pictures, 2, velnari_host::kMaxPictureSide), std::invalid_argument);
}

TEST(HostPictures, CroppedPicturesTileIntoCellsWiderThanTall) {
  // A 4 x 4 picture: its top half red, its bottom half blue; the crop takes
  // the bottom right 2 x 2, and cells are 4 across and 2 down.
  Picture picture = Flat(4, 4, {255, 0, 0, 255});
  for (int y = 2; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      std::uint8_t* p = picture.pixel(x, y);
      p[0] = p[1] = 0;
      p[2] = p[3] = 255;
    }
  const Picture corner = velnari_host::CropPicture(picture, 2, 2, 2, 2);
  ASSERT_EQ(corner.width, 2);
  EXPECT_EQ(At(corner, 0, 0), (Rgba{0, 0, 255, 255}));
  const Picture sheet = ContactSheet({corner, picture}, 2, 4, 2);
  ASSERT_EQ(sheet.width, 8);
  ASSERT_EQ(sheet.height, 2);
  EXPECT_EQ(At(sheet, 1, 0), (Rgba{0, 0, 255, 255})) << "the crop, centred across";
  EXPECT_EQ(At(sheet, 0, 0), (Rgba{0, 0, 0, 0}));
  EXPECT_EQ(At(sheet, 5, 0), (Rgba{255, 0, 0, 255})) << "the whole picture, halved";
  EXPECT_EQ(At(sheet, 5, 1), (Rgba{0, 0, 255, 255}));
  for (const std::array<int, 4>& box : {std::array{3, 0, 2, 1}, std::array{0, 0, 0, 1}, std::array{-1, 0, 1, 1}})
    EXPECT_THROW(velnari_host::CropPicture(picture, box[0], box[1], box[2], box[3]), std::invalid_argument);
}

TEST(HostPictures, PngFilesReadBackAsWrittenAndOtherFilesAreNamedInTheError) {
  velnari_test::TempDir dir;
  Picture picture = Flat(3, 2, {1, 2, 3, 4});
  picture.rgba[0] = 250;  // top left, so a flipped read shows
  velnari_host::WritePng(dir / "picture.png", picture.width, picture.height, picture.rgba.data());
  const Picture read = velnari_host::ReadPng(dir / "picture.png");
  EXPECT_EQ(read.width, 3);
  EXPECT_EQ(read.height, 2);
  EXPECT_EQ(read.rgba, picture.rgba);

  const auto not_png = dir.Write("notes.png", "not a picture");
  EXPECT_THAT([&] { velnari_host::ReadPng(not_png); },
              testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("notes.png")));
}

TEST(HostPictures, PublishCopiesResultsBelowTheirFolderAndNamesAMissingOne) {
  velnari_test::TempDir out, docs;
  out.Write("sheet.png", "new");
  out.Write("shots/front.png", "front");
  docs.Write("sheet.png", "old");
  velnari_host::Publish({"sheet.png", "shots/front.png"}, out.path(), docs.path());
  auto text = [](const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(text(docs / "sheet.png"), "new");
  EXPECT_EQ(text(docs / "shots/front.png"), "front");
  EXPECT_FALSE(std::filesystem::exists(docs / "sheet.png.part"));

  EXPECT_THAT([&] { velnari_host::Publish({"missing.png"}, out.path(), docs.path()); },
              testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("missing.png: no such file")));
}

}  // namespace
