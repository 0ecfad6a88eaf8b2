/*
 * Assembles an avatar for an editor scene and applies feature, colour and view messages to it.
 * Messages that come before the avatar exists are parsed at once, queued in kept_ and replayed by
 * HandleAssembleFinish through the same steps that live ones take. Wear and Colour share landing_,
 * keyed by feature type, so that a colour sent while an item is on its way waits for that item.
 * The second half is a panel whose fixed button table is turned into the same JSON text, so a
 * press takes the full route through parsing and queueing.
 */
#include "avatar/editor/character_setup.h"

#include <algorithm>
#include <regex>
#include <utility>

#include <fmt/format.h>

#include "avatar/assembly/character_manager.h"
#include "avatar/editor/character_setup_texts.h"
#include "avatar/model/feature_type.h"
#include "engine/animation/tween_targets.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "foundation/framework/json.h"
#include "foundation/shell/home.h"
#include "foundation/util/help.h"

namespace Velnari::Characters {
namespace {

namespace T = CharacterSetupText;

engine::Console& Console() { return engine::Engine::Current().console(); }

/// A failure the host hears of: on the console and, once, as `_unityLogError`.
void Report(const std::string& console, const std::string& host) {
  Console().Error(console);
  Help::NativeLogError(host);
}

// Returns a pointer into the static view table, so it stays valid after the call, or null for a
// code the table lacks.
const CharacterSetup::View* FindView(const std::string& code) {
  for (const CharacterSetup::View& view : CharacterSetup::kViews)
    if (code == view.code) return &view;
  return nullptr;
}

}  // namespace

void CharacterSetup::Describe(engine::Describer<CharacterSetup>& d) {
  d.Field("cameraTf", &CharacterSetup::cameraTf)
      .Message("ChangeFeatureWithJson", &CharacterSetup::ChangeFeatureWithJson)
      .Message("ChangeFeatureColorJson", &CharacterSetup::ChangeFeatureColorJson)
      .Message("ChangeFeatureView", &CharacterSetup::ChangeFeatureView);
}

void CharacterSetup::Start() {
  // The tag is set before any view message comes and matches kViews[0], the view whose root
  // position HandleAssembleFinish applies.
  Home::instance().myhomePlayAnimTag = kViews[0].tag;
  // Without this child the reference stays empty: the avatar is then parented to this component's
  // own object, and root moves do nothing.
  if (engine::Object* root = object().FindChild(kRootName)) _characterRootRf = engine::Ref<engine::Object>(root);
  const std::string path = Help::GetCharacterJsonWithType("0");
  Console().Debug(fmt::format(T::kStart, path));
  InitCharacter(path);
}

void CharacterSetup::InitCharacter(const std::string& jsonPath) {
  if (jsonPath.empty()) return Report(T::kNoPath, T::kNoPath);
  // Assembly may end after this component is gone, so the callback holds a Ref and tests it
  // instead of using a bare this.
  engine::Ref<CharacterSetup> self(this);
  CharacterManager::instance().AssembleCharacter(jsonPath, CharacterType::NoSplit,
                                                 [self](engine::Ref<Character> character) {
                                                   if (self) self->HandleAssembleFinish(std::move(character));
                                                 });
}

// A null character leaves _selfCharacter empty and kept_ untouched, so later messages go on being
// queued rather than applied.
void CharacterSetup::HandleAssembleFinish(engine::Ref<Character> character) {
  Console().Debug(T::kFinished);
  if (!character) return;
  // Must be set before the replay below: Wear returns early without an avatar, and
  // ChangeFeatureView would queue its message again.
  _selfCharacter = character;
  engine::Object* root = _characterRootRf.get();
  // The world pose kept here is overwritten by the local position, angles and scale set next, so
  // the avatar ends at the parent's origin, turned half round.
  character->object().SetParent(root ? root : &object(), /*keep_world_pose=*/true);
  character->transform().SetLocalPosition({0, 0, 0});
  character->transform().SetLocalEulerAngles({0, 180, 0});
  character->transform().SetLocalScale({1, 1, 1});
  character->SetSpringBoneEnable(true);
  character->object().SetActive(true);
  SetCharacterRootPosition(kViews[0].rootPosition, 0);
  StartRoutine(ShowWhenSettled());
  // The queue is emptied before the loop runs, so a message queued during the replay would go into
  // a fresh vector and not disturb this iteration.
  for (Kept& kept : std::exchange(kept_, {})) {
    // Features and colours were already checked by Read, so they skip the message methods. A view
    // was stored as its code alone and has to be looked up again.
    switch (kept.method) {
      case Method::feature: Wear(kept.data); break;
      case Method::colour: Colour(kept.data); break;
      case Method::view: ChangeFeatureView(kept.data.name); break;
    }
  }
}

// Polls once a frame. The condition is tested before the first wait, so assets already reported
// cost no extra frame here.
engine::Routine CharacterSetup::ShowWhenSettled() {
  // The host hears that the scene is shown after it heard that its assets settled.
  while (!Home::instance().CurrentSceneAssetsReported()) co_await engine::NextFrame{};
  Home::instance().ShowCurrentSceneSuccess();
}

// Empty text, a JSON error and an unknown type all end as an empty optional with a single report,
// so callers need only return. Exceptions other than JsonError pass through.
std::optional<FeatureData> CharacterSetup::Read(const std::string& text, const char* error) const {
  std::optional<FeatureData> feature;
  try {
    if (!text.empty()) feature = DIradi::Json::ToObject<FeatureData>(text);
  } catch (const DIradi::JsonError&) {
    feature.reset();
  }
  // A number that is no kind would reach slot 0 and recolour the body alone.
  if (feature && !FindFeature(static_cast<FeatureType>(feature->type))) feature.reset();
  if (!feature) Report(error, fmt::format(T::kRefusedHost, error, text));
  return feature;
}

void CharacterSetup::Keep(Kept kept) {
  // The latest of each method and feature type stands, in the place it came.
  std::erase_if(kept_, [&kept](const Kept& old) {
    // A view matches any queued view whatever its type field, so at most one is held. A feature
    // and a colour of the same type don't replace each other.
    return old.method == kept.method && (kept.method == Method::view || old.data.type == kept.data.type);
  });
  Console().Debug(fmt::format(T::kKept, kept.method == Method::view ? kept.data.name : std::to_string(kept.data.type)));
  // A repeated message moves to the back: feature 102, colour 102, feature 102 leaves colour 102
  // and then feature 102, so the newest item is applied last with its own colour. The move comes
  // after the log line, which still reads the entry.
  kept_.push_back(std::move(kept));
}

// The entry is checked before it can be queued, so a bad one is reported when it arrives and can't
// push out a good one waiting with the same type.
void CharacterSetup::ChangeFeatureWithJson(const std::string& featureJson) {
  Console().Debug(fmt::format(T::kFeature, featureJson));
  std::optional<FeatureData> feature = Read(featureJson, T::kFeatureError);
  if (!feature) return;
  if (_selfCharacter)
    Wear(*feature);
  else
    Keep({Method::feature, std::move(*feature)});
}

void CharacterSetup::ChangeFeatureColorJson(const std::string& featureColorJson) {
  Console().Debug(fmt::format(T::kColor, featureColorJson));
  std::optional<FeatureData> feature = Read(featureColorJson, T::kColorError);
  if (!feature) return;
  if (_selfCharacter)
    Colour(*feature);
  else
    Keep({Method::colour, std::move(*feature)});
}

// Starts an item change and opens a landing for its type, which Landed closes either from the
// manager's callback or from the frame limit in WatchLanding.
void CharacterSetup::Wear(const FeatureData& feature) {
  Character* avatar = _selfCharacter.get();
  if (!avatar) return;
  // Serials are shared by all types and grow with each call, so a callback can tell whether its
  // item is still the latest of its type.
  const int serial = ++serial_;
  const int type = feature.type;
  // Recorded before the update because the callback may run inside that call. Overwriting an older
  // landing also drops the colour held for it, since the new entry brings its own.
  landing_[type] = Landing{serial, std::nullopt};
  engine::Ref<CharacterSetup> self(this);
  CharacterManager::instance().UpdateCharacterSkin(avatar, feature, /*bMeMoji=*/false, [self, type, serial] {
    if (self) self->Landed(type, serial);
  });
  // If the callback has already run, the landing is gone and there is nothing to watch.
  if (landing_.contains(type)) StartRoutine(WatchLanding(type, serial));
}

// Ends a landing only if it is still the current one. If type 102 is worn as serial 5 and then as
// 6, the callback for 5 finds 6 and does nothing, while the one for 6 closes it.
void CharacterSetup::Landed(int type, int serial) {
  auto found = landing_.find(type);
  if (found == landing_.end() || found->second.serial != serial) return;
  std::optional<FeatureData> later = std::move(found->second.later);
  // The landing has to go before Colour is called, or Colour would find it and hold the same
  // colour again.
  landing_.erase(found);
  if (later) Colour(*later);
}

engine::Routine CharacterSetup::WatchLanding(int type, int serial) {
  // With a limit of 2 this resumes after two frames. If the item has landed by then, or a newer
  // one took its place, the serial check in Landed makes the call harmless.
  for (int frame = 0; frame < kLandingFrames; ++frame) co_await engine::NextFrame{};
  // Never called back: the item failed and the one before it stays, which
  // takes a colour that came meanwhile.
  Landed(type, serial);
}

// While an item of this type is landing the colour is only stored, and a second one replaces the
// first, so just the last is put on.
void CharacterSetup::Colour(const FeatureData& feature) {
  if (auto found = landing_.find(feature.type); found != landing_.end()) {
    found->second.later = feature;
    return;
  }
  CharacterManager::instance().UpdateCharacterFeatureColor(_selfCharacter.get(), feature, /*bMeMoji=*/false);
}

// A known code is queued until there is an avatar. An unknown one is never queued and falls
// through to the tag line, which then shows the tag unchanged.
void CharacterSetup::ChangeFeatureView(const std::string& type) {
  Console().Debug(fmt::format(T::kView, type));
  const View* view = FindView(type);
  if (view && !_selfCharacter) return Keep({Method::view, FeatureData{.name = type}});
  if (view) Show(*view);
  Console().Error(fmt::format(T::kViewTag, Home::instance().myhomePlayAnimTag));
}

// Root and camera tween over the same time and so arrive together. The tag changes at once, not
// when the tween ends, and an empty camera reference leaves just the root moving.
void CharacterSetup::Show(const View& view) {
  SetCharacterRootPosition(view.rootPosition, kViewSeconds);
  if (engine::Object* camera = cameraTf.get()) {
    engine::KillTweens(*camera);
    engine::RotateLocalTo(*camera, view.cameraAngles, kViewSeconds);
  }
  Home::instance().myhomePlayAnimTag = view.tag;
}

// The second argument is the length of the tween, not a wait before it.
void CharacterSetup::SetCharacterRootPosition(const glm::dvec3& targetPos, double delayTime) {
  engine::Object* root = _characterRootRf.get();
  if (!root) return;
  // A new view takes over from one still under way rather than racing it.
  engine::KillTweens(*root);
  engine::MoveLocalTo(*root, targetPos, delayTime);
}

}  // namespace Velnari::Characters

