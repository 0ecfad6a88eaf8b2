#include <chrono>

#include "engine/assets/bundle_errors.h"
#include "engine/assets/image_decoder.h"
#include "engine/assets/material.h"
#include "engine/assets/mip_levels.h"
#include "engine/core/object.h"
#include "engine/render/renderer_components.h"
#include "foundation/framework/log.h"
#include "foundation/util/file_utility.h"
#include "foundation/util/help.h"
#include "foundation/util/help_texts.h"

namespace Velnari::Help {
namespace {

// The name a texture made from bytes carries: they come with none.
constexpr const char* kBytesTextureName = "Texture2D";

}  // namespace

std::shared_ptr<engine::Texture> LoadExistsImageWithPath(const std::string& ImageSavePath) {
  if (!Utils::FileUtility::Exists(ImageSavePath)) {
    DIradi::Log::Error(HelpText::kImageMissing, ImageSavePath);
    return nullptr;
  }
  const auto began = std::chrono::steady_clock::now();
  std::shared_ptr<engine::Texture> texture;
  try {
    texture = engine::LoadImageFile(ImageSavePath);
  } catch (const engine::BundleError& e) {
    DIradi::Log::Error(HelpText::kImageUnreadable, e.what());
    return nullptr;
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
  DIradi::Log::Debug(HelpText::kImageTime, took.count());
  return texture;
}

std::shared_ptr<engine::Texture> CreateTexture(int /*width*/, int /*height*/, std::span<const std::uint8_t> bytes) {
  if (!bytes.data()) return nullptr;
  try {
    engine::PixelBudget budget;
    std::shared_ptr<engine::Texture> texture = engine::DecodeImage(bytes, kBytesTextureName, budget);
    engine::MakeMipLevels(*texture);
    return texture;
  } catch (const engine::BundleError& e) {
    DIradi::Log::Error(HelpText::kTextureUndecodable, e.what());
    return nullptr;
  }
}

std::shared_ptr<engine::Material> GetMaterialWithShaderName(engine::Object& gameObj, const std::string& shaderName) {
  for (engine::SkinnedMeshRenderer* renderer : gameObj.GetComponentsInChildren<engine::SkinnedMeshRenderer>()) {
    if (renderer->sharedMaterials.empty()) continue;
    const std::shared_ptr<engine::Material>& material = renderer->sharedMaterials.front();
    if (material && material->shaderName == shaderName) return material;
  }
  return nullptr;
}

engine::Object& GetRootObject(engine::Object& object) {
  engine::Object* root = &object;
  while (root->parent()) root = root->parent();
  return *root;
}

}  // namespace Velnari::Help
