// Materials of a bundle: the engine's shader and properties from a
// material's extras, or glTF's base colour mapped to the default shader.

#include <fmt/format.h>

#include "engine/assets/asset_store.h"
#include "engine/assets/bundle_errors.h"
#include "engine/assets/material.h"

namespace engine {
namespace {

// Serves both the material made for a negative index and a glTF material whose extras name no
// shader.
constexpr char kDefaultShader[] = "Velnari/Body";
constexpr char kColorProperty[] = "_Color";
constexpr char kMainTexture[] = "_MainTex";
constexpr char kCutoffProperty[] = "_Cutoff";
constexpr int kTransparentQueue = 3000;
constexpr int kAlphaTestQueue = 2450;

// Accepts three or four numbers and throws BundleError for anything else, naming the material and
// the property.
glm::vec4 Color(const Json& value, const std::string& material, const std::string& property) {
  if (!value.is_array() || (value.size() != 3 && value.size() != 4))
    throw BundleError(fmt::format(bundle_text::kMaterialColor, material, property));
  // Starting from all ones leaves alpha at 1 when only three numbers come: [0.5, 0.2, 0.1] gives
  // (0.5, 0.2, 0.1, 1).
  glm::vec4 color(1);
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number()) throw BundleError(fmt::format(bundle_text::kMaterialColor, material, property));
    color[static_cast<int>(i)] = value[i].get<float>();
  }
  return color;
}

// A missing group reads as an empty object, so the caller's loop simply runs zero times; a group
// of another type is an error.
const Json& Group(const Json& extras, const char* key, const std::string& material) {
  // Static because the function returns a reference, which has to outlive the call while the
  // caller iterates over it.
  static const Json empty = Json::object();
  auto it = extras.find(key);
  if (it == extras.end()) return empty;
  if (!it->is_object()) throw BundleError(fmt::format(bundle_text::kMaterialValue, material, key, "an object"));
  return *it;
}

}  // namespace

/// Extras: {"shader": name, "renderQueue": n, "colors": {property: [r, g,
/// b, a]}, "floats": {property: n}, "textures": {property: image name}}.
std::shared_ptr<Asset> AssetStore::BuildMaterial(int index) {
  const tinygltf::Model& m = document_->model;
  // glTF marks "no material" with -1, so this must come before the index is used on any array.
  if (index < 0) return std::make_shared<Material>("Default", kDefaultShader);
  const tinygltf::Material& source = m.materials[static_cast<std::size_t>(index)];
  const std::string name = entries_[static_cast<std::size_t>(material_entries_[static_cast<std::size_t>(index)])].name;
  const Json& extras = Extras(document_->json, "materials", index);
  // A shader in the extras takes over completely: the glTF base colour, texture and alpha mode
  // below are then not consulted.
  if (extras.is_object() && extras.contains("shader")) {
    if (!extras["shader"].is_string()) throw BundleError(fmt::format(bundle_text::kMaterialValue, name, "shader", "a text"));
    auto material = std::make_shared<Material>(name, extras["shader"].get<std::string>());
    if (extras.contains("renderQueue")) {
      // A number written with a fraction, such as 3000.0, parses as floating point and is refused
      // too.
      if (!extras["renderQueue"].is_number_integer())
        throw BundleError(fmt::format(bundle_text::kMaterialValue, name, "renderQueue", "a whole number"));
      material->renderQueue = extras["renderQueue"].get<int>();
    }
    for (const auto& [property, value] : Group(extras, "colors", name).items())
      material->SetColor(property, Color(value, name, property));
    for (const auto& [property, value] : Group(extras, "floats", name).items()) {
      if (!value.is_number()) throw BundleError(fmt::format(bundle_text::kMaterialValue, name, property, "a number"));
      material->SetFloat(property, value.get<float>());
    }
    for (const auto& [property, value] : Group(extras, "textures", name).items()) {
      if (!value.is_string()) throw BundleError(fmt::format(bundle_text::kMaterialValue, name, property, "an image's name"));
      const int entry = Find(AssetKind::kTexture, value.get<std::string>());
      if (entry < 0) throw BundleError(fmt::format(bundle_text::kAssetMissing, "texture", value.get<std::string>()));
      // The cast checks nothing at run time; it relies on Find having searched for the texture
      // kind only.
      material->SetTexture(property, std::static_pointer_cast<Texture>(Get(static_cast<std::size_t>(entry))));
    }
    return material;
  }

  auto material = std::make_shared<Material>(name, kDefaultShader);
  const auto& factor = source.pbrMetallicRoughness.baseColorFactor;
  if (factor.size() == 4)
    material->SetColor(kColorProperty, glm::vec4(factor[0], factor[1], factor[2], factor[3]));
  // Three steps lead to the asset: the glTF texture gives its image, texture_of_image_ gives that
  // image's entry, and Get gives the texture. A negative index at either of the first two leaves
  // _MainTex unset.
  if (const int texture = source.pbrMetallicRoughness.baseColorTexture.index; texture >= 0) {
    const int image = m.textures[static_cast<std::size_t>(texture)].source;
    if (image >= 0)
      material->SetTexture(kMainTexture, std::static_pointer_cast<Texture>(
                                             Get(static_cast<std::size_t>(texture_of_image_[static_cast<std::size_t>(image)]))));
  }
  // Any other alpha mode, such as OPAQUE, leaves the queue as Material's constructor set it.
  if (source.alphaMode == "BLEND") material->renderQueue = kTransparentQueue;
  if (source.alphaMode == "MASK") {
    material->renderQueue = kAlphaTestQueue;
    // The cutoff is set for MASK alone, since glTF gives alphaCutoff no meaning in the other
    // modes.
    material->SetFloat(kCutoffProperty, static_cast<float>(source.alphaCutoff));
  }
  return material;
}

}  // namespace engine
