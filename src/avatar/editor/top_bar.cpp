/*
 * Runs the avatar editor's frame: the top bar's OK and Back, the feature tabs, a debug bar and the
 * clothes background. The edit in progress lives in the preferences store. OK compares the
 * assembled avatar's map with the saved one and reports the result to the host, while Back writes
 * the saved values over the edit. RESET_CHAR decides whether a button steps between the panels or
 * leaves, and leaving sets a flag that makes later presses do nothing. Tabs share their selection
 * through state held by the running engine.
 */
#include "avatar/editor/top_bar.h"

#include <algorithm>
#include <filesystem>

#include "avatar/editor/catalogue/item_catalogues.h"
#include "avatar/editor/frame_texts.h"
#include "avatar/editor/init_assemble_character.h"
#include "avatar/model/character.h"
#include "avatar/model/character_spawner.h"
#include "avatar/model/help_user_avatar.h"
#include "engine/core/engine.h"
#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "engine/storage/preferences.h"
#include "engine/ui/rect_transform.h"
#include "foundation/framework/json.h"
#include "foundation/framework/log.h"
#include "foundation/host/home_native.h"
#include "foundation/net/network_service.h"
#include "foundation/resources/character_profile.h"
#include "foundation/shell/home.h"
#include "foundation/util/help.h"
#include "foundation/util/scene_object_extensions.h"
#include "foundation/util/time_stamp.h"

