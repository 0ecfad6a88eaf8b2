/*
 * Puts textures and colours on the avatar's face: on a slot's own renderer, on the eyeballs, and
 * on the lashes and eye surface of the current eye model. Plain texture slots set what they are
 * given at once, whether it comes from UpdateFeature, the older path or a finished load. Lashes
 * and eye make-up depend on a model that can be swapped under them, so their Start registers with
 * the eye shape updater. They remember the last item and colour, and put both on again whenever a
 * new model is announced.
 */
#include "avatar/updaters/texture_updaters.h"

#include <fmt/format.h>

#include "avatar/updaters/eye_shape_updater.h"
#include "avatar/updaters/mesh_updaters.h"
#include "avatar/updaters/updater_texts.h"
#include "engine/assets/material.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "foundation/framework/bundle_cache.h"
#include "foundation/util/help.h"

namespace Velnari::Characters {
namespace {

namespace T = UpdaterText;

engine::Console& Console() { return engine::Engine::Current().console(); }

}  // namespace

// ---- TextureUpdater ----

engine::Texture* TextureUpdater::TakeTexture(const std::shared_ptr<engine::Asset>& asset) {
  // Letting go is all a release takes: the texture is freed with its last
  // holder, and the bundle's copy at the next sweep.
  _lastTexture = std::dynamic_pointer_cast<engine::Texture>(asset);
  // Null when the asset is no texture, and _lastTexture is then empty as well, the former texture
  // having been let go. The plain pointer is good only while _lastTexture holds the texture.
  return _lastTexture.get();
}

bool TextureUpdater::UpdateColor(const glm::vec4& color) {
  // A slot without a renderer still answers true, and the colour is not kept for later as the lash
  // and make-up updaters keep theirs.
  if (engine::MeshRenderer* renderer = mMeshRenderer()) renderer->material()->SetColor(textureColor, color);
  return true;
}

void TextureUpdater::UpdateFeature(std::shared_ptr<engine::Asset> featureObj, UpdateComplete handleUpdateComplete) {
  if (!featureObj) {
    Console().Error(T::kTextureNoAsset);
    Help::NativeLogError(fmt::format(T::kTextureNoAssetHost, featureName()));
    return;
  }
  if (TakeTexture(featureObj))
    if (engine::MeshRenderer* renderer = mMeshRenderer()) renderer->material()->SetTexture(textureName, _lastTexture);
  // The texture is set within this call, so the callback runs before UpdateFeature returns,
  // whereas a mesh slot calls back a frame later.
  if (handleUpdateComplete) handleUpdateComplete(true);
}

void TextureUpdater::UpdateTexture(const std::string& filePath, const std::string& ab_name,
                                   const std::vector<std::map<std::string, std::string>>& /*assetBundlelist*/,
                                   const glm::vec4& currentAssetTypeColor) {
  // Sets the loaded texture directly and leaves _lastTexture as it was.
  RunOlderPath<engine::Texture>(filePath, ab_name, currentAssetTypeColor, [this](std::shared_ptr<engine::Texture> texture) {
    if (engine::MeshRenderer* renderer = mMeshRenderer()) renderer->material()->SetTexture(textureName, texture);
    return OlderStep::shown;
  });
}

void TextureUpdater::OnLoadComplete(const std::shared_ptr<LoadTask>& sender, bool success) {
  FeatureUpdater::OnLoadComplete(sender, success);
  if (!success) return;
  if (TakeTexture(sender->instance))
    if (engine::MeshRenderer* renderer = mMeshRenderer()) renderer->material()->SetTexture(textureName, _lastTexture);
  // Without a profile colour the material keeps the one it has. The call is virtual, so for an
  // eyeball it runs the override and colours the other eye too.
  if (std::optional<glm::vec4> color = ProfileColor()) UpdateColor(*color);
  updating = false;
}

// ---- head textures with an eye part ----

void HeadBlusherUpdater::UpdateEyeBlusher(std::shared_ptr<engine::Asset> skinObj, const glm::vec4& color) {
  // Passes the eye part of the blusher on; with no eye updater set it is dropped without a
  // message.
  if (EyeBlusherUpdater* eye = eyeBlusherUpdater.get()) eye->UpdateSkin(std::move(skinObj), color);
}

// ---- eyeballs ----

void EyeballUpdater::Start() {
  // Only reports the gap: SetOnEyes skips an eye that is not set, so the remaining one still gets
  // its texture.
  if (!otherEye) Console().Error(T::kEyeballNoOtherEye);
}

// A null texture is passed on as it is and clears both eyes; UpdateFeature relies on this for an
// asset that is no texture.
void EyeballUpdater::SetOnEyes(const std::shared_ptr<engine::Texture>& texture) {
  for (engine::MeshRenderer* eye : {otherEye.get(), leftEye.get()})
    if (eye) eye->material()->SetTexture(textureName, texture);
}

void EyeballUpdater::UpdateFeature(std::shared_ptr<engine::Asset> featureObj, UpdateComplete handleUpdateComplete) {
  if (!featureObj) {
    Console().Error(T::kEyeballNoAsset);
    return;
  }
  TakeTexture(featureObj);
  SetOnEyes(_lastTexture);  // no texture: both eyes show none
  if (handleUpdateComplete) handleUpdateComplete(true);
}

bool EyeballUpdater::UpdateColor(const glm::vec4& color) {
  TextureUpdater::UpdateColor(color);
  // The base call colours only the slot's own renderer, so the other eye needs a step of its own.
  if (engine::Material* other = FirstSharedMaterial(otherEye.get())) other->SetColor(textureColor, color);
  return true;
}

void EyeballUpdater::OnLoadComplete(const std::shared_ptr<LoadTask>& sender, bool success) {
  TextureUpdater::OnLoadComplete(sender, success);
  if (!success) return;
  // The base step has filled _lastTexture and dressed the slot's own renderer, but it knows
  // nothing of the two eye references.
  SetOnEyes(_lastTexture);
  if (std::optional<glm::vec4> color = ProfileColor()) UpdateColor(*color);
  updating = false;
}

// Loads a texture in spite of its name: no mesh is changed, and both eyes get the result.
void EyeballUpdater::UpdateMesh(const std::string& filePath, const std::string& ab_name,
                                const std::vector<std::map<std::string, std::string>>& /*assetBundlelist*/,
                                const glm::vec4& color) {
  RunOlderPath<engine::Texture>(filePath, ab_name, color, [this](std::shared_ptr<engine::Texture> texture) {
    SetOnEyes(texture);
    return OlderStep::shown;
  });
}

// ---- eyelashes ----

void EyelashUpdater::Start() {
  // Registers for the lashes of each new eye model and starts from the texture the eye shape
  // updater already has, so a model that arrives before any lash item can still be given one.
  // Without an eye shape updater nothing is registered.
  EyeShapeUpdater* eyes = eyeShapeUpdater.get();
  if (!eyes) return;
  eyes->SetEyeLashListener(*this, [this](engine::SkinnedMeshRenderer* lash) { OnUpdateEyeLash(lash); });
  _lastEyeLashTex = eyes->GetEyeLashTex();
}

// Dresses the lashes of a new eye model. The texture goes on the renderer passed in, but
// UpdateColor finds the lashes through EyeLashSkinRender, so that reference must already point to
// the new ones when this is called.
void EyelashUpdater::OnUpdateEyeLash(engine::SkinnedMeshRenderer* skinRender) {
  if (engine::Material* material = FirstSharedMaterial(skinRender); material && _lastEyeLashTex)
    material->SetTexture(textureName, _lastEyeLashTex);
  // Before any colour was given the new lashes keep their own.
  if (_colorGiven) UpdateColor(_lastColor);
}

bool EyelashUpdater::UpdateColor(const glm::vec4& color) {
  RememberColor(color);  // also while the eye model is being swapped, for the new model's lashes
  EyeShapeUpdater* eyes = eyeShapeUpdater.get();
  engine::SkinnedMeshRenderer* lash = eyes ? eyes->EyeLashSkinRender.get() : nullptr;
  // The property here is TEXTURE_COLOR_NAME, not the textureColor that the eyeball and make-up
  // updaters set.
  if (engine::Material* material = FirstSharedMaterial(lash)) material->SetColor(TEXTURE_COLOR_NAME, color);
  return true;
}

void EyelashUpdater::UpdateFeature(std::shared_ptr<engine::Asset> featureObj, UpdateComplete handleUpdateComplete) {
  if (!featureObj) {
    Console().Error(T::kTextureNoAsset);
    return;
  }
  PutOnLashes(std::dynamic_pointer_cast<engine::Texture>(featureObj));
  if (handleUpdateComplete) handleUpdateComplete(true);
}

void EyelashUpdater::OnLoadComplete(const std::shared_ptr<LoadTask>& sender, bool success) {
  // Goes past TextureUpdater's version, which would put the texture on the slot's own renderer
  // instead of on the eye model's lashes.
  FeatureUpdater::OnLoadComplete(sender, success);
  if (!success) return;
  auto texture = std::dynamic_pointer_cast<engine::Texture>(sender->instance);
  // Tested before PutOnLashes, so that a wrong asset does not push out the remembered texture.
  if (!texture) {
    Console().Error(T::kEyelashNotATexture);
    return;
  }
  PutOnLashes(std::move(texture));
  if (std::optional<glm::vec4> color = ProfileColor()) UpdateColor(*color);
  updating = false;
}

void EyelashUpdater::PutOnLashes(std::shared_ptr<engine::Texture> texture) {
  // The lash texture is what every new eye model gets, so it is the one
  // remembered.
  _lastEyeLashTex = std::move(texture);
  // Looked up only after the texture is stored: an item chosen while no eye model stands still
  // reaches the next one through OnUpdateEyeLash.
  EyeShapeUpdater* eyes = eyeShapeUpdater.get();
  if (_lastEyeLashTex && eyes)
    if (engine::Material* material = FirstSharedMaterial(eyes->EyeLashSkinRender.get()))
      material->SetTexture(textureName, _lastEyeLashTex);
}

engine::SkinnedMeshRenderer* EyelashUpdater::GetEyelashMesh() {
  // The filter passes over renderers whose object carries a MeshUpdater: they belong to a mesh
  // slot, and a lash texture put there would show on the wrong part.
  return AdoptRendererWithShader(&object(), "Unlit/Transparent", [](const engine::SkinnedMeshRenderer& renderer) {
    return !renderer.object().GetComponent<MeshUpdater>();
  });
}

void EyelashUpdater::UpdateEyelash() {
  if (!GetEyelashMesh()) Console().Error(T::kEyelashMeshMissing);
}

void EyelashUpdater::UpdateTexture(const std::string& filePath, const std::string& ab_name,
                                   const std::vector<std::map<std::string, std::string>>& /*assetBundlelist*/,
                                   const glm::vec4& currentAssetTypeColor) {
  Console().Warning(fmt::format(T::kEyelashLegacy, filePath, ab_name));
  RunOlderPath<engine::Texture>(
      filePath, ab_name, currentAssetTypeColor,
      [this](std::shared_ptr<engine::Texture> texture) {
        // A lash mesh of the avatar's own goes first. It takes the texture under TEXTURE_NAME,
        // while the eye model's lashes take it under textureName, and _lastEyeLashTex is left
        // alone in this case.
        if (engine::SkinnedMeshRenderer* lash = GetEyelashMesh()) {
          FirstSharedMaterial(lash)->SetTexture(TEXTURE_NAME, texture);
          return OlderStep::shown;
        }
        // Templates whose lashes belong to the eye model (the kit's) have
        // no lash mesh of their own: the texture goes on the current model's
        // lashes and is the one every new eye model gets.
        EyeShapeUpdater* eyes = eyeShapeUpdater.get();
        engine::Material* model_lash = FirstSharedMaterial(eyes ? eyes->EyeLashSkinRender.get() : nullptr);
        if (!model_lash) {
          Console().Error(T::kEyelashMeshMissing);
          return OlderStep::stopped;
        }
        // Must come before the next line, whose move leaves the local pointer empty.
        model_lash->SetTexture(textureName, texture);
        _lastEyeLashTex = std::move(texture);
        return OlderStep::shown;
      },
      {.notFound = T::kEyelashLegacyNotFound, .endsUpdate = false});
}

// ---- the eye make-up family ----

std::string EyeMakeupUpdater::Text(const char* format) const {
  // The format is chosen at run time, so its placeholders are not checked when compiling. The
  // class name is argument 0 and the asset field argument 1: "{0} lacks {1}" for the eyeliner
  // gives "EyelinerUpdater lacks _eyelinerAsset". A text may use fewer, but a third placeholder
  // would throw.
  return fmt::format(fmt::runtime(format), kind().className, kind().assetField);
}

void EyeMakeupUpdater::Start() {
  EyeShapeUpdater* eyes = eyeShapeUpdater.get();
  if (!eyes) return;
  // The handler captures this updater, so the token is kept for OnDestroy to end the subscription.
  eyeShapeToken_ = eyes->handleUpdateEyeShape.Subscribe(
      *this, [this](engine::SkinnedMeshRenderer* eye, int index) { OnEyeShapeUpdate(eye, index); });
}

void EyeMakeupUpdater::OnDestroy() {
  // The token belongs to the eye shape updater that Start subscribed to, so the reference must not
  // be pointed at another one in between. If that updater is already gone there is nothing to
  // leave.
  if (EyeShapeUpdater* eyes = eyeShapeUpdater.get()) eyes->handleUpdateEyeShape.Unsubscribe(eyeShapeToken_);
}

bool EyeMakeupUpdater::UpdateColor(const glm::vec4& color) {
  // Remembered even while no eye model stands (between an eye-shape
  // change and its next frame), so the new model gets it.
  RememberColor(color);
  EyeShapeUpdater* eyes = eyeShapeUpdater.get();
  engine::MeshRenderer* eye = eyes ? eyes->mMeshRenderer() : nullptr;
  if (engine::Material* material = FirstSharedMaterial(eye)) material->SetColor(textureColor, color);
  return true;
}

// Puts on the one texture of the item that matches the current eye shape. Each refusal logs its
// own text and returns without calling back.
void EyeMakeupUpdater::UpdateFeature(std::shared_ptr<engine::Asset> featureObj, UpdateComplete handleUpdateComplete) {
  const Kind& k = kind();
  if (!featureObj) return Console().Error(Text(T::kMakeupNoAsset));
  // The item is taken before the eye model is looked at, so one chosen while no model stands is
  // there for OnEyeShapeUpdate. The dereference of itemTextures below relies on this having
  // succeeded.
  if (!TakeItem(featureObj)) return Console().Error(Text(T::kMakeupWrongAsset));
  EyeShapeUpdater* eyes = eyeShapeUpdater.get();
  if (!eyes) return Console().Error(Text(T::kMakeupNoEyeShape));
  engine::MeshRenderer* eye = eyes->mMeshRenderer();
  if (!eye) return Console().Error(Text(T::kMakeupNoEyeRenderer));
  if (!eyes->eyeShapeAsset) return Console().Error(Text(T::kMakeupNoEyeShapeAsset));
  const auto& textures = *itemTextures();
  if (textures.empty()) {
    // A kind without a text for this case passes over an empty item silently.
    if (k.featureNoTextures) Console().Error(Text(k.featureNoTextures));
    return;
  }
  const int index = eyes->eyeShapeAsset->index;
  // The eye shape's index selects the texture: with three textures, index 2 takes the last, while
  // 3 and -1 are refused. The sign is tested first because the cast would make a negative index
  // huge.
  if (index < 0 || static_cast<std::size_t>(index) >= textures.size())
    return Console().Error(Text(k.featureOutOfRange));
  // A null entry leaves the material's texture as it is and does not count as an error.
  if (const auto& texture = textures[static_cast<std::size_t>(index)])
    if (engine::Material* material = FirstSharedMaterial(eye)) material->SetTexture(textureName, texture);
  if (k.callsBack && handleUpdateComplete) handleUpdateComplete(true);
}

// Dresses a new eye model with the remembered item, using the index announced with the model
// rather than the one in eyeShapeAsset. The early returns skip the colour as well, but an index
// out of range is only logged and the colour still follows. UpdateColor looks the renderer up
// through the eye shape updater, so that one must already give the new model's.
void EyeMakeupUpdater::OnEyeShapeUpdate(engine::SkinnedMeshRenderer* skinRender, int eyeShapeIndex) {
  if (!skinRender) return Console().Error(Text(T::kMakeupNoRendererGiven));
  if (!eyeShapeUpdater) return Console().Error(Text(T::kMakeupShapeNoEyeShape));
  const auto* textures = itemTextures();
  if (!textures) return Console().Error(Text(T::kMakeupShapeNoAsset));
  if (textures->empty()) return Console().Error(Text(kind().shapeNoTextures));
  if (eyeShapeIndex >= 0 && static_cast<std::size_t>(eyeShapeIndex) < textures->size()) {
    if (const auto& texture = (*textures)[static_cast<std::size_t>(eyeShapeIndex)])
      if (engine::Material* material = FirstSharedMaterial(skinRender)) material->SetTexture(textureName, texture);
  } else {
    Console().Error(Text(T::kMakeupShapeOutOfRange));
  }
  // Before any colour was given the new eye mesh keeps its own.
  if (_colorGiven) UpdateColor(_lastColor);
}

// The record is static, so the returned reference stays valid; fields not named here keep the
// defaults of Kind.
const EyeMakeupUpdater::Kind& EyeShadowUpdater::kind() const {
  static constexpr Kind k{.className = "EyeShadowUpdater", .assetField = "_eyeShadowAsset"};
  return k;
}

const EyeMakeupUpdater::Kind& EyelinerUpdater::kind() const {
  static constexpr Kind k{.className = "EyelinerUpdater", .assetField = "_eyelinerAsset"};
  return k;
}

const EyeMakeupUpdater::Kind& EyeTattooUpdater::kind() const {
  static constexpr Kind k{.className = "EyeTattooUpdater", .assetField = "_eyeTattooAsset"};
  return k;
}

// Brings its own texts for an item without textures, one for a newly chosen item and one for a new
// eye shape.
const EyeMakeupUpdater::Kind& EyelidUpdater::kind() const {
  static constexpr Kind k{.className = "EyelidUpdater",
                          .assetField = "_eyelidAsset",
                          .featureNoTextures = T::kEyelidNoTextures,
                          .shapeNoTextures = T::kEyelidShapeNoTextures};
  return k;
}

// With callsBack false, UpdateFeature never reports completion for this kind, so a caller must not
// wait for it.
const EyeMakeupUpdater::Kind& EyeFreckleUpdater::kind() const {
  static constexpr Kind k{.className = "EyeFreckleUpdater",
                          .assetField = "_eyeFreckleAsset",
                          .featureOutOfRange = T::kEyeFreckleOutOfRange,
                          .callsBack = false};
  return k;
}

}  // namespace Velnari::Characters
