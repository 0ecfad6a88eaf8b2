// The face on the kit's own templates, through CharacterManager, with
// descriptions written here: what lands where when eye shape and lashes
// change together.
//
// The skin and mouth tests also draw the avatars, lit as the avatar preview
// lights them, and look at what each part draws: the pixels that change when
// that part alone is hidden, so no region is measured by hand and the checks
// follow the art when it moves. Each run writes the picture it looked at,
// with those pixels marked, into the build's golden-out folder.

#include <filesystem>
#include <array>
#include <fstream>
#include <string>

#include <gmock/gmock.h>

#include "app/register_components.h"
#include "avatar/assembly/character_manager.h"
#include "avatar/model/character_data.h"
#include "avatar/updaters/color_updaters.h"
#include "avatar/updaters/eye_shape_updater.h"
#include "avatar/updaters/texture_updaters.h"
#include "avatar/updaters/mesh_updaters.h"
#include "engine/assets/bundle.h"
#include "engine/assets/material.h"
#include "engine/assets/template.h"
#include "engine/render/renderer_components.h"
#include "foundation/util/help.h"
#include "support/golden.h"
#include "support/picture_checks.h"
#include "support/preview_look.h"
#include "support/render_fixture.h"
#include "support/served_store.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
using namespace Velnari::Characters;

const fs::path kContent = VELNARI_TEST_CONTENT_DIR;
constexpr int kMostFrames = 20;
constexpr const char* kLashColour = "HSB(20.000, 0.600, 0.300)";

using preview::kFacingTheCamera;
using preview::kKeyLight;
/// A pixel that changes by more than this in some channel when a part is
/// hidden is drawn by the part.
constexpr int kChanged = 12;
/// Pixels this close to the edge of what a part draws are left out: its
/// outline and the rim of light along its silhouette.
constexpr int kBorder = 2;
/// The view of one face: the face and upper body, a few hundred pixels
/// across, so the lids above the lash line are some pixels high.
constexpr int kFaceView = 480;
constexpr glm::dvec3 kFaceAndShoulders{0, -0.12, -1.4};  // the camera, from the head's centre
/// The share of a part's pixels that must show a colour, and the share
/// that may show a colour it must not. Measured: the face, the upper lids
/// and the body show the skin at 0.95, 0.82 to 0.93 and 0.92, the
/// template's skin at 0; lids left in the template's skin show the given
/// one at 0.
constexpr double kEnough = 0.5;
constexpr double kHardlyAny = 0.05;
/// The view of two avatars side by side, `kApart` metres apart, their faces
/// filling its middle.
constexpr int kPairWidth = 640, kPairHeight = 320;
constexpr double kApart = 0.5;
constexpr glm::dvec3 kBothFaces{0, 0.08, -1.25};  // the camera, from the height of the mouths
/// Pixels round the pixels a mouth changes, so its region holds a mouth of
/// another shape too. Measured: the first mouth draws 132 pixels, in a
/// region of 41 x 22; the other mouth changes 301 of them, 191 in its violet.
constexpr int kMouthMargin = 6;
/// A pixel in a colour's hue (degrees) and at least this share of its saturation.
constexpr float kHueNear = 20;
constexpr float kSaturationShare = 0.5f;
/// The largest change of a channel in a region that counts as the same picture.
constexpr int kSame = 2;
constexpr std::uint8_t kUnchanged[4] = {0, 0, 0, 255};  // a pixel of a difference picture where nothing changed
/// How the review pictures mark the pixels looked at: green where the check
/// held, magenta where it failed.
constexpr glm::u8vec3 kHeld{0, 220, 0};
constexpr glm::u8vec3 kFailed{255, 0, 255};

/// How many pixels of a difference picture changed by more than `level`.
int Above(const Image& changes, int level) {
  int count = 0;
  for (int y = 0; y < changes.height; ++y)
    for (int x = 0; x < changes.width; ++x) count += changes.at(x, y)[0] > level;
  return count;
}

/// How many pixels of `region` are in the hue of `colour` and about as saturated.
int InColour(const Image& picture, const Box& region, glm::vec3 colour) {
  const auto [hue, saturation] = HueSaturation(colour);
  int count = 0;
  for (int y = region.y0; y <= region.y1; ++y)
    for (int x = region.x0; x <= region.x1; ++x) {
      const auto [h, s] = HueSaturation(Rgb(picture.at(x, y)));
      count += HueTurn(h, hue) <= kHueNear && s >= saturation * kSaturationShare;
    }
  return count;
}

