#include "package/avatar_template.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "avatar/model/feature_type.h"
#include "export/glb_writer.h"
#include "model/body.h"
#include "model/catalogue.h"
#include "model/eyes.h"
#include "model/face_shapes.h"
#include "model/overlays.h"
#include "package/defaults.h"
#include "package/item_bundles.h"
#include "package/motion_clips.h"
#include "paint/textures.h"
#include "rig/skin_weights.h"

namespace kit {
namespace {

using Json = nlohmann::ordered_json;

using Velnari::Characters::FeatureType;

// Item kinds, as the engine numbers them.
enum Part {
  kPartTop = 0, kPartBottom = 1, kPartShoe = 2, kPartHead = 3, kPartHaircut = 4, kPartEyebrow = 5, kPartEyeball = 6,
  kPartGlass = 7, kPartMouth = 8, kPartBeard = 9, kPartEyeshape = 10, kPartEyelash = 12, kPartSuit = 16,
  kPartSkincolor = 17, kPartEyelid = 106, kPartEarrings = 111, kPartEyefreckle = 112, kPartEyetattoo = 113,
  kPartEyeshadow = 201, kPartEyeliner = 203, kPartSocks = 304, kPartHeadwear = 306, kPartBodytattoo = 307,
  kPartHeadtattoo = 308, kPartHeadfreckle = 309, kPartHeadblusher = 310,
};

Json Color(glm::vec4 c) { return Json::array({c.r, c.g, c.b, c.a}); }
Json NodeRef(int node) { return {{"node", node}}; }

/// A reference to one component of a node: exact even where a node carries
/// several of one base type (the hair's two updaters, the eye make-up).
struct ComponentRef {
  int node = -1, component = -1;
  Json json() const { return node < 0 ? Json(nullptr) : Json{{"node", node}, {"component", component}}; }
};

/// The template being built: nodes, their renderers and components.
class TemplateBuilder {
 public:
  TemplateBuilder(Sex sex, TemplatePair pair, const ItemLookup& kit)
      : sex_(sex), pair_(pair), kit_(kit), skeleton_(SkeletonOf(sex)), moji_(pair == TemplatePair::kMemoji) {}

  std::vector<std::uint8_t> Build();

 private:
  const Item& Get(const std::string& name) const { return kit_(sex_, name); }
  /// The item a template of this pair shows for a feature: face-tracked
  /// templates take the "bs_" twin where the feature table says so.
  std::string Twin(FeatureType feature, const std::string& name) const {
    return moji_ && Velnari::Characters::FindFeature(feature)->faceTrackedTwin ? "bs_" + name : name;
  }
  /// The plain or the face-tracked class of an updater.
  std::string Kind(const std::string& plain, bool hasMojiVariant = true) const {
    return moji_ && hasMojiVariant ? "Moji" + plain : plain;
  }

  /// A renderer node below `parent` drawing the item's one renderer.
  int Renderer(const std::string& name, int parent, const Item& item, bool skinned = true);
  ComponentRef Add(int node, Json component) {
    auto& list = components_[node];
    list.push_back(std::move(component));
    return {node, static_cast<int>(list.size()) - 1 + (rendered_.count(node) ? 1 : 0)};
  }
  /// The JSON of a component added earlier (a rendered node's renderer
  /// comes first among its components).
  Json& ComponentJson(ComponentRef ref) {
    return components_.at(ref.node).at(static_cast<std::size_t>(ref.component - (rendered_.count(ref.node) ? 1 : 0)));
  }
  /// Puts an updater in the slot the feature table gives its feature type.
  ComponentRef Slotted(ComponentRef updater) {
    const auto feature = static_cast<FeatureType>(ComponentJson(updater).at("featureType").get<int>());
    return slot(feature) = updater;
  }
  ComponentRef& slot(FeatureType feature) {
    return slots_.at(static_cast<std::size_t>(Velnari::Characters::FeatureSlot(feature)));
  }
  Json Updater(const std::string& type, FeatureType feature, int part) const {
    return {{"type", type}, {"part", part}, {"featureType", static_cast<int>(feature)}};
  }