namespace Velnari::Characters {
namespace {

namespace T = FrameText;
using Resources::AssetType;
using Resources::CharacterProfile;
using Resources::Sex;

// The host call takes the changed flag as text, not as a number.
constexpr const char* kChanged = "1";
constexpr const char* kUnchanged = "0";
// Codes for the set-up call: "1" for male, "2" for any other sex value.
constexpr const char* kMaleComplete = "1";
constexpr const char* kFemaleComplete = "2";
// Appended to a kind's key to form the key of its colour.
constexpr const char* kColorSuffix = "color";
constexpr const char* kSkinColor = "skincolor";
// Its presence in a saved map marks that map as female.
constexpr const char* kFemaleHead = "femalehead";
/// Kinds up to this value (top, bottom, shoe) stay out of the statistics.
constexpr int kLastClothesKind = 2;
/// Out of view, where the avatar waits for its clean-up.
constexpr glm::dvec3 kOutOfView{1000, 1000, 1000};

/// Whether two maps hold the same entries, in any order: a file the editor
/// did not write may list its keys in another order without any change.
bool SameEntries(const ProfileMap& a, const ProfileMap& b) {
  // Sorts a copy, so neither map's own order changes and the comparison below can go entry by
  // entry.
  auto sorted = [](const ProfileMap& m) {
    auto entries = m.entries();
    std::sort(entries.begin(), entries.end());
    return entries;
  };
  return sorted(a) == sorted(b);
}

/// The saved profile, repaired; empty (logged) when it cannot be read.
ProfileMap SavedMap() {
  try {
    return Help::JsonSelfCheck();
  } catch (const Help::ProfileError& e) {
    // The empty map returned here differs from any edit that has entries, so OK then counts the
    // avatar as changed; DiscardEdit finds no saved values and deletes the keys it visits.
    DIradi::Log::Error(T::kProfileUnreadable, e.what());
    return {};
  }
}

void LogMissing(const engine::Ref<engine::Object>& ref, const char* text) {
  if (!ref.get()) DIradi::Log::Error(text);
}

/// Moves `avatar` under `anchor`, its local placement kept.
void PutUnder(engine::Object* avatar, const engine::Ref<engine::Object>& anchor) {
  // Does nothing when either side is gone. As the local placement is kept, the avatar has the same
  // offset from its new anchor as from the old one.
  if (avatar && anchor.get()) avatar->SetParent(anchor.get(), /*keep_world_pose=*/false);
}

engine::Object* UserAvatar() {
  Character* user = Character::user();
  return user ? &user->object() : nullptr;
}

}  // namespace

void TopBar::Describe(engine::Describer<TopBar>& d) {
  d.Field("featureSelection", &TopBar::featureSelection)
      .Field("clothesSelection", &TopBar::clothesSelection)
      .Field("featureSelectionAnchor", &TopBar::featureSelectionAnchor)
      .Field("clothesSelectionAnchor", &TopBar::clothesSelectionAnchor)
      .Message("OnOK", &TopBar::OnOK)
      .Message("OnBack", &TopBar::OnBack)
      .Message("ClickRetry", &TopBar::ClickRetry)
      .Message("SelectCloth", &TopBar::SelectCloth)
      .Message("UpdateCurrentFeatureData", &TopBar::UpdateCurrentFeatureData)
      .Message("UpdateCurrentSuitData", &TopBar::UpdateCurrentSuitData);
}

// Builds the avatar before choosing the panel, because SelectCloth moves the user's avatar and
// would find none to move otherwise.
void TopBar::Start() {
  LogMissing(featureSelection, T::kNoFeatureSelection);
  LogMissing(clothesSelection, T::kNoClothesSelection);
  LogMissing(featureSelectionAnchor, T::kNoFeatureAnchor);
  LogMissing(clothesSelectionAnchor, T::kNoClothesAnchor);
  CharacterProfile::sIsModifying() = true;

  if (Character* avatar = CharacterSpawner::instance().CreateUser()) {
    engine::Object& object = avatar->object();
    OwnMaterials(object);
    auto* assembler = object.GetComponent<InitAssembleCharacter>();
    if (!assembler) {
      // The kit's templates carry none: the profile's sex is the template's.
      assembler = &object.AddComponent<InitAssembleCharacter>();
      // Set before the assembly starts below, which would otherwise run with the component's
      // default sex.
      assembler->MysSex = CharacterProfile::instance().sex;
    }
    assembler->StartAssembleSelfCharacter();
    PutUnder(&object, featureSelectionAnchor);
    object.SetActive(true);
  }

  // The feature panel is the default; SelectCloth replaces it when the load parameter asks for
  // clothes.
  currentSelection = featureSelection;
  Home& home = Home::instance();
  if (home.loadParam == kSelectClothes) {
    SelectCloth();
    home.myhomePlayAnimTag = kSuitTag;
  } else {
    home.myhomePlayAnimTag = kFeatureTag;
  }
}

bool TopBar::featurePanelCurrent() const {
  // The first test matters when no feature panel is set: two empty references would otherwise
  // compare equal and count as the current panel.
  return currentSelection.get() && currentSelection.get() == featureSelection.get();
}

// Leaves the avatar's scale and position alone, unlike ShowFeaturePanel.
void TopBar::SelectCloth() {
  SetActiveIfAny(featureSelection, false);
  SetActiveIfAny(clothesSelection, true);
  currentSelection = clothesSelection;
  PutUnder(UserAvatar(), clothesSelectionAnchor);
}

void TopBar::ShowFeaturePanel() {
  SetActiveIfAny(featureSelection, true);
  SetActiveIfAny(clothesSelection, false);
  currentSelection = featureSelection;
  // Back has already moved the avatar out of view by the time it calls this, so the position must
  // be reset here or the panel would show no avatar.
  if (engine::Object* avatar = UserAvatar()) {
    PutUnder(avatar, featureSelectionAnchor);
    avatar->transform().SetLocalScale({1, 1, 1});
    avatar->transform().SetLocalPosition({0, 0, 0});
  }
}

// Goes by the anchors' children, not by the user character: the first child of an anchor counts as
// the avatar, and the feature anchor wins when both have one.
engine::Object* TopBar::AnchoredAvatar() const {
  for (const engine::Ref<engine::Object>* anchor : {&featureSelectionAnchor, &clothesSelectionAnchor})
    if (engine::Object* a = anchor->get(); a && a->childCount() > 0) return &a->child(0);
  return nullptr;
}

void TopBar::OnOK() {
  if (leaving_) return DIradi::Log::Warning(T::kLeaving, "OnOK");
  NetworkService::CancalRequest();
  engine::Preferences& prefs = engine::Prefs();
  // With RESET_CHAR at 1 the first OK only steps to the clothes panel and saves nothing; the
  // second finds that panel current, goes on to save and sets the value to 0.
  if (featurePanelCurrent() && prefs.GetInt(RESET_CHAR) == 1) return SelectCloth();

  waitTime = 0;
  // Taken before the assembler saves, since the comparison needs the map as it was before this OK.
  const ProfileMap saved = SavedMap();
  bool changed = false;
  engine::Object* avatar = AnchoredAvatar();
  InitAssembleCharacter* assembler = avatar ? avatar->GetComponent<InitAssembleCharacter>() : nullptr;
  if (assembler) {
    const ProfileMap edited = assembler->SaveCharacterJson();
    if (!SameEntries(edited, saved)) {
      assembler->SaveCharacterJson();
      HomeNative::_unityCallNativeAddPage();
      changed = true;
    }
  } else {
    // Without an assembler nothing is saved, yet the editor still leaves and reports no change.
    DIradi::Log::Error(T::kNoAvatar);
  }
  prefs.SetInt(RESET_CHAR, 0);
  backHome(changed);
}

// Sets the leaving flag first, so a further OK or Back is refused while the clean-up routine runs.
// The host hears of the change and of the finished set-up before it is asked to go back.
void TopBar::backHome(bool characterIsChange) {
  leaving_ = true;
  engine::Prefs().SetInt(Help::CHARATER_IS_CHANGE, characterIsChange ? 1 : 0);
  StartRoutine(Help::ClearSelfCharater2());
  // The character's JSON goes along only with "1"; with "0" the host gets an empty text.
  HomeNative::_unityCallbacFeatureIsChanged(characterIsChange ? kChanged : kUnchanged,
                                            characterIsChange ? Help::GetCurrentCharacterJsonStr() : "");
  HomeNative::_setUpComplete(CharacterProfile::instance().sex == Sex::male ? kMaleComplete : kFemaleComplete);
  DIradi::Log::Info(T::kSetupComplete, "");
  HomeNative::_wantToBack();
}

// Has three outcomes. RESET_CHAR 0 discards the edit and returns to the host from either panel;
// otherwise the feature panel discards it and loads the sex selection scene, and the clothes panel
// steps back to the features with the edit kept.
void TopBar::OnBack() {
  if (leaving_) return DIradi::Log::Warning(T::kLeaving, "OnBack");
  DIradi::Log::Info(T::kOnBack);
  // Done before the outcome is known; only the step back to the feature panel brings the avatar
  // into view again.
  if (engine::Object* avatar = UserAvatar()) avatar->transform().SetLocalPosition(kOutOfView);
  engine::Preferences& prefs = engine::Prefs();
  if (prefs.GetInt(RESET_CHAR) == 0) {
    leaving_ = true;
    DiscardEdit();
    HomeNative::_wantToBack();
  } else if (featurePanelCurrent()) {
    leaving_ = true;
    DiscardEdit();
    Home::instance().LoadScene(Home::SCENE_SEX_SEL);
  } else {
    ShowFeaturePanel();
  }
  NetworkService::CancalRequest();
}

// The order counts: the keys are built from the sex being edited, and only after they are restored
// does the profile take the sex of the saved map. Changing the sex first would restore the other
// sex's keys.
void TopBar::DiscardEdit() {
  CharacterProfile::CancelModification();
  const ProfileMap saved = SavedMap();
  // The edit lives in the preferences store: each key of the profile's sex
  // takes its saved value, or goes, so a later OK cannot save a cancelled choice.
  const std::string sex(Resources::SexName(CharacterProfile::instance().sex));
  engine::Preferences& prefs = engine::Prefs();
  // A key missing from the saved map is deleted rather than left, since its value can only come
  // from the edit or from older data.
  auto restore = [&](const std::string& key) {
    if (const std::string* value = saved.Find(key)) prefs.SetString(key, *value);
    else prefs.DeleteKey(key);
  };
  for (AssetType kind : Resources::AllAssetTypes()) {
    // Skin colour has a single key and no separate colour key, so it is restored after the loop.
    if (kind == AssetType::skincolor) continue;
    // A sex named "female" and a kind named "head" give "femalehead" and, with the suffix,
    // "femaleheadcolor".
    const std::string key = sex + std::string(Resources::AssetTypeName(kind));
    restore(key);
    restore(key + kColorSuffix);
  }
  restore(sex + kSkinColor);
  // setOldSex: the sex of the saved map; without one the sex stays.
  if (!saved.empty()) CharacterProfile::instance().sex = saved.Contains(kFemaleHead) ? Sex::female : Sex::male;
  StartRoutine(Help::ClearSelfCharater2());
}

void TopBar::ClickRetry() {
  if (!Help::checkNetworkReachability()) return HomeNative::_toast(T::kNoNetwork);
  // The SetCurrent overloads leave at most one of the three references set, so one press asks for
  // one list.
  if (FeatureItemInit* panel = currentFeatureItemInit.get()) panel->requestFeatureItemData();
  if (SuitItemInit* panel = CurrentSuitItemInit.get()) panel->requestFeatureItemData();
  if (SkinColorItemGrid* panel = CurrentSkinColorItemGrid.get()) panel->requestFeatureItemData();
}

void TopBar::UpdateCurrentFeatureData() {
  if (FeatureItemInit* panel = currentFeatureItemInit.get()) panel->UpdateCurrentFeatureData();
}

void TopBar::UpdateCurrentSuitData() {
  // The suit panel's method bears the feature panel's name; here it acts on the suit panel.
  if (SuitItemInit* panel = CurrentSuitItemInit.get()) panel->UpdateCurrentFeatureData();
}

// Clearing the other two is what keeps ClickRetry and the update calls from reaching a panel that
// is no longer current. A null `panel` leaves none current.
void TopBar::SetCurrent(FeatureItemInit* panel) {
  currentFeatureItemInit = engine::Ref<FeatureItemInit>(panel);
  CurrentSuitItemInit = {};
  CurrentSkinColorItemGrid = {};
}

void TopBar::SetCurrent(SuitItemInit* panel) {
  currentFeatureItemInit = {};
  CurrentSuitItemInit = engine::Ref<SuitItemInit>(panel);
  CurrentSkinColorItemGrid = {};
}

void TopBar::SetCurrent(SkinColorItemGrid* panel) {
  currentFeatureItemInit = {};
  CurrentSuitItemInit = {};
  CurrentSkinColorItemGrid = engine::Ref<SkinColorItemGrid>(panel);
}

std::string TopBar::GetCharacterStatisticsJSON() const {
  const CharacterProfile& profile = CharacterProfile::instance();
  CharacterStatistics statistics{std::string(Resources::SexName(profile.sex)), {}};
  for (const Resources::FeatureDesc& desc : profile.selectedFeatures) {
    // Kinds 0 to 2 are left out and 3 is the first one counted; a kind without a chosen asset is
    // left out too.
    if (static_cast<int>(desc.part) <= kLastClothesKind || desc.assetID.empty()) continue;
    // Only the last part of the asset's path is kept: "a/b/hat" gives "hat", from which a time
    // stamp suffix is then removed.
    const std::string file = std::filesystem::path(desc.assetID).filename().string();
    statistics.features.push_back(
        {std::string(Resources::AssetTypeName(desc.part)), Utils::TimeStamp::RemoveTimeStampSuffix(file)});
  }
  return DIradi::Json::ToJson(statistics);
}

// The tab strip and its tabs.

void FeatureGrid::Start() {
  // Inactive tabs are included, so they count towards the strip's width just like the ones hidden
  // below.
  featureToggles = object().GetComponentsInChildren<FeatureToggle>(/*include_inactive=*/true);
  if (featureToggles.empty()) return DIradi::Log::Error(T::kNoFeatureToggles);
  const bool male = CharacterProfile::instance().sex == Sex::male;
  const std::vector<AssetType>& kinds = male ? maleTypes : femaleTypes;
  for (FeatureToggle* tab : featureToggles)
    if (std::find(kinds.begin(), kinds.end(), tab->bodyPart) == kinds.end()) tab->object().SetActive(false);
  auto* strip = object().GetComponent<engine::RectTransform>();
  auto* first = featureToggles.front()->object().GetComponent<engine::RectTransform>();
  if (!strip || !first) return;
  // Three tabs 100 wide give 100 × 3 + 50 × 2 = 400.
  const float width = StripWidth(first->rect().size.x, static_cast<int>(featureToggles.size()));
  strip->SetSize({width, strip->rect().size.y});
}

namespace {

/// The tabs' shared state, the running engine's.
struct TabState {
  // A reference, not a pointer, so it reads as empty once the tab is gone.
  engine::Ref<FeatureToggle> selected;
  engine::Event<> selectionUpdate;
};

}  // namespace

engine::Ref<FeatureToggle>& FeatureToggle::selectedFeature() { return engine::Engine::Current().Local<TabState>().selected; }

engine::Event<>& FeatureToggle::onSelectionUpdate() {
  return engine::Engine::Current().Local<TabState>().selectionUpdate;
}

// Without a toggle the tab logs and stays unconnected; a missing grid is logged too, but the tab
// still takes part in the selection.
void FeatureToggle::Start() {
  if (!toggle.get()) toggle = object().GetComponent<engine::Toggle>();
  if (!toggle.get()) DIradi::Log::Error(T::kNoToggle);
  if (!grid.get()) DIradi::Log::Error(T::kNoGrid);
  engine::Toggle* t = toggle.get();
  if (!t) return;
  // The callback holds this reference instead of `this`, so a call that comes after the tab's end
  // finds nothing and returns.
  engine::Ref<FeatureToggle> self(this);
  t->onValueChanged.Subscribe(*this, [self](bool isOn) {
    if (FeatureToggle* tab = self.get()) tab->OnValueChanged(isOn);
  });
  // A tab that starts switched on becomes the selected one without raising the event.
  if (t->isOn) selectedFeature() = self;
}

void FeatureToggle::OnDestroy() {
  // Clears the selection only when it is this tab's, so destroying another tab leaves it alone.
  if (selectedFeature().get() == this) selectedFeature() = {};
}

// Switching off hides the grid but keeps the selection until another tab comes on. Switching the
// same tab off and on again therefore raises no event.
void FeatureToggle::OnValueChanged(bool isOn) {
  SetActiveIfAny(grid, isOn);
  if (isOn && selectedFeature().get() != this) {
    // Stored before the event is raised, so listeners already read the new tab.
    selectedFeature() = engine::Ref<FeatureToggle>(this);
    onSelectionUpdate().Raise();
  }
}

// The debug top bar.

void FeatureItemDebugger::Describe(engine::Describer<FeatureItemDebugger>& d) {
  d.Field("sex", &FeatureItemDebugger::sex)
      .Field("featureSelection", &FeatureItemDebugger::featureSelection)
      .Field("clothesSelection", &FeatureItemDebugger::clothesSelection)
      .Field("featureSelectionAnchor", &FeatureItemDebugger::featureSelectionAnchor)
      .Field("clothesSelectionAnchor", &FeatureItemDebugger::clothesSelectionAnchor)
      .Message("OnOK", &FeatureItemDebugger::OnOK)
      .Message("OnBack", &FeatureItemDebugger::OnBack);
}

void FeatureItemDebugger::Start() {
  LogMissing(featureSelection, T::kNoFeatureSelection);
  LogMissing(clothesSelection, T::kNoClothesSelection);
  LogMissing(featureSelectionAnchor, T::kNoFeatureAnchor);
  LogMissing(clothesSelectionAnchor, T::kNoClothesAnchor);
  // Comes before the avatar is made, so that the profile holds this sex when the spawner runs.
  CharacterProfile::UpdateSex(sex);
  if (Character* avatar = CharacterSpawner::instance().CreateUser()) {
    PutUnder(&avatar->object(), featureSelectionAnchor);
    avatar->object().SetActive(true);
  }
}

// Goes by which panel is active, with no record of a current one. When the feature panel is
// missing or hidden, OK saves and leaves at once.
void FeatureItemDebugger::OnOK() {
  engine::Object* panel = featureSelection.get();
  if (panel && panel->activeSelf()) {
    SetActiveIfAny(featureSelection, false);
    SetActiveIfAny(clothesSelection, true);
    PutUnder(UserAvatar(), clothesSelectionAnchor);
    return;
  }
  CharacterProfile::instance().Save();
  HomeNative::_wantToBack();
}

// Only steps back from an active clothes panel; on the feature panel it does nothing, so this bar
// leaves by OK alone.
void FeatureItemDebugger::OnBack() {
  engine::Object* panel = clothesSelection.get();
  if (!panel || !panel->activeSelf()) return;
  SetActiveIfAny(clothesSelection, false);
  SetActiveIfAny(featureSelection, true);
  PutUnder(UserAvatar(), featureSelectionAnchor);
}

// Picks the sprite once; a later change of the profile's sex does not reach it. An object without
// an image is left as it is.
void ClothSelectBg::Start() {
  if (auto* image = object().GetComponent<engine::Image>())
    image->sprite = CharacterProfile::instance().sex == Sex::male ? BoyBg : GirlBg;
}

}  // namespace Velnari::Characters
