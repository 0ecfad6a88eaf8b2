#include "avatar/assembly/character_manager.h"

#include <unordered_map>

#include <fmt/format.h>

#include "avatar/assembly/assemble_character.h"
#include "avatar/assembly/assembly_texts.h"
#include "avatar/updaters/color_updaters.h"
#include "avatar/updaters/mesh_updaters.h"
#include "avatar/updaters/texture_updaters.h"
#include "engine/assets/material.h"
#include "engine/core/engine.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "foundation/framework/asset_utils.h"
#include "foundation/framework/bundle_cache.h"
#include "foundation/framework/json.h"
#include "foundation/framework/log.h"
#include "foundation/framework/path.h"
#include "foundation/util/file_utility.h"
#include "foundation/util/help.h"
#include "foundation/util/scene_object_extensions.h"

namespace {

using namespace Velnari;
using namespace Velnari::Characters;
namespace T = AssemblyText;

engine::Console& Console() { return engine::Engine::Current().console(); }

/// A failure the host hears of: on the console and, once, as `_unityLogError`.
void Report(const std::string& console, const std::string& host) {
  Console().Error(console);
  Help::NativeLogError(host);
}

/// Every feature type in the order an assembly applies them.
constexpr FeatureType kApplyOrder[] = {
    FeatureType::skinColor, FeatureType::hair,       FeatureType::head,      FeatureType::eyebrow,
    FeatureType::eyeshape,  FeatureType::eyelid,     FeatureType::eyeball,   FeatureType::beard,
    FeatureType::mouth,     FeatureType::glass,      FeatureType::earrings,  FeatureType::freckle,
    FeatureType::headTattoo, FeatureType::hairColor, FeatureType::eyeShadow, FeatureType::eyelash,
    FeatureType::eyeliner,  FeatureType::blusher,    FeatureType::suit,      FeatureType::top,
    FeatureType::bottom,    FeatureType::socks,      FeatureType::shoe,      FeatureType::headWear,
    FeatureType::bodyTattoo};

/// Gives a fresh copy of a template its own materials: each material the
/// template's renderers share becomes one copy, shared by the same
/// renderers, so one avatar's colours never reach the template or another.
void OwnMaterials(engine::Object& copy) {
  std::unordered_map<const engine::Material*, std::shared_ptr<engine::Material>> copies;
  for (engine::MeshRenderer* renderer : copy.GetComponentsInChildren<engine::MeshRenderer>(/*include_inactive=*/true))
    for (auto& material : renderer->sharedMaterials) {
      if (!material) continue;
      auto [it, made] = copies.try_emplace(material.get());
      if (made) it->second = material->Clone();
      material = it->second;
    }
}

::AssembleCharacter& SlotsOf(Character& character) {
  if (auto* slots = character.object().GetComponent<::AssembleCharacter>()) return *slots;
  return character.object().AddComponent<::AssembleCharacter>();
}

/// The asset of the kind `updater` takes, named like the file (without
/// extension), from a bundle file.
std::shared_ptr<engine::Asset> LoadNamedLikeFile(const std::string& file, const FeatureUpdater& updater) {
  return DIradi::ResourceManager::instance().LoadAsset(file, DIradi::Path::GetFileName(file, /*bExtension=*/false),
                                                       updater.assetType());
}

/// Hands the part in `file` to `put` when it loads; one that does not was
/// reported by the cache, so its updater never hears of it.
template <class Put>
void PutPart(const std::string& file, const FeatureUpdater& updater, Put put) {
  if (std::shared_ptr<engine::Asset> part = LoadNamedLikeFile(file, updater)) put(std::move(part));
}

/// True when a folder's parts were found; otherwise the host hears of it.
bool FoundParts(const std::optional<std::map<std::string, std::string>>& files, FeatureType type,
                const std::string& folder) {
  if (files && !files->empty()) return true;
  const std::string text = fmt::format(T::kNoFolderHost, FeatureTypeName(type), folder);
  Report(text, text);
  return false;
}

/// The start and end of a hair gradient: one group gives both, two give
/// start and end, none or more than two leave both white.
std::pair<glm::vec4, glm::vec4> HairGradient(const std::string& text) {
  const std::vector<std::string> groups = SplitColorGroups(text);
  glm::vec4 start(1.0f), end(1.0f);
  if (groups.size() == 1) start = end = Help::HSB2RGB(groups[0]);
  if (groups.size() == 2) {
    start = Help::HSB2RGB(groups[0]);
    end = Help::HSB2RGB(groups[1]);
  }
  return {start, end};
}

}  // namespace

