#include "app/register_components.h"

#include "ar_capture/capture/camera_recorder.h"
#include "ar_capture/face/face_controllers.h"
#include "ar_capture/face/moji_eye_shape_updater.h"
#include "avatar/animation/character_animation_player.h"
#include "avatar/assembly/assemble_character.h"
#include "avatar/assembly/character_manager.h"
#include "avatar/model/character.h"
#include "avatar/model/character_spawner.h"
#include "avatar/updaters/moji_updaters.h"
#include "engine/core/registry.h"
#include "foundation/shell/async_loading_scene.h"
#include "foundation/framework/bundle_cache.h"
#include "foundation/resources/download_manager.h"
#include "foundation/resources/item_records.h"
#include "foundation/resources/resource_facade.h"
#include "foundation/resources/scenario.h"
#include "foundation/shell/home.h"
#include "foundation/util/activity_event_notifier.h"
#include "foundation/util/logger.h"
#include "foundation/util/object_pool.h"

namespace Velnari {
namespace {

template <class T>
void AddContent(engine::ComponentRegistry& registry, const char* name) {
  registry.Register<T>(name, /*content=*/true);
}

/// Every feature updater kind, by its class name.
void RegisterUpdaters(engine::ComponentRegistry& registry) {
  using namespace Characters;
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
  AddContent<SkinColorUpdater>(registry, "SkinColorUpdater");
  AddContent<HairColorUpdater>(registry, "HairColorUpdater");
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
  AddContent<MojiFreckleUpdater>(registry, "MojiFreckleUpdater");
  AddContent<MojiTattooUpdater>(registry, "MojiTattooUpdater");
  AddContent<MojiHairColorUpdater>(registry, "MojiHairColorUpdater");
  AddContent<MojiSkinColorUpdater>(registry, "MojiSkinColorUpdater");
}

}  // namespace

void RegisterComponents(engine::ComponentRegistry& registry) {
  // Shell.
  registry.Register<Home>("Home");
  registry.Register<asyncLoadingScene>("asyncLoadingScene");
  registry.Register<SceneLoader>("SceneLoader");
  registry.Register<DIradi::ResourceManager>("DIradi.ResourceManager");

  // Resources: the facade, the network watch, and what scenario and item
  // bundles carry.
  using namespace Resources;
  constexpr bool kContent = true;
  registry.Register<ResourceManager>("ResourceManager");
  registry.Register<DownloadManager>("DownloadManager");
  registry.Register<Scenario>("Scenario", kContent);
  registry.Register<GifScenario>("GifScenario", kContent);
  registry.Register<PhotoEmojiScenario>("PhotoEmojiScenario", kContent);
  registry.Register<PhotoPoseScenario>("PhotoPoseScenario", kContent);
  registry.RegisterData<ClothesAsset>("ClothesAsset");
  registry.RegisterData<ClothesSuitAsset>("ClothesSuitAsset");
  registry.RegisterData<EyeShapeAsset>("EyeShapeAsset");
  registry.RegisterData<EyeFreckleAsset>("EyeFreckleAsset");
  registry.RegisterData<EyeMakeupAsset>("EyeMakeupAsset");
  registry.RegisterData<EyeShadowAsset>("EyeShadowAsset");
  registry.RegisterData<EyeTattooAsset>("EyeTattooAsset");
  registry.RegisterData<EyelidAsset>("EyelidAsset");
  registry.RegisterData<EyelinerAsset>("EyelinerAsset");
  registry.RegisterData<ThumbnailLabelAsset>("ThumbnailLabelAsset");

  // Utilities.
  registry.Register<Utils::ObjectPool>("ObjectPool");
  registry.Register<Utils::Logger>("Logger");
  registry.Register<Utils::AcitivityEventNotifier>("AcitivityEventNotifier");

  // The avatar: what its templates carry, and the managers scenes place.
  using namespace Characters;
  registry.Register<Character>("Character", kContent);
  registry.Register<::AssembleCharacter>("AssembleCharacter", kContent);
  registry.Register<CharacterAnimationPlayer>("CharacterAnimationPlayer", kContent);
  registry.Register<CharacterManager>("CharacterManager");
  registry.Register<CharacterSpawner>("CharacterSpawner");
  RegisterUpdaters(registry);

  // Face tracking.
  registry.Register<HeadController>("HeadController", kContent);
  registry.Register<StdController>("StdController", kContent);
  registry.Register<EyeController>("EyeController", kContent);
  registry.Register<MojiEyeShapeUpdater>("MojiEyeShapeUpdater", kContent);

  // Capture.
  registry.Register<CameraRecorder>("CameraRecorder");
}

}  // namespace Velnari
