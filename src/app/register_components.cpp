/*
 * Fills the component registry of a new engine with the app's types, each tied to a text name.
 * MakeEngine runs it once for each engine, before the Loading scene is loaded, so the names are
 * known by then. Components go through Register, the asset records through RegisterData, and the
 * avatar's types through a call into their own layer, which gets the same registry.
 */
#include "app/register_components.h"

#include "ar_capture/capture/camera_recorder.h"
#include "ar_capture/capture/double_gif_generator.h"
#include "ar_capture/capture/double_movie_generator.h"
#include "ar_capture/capture/gif_generator.h"
#include "ar_capture/capture/image_taker.h"
#include "ar_capture/capture/movie_generator.h"
#include "ar_capture/face/face_controllers.h"
#include "ar_capture/face/moji_eye_shape_updater.h"
#include "avatar/register_avatar_components.h"
#include "engine/core/field_traits.h"
#include "foundation/shell/async_loading_scene.h"
#include "foundation/framework/bundle_cache.h"
#include "foundation/framework/q_animation.h"
#include "foundation/net/net_work_check.h"
#include "foundation/net/version_check.h"
#include "foundation/resources/download_manager.h"
#include "foundation/resources/item_records.h"
#include "foundation/resources/resource_facade.h"
#include "foundation/resources/scenario.h"
#include "foundation/shell/home.h"
#include "foundation/ui/camera_3d_scale.h"
#include "foundation/ui/click_helpers.h"
#include "foundation/ui/get_share_bg_image.h"
#include "foundation/ui/hide_self.h"
#include "foundation/ui/iphone_x_adapter.h"
#include "foundation/ui/loading_view.h"
#include "foundation/ui/multi_screen_adapt.h"
#include "foundation/ui/scale_back_ground_size.h"
#include "foundation/util/activity_event_notifier.h"
#include "foundation/util/fps_counter.h"
#include "foundation/util/log_panel.h"
#include "foundation/util/logger.h"
#include "foundation/util/object_pool.h"

namespace Velnari {

// A new component needs its header above and a line here. The compiler checks the class but not
// the text beside it, so a misspelt name still builds.
void RegisterComponents(engine::ComponentRegistry& registry) {
  // Shell.
  registry.Register<Home>("Home");
  registry.Register<asyncLoadingScene>("asyncLoadingScene");
  registry.Register<SceneLoader>("SceneLoader");
  // The dotted text keeps this entry apart from the plain ResourceManager registered further down,
  // since both classes share that last name.
  registry.Register<DIradi::ResourceManager>("DIradi.ResourceManager");

  // Resources: the facade, the network watch, and what scenario and item
  // bundles carry.
  using namespace Resources;
  // Gives a readable name to the bare true passed as Register's last argument. A line that leaves
  // it out gets Register's own default, and both forms compile, so the choice has to be made on
  // purpose for each new type.
  constexpr bool kContent = true;
  registry.Register<ResourceManager>("ResourceManager");
  registry.Register<DownloadManager>("DownloadManager");
  registry.Register<NetWorkCheck>("NetWorkCheck");
  registry.Register<VersionCheck>("VersionCheck");
  registry.Register<Scenario>("Scenario", kContent);
  registry.Register<GifScenario>("GifScenario", kContent);
  registry.Register<PhotoEmojiScenario>("PhotoEmojiScenario", kContent);
  registry.Register<PhotoPoseScenario>("PhotoPoseScenario", kContent);
  // The asset types from here to ThumbnailLabelAsset are registered as data, not as components,
  // and take no content flag.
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
  registry.Register<QAnimation>("QAnimation");
  // The flag varies within this group: QAnimation, ObjectPool, Logger and AcitivityEventNotifier
  // go without it, while the others pass it. Moving or copying a line must keep its own form.
  registry.Register<LoadingView>("LoadingView", kContent);
  registry.Register<HideSelf>("HideSelf", kContent);
  registry.Register<Camera3DScale>("Camera3DScale", kContent);
  registry.Register<IPhoneXAdapter>("IPhoneXAdapter", kContent);
  registry.Register<IPhoneXReferenceAdapter>("IPhoneXReferenceAdapter", kContent);
  registry.Register<MultiScreenAdapt>("MultiScreenAdapt", kContent);
  registry.Register<ScaleBackGroundSize>("ScaleBackGroundSize", kContent);
  registry.Register<AddClickEvent>("AddClickEvent", kContent);
  // The text does not follow the namespace by a fixed rule: QORspace is part of this name, while
  // Utils::ObjectPool is registered as plain ObjectPool.
  registry.Register<QORspace::RectBtnClick>("QORspace.RectBtnClick", kContent);
  registry.Register<GetShareBgImage>("GetShareBgImage", kContent);
  registry.Register<Utils::ObjectPool>("ObjectPool");
  registry.Register<Utils::Logger>("Logger");
  registry.Register<Utils::AcitivityEventNotifier>("AcitivityEventNotifier");
  registry.Register<Utils::FpsCounter>("FpsCounter", kContent);
  registry.Register<Utils::LogPanel>("LogPanel", kContent);

  // The avatar: what its templates carry, and the managers scenes place.
  Characters::RegisterAvatarComponents(registry);

  // Face tracking.
  registry.Register<HeadController>("HeadController", kContent);
  registry.Register<StdController>("StdController", kContent);
  registry.Register<EyeController>("EyeController", kContent);
  // This class shares the Characters namespace with the avatar's registration but comes from an
  // ar_capture header, so it is listed with the face types.
  registry.Register<Characters::MojiEyeShapeUpdater>("MojiEyeShapeUpdater", kContent);

  // Capture.
  registry.Register<CameraRecorder>("CameraRecorder", kContent);  // on scenarios' record cameras
  // The image and GIF makers go without the content flag, unlike the recorder above and the movie
  // makers below.
  registry.Register<ImageTaker>("ImageTaker");
  registry.Register<GifGenerator>("GifGenerator");
  registry.Register<DoubleGifGenerator>("DoubleGifGenerator");
  // The movie makers sit on the maker templates of a packaged bundle.
  registry.Register<MovieGenerator>("MovieGenerator", kContent);
  registry.Register<DoubleMovieGenerator>("DoubleMovieGenerator", kContent);
}

}  // namespace Velnari
