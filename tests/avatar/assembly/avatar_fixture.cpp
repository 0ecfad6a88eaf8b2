/*
 * Sets up what the avatar tests run on: a host plugin with prepared answers, a store folder for
 * item bundles, and avatar templates built in code. A test writes its items and a description,
 * then asks Manager() for the shared manager, which is given templates if it has none. The names
 * used in the templates, the registered record types and the written bundles have to agree,
 * because parts are matched by name. Errors sent to the host are read back from the plugin's
 * recorded calls.
 */
#include "avatar/assembly/avatar_fixture.h"

#include <velnari_host_plugin.h>

#include "avatar/assembly/assemble_character.h"
#include "avatar/register_avatar_components.h"
#include "avatar/updaters/color_updaters.h"
#include "avatar/updaters/mesh_updaters.h"
#include "avatar/updaters/texture_updaters.h"
#include "engine/assets/material.h"
#include "foundation/framework/asset_utils.h"
#include "foundation/host/host_library.h"
#include "foundation/resources/item_records.h"
#include "support/bundle_builder.h"
#include "support/host_calls.h"
#include "support/meshes.h"

namespace velnari_test {
namespace {

using namespace Velnari::Characters;

/// A skinned renderer on a new child of `parent`, bound to `bone`.
engine::SkinnedMeshRenderer& AddSlot(engine::Object& parent, const std::string& name, engine::Object& bone,
                                     const std::string& shader) {
  engine::Object& child = parent.AddChild(engine::Object::CreateDetached(name));
  auto& renderer = child.AddComponent<engine::SkinnedMeshRenderer>();
  renderer.mesh = Quad(0.5f);
  // Bone names, bind poses and bones are parallel lists, here with one entry each; adding a bone
  // means extending all three.
  renderer.mesh->boneNames = {bone.name()};
  renderer.mesh->bindPoses = {glm::dmat4(1.0)};
  // Each slot gets a material of its own, so a colour set on one slot cannot show up on another.
  renderer.sharedMaterials = {std::make_shared<engine::Material>(name + "Material", shader)};
  renderer.bones = {engine::Ref<engine::Object>(&bone)};
  return renderer;
}

// Puts the updater on the renderer's own object. It does not enter it in the slot table; the
// caller does that with `put`.
template <class U>
U& SlotUpdater(engine::SkinnedMeshRenderer& renderer, FeatureType type) {
  auto& updater = renderer.object().AddComponent<U>();
  updater.featureType = type;
  return updater;
}

}  // namespace

AvatarTest::AvatarTest() {
  RegisterAvatarComponents(engine().registry());
  // Each name must equal the "type" string of the records in written bundles, such as
  // "ClothesAsset" in WriteGarment.
  engine().registry().RegisterData<Velnari::Resources::ClothesAsset>("ClothesAsset");
  engine().registry().RegisterData<Velnari::Resources::EyeShapeAsset>("EyeShapeAsset");
  engine().registry().RegisterData<Velnari::Resources::EyeFreckleAsset>("EyeFreckleAsset");
  engine().registry().RegisterData<Velnari::Resources::EyeTattooAsset>("EyeTattooAsset");
  std::filesystem::create_directories(dir() / "store");
  // The plugin's answers outlast a single fixture, so old ones are dropped before this test's
  // folders are set.
  vhp_clear_answers();
  vhp_set_quiet(1);
  vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, store().c_str());
  vhp_set_answer("_getCurrentUserInfoFolder", nullptr, (dir() / "user").c_str());
  Velnari::HostLibrary::Install(VELNARI_TEST_PLUGIN_PATH);
  Velnari::AssetUtils::AddSearchPath(store() + "/?");  // as the shell does
  // Taken last, so that host calls made during the setup are not counted among the test's own
  // errors.
  calls_seen_ = vhp_call_count();
}

// The answers name folders of this test and must not reach the next one.
AvatarTest::~AvatarTest() { vhp_clear_answers(); }

