#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "foundation/resources/asset_type.h"

namespace Velnari::Characters {

class Character;

/// One part request of the key-dictionary assembly: which kind to put on
/// which avatar, from which bundle, in which colour. Plain data, copied
/// into the routine that applies it; the avatar is a handle, so a request
/// outliving its avatar applies nothing (and still calls back).
struct BodyTypeData {
  Resources::AssetType _assetType = Resources::AssetType::top;
  engine::Ref<Character> _character;
  /// The profile value: a built-in name or an item reference
  /// ("iOS URL,Android URL,item name"), or an item name.
  std::string _assetBundleName;
  /// The bundle's file name in the feature-bundle folder (Help::GetSaveBundleName).
  std::string _assetBundleSaveName;
  std::string _sex;  // "female" or "male"
  std::vector<std::map<std::string, std::string>> _assetBundleslist;  // never set
  glm::vec4 _color{1.0f};
  /// Called once the part was applied, or skipped; optional.
  std::function<void(const BodyTypeData&)> MyHanderAssembleCharacterItemBack;
  bool bOtherBody = false;  // another user's avatar: its skin colour keys carry "_other"
};

}  // namespace Velnari::Characters
