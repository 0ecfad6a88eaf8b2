#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "avatar/model/character.h"
#include "avatar/model/character_data.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace Velnari::Characters {

/// Shows the user's avatar on its object: when it starts it assembles the
/// description the host names as the user's ("0"), puts the avatar at its
/// own origin facing its own +z, as every template does (a scene turns the
/// object by (0, 180, 0) to face a camera on -z), and reports
/// `_unityAssembleCharacterFinish("AvatarPreview")`. A description that
/// names no garment (no suit, top, bottom or shoes) shows the avatar bare:
/// the template's own garments and socks are hidden and the body's garment
/// shapes let go; one that names no glasses shows the face without the
/// template's glasses. For previews and tests of the assembly; no scene of the
/// app carries it.
///
/// Host messages, for pictures from every side; each may come before the
/// avatar has arrived, which then takes it on arrival:
/// - `Turn(degrees)`: the avatar's heading about its vertical axis, from
///   facing along the object's +z (0). Positive turns its face to its own
///   left, the right of a camera it faces, so 90 shows that camera its right
///   side. A text that is not a number is refused (logged) and changes
///   nothing.
/// - `Pose("rest" | "reach")`: "rest" is the template's own pose; "reach"
///   raises both arms to 65 degrees from hanging and spreads each leg 15
///   degrees out from where it stands, by turning the UpperArm and UpperLeg
///   bones, which every skinned part follows. Another name is refused.
/// - `ChangeFeatureWithJson(entry)`: one description entry (JSON, as the
///   description's "feature" list holds them) put on the avatar with its
///   colour, as the editor changes one feature. Entries that come before the
///   avatar are put on in the order they came. An empty or unreadable entry
///   is refused.
/// - `Frame(name)`: the scene's camera takes the place and heading of the
///   scene object `name`, so one scene holds several shots (a close-up, the
///   whole avatar). A name no object of the scene has is refused.
/// - `Play(operation)`: the avatar plays one of its seven idles from its
///   start, named by the animation player's operation that plays it
///   ("PlayDefaultBreathAnim", "PlayDefalutRecMsgAnim", ...). Another name
///   is refused.
class CharacterPreview : public engine::Component {
 public:
  static constexpr const char* kSceneName = "AvatarPreview";
  /// The reach pose: the arms' angle from hanging straight down, and how far
  /// each leg turns out.
  static constexpr double kReachArmDegrees = 65;
  static constexpr double kReachLegDegrees = 15;

  Character* avatar() const { return avatar_.get(); }

  void Turn(const std::string& degrees);
  void Pose(const std::string& pose);
  void ChangeFeatureWithJson(const std::string& featureJson);
  void Frame(const std::string& name);
  void Play(const std::string& operation);

  static void Describe(engine::Describer<CharacterPreview>& d);

 protected:
  void Start() override;

 private:
  /// A limb bone, its rest rotation and the turn that "reach" adds to it.
  struct Limb {
    engine::Ref<engine::Object> bone;
    glm::dquat rest{1, 0, 0, 0};
    glm::dquat reach{1, 0, 0, 0};
  };

  void Arrive(Character& character, bool bare, bool no_glasses);
  void FindLimbs(Character& character);
  void Apply();

  void Wear(const FeatureData& feature);

  engine::Ref<Character> avatar_;
  std::vector<FeatureData> waiting_;  // entries that came before the avatar
  std::vector<Limb> limbs_;
  double heading_ = 0;
  bool reach_ = false;
  std::string idle_;  // the operation of the idle to play, when asked before the avatar came
};

}  // namespace Velnari::Characters
