// The preview's host messages, which pictures of the avatar from every side
// and in motion rely on: Turn, Pose, ChangeFeatureWithJson and Frame, sent
// before and after the avatar arrives, and the arguments they refuse.

#include <cmath>

#include <gmock/gmock.h>
#include <velnari_host_plugin.h>

#include "avatar/assembly/avatar_fixture.h"
#include "avatar/assembly/character_preview.h"
#include "engine/core/object.h"
#include "engine/render/renderer_components.h"

namespace velnari_test {
namespace {

using namespace Velnari::Characters;
using testing::Contains;
using testing::HasSubstr;

constexpr double kRestArmDegrees = 38;  // the kit's A pose: 52 degrees below the horizontal
// One tolerance serves degrees, the components of unit vectors and scene distances alike; it only
// has to absorb rounding in the trigonometry.
constexpr double kTolerance = 1e-6;

// Adds limbs to the template of the manager and answers the host's request for a character with a
// bare description, so a test only has to create a CharacterPreview and step frames to get an
// avatar.
class Preview : public AvatarTest {
 protected:
  // The limbs go on the template before any preview exists, because the avatars are assembled from
  // it. The template must have a "Root" object, as the result of the lookup is dereferenced
  // unchecked.
  Preview() {
    // Limbs laid out as the kit's skeleton in the engine: facing +z, the avatar's left at -x, no bone turned.
    engine::Object& root = *Manager().newFemaleTemplate.get()->root().FindChild("Root");
    // Sine goes sideways and cosine down because the angle is measured from hanging: at 38 degrees
    // the lower arm sits about 0.123 out and 0.158 below the upper one.
    const double arm = glm::radians(kRestArmDegrees);
    for (double side : {-1.0, 1.0}) {
      const char* name = side < 0 ? "Left" : "Right";
      AddLimb(root, std::string(name) + "UpperArm", {side * 0.1, 0.7, 0}, std::string(name) + "LowerArm",
              {side * 0.2 * std::sin(arm), -0.2 * std::cos(arm), 0});
      AddLimb(root, std::string(name) + "UpperLeg", {side * 0.05, 0.4, 0}, std::string(name) + "LowerLeg",
              {side * 0.01, -0.2, 0});
    }
    vhp_set_answer("_unityGetCharacterJson", "0",
                   WriteDescription("bare.json", R"({"gender": 0, "custom": 0, "feature": []})").c_str());
  }

  static void AddLimb(engine::Object& parent, const std::string& bone, glm::dvec3 at, const std::string& child,
                      glm::dvec3 along) {
    engine::Object& upper = parent.AddChild(engine::Object::CreateDetached(bone));
    upper.transform().SetLocalPosition(at);
    upper.AddChild(engine::Object::CreateDetached(child)).transform().SetLocalPosition(along);
  }

  /// How a limb points in the avatar's space: degrees from hanging straight
  /// down, negative when it leans in past the vertical.
  static double LimbDegrees(Character& avatar, const std::string& bone, const std::string& child) {
    engine::Object& upper = *avatar.object().FindInSubtree(bone);
    // Turning the child's offset by the upper bone's own rotation gives the limb's direction in
    // the space of that bone's parent. This equals the avatar's space only while the objects in
    // between are unturned.
    const glm::dvec3 along =
        glm::normalize(upper.transform().localRotation() * upper.FindChild(child)->transform().localPosition());
    // The left limbs lie at -x, so x is negated for them and both sides count outwards as
    // positive.
    const double outwards = bone.starts_with("Left") ? -along.x : along.x;
    // The arc cosine alone cannot tell outwards from inwards, so the sign comes from the sideways
    // part.
    return std::copysign(glm::degrees(std::acos(-along.y)), outwards);
  }

  /// Where the avatar's face points, in its parent's space.
  static glm::dvec3 Facing(Character& avatar) { return avatar.transform().localRotation() * glm::dvec3(0, 0, 1); }

  // The arms are given as an absolute angle from hanging, the legs as an addition to their rest
  // angle, so 0 for the legs means unmoved.
  void ExpectPose(Character& avatar, double arms, double legs_out) {
    // The constructor sets the lower leg 0.01 out and 0.2 down, which is about 2.86 degrees at
    // rest.
    const double rest_leg = glm::degrees(std::atan2(0.01, 0.2));
    for (const std::string side : {"Left", "Right"}) {
      EXPECT_NEAR(LimbDegrees(avatar, side + "UpperArm", side + "LowerArm"), arms, kTolerance) << side;
      EXPECT_NEAR(LimbDegrees(avatar, side + "UpperLeg", side + "LowerLeg"), rest_leg + legs_out, kTolerance) << side;
    }
  }

