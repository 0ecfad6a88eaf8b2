/*
 * Moves pictures between PNG or JPG bytes, files and the top-row-first Image, and finds and cuts
 * out regions of them. A typical path is to decode a picture, find what stands out from the
 * background with Covered, widen that box with Grown and cut it with Crop. Boxes include both
 * their ends throughout.
 */
#include "support/images.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/media/png_codec.h"

namespace velnari_test {

Image Image::FromBottomUp(int width, int height, const std::vector<std::uint8_t>& pixels) {
  Image image{width, height, std::vector<std::uint8_t>(pixels.size())};
  const std::size_t stride = std::size_t(width) * 4;
  // Rows swap ends: with a height of 3, row 0 is copied from source row 2. `pixels` must hold all
  // `width` x `height` x 4 bytes.
  for (int row = 0; row < height; ++row)
    std::memcpy(&image.rgba[std::size_t(row) * stride], &pixels[std::size_t(height - 1 - row) * stride], stride);
  return image;
}

Image DecodePng(const std::vector<std::uint8_t>& bytes) {
  engine::png::Pixels pixels = engine::png::Decode(bytes, engine::png::Rows::kTopFirst);
  return Image{pixels.width, pixels.height, std::move(pixels.rgba)};
}

Image DecodeJpg(const std::vector<std::uint8_t>& bytes) {
  tjhandle handle = tjInitDecompress();
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  auto* data = const_cast<unsigned char*>(bytes.data());
  if (tjDecompressHeader3(handle, data, bytes.size(), &width, &height, &subsampling, &colourspace) != 0) {
    // The handle is a plain C resource, so it has to be released before each throw.
    tjDestroy(handle);
    throw std::runtime_error("not a JPG");
  }
  Image image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
  // A pitch of 0 means rows without padding, which is how Image stores them. JPG has no alpha, and
  // TurboJPEG fills it with 255.
  const int failed = tjDecompress2(handle, data, bytes.size(), image.rgba.data(), width, 0, height, TJPF_RGBA, 0);
  tjDestroy(handle);
  if (failed) throw std::runtime_error("bad JPG");
  return image;
}

Image ReadPng(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return DecodePng(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

void WritePng(const std::filesystem::path& file, const Image& image) {
  std::filesystem::create_directories(file.parent_path());
  const auto bytes = engine::png::Encode(image.width, image.height, image.rgba.data(), engine::png::Rows::kTopFirst);
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The stream buffers its output, so a write error may show only on flushing; the destructor
  // would swallow it. A file that failed to open is caught here too.
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

Box Covered(const Image& image, const std::uint8_t background[4], int tolerance) {
  // Starts inside out, so the first differing pixel sets all four sides. If none differs, x0 stays
  // above x1 and the box is empty.
  Box box{image.width, image.height, -1, -1};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.at(x, y);
      bool differs = false;
      // A difference equal to the tolerance is still background: with 8, a channel off by 9
      // counts.
      for (int c = 0; c < 4; ++c) differs = differs || std::abs(int(p[c]) - int(background[c])) > tolerance;
      if (!differs) continue;
      box.x0 = std::min(box.x0, x);
      box.y0 = std::min(box.y0, y);
      box.x1 = std::max(box.x1, x);
      box.y1 = std::max(box.y1, y);
    }
  return box;
}

Box Grown(const Box& box, int margin, int width, int height) {
  // Growing would make an empty box look filled: {1, 1, 0, 0} with a margin of 1 becomes {0, 0, 1,
  // 1}.
  if (box.empty()) return box;
  return {std::max(0, box.x0 - margin), std::max(0, box.y0 - margin), std::min(width - 1, box.x1 + margin),
          std::min(height - 1, box.y1 + margin)};
}

Image Crop(const Image& image, const Box& box) {
  if (box.empty()) return {};
  // The ends are inclusive, so columns 3 to 5 are 3 wide. The box must lie within the picture, as
  // `at` checks no bounds.
  Image part{box.x1 - box.x0 + 1, box.y1 - box.y0 + 1, {}};
  part.rgba.resize(std::size_t(part.width) * part.height * 4);
  for (int y = 0; y < part.height; ++y)
    std::memcpy(&part.rgba[std::size_t(y) * part.width * 4], image.at(box.x0, box.y0 + y), std::size_t(part.width) * 4);
  return part;
}

}  // namespace velnari_test
