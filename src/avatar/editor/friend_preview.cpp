/*
 * Turns a profile path into a shown avatar in two waits: first for the fetch to deliver the
 * profile map, then for the assembler to finish a copy of the matching template. Each wait may
 * outlive this component or be overtaken by a newer request, so both callbacks hold weak
 * references and compare their request number with the latest one. The previous avatar stays up
 * until its successor is complete.
 */
#include "avatar/editor/friend_preview.h"

#include "avatar/editor/editor_texts.h"
#include "avatar/editor/other_init_assemble_character.h"
#include "avatar/editor/other_profile_fetch.h"
#include "avatar/model/character.h"
#include "engine/core/engine.h"
#include "engine/core/field_traits.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "foundation/framework/log.h"
#include "foundation/host/home_native.h"
#include "foundation/util/help.h"
#include "foundation/util/scene_object_extensions.h"

namespace Velnari::Characters {
namespace {

namespace T = EditorText;
constexpr const char* kFemaleHead = "femalehead";

}  // namespace

void FriendPreview::Describe(engine::Describer<FriendPreview>& d) {
  d.Field("girlTemplate", &FriendPreview::girlTemplate)
      .Field("boyTemplate", &FriendPreview::boyTemplate)
      .Message("ShowFriend", &FriendPreview::ShowFriend);
}

Character* FriendPreview::avatar() const {
  engine::Object* shown = shown_.get();
  return shown ? shown->GetComponent<Character>() : nullptr;
}

void FriendPreview::ShowFriend(const std::string& jsonPath) {
  const OtherProfileFetch& fetch = OtherProfileFetcher();
  if (!fetch) {
    const std::string why = DIradi::Log::Format(T::kFriendNoFetch, {jsonPath});
    Help::LogErrorToHost(why);
    return;
  }
  // Counted only once a fetch is certain to start, so a call that stops above leaves a pending
  // request valid.
  const int request = ++request_;
  engine::Ref<FriendPreview> self(this);
  fetch(jsonPath, [self, request](const ProfileMap& map) {
    FriendPreview* preview = self.get();
    // If request 2 is made while 1 is still fetching, 1 arrives with 1 != 2 and stops here, before
    // any copy is made.
    if (!preview || request != preview->request_) return;
    const bool female = map.Contains(kFemaleHead);
    const std::shared_ptr<engine::Template> source = (female ? preview->girlTemplate : preview->boyTemplate).get();
    if (!source) {
      const std::string why = DIradi::Log::Format(T::kFriendNoTemplate, {female ? "female" : "male"});
      Help::LogErrorToHost(why);
      return;
    }
    engine::Object& copy = engine::Instantiate(source->root(), &preview->object());
    OwnMaterials(copy);
    auto* assembler = copy.GetComponent<OtherInitAssembleCharacter>();
    if (!assembler) {
      assembler = &copy.AddComponent<OtherInitAssembleCharacter>();
      // Set only on an assembler added here; one that came with the template keeps its own value.
      assembler->MysSex = female ? Resources::Sex::female : Resources::Sex::male;
    }
    engine::Ref<engine::Object> made(&copy);
    assembler->StartAssembleOtherCharater(map, [self, request, made] {
      FriendPreview* p = self.get();
      engine::Object* avatar = made.get();
      if (!p || !avatar) return;
      // A request overtaken during assembly already has a copy in the scene, so it must be
      // destroyed and not just ignored.
      if (request != p->request_) {
        engine::Destroy(*avatar);
        return;
      }
      // The comparison keeps the avatar from being destroyed if it is already the one shown.
      if (engine::Object* old = p->shown_.get(); old && old != avatar) engine::Destroy(*old);
      p->shown_ = made;
      HomeNative::_unityAssembleCharacterFinish(kSceneName);
    });
  });
}

}  // namespace Velnari::Characters
