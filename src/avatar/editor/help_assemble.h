#pragma once

#include <optional>
#include <span>
#include <string>

#include <glm/glm.hpp>

#include "avatar/editor/body_type_data.h"
#include "engine/core/routine.h"
#include "foundation/resources/asset_type.h"

namespace Velnari::Characters {

/// What a key-dictionary slot's updater is asked to do with a part, and so
/// the updater class the slot must hold.
enum class SlotOperation {
  mesh,      // MeshUpdater::UpdateMesh
  head,      // HeadUpdater::UpdateMesh, in the skin colour
  eyeball,   // EyeballUpdater::UpdateMesh
  texture,   // TextureUpdater::UpdateTexture
  eyeShape,  // EyeShapeUpdater::UpdateMesh, in the skin colour
  eyelash,   // EyelashUpdater::UpdateTexture
};

/// One row of the key-dictionary slot table: the slot of `Character::
/// featureUpdaters` each sex's template gives a kind (-1: that template
/// ignores the kind). Suits are not rows: their parts go to kSuitSlots.
struct KeyedSlot {
  Resources::AssetType kind;
  int female;
  int male;
  SlotOperation operation;

  int SlotFor(Resources::Sex sex) const { return sex == Resources::Sex::male ? male : female; }
  bool skinColored() const { return operation == SlotOperation::head || operation == SlotOperation::eyeShape; }
};

inline constexpr int kNoSlot = -1;

/// The key-dictionary slot table, written once: every kind a part request
/// applies. A kind missing here (eye make-up, scenarios, the kinds above
/// suit) applies nothing.
inline constexpr KeyedSlot kKeyedSlots[] = {
    {Resources::AssetType::top, 2, 2, SlotOperation::mesh},
    {Resources::AssetType::bottom, 0, 0, SlotOperation::mesh},
    {Resources::AssetType::shoe, kNoSlot, 1, SlotOperation::mesh},
    {Resources::AssetType::head, 6, 6, SlotOperation::head},
    {Resources::AssetType::haircut, 5, 5, SlotOperation::mesh},
    {Resources::AssetType::eyebrow, 3, 3, SlotOperation::mesh},
    {Resources::AssetType::eyeball, 4, 4, SlotOperation::eyeball},
    {Resources::AssetType::glass, 11, 10, SlotOperation::mesh},
    {Resources::AssetType::mouth, 7, 7, SlotOperation::texture},
    {Resources::AssetType::beard, 9, 9, SlotOperation::texture},
    {Resources::AssetType::eyeshape, 8, 8, SlotOperation::eyeShape},
    {Resources::AssetType::eyelash, 10, kNoSlot, SlotOperation::eyelash},
};
/// The row of a kind, or nullptr.
const KeyedSlot* FindKeyedSlot(Resources::AssetType kind);

/// A suit's part files ("bottoms", "shoes", "tops", in the order they are
/// put on) and their slots, on both sexes; each takes MeshUpdater::UpdateMesh.
struct SuitSlot {
  const char* part;
  int slot;
};
inline constexpr SuitSlot kSuitSlots[] = {{"bottoms", 0}, {"shoes", 1}, {"tops", 2}};

/// The skin colour when the store holds none: (243, 203, 202) / 255, opaque.
inline constexpr glm::vec4 kDefaultSkinColor{0.9529412f, 0.7960785f, 0.7921569f, 1.0f};

}  // namespace Velnari::Characters

namespace Velnari::Help {

/// The skin colour of a part request: the preference sex + "skincolor"
/// (+ "_other" for another user's avatar), else kDefaultSkinColor.
glm::vec4 SkinColorOf(const Characters::BodyTypeData& request);

/// Applies one part, one frame after it is started on a component (the
/// caller's `StartRoutine`): the item of the request's kind goes to the slot
/// of the avatar's sex in the slot table, by that slot's older-path
/// operation, in the part colour or, for the head and the eye shape, the
/// skin colour; a suit puts its parts on and dresses the body. Then it calls
/// the request back. Every failure (the avatar gone, no feature-bundle
/// folder, a name that is no plain file name, a slot that is empty or holds
/// another updater class, a kind the template ignores) is a log line and
/// skips the part; the callback runs in every case, so an assembly waiting
/// for its parts always completes. A missing bundle is the updater's to log.
engine::Routine StartAssembleCharacter(Characters::BodyTypeData bodyTypeData);

}  // namespace Velnari::Help