/// The kit's female NoSplit template in the manager, the store as the
/// feature folder, the app's components and a renderer; `Stage` adds the
/// preview's light and a camera drawing into a view of its own.
class KitFaceTest : public RenderTest {
 protected:
  KitFaceTest() {
    Velnari::RegisterComponents(engine().registry());
    template_bundle_ = engine::OpenBundle(kContent / "packaged" / "avatars" / "female_nosplit");
    CharacterManager::instance().newFemaleTemplate = template_bundle_->Load<engine::Template>("female_nosplit");
  }

  /// Assembles `features` (description entries, JSON) on a new avatar and
  /// steps frames until it is called back.
  Character* Assemble(const std::string& features) {
    const fs::path file = dir() / "avatar.json";
    std::ofstream(file) << R"({"gender": 0, "custom": 0, "feature": [)" << features << "]}";
    Character* made = nullptr;
    CharacterManager::instance().AssembleCharacter(file.string(), CharacterType::NoSplit,
                                                   [&made](engine::Ref<Character> c) { made = c.get(); });
    for (int i = 0; i < kMostFrames && !made; ++i) Frames(1);
    return made;
  }

  /// A female item of the store's `folder`.
  static FeatureData Feature(int type, const std::string& name, const std::string& folder, const std::string& colour) {
    FeatureData feature;
    feature.type = type;
    feature.name = name;
    feature.path = "android/female/" + folder;
    feature.color = colour;
    return feature;
  }
  /// The same as a description entry.
  static std::string Entry(int type, const std::string& name, const std::string& folder, const std::string& colour) {
    const FeatureData f = Feature(type, name, folder, colour);
    return R"({"type": )" + std::to_string(f.type) + R"(, "name": ")" + f.name + R"(", "path": ")" + f.path +
           R"(", "color": ")" + f.color + R"("})";
  }

  /// The avatar shows the almond eye model, wearing the lash item
  /// "g_eyelash01" in `colour`.
  static void ExpectAlmondEyesWithLongLashes(Character& avatar, const glm::vec4& colour) {
    auto* eyes = avatar.object().GetComponentInChildren<EyeShapeUpdater>();
    ASSERT_TRUE(eyes && eyes->EyeLashSkinRender && eyes->lastObject);
    EXPECT_THAT(eyes->lastObject->name(), ::testing::HasSubstr("eyep_b"));
    const engine::Material& lash = *eyes->EyeLashSkinRender->sharedMaterials.at(0);
    ASSERT_NE(lash.GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(lash.GetTexture("_MainTex")->name(), "g_eyelash01");
    EXPECT_EQ(lash.GetColor("_Color"), colour);
  }

  // ---- what is drawn ----

  /// The preview's key light and a camera looking along +z into a view of
  /// `width` x `height` pixels; put the camera with `Aim`.
  void Stage(int width, int height) {
    preview::AddKeyLight();
    camera_ = &AddCamera("Camera", {0, 0, 0});
    preview::Frame(*camera_);
    view_ = std::make_shared<engine::RenderTexture>("view", width, height);
    camera_->targetTexture = view_;
    lighting_.light = kKeyLight;
  }
  void Aim(const glm::dvec3& position) { camera_->object().transform().SetPosition(position); }
  /// Stands `avatar` at `at`, facing the camera (a new avatar waits far
  /// out of sight).
  static void Place(Character& avatar, const glm::dvec3& at) {
    avatar.object().transform().SetPosition(at);
    avatar.object().transform().SetLocalEulerAngles(kFacingTheCamera);
  }
  /// The view after a frame.
  Image Shoot() {
    Frames(1);
    return Read(*view_);
  }
  /// Where the view shows a world point, top row 0.
  glm::vec2 Project(const glm::dvec3& world) const {
    const glm::dvec3 screen = camera_->WorldToScreenPoint(world);
    return {float(screen.x), float(view_->height() - screen.y)};
  }
  /// How much each pixel of the view changes when `part` is hidden (grey,
  /// the largest change of a channel): where it is drawn uncovered.
  Image Changes(engine::MeshRenderer& part) {
    const Image shown = Shoot();
    part.SetEnabled(false);
    Image changes = Compare(shown, Shoot()).picture;
    part.SetEnabled(true);
    return changes;
  }
  /// The pixels `part` draws uncovered, less a border of `kBorder`.
  std::vector<glm::ivec2> DrawnBy(engine::MeshRenderer& part) {
    const Image changes = Changes(part);
    auto inside = [&](int x, int y) {
      for (int dy = -kBorder; dy <= kBorder; ++dy)
        for (int dx = -kBorder; dx <= kBorder; ++dx) {
          const int px = x + dx, py = y + dy;
          if (px < 0 || py < 0 || px >= changes.width || py >= changes.height || changes.at(px, py)[0] <= kChanged)
            return false;
        }
      return true;
    };
    std::vector<glm::ivec2> pixels;
    for (int y = 0; y < changes.height; ++y)
      for (int x = 0; x < changes.width; ++x)
        if (inside(x, y)) pixels.push_back({x, y});
    return pixels;
  }
  /// How much of `pixels` shows `albedo` as the key light draws it.
  Found Showing(const Image& picture, const std::vector<glm::ivec2>& pixels, glm::vec3 albedo) const {
    Found found;
    for (const glm::ivec2 p : pixels) {
      const glm::vec3 pixel = Rgb(picture.at(p.x, p.y));
      found.Add(pixel, lighting_.Draws(pixel, albedo));
    }
    return found;
  }
  /// The skin colour the template's body wears before any description.
  glm::vec3 TemplateSkin() {
    engine::Object& bare = CharacterManager::instance().newFemaleTemplate.get()->root();
    auto* body = bare.GetComponentInChildren<SkinColorUpdater>(/*include_inactive=*/true);
    return body->object().GetComponent<engine::MeshRenderer>()->sharedMaterials.at(0)->GetColor(body->Color);
  }

  engine::Camera* camera_ = nullptr;
  std::shared_ptr<engine::RenderTexture> view_;
  Lighting lighting_;

 private:
  ServedStore store_{VELNARI_TEST_PLUGIN_PATH, kContent / "store", dir() / "user"};
  std::shared_ptr<engine::Bundle> template_bundle_;
};