// ---- avatars ----

Character* CharacterManager::Create(const std::shared_ptr<engine::Template>& male,
                                    const std::shared_ptr<engine::Template>& female, Sex sex) {
  const std::shared_ptr<engine::Template>& source = sex == Sex::male ? male : female;
  if (!source) {
    DIradi::Log::Error(T::kCreateFailed);
    return nullptr;
  }
  engine::Object& copy = engine::Instantiate(source->root());
  auto* character = copy.GetComponent<Character>();
  if (!character) {
    DIradi::Log::Error(T::kCreateFailed);
    engine::DestroyImmediate(copy);
    return nullptr;
  }
  OwnMaterials(copy);
  character->CharacterSex = sex;
  return character;
}

void CharacterManager::AddCharacter(Character* character) {
  if (!_characterLst) _characterLst.emplace();
  _characterLst->emplace_back(character);
}

void CharacterManager::RemoveCharacter(Character* character) {
  if (!_characterLst) return;
  std::erase_if(*_characterLst, [character](const engine::Ref<Character>& c) { return c.get() == character; });
}

void CharacterManager::ClearCharacters() {
  if (!_characterLst) return;
  for (const engine::Ref<Character>& entry : *_characterLst)
    if (Character* character = entry.get()) {
      character->object().SetActive(false);
      engine::Destroy(character->object());
    }
}

// ---- assembly ----

void CharacterManager::AssembleCharacter(const std::string& characterjsonPath, CharacterType characterType,
                                         Finished handAssembleCharacterFinish) {
  StartRoutine(AssembleFromFile(characterjsonPath, characterType, std::move(handAssembleCharacterFinish)));
}

void CharacterManager::AssembleCharacter(Character* character, const CharacterData& characterData,
                                         Finished handAssembleCharacterFinish) {
  StartRoutine(StartAssembleCharacter(engine::Ref<Character>(character), characterData, false,
                                      std::move(handAssembleCharacterFinish), /*parked=*/false));
}

void CharacterManager::AssembleMojiCharacter(Character* character, const CharacterData& characterData,
                                             Finished handAssembleCharacterFinish) {
  StartRoutine(StartAssembleCharacter(engine::Ref<Character>(character), characterData, true,
                                      std::move(handAssembleCharacterFinish), /*parked=*/false));
}

engine::Routine CharacterManager::AssembleFromFile(std::string characterjsonPath, CharacterType characterType,
                                                   Finished finished) {
  // Each failure before the features ends the assembly with its one
  // report, and nobody is called back.
  if (characterjsonPath.empty()) {
    Report(T::kNoPath, T::kNoPathHost);
    co_return;
  }
  const std::string text = Utils::FileUtility::ReadText(characterjsonPath);
  if (text.empty()) {
    Report(T::kEmptyText, fmt::format(T::kEmptyTextHost, characterjsonPath));
    co_return;
  }
  Console().Debug(fmt::format(T::kText, text));
  std::optional<CharacterData> data;
  try {
    data = CharacterData::FromJson(text);
  } catch (const DIradi::JsonError& e) {
    Report(T::kParseError, fmt::format(T::kParseErrorHost, characterjsonPath, e.what()));
    co_return;
  }
  if (!data->hasFeatureList) {
    Report(T::kNoFeatureList, fmt::format(T::kNoFeatureListHost, characterjsonPath));
    co_return;
  }
  const Sex sex = data->sex();
  Character* character = nullptr;
  switch (characterType) {
    case CharacterType::NoSplit: character = CreateNewCharacter(sex); break;
    case CharacterType::Split: character = CreatePhotoBoothCharacter(sex); break;
    case CharacterType::LipSync: character = CreateGreetCharacter(sex); break;
    case CharacterType::Memoji: character = CreateMemojiCharacter(sex); break;
    default: break;
  }
  if (!character) {
    Report(T::kNoAvatarMade, fmt::format(T::kNoAvatarMadeHost, characterjsonPath));
    co_return;
  }
  character->SetLocalPosition(kParking);
  const bool memoji = characterType == CharacterType::Memoji;
  if (!memoji) character->SetSpringBoneEnable(false);
  StartRoutine(StartAssembleCharacter(engine::Ref<Character>(character), std::move(*data), memoji,
                                      std::move(finished), /*parked=*/true));
}

