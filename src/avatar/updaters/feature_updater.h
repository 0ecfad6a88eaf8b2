#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include <glm/glm.hpp>

#include "avatar/model/feature_type.h"
#include "avatar/updaters/updater_texts.h"
#include "engine/assets/asset.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/render/renderer_components.h"
#include "foundation/assets/asset_tasks.h"
#include "foundation/resources/asset_type.h"

namespace Velnari::Characters {

/// Called with true once an updater has put its item in place. A failed
/// update calls nothing back, except a folder item whose path is refused
/// before anything is looked for (one that could climb out of its folder),
/// which calls back false.
using UpdateComplete = std::function<void(bool)>;

class FeatureUpdater;

/// An avatar's updater of a feature type, or nullptr: how one slot's colour
/// step reaches the avatar's other slots.
using SlotFinder = std::function<FeatureUpdater*(FeatureType)>;

/// The part files of a folder item, by the key their names hold ("head",
/// "eye"; "top", "bottom"), and how to load one for the updater that takes
/// it (the asset named like the file, of the kind that updater takes).
struct ItemParts {
  std::map<std::string, std::string> files;
  std::function<std::shared_ptr<engine::Asset>(const std::string& file, const FeatureUpdater& taker)> load;

  /// The file of `key`, or nullptr when the folder has none.
  const std::string* File(const std::string& key) const {
    auto found = files.find(key);
    return found == files.end() ? nullptr : &found->second;
  }
  /// Loads the part of `key` as `taker`'s kind and hands it to `put`.
  /// Nothing when the folder has no such part, or when it does not load:
  /// the bundle cache has told the host why, so the taker never hears of it.
  template <class Taking>
  void Put(const std::string& key, const FeatureUpdater& taker, Taking put) const {
    if (const std::string* file = File(key))
      if (std::shared_ptr<engine::Asset> part = load(*file, taker)) put(std::move(part));
  }
};

/// How a step of the editor's older paths went with the asset it was given.
enum class OlderStep {
  shown,     // the colour follows and the update ends
  notFound,  // logged as a missing asset; the update ends
  stopped,   // the step logged why; `updating` stays set, as the editor expects
};
/// The texts and the ending of one of the editor's older paths.
struct OlderPath {
  const char* notFound = UpdaterText::kNoObjectOnAsset;  // "{0}": the bundle file
  bool endsUpdate = true;                                // false: the path never clears `updating`
};

/// Owns one feature slot of an avatar: puts an item asset on the avatar and
/// a colour on the slot's materials. The template sets which slot it is.
/// Failures are logged and leave the slot as it was.
class FeatureUpdater : public engine::Component {
 public:
  using LoadTask = Utils::AssetManagement::LoadTask;

  Resources::AssetType part = Resources::AssetType::top;  // the item kind, for the manifest path
  FeatureType featureType = FeatureType::skinColor;
  bool updating = false;  // a legacy or manifest load is under way
  /// The asset manifest library's load whose asset the slot shows.
  std::shared_ptr<LoadTask> currentTask;

  /// The slot's renderer: the one set, else the renderer on this object.
  virtual engine::MeshRenderer* mMeshRenderer();
  virtual void SetMeshRenderer(engine::MeshRenderer* renderer);

  /// Puts the colour on the slot; true when it was put there.
  virtual bool UpdateColor(const glm::vec4& color) = 0;
  /// Puts the item asset on the avatar and calls `handleUpdateComplete`
  /// (when given) once it is in place; each kind says when.
  virtual void UpdateFeature(std::shared_ptr<engine::Asset> featureObj, UpdateComplete handleUpdateComplete) = 0;
  /// The kind of asset UpdateFeature takes: a bundle may hold assets of
  /// other kinds under the item's name (its mesh, say).
  virtual std::type_index assetType() const { return typeid(engine::Asset); }
  /// The asset manifest library's path: asks the resource facade for the
  /// load of `assetID`, whose end (at once for an asset loaded already)
  /// goes to OnLoadComplete. False, logged, when no load is made or it has
  /// failed; also false while it is still loading.
  virtual bool UpdateAsset(Resources::AssetType part, const std::string& assetID);
  /// A load's end: on success the slot holds the task, the facade having
  /// released the one held before; the kinds put its asset on the avatar.
  virtual void OnLoadComplete(const std::shared_ptr<LoadTask>& sender, bool success);
  /// UpdateFeature without a callback, then UpdateColor.
  virtual void UpdateSkin(std::shared_ptr<engine::Asset> skinObj, const glm::vec4& color);
  /// Puts the parts of a folder item on the avatar; each part calls back
  /// as its updater's UpdateFeature does (a suit's parts never do). A slot
  /// without parts ignores them.
  virtual void UpdateParts(const ItemParts& /*parts*/, UpdateComplete /*handleUpdateComplete*/) {}

