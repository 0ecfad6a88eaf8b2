// The generated store and avatar templates, opened as the app opens them:
// through the engine's bundle loader with the app's component registry.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <typeindex>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/register_components.h"
#include "ar_capture/capture/camera_recorder.h"
#include "ar_capture/face/face_controllers.h"
#include "ar_capture/face/moji_eye_shape_updater.h"
#include "avatar/animation/character_animation_player.h"
#include "avatar/assembly/assemble_character.h"
#include "avatar/updaters/moji_updaters.h"
#include "engine/animation/animation.h"
#include "engine/animation/spring_bone.h"
#include "engine/assets/bundle.h"
#include "engine/assets/data_asset.h"
#include "engine/assets/image_decoder.h"
#include "engine/assets/mesh.h"
#include "engine/assets/material.h"
#include "engine/assets/template.h"
#include "engine/assets/texture.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "foundation/resources/item_records.h"
#include "foundation/resources/scenario.h"
#include "foundation/util/help.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
using namespace Velnari::Characters;
using Velnari::Resources::ClothesAsset;
using Velnari::Resources::EyeShapeAsset;

const fs::path kContent = VELNARI_TEST_CONTENT_DIR;
const char* const kSexes[] = {"female", "male"};
// Joined to a sex these give the bundle names, such as female_split. The tests single some out:
// split has the head animation, memoji the face-tracked classes, and nosplit lends its body for
// bone lists and scenario clips.
const char* const kPairs[] = {"plain", "split", "lipsync", "nosplit", "memoji"};
// The seven kinds whose items come with a face-tracked "bs_" twin.
// The kit's eye shapes have the indices 0 and 1.
constexpr std::size_t kEyeShapeIndices = 2;
// Compared with the folder names below store/android/SEX, so the spelling must match those. A kind
// listed here must have twins in both directions there, and a "bs_" copy of its built-in item at
// the store's root.
const std::set<std::string> kTwinned = {"hair", "head", "eyebrow", "eyeshape", "glass", "earrings", "headwear"};

std::vector<fs::path> FilesBelow(const fs::path& dir) {
  std::vector<fs::path> out;
  // The iterator throws when the folder does not exist, so a missing folder fails the test instead
  // of passing with nothing looked at. The order of iteration is unspecified, hence the sort
  // below.
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() != ".json") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

class KitBundles : public EngineTest {
 protected:
  // Runs before any test body, so the app's component classes are known to the registry by the
  // time a bundle is opened.
  KitBundles() { Velnari::RegisterComponents(engine().registry()); }

  std::shared_ptr<engine::Bundle> Open(const fs::path& file) {
    std::shared_ptr<engine::Bundle> bundle;
    // A throw is recorded as a failure and leaves the pointer null, so a loop over many files goes
    // on to the next one. Callers check the pointer before they use it.
    EXPECT_NO_THROW(bundle = engine::OpenBundle(file)) << file;
    return bundle;
  }
  std::shared_ptr<engine::Template> Avatar(const std::string& name) {
    auto bundle = Open(kContent / "packaged/avatars" / name);
    // The template carries the same name as its bundle file. The bundle handle ends with this
    // function; the caller holds the template through its own pointer.
    return bundle ? bundle->Load<engine::Template>(name) : nullptr;
  }
  /// The bone list every slot renderer of the sex binds to (the body's).
  std::vector<std::string> SlotBones(const std::string& sex) {
    auto avatar = Avatar(sex + "_nosplit");
    return avatar->root().Find("Body")->GetComponent<engine::SkinnedMeshRenderer>()->mesh->boneNames;
  }
};

template <class T>
bool Is(const FeatureUpdater* u) {
  return u && typeid(*u) == typeid(T);
}

// The class each slot of the avatar-description table holds, plain and
// face-tracked (the same where no face-tracked variant exists).
struct SlotKind {
  // The index into AssembleCharacter::featureUpdaters, not into the shorter table that Character
  // keeps in an order of its own.
  int slot;
  FeatureType type;
  std::type_index plain, moji;
};
// One row for each of the 25 slots, 0 to 24. Rows 16 to 21 and 23 name one class twice, so a
// memoji avatar must hold the plain updater there too.
const SlotKind kSlots[] = {
    {0, FeatureType::skinColor, typeid(SkinColorUpdater), typeid(MojiSkinColorUpdater)},
    {1, FeatureType::hair, typeid(HairUpdater), typeid(MojiHairUpdater)},
    {2, FeatureType::head, typeid(HeadUpdater), typeid(MojiHeadUpdater)},
    {3, FeatureType::eyebrow, typeid(EyeBrowUpdater), typeid(MojiEyeBrowUpdater)},
    {4, FeatureType::eyeshape, typeid(EyeShapeUpdater), typeid(MojiEyeShapeUpdater)},
    {5, FeatureType::eyelid, typeid(EyelidUpdater), typeid(MojiEyelidUpdater)},
    {6, FeatureType::eyeball, typeid(EyeballUpdater), typeid(MojiEyeballUpdater)},
    {7, FeatureType::beard, typeid(BeardUpdater), typeid(MojiBeardUpdater)},
    {8, FeatureType::mouth, typeid(MouthUpdater), typeid(MojiMouthUpdater)},
    {9, FeatureType::glass, typeid(GlassUpdater), typeid(MojiGlassUpdater)},
    {10, FeatureType::earrings, typeid(EarringsUpdater), typeid(MojiEarringsUpdater)},
    {11, FeatureType::freckle, typeid(HeadFreckleUpdater), typeid(MojiFreckleUpdater)},
    {12, FeatureType::headTattoo, typeid(HeadTattooUpdater), typeid(MojiTattooUpdater)},
    {13, FeatureType::eyeShadow, typeid(EyeShadowUpdater), typeid(MojiEyeShadowUpdater)},
    {14, FeatureType::eyelash, typeid(EyelashUpdater), typeid(MojiEyelashUpdater)},
    {15, FeatureType::eyeliner, typeid(EyelinerUpdater), typeid(MojiEyelinerUpdater)},
    {16, FeatureType::blusher, typeid(HeadBlusherUpdater), typeid(HeadBlusherUpdater)},
    {17, FeatureType::suit, typeid(SuitUpdater), typeid(SuitUpdater)},
    {18, FeatureType::top, typeid(TopUpdater), typeid(TopUpdater)},
    {19, FeatureType::bottom, typeid(BottomUpdater), typeid(BottomUpdater)},
    {20, FeatureType::socks, typeid(SocksUpdater), typeid(SocksUpdater)},
    {21, FeatureType::shoe, typeid(ShoeUpdater), typeid(ShoeUpdater)},
    {22, FeatureType::headWear, typeid(HeadWearUpdater), typeid(MojiHeadWearUpdater)},
    {23, FeatureType::bodyTattoo, typeid(BodyTattooUpdater), typeid(BodyTattooUpdater)},
    {24, FeatureType::hairColor, typeid(HairColorUpdater), typeid(MojiHairColorUpdater)},
};

