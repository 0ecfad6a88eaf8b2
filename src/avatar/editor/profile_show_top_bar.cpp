/*
 * Shows another user's avatar in two asynchronous steps: showProfile checks the file and starts
 * the fetch, whose callback has CreateAvatar build the avatar, and the assembler's callback then
 * moves it into place. Both callbacks carry the number of their request and do nothing once
 * request_ has moved on. RemoveShown takes down the avatar held in currCreatTf and runs before a
 * new one is made and on the way back.
 */
#include "avatar/editor/profile_show_top_bar.h"

#include "avatar/editor/down_load_other_charater_bundles.h"
#include "avatar/editor/frame_texts.h"
#include "avatar/editor/other_init_assemble_character.h"
#include "avatar/editor/other_profile_fetch.h"
#include "engine/core/engine.h"
#include "engine/core/field_traits.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "engine/storage/preferences.h"
#include "foundation/framework/log.h"
#include "foundation/host/home_native.h"
#include "foundation/net/network_service.h"
#include "foundation/util/help.h"
#include "foundation/util/scene_object_extensions.h"

namespace Velnari::Characters {
namespace {

namespace T = FrameText;
constexpr const char* kFemaleHead = "femalehead";
constexpr glm::dvec3 kOutOfView{1000, 1000, 1000};

/// Whether `path` names a profile with at least one entry.
bool HasEntries(const std::string& path) {
  if (path.empty()) return false;
  try {
    // Only a ProfileError counts as "no entries"; any other exception passes on to the caller.
    return !Help::JsonToDictionaryWithPath(path).empty();
  } catch (const Help::ProfileError&) {
    return false;
  }
}

/// The host's offset of the avatar above the anchor; 0 when it is no number.
double HostOffset() {
  const HomeNative::HostText text = HomeNative::_unityGetProfileCharacterOffset();
  if (const std::optional<double> offset = HomeNative::ReadNumber(text)) return *offset;
  // An absent or empty text gives 0 silently; only text that is there but is no number is logged.
  if (text && !text->empty()) DIradi::Log::Warning(T::kBadOffset, *text);
  return 0;
}

}  // namespace

void ProfileShowTopBar::Describe(engine::Describer<ProfileShowTopBar>& d) {
  d.Field("featureSelectionAnchor", &ProfileShowTopBar::featureSelectionAnchor)
      .Field("DownloadImageObj", &ProfileShowTopBar::DownloadImageObj)
      .Field("girlTemplate", &ProfileShowTopBar::girlTemplate)
      .Field("boyTemplate", &ProfileShowTopBar::boyTemplate)
      .Message("showProfile", &ProfileShowTopBar::showProfile)
      .Message("CancalRequest", &ProfileShowTopBar::CancalRequest)
      .Message("OnBack", &ProfileShowTopBar::OnBack);
}

void ProfileShowTopBar::Start() {
  if (!featureSelectionAnchor.get()) DIradi::Log::Error(T::kNoFeatureAnchor);
}

void ProfileShowTopBar::showProfile(const std::string& json) {
  DIradi::Log::Info(T::kShowProfile, json);
  RemoveShown();
  // Counted before the file is checked, so even a request for an empty profile outdates a running
  // one: if request 2 is refused while 1 is fetching, request_ is 2 and the map of 1 is dropped.
  const int request = ++request_;
  if (!HasEntries(json)) {
    // Not the default avatar a repaired empty map would give: nothing to show.
    DIradi::Log::Error(T::kProfileEmpty, json);
    HomeNative::_unityDownloadDataStatus(DownLoadOtherCharaterBundles::kFailure);
    return;
  }
  const OtherProfileFetch& fetch = OtherProfileFetcher();
  if (!fetch) {
    const std::string why = DIradi::Log::Format(T::kViewerNoFetch, {json});
    Help::LogErrorToHost(why);
    return;
  }
  // The fetch may finish after this component is gone, so the callback holds a Ref and tests it
  // instead of capturing `this`.
  engine::Ref<ProfileShowTopBar> self(this);
  fetch(json, [self, request](const ProfileMap& map) {
    if (ProfileShowTopBar* viewer = self.get(); viewer && request == viewer->request_) viewer->CreateAvatar(map, request);
  });
}

void ProfileShowTopBar::CreateAvatar(const ProfileMap& map, int request) {
  // Repeated although showProfile has done it: if the callback came twice for one request, the
  // second avatar would replace the first instead of joining it.
  RemoveShown();
  engine::Object* downloading = DownloadImageObj.get();
  if (!downloading) return DIradi::Log::Error(T::kNoDownloadImage);
  downloading->SetActive(false);
  // The one key "femalehead" decides the sex; a map without it gets the male template.
  const bool female = map.Contains(kFemaleHead);
  const std::shared_ptr<engine::Template> source = (female ? girlTemplate : boyTemplate).get();
  if (!source) return DIradi::Log::Error(T::kViewerNoTemplate, female ? "female" : "male");

  engine::Object& avatar = engine::Instantiate(source->root(), featureSelectionAnchor.get());
  OwnMaterials(avatar);
  avatar.transform().SetLocalPosition({kLoadingPlace, kLoadingPlace, kLoadingPlace});
  // Recorded before assembly starts, so RemoveShown can also take down an avatar whose parts are
  // still loading.
  currCreatTf = &avatar;
  auto* assembler = avatar.GetComponent<OtherInitAssembleCharacter>();
  // A template that brings its own assembler keeps the sex set there; only one added here takes
  // its sex from the map.
  if (!assembler) {
    assembler = &avatar.AddComponent<OtherInitAssembleCharacter>();
    assembler->MysSex = female ? Resources::Sex::female : Resources::Sex::male;
  }
  engine::Ref<ProfileShowTopBar> self(this);
  engine::Ref<engine::Object> made(&avatar);
  assembler->StartAssembleOtherCharater(map, [self, made, request] {
    ProfileShowTopBar* viewer = self.get();
    engine::Object* shown = made.get();
    // The avatar may have been destroyed or outdated while its parts loaded, and is then left
    // alone.
    if (!viewer || !shown || request != viewer->request_) return;
    shown->transform().SetLocalPosition({0, HostOffset(), 0});
  });
}

void ProfileShowTopBar::RemoveShown() {
  engine::Object* shown = currCreatTf.get();
  if (!shown) return;
  // Moved away first, so it is out of view whenever the destruction takes effect.
  shown->transform().SetLocalPosition(kOutOfView);
  engine::Destroy(*shown);
  currCreatTf = {};
  // Reached only when an avatar was really removed; with none shown the flag is left as it was.
  engine::Prefs().SetInt(Help::CHARATER_IS_CHANGE, 1);
}

void ProfileShowTopBar::CancalRequest() { NetworkService::CancalRequest(); }

void ProfileShowTopBar::OnBack() {
  RemoveShown();
  DIradi::Log::Info(T::kOnBack);
  HomeNative::_wantToBack();
}

}  // namespace Velnari::Characters
