/*
 * Keeps the running engine's avatar profile, loaded from its JSON file on first use and written
 * back by Save. The shared state sits in one engine-local record that the static methods reach
 * through State(). UpdateSelectedFeature acts only during an edit: UpdateSex and StartModification
 * open one, Save and CancelModification close it. Loading, cancelling and resetting can replace or
 * drop the instance, so a reference taken from instance() must not be held across them.
 */
#include "foundation/resources/character_profile.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "engine/core/engine.h"
#include "foundation/framework/json.h"
#include "foundation/framework/log.h"
#include "foundation/resources/resource_facade.h"
#include "foundation/util/file_utility.h"

namespace Velnari::Resources {
namespace {

// Every console text of the profile.
constexpr const char* kSaved = "Character profile saved.";
constexpr const char* kSaveFailed = "CharacterProfile save failed : ";
constexpr const char* kOtherSexFeature = "Feature error, load default!";
constexpr const char* kUnreadable = "CharacterProfile {0} cannot be read, taken as absent: {1}";
constexpr const char* kUnparsedJson = "CharacterProfile LoadFromJson: the text is no profile, nothing changed: {0}";

/// 2018-01-01 00:00:00 UTC in seconds from 1970.
constexpr std::int64_t kEpoch2018 = 1514764800;

/// The profile's statics, for the running engine.
struct ProfileState {
  std::unique_ptr<CharacterProfile> instance;
  std::unique_ptr<CharacterProfile> savedInstance;
  // Outlives a single instance: it gives the sex of the next profile that has to start without a
  // readable file.
  Sex selectedSex = Sex::female;
  int modifiedStamp = 0;
  bool isModifying = false;
  engine::Event<Sex> onSexUpdate;
  engine::Event<AssetType, std::string> onAssetUpdate;
  engine::Event<> onProfileSave;
};

ProfileState& State() { return engine::Engine::Current().Local<ProfileState>(); }

std::string FilePath() {
  return (engine::Engine::Current().settings().persistent_data / CharacterProfile::FILE_NAME).string();
}

FeatureDesc* Find(std::vector<FeatureDesc>& features, AssetType part) {
  for (FeatureDesc& f : features)
    if (f.part == part) return &f;
  return nullptr;
}

// Clamps before scaling, so a channel outside 0 to 1 cannot wrap around in the byte. 0.5 gives
// 127.5, which rounds to 128; 1.7 gives 255.
std::uint8_t ToByte(float channel) { return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255)); }

}  // namespace

int& CharacterProfile::modifiedStamp() { return State().modifiedStamp; }
bool& CharacterProfile::sIsModifying() { return State().isModifying; }
engine::Event<Sex>& CharacterProfile::onSexUpdate() { return State().onSexUpdate; }
engine::Event<AssetType, std::string>& CharacterProfile::onAssetUpdate() { return State().onAssetUpdate; }
engine::Event<>& CharacterProfile::onProfileSave() { return State().onProfileSave; }

std::int32_t CharacterProfile::SecondsSince2018(std::int64_t unixSeconds) {
  // 1514764860 gives 60. The 32-bit result has room for about 68 years on either side of 2018.
  return static_cast<std::int32_t>(unixSeconds - kEpoch2018);
}

CharacterProfile& CharacterProfile::instance() {
  if (!State().instance) Load();
  return *State().instance;
}

void CharacterProfile::Load() {
  const std::string file = FilePath();
  if (Utils::FileUtility::Exists(file)) {
    LoadFromFile(file);
    return;
  }
  // The instance must be in place before LoadDefault, which goes through instance(); with none
  // set, that would call Load again and recurse without end.
  State().instance = std::make_unique<CharacterProfile>();
  LoadDefault(State().selectedSex);
}

void CharacterProfile::LoadFromFile(const std::string& filePathName) {
  std::unique_ptr<CharacterProfile> profile;
  try {
    profile = std::make_unique<CharacterProfile>(
        DIradi::Json::ToObject<CharacterProfile>(Utils::FileUtility::ReadText(filePathName)));
  } catch (const std::exception& e) {
    // A torn or foreign file must not stop every reader of the user's sex.
    DIradi::Log::Error(kUnreadable, filePathName, e.what());
    // Same order as in Load: the empty profile is installed first, so that LoadDefault finds it
    // and does not start another load of the same file.
    State().instance = std::make_unique<CharacterProfile>();
    LoadDefault(State().selectedSex);
    return;
  }
  // The flag is not among the described fields, so parsing leaves it false and it is set by hand
  // for a profile that came from disk.
  profile->hasSavedProfile_ = true;
  State().instance = std::move(profile);
}

void CharacterProfile::LoadFromJson(const std::string& json) {
  // Parsing goes into a local object, so the current instance is replaced only once the whole text
  // has been read.
  std::unique_ptr<CharacterProfile> profile;
  try {
    profile = std::make_unique<CharacterProfile>(DIradi::Json::ToObject<CharacterProfile>(json));
  } catch (const std::exception& e) {
    DIradi::Log::Error(kUnparsedJson, e.what());
    return;
  }
  // Installed before saving, because Save can reach LoadDefault through Validate, and that works
  // on whatever instance() returns. Save also replaces the parsed lastUpdateTime with the present
  // time.
  State().instance = std::move(profile);
  State().instance->Save();
}