TEST_F(KitFaceTest, TheLashItemAndColourEndOnTheNewEyeModelWhicheverComesFirst) {
  const std::string shape = Entry(105, "g_eyep_b", "eyeshape", "HSB(0.000, 0.000, 1.000)");
  const std::string lash = Entry(202, "g_eyelash01", "eyelash", kLashColour);
  const glm::vec4 colour = Velnari::Help::HSB2RGB(kLashColour);
  for (const bool lash_first : {false, true}) {
    Character* avatar = Assemble(lash_first ? lash + ", " + shape : shape + ", " + lash);
    ASSERT_NE(avatar, nullptr) << lash_first;
    Frames(2);  // the eye model shows a frame after its change
    SCOPED_TRACE(lash_first ? "lashes first" : "eye shape first");
    ExpectAlmondEyesWithLongLashes(*avatar, colour);
    engine::DestroyImmediate(avatar->object());
  }
}

TEST_F(KitFaceTest, TwoSingleFeatureChangesInOneFrameLeaveTheLashOnTheNewModel) {
  const glm::vec4 colour = Velnari::Help::HSB2RGB(kLashColour);
  for (const bool lash_first : {false, true}) {
    Character* avatar = Assemble(Entry(105, "g_eyep_a", "eyeshape", "HSB(0.000, 0.000, 1.000)"));
    ASSERT_NE(avatar, nullptr) << lash_first;
    Frames(2);
    const FeatureData shape = Feature(105, "g_eyep_b", "eyeshape", "HSB(0.000, 0.000, 1.000)");
    const FeatureData lash = Feature(202, "g_eyelash01", "eyelash", kLashColour);
    auto& manager = CharacterManager::instance();
    for (const FeatureData* change : lash_first ? std::array{&lash, &shape} : std::array{&shape, &lash})
      manager.UpdateCharacterSkin(avatar, *change, /*bMeMoji=*/false);  // the item, then its colour
    Frames(3);
    SCOPED_TRACE(lash_first ? "lashes first" : "eye shape first");
    ExpectAlmondEyesWithLongLashes(*avatar, colour);
    engine::DestroyImmediate(avatar->object());
  }
}

