/*
 * Turns avatar descriptions into dressed avatars and changes single features of live ones.
 * Assembly from a file checks the description, copies a template, parks the copy and starts the
 * routine shared with avatars that already exist. That routine waits a frame, applies the features
 * in table order and calls back a frame later. Each feature goes through its slot's updater, which
 * gets a bundle asset, a folder of parts or nothing, and its colour follows only once the updater
 * reports success. Work spans frames, so routines hold Ref handles and test them after each wait.
 */
#include "avatar/assembly/character_manager.h"

#include <fmt/format.h>

#include "avatar/animation/character_animation_player.h"
#include "avatar/assembly/assemble_character.h"
#include "avatar/assembly/assembly_texts.h"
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
#include "foundation/util/plain_file_name.h"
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

::AssembleCharacter& SlotsOf(Character& character) {
  if (auto* slots = character.object().GetComponent<::AssembleCharacter>()) return *slots;
  // An avatar without a slot table gets an empty one, so each lookup gives no updater and the
  // callers leave by their no-updater branch.
  return character.object().AddComponent<::AssembleCharacter>();
}

/// The asset of the kind `updater` takes, named like the file (without
/// extension), from a bundle file.
std::shared_ptr<engine::Asset> LoadNamedLikeFile(const std::string& file, const FeatureUpdater& updater) {
  return DIradi::ResourceManager::instance().LoadAsset(file, DIradi::Path::GetFileName(file, /*bExtension=*/false),
                                                       updater.assetType());
}

/// How an avatar's colour step finds its other slots.
SlotFinder FinderOf(::AssembleCharacter& slots) {
  // The finder holds the slot table by reference, so it must not be kept longer than the avatar's
  // component lives.
  return [&slots](FeatureType type) { return slots.GetFeatureUpdater(type); };
}

/// True when a folder's parts were found; otherwise the host hears of it.
bool FoundParts(const std::optional<std::map<std::string, std::string>>& files, FeatureType type,
                const std::string& folder) {
  // An absent result and an empty map count alike: no part to put on.
  if (files && !files->empty()) return true;
  const std::string text = fmt::format(T::kNoFolderHost, FeatureTypeName(type), folder);
  Report(text, text);
  return false;
}

}  // namespace

// ---- avatars ----

Character* CharacterManager::Create(const TemplateLink& male, const TemplateLink& female, Sex sex) {
  // Any sex other than male takes the female template. The local shared pointer keeps the template
  // alive while it is copied.
  const std::shared_ptr<engine::Template> source = (sex == Sex::male ? male : female).get();
  if (!source) {
    DIradi::Log::Error(T::kCreateFailed);
    return nullptr;
  }
  engine::Object& copy = engine::Instantiate(source->root());
  auto* character = copy.GetComponent<Character>();
  if (!character) {
    DIradi::Log::Error(T::kCreateFailed);
    // The copy is already in the scene, so without this a failed creation would leave a stray
    // object behind.
    engine::DestroyImmediate(copy);
    return nullptr;
  }
  OwnMaterials(copy);
  character->CharacterSex = sex;
  return character;
}

void CharacterManager::AddCharacter(Character* character) {
  // The list comes into being with the first avatar, so characters() tells "none ever registered"
  // (no list) from "all removed" (an empty list).
  if (!_characterLst) _characterLst.emplace();
  _characterLst->emplace_back(character);
}

void CharacterManager::RemoveCharacter(Character* character) {
  if (!_characterLst) return;
  // Removes every match, so an avatar registered twice is gone after one call.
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
  // parked is false because the avatar belongs to the caller: a description without a feature list
  // leaves it standing instead of destroying it.
  StartRoutine(StartAssembleCharacter(engine::Ref<Character>(character), characterData, false,
                                      std::move(handAssembleCharacterFinish), /*parked=*/false));
}

void CharacterManager::AssembleMojiCharacter(Character* character, const CharacterData& characterData,
                                             Finished handAssembleCharacterFinish) {
  StartRoutine(StartAssembleCharacter(engine::Ref<Character>(character), characterData, true,
                                      std::move(handAssembleCharacterFinish), /*parked=*/false));
}

