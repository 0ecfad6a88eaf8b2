#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/asset.h"

namespace engine {

enum class TextureWrap { kRepeat, kClamp, kMirror };
enum class TextureFilter { kPoint, kBilinear, kTrilinear };
/// What a texture's texels hold, which decides how its mip levels average
/// them: colour (sRGB, reduced in linear light) or data (reduced as numbers).
enum class TextureContent { kColor, kData };

/// One reduced copy of a texture's pixels: RGBA, bottom row first.
struct MipLevel {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

/// An RGBA image, 8 bits a channel. `pixels` runs from the bottom row up, as
/// everything inside the engine does; it is empty for a texture that lives
/// on the GPU only (a render target, an external texture). Change the pixels
/// through `SetPixels` so the renderer uploads them again. `mipLevels` are
/// the reduced copies below the pixels (each side half the one above,
/// rounded down, to 1 x 1), made where the texture was decoded; empty when
/// none were made, and emptied by `SetPixels`, which they no longer match.
/// Every texture's pixel and level bytes count in `LiveBytes` while it lives.
class Texture : public Asset {
 public:
  Texture(std::string name, int width, int height, std::vector<std::uint8_t> pixels = {})
      : Asset(std::move(name)), width_(width), height_(height), pixels_(std::move(pixels)) {
    Recount();
  }
  ~Texture() override {
    live_bytes_.fetch_sub(bytes_, std::memory_order_relaxed);
  }
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// The bytes of the pixels and mip levels of every texture alive in the
  /// process (the GPU copies are the renderer's count). Any thread.
  static std::uint64_t LiveBytes() { return live_bytes_.load(std::memory_order_relaxed); }

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  void SetPixels(int width, int height, std::vector<std::uint8_t> pixels) {
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    mip_levels_.clear();
    ++version_;
    Recount();
  }
  const std::vector<MipLevel>& mipLevels() const { return mip_levels_; }
  /// Keeps `levels` as the reduced copies of the pixels as they stand;
  /// throws std::invalid_argument when they are not the whole chain for
  /// this size (each level's side half the one above, rounded down, ending
  /// at 1 x 1, with four bytes a texel).
  void SetMipLevels(std::vector<MipLevel> levels);
  /// Bumped by every change the GPU copy must follow.
  std::uint64_t version() const { return version_; }
  void Touch() { ++version_; }
  /// Whether every pixel has alpha 0; false for a texture without pixels
  /// here (its content is not known). Worked out once a version; not for
  /// use on two threads at once.
  bool ClearEverywhere() const {
    if (clear_checked_ != version_) {
      clear_ = !pixels_.empty();
      for (std::size_t i = 3; clear_ && i < pixels_.size(); i += 4) clear_ = pixels_[i] == 0;
      clear_checked_ = version_;
    }
    return clear_;
  }

  bool mipmaps = true;
  TextureWrap wrap = TextureWrap::kRepeat;
  TextureFilter filter = TextureFilter::kBilinear;
  TextureContent content = TextureContent::kColor;

  /// The renderer's copy; made on first draw.
  std::unique_ptr<GpuResource> gpu;

 private:
  /// Brings this texture's share of `LiveBytes` up to date.
  void Recount() {
    std::uint64_t bytes = pixels_.size();
    for (const MipLevel& level : mip_levels_) bytes += level.pixels.size();
    live_bytes_.fetch_add(bytes - bytes_, std::memory_order_relaxed);  // wraps to a subtraction
    bytes_ = bytes;
  }

  inline static std::atomic<std::uint64_t> live_bytes_{0};
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  std::vector<MipLevel> mip_levels_;
  std::uint64_t bytes_ = 0;
  std::uint64_t version_ = 1;
  mutable std::uint64_t clear_checked_ = 0;
  mutable bool clear_ = false;
};

/// A rectangle of a texture drawn as a flat picture, in texture pixels from
/// the bottom left; the pivot is a fraction of the rectangle. `border`
/// (left, bottom, right, top, in texture pixels) is what an interface
/// image's nine-slicing keeps at its size.
class Sprite : public Asset {
 public:
  Sprite(std::string name, std::shared_ptr<Texture> texture, glm::vec4 rect, glm::vec2 pivot = {0.5f, 0.5f})
      : Asset(std::move(name)), texture(std::move(texture)), rect(rect), pivot(pivot) {}
  std::shared_ptr<Texture> texture;
  glm::vec4 rect;  // x, y, width, height
  glm::vec2 pivot;
  glm::vec4 border{0, 0, 0, 0};
};

}  // namespace engine
