/*
 * Tells the engine's component registry about the avatar's component types, each under a text
 * name. RegisterAvatarComponents is the entry point: it registers the avatar, assembly, preview
 * and setup components itself, then hands the same registry to RegisterUpdaters for the feature
 * updaters and to RegisterEditorFrame for the editor's part. Types that avatar templates and other
 * bundles may carry are marked as content, while the others leave that argument at its default.
 */
#include "avatar/register_avatar_components.h"

#include "avatar/animation/character_animation_player.h"
#include "avatar/assembly/assemble_character.h"
#include "avatar/assembly/character_manager.h"
#include "avatar/assembly/character_preview.h"
#include "avatar/editor/assemble_double_character.h"
#include "avatar/editor/character_setup.h"
#include "avatar/editor/friend_preview.h"
#include "avatar/editor/init_assemble_character.h"
#include "avatar/editor/init_characer.h"
#include "avatar/editor/old_json_to_new_json.h"
#include "avatar/editor/other_init_assemble_character.h"
#include "avatar/editor/register_editor_frame.h"
#include "avatar/model/character.h"
#include "avatar/model/character_spawner.h"
#include "avatar/updaters/moji_updaters.h"
#include "engine/core/field_traits.h"

namespace Velnari::Characters {
namespace {

// T appears in no parameter, so each call has to name the class explicitly. Fixing the content
// flag here keeps an updater from being registered without it by oversight.
template <class T>
void AddContent(engine::ComponentRegistry& registry, const char* name) {
  registry.Register<T>(name, /*content=*/true);
}

/// Every feature updater kind, by its class name.
void RegisterUpdaters(engine::ComponentRegistry& registry) {
  // The registry knows a type by the text, not by the C++ identifier, so renaming a class and
  // renaming its entry are two separate changes. Each text here equals its class name.
  AddContent<HairUpdater>(registry, "HairUpdater");
  AddContent<HeadUpdater>(registry, "HeadUpdater");
  AddContent<EyeBrowUpdater>(registry, "EyeBrowUpdater");
  AddContent<GlassUpdater>(registry, "GlassUpdater");
  AddContent<EarringsUpdater>(registry, "EarringsUpdater");
  AddContent<HeadWearUpdater>(registry, "HeadWearUpdater");
  AddContent<TopUpdater>(registry, "TopUpdater");
  AddContent<BottomUpdater>(registry, "BottomUpdater");
  AddContent<ShoeUpdater>(registry, "ShoeUpdater");
  AddContent<SuitUpdater>(registry, "SuitUpdater");
  AddContent<MeshUpdater>(registry, "MeshUpdater");
  AddContent<BeardUpdater>(registry, "BeardUpdater");
  AddContent<MouthUpdater>(registry, "MouthUpdater");
  AddContent<SocksUpdater>(registry, "SocksUpdater");
  AddContent<BodyTattooUpdater>(registry, "BodyTattooUpdater");
  AddContent<EyeBlusherUpdater>(registry, "EyeBlusherUpdater");
  AddContent<SpotUpdater>(registry, "SpotUpdater");
  AddContent<HeadBlusherUpdater>(registry, "HeadBlusherUpdater");
  // The feature table divides the freckle and headTattoo kinds into "head" and "eye" parts. This
  // list has a class for either side: HeadFreckleUpdater and HeadTattooUpdater here,
  // EyeFreckleUpdater and EyeTattooUpdater further down.
  AddContent<HeadFreckleUpdater>(registry, "HeadFreckleUpdater");
  AddContent<HeadTattooUpdater>(registry, "HeadTattooUpdater");
  AddContent<EyeballUpdater>(registry, "EyeballUpdater");
  AddContent<EyelashUpdater>(registry, "EyelashUpdater");
  AddContent<EyeShadowUpdater>(registry, "EyeShadowUpdater");
  AddContent<EyelinerUpdater>(registry, "EyelinerUpdater");
  AddContent<EyelidUpdater>(registry, "EyelidUpdater");
  AddContent<EyeTattooUpdater>(registry, "EyeTattooUpdater");
  AddContent<EyeFreckleUpdater>(registry, "EyeFreckleUpdater");
  AddContent<EyeShapeUpdater>(registry, "EyeShapeUpdater");
  // The skin and hair colour kinds have no item in the feature table, yet each has a slot, and so
  // an updater class of its own.
  AddContent<SkinColorUpdater>(registry, "SkinColorUpdater");
  AddContent<HairColorUpdater>(registry, "HairColorUpdater");
  // The Moji classes are separate types with separate names, so the entries above do not cover
  // them. The two groups do not pair up fully: top, bottom, shoe, suit, socks and body tattoo, for
  // example, have no Moji entry.
  AddContent<MojiHairUpdater>(registry, "MojiHairUpdater");
  AddContent<MojiHeadUpdater>(registry, "MojiHeadUpdater");
  AddContent<MojiEyeBrowUpdater>(registry, "MojiEyeBrowUpdater");
  AddContent<MojiEarringsUpdater>(registry, "MojiEarringsUpdater");
  AddContent<MojiGlassUpdater>(registry, "MojiGlassUpdater");
  AddContent<MojiHeadWearUpdater>(registry, "MojiHeadWearUpdater");
  AddContent<MojiBeardUpdater>(registry, "MojiBeardUpdater");
  AddContent<MojiMouthUpdater>(registry, "MojiMouthUpdater");
  AddContent<MojiEyeballUpdater>(registry, "MojiEyeballUpdater");
  AddContent<MojiEyelashUpdater>(registry, "MojiEyelashUpdater");
  AddContent<MojiEyelidUpdater>(registry, "MojiEyelidUpdater");
  AddContent<MojiEyelinerUpdater>(registry, "MojiEyelinerUpdater");
  AddContent<MojiEyeShadowUpdater>(registry, "MojiEyeShadowUpdater");
  AddContent<MojiEyeTattooUpdater>(registry, "MojiEyeTattooUpdater");
  AddContent<MojiEyeFreckleUpdater>(registry, "MojiEyeFreckleUpdater");
  // This name and the next have no "Head" in them, unlike HeadFreckleUpdater and HeadTattooUpdater
  // above, so a Moji name cannot be formed by just adding the prefix.
  AddContent<MojiFreckleUpdater>(registry, "MojiFreckleUpdater");
  AddContent<MojiTattooUpdater>(registry, "MojiTattooUpdater");
  AddContent<MojiHairColorUpdater>(registry, "MojiHairColorUpdater");
  AddContent<MojiSkinColorUpdater>(registry, "MojiSkinColorUpdater");
}

}  // namespace

void RegisterAvatarComponents(engine::ComponentRegistry& registry) {
  // Names the bare true in the calls below, so that a reader can tell which types bundles may
  // hold.
  constexpr bool kContent = true;
  registry.Register<Character>("Character", kContent);
  // The leading colons select the class in the global namespace; the other types registered here
  // are found from Velnari::Characters.
  registry.Register<::AssembleCharacter>("AssembleCharacter", kContent);
  registry.Register<CharacterAnimationPlayer>("CharacterAnimationPlayer", kContent);
  // Registered without the content flag, like the spawner and the previews below. A type that has
  // to come out of a bundle needs kContent.
  registry.Register<CharacterManager>("CharacterManager");
  registry.Register<CharacterSpawner>("CharacterSpawner");
  registry.Register<CharacterPreview>("CharacterPreview");
  registry.Register<FriendPreview>("FriendPreview");
  registry.Register<InitAssembleCharacter>("InitAssembleCharacter", kContent);
  registry.Register<OtherInitAssembleCharacter>("OtherInitAssembleCharacter", kContent);
  // Content: the two-avatar stage of the movie makers is a packaged bundle.
  registry.Register<AssembleDoubleCharacter>("AssembleDoubleCharacter", kContent);
  // The text repeats the class's own spelling, InitCharacer, letter for letter.
  registry.Register<InitCharacer>("InitCharacer");
  registry.Register<OldJsonToNewJson>("OldJsonToNewJson");
  registry.Register<CharacterSetup>("CharacterSetup");
  registry.Register<UTCharacter>("UTCharacter");
  // Both helpers add to the registry passed in, so one call to this function registers the whole
  // set.
  RegisterUpdaters(registry);
  RegisterEditorFrame(registry);
}

}  // namespace Velnari::Characters
