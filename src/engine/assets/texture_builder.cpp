// Textures and sprites of a bundle, from its images.

#include <fmt/format.h>

#include "engine/assets/asset_store.h"
#include "engine/assets/bundle_errors.h"
#include "engine/assets/image_decoder.h"
#include "engine/assets/mip_levels.h"

namespace engine {
namespace {

constexpr int kFilterNearest = 9728;
constexpr int kFilterNearestMipmapNearest = 9984;
constexpr int kFilterLinearMipmapLinear = 9987;
constexpr int kFilterNearestMipmapLinear = 9986;
constexpr int kWrapClamp = 33071;
constexpr int kWrapMirror = 33648;

void ApplySampler(Texture& texture, const tinygltf::Sampler& sampler) {
  texture.wrap = sampler.wrapS == kWrapClamp ? TextureWrap::kClamp
                 : sampler.wrapS == kWrapMirror ? TextureWrap::kMirror
                                                : TextureWrap::kRepeat;
  const int min = sampler.minFilter;
  texture.mipmaps = min == -1 || (min >= kFilterNearestMipmapNearest && min <= kFilterLinearMipmapLinear);
  texture.filter = sampler.magFilter == kFilterNearest ? TextureFilter::kPoint
                   : (min == kFilterLinearMipmapLinear || min == kFilterNearestMipmapLinear)
                       ? TextureFilter::kTrilinear
                       : TextureFilter::kBilinear;
}

/// Whether a material's texture slot (any of glTF's texture infos) shows `image`.
template <class Info>
bool UsesImage(const tinygltf::Model& m, const Info& info, int image) {
  return info.index >= 0 && m.textures[static_cast<std::size_t>(info.index)].source == image;
}

/// Data when the image's extras say "colorSpace": "linear", or when they
/// say nothing and a glTF material uses it only as a map of numbers
/// (normals, occlusion, metal and roughness), never as a colour.
TextureContent ContentOf(const tinygltf::Model& m, const Json& extras, int image, const std::string& name) {
  if (extras.is_object() && extras.contains("colorSpace")) {
    const Json& space = extras["colorSpace"];
    if (space == "linear") return TextureContent::kData;
    if (space == "srgb") return TextureContent::kColor;
    throw BundleError(fmt::format(bundle_text::kColorSpace, name));
  }
  bool as_data = false;
  for (const tinygltf::Material& material : m.materials) {
    const tinygltf::PbrMetallicRoughness& pbr = material.pbrMetallicRoughness;
    if (UsesImage(m, pbr.baseColorTexture, image) || UsesImage(m, material.emissiveTexture, image))
      return TextureContent::kColor;
    as_data = as_data || UsesImage(m, pbr.metallicRoughnessTexture, image) ||
              UsesImage(m, material.normalTexture, image) || UsesImage(m, material.occlusionTexture, image);
  }
  return as_data ? TextureContent::kData : TextureContent::kColor;
}

glm::vec4 Numbers4(const Json& value, const std::string& image, const char* key, glm::vec4 fallback, std::size_t n) {
  if (value.is_null()) return fallback;
  if (!value.is_array() || value.size() != n)
    throw BundleError(fmt::format(bundle_text::kSpriteValue, image, key, fmt::format("{} numbers", n)));
  glm::vec4 out(0);
  for (std::size_t i = 0; i < n; ++i) {
    if (!value[i].is_number()) throw BundleError(fmt::format(bundle_text::kSpriteValue, image, key, fmt::format("{} numbers", n)));
    out[static_cast<int>(i)] = value[i].get<float>();
  }
  return out;
}

}  // namespace

std::shared_ptr<Asset> AssetStore::BuildTexture(int image) {
  const tinygltf::Model& m = document_->model;
  std::shared_ptr<Texture> texture = std::move(document_->images[static_cast<std::size_t>(image)]);
  if (!texture) {  // built before and swept since: decode again
    PixelBudget budget;
    texture = DecodeImage(ViewBytes(m, m.images[static_cast<std::size_t>(image)].bufferView), ImageName(m, image), budget);
  }
  for (const tinygltf::Texture& t : m.textures)
    if (t.source == image && t.sampler >= 0) {
      ApplySampler(*texture, m.samplers[static_cast<std::size_t>(t.sampler)]);
      break;
    }
  texture->content = ContentOf(m, Extras(document_->json, "images", image), image, texture->name());
  // Here, on the bundle's worker, so that no drawing waits for the levels.
  MakeMipLevels(*texture);
  return texture;
}

/// An image whose extras hold "sprite": true, or {"rect": [x, y, width,
/// height] in pixels from the bottom left, "pivot": [x, y] as fractions,
/// "border": [left, bottom, right, top] in pixels}.
std::shared_ptr<Asset> AssetStore::BuildSprite(int image) {
  auto texture = std::static_pointer_cast<Texture>(Get(static_cast<std::size_t>(texture_of_image_[static_cast<std::size_t>(image)])));
  const Json& sprite = Extras(document_->json, "images", image)["sprite"];
  const std::string& name = texture->name();
  glm::vec4 rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  glm::vec2 pivot(0.5f, 0.5f);
  glm::vec4 border(0);
  if (sprite.is_object()) {
    border = Numbers4(sprite.contains("border") ? sprite["border"] : Json(), name, "border", border, 4);
    rect = Numbers4(sprite.contains("rect") ? sprite["rect"] : Json(), name, "rect", rect, 4);
    pivot = glm::vec2(Numbers4(sprite.contains("pivot") ? sprite["pivot"] : Json(), name, "pivot", glm::vec4(pivot, 0, 0), 2));
  } else if (!sprite.is_boolean()) {
    throw BundleError(fmt::format(bundle_text::kSpriteValue, name, "sprite", "true or an object"));
  }
  auto made = std::make_shared<Sprite>(name, std::move(texture), rect, pivot);
  made->border = border;
  return made;
}

}  // namespace engine
