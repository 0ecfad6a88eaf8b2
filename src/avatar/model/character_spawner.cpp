/*
 * Makes avatars from a male or a female template and looks after the one that belongs to the user.
 * CreateUser goes through CreateTemplate and stores the result with Character::SetUser;
 * DestroyUser empties that slot again, which lets the next CreateUser build a new avatar.
 */
#include "avatar/model/character_spawner.h"

#include "avatar/model/character.h"
#include "engine/core/engine.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "foundation/framework/log.h"
#include "foundation/resources/character_profile.h"

namespace Velnari::Characters {
namespace {

constexpr char kNoMaleTemplate[] = "CharacterSpawner: the male template maleTemplate is missing";
constexpr char kNoFemaleTemplate[] = "CharacterSpawner: the female template femaleTemplate is missing";
constexpr char kTemplateFailed[] = "CharacterSpawner: the template failed to load";
constexpr char kUserExists[] = "There is already an User instance exist!";
constexpr char kDestroyUser[] = "DestroyUser invoked";

}  // namespace

void CharacterSpawner::OnEnable() {
  // Enabling the component again does not repeat the messages. This looks at whether the links are
  // set, not at whether the templates open.
  if (reported_) return;
  reported_ = true;
  if (!maleTemplate.linked()) DIradi::Log::Error(kNoMaleTemplate);
  if (!femaleTemplate.linked()) DIradi::Log::Error(kNoFemaleTemplate);
}

Character* CharacterSpawner::CreateUser() {
  if (Character* user = Character::user()) {
    DIradi::Log::Warning(kUserExists);
    return user;
  }
  Character* made = CreateTemplate(0, Resources::CharacterProfile::instance().sex);
  // A failed creation stores nullptr, so the next call finds no user and tries again.
  Character::SetUser(made);
  return made;
}

Character* CharacterSpawner::CreateTemplate(int index, Resources::Sex sex) {
  // The local shared pointer keeps the template alive while it is being copied. Any sex other than
  // male takes the female template.
  const std::shared_ptr<engine::Template> source = (sex == Resources::Sex::male ? maleTemplate : femaleTemplate).get();
  Character* character = nullptr;
  if (source) character = engine::Instantiate(source->root()).GetComponent<Character>();
  // Reached with null in two cases: the template did not open, or the root of its copy carries no
  // Character. Both give the same message.
  if (!character) {
    DIradi::Log::Error(kTemplateFailed);
    return nullptr;
  }
  character->index = index;
  return character;
}

void CharacterSpawner::DestroyUser() {
  DIradi::Log::Info(kDestroyUser);
  if (Character* user = Character::user()) {
    engine::Destroy(user->object());
    // Clearing the slot makes user() return nullptr from here on, whenever the destroyed object
    // actually goes away.
    Character::SetUser(nullptr);
  }
}

}  // namespace Velnari::Characters
