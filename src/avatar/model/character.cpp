/*
 * Runs an avatar's root component: it keeps the user's avatar in a slot of the current engine,
 * gathers the spring bones on waking and switches them on or off. Awake has to run before a spring
 * bone switch, because with an empty list the switch does nothing. Turning bones off is immediate,
 * while turning them on goes through a routine that waits one frame.
 */
#include "avatar/model/character.h"

#include "avatar/animation/character_animation_player.h"
#include "avatar/updaters/feature_updater.h"
#include "engine/animation/spring_bone.h"
#include "engine/core/engine.h"
#include "engine/core/field_traits.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"

namespace Velnari::Characters {
namespace {

// Held in the engine's local storage instead of a static, so the user avatar belongs to the engine
// that is current.
struct UserSlot {
  engine::Ref<Character> user;
};

}  // namespace

Character* Character::user() { return engine::Engine::Current().Local<UserSlot>().user.get(); }

void Character::SetUser(Character* character) {
  engine::Engine::Current().Local<UserSlot>().user = engine::Ref<Character>(character);
}

void Character::Awake() {
  // Inactive children count too, so bones on parts that are hidden now can still be switched
  // later. Bones added after this point are not in the list.
  for (engine::SpringBone* bone : object().GetComponentsInChildren<engine::SpringBone>(/*include_inactive=*/true))
    _springBoneArr.emplace_back(bone);
}

float Character::outlineWidth() const {
  const engine::Object* parent = object().parent();
  // Only the direct parent's local x scale counts: a parent scaled to 2 gives 0.008, no parent
  // gives 0.004.
  return parent ? DEFAULT_OUTLINE * static_cast<float>(parent->transform().localScale().x) : DEFAULT_OUTLINE;
}

void Character::SetSkinColor(const glm::vec4& color) {
  mSkinColor = color;
  // Raised after the store, so listeners that read skinColor() get the new value. Setting the same
  // colour again raises it too.
  onSkinColorUpdate.Raise();
}

void Character::SetSpringBoneEnable(bool bEnable) {
  if (_springBoneArr.empty()) return;
  // Stopping the waiting routine first keeps at most one enable pending. Without it, true followed
  // by false in one frame would switch the bones back on a frame later.
  if (pendingEnable_) StopRoutine(pendingEnable_);
  pendingEnable_ = {};
  if (bEnable)
    pendingEnable_ = StartRoutine(EnableSpringBonesNextFrame());
  else
    SetSpringBoneArrEnable(false);
}

engine::Routine Character::EnableSpringBonesNextFrame() {
  co_await engine::NextFrame{};
  // The id is cleared as the wait ends, so a later switch does not try to stop a routine that has
  // already done its work.
  pendingEnable_ = {};
  SetSpringBoneArrEnable(true);
}

void Character::SetSpringBoneArrEnable(bool bEnable) {
  for (const auto& bone : _springBoneArr)
    if (engine::SpringBone* b = bone.get()) b->SetEnabled(bEnable);
}

void Character::SetLocalPosition(const glm::dvec3& localPos) { transform().SetLocalPosition(localPos); }

void Character::SetActive(bool isActive) { object().SetActive(isActive); }

CharacterAnimationPlayer* Character::CreateAnimationPlayer() {
  CharacterAnimationPlayer* original = animationPlayer.get();
  if (!original) return nullptr;
  // The copy goes on the object that holds the original, and animationPlayer still refers to the
  // original. The cast relies on the copy having the type of its source.
  return &static_cast<CharacterAnimationPlayer&>(engine::AddComponentCopy(original->object(), *original));
}

// The spring bone list and the pending routine are not described; each instance fills its own list
// in Awake.
void Character::Describe(engine::Describer<Character>& d) {
  d.Field("index", &Character::index)
      .Field("animationPlayer", &Character::animationPlayer)
      .Field("characterCenter", &Character::characterCenter)
      .Field("mSkinColor", &Character::mSkinColor)
      .Field("body", &Character::body)
      .Field("featureUpdaters", &Character::featureUpdaters)
      .Field("BodyDefultTexture2D", &Character::BodyDefultTexture2D)
      .Field("ready", &Character::ready)
      .Field("CharacterSex", &Character::CharacterSex);
}

}  // namespace Velnari::Characters
