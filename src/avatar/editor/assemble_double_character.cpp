/*
 * Builds two avatars one after the other through a chain of callbacks. initOtherCharacter stores
 * the caller's callback and starts the fetch, AssembleBoth copies and assembles the user's avatar,
 * and AssembleOther does the same for the other one and then runs the stored callback. The
 * callbacks carry a Ref to the scene, so a step that lands after the scene is gone does nothing. A
 * step that cannot go on ends the chain there.
 */
#include "avatar/editor/assemble_double_character.h"

#include "avatar/editor/editor_texts.h"
#include "avatar/editor/init_assemble_character.h"
#include "avatar/editor/other_init_assemble_character.h"
#include "avatar/editor/other_profile_fetch.h"
#include "engine/core/engine.h"
#include "engine/core/field_traits.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "engine/storage/preferences.h"
#include "foundation/framework/log.h"
#include "foundation/util/help.h"
#include "foundation/util/scene_object_extensions.h"

namespace Velnari::Characters {
namespace {

namespace T = EditorText;
constexpr const char* kDebugKey = "K";
constexpr const char* kFemaleHead = "femalehead";

/// A failure that ends the call: nobody is called back, so the host hears of it.
void Report(const std::string& text) { Help::LogErrorToHost(text); }

}  // namespace

void AssembleDoubleCharacter::Describe(engine::Describer<AssembleDoubleCharacter>& d) {
  d.Field("selfGirlTemplate", &AssembleDoubleCharacter::selfGirlTemplate)
      .Field("selfBoyTemplate", &AssembleDoubleCharacter::selfBoyTemplate)
      .Field("otherGirlTemplate", &AssembleDoubleCharacter::otherGirlTemplate)
      .Field("otherBoyTemplate", &AssembleDoubleCharacter::otherBoyTemplate)
      .Field("L_Character", &AssembleDoubleCharacter::L_Character)
      .Field("R_Character", &AssembleDoubleCharacter::R_Character);
}

void AssembleDoubleCharacter::Update() {
  if (engine::Engine::Current().input().GetKeyDown(kDebugKey)) engine::Prefs().SetInt(Help::CHARATER_IS_CHANGE, 1);
}

void AssembleDoubleCharacter::initOtherCharacter(const std::string& json, Finished handerAssembleDoubleAction) {
  mAssembleDoubleCreaterEnd = std::move(handerAssembleDoubleAction);
  if (otherObj) {
    DIradi::Log::Error(T::kOtherExists);
    return;
  }
  // The fetch is a function object that may be empty; calling an empty std::function would throw,
  // so that case is reported here.
  const OtherProfileFetch& fetch = OtherProfileFetcher();
  if (!fetch) {
    Report(DIradi::Log::Format(T::kDoubleNoFetch, {json}));
    return;
  }
  engine::Ref<AssembleDoubleCharacter> self(this);
  fetch(json, [self](const ProfileMap& map) {
    if (AssembleDoubleCharacter* scene = self.get()) scene->AssembleBoth(map);
  });
}

engine::Object* AssembleDoubleCharacter::Place(const TemplateLink& girl, const TemplateLink& boy, bool female,
                                               engine::Object* parent) {
  // The shared pointer keeps the template alive while it is being copied.
  const std::shared_ptr<engine::Template> source = (female ? girl : boy).get();
  if (!source) {
    Report(DIradi::Log::Format(T::kNoTemplate, {female ? "female" : "male"}));
    return nullptr;
  }
  engine::Object& copy = engine::Instantiate(source->root(), parent);
  OwnMaterials(copy);
  return &copy;
}

void AssembleDoubleCharacter::AssembleBoth(const ProfileMap& otherMap) {
  otherCharacrDictionary = otherMap;
  try {
    selfJsonDictionary = Help::JsonSelfCheck();
  } catch (const Help::ProfileError& e) {
    DIradi::Log::Error(T::kDoubleProfileUnreadable, e.what());
    // With an empty map the key test below finds no "femalehead", so an unreadable profile gets
    // the boy template.
    selfJsonDictionary = {};
  }
  // The sex is told by whether the key is present, not by its value.
  engine::Object* self = Place(selfGirlTemplate, selfBoyTemplate, selfJsonDictionary.Contains(kFemaleHead),
                               L_Character.get());
  auto* assembler = self ? self->GetComponent<InitAssembleCharacter>() : nullptr;
  if (!assembler) {
    // A null copy was already reported by Place, so only a copy without its assembler is reported
    // here.
    if (self) Report(DIradi::Log::Format(T::kNoAssembler, {self->name(), "InitAssembleCharacter"}));
    return;
  }
  selfObj = engine::Ref<engine::Object>(self);
  engine::Ref<AssembleDoubleCharacter> scene(this);
  // The other avatar starts only from this callback, so the two assemblies do not overlap.
  assembler->StartAssembleSelfCharacter([scene] {
    if (AssembleDoubleCharacter* s = scene.get()) s->AssembleOther();
  });
}

void AssembleDoubleCharacter::AssembleOther() {
  engine::Object* other = Place(otherGirlTemplate, otherBoyTemplate, otherCharacrDictionary.Contains(kFemaleHead),
                                R_Character.get());
  auto* assembler = other ? other->GetComponent<OtherInitAssembleCharacter>() : nullptr;
  if (!assembler) {
    if (other) Report(DIradi::Log::Format(T::kNoAssembler, {other->name(), "OtherInitAssembleCharacter"}));
    return;
  }
  // From here on initOtherCharacter refuses a further call for as long as this object stands.
  otherObj = engine::Ref<engine::Object>(other);
  engine::Ref<AssembleDoubleCharacter> scene(this);
  // The callback is optional: without one the chain simply ends here.
  assembler->StartAssembleOtherCharater(otherCharacrDictionary, [scene] {
    if (AssembleDoubleCharacter* s = scene.get(); s && s->mAssembleDoubleCreaterEnd) s->mAssembleDoubleCreaterEnd();
  });
}

}  // namespace Velnari::Characters
