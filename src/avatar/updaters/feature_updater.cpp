/*
 * Implements what the avatar's slot updaters share: reaching a renderer and its materials, loading
 * an item, and putting a colour on the slot. Manifest loads go from UpdateAsset to OnLoadComplete,
 * at once or through a listener, and `currentTask` keeps the load that the slot holds. The
 * editor's loads run to their end inside RunOlderPath. Colours from text, profile, skin slot or
 * editor end in the virtual UpdateColor, so a derived class decides which material property
 * changes. The free functions at the end give an avatar its own material copies, so that colouring
 * it leaves the source materials alone.
 */
#include "avatar/updaters/feature_updater.h"

#include <fmt/format.h>

#include "engine/assets/material.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "foundation/framework/bundle_cache.h"
#include "foundation/resources/character_profile.h"
#include "foundation/resources/resource_facade.h"
#include "foundation/util/help.h"

namespace Velnari::Characters {
namespace {

engine::Console& Console() { return engine::Engine::Current().console(); }

}  // namespace

// The lookup repeats whenever the held reference is empty, so after SetMeshRenderer(nullptr) the
// next call falls back to the renderer on this object. The result is null when there is none.
engine::MeshRenderer* FeatureUpdater::mMeshRenderer() {
  if (!_meshRenderer) _meshRenderer = engine::Ref<engine::MeshRenderer>(object().GetComponent<engine::MeshRenderer>());
  return _meshRenderer.get();
}

void FeatureUpdater::SetMeshRenderer(engine::MeshRenderer* renderer) {
  _meshRenderer = engine::Ref<engine::MeshRenderer>(renderer);
}

bool FeatureUpdater::UpdateAsset(Resources::AssetType /*part*/, const std::string& assetID) {
  updating = true;
  // Remembered before the load is asked for, because the listener below compares against it: ask
  // for A, then B, and A's late end is dropped while B's goes through.
  askedAssetID_ = assetID;
  std::shared_ptr<LoadTask> task = Resources::ResourceManager::instance().LoadAsset(assetID);
  if (!task) {
    Console().Error(UpdaterText::kCreateLoadTaskFailed);
    return false;
  }
  if (task->success) {
    OnLoadComplete(task, true);
    return true;
  }
  if (!task->processing) {
    Console().Error(fmt::format(UpdaterText::kLoadAssetFailed, assetID));
    return false;
  }
  task->onLoadComplete.Add(
      [this](const std::shared_ptr<LoadTask>& sender, bool success) {
        // A later request for another asset has taken the slot meanwhile.
        if (sender->ID == askedAssetID_) OnLoadComplete(sender, success);
      },
      engine::Ref<engine::Tracked>(this));
  return false;
}

void FeatureUpdater::OnLoadComplete(const std::shared_ptr<LoadTask>& sender, bool success) {
  if (!success) {
    Console().Error(fmt::format(UpdaterText::kLoadAssetFailed, sender ? sender->ID : std::string()));
    updating = false;
    return;
  }
  // The old load is released only once the new one has succeeded; a failure returns above and
  // keeps `currentTask`.
  Resources::ResourceManager::instance().UnloadAsset(currentTask);
  currentTask = sender;
}

std::optional<glm::vec4> FeatureUpdater::ProfileColor() const {
  const Resources::FeatureDesc* feature = Resources::CharacterProfile::instance().GetSelectedFeature(part);
  if (!feature) return std::nullopt;
  const Resources::Color32& c = feature->color;
  // The vec4 is built first, so the division is in floats: a channel of 51 gives 0.2.
  return glm::vec4(c.r, c.g, c.b, c.a) / 255.0f;
}

void FeatureUpdater::UpdateSkin(std::shared_ptr<engine::Asset> skinObj, const glm::vec4& color) {
  UpdateFeature(std::move(skinObj), nullptr);
  // Does not wait for the item: the colour lands on whatever materials the slot has when
  // UpdateFeature returns.
  UpdateColor(color);
}

void FeatureUpdater::UpdateDescribedColor(const std::string& text, const SlotFinder& /*slots*/) {
  if (text.empty()) {
    Console().Error(UpdaterText::kNoColor);
    return;
  }
  UpdateColor(Help::HSB2RGB(text));
}

void FeatureUpdater::TakeSkinColor(const SlotFinder& slots) {
  if (FeatureUpdater* skin = slots(FeatureType::skinColor))
    if (const std::optional<glm::vec4> color = skin->SkinColorForOthers()) UpdateColor(*color);
}

void FeatureUpdater::RunOlderPath(const std::string& filePath, const std::string& ab_name, std::type_index type,
                                  const glm::vec4& color,
                                  const std::function<OlderStep(std::shared_ptr<engine::Asset>)>& show,
                                  const OlderPath& path) {
  std::shared_ptr<engine::Asset> asset = DIradi::ResourceManager::instance().LoadAsset(filePath, ab_name, type);
  const OlderStep step = asset ? show(std::move(asset)) : OlderStep::notFound;
  // Leaves before both the colour and the clearing of `updating`; a missing asset skips only the
  // colour.
  if (step == OlderStep::stopped) return;
  if (step == OlderStep::notFound)
    Console().Error(fmt::format(fmt::runtime(path.notFound), filePath));
  else
    UpdateColor(color);
  if (path.endsUpdate) updating = false;
}

// The pointer is borrowed from the renderer's list, and is also null when the first entry is
// empty.
engine::Material* FirstSharedMaterial(const engine::MeshRenderer* renderer) {
  if (!renderer || renderer->sharedMaterials.empty()) return nullptr;
  return renderer->sharedMaterials[0].get();
}

engine::SkinnedMeshRenderer* AdoptRendererWithShader(
    engine::Object* root, const std::string& shaderName,
    const std::function<bool(const engine::SkinnedMeshRenderer&)>& accept, bool includeInactive) {
  if (!root) return nullptr;
  for (engine::SkinnedMeshRenderer* renderer :
       root->GetComponentsInChildren<engine::SkinnedMeshRenderer>(includeInactive)) {
    engine::Material* material = FirstSharedMaterial(renderer);
    if (!material || material->shaderName != shaderName || (accept && !accept(*renderer))) continue;
    // Only the first entry is replaced, and each matching call clones again, so a material pointer
    // fetched earlier may no longer be the one in use.
    renderer->sharedMaterials[0] = material->Clone();
    return renderer;
  }
  return nullptr;
}

std::vector<std::shared_ptr<engine::Material>> CopyMaterials(
    const std::vector<std::shared_ptr<engine::Material>>& mats) {
  // A material finds its shader by name whenever it draws, so the copy is
  // bound to this device's shader of that name.
  std::vector<std::shared_ptr<engine::Material>> copies(mats.size());
  // Positions are kept: {a, null, b} gives {copy of a, null, copy of b}.
  for (std::size_t i = 0; i < mats.size(); ++i)
    if (mats[i]) copies[i] = mats[i]->Clone();
  return copies;
}

}  // namespace Velnari::Characters