TEST_F(KitBundles, EveryBundleOpens) {
  std::size_t opened = 0;
  for (const char* dir : {"store", "packaged/avatars", "packaged/capture"})
    for (const fs::path& file : FilesBelow(kContent / dir)) opened += Open(file) != nullptr;
  // The loop alone would also pass on nearly empty folders; this floor on the count catches
  // content that was only partly generated.
  EXPECT_GT(opened, 150u);
}

// Every template faces +z in the engine, its own left at -x, so the scene
// code's (0, 180, 0) turn shows a camera on -z its face; and the face
// shapes' "_L" still moves the avatar's own left.
TEST_F(KitBundles, AvatarsFacePlusZWithTheirOwnLeftAtMinusX) {
  for (const char* sex : kSexes) {
    SCOPED_TRACE(sex);
    auto avatar = Avatar(std::string(sex) + "_memoji");
    ASSERT_TRUE(avatar);
    // Positions are looked up by bone name anywhere below the root, so the checks do not depend on
    // where in the hierarchy a bone hangs.
    auto at = [&](const char* bone) { return avatar->root().FindInSubtree(bone)->transform().position(); };
    EXPECT_LT(at("LeftHand").x, -0.1);
    EXPECT_GT(at("RightHand").x, 0.1);
    EXPECT_GT(at("LeftEye").z, at("Head").z + 0.02) << "the eyes are in front of the head's joint";
    EXPECT_GT(at("LeftToes").z, at("LeftFoot").z) << "the toes point forward";

    // Each shape's vertices, over every face-tracked part, weighed by how far they move.
    const auto renderers = avatar->root().GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
    // The number is the sign of x on the side the shape should move: -1 for the avatar's own left,
    // which lies at -x, and 1 for its right.
    for (const auto& [shape, side] : {std::pair{"Blink_L", -1.0}, {"Blink_R", 1.0}, {"Smile_L", -1.0}, {"Smile_R", 1.0}}) {
      double x = 0, weight = 0;
      for (const engine::SkinnedMeshRenderer* r : renderers) {
        const int index = r->mesh ? r->mesh->BlendShapeIndex(shape) : -1;
        // A part that lacks the shape adds nothing; the shape may be spread over several other
        // parts, and their vertices all go into one average.
        if (index < 0) continue;
        const engine::BlendShape& moved = r->mesh->blendShapes[static_cast<std::size_t>(index)];
        for (std::size_t v = 0; v < moved.deltaPositions.size(); ++v) {
          // The length of a vertex's movement is its weight, so vertices that stay still do not
          // pull the average towards the middle of the face.
          const double d = glm::length(moved.deltaPositions[v]);
          x += d * r->mesh->positions[v].x;
          weight += d;
        }
      }
      // Stops before the division below, which would have a zero divisor if no vertex moved.
      ASSERT_GT(weight, 0) << shape << ": no part moves";
      // The weighted mean x, turned so that the right side counts as positive. For Blink_L a mean
      // of -0.03 gives -1 * -0.03 = 0.03, which passes; a shape moving both sides alike averages
      // near 0 and fails.
      EXPECT_GT(side * x / weight, 0.01) << shape << " moves the avatar's own side";
    }
  }
}