  Item Dressed(const std::string& name, const std::map<std::string, glm::vec4>& colors) const;
  Item Overlay(const Item& face, const std::string& node, const Image& image, glm::vec4 color) const;
  Item Placeholder(const std::string& name) const;
  void AddStdController(int node, const Item& item, ComponentRef head, const std::vector<int>& units);
  /// The seven idles: a body clip played by the body's Animation and eye
  /// clips per eye-shape index played by the eye model's, and for each a
  /// scenario template that the animation player's field names.
  void AddIdles(int bodyNode, int eyeModelNode, const Item& eyeModel, ComponentRef player);

  Sex sex_;
  TemplatePair pair_;
  const ItemLookup& kit_;
  const Skeleton& skeleton_;

  /// Spheres for the spring chains to keep out of: the head, the chest and
  /// the hips, each as large as it can be without touching a chain's bone
  /// at rest (so the rest pose stays as modelled).
  template <class BoneNode>
  void AddSpringColliders(const BoneNode& bone) {
    const Proportions& p = BodyOf(sex_);
    constexpr float kClear = 0.005f;  // between a sphere and a chain at rest
    struct Sphere {
      const char* bone;
      glm::vec3 centre;  // modelling frame
      float wanted;
    };
    const Sphere spheres[] = {
        {"Head", p.headCentre, std::min({p.headRadii.x, p.headRadii.y, p.headRadii.z})},
        {"Chest", {0, p.chestY, 0}, std::min(p.chestHalf.x, p.chestHalf.z)},
        {"Hips", {0, p.hipY, 0}, std::min(p.hipHalf.x, p.hipHalf.z)},
    };
    for (const Sphere& sphere : spheres) {
      float radius = sphere.wanted;
      for (const Bone& b : skeleton_.bones) {
        if (b.name.rfind("Hair_", 0) != 0 && b.name.rfind("Skirt_", 0) != 0) continue;
        for (const glm::vec3& point : {b.head, b.tail}) {
          // Chains are as thick as their spring bones' radius (0.015 for hair, 0.03 for skirts).
          const float thickness = b.name.rfind("Hair_", 0) == 0 ? 0.015f : 0.03f;
          radius = std::min(radius, glm::distance(point, sphere.centre) - thickness - kClear);
        }
      }
      if (radius <= 0) continue;
      const glm::vec3 at = skeleton_.bones[static_cast<std::size_t>(skeleton_.Find(sphere.bone))].head;
      const glm::vec3 offset = sphere.centre - at;
      // The engine sees the modelling frame turned half round: x and z change sign.
      Add(bone(sphere.bone), {{"type", "SpringCollider"}, {"radius", radius}, {"offset", {-offset.x, offset.y, -offset.z}}});
    }
  }
  bool moji_;
  GlbBuilder b_;
  std::map<int, Json> components_;
  std::map<int, bool> rendered_;
  Json data_ = Json::array();  // the scene's data records
  std::vector<ComponentRef> slots_ = std::vector<ComponentRef>(Velnari::Characters::kFeatureSlotCount);
};

int TemplateBuilder::Renderer(const std::string& name, int parent, const Item& item, bool skinned) {
  if (item.nodes.size() != 1) throw std::logic_error(item.name + ": a slot draws one renderer");
  const int first = b_.AddMaterials(item);
  const int node = b_.AddNode(name, parent);
  b_.SetMesh(node, b_.AddMesh(item.nodes[0], item.materials, first, skinned), skinned);
  rendered_[node] = true;
  return node;
}

Item TemplateBuilder::Dressed(const std::string& name, const std::map<std::string, glm::vec4>& colors) const {
  Item item = Get(name);
  for (Material& m : item.materials)
    for (const auto& [key, value] : colors)
      if (m.colors.count(key)) m.colors[key] = value;
  return item;
}

// One decal of the face parts, showing `image` tinted `color`.
Item TemplateBuilder::Overlay(const Item& face, const std::string& node, const Image& image, glm::vec4 color) const {
  for (const MeshNode& n : face.nodes) {
    if (n.name != node) continue;
    Item item;
    item.name = node;
    item.sex = sex_;
    item.kind = "overlay";
    item.images = {image};
    Material m = face.materials.at(static_cast<std::size_t>(n.primitives.at(0).material));
    m.textures = {{"_MainTex", image.name}};
    m.colors["_Color"] = color;
    item.materials = {m};
    MeshNode one{n.name, {{n.primitives.at(0).mesh, 0}}, true};
    item.nodes = {one};
    return item;
  }
  throw std::logic_error("no face part " + node);
}

// A renderer for a slot the default profile leaves empty (earrings, head
// wear): one millimetre-wide triangle inside the head, so the slot has a
// skinned renderer for its items to be swapped into.
Item TemplateBuilder::Placeholder(const std::string& name) const {
  const glm::vec3 h = skeleton_.bones[static_cast<std::size_t>(skeleton_.Find("Head"))].head;
  TriMesh t;
  t.positions = {h, h + glm::vec3(0.001f, 0, 0), h + glm::vec3(0, 0.001f, 0)};
  t.normals.assign(3, glm::vec3(0, 0, -1));
  t.uvs.assign(3, glm::vec2(0));
  t.indices = {0, 1, 2};
  SkinRigid(t, skeleton_.Find("Head"));
  Item item;
  item.name = name;
  item.sex = sex_;
  item.kind = "placeholder";
  Material m;
  m.name = name;
  m.shader = "Velnari/Body";
  m.colors = {{"_Color", glm::vec4(1)}, {"_SkinColor", glm::vec4(1)}};
  m.floats = {{"_Outline", 0.0f}};
  item.materials = {m};
  item.nodes = {{name, {{std::move(t), 0}}, true}};
  return item;
}

// Face-tracked meshes with expression shapes follow the tracked face.
void TemplateBuilder::AddStdController(int node, const Item& item, ComponentRef head, const std::vector<int>& units) {
  const auto& morphs = item.nodes.at(0).primitives.at(0).mesh.morphs;
  if (!moji_ || morphs.size() < 2) return;
  Add(node, {{"type", "StdController"},
             {"mHeadController", head.json()},
             {"activeUnits", std::vector<int>(units.begin(), units.begin() + static_cast<long>(morphs.size()))}});
}

std::vector<std::uint8_t> TemplateBuilder::Build() {
  const DefaultOutfit& d = DefaultsOf(sex_);
  const std::string name = std::string(SexName(sex_)) + "_" + PairName(pair_);
  const Item& faceParts = Get((moji_ ? "bs_" : "") + SexPrefix(sex_) + "face");  // the face decals have twins too
  const Item& bodyItem = Get("body");
  const Item overlays = BuildBodyOverlays(sex_, bodyItem);
  std::vector<int> faceUnits, eyeUnits(kEyeUnits.begin(), kEyeUnits.end());
  for (int k = 1; k <= static_cast<int>(kFaceShapes.size()); ++k) faceUnits.push_back(k);

  // The root, the body and its skeleton.
  const int root = b_.AddNode(name, -1);
  Item body = bodyItem;
  body.materials[0].colors["_SkinColor"] = d.skinColor;
  const int bodyNode = Renderer("Body", root, body);
  b_.AddSkeleton(skeleton_, bodyNode);
  auto bone = [&](const char* n) { return b_.BoneNode(n); };

  ComponentRef headController;
  if (moji_) headController = Add(bone("Head"), {{"type", "HeadController"}, {"faceid", 0}});
  ComponentRef headAnimation;
  if (pair_ == TemplatePair::kSplit)
    headAnimation = Add(bone("Neck"), {{"type", "Animation"}, {"playAutomatically", false}});

  {
    Json u = Updater(Kind("SkinColorUpdater"), FeatureType::skinColor, kPartSkincolor);
    u["Color"] = "_SkinColor";
    Slotted(Add(bodyNode, u));
  }
  Add(bodyNode, {{"type", "Animation"}, {"playAutomatically", true}});
  const ComponentRef player =
      Add(bodyNode, {{"type", "CharacterAnimationPlayer"}, {"headAnimation", headAnimation.json()}});

  auto meshUpdater = [&](const std::string& type, FeatureType feature, int part, const std::string& colorProperty) {
    Json u = Updater(type, feature, part);
    u["updateMaterials"] = true;
    u["colorProperty"] = colorProperty;
    return u;
  };
  auto textureUpdater = [&](const std::string& type, FeatureType feature, int part, const std::string& texture,
                            const std::string& color) {
    Json u = Updater(type, feature, part);
    u["textureName"] = texture;
    u["textureColor"] = color;
    return u;
  };

  // Hair: the hair updater and, beside it, the hair-colour updater.
  const Item hair = Dressed(Twin(FeatureType::hair, d.hair), {{"_MainColor", d.hairColor}, {"_EndColor", d.hairColor}});
  const int hairNode = Renderer("Hair", bodyNode, hair);
  const ComponentRef hairUpdater =
      Slotted(Add(hairNode, meshUpdater(Kind("HairUpdater"), FeatureType::hair, kPartHaircut, "_MainColor")));
  const ComponentRef hairColor =
      Slotted(Add(hairNode, Updater(Kind("HairColorUpdater"), FeatureType::hairColor, kPartHaircut)));
  ComponentJson(hairUpdater)["hairColorUpdater"] = hairColor.json();

  const Item head = Dressed(Twin(FeatureType::head, d.head), {{"_SkinColor", d.skinColor}});
  const int headNode = Renderer("Head", bodyNode, head);
  {
    Json u = meshUpdater(Kind("HeadUpdater"), FeatureType::head, kPartHead, "_SkinColor");
    u["Color"] = "_SkinColor";
    Slotted(Add(headNode, u));
  }
  AddStdController(headNode, head, headController, faceUnits);

  const Item brow =
      Dressed(Twin(FeatureType::eyebrow, d.eyebrow), {{"_Color", d.eyebrowColor}, {"_EndColor", d.eyebrowColor}});
  const int browNode = Renderer("Eyebrow", bodyNode, brow);
  Slotted(Add(browNode, meshUpdater(Kind("EyeBrowUpdater"), FeatureType::eyebrow, kPartEyebrow, "_Color")));
  AddStdController(browNode, brow, headController, faceUnits);

  // The eye shape hangs below the head bone; its first child is the eye
  // model, which every eye-shape change replaces. The eye make-up family
  // and the eyelash work on that model's meshes and sit beside it.
  const int eyeShapeNode = b_.AddNode("EyeShape", bone("Head"));
  Item eyeModel = Get(Twin(FeatureType::eyeshape, d.eyeShape));
  for (Material& m : eyeModel.materials) {
    if (m.shader == "Velnari/Eye3D") m.colors["_SkinColor"] = d.skinColor;
    if (m.shader == "Velnari/Eyelash3D") {
      m.colors["_Color"] = d.eyelashColor;
      m.textures["_MainTex"] = d.eyelash;
    }
  }
  if (Get(d.eyelash).images.at(0).name != d.eyelash) throw std::logic_error("eyelash image " + d.eyelash);
  eyeModel.images.push_back(Get(d.eyelash).images.at(0));
  const int model = AddEyeModel(b_, eyeModel, skeleton_, eyeModel.name + "_model", eyeShapeNode);
  if (moji_)
    for (int n = model + 1; n < b_.nodeCount(); ++n)
      Add(n, {{"type", "StdController"}, {"mHeadController", headController.json()}, {"activeUnits", eyeUnits}});
  AddIdles(bodyNode, model, eyeModel, player);
  Json shapeUpdater = Updater(Kind("EyeShapeUpdater"), FeatureType::eyeshape, kPartEyeshape);
  shapeUpdater["Color"] = "_SkinColor";
  // The worn model's eye-shape record, so make-up put on before any eye
  // change finds its index. It names no model: the model already stands,
  // and a change always brings one of its own.
  data_.push_back({{"name", eyeModel.name},
                   {"type", "EyeShapeAsset"},
                   {"fields", {{"index", static_cast<int>(eyeModel.values.at("index"))}}}});
  shapeUpdater["eyeShapeAsset"] = {{"data", eyeModel.name}};
  if (moji_) shapeUpdater["headController"] = headController.json();
  const ComponentRef eyeShape = Slotted(Add(eyeShapeNode, shapeUpdater));
  auto makeup = [&](const std::string& type, FeatureType feature, int part, const std::string& layer) {
    Json u = textureUpdater(Kind(type), feature, part, "_" + layer + "Tex", "_" + layer + "Color");
    u["eyeShapeUpdater"] = eyeShape.json();
    return Add(eyeShapeNode, u);
  };
  Slotted(makeup("EyelidUpdater", FeatureType::eyelid, kPartEyelid, "Eyelid"));
  Slotted(makeup("EyeShadowUpdater", FeatureType::eyeShadow, kPartEyeshadow, "EyeShadow"));
  Slotted(makeup("EyelinerUpdater", FeatureType::eyeliner, kPartEyeliner, "Eyeliner"));
  const ComponentRef eyeFreckle = makeup("EyeFreckleUpdater", FeatureType::freckle, kPartEyefreckle, "EyeFreckle");
  const ComponentRef eyeTattoo = makeup("EyeTattooUpdater", FeatureType::headTattoo, kPartEyetattoo, "EyeTattoo");
  {
    Json u = textureUpdater(Kind("EyelashUpdater"), FeatureType::eyelash, kPartEyelash, "_MainTex", "_Color");
    u["eyeShapeUpdater"] = eyeShape.json();
    Slotted(Add(eyeShapeNode, u));
  }

  // Eyeballs: outside the eye model, each below its eye bone so that it
  // turns with it (and with an eye controller on face-tracked avatars).
  Item eyeball = Overlay(faceParts, "LeftEyeball", Get(d.eyeball).images.at(0), d.eyeballColor);
  eyeball.materials[0].textures["_EyeMakeup"] = "clear";
  eyeball.images.push_back(BlankImage("clear"));
  int eyes[2];
  for (int side = 0; side < 2; ++side) {
    const char* boneName = side == 0 ? "LeftEye" : "RightEye";
    Item e = eyeball;
    for (const MeshNode& n : faceParts.nodes)
      if (n.name == (side == 0 ? "LeftEyeball" : "RightEyeball")) e.nodes[0].primitives[0].mesh = n.primitives[0].mesh;
    const glm::vec3 at = skeleton_.bones[static_cast<std::size_t>(skeleton_.Find(boneName))].head;
    for (glm::vec3& p : e.nodes[0].primitives[0].mesh.positions) p -= at;
    e.nodes[0].primitives[0].mesh.morphs.clear();
    eyes[side] = Renderer(side == 0 ? "LeftEyeball" : "RightEyeball", bone(boneName), e, false);
  }
  {
    Json u = textureUpdater(Kind("EyeballUpdater"), FeatureType::eyeball, kPartEyeball, "_MainTex", "_Color");
    u["otherEye"] = NodeRef(eyes[1]);
    u["leftEye"] = NodeRef(eyes[0]);
    Slotted(Add(eyes[0], u));
  }
  if (moji_)
    for (int e : eyes) Add(e, {{"type", "EyeController"}, {"mHeadController", headController.json()}});

  // The face's texture slots, each on a decal of its own.
  const Image clear = BlankImage("clear");
  auto decal = [&](const std::string& node, const Image& image, glm::vec4 color, const std::string& type,
                   FeatureType feature, int part, bool hasMojiVariant) {
    const Item item = Overlay(faceParts, node, image, color);
    const int n = Renderer(node, bodyNode, item);
    const ComponentRef u = Add(n, textureUpdater(Kind(type, hasMojiVariant), feature, part, "_MainTex", "_Color"));
    AddStdController(n, item, headController, faceUnits);
    return u;
  };
  Slotted(
      decal("Mouth", Get(d.mouth).images.at(0), d.mouthColor, "MouthUpdater", FeatureType::mouth, kPartMouth, true));
  Slotted(d.beard.empty() ? decal("Beard", clear, glm::vec4(1), "BeardUpdater", FeatureType::beard, kPartBeard, true)
                          : decal("Beard", Get(d.beard).images.at(0), d.beardColor, "BeardUpdater", FeatureType::beard,
                                  kPartBeard, true));
  Slotted(decal("Blusher", clear, glm::vec4(1), "HeadBlusherUpdater", FeatureType::blusher, kPartHeadblusher, false));
  Slotted(decal("Freckle", clear, glm::vec4(1), moji_ ? "FreckleUpdater" : "HeadFreckleUpdater", FeatureType::freckle,
                kPartHeadfreckle, true));
  ComponentJson(slot(FeatureType::freckle))["eyeFreckleUpdater"] = eyeFreckle.json();
  Slotted(decal("HeadTattoo", clear, glm::vec4(1), moji_ ? "TattooUpdater" : "HeadTattooUpdater",
                FeatureType::headTattoo, kPartHeadtattoo, true));
  ComponentJson(slot(FeatureType::headTattoo))["eyeTattooUpdater"] = eyeTattoo.json();

  // Worn on the head.
  const Item glasses = Dressed(Twin(FeatureType::glass, d.glasses), {});
  Item frame = glasses;
  frame.materials[0].colors["_Color"] = d.glassColor;
  Slotted(Add(Renderer("Glasses", bodyNode, frame),
              meshUpdater(Kind("GlassUpdater"), FeatureType::glass, kPartGlass, "_Color")));
  Slotted(Add(Renderer("Earrings", bodyNode, Placeholder("no_earrings")),
              meshUpdater(Kind("EarringsUpdater"), FeatureType::earrings, kPartEarrings, "_Color")));
  Slotted(Add(Renderer("HeadWear", bodyNode, Placeholder("no_headwear")),
              meshUpdater(Kind("HeadWearUpdater"), FeatureType::headWear, kPartHeadwear, "_Color")));

  // Garments and the body's texture slots.
  auto garment = [&](const std::string& node, const std::string& item, const std::string& type, FeatureType feature,
                     int part) {
    Json u = meshUpdater(type, feature, part, "_Color");
    u["bodySkinRender"] = NodeRef(bodyNode);
    return Add(Renderer(node, bodyNode, Get(item)), u);
  };
  Slotted(garment("Top", d.top, "TopUpdater", FeatureType::top, kPartTop));
  Slotted(garment("Bottom", d.bottom, "BottomUpdater", FeatureType::bottom, kPartBottom));
  Slotted(garment("Shoes", d.shoe, "ShoeUpdater", FeatureType::shoe, kPartShoe));
  for (const char* n : {"Socks", "BodyTattoo"}) {
    Item o = overlays;
    o.nodes.erase(std::remove_if(o.nodes.begin(), o.nodes.end(), [&](const MeshNode& m) { return m.name != n; }),
                  o.nodes.end());
    const bool socks = std::string(n) == "Socks";
    const FeatureType feature = socks ? FeatureType::socks : FeatureType::bodyTattoo;
    Slotted(Add(Renderer(n, bodyNode, o), textureUpdater(socks ? "SocksUpdater" : "BodyTattooUpdater", feature,
                                                         socks ? kPartSocks : kPartBodytattoo, "_MainTex", "_Color")));
  }
  const int suitNode = b_.AddNode("Suit", bodyNode);
  {
    Json u = Updater("SuitUpdater", FeatureType::suit, kPartSuit);
    u["topUpdater"] = slot(FeatureType::top).json();
    u["bottomUpdater"] = slot(FeatureType::bottom).json();
    Slotted(Add(suitNode, u));
  }

  // Secondary motion: the hair chains and, on the female, the skirt's,
  // kept out of the head, the chest and the hips.
  AddSpringColliders(bone);
  for (const char* chain : {"Hair_Back_1", "Hair_Side_L_1", "Hair_Side_R_1"})
    Add(bone(chain), {{"type", "SpringBone"}, {"stiffness", 0.2}, {"drag", 0.4}, {"gravity", {0.0, -0.6, 0.0}},
                      {"radius", 0.015}});
  if (sex_ == Sex::kFemale)
    for (const char* chain : {"Skirt_Front_1", "Skirt_Back_1", "Skirt_L_1", "Skirt_R_1"})
      Add(bone(chain), {{"type", "SpringBone"}, {"stiffness", 0.35}, {"drag", 0.5}, {"gravity", {0.0, -0.4, 0.0}},
                        {"radius", 0.03}});

  // The root: the avatar and its two slot tables.
  const int centre = b_.AddNode("CharacterCenter", bone("Hips"));
  Json featureUpdaters = Json::array();
  for (const ComponentRef& s : slots_) featureUpdaters.push_back(s.json());
  // The key-dictionary table, by its own fixed slots; female and male differ.
  // Both hold the shoe updater in slot 1, where suits put their shoes; the
  // kind "shoe" itself is ignored on the female.
  const bool f = sex_ == Sex::kFemale;
  const std::vector<ComponentRef> keyed =
      f ? std::vector<ComponentRef>{slot(FeatureType::bottom),   slot(FeatureType::shoe),
                                    slot(FeatureType::top),      slot(FeatureType::eyebrow),
                                    slot(FeatureType::eyeball),  slot(FeatureType::hair),
                                    slot(FeatureType::head),     slot(FeatureType::mouth),
                                    slot(FeatureType::eyeshape), slot(FeatureType::beard),
                                    slot(FeatureType::eyelash),  slot(FeatureType::glass)}
        : std::vector<ComponentRef>{slot(FeatureType::bottom),  slot(FeatureType::shoe),    slot(FeatureType::top),
                                    slot(FeatureType::eyebrow), slot(FeatureType::eyeball), slot(FeatureType::hair),
                                    slot(FeatureType::head),    slot(FeatureType::mouth),   slot(FeatureType::eyeshape),
                                    slot(FeatureType::beard),   slot(FeatureType::glass)};
  Json keyedJson = Json::array();
  for (const ComponentRef& s : keyed) keyedJson.push_back(s.json());
  const std::string bodyTexture = bodyItem.materials[0].textures.at("_MainTex");
  Add(root, {{"type", "Character"},
             {"index", 0},
             {"animationPlayer", player.json()},
             {"characterCenter", NodeRef(centre)},
             {"mSkinColor", Color(d.skinColor)},
             {"body", NodeRef(bodyNode)},
             {"featureUpdaters", keyedJson},
             {"BodyDefultTexture2D", {{"texture", bodyTexture}}},
             {"CharacterSex", static_cast<int>(sex_)}});
  Add(root, {{"type", "AssembleCharacter"},
             {"character", NodeRef(root)},
             {"BodyObject", NodeRef(bodyNode)},
             {"featureUpdaters", featureUpdaters},
             {"_sex", static_cast<int>(sex_)}});

  for (const auto& [node, list] : components_) b_.SetExtras(node, {{"components", list}});
  b_.SetSceneExtras(
      {{"kit", {{"kind", "avatar"}, {"sex", SexName(sex_)}, {"pair", PairName(pair_)}}}, {"data", data_}});
  return b_.Finish(name);
}

}  // namespace

void TemplateBuilder::AddIdles(int bodyNode, int eyeModelNode, const Item& eyeModel, ComponentRef player) {
  // The player's fields, in the order of kIdles.
  static constexpr const char* kFields[] = {"defaultBreathAnim",   "defaultEditFaceAnim", "defaultNoGreettingAnim",
                                            "defaultNoMessageAnim", "defaultEditHomeAnim", "defaultEditClosethingAnim",
                                            "defaultRecMsgAnim"};
  static_assert(std::size(kFields) == kIdles.size());
  const std::vector<EyeMesh> eyeMeshes = EyeMeshes(eyeModel, eyeModelNode + 1);
  const auto bone = [this](const std::string& n) { return b_.BoneNode(n); };
  for (std::size_t i = 0; i < kIdles.size(); ++i) {
    const Motion motion = IdleMotion(kIdles[i]);
    const std::string name = std::string("idle_") + IdleName(kIdles[i]);
    b_.AddAnimation(BodyClip(motion, name + "_body", bodyNode, bone));
    Json eyes = Json::array();
    for (int index = 0; index < kEyeShapeIndexCount; ++index) {
      const std::string eye = name + "_eyes_" + std::to_string(index);
      b_.AddAnimation(EyeClip(motion, eye, index, eyeModelNode, eyeMeshes));
      eyes.push_back({{"clip", eye}});
    }
    const int scenario = b_.AddNode(name, -1);
    Add(scenario, {{"type", "Scenario"},
                   {"animations", Json::array({{{"parent", nullptr}, {"bodyClip", {{"clip", name + "_body"}}}, {"eyeAnimations", eyes}}})}});
    ComponentJson(player)[kFields[i]] = {{"template", name}};
  }
}

const char* PairName(TemplatePair pair) {
  switch (pair) {
    case TemplatePair::kPlain: return "plain";
    case TemplatePair::kSplit: return "split";
    case TemplatePair::kLipSync: return "lipsync";
    case TemplatePair::kNoSplit: return "nosplit";
    case TemplatePair::kMemoji: return "memoji";
  }
  return "";
}

std::vector<std::uint8_t> AvatarTemplate(Sex sex, TemplatePair pair, const ItemLookup& kit) {
  return TemplateBuilder(sex, pair, kit).Build();
}

}  // namespace kit