// No avatar is copied until the text has been read, parsed and found to hold a feature list, so
// the early exits have nothing to clean up.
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
  // Optional so that it can be declared outside the try block and filled inside it.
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
  // Read before the data is moved into the second routine below.
  const Sex sex = data->sex();
  Character* character = nullptr;
  switch (characterType) {
    case CharacterType::NoSplit: character = CreateNewCharacter(sex); break;
    case CharacterType::Split: character = CreatePhotoBoothCharacter(sex); break;
    case CharacterType::LipSync: character = CreateGreetCharacter(sex); break;
    case CharacterType::Memoji: character = CreateMemojiCharacter(sex); break;
    // An unlisted type leaves the pointer null and ends in the same report as a missing template.
    default: break;
  }
  if (!character) {
    Report(T::kNoAvatarMade, fmt::format(T::kNoAvatarMadeHost, characterjsonPath));
    co_return;
  }
  // Done before the first wait, so the half-dressed copy does not spend a frame at the template's
  // own position. It stays at 10000 on each axis until the finish callback places it.
  character->SetLocalPosition(kParking);
  const bool memoji = characterType == CharacterType::Memoji;
  if (!memoji) character->SetSpringBoneEnable(false);
  StartRoutine(StartAssembleCharacter(engine::Ref<Character>(character), std::move(*data), memoji,
                                      std::move(finished), /*parked=*/true));
}

// The parameters are taken by value because the routine pauses at once; when it resumes, the
// caller's description and callback may be gone.
engine::Routine CharacterManager::StartAssembleCharacter(engine::Ref<Character> character,
                                                         CharacterData characterData, bool bMeMoji,
                                                         Finished finished, bool parked) {
  co_await engine::NextFrame{};  // the copy's components have woken and found each other
  // Catches both a null avatar handed in and one destroyed during the frame just waited.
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
  // Keyed by type number, so at most one item per type is applied, and a number without a table
  // row is passed over. The table's order decides, not the description's: if the table has head
  // before hair, a description listing hair first still gets its head first. The avatar is tested
  // again before each item.
  const std::map<int, FeatureData> features = characterData.ToMap();
  for (const FeatureInfo& row : kFeatureTable)  // in apply order
    if (auto it = features.find(static_cast<int>(row.type)); it != features.end() && character)
      UpdateCharacterSkin(character.get(), it->second, bMeMoji);
  // Started after every item's own routines, so in the next frame it runs
  // after they land: their reports reach the host before the finish.
  if (finished) StartRoutine(FinishNextFrame(std::move(character), std::move(finished)));
}

// An avatar destroyed during this last wait means the scene is not called back at all.
engine::Routine CharacterManager::FinishNextFrame(engine::Ref<Character> character, Finished finished) {
  co_await engine::NextFrame{};
  if (character) finished(character);
}

void CharacterManager::UpdateCharacterSkin(Character* character, const FeatureData& featureData, bool bMeMoji,
                                           std::function<void()> landed) {
  engine::Ref<Character> avatar(character);
  // The updater may report long after this call returns. The handles let the callback notice that
  // the manager or avatar has gone, where raw pointers would dangle; the feature data is copied
  // into it for the same reason.
  engine::Ref<CharacterManager> self(this);
  UpdateCharacterFeature(character, featureData, bMeMoji,
                         [self, avatar, featureData, bMeMoji, landed = std::move(landed)](bool success) {
                           // A failed item gets no colour, and landed is not called.
                           if (!success || !self) return;
                           self->UpdateCharacterFeatureColor(avatar.get(), featureData, bMeMoji);
                           if (landed) landed();
                         });
  // Started whether or not the item has landed, and after the item's own request, so it resumes
  // behind routines that request started for the same frame.
  StartRoutine(RebindShadersNextFrame(avatar));
}

engine::Routine CharacterManager::RebindShadersNextFrame(engine::Ref<Character> character) {
  co_await engine::NextFrame{};
  if (character) UpdateMeshRenders(character->object());
}

void CharacterManager::StopCharacterAnim(Character* character) {
  if (!character) return Console().Error(T::kStopAnimNoAvatar);
  // An avatar without a player is passed over silently; only a missing avatar is logged.
  if (Velnari::Characters::CharacterAnimationPlayer* player = character->animationPlayer.get()) player->Stop();
}

void CharacterManager::RePlayCharacterAnim(Character* character) {
  if (!character) return Console().Error(T::kReplayAnimNoAvatar);
  if (Velnari::Characters::CharacterAnimationPlayer* player = character->animationPlayer.get()) player->RePlay();
}