TEST_F(KitBundles, TemplatesFillBothSlotTables) {
  for (const char* sex : kSexes)
    for (const char* pair : kPairs) {
      const std::string name = std::string(sex) + "_" + pair;
      SCOPED_TRACE(name);
      const bool moji = std::string(pair) == "memoji";
      auto avatar = Avatar(name);
      ASSERT_TRUE(avatar);
      engine::Object& root = avatar->root();
      auto* assemble = root.GetComponent<AssembleCharacter>();
      auto* character = root.GetComponent<Character>();
      ASSERT_TRUE(assemble && character);
      // An ASSERT, since the slots are indexed by fixed numbers up to 24 from here on.
      ASSERT_EQ(assemble->featureUpdaters.size(), 25u);
      for (const SlotKind& s : kSlots) {
        const FeatureUpdater* u = assemble->featureUpdaters[static_cast<std::size_t>(s.slot)].get();
        ASSERT_TRUE(u) << "slot " << s.slot;
        // typeid compares the exact class. A dynamic_cast would also accept a derived class, and
        // so could not tell a face-tracked updater from the plain one it extends.
        EXPECT_EQ(std::type_index(typeid(*u)), moji ? s.moji : s.plain) << "slot " << s.slot;
        EXPECT_EQ(u->featureType, s.type) << "slot " << s.slot;
      }
      const auto& slot = assemble->featureUpdaters;
      // The cast names the plain class although memoji avatars hold MojiHairUpdater here, so it
      // relies on the face-tracked class deriving from the plain one. The same goes for the eye
      // shape, the eyeball and the casts on the second table.
      auto* hair = dynamic_cast<HairUpdater*>(slot[1].get());
      EXPECT_EQ(hair->hairColorUpdater.get(), slot[24].get());
      EXPECT_EQ(&hair->object(), &slot[24]->object()) << "the hair colour goes on the hair's own renderer";
      auto* suit = dynamic_cast<SuitUpdater*>(slot[17].get());
      // The suit updater has to point at the very updaters in slots 18 and 19, not at equal ones
      // elsewhere, so the pointers themselves are compared.
      EXPECT_EQ(suit->topUpdater.get(), slot[18].get());
      EXPECT_EQ(suit->bottomUpdater.get(), slot[19].get());
      for (int g : {18, 19, 21})
        EXPECT_EQ(dynamic_cast<GarmentUpdater*>(slot[g].get())->bodySkinRender.get(), character->body.get());

      // Each mesh and texture slot drives a renderer of its own.
      std::set<const engine::Object*> owners;
      // Slots 0, 4, 5, 13, 14, 15, 17 and 24 are left out. Four of them, 5 and 13 to 15, sit on
      // the eye shape's object, and 24 sits on the hair's, as checked above and below, so they
      // would fail the test for an owner of their own.
      for (int k : {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 16, 18, 19, 20, 21, 22, 23}) {
        EXPECT_TRUE(slot[k]->object().GetComponent<engine::MeshRenderer>()) << "slot " << k;
        // insert reports false in second when the object is already in the set, which means an
        // earlier slot in the list sits on the same object.
        EXPECT_TRUE(owners.insert(&slot[k]->object()).second) << "slot " << k << " shares its renderer";
      }
      // The eye shape's first child is the eye model; the make-up follows it.
      const engine::Object& eyes = slot[4]->object();
      ASSERT_GE(eyes.childCount(), 1u);
      std::set<std::string> shaders;
      for (auto* r : eyes.child(0).GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        shaders.insert(r->sharedMaterials.at(0)->shaderName);
      // A set, so several meshes may share a shader, but both shaders must occur and no third one
      // may.
      EXPECT_EQ(shaders, (std::set<std::string>{"Velnari/Eye3D", "Velnari/Eyelash3D"}));
      EXPECT_TRUE(eyes.child(0).GetComponent<engine::Animation>());
      for (int k : {5, 13, 14, 15}) EXPECT_EQ(&slot[k]->object(), &eyes) << "slot " << k;
      // It knows the shape it wears, so make-up before any eye change finds its index.
      const auto& worn = dynamic_cast<EyeShapeUpdater*>(slot[4].get())->eyeShapeAsset;
      ASSERT_TRUE(worn);
      // Index 0 is also the picture the make-up test expects on the eye material of an avatar
      // whose eyes were never changed.
      EXPECT_EQ(worn->index, 0);
      auto* eyeball = dynamic_cast<EyeballUpdater*>(slot[6].get());
      // Both eyes must be linked, and to different renderers; one renderer linked twice would
      // leave the other eye out of an update.
      EXPECT_TRUE(eyeball->otherEye && eyeball->leftEye && eyeball->otherEye.get() != eyeball->leftEye.get());

      // The key-dictionary table: its own slots, female and male apart.
      const bool female = std::string(sex) == "female";
      const auto& keyed = character->featureUpdaters;
      // The female table has one entry more, the eyelash at 10, which moves the glasses from 10 to
      // 11. The entries 0 to 9 are the same for both sexes.
      ASSERT_EQ(keyed.size(), female ? 12u : 11u);
      EXPECT_TRUE(dynamic_cast<BottomUpdater*>(keyed[0].get()));
      EXPECT_TRUE(dynamic_cast<ShoeUpdater*>(keyed[1].get())) << "suits put their shoes here on both sexes";
      EXPECT_TRUE(dynamic_cast<TopUpdater*>(keyed[2].get()));
      EXPECT_TRUE(dynamic_cast<EyeBrowUpdater*>(keyed[3].get()));
      EXPECT_TRUE(dynamic_cast<EyeballUpdater*>(keyed[4].get()));
      EXPECT_TRUE(dynamic_cast<HairUpdater*>(keyed[5].get()));
      EXPECT_TRUE(dynamic_cast<HeadUpdater*>(keyed[6].get()));
      EXPECT_TRUE(dynamic_cast<MouthUpdater*>(keyed[7].get()));
      EXPECT_TRUE(dynamic_cast<EyeShapeUpdater*>(keyed[8].get()));
      EXPECT_TRUE(dynamic_cast<BeardUpdater*>(keyed[9].get()));
      if (female) {
        EXPECT_TRUE(dynamic_cast<EyelashUpdater*>(keyed[10].get()));
      }
      EXPECT_TRUE(dynamic_cast<GlassUpdater*>(keyed[female ? 11 : 10].get()));

      // The player, the head's own animation, face tracking, spring bones.
      ASSERT_TRUE(character->animationPlayer);
      // The player must sit on the object that holds the body's renderer, next to the Animation
      // component checked on the following line. The idle clips' paths are resolved from this
      // object too.
      EXPECT_EQ(&character->animationPlayer->object(), &character->body->object());
      EXPECT_TRUE(character->body->object().GetComponent<engine::Animation>());
      EXPECT_TRUE(character->characterCenter && character->BodyDefultTexture2D);
      EXPECT_EQ(static_cast<int>(character->CharacterSex), female ? 0 : 1);
      // Compares two truth values, so the link must be set on the split avatars and must be empty
      // on the other four variants.
      EXPECT_EQ(static_cast<bool>(character->animationPlayer->headAnimation), std::string(pair) == "split");
      auto* head = root.GetComponentInChildren<Velnari::HeadController>(true);
      EXPECT_EQ(head != nullptr, moji);
      if (moji) {
        // The updater must refer to the one head controller found in the tree, so that an eye
        // change reaches the controller that tracks this face.
        EXPECT_EQ(dynamic_cast<MojiEyeShapeUpdater*>(slot[4].get())->headController.get(), head);
        EXPECT_TRUE(eyeball->otherEye->object().GetComponent<Velnari::EyeController>());
      }
      EXPECT_EQ(root.GetComponentsInChildren<engine::SpringBone>(true).size(), female ? 7u : 3u);
    }
}

template <class Record>
const std::vector<std::shared_ptr<engine::Texture>>* TexturesOf(engine::DataAsset* record) {
  // Gives null both for a null record and for one of another type. Otherwise the result points
  // into the record itself, so it may be used only while the record is alive.
  auto* r = dynamic_cast<Record*>(record);
  return r ? &r->textures : nullptr;
}
/// The pictures of an eye make-up record of the type its store folder's
/// slot takes, or nullptr when the record is of another type.
const std::vector<std::shared_ptr<engine::Texture>>* EyeTexturesOf(const std::string& kind, engine::DataAsset* record) {
  // The folder name picks the expected type, so a record of one make-up kind filed in another
  // kind's folder gives null. So does a kind outside these three.
  if (kind == "eyeshadow") return TexturesOf<Velnari::Resources::EyeShadowAsset>(record);
  if (kind == "eyelid") return TexturesOf<Velnari::Resources::EyelidAsset>(record);
  if (kind == "eyeliner") return TexturesOf<Velnari::Resources::EyelinerAsset>(record);
  return nullptr;
}

// The asset kind each store folder holds, and how to check an item of it.
enum class Asset { kMesh, kGarment, kEyeShape, kTexture, kHeadAndEye, kEyeTextures, kSuit };
// The keys are the folder names below store/android/SEX. A new folder there needs an entry, since
// the item test fails on a kind it does not find here.
const std::map<std::string, Asset> kKinds = {
    {"hair", Asset::kMesh},       {"head", Asset::kMesh},         {"eyebrow", Asset::kMesh},
    {"glass", Asset::kMesh},      {"earrings", Asset::kMesh},     {"headwear", Asset::kMesh},
    {"top", Asset::kGarment},     {"bottom", Asset::kGarment},    {"shoe", Asset::kGarment},
    {"eyeshape", Asset::kEyeShape}, {"eyeball", Asset::kTexture}, {"eyelash", Asset::kTexture},
    {"mouth", Asset::kTexture},   {"blusher", Asset::kTexture},   {"beard", Asset::kTexture},
    {"freckle", Asset::kHeadAndEye}, {"headtattoo", Asset::kHeadAndEye}, {"eyeshadow", Asset::kEyeTextures},
    {"eyelid", Asset::kEyeTextures}, {"eyeliner", Asset::kEyeTextures}, {"socks", Asset::kTexture},
    {"bodytattoo", Asset::kTexture}, {"suit", Asset::kSuit},
};

TEST_F(KitBundles, ItemsHoldTheirSlotsAssetSkinnedToTheSlotsBones) {
  for (const char* sex : kSexes) {
    // Every kind but the beard (male only) has items for both sexes.
    for (const auto& [kind, asset] : kKinds) {
      if (kind != "beard") {
        // is_empty throws for a path that does not exist, so an absent folder fails the test as
        // well as an empty one.
        EXPECT_FALSE(fs::is_empty(kContent / "store/android" / sex / kind)) << sex << " has no " << kind;
      }
    }
    const std::vector<std::string> bones = SlotBones(sex);
    ASSERT_FALSE(bones.empty());
    // An ASSERT inside these lambdas leaves the lambda only. The loop below then goes on to the
    // next item, so one run reports all items with a bad mesh.
    auto checkMesh = [&](const engine::Template& t, const std::string& what) {
      auto* r = t.root().GetComponent<engine::SkinnedMeshRenderer>();
      ASSERT_TRUE(r && r->mesh) << what << ": the template's root is no skinned renderer";
      // Equal as lists, so the order counts as well as the names: a vertex refers to a bone by its
      // place in the list, and a different order would tie it to the wrong bone of the slot.
      EXPECT_EQ(r->mesh->boneNames, bones) << what;
    };
    auto checkGarment = [&](engine::Bundle& b, const std::string& name) {
      auto clothes = b.Load<ClothesAsset>(name);
      // A garment wraps its template in a ClothesAsset, so the mesh is reached through suitAsset
      // and not loaded from the bundle by name.
      ASSERT_TRUE(clothes && clothes->suitAsset) << name;
      checkMesh(*clothes->suitAsset, name);
    };
    for (const auto& kindDir : fs::directory_iterator(kContent / "store/android" / sex)) {
      const std::string kind = kindDir.path().filename();
      ASSERT_TRUE(kKinds.count(kind)) << kind;
      for (const auto& entry : fs::directory_iterator(kindDir)) {
        const fs::path file = entry.path();
        const std::string name = file.filename();
        SCOPED_TRACE(std::string(sex) + "/" + kind + "/" + name);
        // rfind with position 0 can match at the start alone, which makes it a test for the
        // prefix.
        const bool twin = name.rfind("bs_", 0) == 0;
        if (kTwinned.count(kind)) {
          // Works in both directions: for "bs_X" the file "X" must exist, and for "X" the file
          // "bs_X". A twin left over without its plain item is therefore found too.
          EXPECT_TRUE(fs::exists(kindDir.path() / (twin ? name.substr(3) : "bs_" + name))) << "its twin";
        }
        const Asset asset = kKinds.at(kind);
        // Items of these kinds are folders with several bundles, so they are handled before the
        // Open below, which takes the item as one file. An item X holds X/X_head and X/X_eye, or
        // for a suit X/X_tops and its other parts.
        if (asset == Asset::kHeadAndEye || asset == Asset::kSuit) {
          ASSERT_TRUE(entry.is_directory());
          if (asset == Asset::kSuit) {
            for (const char* part : {"_tops", "_bottoms", "_shoes"}) {
              auto b = Open(file / (name + part));
              // A null bundle has already been reported by Open, so the other parts of the suit
              // are still checked.
              if (b) checkGarment(*b, name + part);
            }
            auto body = Open(file / (name + "_body_all"));
            EXPECT_TRUE(body && body->Load<engine::Texture>(name + "_body_all"));
          } else {
            auto head = Open(file / (name + "_head"));
            EXPECT_TRUE(head && head->Load<engine::Texture>(name + "_head"));
            auto eye = Open(file / (name + "_eye"));
            ASSERT_TRUE(eye);
            auto* record = eye->Load<engine::DataAsset>(name + "_eye").get();
            const bool freckle = kind == "freckle";
            // The eye half of a freckle and that of a head tattoo are different record types,
            // although both kinds share one layout on disk.
            EXPECT_TRUE(freckle ? dynamic_cast<Velnari::Resources::EyeFreckleAsset*>(record) != nullptr
                                : dynamic_cast<Velnari::Resources::EyeTattooAsset*>(record) != nullptr);
          }
          continue;
        }
        auto b = Open(file);
        ASSERT_TRUE(b);
        switch (asset) {
          case Asset::kMesh: {
            auto t = b->Load<engine::Template>(name);
            // Load is asked for the file's own name, so a bundle whose asset is called something
            // else ends here.
            ASSERT_TRUE(t);
            checkMesh(*t, name);
            break;
          }
          case Asset::kGarment: checkGarment(*b, name); break;
          case Asset::kEyeShape: {
            auto shape = b->Load<EyeShapeAsset>(name);
            ASSERT_TRUE(shape && shape->model);
            EXPECT_TRUE(shape->model->root().GetComponent<engine::Animation>());
            std::set<std::string> shaders;
            for (auto* r : shape->model->root().GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
              shaders.insert(r->sharedMaterials.at(0)->shaderName);
            EXPECT_EQ(shaders, (std::set<std::string>{"Velnari/Eye3D", "Velnari/Eyelash3D"}));
            break;
          }
          case Asset::kTexture: EXPECT_TRUE(b->Load<engine::Texture>(name)); break;
          case Asset::kEyeTextures: {
            // The record type its slot's updater takes, one picture per eye-shape index.
            const auto* textures = EyeTexturesOf(kind, b->Load<engine::DataAsset>(name).get());
            ASSERT_TRUE(textures) << "no record of its kind's type";
            ASSERT_EQ(textures->size(), 2u) << "one per eye-shape index";
            for (const auto& t : *textures) EXPECT_TRUE(t);
            break;
          }
          // Reached by no item: the two kinds without a case are the folder kinds, which went on
          // to the next item above.
          default: break;
        }
      }
    }
  }
}

TEST_F(KitBundles, BuiltInItemsLieAtTheStoresRootWithTheirTwins) {
  const fs::path store = kContent / "store";
  for (std::string_view name : Velnari::Help::DEFAULT_AB_NAMES) {
    // The list also uses "none" where there is no item, and no file goes with that.
    if (name == "none") continue;
    const fs::path at = store / std::string(name);
    ASSERT_TRUE(fs::exists(at)) << name;
    if (fs::is_directory(at)) {  // a suit
      for (const char* part : {"_tops", "_bottoms", "_shoes", "_body_all"})
        EXPECT_TRUE(fs::exists(at / (std::string(name) + part))) << name << part;
      continue;
    }
    // Whether a twin is due is worked out from the store: it is if the name occurs in a twinned
    // kind's folder for either sex. The comparison below then works both ways, so a "bs_" copy of
    // an item of another kind fails too.
    bool twinned = false;
    for (const char* sex : kSexes)
      for (const std::string& kind : kTwinned)
        twinned |= fs::exists(store / "android" / sex / kind / std::string(name));
    EXPECT_EQ(fs::exists(store / ("bs_" + std::string(name))), twinned) << name;
  }
}

// A catalogue panel's built-in cell shows its default icon before and
// without a download: for each panel and sex it is the catalogue icon of the
// item the engine's default profile names for the kind, or one sign of none
// where that profile names none. The cells' art is there for the scenes.
TEST_F(KitBundles, EditorPanelsDefaultIconsAreTheirBuiltInItemsIcons) {
  auto icons = Open(kContent / "packaged/ui/editor_icons");
  ASSERT_TRUE(icons);
  // The profile's name for a kind can differ from its icon folder. For the female haircut the icon
  // is default_female_haircut, the profile key is femalehaircut and the catalogue picture lies in
  // icons/female/hair.
  const struct {
    const char* kind;
    const char* folder;  // below icons/SEX/
  } panels[] = {{"head", "head"},       {"haircut", "hair"},      {"eyebrow", "eyebrow"}, {"eyeball", "eyeball"},
                {"eyeshape", "eyeshape"}, {"eyelash", "eyelash"}, {"glass", "glass"},     {"mouth", "mouth"},
                {"beard", "beard"},     {"eyemakeup", "eyeshadow"}, {"suit", "suit"}};
  std::shared_ptr<engine::Texture> none;
  for (const char* sex : kSexes) {
    const Velnari::ProfileMap defaults = std::string_view(sex) == "female" ? Velnari::Help::getDefaultFemaleDict()
                                                                          : Velnari::Help::getDefaultMaleDict();
    for (const auto& panel : panels) {
      const std::string name = std::string("default_") + sex + "_" + panel.kind;
      SCOPED_TRACE(name);
      const auto icon = icons->Load<engine::Texture>(name);
      ASSERT_TRUE(icon);
      EXPECT_TRUE(icons->Load<engine::Sprite>(name));
      const std::string* builtIn = defaults.Find(std::string(sex) + panel.kind);
      // A key that is absent and one that says "none" both mean that the sex has no built-in item
      // for this panel.
      if (!builtIn || *builtIn == "none") {
        // The first such icon becomes the reference and is compared with itself; the later ones,
        // for both sexes, must match it pixel for pixel.
        if (!none) none = icon;
        EXPECT_EQ(icon->pixels(), none->pixels());
        continue;
      }
      const auto catalogue = engine::LoadImageFile(kContent / "icons" / sex / panel.folder / (*builtIn + ".png"));
      // The two pictures come from different files and are separate objects, so their pixels are
      // compared and not their pointers.
      EXPECT_EQ(icon->pixels(), catalogue->pixels()) << *builtIn;
    }
  }
  // Still null if no panel came without a built-in item, in which case the comparison of the signs
  // above would never have run.
  EXPECT_TRUE(none) << "the female beard, the male eyelash and the eye make-up have no built-in";

  auto art = Open(kContent / "packaged/ui/editor");
  ASSERT_TRUE(art);
  for (const char* name : {"cell_placeholder", "cell_frame", "cell_download", "cell_lock", "cell_progress_bg",
                           "cell_progress", "cell_retry", "swatch", "swatch_ring", "retry", "tab_skincolor"})
    EXPECT_TRUE(art->Load<engine::Sprite>(name)) << name;
}

TEST_F(KitBundles, TheHomeScenesDefaultWallAndFloorArePackagedPictures) {
  for (const char* file : {"wall_wall_002.jpg", "floor_floor_001.jpg"}) {
    std::shared_ptr<engine::Texture> picture;
    // An ASSERT, as picture stays null after a throw and the size checks would then read through
    // it.
    ASSERT_NO_THROW(picture = engine::LoadImageFile(kContent / "packaged" / file)) << file;
    EXPECT_EQ(picture->width(), 512) << file;
    EXPECT_EQ(picture->height(), 512) << file;
  }
}

TEST_F(KitBundles, AvatarDescriptionsAreTheDefaultProfiles) {
  using Velnari::Help::HSB2RGB;
  using Velnari::Help::StringTOColol;
  for (const char* sex : kSexes) {
    SCOPED_TRACE(sex);
    std::ifstream in(kContent / "store/avatars" / (std::string(sex) + ".json"));
    const auto json = nlohmann::json::parse(in);
    const bool female = std::string(sex) == "female";
    EXPECT_EQ(json.at("gender"), female ? 0 : 1);
    const auto defaults = female ? Velnari::Help::getDefaultFemaleDict() : Velnari::Help::getDefaultMaleDict();
    // Default colours are kept under the sex, the kind and the word "color" run together, such as
    // femalehaircutcolor, as text that is parsed into a colour here.
    auto color = [&](const std::string& kind) { return StringTOColol(*defaults.Find(std::string(sex) + kind)); };
    // type → the default map's kind name
    const std::map<int, std::string> kinds = {{102, "haircut"}, {103, "head"}, {104, "eyebrow"}, {105, "eyeshape"},
                                              {107, "eyeball"}, {108, "beard"}, {109, "mouth"}, {110, "glass"},
                                              {202, "eyelash"}, {301, "suit"}};
    std::set<int> types;
    for (const auto& f : json.at("feature")) {
      const int type = f.at("type");
      types.insert(type);
      const std::string text = f.at("color"), name = f.at("name"), path = f.at("path");
      // The limit lies just above 1/255, about 0.0039, so a channel may be off by one 8-bit step
      // but not by two. The description keeps HSB text and the defaults another form, so exact
      // equality is not asked for.
      auto near = [](glm::vec4 a, glm::vec4 b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(0.004f))); };
      // The skin is a colour without an item, so it is dealt with before kinds.at, which has no
      // entry for 101 and would throw.
      if (type == 101) {
        EXPECT_TRUE(near(HSB2RGB(text), color("skincolor"))) << text;
        continue;
      }
      // at throws for a type that is not in the map, so an unexpected entry in the description
      // fails the test.
      const std::string kind = kinds.at(type);
      EXPECT_EQ(name, *defaults.Find(std::string(sex) + kind));
      // For a suit the path names the suit's own folder and no colour is compared. For the other
      // items the path is the folder and the name is the file in it.
      if (type == 301) {
        EXPECT_TRUE(fs::is_directory(kContent / "store" / path)) << path;
        continue;
      }
      EXPECT_TRUE(fs::exists(kContent / "store" / path / name)) << path << "/" << name;
      if (type == 102) {  // both ends of the gradient, in one entry
        // The position found is that of the first closing bracket. In "(a), (b)" it is 2, so
        // substr(0, 3) gives "(a)" with its bracket and substr(5) gives "(b)" without the
        // separator. Both ends must equal the one default hair colour.
        const auto comma = text.find("), ");
        ASSERT_NE(comma, std::string::npos) << text;
        EXPECT_TRUE(near(HSB2RGB(text.substr(0, comma + 1)), color("haircutcolor"))) << text;
        EXPECT_TRUE(near(HSB2RGB(text.substr(comma + 3)), color("haircutcolor"))) << text;
      } else {
        EXPECT_TRUE(near(HSB2RGB(text), color(kind + "color"))) << kind << " " << text;
      }
    }
    // The set drops repeated types, so equal sizes mean that no type occurs twice.
    EXPECT_EQ(types.size(), json.at("feature").size()) << "one entry a type";
    EXPECT_EQ(types.count(114), 0u) << "the hair colour rides on the hair";
    EXPECT_EQ(types.count(202), female ? 1u : 0u);
  }
}