  void ExpectFacing(Character& avatar, glm::dvec3 expected) {
    const glm::dvec3 facing = Facing(avatar);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(facing[i], expected[i], kTolerance) << "axis " << i;
  }
};

TEST_F(Preview, TurnsAndPosesTheAvatarWhenAskedBeforeOrAfterItArrives) {
  engine::Object::Create("Preview").AddComponent<CharacterPreview>();
  engine().SendMessage("Preview", "Turn", "90");
  engine().SendMessage("Preview", "Pose", "reach");
  auto& preview = *engine().FindObject("Preview")->GetComponent<CharacterPreview>();
  // Both messages above went out before any frame had run, so the preview has to keep them until
  // the avatar is assembled in these frames.
  Frames(4);
  ASSERT_TRUE(preview.avatar());
  Character& avatar = *preview.avatar();

  ExpectFacing(avatar, {-1, 0, 0});  // its own left, -x
  ExpectPose(avatar, CharacterPreview::kReachArmDegrees, CharacterPreview::kReachLegDegrees);

  // A turn replaces the one before: -45 gives a facing of +x and +z, whereas adding it to the
  // earlier 90 would give 45 and a negative x. No frame is stepped before the checks, so both
  // messages must act at once.
  engine().SendMessage("Preview", "Turn", "-45");
  engine().SendMessage("Preview", "Pose", "rest");
  ExpectFacing(avatar, {std::sqrt(0.5), 0, std::sqrt(0.5)});
  ExpectPose(avatar, kRestArmDegrees, 0);

  // Refused arguments are logged and change nothing.
  for (const char* turn : {"left", "90deg", "", "nan"}) engine().SendMessage("Preview", "Turn", turn);
  engine().SendMessage("Preview", "Pose", "jump");
  ExpectFacing(avatar, {std::sqrt(0.5), 0, std::sqrt(0.5)});
  ExpectPose(avatar, kRestArmDegrees, 0);
  // A number followed by other text is refused as a whole, not read as 90.
  EXPECT_THAT(engine().console().lines(), Contains(HasSubstr("not \"90deg\"")));
  EXPECT_THAT(engine().console().lines(), Contains(HasSubstr("Pose takes \"rest\" or \"reach\", not \"jump\"")));

  // A description without garments shows the avatar bare, and one without
  // glasses shows the face without the template's.
  for (const char* slot : {"Top", "Bottom", "Shoes", "Glasses"})
    EXPECT_FALSE(avatar.object().FindChild(slot)->GetComponent<engine::MeshRenderer>()->enabled()) << slot;
}

TEST_F(Preview, PutsOnFeaturesSentBeforeAndAfterItArrivesInTheirOrder) {
  WriteTextureItem("items", "beard_a");
  WriteTextureItem("items", "beard_b");
  // The second raw string needs the delimiter x because the colour's closing bracket and quote
  // would otherwise end it early.
  auto beard = [](const char* name) {
    return std::string(R"({"type": 108, "name": ")") + name + R"x(", "path": "items", "color": "HSB(30, 0.5, 0.4)"})x";
  };
  engine::Object::Create("Preview").AddComponent<CharacterPreview>();
  engine().SendMessage("Preview", "ChangeFeatureWithJson", beard("beard_b"));
  engine().SendMessage("Preview", "ChangeFeatureWithJson", beard("beard_a"));
  auto& preview = *engine().FindObject("Preview")->GetComponent<CharacterPreview>();
  Frames(4);
  ASSERT_TRUE(preview.avatar());
  // Looks the material up afresh on each call, so a replaced material or texture is seen; without
  // a texture it gives an empty name.
  auto beard_texture = [&] {
    const auto& material = preview.avatar()->object().Find("Beard")->GetComponent<engine::MeshRenderer>()->sharedMaterials[0];
    const auto texture = material->GetTexture("_MainTex");
    return texture ? texture->name() : "";
  };
  EXPECT_EQ(beard_texture(), "beard_a") << "the later of the two early entries is worn";

  engine().SendMessage("Preview", "ChangeFeatureWithJson", beard("beard_b"));
  Frames(4);
  EXPECT_EQ(beard_texture(), "beard_b");

  // Nothing at all, JSON cut short, and valid JSON that is an array instead of an object.
  for (const char* refused : {"", "{\"type\": ", "[1, 2]"})
    engine().SendMessage("Preview", "ChangeFeatureWithJson", refused);
  // Frames are stepped before looking again, so an entry taken by mistake would have time to
  // change the beard.
  Frames(4);
  EXPECT_EQ(beard_texture(), "beard_b");
  EXPECT_THAT(engine().console().lines(),
              Contains(HasSubstr("ChangeFeatureWithJson takes one description entry, not \"[1, 2]\"")));
}

TEST_F(Preview, FramesTheCameraOnANamedShotOfTheScene) {
  engine::Object::Create("Preview").AddComponent<CharacterPreview>();
  engine::Object& camera = engine::Object::Create("Camera");
  camera.AddComponent<engine::Camera>();
  // The shot is a plain object without a camera; only its name and transform matter.
  engine::Object& shot = engine::Object::Create("Whole Shot");
  shot.transform().SetPosition({0.1, 0.6, -2.4});
  shot.transform().SetEulerAngles({5, 10, 0});

  engine().SendMessage("Preview", "Frame", "Whole Shot");
  EXPECT_LT(glm::distance(camera.transform().position(), glm::dvec3(0.1, 0.6, -2.4)), kTolerance);
  // Comparing the forward directions checks where the camera looks, but not its roll about that
  // direction.
  EXPECT_LT(glm::distance(camera.transform().forward(), shot.transform().forward()), kTolerance);

  // No object has this name, so the camera must stay at the shot it was last given.
  engine().SendMessage("Preview", "Frame", "Side Shot");
  EXPECT_LT(glm::distance(camera.transform().position(), glm::dvec3(0.1, 0.6, -2.4)), kTolerance);
  EXPECT_THAT(engine().console().lines(),
              Contains(HasSubstr("Frame takes the name of an object of the scene, not \"Side Shot\"")));
}

}  // namespace
}  // namespace velnari_test
