/*
 * Assembles the user's avatar under this component's object and steers it by text messages. Start
 * reads the description itself to learn which kinds it names, then hands the same path to the
 * CharacterManager, whose callback passes the finished avatar to Arrive. Heading and pose are kept
 * in members that Apply writes to the avatar, so they need no queue before it arrives; feature
 * entries wait in waiting_ and an idle's name in idle_ until Arrive replays them. A refused
 * message throws std::invalid_argument before any state changes.
 */
#include "avatar/assembly/character_preview.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "avatar/animation/character_animation_player.h"
#include "avatar/assembly/assemble_character.h"
#include "avatar/assembly/assembly_texts.h"
#include "avatar/assembly/character_manager.h"
#include "avatar/model/character_data.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/renderer_components.h"
#include "foundation/framework/json.h"
#include "foundation/host/home_native.h"
#include "foundation/util/file_utility.h"
#include "foundation/util/help.h"

namespace Velnari::Characters {
namespace {

/// The slots a bare avatar shows nothing in.
constexpr FeatureType kBareSlots[] = {FeatureType::top, FeatureType::bottom, FeatureType::shoe, FeatureType::socks};

constexpr glm::dvec3 kForwardAxis{0, 0, 1};
constexpr glm::dvec3 kHanging{0, -1, 0};

/// The kinds the description at `path` names; nothing when it does not read
/// or holds no feature list (the assembly reports it).
std::optional<std::set<int>> NamedKinds(const std::string& path) {
  const std::string text = Utils::FileUtility::ReadText(path);
  if (text.empty()) return std::nullopt;
  try {
    const CharacterData data = CharacterData::FromJson(text);
    // Nothing and an empty set mean different things to Start: nothing leaves the template dressed
    // as it is, while a list without entries gives an empty set, which counts as bare and without
    // glasses.
    if (!data.hasFeatureList) return std::nullopt;
    std::set<int> kinds;
    for (const FeatureData& feature : data.feature) kinds.insert(feature.type);
    return kinds;
  } catch (const DIradi::JsonError&) {
    return std::nullopt;
  }
}

bool NamesAny(const std::set<int>& kinds, std::initializer_list<FeatureType> wanted) {
  for (FeatureType type : wanted)
    if (kinds.contains(static_cast<int>(type))) return true;
  return false;
}

// Only the renderer is switched off, the slot itself stays; a slot without an updater or a
// renderer is passed over.
void Hide(::AssembleCharacter& slots, FeatureType type) {
  if (FeatureUpdater* updater = slots.GetFeatureUpdater(type))
    if (engine::MeshRenderer* renderer = updater->mMeshRenderer()) renderer->SetEnabled(false);
}

/// Hides what the template wears and lets the body out from under it.
void Undress(Character& character) {
  auto* slots = character.object().GetComponent<::AssembleCharacter>();
  if (!slots) return;
  for (FeatureType type : kBareSlots) Hide(*slots, type);
  // Every blend shape of the body goes to weight 0, whichever garment it serves.
  if (engine::SkinnedMeshRenderer* body = character.body.get())
    for (std::size_t shape = 0; shape < body->blendShapeWeights().size(); ++shape) body->SetBlendShapeWeight(shape, 0);
}

double DegreesOf(const std::string& text) {
  double degrees = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, degrees);
  // The whole text must be a finite number: "90" passes, "90deg" stops short of the end, and "inf"
  // or "nan" parse but fail the last test.
  if (error != std::errc() || stop != end || !std::isfinite(degrees))
    throw std::invalid_argument(fmt::format(AssemblyText::kPreviewTurn, text));
  return degrees;
}

}  // namespace

void CharacterPreview::Describe(engine::Describer<CharacterPreview>& d) {
  d.Message("Turn", &CharacterPreview::Turn)
      .Message("Pose", &CharacterPreview::Pose)
      .Message("ChangeFeatureWithJson", &CharacterPreview::ChangeFeatureWithJson)
      .Message("Frame", &CharacterPreview::Frame)
      .Message("Play", &CharacterPreview::Play);
}

void CharacterPreview::Start() {
  engine::Ref<CharacterPreview> self(this);
  const std::string path = Help::GetCharacterJsonWithType("0");
  const std::optional<std::set<int>> kinds = NamedKinds(path);
  // With kinds holding only glass, bare is true and no_glasses is false.
  const bool bare = kinds && !NamesAny(*kinds, {FeatureType::suit, FeatureType::top, FeatureType::bottom, FeatureType::shoe});
  const bool no_glasses = kinds && !NamesAny(*kinds, {FeatureType::glass});
  // The callback holds a handle to this component, since the assembly may finish after the
  // component is gone; it then leaves without reporting to the host.
  CharacterManager::instance().AssembleCharacter(path, CharacterType::NoSplit, [self, bare, no_glasses](engine::Ref<Character> character) {
    if (!self || !character) return;
    self->Arrive(*character, bare, no_glasses);
    // The host is told last, once the avatar has its pose, its waiting features and its idle.
    HomeNative::_unityAssembleCharacterFinish(kSceneName);
  });
}

void CharacterPreview::Arrive(Character& character, bool bare, bool no_glasses) {
  // Set first, because Apply, Wear and Play below all work on avatar_.
  avatar_ = engine::Ref<Character>(&character);
  character.object().SetParent(&object(), /*keep_world_pose=*/false);
  character.SetLocalPosition({0, 0, 0});
  character.SetSpringBoneEnable(true);
  if (bare) Undress(character);
  if (auto* slots = character.object().GetComponent<::AssembleCharacter>(); slots && no_glasses)
    Hide(*slots, FeatureType::glass);
  // Must come before Apply: it records the bones' present rotations as the rest pose, and Apply
  // may then turn them to the reach pose.
  FindLimbs(character);
  Apply();
  // The exchange empties the member before the loop, so each entry is put on once, in the order it
  // came.
  for (const FeatureData& feature : std::exchange(waiting_, {})) Wear(feature);
  if (!idle_.empty()) Play(std::exchange(idle_, {}));
}