// Make-up on a template whose eye shape was never changed: each layer lands
// on the worn model's eye material, in the picture of its eye-shape index.
TEST_F(KitBundles, MakeupBeforeAnyEyeChangeLandsOnTheEyeMaterial) {
  for (const char* sex : kSexes) {
    SCOPED_TRACE(sex);
    auto avatar = Avatar(std::string(sex) + "_plain");
    ASSERT_TRUE(avatar);
    // The updaters run on a copy placed in the scene, which is destroyed at the end of the pass so
    // that the male avatar starts without the female one.
    engine::Object& copy = engine::Instantiate(avatar->root());
    Frames(1);
    const auto& slot = copy.GetComponent<AssembleCharacter>()->featureUpdaters;
    // The store's item names start with g_ for female and b_ for male, which gives for instance
    // g_eyelid_a000.
    const std::string p = std::string(sex) == "female" ? "g_" : "b_";
    const struct {
      int slot;
      const char* kind;
      const char* texture;
      const char* color;
    } layers[] = {{5, "eyelid", "_EyelidTex", "_EyelidColor"},
                  {13, "eyeshadow", "_EyeShadowTex", "_EyeShadowColor"},
                  {15, "eyeliner", "_EyelinerTex", "_EyelinerColor"}};
    const glm::vec4 colour(0.2f, 0.1f, 0.3f, 1);
    for (const auto& layer : layers) {
      SCOPED_TRACE(layer.kind);
      const std::string name = p + layer.kind + "_a000";
      auto bundle = Open(kContent / "store/android" / sex / layer.kind / name);
      ASSERT_TRUE(bundle);
      auto record = bundle->Load<engine::DataAsset>(name);
      slot[static_cast<std::size_t>(layer.slot)]->UpdateFeature(record, nullptr);
      slot[static_cast<std::size_t>(layer.slot)]->UpdateColor(colour);
      const engine::Material* material = nullptr;
      // Looked up anew for each layer and after both updates, so the checks read the material the
      // renderer holds at that point. The model also has eyelash meshes, hence the choice by
      // shader.
      for (auto* r : slot[4]->object().child(0).GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        if (r->sharedMaterials.at(0)->shaderName == EyeShapeUpdater::EYE_SHADER) material = r->sharedMaterials[0].get();
      ASSERT_TRUE(material) << "no eye mesh on the worn model";
      const auto* textures = EyeTexturesOf(layer.kind, record.get());
      ASSERT_TRUE(textures);
      // Picture 0, because the template wears the eye shape with index 0.
      EXPECT_EQ(material->GetTexture(layer.texture), textures->at(0));
      EXPECT_EQ(material->GetColor(layer.color), colour);
    }
    engine::DestroyImmediate(copy);
  }
}

/// Every curve of `clip` finds its object below `root`; a blend-shape curve
/// also finds its shape on the object's renderer.
void ExpectClipFits(const engine::AnimationClip& clip, const engine::Object& root) {
  // A clip without curves would pass the loop below without a single check.
  ASSERT_FALSE(clip.curves.empty()) << clip.name();
  for (const engine::AnimationCurve& curve : clip.curves) {
    // An empty path means the object the clip plays on. Other paths start below it, so the same
    // clip must be given the same kind of root here as when it plays: the body for body clips, the
    // eye model for eye clips.
    const engine::Object* target = curve.path.empty() ? &root : root.Find(curve.path);
    ASSERT_TRUE(target) << clip.name() << ": nothing at " << curve.path << " below " << root.name();
    // For the other properties it is enough that the object exists; a blend shape must also be
    // found on its mesh.
    if (curve.property != engine::CurveProperty::kBlendShape) continue;
    const auto* r = target->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_TRUE(r && r->mesh) << clip.name() << ": no renderer at " << curve.path;
    EXPECT_GE(r->mesh->BlendShapeIndex(curve.blendShape), 0) << clip.name() << ": " << curve.path << " has no " << curve.blendShape;
  }
}

// Each template's seven idles play on its body and its eye model, and the
// eye model blinks by itself unless a tracked face moves its lids.
TEST_F(KitBundles, AvatarsCarrySevenIdlesAndBlink) {
  using Velnari::Resources::Scenario;
  for (const char* sex : kSexes)
    for (const char* pair : kPairs) {
      const std::string name = std::string(sex) + "_" + pair;
      SCOPED_TRACE(name);
      auto avatar = Avatar(name);
      ASSERT_TRUE(avatar);
      engine::Object& body = *avatar->root().Find("Body");
      const auto* player = body.GetComponent<CharacterAnimationPlayer>();
      ASSERT_TRUE(player);
      // The eye model is the first child of the EyeShape object, the same place the slot test
      // looks at. The blink and the eye clips are checked against it, not against the body.
      const engine::Object& model = body.FindInSubtree("EyeShape")->child(0);
      const auto* blink = model.GetComponent<engine::Animation>();
      ASSERT_TRUE(blink && blink->clip);
      EXPECT_EQ(blink->clip->name(), "blink");
      EXPECT_EQ(blink->playAutomatically, std::string(pair) != "memoji");
      ExpectClipFits(*blink->clip, model);

      const engine::AssetLink<engine::Template>* idles[] = {
          &player->defaultBreathAnim,   &player->defaultEditFaceAnim,  &player->defaultNoGreettingAnim,
          &player->defaultNoMessageAnim, &player->defaultEditHomeAnim, &player->defaultEditClosethingAnim,
          &player->defaultRecMsgAnim};
      // Collects the body clips' names; two idles that shared a clip would leave fewer than seven.
      std::set<std::string> clips;
      for (const auto* idle : idles) {
        auto scenario_template = idle->get();
        ASSERT_TRUE(scenario_template);
        const auto* scenario = scenario_template->root().GetComponent<Scenario>();
        ASSERT_TRUE(scenario && scenario->animations.size() == 1u) << scenario_template->name();
        const Scenario::CharacterAnimation& a = scenario->animations[0];
        ASSERT_TRUE(a.bodyClip);
        // An idle goes on for as long as nothing else plays, so its clip has to repeat.
        EXPECT_EQ(a.bodyClip->wrapMode, engine::ClipWrap::kLoop);
        EXPECT_GE(a.bodyClip->length, 3.0f);
        ExpectClipFits(*a.bodyClip, body);
        ASSERT_EQ(a.eyeAnimations.size(), 2u) << "an eye clip per eye-shape index";
        for (const auto& eye : a.eyeAnimations) {
          ASSERT_TRUE(eye);
          // Equal lengths keep eyes and body in step however often the clips repeat; with 3 s
          // against 4 s they would drift apart after the first round.
          EXPECT_FLOAT_EQ(eye->length, a.bodyClip->length);
          ExpectClipFits(*eye, model);
        }
        clips.insert(a.bodyClip->name());
      }
      EXPECT_EQ(clips.size(), 7u) << "seven different idles";
    }
  // The eye shapes of the store blink the same way.
  for (const char* sex : kSexes)
    for (const fs::path& file : FilesBelow(kContent / "store/android" / sex / "eyeshape")) {
      SCOPED_TRACE(file.filename().string());
      auto bundle = Open(file);
      ASSERT_TRUE(bundle);
      // The eye shape's model is stored in the bundle as a template too, under the file's name
      // with _model added.
      auto model = bundle->Load<engine::Template>(file.filename().string() + "_model");
      ASSERT_TRUE(model);
      const auto* blink = model->root().GetComponent<engine::Animation>();
      ASSERT_TRUE(blink && blink->clip);
      // Plain shapes must blink by themselves and "bs_" twins must not, as with the plain and
      // memoji avatars above.
      EXPECT_EQ(blink->playAutomatically, file.filename().string().rfind("bs_", 0) != 0);
      ExpectClipFits(*blink->clip, model->root());
    }
}

// The capture scenarios: each file a template named like it with a
// GifScenario, whose one slot has a body clip that fits either sex and an
// eye clip per eye-shape index, of the body's length. The record camera,
// with its recorder, hangs below the slot's parent, so it goes wherever a
// capture moves that parent; the right side of the two-avatar scenario has
// none, as only its clips play.
TEST_F(KitBundles, CaptureScenariosFitBothSexesAndCarryTheirCamera) {
  using Velnari::Resources::GifScenario;
  // The last number is the value expected in charaterType: 0 and 1 for the left side's female and
  // male, 2 and 3 for the right side's. The wave and the dance carry 0 although both sexes play
  // them.
  const struct {
    const char* file;
    float length;
    bool camera;
    int charaterType;
  } cases[] = {
      {"wave", 2.0f, true, 0},
      {"dance", 2.4f, true, 0},
      {"highfive/l_female_highfive", 2.0f, true, 0},
      {"highfive/l_male_highfive", 2.0f, true, 1},
      {"highfive/r_female_highfive", 2.0f, false, 2},
      {"highfive/r_male_highfive", 2.0f, false, 3},
  };
  std::set<std::string> bodies;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto bundle = Open(kContent / "store/scenarios" / c.file);
    ASSERT_TRUE(bundle);
    // The template is named after the last part of the path, so highfive/l_female_highfive holds
    // l_female_highfive.
    auto found = bundle->Load<engine::Template>(fs::path(c.file).filename().string());
    ASSERT_TRUE(found) << "no template named like the file";
    engine::Object& copy = engine::Instantiate(found->root());
    const auto* scenario = copy.GetComponent<GifScenario>();
    ASSERT_TRUE(scenario && scenario->animations.size() == 1u);
    EXPECT_EQ(static_cast<int>(scenario->charaterType), c.charaterType);
    const auto& a = scenario->animations[0];
    ASSERT_TRUE(a.parent && a.bodyClip);
    EXPECT_FLOAT_EQ(a.bodyClip->length, c.length);
    bodies.insert(a.bodyClip->name());
    ASSERT_EQ(a.eyeAnimations.size(), kEyeShapeIndices);
    for (const auto& eye : a.eyeAnimations) {
      ASSERT_TRUE(eye);
      EXPECT_FLOAT_EQ(eye->length, c.length);
    }
    if (c.camera) {
      ASSERT_TRUE(scenario->recordCamera);
      engine::Object& camera = scenario->recordCamera->object();
      // Compares the objects themselves: the camera must be a direct child of the slot's parent.
      // One that hung from the template's root instead would stay behind when the parent is moved.
      EXPECT_EQ(camera.parent(), a.parent.get()) << "the camera does not move with the slot";
      EXPECT_TRUE(camera.GetComponent<Velnari::CameraRecorder>());
    } else {
      EXPECT_FALSE(scenario->recordCamera);
    }
    for (const char* sex : kSexes) {
      SCOPED_TRACE(sex);
      auto avatar = Avatar(std::string(sex) + "_nosplit");
      engine::Object& body = *avatar->root().Find("Body");
      // Both avatars are tried for every scenario, also for those with one sex in the file name,
      // so no clip may use a bone or shape that just one body has.
      ExpectClipFits(*a.bodyClip, body);
      for (const auto& eye : a.eyeAnimations) ExpectClipFits(*eye, body.FindInSubtree("EyeShape")->child(0));
    }
    engine::DestroyImmediate(copy);
  }
  // Six scenarios must give six clip names; a clip used twice would make the set smaller than the
  // table.
  EXPECT_EQ(bodies.size(), std::size(cases)) << "each template its own clips";
}

}  // namespace
}  // namespace velnari_test