std::shared_ptr<engine::Template> AvatarTest::MakeAvatarTemplate(const std::string& name) {
  std::unique_ptr<engine::Object> root = engine::Object::CreateDetached(name);
  // All slots share this single bone. It has the same name, "Root", as the joint of the items
  // MeshItem builds.
  engine::Object& bone = root->AddChild(engine::Object::CreateDetached("Root"));
  auto& character = root->AddComponent<Character>();
  auto& slots = root->AddComponent<::AssembleCharacter>();
  // The table needs its full size before `put` writes by index. Slots that get no updater below
  // stay empty references.
  slots.featureUpdaters.resize(::AssembleCharacter::kSlotCount);
  // GetCharacterFeatureIndex gives 0 for a type it does not know, so putting such a type here
  // would replace the skin colour updater.
  auto put = [&slots](FeatureType type, FeatureUpdater& updater) {
    slots.featureUpdaters[static_cast<std::size_t>(slots.GetCharacterFeatureIndex(type))] =
        engine::Ref<FeatureUpdater>(&updater);
  };

  auto& body = AddSlot(*root, "Body", bone, "Velnari/Body");
  character.body = engine::Ref<engine::SkinnedMeshRenderer>(&body);
  put(FeatureType::skinColor, SlotUpdater<SkinColorUpdater>(body, FeatureType::skinColor));

  auto& hair = AddSlot(*root, "Hair", bone, "Velnari/Hair3D");
  auto& hair_updater = SlotUpdater<HairUpdater>(hair, FeatureType::hair);
  auto& gradient = SlotUpdater<HairColorUpdater>(hair, FeatureType::hairColor);
  // The hair object carries two updaters. This link lets the colour of a hair item reach the
  // gradient, which also has its own slot for colour-only changes.
  hair_updater.hairColorUpdater = engine::Ref<HairColorUpdater>(&gradient);
  put(FeatureType::hair, hair_updater);
  put(FeatureType::hairColor, gradient);

  auto& head = AddSlot(*root, "Head", bone, "Velnari/Body");
  put(FeatureType::head, SlotUpdater<HeadUpdater>(head, FeatureType::head));
  put(FeatureType::glass, SlotUpdater<GlassUpdater>(AddSlot(*root, "Glasses", bone, "Velnari/Body"), FeatureType::glass));
  auto& brows = AddSlot(*root, "Brows", bone, "Unlit/Transparent");
  put(FeatureType::eyebrow, SlotUpdater<EyeBrowUpdater>(brows, FeatureType::eyebrow));
  auto& beard = AddSlot(*root, "Beard", bone, "Unlit/Transparent");
  put(FeatureType::beard, SlotUpdater<BeardUpdater>(beard, FeatureType::beard));
  auto& freckles = SlotUpdater<HeadFreckleUpdater>(AddSlot(*root, "Freckle", bone, "Unlit/Transparent"),
                                                   FeatureType::freckle);
  auto& tattoo = SlotUpdater<HeadTattooUpdater>(AddSlot(*root, "HeadTattoo", bone, "Unlit/Transparent"),
                                                FeatureType::headTattoo);
  // Both eye parts sit on one object without a renderer. They are not in the slot table and are
  // reached only through the head parts' links.
  engine::Object& eye_shape = root->AddChild(engine::Object::CreateDetached("EyeShape"));
  freckles.eyePartUpdater = engine::Ref<EyeFreckleUpdater>(&eye_shape.AddComponent<EyeFreckleUpdater>());
  tattoo.eyePartUpdater = engine::Ref<EyeTattooUpdater>(&eye_shape.AddComponent<EyeTattooUpdater>());
  put(FeatureType::freckle, freckles);
  put(FeatureType::headTattoo, tattoo);

  GarmentUpdater* garments[3] = {};
  const std::pair<const char*, FeatureType> kinds[] = {
      {"Top", FeatureType::top}, {"Bottom", FeatureType::bottom}, {"Shoes", FeatureType::shoe}};
  for (int i = 0; i < 3; ++i) {
    auto& renderer = AddSlot(*root, kinds[i].first, bone, "Velnari/Body");
    // The three branches create different types, so each is cast to the common base to give the
    // conditional one type.
    GarmentUpdater& g = i == 0   ? static_cast<GarmentUpdater&>(SlotUpdater<TopUpdater>(renderer, kinds[i].second))
                        : i == 1 ? static_cast<GarmentUpdater&>(SlotUpdater<BottomUpdater>(renderer, kinds[i].second))
                                 : static_cast<GarmentUpdater&>(SlotUpdater<ShoeUpdater>(renderer, kinds[i].second));
    // Garments change the body's blend shapes through this reference, so it must be set on each of
    // them.
    g.bodySkinRender = engine::Ref<engine::SkinnedMeshRenderer>(&body);
    put(kinds[i].second, g);
    garments[i] = &g;
  }
  engine::Object& suit_object = root->AddChild(engine::Object::CreateDetached("Suit"));
  auto& suit = suit_object.AddComponent<SuitUpdater>();
  suit.featureType = FeatureType::suit;
  // The downcasts hold because the loop creates a TopUpdater at index 0 and a BottomUpdater at 1;
  // reordering `kinds` would break them.
  suit.topUpdater = engine::Ref<TopUpdater>(static_cast<TopUpdater*>(garments[0]));
  suit.bottomUpdater = engine::Ref<BottomUpdater>(static_cast<BottomUpdater*>(garments[1]));
  put(FeatureType::suit, suit);
  // The template takes ownership of the tree. Moving the pointer does not move the objects, so the
  // references made above stay valid.
  return std::make_shared<engine::Template>(name, std::move(root));
}