namespace Velnari::Characters {
namespace {

constexpr const char* kWhite = "HSB(1.000, 1.000, 1.000, 1.000)";
constexpr const char* kTeal = "HSB(0.568, 0.500, 0.500, 1.000)";
/// The colour-group pattern the panel checks when it starts.
constexpr const char* kColourGroupSample = "HSB(0.392, 0.271, 0.188), HSB(0.33,0.300,0.111)";

}  // namespace

// Built once on first use and never changed, so references to its rows stay valid. Press takes the
// first row with a matching name, so names must be unique, while types may repeat, as 102 does for
// three hair buttons.
const std::vector<UTCharacter::Button>& UTCharacter::Buttons() {
  static const std::vector<Button> kButtons = {
      {"ChangeSkinColor", false, 101, "", nullptr, "HSB(255.000, 0.500, 0.100, 1.000)"},
      {"ChangeHair", false, 102, "g_hair_a008", "android/female/haircut/", kWhite},
      {"ChangeHair1", false, 102, "g_hair_a007", "android/female/haircut/", kWhite},
      {"ChangeHair2", false, 102, "g_hair_a009", "android/female/haircut/", kWhite},
      {"ChangeHead", false, 103, "g_head_e", "android/female/head/", "HSB(0.000, 0.000, 1.000, 1.000)"},
      {"ChangeEyeBrow", false, 104, "g_eyebrow_a002", "android/female/eyebrow/", kWhite},
      {"ChangeEyeShape", false, 105, "g_eyep_d", "android/female/eyeshape/", ""},
      {"ChangeEyeShape1", false, 105, "g_eyep_f", "android/female/eyeshape/", ""},
      {"ChangeEyeShape2", false, 105, "g_eyep_g", "android/female/eyeshape/", ""},
      {"ChangeEyelid", false, 106, "g_eyelid_a002", "android/female/eyelid/", kWhite},
      {"ChangeEyeball", false, 107, "g_eyes_a002", "android/female/eyeball/", "HSB(355, 0.500, 0.500)"},
      {"ChangeBeard", false, 108, "g_eyeball_001", "GIRL/", kTeal},
      {"ChangeMouth", true, 109, "g_mouth_a001", "android/female/mouth/", "HSB(300, 0.100, 0.800, 1.000)"},
      {"ChangeGlass", false, 110, "g_glasses_a003", "android/female/glass/", kTeal},
      {"ChangeEarrings", false, 111, "g_earrings_a015", "android/female/earrings/", kTeal},
      {"ChangeFreckle", false, 112, "g_headfreckle_a005", "android/female/freckle/", kWhite},
      {"ChangeEyeTattoo", false, 113, "eyetattoo", "android/female/tattoo/", kWhite},
      {"ChangeEyeShadow", false, 201, "g_eyeshadow_a002", "android/female/eyeshadow/", "HSB(255.000, 1.000, 1.000)"},
      {"ChangeEyeLash", false, 202, "g_eyelash_a001", "android/female/eyelash/", "HSB(1.000, 0.000, 0.000, 1.000)"},
      {"ChangeEyeliner", false, 203, "g_eyeliner_a005", "android/female/eyeliner/", "HSB(1.000, 0.000, 0.000, 1.000)"},
      {"ChangeBlusher", false, 204, "g_eyeliner_001", "android/female/eyeliner/g_eyeliner_001",
       "HSB(1.000, 0.000, 0.000, 1.000)"},
      {"ChangeSuit", false, 301, "g_suit", "android/female/suit/", "HSB(1.000, 0.000, 0.000, 1.000)"},
      {"ChangeSuitTop", false, 302, "g_tops_a009", "android/female/top/", kWhite},
      {"ChangeSuitBottom", false, 303, "g_bottoms_a052", "android/female/bottom/", kWhite},
      {"ChangeSuitBottom1", false, 303, "g_bottoms_a059", "android/female/bottom/", kWhite},
      {"ChangeSuitBottom2", false, 303, "g_bottoms_a125", "android/female/bottom/", kWhite},
      {"ChangeSock", false, 304, "g_socks_002", "android/female/socks/", kWhite},
      {"ChangeShoe", false, 305, "g_shoes_a083_highheel", "android/female/shoe/", kWhite},
      {"ChangeHeadWear", false, 306, "g_headwear_a006", "android/female/headwear/", kWhite},
      {"ChangeBodyTattoo", false, 307, "g_bodytattoo_001", "android/female/bodytattoo/", kWhite},
      {"ChangeHairColor", false, 114, "g_bodytattoo_001", "android/female/bodytattoo/",
       "HSB(255.000, 0.200, 0.800, 1.000), HSB(356.000, 0.5000, 0.200, 1.000)"},
  };
  return kButtons;
}

// A row with a null folder sends an empty path; adding the null pointer to a string would be
// undefined behaviour.
std::string UTCharacter::Entry(const Button& press, const std::string& folder) {
  // The relaxed form the host's own tools write: single quotes, and path's
  // name bare.
  const std::string path = press.folder ? folder + press.folder : "";
  // Doubled braces print as single ones. With folder "/t/", ChangeHair2 gives type 102, name
  // g_hair_a009 and path /t/android/female/haircut/.
  return fmt::format("{{'type':{}, 'name':'{}', path:'{}', 'color':'{}'}}", press.type, press.name, path, press.color);
}

void UTCharacter::Describe(engine::Describer<UTCharacter>& d) {
  d.Field("characterSetup", &UTCharacter::characterSetup).Field("testFolder", &UTCharacter::testFolder);
  for (const Button& press : Buttons()) {
    // Copied into a string that the lambda owns, so the registered call doesn't depend on the loop
    // variable. A new table row gets its operation here without further code.
    const std::string button = press.button;
    d.Call(button, [button](UTCharacter& panel) { panel.Press(button); });
  }
  d.Message("ChangeView", &UTCharacter::ChangeView).Message("GenerateJson", &UTCharacter::GenerateJson);
}

void UTCharacter::Start() {
  // The lazy match stops at the first closing bracket, so the sample yields two groups; a greedy
  // one would swallow both as one.
  const std::regex group(R"(HSB\((.*?)\))");
  const std::string sample = kColourGroupSample;
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(sample.begin(), sample.end(), group); it != std::sregex_iterator(); ++it)
    found.push_back(it->str());
  // Pads with empty strings so that indexes 0 and 1 exist even if fewer groups match.
  found.resize(std::max<std::size_t>(found.size(), 2));
  Console().Debug(fmt::format(CharacterSetupText::kColourGroups, found[0], found[1]));
}

void UTCharacter::Press(const std::string& button) {
  CharacterSetup& setup = *characterSetup;
  const auto& presses = Buttons();
  const auto press = std::ranges::find_if(presses, [&button](const Button& p) { return button == p.button; });
  if (press == presses.end()) return;
  std::string folder = testFolder;
  // A relative folder is placed under the packaged data: "test/" with data at "/data" becomes
  // "/data/test/". The closing slash must already be there, because Entry joins the parts without
  // adding one. An empty folder stays empty.
  if (!folder.empty() && folder.front() != '/')
    folder = engine::Engine::Current().settings().packaged_data.string() + "/" + folder;
  const std::string entry = Entry(*press, folder);
  if (press->colourOnly)
    setup.ChangeFeatureColorJson(entry);
  else
    setup.ChangeFeatureWithJson(entry);
}

// Alternates between the two views, with "0" on the first press because _flag starts false.
void UTCharacter::ChangeView() {
  CharacterSetup& setup = *characterSetup;
  setup.ChangeFeatureView(_flag ? "1" : "0");
  _flag = !_flag;
}

}  // namespace Velnari::Characters
