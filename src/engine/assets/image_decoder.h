#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/assets/texture.h"

namespace engine {

/// The one set of size limits for every image the engine decodes, from a
/// file or from a bundle: each side runs from 1 to `kMaxImageSide` pixels,
/// and the images of one bundle share `kBundlePixelBudget` pixels. The
/// budget counts the images as decoded; the mip levels made from them take
/// at most a third more again.
inline constexpr int kMaxImageSide = 8192;
inline constexpr std::uint64_t kBundlePixelBudget = 64ull * 1024 * 1024;

/// Pixels still allowed to one bundle (or one file); each decode takes its
/// image's pixels before it decodes.
struct PixelBudget {
  std::uint64_t left = kBundlePixelBudget;
};

/// Decodes PNG or JPEG bytes (recognised by their signature, never by a
/// name) into an RGBA texture named `name`, bottom row first. The sizes are
/// checked from the header before any pixel is decoded. Throws BundleError
/// with a text that names the image but no file. Any thread may call it.
std::shared_ptr<Texture> DecodeImage(std::span<const std::uint8_t> bytes, const std::string& name,
                                     PixelBudget& budget);

/// Reads and decodes an image file under the same limits, with its mip
/// levels (a colour texture); the texture is named after the file without
/// its extension. Throws BundleError naming the file. Any thread may call it.
std::shared_ptr<Texture> LoadImageFile(const std::filesystem::path& file);

}  // namespace engine