  /// Puts the colour text of a description entry on the avatar: by default
  /// the text's colour on this slot, and an empty text is logged. The skin
  /// colour, the hair and the slots that wear the skin take it their own way.
  virtual void UpdateDescribedColor(const std::string& text, const SlotFinder& slots);
  /// Puts a two-stop gradient on the slot; only the hair colour has one.
  virtual void UpdateGradient(const glm::vec4& /*start*/, const glm::vec4& /*end*/) {}
  /// The skin colour this slot hands the head and the eye model; only the
  /// skin colour's slot has one.
  virtual std::optional<glm::vec4> SkinColorForOthers() { return std::nullopt; }

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    d.Field("part", &FeatureUpdater::part).Field("featureType", &FeatureUpdater::featureType);
  }

 protected:
  /// The feature type's name, for the texts the host sees.
  std::string featureName() const { return FeatureTypeName(featureType); }

  /// The colour the user's profile holds for `part`, as a 0-1 colour; none
  /// when the profile has no entry of that kind.
  std::optional<glm::vec4> ProfileColor() const;

  /// Puts the skin colour of the avatar's skin-colour slot on this slot
  /// (the head and the eye model wear it, whatever their entry's colour);
  /// nothing when that slot gives none.
  void TakeSkinColor(const SlotFinder& slots);

  /// The editor's older paths, all one shape: loads the asset `ab_name` of
  /// the kind `type` from the bundle file `filePath` at once, lets `show`
  /// put it on the avatar, then puts `color` on the slot and clears
  /// `updating`. A missing asset is logged with `path.notFound`.
  void RunOlderPath(const std::string& filePath, const std::string& ab_name, std::type_index type,
                    const glm::vec4& color, const std::function<OlderStep(std::shared_ptr<engine::Asset>)>& show,
                    const OlderPath& path = {});
  /// The same for an asset of the class `A`.
  template <class A, class Show>
  void RunOlderPath(const std::string& filePath, const std::string& ab_name, const glm::vec4& color, Show show,
                    const OlderPath& path = {}) {
    RunOlderPath(filePath, ab_name, typeid(A), color,
                 [&show](std::shared_ptr<engine::Asset> asset) {
                   auto typed = std::dynamic_pointer_cast<A>(std::move(asset));
                   return typed ? show(std::move(typed)) : OlderStep::notFound;
                 },
                 path);
  }

 private:
  engine::Ref<engine::MeshRenderer> _meshRenderer;
  std::string askedAssetID_;  // the asset UpdateAsset was asked for last
};

/// The renderer's first shared material, or nullptr without a renderer or
/// materials.
engine::Material* FirstSharedMaterial(const engine::MeshRenderer* renderer);

/// The first active (or, with `includeInactive`, any) skinned renderer under
/// `root` whose first material uses the shader `shaderName` and that
/// `accept` takes (every one by default), after giving it a new copy of
/// that material; nullptr when none matches.
engine::SkinnedMeshRenderer* AdoptRendererWithShader(
    engine::Object* root, const std::string& shaderName,
    const std::function<bool(const engine::SkinnedMeshRenderer&)>& accept = {}, bool includeInactive = false);

/// The renderer's materials, each a new copy with its shader looked up
/// again by name; empty entries stay empty.
std::vector<std::shared_ptr<engine::Material>> CopyMaterials(
    const std::vector<std::shared_ptr<engine::Material>>& mats);

}  // namespace Velnari::Characters