TEST_F(KitFaceTest, TheSkinColourLandsOnBodyHeadAndEyesAlsoWhenHeadAndEyeShapeSwapInThePass) {
  constexpr const char* kSkin = "HSB(22.000, 0.550, 0.420)";  // a deep brown, far from the template's pale skin
  const glm::vec4 skin = Velnari::Help::HSB2RGB(kSkin);
  const glm::vec3 own_skin = TemplateSkin();
  Stage(kFaceView, kFaceView);
  for (const bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "head and eye shape swapped" : "the template's head and eye shape");
    std::string features = Entry(101, "", "", kSkin);
    if (swap)
      features += ", " + Entry(103, "g_head_b", "head", kSkin) + ", " + Entry(105, "g_eyep_b", "eyeshape", kSkin);
    Character* avatar = Assemble(features);
    ASSERT_NE(avatar, nullptr);
    Frames(2);
    auto* body = avatar->object().GetComponentInChildren<SkinColorUpdater>();
    auto* head = avatar->object().GetComponentInChildren<HeadUpdater>();
    auto* eyes = avatar->object().GetComponentInChildren<EyeShapeUpdater>();
    auto* eyeballs = avatar->object().GetComponentInChildren<EyeballUpdater>();
    auto* glasses = avatar->object().GetComponentInChildren<GlassUpdater>();
    ASSERT_TRUE(body && head && eyes && eyeballs && glasses);
    ASSERT_TRUE(body->mMeshRenderer() && head->mMeshRenderer() && eyes->mMeshRenderer() && eyeballs->leftEye &&
                glasses->mMeshRenderer());
    EXPECT_EQ(body->GetSkinColor(), skin);
    EXPECT_EQ(head->mMeshRenderer()->sharedMaterials.at(0)->GetColor("_SkinColor"), skin);
    EXPECT_EQ(eyes->mMeshRenderer()->sharedMaterials.at(0)->GetColor("_SkinColor"), skin);
    if (swap) {
      EXPECT_THAT(eyes->lastObject->name(), ::testing::HasSubstr("eyep_b"));
    }

    // What is drawn: each part's own pixels, as the key light draws the
    // skin. The lenses of the glasses the template wears would tint the
    // lids, so the glasses are hidden.
    glasses->mMeshRenderer()->SetEnabled(false);
    Place(*avatar, {0, 0, 0});
    Aim(head->mMeshRenderer()->worldBounds().center() + kFaceAndShoulders);
    const Image picture = Shoot();
    const float eye_line = Project(eyeballs->leftEye->worldBounds().center()).y;
    const struct {
      const char* name;
      engine::MeshRenderer* renderer;
      bool aboveTheEyes;  // the lids just above the lash line, not the lower lids
    } parts[] = {
        {"the face", head->mMeshRenderer(), false},
        {"the upper lids", eyes->mMeshRenderer(), true},
        {"the neck and arms", body->mMeshRenderer(), false},
    };
    Image marked = picture;
    std::vector<std::string> failures;
    for (const auto& part : parts) {
      std::vector<glm::ivec2> pixels = DrawnBy(*part.renderer);
      if (part.aboveTheEyes) std::erase_if(pixels, [eye_line](glm::ivec2 p) { return p.y >= eye_line; });
      const Found lit = Showing(picture, pixels, skin), own = Showing(picture, pixels, own_skin);
      const bool ok = lit.share() >= kEnough && own.share() <= kHardlyAny;
      Mark(marked, pixels, ok ? kHeld : kFailed);
      if (!ok)
        failures.push_back(std::string(part.name) + ": " + std::to_string(lit.matching) + " of " +
                           std::to_string(lit.looked) + " pixels show the skin colour, " +
                           std::to_string(own.matching) + " the template's; their mean is " + Text(lit.mean));
    }
    const fs::path review = WriteForReview(swap ? "kit_face_skin_swapped" : "kit_face_skin", marked);
    for (const std::string& failure : failures) ADD_FAILURE() << failure << "; see " << review.string();
    engine::DestroyImmediate(avatar->object());
  }
}