engine::Routine CharacterManager::StartAssembleCharacter(engine::Ref<Character> character,
                                                         CharacterData characterData, bool bMeMoji,
                                                         Finished finished, bool parked) {
  co_await engine::NextFrame{};  // the copy's components have woken and found each other
  if (!character) {
    Report(T::kNoCharacter, T::kNoCharacter);
    co_return;
  }
  if (!characterData.hasFeatureList) {
    // Nobody will be called back: a copy made for this description goes
    // (it would wait out of sight for ever), and the host hears why.
    Report(T::kNoFeatureList, T::kNoFeatureList);
    if (parked) engine::Destroy(character->object());
    co_return;
  }
  const std::map<int, FeatureData> features = characterData.ToMap();
  for (FeatureType type : kApplyOrder)
    if (auto it = features.find(static_cast<int>(type)); it != features.end() && character)
      UpdateCharacterSkin(character.get(), it->second, bMeMoji);
  // Started after every item's own routines, so in the next frame it runs
  // after they land: their reports reach the host before the finish.
  if (finished) StartRoutine(FinishNextFrame(std::move(character), std::move(finished)));
}

engine::Routine CharacterManager::FinishNextFrame(engine::Ref<Character> character, Finished finished) {
  co_await engine::NextFrame{};
  if (character) finished(character.get());
}

void CharacterManager::UpdateCharacterSkin(Character* character, const FeatureData& featureData, bool bMeMoji) {
  engine::Ref<Character> avatar(character);
  engine::Ref<CharacterManager> self(this);
  UpdateCharacterFeature(character, featureData, bMeMoji, [self, avatar, featureData, bMeMoji](bool success) {
    if (success && self) self->UpdateCharacterFeatureColor(avatar.get(), featureData, bMeMoji);
  });
  StartRoutine(RebindShadersNextFrame(avatar));
}

engine::Routine CharacterManager::RebindShadersNextFrame(engine::Ref<Character> character) {
  co_await engine::NextFrame{};
  if (character) UpdateMeshRenders(character->object());
}

bool CharacterManager::CheckAddPrefixFeature(FeatureType type) {
  const int offset = static_cast<int>(type) - static_cast<int>(FeatureType::hair);
  return (offset >= 0 && offset <= 9 && ((0x30F >> offset) & 1)) || type == FeatureType::headWear;
}

void CharacterManager::UpdateCharacterFeature(Character* character, const FeatureData& featureData, bool bMeMoji,
                                              std::function<void(bool)> handleUpdateComplete) {
  if (!character) {
    Report(T::kNoCharacter, T::kNoCharacter);
    return;
  }
  ::AssembleCharacter& slots = SlotsOf(*character);
  const auto type = static_cast<FeatureType>(featureData.type);
  FeatureUpdater* updater = slots.GetFeatureUpdater(type);
  Console().Debug(fmt::format(T::kFeatureType, FeatureTypeName(type)));
  if (!updater) {
    Console().Debug(T::kNoUpdater);
    return;
  }
  switch (type) {
    case FeatureType::skinColor:
    case FeatureType::hairColor:
      updater->UpdateFeature(nullptr, std::move(handleUpdateComplete));
      return;
    case FeatureType::freckle:
    case FeatureType::headTattoo:
    case FeatureType::suit:
      UpdateKeyedFeature(featureData, *updater, std::move(handleUpdateComplete));
      return;
    default:
      break;
  }
  if (featureData.name.empty()) {
    Console().Warning(T::kNoAssetName);
    Help::NativeLogError(fmt::format(T::kNoAssetNameHost, FeatureTypeName(type)));
    return;
  }
  const std::string assetName = bMeMoji && CheckAddPrefixFeature(type) ? "bs_" + featureData.name : featureData.name;
  const std::string itemFile = DIradi::Path::GetCombinePath(featureData.path, assetName);
  const std::string abName = AssetUtils::FindFile(itemFile);
  if (abName.empty()) {
    Report(fmt::format(T::kNoBundle, FeatureTypeName(type)),
           fmt::format(T::kNoBundleHost, FeatureTypeName(type), itemFile));
    return;
  }
  Console().Debug(fmt::format(T::kBundle, abName, assetName, FeatureTypeName(type)));
  std::shared_ptr<engine::Asset> asset =
      DIradi::ResourceManager::instance().LoadAsset(abName, assetName, updater->assetType());
  if (!asset) {
    // The cache told the host why (a refused bundle, or no such asset).
    Console().Error(fmt::format(T::kNoAsset, FeatureTypeName(type)));
    return;
  }
  updater->UpdateFeature(std::move(asset), std::move(handleUpdateComplete));
}

