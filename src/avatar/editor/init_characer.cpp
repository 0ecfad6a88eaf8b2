/*
 * Takes a profile path from a message, settles the avatar's sex from the file's text, updates the
 * user's own profile and starts the bundle fetch. The sex is recorded before the profile update,
 * and each early exit sends the host a status so that it does not wait.
 */
#include "avatar/editor/init_characer.h"

#include "avatar/editor/editor_texts.h"
#include "avatar/editor/other_profile_fetch.h"
#include "engine/core/field_traits.h"
#include "engine/storage/preferences.h"
#include "foundation/framework/log.h"
#include "foundation/host/home_native.h"
#include "foundation/resources/character_profile.h"
#include "foundation/resources/resource_facade.h"
#include "foundation/util/help.h"

namespace Velnari::Characters {
namespace {

namespace T = EditorText;
constexpr const char* kNotLoaded = "false";
constexpr const char* kFetchFailed = "failure";

}  // namespace

void InitCharacer::Describe(engine::Describer<InitCharacer>& d) { d.Message("SendJson", &InitCharacer::SendJson); }

void InitCharacer::SendJson(const std::string& jsonPath) {
  const std::string text = Help::GetOtherJsonWithPath(jsonPath);
  if (text.empty()) {
    DIradi::Log::Error(T::kSendJsonEmpty, jsonPath);
    HomeNative::_unityDownloadDataStatus(kNotLoaded);
    return;
  }
  // The first key names the sex.
  const bool female = text.substr(0, text.find(':')).find("female") != std::string::npos;
  // A text beginning {"femalehead": has "female" before its first colon and gives female. Without
  // any colon the whole text is searched.
  const Resources::Sex sex = female ? Resources::Sex::female : Resources::Sex::male;
  engine::Prefs().SetInt(Resources::ResourceManager::RESET_CHAR, 0);
  Resources::CharacterProfile::instance().sex = sex;
  Resources::CharacterProfile::UpdateSex(sex);
  try {
    Help::UpdateSelfJson();
  } catch (const Help::ProfileError& e) {
    DIradi::Log::Error(T::kSendJsonProfileUnreadable, e.what());  // the fetch still goes on
  }

  const OtherProfileFetch& fetch = OtherProfileFetcher();
  if (!fetch) {
    // The host waits for the fetch's outcome: it hears that none came.
    const std::string why = DIradi::Log::Format(T::kSendJsonNoFetch, {jsonPath});
    Help::LogErrorToHost(why);
    HomeNative::_unityDownloadDataStatus(kFetchFailed);
    return;
  }
  // The callback may run after this call has returned, when the reference parameter could be gone,
  // so it captures its own copy.
  const std::string path = jsonPath;
  fetch(jsonPath, [path](const ProfileMap&) { DIradi::Log::Debug(T::kFetched, path); });
}

}  // namespace Velnari::Characters
