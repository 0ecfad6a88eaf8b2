/*
 * Checks the generated avatar kit as a whole: its names and twins, skinning, blend shapes,
 * triangle budget, cloth coverage, and the files written from it. Most tests read one shared,
 * immutable build from Kit(), through a loop or the lookup by sex and name, and so do not depend
 * on the order they run in. The twin-kind test needs only the entry list, and the thread test
 * builds a few entries of its own. The last test turns the shared build into files again and
 * compares them with the content folder in both directions.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "avatar/model/feature_type.h"
#include "export/glb_writer.h"
#include "model/body.h"
#include "model/catalogue.h"
#include "model/face_shapes.h"
#include "model/garments.h"
#include "package/kit_files.h"

namespace kit {
namespace {

// The whole kit, built once for every test here.
const std::vector<Item>& Kit() {
  // Built on the first call, so a run filtered to tests that never ask for it skips the cost.
  // hardware_concurrency() may return 0, which the max raises to two threads.
  static const std::vector<Item> items = BuildAll(Catalogue(), std::max(2u, std::thread::hardware_concurrency()));
  return items;
}

// A linear scan that returns the first match. The sex is part of the key because names such as
// "eyes_a000" and "body" exist for both. The reference points into the static kit, so callers may
// keep it.
const Item& Named(Sex sex, const std::string& name) {
  for (const Item& i : Kit())
    if (i.sex == sex && i.name == name) return i;
  // The twin check below catches exactly this type to learn that an item is absent; another
  // exception type would escape it.
  throw std::runtime_error("no item " + name);
}

// Reads the first primitive only, and at(0) throws if the node has none. The order is kept, so
// comparisons also check each shape's index.
std::vector<std::string> ShapeNames(const MeshNode& node) {
  std::vector<std::string> out;
  for (const auto& m : node.primitives.at(0).mesh.morphs) out.push_back(m.name);
  return out;
}

TEST(Catalogue, HoldsTheDefaultProfilesItemsAndTheirFaceTrackedTwins) {
  const struct {
    Sex sex;
    const char* name;
    // True demands a "bs_" item of the same name, false demands that there is none.
    bool twin;
  } cases[] = {
      {Sex::kFemale, "g_hair_a000", true},   {Sex::kFemale, "g_head_a", true},   {Sex::kFemale, "g_eyep_a", true},
      {Sex::kFemale, "g_eyebrow_a007", true}, {Sex::kFemale, "g_glasses_a000", true},
      {Sex::kFemale, "g_earrings_a000", true}, {Sex::kFemale, "g_headwear_a000", true},
      {Sex::kFemale, "g_eyelash00", false},  {Sex::kFemale, "eyes_a000", false}, {Sex::kFemale, "g_mouth_a001", false},
      {Sex::kMale, "b_hair_a024", true},     {Sex::kMale, "b_head_a", true},     {Sex::kMale, "b_eyep_a", true},
      {Sex::kMale, "b_eyebrow_a011", true},  {Sex::kMale, "b_glasses_a000", true}, {Sex::kMale, "b_beard_a000", false},
      {Sex::kMale, "b_mouth_a001", false},   {Sex::kMale, "eyes_a000", false},
  };
  for (const auto& c : cases) {
    EXPECT_NO_THROW(Named(c.sex, c.name)) << c.name;
    // The lambda turns the lookup's throw into a bool, so an unwanted twin fails as well as a
    // missing one: "g_mouth_a001" fails if "bs_g_mouth_a001" is found.
    EXPECT_EQ(c.twin, [&] {
      try {
        Named(c.sex, std::string("bs_") + c.name);
        return true;
      } catch (const std::runtime_error&) {
        return false;
      }
    }()) << c.name;
  }
  // Uniqueness is per sex. A repeated pair would hide its second item from Named, which stops at
  // the first.
  std::set<std::pair<int, std::string>> seen;
  for (const Item& i : Kit()) EXPECT_TRUE(seen.insert({static_cast<int>(i.sex), i.name}).second) << i.name;
}

TEST(Catalogue, MakesFaceTrackedTwinsOfExactlyTheKindsTheFeatureTableNames) {
  std::set<std::string> expected, twinKinds;
  for (const Velnari::Characters::FeatureInfo& row : Velnari::Characters::kFeatureTable)
    if (row.faceTrackedTwin) expected.insert(std::string(row.name));
  const std::vector<CatalogueEntry> entries = Catalogue();
  std::set<std::pair<int, std::string>> names;
  for (const CatalogueEntry& e : entries) names.insert({static_cast<int>(e.sex), e.name});
  for (const CatalogueEntry& e : entries) {
    if (e.kind == "face") continue;  // the face decals' twin is no feature's
    if (e.name.starts_with("bs_")) {
      twinKinds.insert(e.kind);
    } else if (expected.count(e.kind)) {
      EXPECT_TRUE(names.count({static_cast<int>(e.sex), "bs_" + e.name})) << e.name << " has no twin";
    }
  }
  // Equality works both ways: it catches a twin of a kind the table does not flag, and a flagged
  // kind with no twin at all, which the loop passes silently when the catalogue has no entry of
  // that kind.
  EXPECT_EQ(twinKinds, expected);
}

TEST(Catalogue, SkinsEveryMeshToTheSkeletonWithNormalisedWeights) {
  for (const Item& item : Kit()) {
    const std::size_t bones = SkeletonOf(item.sex).bones.size();
    for (const MeshNode& node : item.nodes)
      for (const Primitive& p : node.primitives) {
        const TriMesh& m = p.mesh;
        // These size checks abort the test before the loop below indexes the arrays by vertex.
        ASSERT_EQ(m.joints.size(), m.vertexCount()) << item.name;
        ASSERT_EQ(m.normals.size(), m.vertexCount()) << item.name;
        ASSERT_EQ(m.uvs.size(), m.vertexCount()) << item.name;
        for (std::size_t v = 0; v < m.vertexCount(); ++v) {
          const glm::vec4 w = m.weights[v];
          ASSERT_NEAR(w.x + w.y + w.z + w.w, 1.0f, 1e-5f) << item.name;
          // All four slots are checked whatever their weight, so an unused slot must still name an
          // existing bone.
          for (int k = 0; k < 4; ++k) ASSERT_LT(m.joints[v][k], bones) << item.name;
        }
        for (const auto& morph : m.morphs) ASSERT_EQ(morph.deltaPositions.size(), m.vertexCount()) << item.name;
        ASSERT_LT(p.material, static_cast<int>(item.materials.size())) << item.name;
      }
  }
}

TEST(Catalogue, CarriesTheBlendShapesEachSlotDrives) {
  for (Sex sex : {Sex::kFemale, Sex::kMale}) {
    const std::string p = SexPrefix(sex);
    EXPECT_EQ(ShapeNames(Named(sex, "body").nodes[0]),
              (std::vector<std::string>{kGarmentShapeNames[0], kGarmentShapeNames[1], kGarmentShapeNames[2]}));
    std::vector<std::string> eye, face, lipSync(kLipSyncShapes.begin(), kLipSyncShapes.end());
    // The eye units count from one, the shape table from zero: unit 1 is kFaceShapes[0].
    for (int u : kEyeUnits) eye.push_back(kFaceShapes[u - 1].name);
    for (const auto& f : kFaceShapes) face.push_back(f.name);
    for (const std::string twin : {"", "bs_"}) {
      const Item& shape = Named(sex, twin + p + "eyep_b");
      // Must hold before nodes[1] is read: the eye mesh comes first, the lash second.
      ASSERT_EQ(shape.nodes.size(), 2u);
      EXPECT_EQ(shape.materials[shape.nodes[0].primitives[0].material].shader, "Velnari/Eye3D");
      EXPECT_EQ(shape.materials[shape.nodes[1].primitives[0].material].shader, "Velnari/Eyelash3D");
      for (const auto& node : shape.nodes) EXPECT_EQ(ShapeNames(node), eye) << shape.name;
      EXPECT_EQ(shape.values.at("index"), 1.0f);
    }
    // The plain head carries only the lip-sync shapes; its face-tracked counterpart carries the
    // full face set.
    EXPECT_EQ(ShapeNames(Named(sex, p + "head_a").nodes[0]), lipSync);
    EXPECT_EQ(ShapeNames(Named(sex, "bs_" + p + "head_b").nodes[0]), face);
    EXPECT_EQ(ShapeNames(Named(sex, "bs_" + p + "face").nodes.back()), face);
  }
}

TEST(Catalogue, ADressedAvatarStaysWithinFortyThousandTriangles) {
  for (Sex sex : {Sex::kFemale, Sex::kMale}) {
    // An upper bound for any outfit with one item of each kind: two hairs of 5000 and 8000
    // triangles add 8000 to the total. Twins are left out by their prefix.
    std::map<std::string, std::size_t> largest;  // by kind
    for (const Item& i : Kit())
      if (i.sex == sex && i.name.rfind("bs_", 0) != 0)
        largest[i.kind] = std::max(largest[i.kind], i.triangleCount());
    std::size_t total = 0;
    for (const auto& [kind, n] : largest) total += n;
    EXPECT_LE(total, 40000u) << SexName(sex);
  }
}

// Moller-Trumbore: the distance along the ray to the triangle, or -1.
float Hit(glm::vec3 o, glm::vec3 d, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  const glm::vec3 e1 = b - a, e2 = c - a, p = glm::cross(d, e2);
  const float det = glm::dot(e1, p);
  // A determinant near zero means the ray runs parallel to the triangle. Its sign is not tested,
  // so cloth counts from either face.
  if (std::abs(det) < 1e-12f) return -1;
  const glm::vec3 t = o - a;
  const float u = glm::dot(t, p) / det;
  if (u < 0 || u > 1) return -1;
  const glm::vec3 q = glm::cross(t, e1);
  const float v = glm::dot(d, q) / det;
  if (v < 0 || u + v > 1) return -1;
  // Negative for a triangle behind the origin, so callers test for a positive result, not just for
  // -1. From (0.25, 0.25, 0) along +z to the triangle (0,0,1), (1,0,1), (0,1,1): det is -1, u and
  // v are 0.25, and the result is 1.
  return glm::dot(e2, q) / det;
}

// Skin under a garment lies inside the closed cloth (in creases the ray may
// run within the cloth down to a hem), so a ray from it along its normal
// meets the cloth; a hole sends the ray away.
constexpr float kReach = 1.0f;

TEST(Garments, HideTheBodyTheyCoverWithTheirBlendShapeWeightsApplied) {
  for (Sex sex : {Sex::kFemale, Sex::kMale}) {
    const TriMesh& body = Named(sex, "body").nodes[0].primitives[0].mesh;
    for (int g = 0; g < GarmentCount(sex); ++g) {
      const Item& garment = Named(sex, GarmentName(sex, g));
      // One weight for each body shape. Garments store percentages while Deformed takes fractions,
      // so a value of 50 becomes 0.5; kinds other than top and bottom leave the body undeformed.
      std::vector<float> weights(3, 0);
      if (garment.kind == "top") weights[kUnderTop] = garment.values.at("bsValue1") / 100;
      if (garment.kind == "bottom") weights[kUnderBottom] = garment.values.at("bsValue2") / 100;
      const std::vector<glm::vec3> skin = Deformed(body, weights);
      std::vector<const TriMesh*> shells;
      for (const auto& node : garment.nodes)
        for (const auto& p : node.primitives) shells.push_back(&p.mesh);
      int covered = 0, bare = 0;
      std::string where;
      for (std::size_t v = 0; v < skin.size(); ++v) {
        // Coverage is decided at the undeformed position, though the ray starts from the deformed
        // skin.
        if (!GarmentCovers(sex, g, body.positions[v], 0.01f)) continue;
        ++covered;
        bool hit = false;
        // The inner loop must stop at the first hit, since each further triangle would overwrite
        // the flag.
        for (const TriMesh* s : shells)
          for (std::size_t t = 0; t < s->indices.size() && !hit; t += 3) {
            const float d = Hit(skin[v], body.normals[v], s->positions[s->indices[t]], s->positions[s->indices[t + 1]],
                                s->positions[s->indices[t + 2]]);
            hit = d > 0 && d < kReach;
          }
        if (!hit && bare < 4) {
          const glm::vec3 q = body.positions[v];
          where += " (" + std::to_string(q.x) + ", " + std::to_string(q.y) + ", " + std::to_string(q.z) + ")";
        }
        bare += !hit;
      }
      // Guards against an empty pass: with no covered points, the count of bare ones would be zero
      // too.
      EXPECT_GT(covered, 100) << garment.name;
      EXPECT_EQ(bare, 0) << garment.name << ": " << bare << " of " << covered << " covered skin points show, at" << where;
    }
  }
}

TEST(BuildAll, GivesTheSameBundlesOnOneThreadAsOnMany) {
  std::vector<CatalogueEntry> some;
  for (const auto& e : Catalogue())
    if (e.name == "b_earrings_a000" || e.name == "b_eyep_a" || e.name == "g_face") some.push_back(e);
  ASSERT_EQ(some.size(), 3u);
  // Results are compared by position, so BuildAll must return items in the order of its entries,
  // whichever thread finishes first.
  const auto one = BuildAll(some, 1), many = BuildAll(some, 3);
  for (std::size_t i = 0; i < some.size(); ++i)
    EXPECT_EQ(WriteGlb(one[i], SkeletonOf(one[i].sex)), WriteGlb(many[i], SkeletonOf(many[i].sex))) << some[i].name;
}

// The build generated the content folder; this process makes every file
// again from its own build of the kit, on another thread count.
TEST(KitFiles, AreTheBytesTheBuildWroteAndNothingElseIsThere) {
  namespace fs = std::filesystem;
  const fs::path content = VELNARI_TEST_CONTENT_DIR;
  const auto files = KitFiles(Kit(), std::max(2u, std::thread::hardware_concurrency()));
  std::set<std::string> made;
  for (const OutputFile& f : files) {
    // The set catches a path made twice and then serves as the list of permitted files for the
    // folder sweep.
    ASSERT_TRUE(made.insert(f.path).second) << f.path << " is written twice";
    std::ifstream in(content / f.path, std::ios::binary);
    ASSERT_TRUE(in) << f.path << " is missing";
    const std::vector<std::uint8_t> disk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(disk == f.bytes) << f.path << " differs from the build's";
  }
  for (const char* owned : kOwnedFolders)
    for (const auto& e : fs::recursive_directory_iterator(content / owned))
      if (e.is_regular_file())
        EXPECT_TRUE(made.count(fs::relative(e.path(), content).string())) << e.path() << " is left from elsewhere";
}

}  // namespace
}  // namespace kit
