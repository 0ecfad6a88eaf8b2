#include "avatar/updaters/eye_shape_updater.h"

#include <stdexcept>

#include <fmt/format.h>

#include "avatar/editor/help_assemble.h"
#include "avatar/model/character.h"
#include "avatar/updaters/updater_texts.h"
#include "engine/assets/material.h"
#include "engine/core/engine.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/storage/preferences.h"
#include "foundation/framework/bundle_cache.h"
#include "foundation/resources/character_profile.h"
#include "foundation/util/help.h"

namespace Velnari::Characters {
namespace {

namespace T = UpdaterText;

engine::Console& Console() { return engine::Engine::Current().console(); }

/// The first animation in `model`'s active subtree.
engine::Animation* AnimationOf(engine::Object& model) { return model.GetComponentInChildren<engine::Animation>(); }

/// A copy of `model`'s template, or nullptr when it cannot be made (a
/// component kind this build does not know).
engine::Object* CopyModel(const engine::Template& model, engine::Object* parent) {
  try {
    return &engine::Instantiate(model.root(), parent);
  } catch (const std::logic_error&) {
    return nullptr;
  }
}

void PlaceAtOrigin(engine::Object& model) {
  engine::Transform& t = model.transform();
  t.SetLocalPosition(glm::dvec3(0));
  t.SetLocalEulerAngles(glm::dvec3(0));
  t.SetLocalScale(glm::dvec3(1));
}

}  // namespace

void EyeShapeUpdater::Awake() {
  if (object().childCount() == 0) return;
  engine::Object& model = object().child(0);
  lastObject = engine::Ref<engine::Object>(&model);
  oldEyeShapeObj = lastObject;
  // This object wakes before its children count as active, so the search
  // takes inactive renderers too; without it, make-up and lash colours put
  // on before any eye change found no eye.
  SetMeshRenderer(AdoptRendererWithShader(&model, EYE_SHADER, {}, true));
  EyeLashSkinRender = engine::Ref<engine::SkinnedMeshRenderer>(AdoptRendererWithShader(&model, EYELASH_SHADER, {}, true));
}

void EyeShapeUpdater::OnDestroy() {
  // A new model waits outside this object for one frame; it goes too.
  engine::Object* current = lastObject.get();
  if (current && !current->IsChildOf(object())) engine::Destroy(*current);
}

void EyeShapeUpdater::PickMeshes(engine::Object* model) {
  SetMeshRenderer(GetSkinRenderWithShaderName(model, EYE_SHADER));
  EyeLashSkinRender = engine::Ref<engine::SkinnedMeshRenderer>(GetSkinRenderWithShaderName(model, EYELASH_SHADER));
}

void EyeShapeUpdater::SetEyeLashListener(const engine::Tracked& owner, EyeLashListener listener) {
  handleUpdateEyeLash.Unsubscribe(eyeLashToken_);
  eyeLashToken_ = handleUpdateEyeLash.Subscribe(owner, std::move(listener));
}

engine::SkinnedMeshRenderer* EyeShapeUpdater::GetSkinRenderWithShaderName(engine::Object* go,
                                                                          const std::string& shaderName) {
  return AdoptRendererWithShader(go, shaderName);
}

engine::SkinnedMeshRenderer* EyeShapeUpdater::GetMeshWitShaderName(const std::string& shaderName) {
  return GetSkinRenderWithShaderName(&object(), shaderName);
}

engine::Animation* EyeShapeUpdater::eyeShapeAnimation() {
  if (!_eyeShapeAnim) _eyeShapeAnim = engine::Ref<engine::Animation>(AnimationOf(object()));
  return _eyeShapeAnim.get();
}

std::shared_ptr<engine::Texture> EyeShapeUpdater::GetEyeLashTex() const {
  engine::Material* material = FirstSharedMaterial(EyeLashSkinRender.get());
  return material ? material->GetTexture(TEXTURE_NAME) : nullptr;
}

bool EyeShapeUpdater::UpdateColor(const glm::vec4& color) {
  if (engine::Material* material = FirstSharedMaterial(mMeshRenderer())) material->SetColor(Color, color);
  return true;
}

void EyeShapeUpdater::SyncAnimation(engine::Animation* oldAnim, engine::Animation* newAnim) {
  if (!oldAnim || !newAnim) return;
  engine::Animation::State* from = oldAnim->currentState();
  engine::Animation::State* to = newAnim->currentState();
  if (from && to) to->time = from->time;
}

void EyeShapeUpdater::UpdateFeature(std::shared_ptr<engine::Asset> featureObj, UpdateComplete handleUpdateComplete) {
  if (!featureObj) {
    Console().Error(T::kEyeShapeNoAsset);
    Help::NativeLogError(fmt::format(T::kEyeShapeNoAssetHost, featureName()));
    return;
  }
  eyeShapeAsset = std::dynamic_pointer_cast<Resources::EyeShapeAsset>(featureObj);
  if (!eyeShapeAsset) {
    Console().Error(T::kEyeShapeWrongAsset);
    Help::NativeLogError(fmt::format(T::kEyeShapeWrongAssetHost, featureName()));
    return;
  }
  if (!eyeShapeAsset->model) {
    Console().Error(T::kEyeShapeNoModel);
    Help::NativeLogError(fmt::format(T::kEyeShapeNoModelHost, featureName()));
    return;
  }
  engine::Object* copy = CopyModel(*eyeShapeAsset->model, nullptr);
  if (!copy) return;
  heldAnimation_.reset();
  if (engine::Animation* playing = eyeShapeAnimation(); playing && playing->currentState()) {
    heldAnimation_ = *playing->currentState();
    heldPlaying_ = playing->IsPlaying();
    heldShownAt_ = playing->shownAt();
  }
  if (engine::Object* current = lastObject.get()) engine::Destroy(*current);
  lastObject = engine::Ref<engine::Object>(copy);
  copy->SetActive(false);
  StartRoutine(DelayToUpdate(std::move(handleUpdateComplete)));
}

engine::Routine EyeShapeUpdater::DelayToUpdate(UpdateComplete handleUpdateComplete) {
  co_await engine::NextFrame{};
  // Two changes in one frame both land here, on the later model.
  engine::Object* model = lastObject.get();
  if (!model) co_return;
  model->SetParent(&object(), /*keep_world_pose=*/false);
  PlaceAtOrigin(*model);
  model->SetActive(true);

  if (engine::Animation* animation = AnimationOf(*model)) {
    // The new model goes on with the old one's clip (its own of that name,
    // else the old clip itself), at the old one's place and pace, playing
    // or not as it was: the eyes stay in step with the body. It does not
    // start its own default clip then.
    if (heldAnimation_ && heldAnimation_->clip) {
      std::shared_ptr<engine::AnimationClip> same = animation->GetClip(heldAnimation_->clip->name());
      if (!same) {
        same = heldAnimation_->clip;
        animation->AddClip(same);
      }
      animation->playAutomatically = false;
      if (!animation->currentState() || animation->currentState()->clip != same) animation->SetCurrentClip(same);
      if (heldPlaying_) animation->Play(same->name());
      else animation->Stop();
      engine::Animation::State& to = *animation->currentState();
      // Where the old clip is by now: it moved on since it was last shown.
      to.time = heldAnimation_->time;
      if (heldPlaying_ && heldShownAt_) to.time += heldAnimation_->speed * (engine::Time() - *heldShownAt_);
      to.speed = heldAnimation_->speed;
      to.wrapMode = heldAnimation_->wrapMode;
    }
    SetEyeShapeAnimation(animation);
  }
  heldAnimation_.reset();
  PickMeshes(model);

  // Lashes first, then the make-up, then the caller's colour: each puts
  // its own texture and colour on the new materials.
  engine::SkinnedMeshRenderer* lash = EyeLashSkinRender.get();
  if (lash && handleUpdateEyeLash.size() > 0) handleUpdateEyeLash.Raise(lash);
  auto* eye = dynamic_cast<engine::SkinnedMeshRenderer*>(mMeshRenderer());
  if (eye && eyeShapeAsset && handleUpdateEyeShape.size() > 0) handleUpdateEyeShape.Raise(eye, eyeShapeAsset->index);
  if (handleUpdateComplete) handleUpdateComplete(true);
}

// ---- the older path ----

std::shared_ptr<engine::Texture> EyeShapeUpdater::GetEyelashAndEyeMakeUpMaterials() {
  engine::SkinnedMeshRenderer* eye = GetMeshWitShaderName("Velnari/Eye");
  if (!eye) {
    Console().Error(T::kEyeMakeupMeshMissing);
    return nullptr;
  }
  // The search already gave the mesh a material of its own.
  return FirstSharedMaterial(eye)->GetTexture("_EyeMakeup");
}

void EyeShapeUpdater::UpdateMesh(const std::string& filePath, const std::string& ab_name,
                                 const std::vector<std::map<std::string, std::string>>& /*assetBundlelist*/,
                                 const glm::vec4& skinColor) {
  std::shared_ptr<engine::Texture> makeup = GetEyelashAndEyeMakeUpMaterials();
  // The template's own model is only hidden; a model this updater made goes.
  engine::Object* original = oldEyeShapeObj.get();
  if (original) original->SetActive(false);
  if (engine::Object* current = lastObject.get(); current && current != original) engine::Destroy(*current);
  eyeShapeAsset.reset();
  if (engine::Scene* scene = engine::Engine::Current().scenes().activeScene();
      scene && scene->name().find("Character Setup") != std::string::npos)
    updateChangeEyelash();

  RunOlderPath<Resources::EyeShapeAsset>(filePath, ab_name, skinColor, [this, &makeup](auto asset) {
    eyeShapeAsset = asset;
    engine::Object* copy = asset->model ? CopyModel(*asset->model, &object()) : nullptr;
    if (!copy) return OlderStep::notFound;
    PlaceAtOrigin(*copy);
    lastObject = engine::Ref<engine::Object>(copy);
    // The copy's meshes are the slot's from now on, so that the lashes, the
    // make-up and the skin colour after this land on it and not on the model
    // that goes at the frame's end.
    PickMeshes(copy);
    engine::Animation* animation = AnimationOf(*copy);
    if (!animation) {
      Console().Error(T::kEyeShapeNoAnimation + copy->name());
      return OlderStep::stopped;
    }
    SyncAnimation(eyeShapeAnimation(), animation);
    SetEyeShapeAnimation(animation);
    auto* eye = dynamic_cast<engine::SkinnedMeshRenderer*>(mMeshRenderer());
    if (engine::Material* material = FirstSharedMaterial(eye)) {
      material->SetFloat("_Outline", 0);
      if (makeup) material->SetTexture("_EyeMakeup", makeup);
    } else {
      Console().Error(T::kEyeShapeMeshMissing);
    }
    // As after a change by UpdateFeature: lashes, then the make-up; the
    // older path then puts the skin colour on.
    if (engine::SkinnedMeshRenderer* lash = EyeLashSkinRender.get(); lash && handleUpdateEyeLash.size() > 0)
      handleUpdateEyeLash.Raise(lash);
    if (eye && handleUpdateEyeShape.size() > 0) handleUpdateEyeShape.Raise(eye, asset->index);
    return OlderStep::shown;
  });
}

void EyeShapeUpdater::updateChangeEyelash() {
  const Resources::Sex female = Resources::Sex::female;
  const std::string sex(Resources::SexName(female));
  const std::string key = sex + std::string(Resources::AssetTypeName(Resources::AssetType::eyelash));
  if (!engine::Prefs().HasKey(key)) return;
  BodyTypeData request;
  request._assetType = Resources::AssetType::eyelash;
  request._character = engine::Ref<Character>(Character::user());
  request._assetBundleName = engine::Prefs().GetString(key);
  request._assetBundleSaveName = Help::GetSaveBundleName(request._assetBundleName);
  request._sex = sex;
  request._color = Help::GetTypeColor(Resources::AssetType::eyelash, female);
  if (Resources::CharacterProfile::instance().sex == female) StartRoutine(Help::StartAssembleCharacter(std::move(request)));
}

std::type_index EyeShapeUpdater::assetType() const { return typeid(Resources::EyeShapeAsset); }

}  // namespace Velnari::Characters