bool CharacterManager::CheckAddPrefixFeature(FeatureType type) {
  // A number outside the feature table has no row and so takes no prefix.
  const FeatureInfo* row = FindFeature(type);
  return row && row->faceTrackedTwin;
}

// Finds the updater first, then lets the table row decide what to load: nothing, a folder of parts
// or one named asset. The completion handler travels on to the updater, and most failures on the
// way return without calling it.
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
  const FeatureInfo* row = FindFeature(type);
  // A number outside the table has no row but reads slot 0, so it is handled as a named item for
  // that slot's updater.
  const FeatureItem item = row ? row->item : FeatureItem::named;
  if (item == FeatureItem::none) {
    // There is nothing to load, but the updater must still be asked: the colour step hangs on its
    // completion report.
    updater->UpdateFeature(nullptr, std::move(handleUpdateComplete));
    return;
  }
  if (item == FeatureItem::parts) {
    // The row can be dereferenced here, since without one the item would be named, not parts.
    UpdateFeatureParts(featureData, *row, *updater, std::move(handleUpdateComplete));
    return;
  }
  // Tested only after the two kinds above have left, because neither of them needs a name.
  if (featureData.name.empty()) {
    Console().Warning(T::kNoAssetName);
    Help::NativeLogError(fmt::format(T::kNoAssetNameHost, FeatureTypeName(type)));
    return;
  }
  // The prefix goes on both the file looked for and the asset inside it: for a prefixed kind,
  // "hair_01" becomes "bs_hair_01" when bMeMoji is set and stays "hair_01" otherwise.
  const std::string assetName = bMeMoji && CheckAddPrefixFeature(type) ? "bs_" + featureData.name : featureData.name;
  const std::string itemFile = DIradi::Path::GetCombinePath(featureData.path, assetName);
  const std::string abName = AssetUtils::FindFile(itemFile);
  if (abName.empty()) {
    Report(fmt::format(T::kNoBundle, FeatureTypeName(type)),
           fmt::format(T::kNoBundleHost, FeatureTypeName(type), itemFile));
    return;
  }
  Console().Debug(fmt::format(T::kBundle, abName, assetName, FeatureTypeName(type)));
  // The updater names the asset type, so the load asks for the kind it can apply.
  std::shared_ptr<engine::Asset> asset =
      DIradi::ResourceManager::instance().LoadAsset(abName, assetName, updater->assetType());
  if (!asset) {
    // The cache told the host why (a refused bundle, or no such asset).
    Console().Error(fmt::format(T::kNoAsset, FeatureTypeName(type)));
    return;
  }
  updater->UpdateFeature(std::move(asset), std::move(handleUpdateComplete));
}

void CharacterManager::UpdateFeatureParts(const FeatureData& featureData, const FeatureInfo& row,
                                          FeatureUpdater& updater, std::function<void(bool)> handleUpdateComplete) {
  // The folder is looked for below the feature folder among others: a
  // path that could climb out of it is refused, and the caller still hears
  // that the item did not land.
  if (!Help::IsPlainRelativePath(featureData.path)) {
    const std::string text = fmt::format(T::kRefusedFolderHost, FeatureTypeName(row.type), featureData.path);
    Report(text, text);
    // The handler may be empty, and calling an empty std::function throws.
    if (handleUpdateComplete) handleUpdateComplete(false);
    return;
  }
  const std::vector<std::string> keys(std::begin(row.partKeys), std::end(row.partKeys));
  auto files = Help::GetFileDicByKeys(AssetUtils::FindFile(featureData.path), keys);
  if (!FoundParts(files, row.type, featureData.path)) return;
  // The updater receives file paths and a loader, not loaded assets, so it decides which parts to
  // load and when.
  updater.UpdateParts(ItemParts{std::move(*files), LoadNamedLikeFile}, std::move(handleUpdateComplete));
}

// A number outside the table reads slot 0, whose updater may colour in a way of its own. The
// qualified call in the last branch bypasses that override and uses the base class's plain
// colouring.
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
  // An empty slot is logged at debug level, not as an error, because a template may leave slots
  // unfilled.
  if (!updater) {
    Console().Debug(T::kColorNoUpdater);
    return;
  }
  // A number that is no kind reads slot 0 and takes its colour plainly.
  if (FindFeature(type))
    updater->UpdateDescribedColor(featureData.color, FinderOf(slots));
  else
    updater->FeatureUpdater::UpdateDescribedColor(featureData.color, FinderOf(slots));
}