TEST_F(KitFaceTest, TwoAvatarsWearOneMouthAndChangingOneLeavesTheOther) {
  constexpr const char* kOtherColour = "HSB(260.000, 0.600, 0.700)";  // a violet no skin, hair or first mouth shows
  const std::string mouth = Entry(109, "g_mouth_a001", "mouth", "HSB(337.404, 0.720, 0.867)");
  Character* first = Assemble(mouth);
  Character* second = Assemble(mouth);
  ASSERT_TRUE(first && second);
  auto mouth_of = [](Character& avatar) {
    auto* slot = avatar.object().GetComponentInChildren<MouthUpdater>();
    return slot ? slot->mMeshRenderer() : nullptr;
  };
  auto picture_of = [&](Character& avatar) {
    return mouth_of(avatar) ? mouth_of(avatar)->sharedMaterials.at(0)->GetTexture("_MainTex") : nullptr;
  };
  ASSERT_TRUE(mouth_of(*first) && mouth_of(*second));
  ASSERT_NE(picture_of(*first), nullptr);
  EXPECT_EQ(picture_of(*first), picture_of(*second)) << "one picture, shared";

  // Side by side, the first on the view's left. A mouth's region is where
  // the view changes when that mouth is hidden, with a margin for a mouth of
  // another shape.
  Stage(kPairWidth, kPairHeight);
  Place(*first, {-kApart / 2, 0, 0});
  Place(*second, {kApart / 2, 0, 0});
  Aim(glm::dvec3(0, mouth_of(*first)->worldBounds().center().y, 0) + kBothFaces);
  const Image first_changes = Changes(*mouth_of(*first));
  const int first_pixels = Above(first_changes, kChanged);
  const Box first_mouth = Grown(Covered(first_changes, kUnchanged, kChanged), kMouthMargin, kPairWidth, kPairHeight);
  const Box second_mouth =
      Grown(Covered(Changes(*mouth_of(*second)), kUnchanged, kChanged), kMouthMargin, kPairWidth, kPairHeight);
  ASSERT_FALSE(first_mouth.empty() || second_mouth.empty()) << "a mouth is not drawn";
  ASSERT_LT(first_mouth.x1, kPairWidth / 2) << "the first mouth's region reaches past the middle";
  ASSERT_GT(second_mouth.x0, kPairWidth / 2) << "the second mouth's region reaches past the middle";
  const Image before = Shoot();

  const FeatureData other = Feature(109, "g_mouth_a002", "mouth", kOtherColour);
  const glm::vec3 other_colour = Velnari::Help::HSB2RGB(kOtherColour);
  auto& manager = CharacterManager::instance();
  manager.UpdateCharacterSkin(first, other, /*bMeMoji=*/false);
  Frames(1);
  ASSERT_NE(picture_of(*first), nullptr);
  EXPECT_EQ(picture_of(*first)->name(), "g_mouth_a002");
  EXPECT_EQ(picture_of(*second)->name(), "g_mouth_a001") << "the other avatar keeps its mouth";
  const Image changed = Shoot();

  manager.UpdateCharacterSkin(first, other, /*bMeMoji=*/false);  // the mouth the slot holds, again
  Frames(1);
  ASSERT_NE(picture_of(*first), nullptr) << "re-applying keeps it drawn";
  EXPECT_EQ(picture_of(*first)->name(), "g_mouth_a002");
  EXPECT_EQ(picture_of(*second)->name(), "g_mouth_a001");
  const Image again = Shoot();
  mouth_of(*first)->SetEnabled(false);
  const Image bare = Shoot();  // the first face without a mouth
  mouth_of(*first)->SetEnabled(true);

  Image marked = again;
  Mark(marked, BoxEdge(first_mouth), kHeld);
  Mark(marked, BoxEdge(second_mouth), kHeld);
  const std::string review = WriteForReview("kit_face_mouths", marked).string();
  auto differing = [](const Image& a, const Image& b, const Box& region) {
    return Compare(Crop(a, region), Crop(b, region));
  };
  for (const Image* later : {&changed, &again})
    EXPECT_LE(differing(before, *later, second_mouth).max, kSame)
        << "the other avatar's mouth changed with the first's; see " << review;
  EXPECT_GE(Above(differing(before, changed, first_mouth).picture, kChanged), first_pixels / 2)
      << first_pixels << " pixels drew the first mouth; see " << review;
  EXPECT_GE(InColour(changed, first_mouth, other_colour), first_pixels / 2) << "the new mouth's colour; see " << review;
  // Applied again, the held mouth stays as it was drawn, over the bare face.
  EXPECT_LE(differing(changed, again, first_mouth).max, kSame) << "see " << review;
  EXPECT_GE(Above(differing(bare, again, first_mouth).picture, kChanged), first_pixels / 2)
      << "the mouth is gone; see " << review;
  EXPECT_GE(InColour(again, first_mouth, other_colour), first_pixels / 2) << "the mouth's colour; see " << review;
}

