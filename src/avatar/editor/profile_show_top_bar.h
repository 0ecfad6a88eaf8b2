#pragma once

#include <string>

#include "engine/assets/template.h"
#include "engine/core/asset_link.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "foundation/util/profile_map.h"

namespace Velnari::Characters {

/// The profile viewer of "Profile": `showProfile(path)` fetches the bundles
/// of another user's key-dictionary file (the fetch tells the host its
/// progress and outcome) and shows that avatar under `featureSelectionAnchor`,
/// from `girlTemplate` or `boyTemplate` by the map's sex, `offset` above the
/// anchor once every part is on (the host's `_unityGetProfileCharacterOffset`,
/// 0 when it is no number). At most one avatar is shown: each request removes
/// the one before, and an earlier request's avatar never appears after a
/// later one. An empty path, or a file that is missing or has no entries,
/// shows nothing and reports "failure", as a failed fetch does.
class ProfileShowTopBar : public engine::Component {
 public:
  static constexpr const char* kSceneName = "ProfileShowTopBar";
  /// Where the avatar waits while its parts load, out of view.
  static constexpr double kLoadingPlace = 100;

  using TemplateLink = engine::AssetLink<engine::Template>;
  engine::Ref<engine::Object> featureSelectionAnchor;
  engine::Ref<engine::Object> DownloadImageObj;  // the "downloading" picture, required
  TemplateLink girlTemplate, boyTemplate;
  engine::Ref<engine::Object> currCreatTf;  // the avatar shown, if any

  void showProfile(const std::string& json);
  void CancalRequest();
  void OnBack();

  static void Describe(engine::Describer<ProfileShowTopBar>& d);

 protected:
  void Start() override;

 private:
  void CreateAvatar(const ProfileMap& map, int request);
  void RemoveShown();

  int request_ = 0;  // the latest request; an earlier one's avatar is dropped
};

}  // namespace Velnari::Characters
