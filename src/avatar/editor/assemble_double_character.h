#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/asset_link.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "foundation/util/profile_map.h"

namespace Velnari::Characters {

/// The user's and another user's avatars side by side, in a two-avatar
/// scene: once the other profile's bundles are fetched, the user's template
/// of its sex is copied under `L_Character` and assembled from the store,
/// then the other's under `R_Character` from its map, and the scene is
/// called back. The templates must carry an InitAssembleCharacter (the
/// user's) or an OtherInitAssembleCharacter (the other's). A second call
/// while the other avatar stands is logged and changes nothing; a missing
/// template or assembler, or no fetch, ends the call uncalled-back and so
/// also reaches the host as `_unityLogError`. The copies belong to the scene.
class AssembleDoubleCharacter : public engine::Component {
 public:
  using Finished = std::function<void()>;
  static constexpr int FRAME_RATE = 15;
  static constexpr int TEXTURE_WIDTH = 450;
  static constexpr int TEXTURE_HEIGHT = 450;

  using TemplateLink = engine::AssetLink<engine::Template>;
  TemplateLink selfGirlTemplate, selfBoyTemplate, otherGirlTemplate, otherBoyTemplate;
  engine::Ref<engine::Object> L_Character, R_Character;
  engine::Ref<engine::Object> selfObj, otherObj;
  ProfileMap otherCharacrDictionary, selfJsonDictionary;
  std::vector<std::map<std::string, std::string>> assetBundleslist;
  Finished mAssembleDoubleCreaterEnd;

  /// Fetches the bundles of the key-dictionary file `json`, then assembles
  /// both avatars; `handerAssembleDoubleAction` runs when both are done.
  void initOtherCharacter(const std::string& json, Finished handerAssembleDoubleAction);

  static void Describe(engine::Describer<AssembleDoubleCharacter>& d);

 protected:
  void Start() override { assetBundleslist.clear(); }
  /// The key K marks the user's avatar as changed (a debug aid).
  void Update() override;

 private:
  void AssembleBoth(const ProfileMap& otherMap);
  void AssembleOther();
  /// A copy of the girl or boy template under `parent`, placed as the
  /// template is locally; nullptr (logged) when the template is missing.
  engine::Object* Place(const TemplateLink& girl, const TemplateLink& boy, bool female, engine::Object* parent);
};

}  // namespace Velnari::Characters
