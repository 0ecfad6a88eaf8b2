/*
 * Puts chosen items on the avatar's mesh slots: their shape, their materials and their colour. A
 * request through UpdateFeature clears what was held and starts a routine that instantiates the
 * template a frame later and swaps mesh and materials. UpdateMesh and OnLoadComplete read straight
 * from the loaded template instead and change the slot at once. Garments unwrap a clothes asset,
 * send its template through the same steps and then set a blend shape on the body, while a suit
 * only passes its parts on to the top and bottom updaters.
 */
#include "avatar/updaters/mesh_updaters.h"

#include <fmt/format.h>

#include "avatar/updaters/color_updaters.h"
#include "avatar/updaters/updater_texts.h"
#include "engine/assets/material.h"
#include "engine/core/engine.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "foundation/framework/bundle_cache.h"
#include "foundation/resources/item_records.h"
#include "foundation/util/help.h"

namespace Velnari::Characters {
namespace {

namespace T = UpdaterText;

engine::Console& Console() { return engine::Engine::Current().console(); }

}  // namespace

// ---- MeshUpdater ----

bool MeshUpdater::UpdateColor(const glm::vec4& color) {
  Console().Debug(fmt::format(T::kMeshColor, Help::ColorToRGBAText(color), featureName()));
  engine::MeshRenderer* renderer = mMeshRenderer();
  if (!renderer || renderer->sharedMaterials.empty()) {
    Help::NativeLogError(fmt::format(T::kMeshNoMaterialsHost, featureName()));
    return false;
  }
  // Null entries are skipped, and a list of nothing but nulls still returns true: only an empty
  // list or a missing renderer counts as failure.
  for (const auto& material : renderer->sharedMaterials)
    if (material) material->SetColor(colorProperty, color);
  return true;
}

// Lets go of the former item at once but leaves the slot's mesh and materials alone until the
// routine runs. A null item returns before anything is released, and without calling back.
void MeshUpdater::UpdateFeature(std::shared_ptr<engine::Asset> featureObj, UpdateComplete handleUpdateComplete) {
  if (!featureObj) {
    Console().Error(T::kMeshNoAsset);
    Help::NativeLogError(fmt::format(T::kMeshNoAssetHost, featureName()));
    return;
  }
  DestroyHeldCopy();
  ForgetHeld();
  StartRoutine(DelayUpdateFeature(std::move(featureObj), std::move(handleUpdateComplete)));
}

// The parameters are taken by value because a coroutine keeps its own copies of them across the
// wait; references could dangle by the next frame.
engine::Routine MeshUpdater::DelayUpdateFeature(std::shared_ptr<engine::Asset> featureObj,
                                                UpdateComplete handleUpdateComplete) {
  co_await engine::NextFrame{};
  Console().Debug(fmt::format(T::kMeshDelay, featureObj->name(), featureName()));
  auto item = std::dynamic_pointer_cast<engine::Template>(featureObj);
  if (!item) {
    Console().Error(T::kMeshNoCopy);
    Help::NativeLogError(fmt::format(T::kMeshNoCopyHost, featureName()));
    co_return;
  }
  engine::Object& copy = engine::Instantiate(item->root());
  // The copy is only a source to read mesh and materials from, so it is switched off and does not
  // show beside the slot.
  copy.SetActive(false);
  // Two requests in one frame both land here: the later copy replaces the
  // earlier one, which must not outlive it.
  DestroyHeldCopy();
  // Stored before the renderer checks, so that a copy which fails them is still owned here and
  // goes with the next request or in OnDestroy.
  lastObject_ = engine::Ref<engine::Object>(&copy);

  // Asking for any mesh renderer first and casting afterwards tells an item without a renderer
  // from one whose renderer is not skinned. Only the second case is also reported to the host, and
  // a slot without a skinned renderer ends up there too.
  auto* source = copy.GetComponent<engine::MeshRenderer>();
  if (!source) {
    Console().Error(T::kMeshNoRenderer);
    co_return;
  }
  auto* skinned_source = dynamic_cast<engine::SkinnedMeshRenderer*>(source);
  auto* slot = dynamic_cast<engine::SkinnedMeshRenderer*>(mMeshRenderer());
  if (!skinned_source || !slot) {
    Console().Error(T::kMeshNotSkinned);
    Help::NativeLogError(fmt::format(T::kMeshNotSkinnedHost, featureName()));
    co_return;
  }
  // Only mesh and materials change: the slot's bones stay, which is why an
  // item must be skinned to the slot's bone list.
  slot->mesh = skinned_source->mesh;
  // With updateMaterials off the slot's own materials are copied in their turn, so the slot gets
  // fresh copies either way.
  slot->sharedMaterials = updateAllMaterrials(updateMaterials ? skinned_source->sharedMaterials : slot->sharedMaterials);
  // The one place that calls back: each early exit above ends the request without telling the
  // caller.
  if (handleUpdateComplete) handleUpdateComplete(true);
}

// With no copy held this only resets the reference, so UpdateFeature, the routine, HoldTemplate
// and OnDestroy can call it without asking first.
void MeshUpdater::DestroyHeldCopy() {
  if (engine::Object* held = lastObject_.get()) {
    held->SetActive(false);
    engine::DestroyImmediate(*held);
  }
  lastObject_.reset();
}

// Drops the reference to the template and nothing more; a copy in lastObject_ needs
// DestroyHeldCopy, which is why UpdateFeature calls both.
void MeshUpdater::ForgetHeld() { lastTemplate_.reset(); }

void MeshUpdater::HoldTemplate(std::shared_ptr<engine::Template> item) {
  DestroyHeldCopy();
  lastTemplate_ = std::move(item);
}

void MeshUpdater::UpdateMesh(const std::string& filePath, const std::string& ab_name,
                             const std::vector<std::map<std::string, std::string>>& /*assetBundlelist*/,
                             const glm::vec4& currentAssetTypeColor) {
  // The held template goes before the load begins, but an instantiated copy stays until
  // HoldTemplate, so a load that brings nothing leaves that copy standing.
  ForgetHeld();
  RunOlderPath<engine::Template>(filePath, ab_name, currentAssetTypeColor,
                                 [this](std::shared_ptr<engine::Template> item) { return ShowNow(std::move(item)); });
}

// Reads the template's own root without instantiating it, so the source must not be changed. A
// template without a skinned renderer is refused before HoldTemplate, leaving slot and held item
// as they were; a missing slot still counts as shown, with the template held.
OlderStep MeshUpdater::ShowNow(std::shared_ptr<engine::Template> item) {
  auto* source = item->root().GetComponent<engine::SkinnedMeshRenderer>();
  if (!source) return OlderStep::stopped;
  HoldTemplate(item);
  if (engine::MeshRenderer* slot = mMeshRenderer()) {
    // The chosen item's own shape, as the newer path shows it.
    slot->mesh = source->mesh;
    // The item's materials are taken whatever updateMaterials says; here the flag decides only
    // whether the outline is set to 0, and that touches the copies, not the template's materials.
    slot->sharedMaterials = updateAllMaterrials(source->sharedMaterials);
    if (updateMaterials)
      for (const auto& material : slot->sharedMaterials)
        if (material) material->SetFloat("_Outline", 0);
  }
  return OlderStep::shown;
}

void MeshUpdater::OnLoadComplete(const std::shared_ptr<LoadTask>& sender, bool success) {
  FeatureUpdater::OnLoadComplete(sender, success);
  if (success) ShowLoaded(*sender);
  updating = false;
}

// Null has two causes: the asset is no template, which is logged here, or its root has no skinned
// renderer, which is left to the caller. A missing slot still returns the source, so a non-null
// result does not prove that the slot changed.
engine::SkinnedMeshRenderer* MeshUpdater::ShowLoaded(const LoadTask& task) {
  auto item = std::dynamic_pointer_cast<engine::Template>(task.instance);
  if (!item) {
    Console().Error(std::string(T::kNoGameObjectOn) + (task.instance ? task.instance->name() : task.ID));
    return nullptr;
  }
  auto* source = item->root().GetComponent<engine::SkinnedMeshRenderer>();
  engine::MeshRenderer* slot = mMeshRenderer();
  if (!source || !slot) return source;
  slot->mesh = source->mesh;
  if (updateMaterials) {
    // Copies, as every other path gives the slot: a colour put on the slot
    // must not reach the bundle's materials, which other avatars share.
    slot->sharedMaterials = updateAllMaterrials(source->sharedMaterials);
    for (const auto& material : slot->sharedMaterials)
      if (material) material->SetFloat("_Outline", 0);
  }
  return source;
}

// ---- the mesh kinds ----

bool HairUpdater::UpdateColor(const glm::vec4& color) {
  // Both ends get the same colour, and the hair's own renderer is not touched.
  if (HairColorUpdater* gradient = hairColorUpdater.get()) {
    gradient->UpdateColor(color);
    gradient->UpdateEndColor(color);
  }
  return true;
}

void HairUpdater::UpdateDescribedColor(const std::string& text, const SlotFinder& slots) {
  UpdateHairGradient(text, slots);
}

void HeadUpdater::OnLoadComplete(const std::shared_ptr<LoadTask>& sender, bool success) {
  FeatureUpdater::OnLoadComplete(sender, success);
  // Casting first means that a null from ShowLoaded can only stand for a missing skinned renderer,
  // and that the instance named in the error exists.
  if (success && std::dynamic_pointer_cast<engine::Template>(sender->instance)) {
    if (ShowLoaded(*sender)) {
      // The colour has to follow ShowLoaded, which may replace the slot's materials; set earlier,
      // it would stay on the discarded ones.
      if (std::optional<glm::vec4> color = ProfileColor()) UpdateColor(*color);
    } else {
      Console().Error(std::string(T::kNoSkinnedRendererOn) + sender->instance->name());
    }
  } else if (success) {
    ShowLoaded(*sender);  // logs the asset that is no template
  }
  updating = false;
}

bool HeadUpdater::UpdateColor(const glm::vec4& color) {
  engine::Material* material = FirstSharedMaterial(mMeshRenderer());
  if (!material) return false;
  // The capitalised Color is the member with the shader property's name, "_SkinColor" by default;
  // the lower-case one is the value.
  material->SetColor(Color, color);
  return true;
}

void HeadUpdater::UpdateMesh(const std::string& filePath, const std::string& ab_name,
                             const std::vector<std::map<std::string, std::string>>& /*assetBundlelist*/,
                             const glm::vec4& currentAssetTypeColor) {
  ForgetHeld();
  RunOlderPath<engine::Template>(filePath, ab_name, currentAssetTypeColor, [this](std::shared_ptr<engine::Template> item) {
    auto* source = item->root().GetComponent<engine::SkinnedMeshRenderer>();
    if (!source) {
      Console().Error(T::kNoSkinnedRendererOn + item->root().name());
      return OlderStep::stopped;
    }
    HoldTemplate(item);
    // The head keeps its own materials (the skin) and takes the chosen shape.
    if (engine::MeshRenderer* slot = mMeshRenderer()) slot->mesh = source->mesh;
    return OlderStep::shown;
  });
}

bool EyeBrowUpdater::UpdateColor(const glm::vec4& color) {
  Console().Debug(fmt::format(T::kBrowColor, Help::ColorToRGBAText(color), featureName()));
  engine::MeshRenderer* renderer = mMeshRenderer();
  if (!renderer || renderer->sharedMaterials.empty()) {
    Help::NativeLogError(fmt::format(T::kBrowNoMaterialsHost, featureName()));
    return false;
  }
  for (const auto& material : renderer->sharedMaterials)
    if (material) {
      material->SetColor(colorProperty, color);
      material->SetColor(END_COLOR, color);
    }
  return true;
}

// ---- garments ----

std::type_index GarmentUpdater::assetType() const { return typeid(Resources::ClothesAsset); }

// Nothing is changed until the clothes asset and its template are both known, so a refused item
// leaves slot and body as they were.
void GarmentUpdater::UpdateFeature(std::shared_ptr<engine::Asset> featureObj, UpdateComplete /*never called*/) {
  if (!featureObj) {
    Console().Error(fmt::format(T::kGarmentNoAsset, className()));
    return;
  }
  // The test is case-sensitive and picks the branch in ShapeFor. With the values 10, 20 and 30, a
  // top whose name starts with "G" sets blend shape 2 to 20, and one with another name sets blend
  // shape 0 to 10.
  const bool g = featureObj->name().starts_with("G");
  auto clothes = std::dynamic_pointer_cast<Resources::ClothesAsset>(featureObj);
  if (!clothes) {
    Console().Error(fmt::format(T::kGarmentNotClothes, className()));
    return;
  }
  if (!clothes->suitAsset) {
    Console().Error(fmt::format(T::kGarmentNoTemplate, className()));
    return;
  }
  MeshUpdater::UpdateFeature(clothes->suitAsset, nullptr);
  // The body changes within this call, while the garment's mesh follows a frame later.
  SetBodyShape(*clothes, g);
}

void GarmentUpdater::SetBodyShape(const Resources::ClothesAsset& clothes, bool g) {
  engine::SkinnedMeshRenderer* body = bodySkinRender.get();
  if (!body) return;
  Console().Debug(fmt::format(T::kGarmentValues, className(), clothes.bsValue1, clothes.bsValue2, clothes.bsValue3));
  const BodyShape shape = ShapeFor(g, clothes.bsValue1, clothes.bsValue2, clothes.bsValue3);
  // An index of -1, as a shoe without the "G" gives, means no change; it must be caught before the
  // cast, which would turn it into a huge unsigned index.
  if (shape.index >= 0) body->SetBlendShapeWeight(static_cast<std::size_t>(shape.index), static_cast<float>(shape.weight));
}

void GarmentUpdater::UpdateMesh(const std::string& filePath, const std::string& ab_name,
                                const std::vector<std::map<std::string, std::string>>& /*assetBundlelist*/,
                                const glm::vec4& currentAssetTypeColor) {
  ForgetHeld();
  RunOlderPath<Resources::ClothesAsset>(filePath, ab_name, currentAssetTypeColor,
                                        [this](std::shared_ptr<Resources::ClothesAsset> clothes) {
                                          if (!clothes->suitAsset) {
                                            Console().Error(fmt::format(T::kGarmentNoTemplate, className()));
                                            return OlderStep::stopped;
                                          }
                                          const OlderStep step = ShowNow(clothes->suitAsset);
                                          // A template that ShowNow refuses leaves the body alone,
                                          // so the body is not shaped for a garment that is not
                                          // worn.
                                          if (step == OlderStep::shown) SetBodyShape(*clothes, clothes->name().starts_with("G"));
                                          return step;
                                        });
}

// ---- suits ----

void SuitUpdater::UpdateParts(const ItemParts& parts, UpdateComplete /*never called*/) {
  // Each updater is tested separately, so a suit with just one of them set still dresses that
  // half. The lambdas carry plain pointers, which must stay valid until the part is delivered.
  if (TopUpdater* tops = topUpdater.get())
    parts.Put("top", *tops, [tops](auto top) { tops->UpdateFeature(std::move(top), nullptr); });
  if (BottomUpdater* bottoms = bottomUpdater.get())
    parts.Put("bottom", *bottoms, [bottoms](auto bottom) { bottoms->UpdateFeature(std::move(bottom), nullptr); });
}

}  // namespace Velnari::Characters
