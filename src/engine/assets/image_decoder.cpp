/*
 * Turns PNG or JPEG bytes into RGBA textures within a shared pixel budget. DecodeImage picks the
 * decoder from the leading bytes, and both decoders charge the image's size through TakePixels and
 * report failures as BundleError. LoadImageFile wraps this for a single file, adding a budget of
 * its own, mip levels and the file's name in errors.
 */
#include "engine/assets/image_decoder.h"

#include <cstring>

#include <fmt/format.h>
#include <turbojpeg.h>

#include "engine/assets/bundle_errors.h"
#include "engine/assets/file_bytes.h"
#include "engine/assets/mip_levels.h"
#include "engine/media/png_codec.h"

namespace engine {
namespace {

constexpr int kChannels = 4;
constexpr std::uint8_t kJpegSignature[] = {0xff, 0xd8, 0xff};

// The length is compared first, so memcmp never reads past the end of short input.
bool StartsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> signature) {
  return bytes.size() >= signature.size() && std::memcmp(bytes.data(), signature.data(), signature.size()) == 0;
}

/// Refuses a size outside the limits or past the budget, and takes it.
void TakePixels(const std::string& name, std::uint64_t width, std::uint64_t height, PixelBudget& budget) {
  // With both sides capped at 8192, the product below is at most 67108864, which is exactly a full
  // budget: one image of the largest size fits, and nothing after it.
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide)
    throw BundleError(fmt::format(bundle_text::kImageSide, name, width, height, kMaxImageSide));
  if (width * height > budget.left)
    throw BundleError(fmt::format(bundle_text::kImageBudget, name, kBundlePixelBudget));
  // Taken before decoding and not given back if the decode then fails.
  budget.left -= width * height;
}

std::shared_ptr<Texture> DecodePng(std::span<const std::uint8_t> bytes, const std::string& name,
                                   PixelBudget& budget) {
  png::Pixels pixels;
  try {
    pixels = png::Decode(bytes, png::Rows::kBottomFirst,
                         [&](std::uint32_t width, std::uint32_t height) { TakePixels(name, width, height, budget); });
  } catch (const png::Error& e) {
    throw BundleError(fmt::format(bundle_text::kImageDecode, name, e.what()));
  }
  return std::make_shared<Texture>(name, pixels.width, pixels.height, std::move(pixels.rgba));
}

std::shared_ptr<Texture> DecodeJpeg(std::span<const std::uint8_t> bytes, const std::string& name,
                                    PixelBudget& budget) {
  // The deleter frees the decoder on each way out, the throws included.
  std::unique_ptr<void, int (*)(tjhandle)> decoder(tjInitDecompress(), tjDestroy);
  if (!decoder) throw BundleError(fmt::format(bundle_text::kImageDecode, name, tjGetErrorStr()));
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  auto* data = const_cast<unsigned char*>(bytes.data());
  const auto size = static_cast<unsigned long>(bytes.size());
  if (tjDecompressHeader3(decoder.get(), data, size, &width, &height, &subsampling, &colorspace) != 0)
    throw BundleError(fmt::format(bundle_text::kImageDecode, name, tjGetErrorStr2(decoder.get())));
  // A negative size becomes 0, which TakePixels refuses.
  TakePixels(name, static_cast<std::uint64_t>(std::max(width, 0)), static_cast<std::uint64_t>(std::max(height, 0)),
             budget);
  // Allocated only after the size check, so it is at most 8192 * 8192 * 4 bytes, or 256 MiB.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * kChannels);
  // Rows are packed without padding and written bottom first, matching the PNG path.
  if (tjDecompress2(decoder.get(), data, size, pixels.data(), width, width * kChannels, height, TJPF_RGBA,
                    TJFLAG_BOTTOMUP) != 0)
    throw BundleError(fmt::format(bundle_text::kImageDecode, name, tjGetErrorStr2(decoder.get())));
  return std::make_shared<Texture>(name, width, height, std::move(pixels));
}

}  // namespace

std::shared_ptr<Texture> DecodeImage(std::span<const std::uint8_t> bytes, const std::string& name,
                                     PixelBudget& budget) {
  if (png::IsPng(bytes)) return DecodePng(bytes, name, budget);
  if (StartsWith(bytes, kJpegSignature)) return DecodeJpeg(bytes, name, budget);
  throw BundleError(fmt::format(bundle_text::kImageFormat, name));
}

std::shared_ptr<Texture> LoadImageFile(const std::filesystem::path& file) {
  const std::vector<std::uint8_t> bytes = ReadFileBytes(file);
  // A fresh budget for each call, so files loaded this way do not count against one another.
  PixelBudget budget;
  try {
    std::shared_ptr<Texture> texture = DecodeImage(bytes, file.stem().string(), budget);
    // DecodeImage leaves this step to its caller.
    MakeMipLevels(*texture);
    return texture;
  } catch (const BundleError& e) {
    throw BundleError(fmt::format("{}: {}", SourceName(file), e.what()));
  }
}

}  // namespace engine
