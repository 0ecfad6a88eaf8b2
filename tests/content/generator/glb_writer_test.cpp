/*
 * Writes a small hand-made item to binary glTF with WriteGlb, parses the bytes again with tinygltf
 * and compares the result with the input. Triangle builds the item against a skeleton, and
 * WriteGlb must get that same skeleton, or the joint index in the mesh would point at another
 * bone. Read does the parsing with LoadPng as its image hook, and Data turns an accessor index
 * into a typed pointer into the parsed buffers. Further tests compare two runs byte for byte and
 * expect a logic_error for a texture name that no image carries.
 */
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include "export/glb_writer.h"
#include "model/proportions.h"
#include "paint/png.h"
#include "rig/skeleton.h"

namespace kit {
namespace {

bool LoadPng(tinygltf::Image* image, const int, std::string* err, std::string*, int, int, const unsigned char* bytes,
             int size, void*) {
  // tinygltf learns of a failure through the return value and err, so a decoder exception is
  // turned into these here, and a broken PNG shows up as a failed load in Read.
  try {
    const Image decoded = DecodePng(std::vector<std::uint8_t>(bytes, bytes + size));
    image->width = decoded.width;
    image->height = decoded.height;
    image->component = 4;
    image->bits = 8;
    image->image = decoded.rgba;
    return true;
  } catch (const std::exception& e) {
    *err = e.what();
    return false;
  }
}

tinygltf::Model Read(const std::vector<std::uint8_t>& glb) {
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(LoadPng, nullptr);
  tinygltf::Model model;
  std::string err, warn;
  // EXPECT and not ASSERT, because ASSERT's bare return does not compile in a function with a
  // result.
  EXPECT_TRUE(loader.LoadBinaryFromMemory(&model, &err, &warn, glb.data(), static_cast<unsigned>(glb.size()))) << err;
  return model;
}

template <typename T>
const T* Data(const tinygltf::Model& m, int accessor) {
  // Adds up the offsets of view and accessor but reads no stride, so indexing the pointer holds
  // for tightly packed elements. T must match the accessor's component type, and the pointer is
  // valid while the model lives.
  const auto& a = m.accessors[accessor];
  const auto& v = m.bufferViews[a.bufferView];
  return reinterpret_cast<const T*>(m.buffers[v.buffer].data.data() + v.byteOffset + a.byteOffset);
}

// One skinned, textured triangle with a blend shape, in the modelling frame.
Item Triangle(const Skeleton& s) {
  Item item;
  item.name = "g_test_a000";
  item.kind = "hair";
  Image img;
  img.name = "g_test_tex";
  img.width = img.height = 2;
  // The last byte is the alpha of the fourth pixel, at 3 * 4 + 3 = 15. It is the one value between
  // 0 and 255, so reading it back shows that partial alpha survives.
  img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
  item.images.push_back(img);
  Material m;
  m.name = "g_test_a000";
  m.shader = "Velnari/Hair3D";
  m.colors = {{"_MainColor", glm::vec4(0.5f, 0.25f, 0.125f, 1)}};
  m.floats = {{"_Outline", 0.004f}};
  m.textures = {{"_MainTex", "g_test_tex"}};
  item.materials.push_back(m);
  TriMesh t;
  t.positions = {{0, 1, -0.1f}, {0.1f, 1, -0.1f}, {0, 1.1f, -0.2f}};
  t.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  t.uvs = {{0, 0}, {1, 0}, {0, 0.25f}};
  const auto head = static_cast<std::uint16_t>(s.Find("Head"));
  t.joints.assign(3, glm::u16vec4(head, 0, 0, 0));
  t.weights.assign(3, glm::vec4(1, 0, 0, 0));
  t.indices = {0, 1, 2};
  t.morphs.push_back({"Lift", {{0, 0, 0.01f}, {0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}});
  item.nodes.push_back({"g_test_a000", {{t, 0}}, true});
  item.values = {{"index", 1}};
  return item;
}

TEST(WriteGlb, MirrorsZFlipsWindingAndVAndKeepsNamesSkinAndMaterial) {
  const Skeleton s = BuildSkeleton(BodyOf(Sex::kFemale));
  const tinygltf::Model m = Read(WriteGlb(Triangle(s), s));

  ASSERT_EQ(m.scenes.size(), 1u);
  EXPECT_EQ(m.scenes[0].name, "g_test_a000");
  EXPECT_EQ(m.nodes[m.scenes[0].nodes[0]].name, "Root");
  EXPECT_EQ(m.nodes[m.scenes[0].nodes[1]].name, "g_test_a000");
  EXPECT_FALSE(m.scenes[0].extras.IsObject()) << "scene extras would make the file more than one template";
  const tinygltf::Value& kit = m.nodes[m.scenes[0].nodes[1]].extras.Get("kit");
  EXPECT_EQ(kit.Get("kind").Get<std::string>(), "hair");
  EXPECT_EQ(kit.Get("values").Get("index").GetNumberAsInt(), 1);
  ASSERT_EQ(m.meshes.size(), 1u);
  const tinygltf::Primitive& p = m.meshes[0].primitives[0];
  const glm::vec3* pos = Data<glm::vec3>(m, p.attributes.at("POSITION"));
  EXPECT_EQ(pos[0], glm::vec3(0, 1, 0.1f));
  EXPECT_EQ(pos[2], glm::vec3(0, 1.1f, 0.2f));
  EXPECT_EQ(Data<glm::vec3>(m, p.attributes.at("NORMAL"))[0], glm::vec3(0, 0, 1));
  EXPECT_EQ(Data<glm::vec2>(m, p.attributes.at("TEXCOORD_0"))[2], glm::vec2(0, 0.75f));
  const std::uint16_t* idx = Data<std::uint16_t>(m, p.indices);
  EXPECT_EQ(idx[0], 0);
  // Negating z turns the triangle inside out, so 0, 1, 2 has to come back as 0, 2, 1 for the front
  // to stay the front.
  EXPECT_EQ(idx[1], 2);
  EXPECT_EQ(idx[2], 1);
  ASSERT_EQ(p.targets.size(), 1u);
  EXPECT_EQ(Data<glm::vec3>(m, p.targets[0].at("POSITION"))[0], glm::vec3(0, 0, -0.01f));
  EXPECT_EQ(m.meshes[0].extras.Get("targetNames").Get(0).Get<std::string>(), "Lift");

  ASSERT_EQ(m.skins.size(), 1u);
  ASSERT_EQ(m.skins[0].joints.size(), s.bones.size());
  const int head = s.Find("Head");
  EXPECT_EQ(m.nodes[m.skins[0].joints[head]].name, "Head");
  const float* ibm = Data<float>(m, m.skins[0].inverseBindMatrices);
  const glm::vec3 h = s.bones[head].head;
  // The matrices are column-major with 16 floats a joint, so elements 12 to 14 are the
  // translation. It is the negated joint position in the mirrored frame: (x, y, -z) becomes (-x,
  // -y, z), hence the plus on z.
  EXPECT_FLOAT_EQ(ibm[16 * head + 12], -h.x);
  EXPECT_FLOAT_EQ(ibm[16 * head + 13], -h.y);
  EXPECT_FLOAT_EQ(ibm[16 * head + 14], h.z);
  EXPECT_EQ(Data<std::uint16_t>(m, p.attributes.at("JOINTS_0"))[0], head);

  const tinygltf::Material& mat = m.materials[0];
  EXPECT_EQ(mat.extras.Get("shader").Get<std::string>(), "Velnari/Hair3D");
  EXPECT_DOUBLE_EQ(mat.extras.Get("colors").Get("_MainColor").Get(1).GetNumberAsDouble(), 0.25);
  EXPECT_DOUBLE_EQ(mat.extras.Get("floats").Get("_Outline").GetNumberAsDouble(), 0.004f);
  EXPECT_EQ(mat.extras.Get("textures").Get("_MainTex").Get<std::string>(), "g_test_tex");
  const tinygltf::Image& img = m.images[0];
  EXPECT_EQ(img.name, "g_test_tex");
  EXPECT_EQ(img.width, 2);
  EXPECT_EQ(img.image[15], 128);
}

TEST(WriteGlb, GivesTheSameBytesEveryTime) {
  const Skeleton s = BuildSkeleton(BodyOf(Sex::kMale));
  EXPECT_EQ(WriteGlb(Triangle(s), s), WriteGlb(Triangle(s), s));
}

TEST(WriteGlb, RefusesAMaterialNamingAMissingImage) {
  const Skeleton s = BuildSkeleton(BodyOf(Sex::kFemale));
  Item item = Triangle(s);
  item.materials[0].textures["_MainTex"] = "nowhere";
  EXPECT_THROW(WriteGlb(item, s), std::logic_error);
}

}  // namespace
}  // namespace kit