void CharacterPreview::Play(const std::string& operation) {
  // The name is looked up before the avatar is checked, so an unknown one is refused at once and
  // never stored.
  const CharacterAnimationPlayer::IdleOperation idle = CharacterAnimationPlayer::FindIdle(operation);
  if (!idle) throw std::invalid_argument(fmt::format(AssemblyText::kPreviewPlay, operation));
  if (!avatar_) {
    // Only one idle is held: a later request before arrival replaces the earlier one.
    idle_ = operation;
    return;
  }
  if (CharacterAnimationPlayer* player = avatar_->animationPlayer.get()) (player->*idle)(nullptr);
}

void CharacterPreview::Turn(const std::string& degrees) {
  // DegreesOf throws before the assignment, so a refused text keeps the old heading.
  heading_ = DegreesOf(degrees);
  Apply();
}

void CharacterPreview::Pose(const std::string& pose) {
  if (pose != "rest" && pose != "reach")
    throw std::invalid_argument(fmt::format(AssemblyText::kPreviewPose, pose));
  reach_ = pose == "reach";
  Apply();
}

void CharacterPreview::ChangeFeatureWithJson(const std::string& featureJson) {
  FeatureData feature;
  try {
    // An empty text takes the same way out as an unreadable one, through the catch below.
    if (featureJson.empty()) throw DIradi::JsonError("empty");
    feature = DIradi::Json::ToObject<FeatureData>(featureJson);
  } catch (const DIradi::JsonError&) {
    throw std::invalid_argument(fmt::format(AssemblyText::kPreviewFeature, featureJson));
  }
  if (avatar_)
    Wear(feature);
  else
    waiting_.push_back(std::move(feature));
}

void CharacterPreview::Wear(const FeatureData& feature) {
  // Needs the avatar: the callers come here only once avatar_ is set.
  CharacterManager::instance().UpdateCharacterSkin(avatar_.get(), feature, /*bMeMoji=*/false);
}

void CharacterPreview::Frame(const std::string& name) {
  engine::Engine& engine = engine::Engine::Current();
  engine::Object* shot = engine.FindObject(name);
  engine::Camera* camera = engine.FindObjectOfType<engine::Camera>();
  if (!shot || !camera) throw std::invalid_argument(fmt::format(AssemblyText::kPreviewFrame, name));
  engine::Transform& place = camera->object().transform();
  // The place is copied once; the camera does not follow the shot object if that moves later.
  place.SetPosition(shot->transform().position());
  place.SetRotation(shot->transform().rotation());
}

void CharacterPreview::FindLimbs(Character& character) {
  limbs_.clear();
  struct Kind {
    const char* bone;
    const char* child;  // the next bone down the limb, which gives its direction
    bool arm;
  };
  static constexpr Kind kKinds[] = {{"UpperArm", "LowerArm", true}, {"UpperLeg", "LowerLeg", false}};
  for (const char* side : {"Left", "Right"}) {
    // The avatar faces +z, so its left is -x: turning its limbs out there is a negative turn about the forward axis.
    const double outwards = std::string_view(side) == "Left" ? -1 : 1;
    for (const Kind& kind : kKinds) {
      engine::Object* bone = character.object().FindInSubtree(std::string(side) + kind.bone);
      if (!bone) continue;
      Limb limb{engine::Ref<engine::Object>(bone), bone->transform().localRotation(), {1, 0, 0, 0}};
      double turn = glm::radians(kReachLegDegrees);
      if (kind.arm) {
        // Up to the reach angle from where the arm hangs in the rest pose.
        engine::Object* child = bone->FindChild(std::string(side) + kind.child);
        if (!child) continue;
        // The child's local position, turned by the bone's rest rotation, is the arm's direction
        // in the space of the bone's parent, the same space the local rotation is written in.
        const glm::dvec3 along = glm::normalize(limb.rest * child->transform().localPosition());
        // An arm held out level is 90 degrees from hanging, so the turn is 65 - 90 = -25 and
        // lowers it; an arm that hangs gets the full 65. The clamp keeps a dot product rounded
        // past 1 from making acos return NaN.
        turn = glm::radians(kReachArmDegrees) - std::acos(glm::clamp(glm::dot(along, kHanging), -1.0, 1.0));
      }
      // Multiplying from the left turns the limb about the parent's axis after its rest rotation;
      // the other order would turn it about the bone's own axis.
      limb.reach = glm::angleAxis(outwards * turn, kForwardAxis) * limb.rest;
      limbs_.push_back(limb);
    }
  }
}

void CharacterPreview::Apply() {
  Character* character = avatar_.get();
  if (!character) return;
  // A positive yaw turns the face (+z) towards +x, the avatar's right; the heading runs the other way.
  character->transform().SetLocalEulerAngles({0, -heading_, 0});
  // Both rotations are stored whole and not added up, so switching poses any number of times
  // brings back the exact rest pose.
  for (const Limb& limb : limbs_)
    if (engine::Object* bone = limb.bone.get()) bone->transform().SetLocalRotation(reach_ ? limb.reach : limb.rest);
}

}  // namespace Velnari::Characters