void CharacterProfile::LoadDefault(Sex sex) {
  // Sets only the sex on the current instance; its feature entries are left as they are.
  instance().sex = sex;
  ResourceManager::instance();
}

void CharacterProfile::Reset() {
  ProfileState& state = State();
  state.modifiedStamp = 0;
  // With the choice back at female and the file deleted below, the next instance() call starts an
  // empty female profile. If the file stayed, that call would read the old profile back.
  state.selectedSex = Sex::female;
  state.instance.reset();
  state.savedInstance.reset();
  Utils::FileUtility::DeleteFile(FilePath());
}

void CharacterProfile::UpdateSex(Sex sex) {
  ProfileState& state = State();
  state.isModifying = true;
  // Recorded before instance() is called, since that call may load for the first time and then
  // needs the new choice for an empty profile.
  state.selectedSex = sex;
  if (instance().sex != sex) LoadDefault(sex);
  // Raised even when the sex is unchanged, so listeners must cope with repeats.
  state.onSexUpdate.Raise(sex);
}

void CharacterProfile::StartModification() { State().isModifying = true; }

void CharacterProfile::CancelModification() {
  ProfileState& state = State();
  state.isModifying = false;
  // Without a kept copy the instance stays as it is, and only the edit flag changes.
  if (state.savedInstance) state.instance = std::move(state.savedInstance);
  state.savedInstance.reset();
}

void CharacterProfile::Save() {
  ProfileState& state = State();
  ++state.modifiedStamp;
  state.isModifying = false;
  state.savedInstance.reset();
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::system_clock::now().time_since_epoch());
  // Set before the profile is turned into JSON, so the file carries the time of this save.
  lastUpdateTime = SecondsSince2018(now.count());
  Validate();
  // A write that reports false is turned into an exception, so it shares the log line with a
  // serialization error. Neither leaves Save, and the event below is still raised.
  try {
    if (!Utils::FileUtility::WriteText(FilePath(), DIradi::Json::ToJson(*this)))
      throw std::runtime_error("the file could not be written");
    hasSavedProfile_ = true;  // only a profile that is on disk counts as saved
    DIradi::Log::Debug(kSaved);
  } catch (const std::exception& e) {
    DIradi::Log::Debug(std::string(kSaveFailed) + e.what());
  }
  state.onProfileSave.Raise();
}

void CharacterProfile::Validate() {
  // For a female profile this is "assets/male", for a male one "assets/female". Neither is the
  // beginning of the other, so the missing final slash causes no mix-up.
  const std::string other = std::string("assets/") + std::string(SexName(sex == Sex::female ? Sex::male : Sex::female));
  // The other sex's entries go, so the file never keeps them; the rest stay.
  const auto ofOtherSex = [&other](const FeatureDesc& f) { return f.assetID.rfind(other, 0) == 0; };
  if (std::erase_if(selectedFeatures, ofOtherSex) == 0) return;
  DIradi::Log::Debug(kOtherSexFeature);
  LoadDefault(sex);
}

// The first entry of the part wins, and null means there is none. The pointer leads into the
// vector, so it is good only until the entries change.
const FeatureDesc* CharacterProfile::GetSelectedFeature(AssetType part) const {
  for (const FeatureDesc& f : selectedFeatures)
    if (f.part == part) return &f;
  return nullptr;
}

void CharacterProfile::UpdateSelectedFeature(AssetType part, const std::string& assetID) {
  if (!State().isModifying) return;
  FeatureDesc* entry = Find(selectedFeatures, part);
  // A part without an entry is not added, and no event is raised for it.
  if (!entry) return;
  entry->assetID = assetID;
  State().onAssetUpdate.Raise(part, assetID);
}

// Follows the same rules as the asset overload, but raises no event.
void CharacterProfile::UpdateSelectedFeature(AssetType part, const glm::vec4& color) {
  if (!State().isModifying) return;
  if (FeatureDesc* entry = Find(selectedFeatures, part))
    entry->color = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

bool CharacterProfile::IsModified() const {
  const CharacterProfile* saved = State().savedInstance.get();
  // With no kept copy there is nothing to compare against, so the profile counts as modified.
  if (!saved || saved->sex != sex) return true;
  for (std::size_t i = 0; i < selectedFeatures.size(); ++i) {
    if (i >= saved->selectedFeatures.size()) return true;
    // Entries are compared by position and not by part, so the same choices in another order count
    // as a change.
    const FeatureDesc& now = selectedFeatures[i];
    const FeatureDesc& then = saved->selectedFeatures[i];
    if (now.assetID != then.assetID || !(now.color == then.color)) return true;
  }
  return false;
}

}  // namespace Velnari::Resources
