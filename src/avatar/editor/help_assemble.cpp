#include "avatar/editor/help_assemble.h"

#include <array>
#include <exception>
#include <fstream>
#include <string_view>

#include "avatar/editor/editor_texts.h"
#include "avatar/model/character.h"
#include "avatar/updaters/eye_shape_updater.h"
#include "avatar/updaters/mesh_updaters.h"
#include "avatar/updaters/texture_updaters.h"
#include "engine/assets/asset_caches.h"
#include "engine/assets/glb_container.h"
#include "engine/assets/material.h"
#include "engine/core/object.h"
#include "engine/storage/preferences.h"
#include "foundation/framework/bundle_cache.h"
#include "foundation/framework/log.h"
#include "foundation/util/help.h"
#include "foundation/util/plain_file_name.h"

namespace Velnari::Characters {

const KeyedSlot* FindKeyedSlot(Resources::AssetType kind) {
  for (const KeyedSlot& row : kKeyedSlots)
    if (row.kind == kind) return &row;
  return nullptr;
}

}  // namespace Velnari::Characters

namespace Velnari::Help {
namespace {

using namespace Velnari::Characters;
using Resources::AssetType;
namespace T = EditorText;

constexpr const char* kBodyShader = "Velnari/Body";
constexpr const char* kMainTexture = "_MainTex";
/// The body material's skin colour: the Body shader multiplies the texture
/// by `_Color` and by this, and the skin-colour updater sets it.
constexpr const char* kBodySkinColor = "_SkinColor";
constexpr const char* kBodyTexturePart = "bodyTX";
constexpr std::string_view kItemReference = "http";
constexpr std::size_t kGlbHeader = 12;

std::string KindName(AssetType kind) { return std::string(Resources::AssetTypeName(kind)); }

const char* ClassNeeded(SlotOperation operation) {
  switch (operation) {
    case SlotOperation::mesh: return "MeshUpdater";
    case SlotOperation::head: return "HeadUpdater";
    case SlotOperation::eyeball: return "EyeballUpdater";
    case SlotOperation::texture: return "TextureUpdater";
    case SlotOperation::eyeShape: return "EyeShapeUpdater";
    case SlotOperation::eyelash: return "EyelashUpdater";
  }
  return "";
}

/// The updater of `slot` when it is of the class `U`; otherwise a log line
/// and nullptr.
template <class U>
U* SlotOf(Character& avatar, int slot, AssetType kind, const char* needed) {
  FeatureUpdater* updater = slot >= 0 && static_cast<std::size_t>(slot) < avatar.featureUpdaters.size()
                                ? avatar.featureUpdaters[static_cast<std::size_t>(slot)].get()
                                : nullptr;
  if (!updater) {
    DIradi::Log::Error(T::kEmptySlot, KindName(kind), slot);
    return nullptr;
  }
  U* typed = dynamic_cast<U*>(updater);
  if (!typed) DIradi::Log::Error(T::kWrongSlot, KindName(kind), slot, needed);
  return typed;
}

/// Runs the row's operation on its slot with the bundle `file` and the
/// asset `item`.
void ApplyToSlot(Character& avatar, const KeyedSlot& row, int slot, const std::string& file, const std::string& item,
                 const glm::vec4& color) {
  const std::vector<std::map<std::string, std::string>> noBundles;
  const char* needed = ClassNeeded(row.operation);
  switch (row.operation) {
    case SlotOperation::mesh:
      if (auto* u = SlotOf<MeshUpdater>(avatar, slot, row.kind, needed)) u->UpdateMesh(file, item, noBundles, color);
      break;
    case SlotOperation::head:
      if (auto* u = SlotOf<HeadUpdater>(avatar, slot, row.kind, needed)) u->UpdateMesh(file, item, noBundles, color);
      break;
    case SlotOperation::eyeball:
      if (auto* u = SlotOf<EyeballUpdater>(avatar, slot, row.kind, needed)) u->UpdateMesh(file, item, noBundles, color);
      break;
    case SlotOperation::texture:
      if (auto* u = SlotOf<TextureUpdater>(avatar, slot, row.kind, needed))
        u->UpdateTexture(file, item, noBundles, color);
      break;
    case SlotOperation::eyeShape:
      if (auto* u = SlotOf<EyeShapeUpdater>(avatar, slot, row.kind, needed))
        u->UpdateMesh(file, item, noBundles, color);
      break;
    case SlotOperation::eyelash:
      if (auto* u = SlotOf<EyelashUpdater>(avatar, slot, row.kind, needed))
        u->UpdateTexture(file, item, noBundles, color);
      break;
  }
}

/// A suit's whole-body texture: the kit ships it as a bundle holding one
/// texture named like the file; a folder unzipped from a server may hold a
/// PNG or JPEG picture instead. Nullptr (logged) when neither loads.
std::shared_ptr<engine::Texture> LoadBodyTexture(const std::string& path, const std::string& file) {
  std::array<std::uint8_t, kGlbHeader> head{};
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  if (engine::IsGlb(std::span(head.data(), static_cast<std::size_t>(in.gcount()))))
    return DIradi::ResourceManager::instance().LoadAsset<engine::Texture>(path, file);
  return LoadExistsImageWithPath(path);
}

/// The suit's parts on slots 0 to 2, then the body: its texture (the
/// template's own without one, or when it fails) and the skin colour. The
/// body material is looked up before the parts go on, so that the texture
/// never lands on a garment the suit has just brought.
void ApplySuit(Character& avatar, const std::string& folder, const std::string& suit, const glm::vec4& color,
               const glm::vec4& skin) {
  const std::shared_ptr<engine::Material> body = GetMaterialWithShaderName(avatar.object(), kBodyShader);
  const std::map<std::string, std::string> parts = GetfilePathWithRootFilePath(folder);
  const std::vector<std::map<std::string, std::string>> noBundles;
  for (const SuitSlot& s : kSuitSlots)
    if (auto found = parts.find(s.part); found != parts.end())
      if (auto* u = SlotOf<MeshUpdater>(avatar, s.slot, AssetType::suit, "MeshUpdater"))
        u->UpdateMesh(folder + "/" + found->second, found->second, noBundles, color);

  if (!body) {
    DIradi::Log::Error(T::kSuitNoBody, suit);
    return;
  }
  std::shared_ptr<engine::Texture> texture;
  if (auto found = parts.find(kBodyTexturePart); found != parts.end()) {
    texture = LoadBodyTexture(folder + "/" + found->second, found->second);
    if (texture)
      engine::ReleaseUnusedAssets();
    else
      DIradi::Log::Error(T::kSuitBodyTexture, suit, found->second);
  }
  body->SetTexture(kMainTexture, texture ? texture : avatar.BodyDefultTexture2D);
  body->SetColor(kBodySkinColor, skin);
}

/// Puts the request's part on its avatar; every way it can fail logs.
void ApplyPart(const BodyTypeData& request) {
  Character* avatar = request._character.get();
  const std::string kind = KindName(request._assetType);
  if (!avatar) {
    DIradi::Log::Error(T::kNoCharacter, kind);
    return;
  }
  const std::string& value = request._assetBundleName;
  const std::string item = value.starts_with(kItemReference) ? GetCurrentAssetBunldeName(value) : value;
  const std::string file = IsDefaultBundleName(item) ? item : request._assetBundleSaveName;
  DIradi::Log::Debug(T::kPart, kind, item, file);

  const bool suit = request._assetType == AssetType::suit;
  const KeyedSlot* row = FindKeyedSlot(request._assetType);
  const int slot = row ? row->SlotFor(avatar->CharacterSex) : kNoSlot;
  if (!suit && slot == kNoSlot) {
    DIradi::Log::Debug(T::kNotApplied, kind, std::string(Resources::SexName(avatar->CharacterSex)));
    return;
  }
  if (!IsPlainFileName(file) || (!suit && !IsPlainFileName(item))) {
    DIradi::Log::Error(T::kRefusedName, kind, IsPlainFileName(file) ? item : file);
    return;
  }
  const std::string folder = GetBodyABSaveFolder();
  if (folder == "/") {  // the host gave none: the path would start at the root
    DIradi::Log::Error(T::kNoFolder, kind);
    return;
  }
  const glm::vec4 skin = SkinColorOf(request);
  if (suit)
    ApplySuit(*avatar, folder + file, file, request._color, skin);
  else
    ApplyToSlot(*avatar, *row, slot, folder + file, item, row->skinColored() ? skin : request._color);
}

}  // namespace

glm::vec4 SkinColorOf(const BodyTypeData& request) {
  std::string key = request._sex + std::string(Resources::AssetTypeName(AssetType::skincolor));
  if (request.bOtherBody) key += "_other";
  engine::Preferences& prefs = engine::Prefs();
  return prefs.HasKey(key) ? StringTOColol(prefs.GetString(key)) : kDefaultSkinColor;
}

engine::Routine StartAssembleCharacter(BodyTypeData bodyTypeData) {
  co_await engine::NextFrame{};
  try {
    ApplyPart(bodyTypeData);
  } catch (const std::exception& e) {
    // The assembly waiting for this part must still hear of it.
    DIradi::Log::Error(T::kPartFailed, KindName(bodyTypeData._assetType), e.what());
  }
  if (bodyTypeData.MyHanderAssembleCharacterItemBack) bodyTypeData.MyHanderAssembleCharacterItemBack(bodyTypeData);
}

}  // namespace Velnari::Help