void CharacterManager::UpdateKeyedFeature(const FeatureData& featureData, FeatureUpdater& updater,
                                          std::function<void(bool)> handleUpdateComplete) {
  const auto type = static_cast<FeatureType>(featureData.type);
  const std::string folder = AssetUtils::FindFile(featureData.path);
  if (type == FeatureType::suit) {
    const auto files = Help::GetFileDicByKeys(folder, {"top", "bottom"});
    auto* suit = dynamic_cast<SuitUpdater*>(&updater);
    if (!suit || !FoundParts(files, type, featureData.path)) return;
    if (auto top = files->find("top"); top != files->end())
      if (TopUpdater* tops = suit->topUpdater.get())
        PutPart(top->second, *tops, [tops](auto part) { tops->UpdateFeature(std::move(part), nullptr); });
    auto bottom = files->find("bottom");
    if (bottom == files->end()) return;
    if (BottomUpdater* bottoms = suit->bottomUpdater.get())
      PutPart(bottom->second, *bottoms, [bottoms](auto part) { bottoms->UpdateFeature(std::move(part), nullptr); });
    return;
  }
  const auto files = Help::GetFileDicByKeys(folder, {"head", "eye"});
  if (!FoundParts(files, type, featureData.path)) return;
  if (auto head = files->find("head"); head != files->end())
    PutPart(head->second, updater, [&](auto part) { updater.UpdateFeature(std::move(part), handleUpdateComplete); });
  auto eye = files->find("eye");
  if (eye == files->end()) return;
  // The eye part is an item of its eye make-up slot's kind, not the head's texture.
  if (auto* freckle = dynamic_cast<HeadFreckleUpdater*>(&updater)) {
    if (const EyeFreckleUpdater* part = freckle->eyeFreckleUpdater.get())
      PutPart(eye->second, *part, [&](auto asset) {
        freckle->UpdateEyeFreckleFeature(std::move(asset), std::move(handleUpdateComplete));
      });
  } else if (auto* tattoo = dynamic_cast<HeadTattooUpdater*>(&updater)) {
    if (const EyeTattooUpdater* part = tattoo->eyeTattooUpdater.get())
      PutPart(eye->second, *part, [&](auto asset) {
        tattoo->UpdateEyeTattooFeature(std::move(asset), std::move(handleUpdateComplete));
      });
  }
}

void CharacterManager::UpdateCharacterFeatureColor(Character* character, const FeatureData& featureData,
                                                   bool /*bMeMoji*/) {
  if (!character) {
    Console().Error(T::kColorNoCharacter);
    return;
  }
  ::AssembleCharacter& slots = SlotsOf(*character);
  const auto type = static_cast<FeatureType>(featureData.type);
  FeatureUpdater* updater = slots.GetFeatureUpdater(type);
  Console().Debug(fmt::format(T::kColorFeature, FeatureTypeName(type), featureData.color));
  if (!updater) {
    Console().Debug(T::kColorNoUpdater);
    return;
  }
  switch (type) {
    case FeatureType::skinColor: {
      if (featureData.color.empty()) {
        Console().Error(T::kNoSkinColor);
        return;
      }
      const glm::vec4 skin = Help::HSB2RGB(featureData.color);
      for (FeatureType skinned : {FeatureType::skinColor, FeatureType::head, FeatureType::eyeshape})
        slots.UpdateFeatureColor(slots.GetFeatureUpdater(skinned), skin);
      return;
    }
    case FeatureType::hair:
    case FeatureType::hairColor: {
      if (featureData.color.empty()) {
        Console().Error(T::kNoHairColor);
        return;
      }
      const auto [start, end] = HairGradient(featureData.color);
      Console().Debug(fmt::format(T::kHairColors, Help::ColorToRGBAText(start), Help::ColorToRGBAText(end)));
      if (auto* gradient = dynamic_cast<HairColorUpdater*>(slots.GetFeatureUpdater(FeatureType::hairColor))) {
        gradient->UpdateColor(start);
        gradient->UpdateEndColor(end);
      }
      return;
    }
    case FeatureType::head:
    case FeatureType::eyeshape:
      if (auto* skin = dynamic_cast<SkinColorUpdater*>(slots.GetFeatureUpdater(FeatureType::skinColor)))
        updater->UpdateColor(skin->GetSkinColor());
      return;
    default:
      if (featureData.color.empty()) {
        Console().Error(T::kNoColor);
        return;
      }
      updater->UpdateColor(Help::HSB2RGB(featureData.color));
  }
}