TEST_F(KitFaceTest, EyeballsWithoutOneOfTheirEyesStillDressTheOther) {
  constexpr const char* kIris = "HSB(120.000, 0.500, 0.600)";
  const glm::vec4 iris = Velnari::Help::HSB2RGB(kIris);
  for (const bool drop_other : {true, false}) {
    Character* avatar = Assemble("");
    ASSERT_NE(avatar, nullptr);
    auto* eyeballs = avatar->object().GetComponentInChildren<EyeballUpdater>();
    ASSERT_TRUE(eyeballs && eyeballs->otherEye && eyeballs->leftEye);
    engine::MeshRenderer* kept = drop_other ? eyeballs->leftEye.get() : eyeballs->otherEye.get();
    (drop_other ? eyeballs->otherEye : eyeballs->leftEye) = nullptr;
    const FeatureData change = Feature(107, "eyes_a001", "eyeball", kIris);
    bool reported = false;
    CharacterManager::instance().UpdateCharacterFeature(avatar, change, /*bMeMoji=*/false,
                                                        [&reported](bool ok) { reported = ok; });
    CharacterManager::instance().UpdateCharacterFeatureColor(avatar, change, /*bMeMoji=*/false);
    Frames(1);
    EXPECT_TRUE(reported) << drop_other;
    const engine::Material& material = *kept->sharedMaterials.at(0);
    ASSERT_NE(material.GetTexture("_MainTex"), nullptr) << drop_other;
    EXPECT_EQ(material.GetTexture("_MainTex")->name(), "eyes_a001") << drop_other;
    if (drop_other) {
      EXPECT_EQ(eyeballs->mMeshRenderer()->sharedMaterials.at(0)->GetColor("_Color"), iris);
    } else {
      EXPECT_EQ(material.GetColor("_Color"), iris) << "the other eye takes the colour";
    }
    engine::DestroyImmediate(avatar->object());
  }
}

TEST_F(KitFaceTest, EyeShadowEyelinerAndEyelidEachShowAndSurviveTwoEyeChangesInTheirColours) {
  struct Layer {
    int type;
    const char* item;
    const char* folder;
    const char* colour;
    const char* property;  // the pair on the eye material: <property>Tex and <property>Color
  };
  const Layer layers[] = {
      {201, "g_eyeshadow_a000", "eyeshadow", "HSB(280.000, 0.500, 0.700)", "_EyeShadow"},
      {203, "g_eyeliner_a000", "eyeliner", "HSB(0.000, 0.000, 0.100)", "_Eyeliner"},
      {106, "g_eyelid_a000", "eyelid", "HSB(20.000, 0.400, 0.900)", "_Eyelid"},
  };
  std::string features;
  for (const Layer& l : layers) features += (features.empty() ? "" : ", ") + Entry(l.type, l.item, l.folder, l.colour);
  Character* avatar = Assemble(features);
  ASSERT_NE(avatar, nullptr);
  Frames(2);
  auto* eyes = avatar->object().GetComponentInChildren<EyeShapeUpdater>();
  ASSERT_TRUE(eyes && eyes->mMeshRenderer());
  auto pictures = [&] {
    std::vector<std::shared_ptr<engine::Texture>> shown;
    const engine::Material& eye = *eyes->mMeshRenderer()->sharedMaterials.at(0);
    for (const Layer& l : layers) {
      shown.push_back(eye.GetTexture(std::string(l.property) + "Tex"));
      EXPECT_NE(shown.back(), nullptr) << l.item;
      EXPECT_EQ(eye.GetColor(std::string(l.property) + "Color"), Velnari::Help::HSB2RGB(l.colour)) << l.item;
    }
    return shown;
  };
  const auto round = pictures();
  for (const char* model : {"g_eyep_b", "g_eyep_a"}) {
    CharacterManager::instance().UpdateCharacterSkin(avatar, Feature(105, model, "eyeshape", "HSB(0.000, 0.000, 1.000)"),
                                                     /*bMeMoji=*/false);
    Frames(2);
    SCOPED_TRACE(model);
    const auto now = pictures();
    const bool almond = std::string(model) == "g_eyep_b";
    for (std::size_t i = 0; i < now.size(); ++i) {
      if (almond)
        EXPECT_NE(now[i], round[i]) << "the almond shape's own picture";
      else
        EXPECT_EQ(now[i], round[i]) << "the round shape's picture again";
    }
  }
}

}  // namespace
}  // namespace velnari_test
