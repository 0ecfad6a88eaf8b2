#pragma once

#include <string>

#include "engine/assets/template.h"
#include "engine/core/asset_link.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/ref.h"

namespace Velnari::Characters {

class Character;

/// Shows another user's avatar on its object. The host message
/// `ShowFriend(jsonPath)` fetches the bundles the key-dictionary file names
/// (the other-profile fetch, which tells the host its progress and outcome),
/// then builds the avatar from the file's map on a copy of the template of
/// its sex (`girlTemplate` or `boyTemplate`, given an
/// OtherInitAssembleCharacter when it has none) at the object's origin,
/// facing its +z, and reports `_unityAssembleCharacterFinish("FriendPreview")`.
/// A later request replaces the avatar shown once its own has arrived; a
/// fetch that fails shows nothing new. For previews and tests; no scene of
/// the app carries it.
class FriendPreview : public engine::Component {
 public:
  static constexpr const char* kSceneName = "FriendPreview";

  using TemplateLink = engine::AssetLink<engine::Template>;
  TemplateLink girlTemplate, boyTemplate;

  void ShowFriend(const std::string& jsonPath);
  Character* avatar() const;

  static void Describe(engine::Describer<FriendPreview>& d);

 private:
  engine::Ref<engine::Object> shown_;
  int request_ = 0;  // the latest request; an earlier one's avatar is dropped
};

}  // namespace Velnari::Characters
