/*
 * Converts between RGBA pixels in memory and PNG files through the engine's codec, rethrowing the
 * codec's errors as std::runtime_error with the file's name. WritePng encodes before it touches
 * the disk, then writes to a neighbouring .part file that it renames over the target. ReadPng
 * loads the whole file and then decodes it.
 */
#include "png_file.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/media/png_codec.h"

namespace velnari_host {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

void WritePng(const std::filesystem::path& file, int width, int height, const std::uint8_t* rgba) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = engine::png::Encode(width, height, rgba, engine::png::Rows::kTopFirst);
  } catch (const engine::png::Error& e) {
    throw std::runtime_error("cannot encode " + file.string() + ": " + e.what());
  }
  // shot.png is first written as shot.png.part, in the same folder so that the rename stays on one
  // file system.
  std::filesystem::path temporary = file;
  temporary += ".part";
  std::error_code error;
  try {
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(temporary.c_str(), "wb"));
    // The flush brings out errors that buffered writes hide, such as a full disk. The file is
    // closed at the end of this block, before the rename.
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size() || std::fflush(out.get()) != 0)
      throw std::runtime_error("cannot write " + temporary.string());
  } catch (...) {
    std::filesystem::remove(temporary, error);
    throw;
  }
  std::filesystem::rename(temporary, file, error);
  if (error) throw std::runtime_error("cannot rename " + temporary.string() + ": " + error.message());
}

Picture ReadPng(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  try {
    engine::png::Pixels pixels =
        engine::png::Decode(bytes, engine::png::Rows::kTopFirst, [](std::uint32_t width, std::uint32_t height) {
          // Thrown as the codec's own error so that the handler below adds the file name. A side
          // of 32768 passes, 32769 does not.
          if (width > kMaxPictureSide || height > kMaxPictureSide)
            throw engine::png::Error("a side is over " + std::to_string(kMaxPictureSide));
        });
    return Picture{pixels.width, pixels.height, std::move(pixels.rgba)};
  } catch (const engine::png::Error& e) {
    throw std::runtime_error("cannot read " + file.string() + ": " + e.what());
  }
}

}  // namespace velnari_host
