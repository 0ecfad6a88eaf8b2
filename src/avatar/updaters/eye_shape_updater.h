#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "avatar/updaters/feature_updater.h"
#include "engine/animation/animation.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/render/renderer_components.h"
#include "foundation/resources/item_records.h"

namespace Velnari::Characters {

/// The eye model: a whole animated model, with a "Velnari/Eye3D" eye mesh
/// and a "Velnari/Eyelash3D" lash mesh, held as a child of this updater's
/// object (the template's own model is its first child). A change replaces
/// the model: the old one is destroyed at the end of the request's frame
/// and the new one shown a frame later, when the eyelash and eye make-up
/// slots are told so that they put their textures and colours on it. The
/// eye and lash materials are the avatar's own copies, made on adoption.
class EyeShapeUpdater : public FeatureUpdater {
 public:
  static constexpr const char* TEXTURE_NAME = "_MainTex";  // the lash texture
  static constexpr const char* EYE_SHADER = "Velnari/Eye3D";
  static constexpr const char* EYELASH_SHADER = "Velnari/Eyelash3D";

  std::string Color = "_SkinColor";  // the eye material's skin colour
  /// The current eye shape (authored: a template names its first model's);
  /// its `index` picks the make-up textures and the eye clips.
  std::shared_ptr<Resources::EyeShapeAsset> eyeShapeAsset;
  /// The lash mesh of the current model.
  engine::Ref<engine::SkinnedMeshRenderer> EyeLashSkinRender;
  /// The current model, and the template's own first one.
  engine::Ref<engine::Object> lastObject;
  engine::Ref<engine::Object> oldEyeShapeObj;

  /// Raised with the new eye mesh and the eye-shape index after every
  /// adoption; any number of listeners (the eye make-up slots).
  engine::Event<engine::SkinnedMeshRenderer*, int> handleUpdateEyeShape;
  using EyeLashListener = std::function<void(engine::SkinnedMeshRenderer*)>;
  /// The one eyelash listener, told the new lash mesh after every adoption;
  /// it replaces any earlier one and is dropped when `owner` goes.
  void SetEyeLashListener(const engine::Tracked& owner, EyeLashListener listener);

  /// Sets `Color` on the eye mesh's material; true, also without one.
  bool UpdateColor(const glm::vec4& color) override;
  /// The eye model wears the skin colour, whatever its entry's colour.
  void UpdateDescribedColor(const std::string&, const SlotFinder& slots) override { TakeSkinColor(slots); }
  /// The item is an EyeShapeAsset. Calls back a frame later, once the new
  /// model is shown and the listeners have been told.
  void UpdateFeature(std::shared_ptr<engine::Asset> featureObj, UpdateComplete handleUpdateComplete) override;
  /// The eye model comes only through UpdateFeature: a manifest load is ignored.
  void OnLoadComplete(const std::shared_ptr<LoadTask>& /*sender*/, bool /*success*/) override {}
  std::type_index assetType() const override;

  /// The current model's animation (the first among this object's
  /// children), looked up again once the cached one is gone.
  engine::Animation* eyeShapeAnimation();
  void SetEyeShapeAnimation(engine::Animation* animation) { _eyeShapeAnim = engine::Ref<engine::Animation>(animation); }
  /// The lash mesh's "_MainTex", or nullptr without a lash mesh.
  std::shared_ptr<engine::Texture> GetEyeLashTex() const;

  /// The first active skinned mesh under `go` whose material has the shader
  /// `shaderName`, after giving it a copy of that material of its own;
  /// nullptr when `go` is missing or none matches.
  static engine::SkinnedMeshRenderer* GetSkinRenderWithShaderName(engine::Object* go, const std::string& shaderName);
  /// The same search under this updater's object.
  engine::SkinnedMeshRenderer* GetMeshWitShaderName(const std::string& shaderName);
  /// The eye make-up texture of the "Velnari/Eye" mesh under this updater,
  /// for the older path; nullptr (logged when the mesh is missing) else.
  std::shared_ptr<engine::Texture> GetEyelashAndEyeMakeUpMaterials();
  /// Carries the old animation's place in its clip over to the new one,
  /// when both have a current clip.
  static void SyncAnimation(engine::Animation* oldAnim, engine::Animation* newAnim);

  /// The editor's older path: loads the EyeShapeAsset `ab_name` of the
  /// bundle file `filePath` and shows its model at once, with the eye
  /// make-up texture of the old one and the given skin colour; the copy's
  /// meshes become the slot's and the lash and make-up listeners are told,
  /// as after UpdateFeature. `assetBundlelist` is not read.
  void UpdateMesh(const std::string& filePath, const std::string& ab_name,
                  const std::vector<std::map<std::string, std::string>>& assetBundlelist, const glm::vec4& skinColor);
  /// Puts the stored female eyelash ("femaleeyelash") back on the user's
  /// avatar after an older-path change in the editor: a key-dictionary part
  /// request, run on this updater a frame later, when the user is female.
  /// Nothing when the store holds no eyelash.
  void updateChangeEyelash();

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    FeatureUpdater::Describe(d);
    d.Field("Color", &EyeShapeUpdater::Color);
    d.Field("eyeShapeAsset", &EyeShapeUpdater::eyeShapeAsset);
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine DelayToUpdate(UpdateComplete handleUpdateComplete);
  /// Takes the eye and lash meshes of `model`.
  void PickMeshes(engine::Object* model);

  engine::Ref<engine::Animation> _eyeShapeAnim;
  /// The old model's clip and place in it, taken when a change is asked:
  /// by the time the new model shows, the old one may be gone (a change
  /// asked inside a frame loses it at that frame's end).
  std::optional<engine::Animation::State> heldAnimation_;
  bool heldPlaying_ = false;            // whether the held clip was playing
  std::optional<double> heldShownAt_;  // when its time was last shown
  engine::Event<engine::SkinnedMeshRenderer*> handleUpdateEyeLash;
  std::uint64_t eyeLashToken_ = 0;
};

}  // namespace Velnari::Characters
