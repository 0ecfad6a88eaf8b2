#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include <glm/glm.hpp>

#include "avatar/model/feature_type.h"
#include "engine/assets/asset.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/render/renderer_components.h"
#include "foundation/resources/asset_type.h"

namespace Velnari::Characters {

/// Called once an updater has put its item in place; false is never sent:
/// a failed update calls nothing back.
using UpdateComplete = std::function<void(bool)>;

/// Owns one feature slot of an avatar: puts an item asset on the avatar and
/// a colour on the slot's materials. The template sets which slot it is.
/// Failures are logged and leave the slot as it was.
class FeatureUpdater : public engine::Component {
 public:
  Resources::AssetType part = Resources::AssetType::top;  // the item kind, for the manifest path
  FeatureType featureType = FeatureType::skinColor;
  bool updating = false;  // a legacy load is under way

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
  /// UpdateFeature without a callback, then UpdateColor.
  virtual void UpdateSkin(std::shared_ptr<engine::Asset> skinObj, const glm::vec4& color);

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    d.Field("part", &FeatureUpdater::part).Field("featureType", &FeatureUpdater::featureType);
  }

 protected:
  /// The feature type's name, for the texts the host sees.
  std::string featureName() const { return FeatureTypeName(featureType); }

 private:
  engine::Ref<engine::MeshRenderer> _meshRenderer;
};

/// The renderer's first shared material, or nullptr without a renderer or
/// materials.
engine::Material* FirstSharedMaterial(const engine::MeshRenderer* renderer);

/// The first active skinned renderer under `root` whose first material uses
/// the shader `shaderName` and that `accept` takes (every one by default),
/// after giving it a new copy of that material; nullptr when none matches.
engine::SkinnedMeshRenderer* AdoptRendererWithShader(
    engine::Object* root, const std::string& shaderName,
    const std::function<bool(const engine::SkinnedMeshRenderer&)>& accept = {});

/// The renderer's materials, each a new copy with its shader looked up
/// again by name; empty entries stay empty.
std::vector<std::shared_ptr<engine::Material>> CopyMaterials(
    const std::vector<std::shared_ptr<engine::Material>>& mats);

}  // namespace Velnari::Characters