CharacterManager& AvatarTest::Manager() {
  CharacterManager& manager = CharacterManager::instance();
  // The manager is a single instance, so templates from an earlier call are kept while they are
  // linked. This one template is checked on behalf of all ten.
  if (!manager.newFemaleTemplate.linked()) {
    for (auto* pair : {&manager.maleTemplate, &manager.photoMaleTemplate, &manager.greetMaleTemplate,
                       &manager.newMaleTemplate, &manager.memojiMaleTemplate})
      *pair = MakeAvatarTemplate("male");
    for (auto* pair : {&manager.femaleTemplate, &manager.photoFemaleTemplate, &manager.greetFemaleTemplate,
                       &manager.newFemaleTemplate, &manager.memojiFemaleTemplate})
      *pair = MakeAvatarTemplate("female");
  }
  return manager;
}

namespace {

/// One triangle; skinned to a "Root" joint under the root node.
BundleBuilder MeshItem(const std::string& name, bool skinned, const std::string& shader) {
  BundleBuilder b;
  const int position = b.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0}, 3);
  const int indices = b.AddUints({0, 1, 2}, 1);
  Json attributes = {{"POSITION", position}};
  if (skinned) {
    // One group of four per vertex. The zeros index the skin's own joint list, whose first entry
    // is node 1, and the weights below give that joint full influence.
    attributes["JOINTS_0"] = b.AddUints({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 4, 5121);
    attributes["WEIGHTS_0"] = b.AddFloats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 4);
  }
  b.Add("materials", {{"name", name + "Material"}, {"extras", {{"shader", shader}}}});
  b.Add("meshes", {{"name", name}, {"primitives", Json::array({Json{{"attributes", attributes}, {"indices", indices},
                                                                    {"material", 0}}})}});
  Json root = {{"name", name}, {"mesh", 0}};
  // Without a skin the item still loads, but it yields no skinned renderer; the test of skipped
  // features relies on that.
  if (skinned) root["skin"] = 0;
  // Nodes are numbered in the order they are added: the item is 0 and its joint 1, as AddChild and
  // the skin's joint list assume.
  b.AddNode(root);
  b.AddNode({{"name", "Root"}});
  b.AddChild(0, 1);
  if (skinned) b.Add("skins", {{"joints", {1}}, {"inverseBindMatrices", b.AddMatrices({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})}});
  b.AddRoot(0);
  b.json()["scenes"][0]["extras"] = {{"texts", Json::object()}};  // a bundle made for the engine
  return b;
}

}  // namespace

void AvatarTest::WriteBundle(const std::string& file, const BundleBuilder& bundle) {
  const std::vector<std::uint8_t> bytes = bundle.Build();
  // Building the string from iterators keeps zero bytes, which binary data contains.
  dir().Write("store/" + file, std::string(bytes.begin(), bytes.end()));
}

void AvatarTest::WriteMeshItem(const std::string& folder, const std::string& name, bool skinned,
                               const std::string& shader) {
  WriteBundle(folder + "/" + name, MeshItem(name, skinned, shader));
}

void AvatarTest::WriteTextureItem(const std::string& folder, const std::string& name) {
  BundleBuilder b;
  b.AddImage(name, SolidPng(2, 2, 200, 120, 90));
  b.json()["scenes"][0]["extras"] = {{"texts", Json::object()}};
  WriteBundle(folder + "/" + name, b);
}

void AvatarTest::WriteGarment(const std::string& folder, const std::string& name, int v1, int v2, int v3) {
  BundleBuilder b = MeshItem(name + "_mesh", true, "Velnari/Body");
  // This replaces the extras MeshItem wrote. The record finds its mesh by the name given to
  // MeshItem above, so the two must match.
  b.json()["scenes"][0]["extras"] = {
      {"data", Json::array({Json{{"name", name},
                                 {"type", "ClothesAsset"},
                                 {"fields", {{"suitAsset", {{"template", name + "_mesh"}}},
                                             {"bsValue1", v1}, {"bsValue2", v2}, {"bsValue3", v3}}}}})}};
  WriteBundle(folder + "/" + name, b);
}

// Descriptions lie beside the store, not in it, and the manager opens them by the full path
// returned here.
std::string AvatarTest::WriteDescription(const std::string& file, const std::string& json) {
  dir().Write(file, json);
  return (dir() / file).string();
}

// The count of calls already seen moves forward with each take, so no error is returned twice.
std::vector<std::string> AvatarTest::TakeHostErrors() { return TakeFirstArguments("_unityLogError", calls_seen_); }

}  // namespace velnari_test
