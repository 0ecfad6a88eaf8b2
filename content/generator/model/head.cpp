#include "model/head.h"

#include <cmath>

#include "geometry/patch.h"
#include "geometry/surface_nets.h"
#include "geometry/uv.h"
#include "model/body.h"
#include "model/face_shapes.h"
#include "paint/textures.h"
#include "rig/skin_weights.h"

namespace kit {
namespace {

constexpr float kCell = 0.002f;
constexpr std::size_t kHeadTriangles = 5000;
constexpr float kDecalLift = 0.0012f;
constexpr int kDecalGrid = 12;
constexpr float kSocketGap = 0.0045f;    // between the eyeball and the carved socket
constexpr float kSocketReach = 0.045f;  // how far in front of the eye the socket runs
constexpr float kSocketBlend = 0.006f;  // the rounding of its rim

constexpr float kRimShading = 0.006f;     // how deep into a socket the face's lighting reaches
// Past a socket's rim the outline comes back between these, slowly, for the
// head's coarse triangles there.
constexpr float kSocketOutline = 0.004f, kSocketOutlineBack = 0.012f;
constexpr float kCarved = 1e-4f;  // deeper than the meshing's noise under the uncarved face

glm::mat3 TurnX(float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return glm::mat3(glm::vec3(1, 0, 0), glm::vec3(0, c, s), glm::vec3(0, -s, c));
}

}  // namespace

namespace {

// Where the face rounds into an eye socket it is lit as the uncarved face
// would be, as the lids that lie over it are: a rim whose normals turn in
// would catch the rim light and draw a pale ring round each eye. The socket
// draws no outline: pushed out of the rim it would show over the lids.
void SocketShading(TriMesh& mesh, const Proportions& b, const Field& uncarved) {
  const float rim = SocketRimRadius(b);
  mesh.outline.assign(mesh.positions.size(), 1.0f);
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const glm::vec3& p = mesh.positions[i];
    // How far from the nearer eye's axis (the eyes look along z); behind
    // the sockets nothing changes.
    const float across = std::min(glm::length(glm::vec2(p) - glm::vec2(b.eyeCentre)),
                                  glm::length(glm::vec2(p) - glm::vec2(-b.eyeCentre.x, b.eyeCentre.y)));
    if (p.z > b.eyeCentre.z + rim || across > rim + kSocketOutlineBack) continue;
    mesh.outline[i] = glm::smoothstep(rim + kSocketOutline, rim + kSocketOutlineBack, across);
    const float depth = -uncarved(p);  // under the face as it would be without the socket
    if (depth <= kCarved) continue;
    const float w = 1.0f - glm::smoothstep(0.0f, kRimShading, depth);
    const glm::vec3 skin = glm::normalize(Gradient(uncarved, p, 1e-4f));
    mesh.normals[i] = glm::normalize(glm::mix(mesh.normals[i], skin, w));
  }
}

Blob UncarvedHead(const Proportions& b, int variant) {
  Blob blob;
  glm::vec3 cranium = b.headRadii;
  glm::vec3 jaw = b.jawRadii;
  if (variant == 1) {
    cranium += glm::vec3(-0.004f, 0.008f, 0.004f);
    jaw.x -= 0.01f;
  }
  blob.Ellipsoid(b.headCentre, cranium, 0);
  blob.Ellipsoid(b.jawCentre, jaw, 0.07f);
  const glm::vec3 m = b.mouthCentre;
  for (float s : {1.0f, -1.0f})
    blob.Ellipsoid({s * 0.083f, m.y + 0.022f, m.z + 0.062f}, {0.066f, 0.056f, 0.06f}, 0.05f);
  blob.Ellipsoid({0, m.y + 0.036f, m.z - 0.006f}, {0.013f, 0.009f, 0.009f}, 0.014f);
  for (float s : {1.0f, -1.0f}) {
    BlobPart& ear = blob.Ellipsoid({s * (cranium.x - 0.006f), b.eyeCentre.y, b.headCentre.z + 0.012f},
                                   variant == 1 ? glm::vec3(0.02f, 0.044f, 0.016f) : glm::vec3(0.022f, 0.034f, 0.017f),
                                   0.02f);
    if (variant == 1) ear.rotation = TurnX(-0.45f);
  }
  return blob;
}

}  // namespace

Field FaceField(const Proportions& b) { return UncarvedHead(b, 0); }

Field HeadField(const Proportions& b, int variant) {
  Blob blob = UncarvedHead(b, variant);
  // The sockets reach forward along the eyes' axis, through the cheeks'
  // rise, so the face opens round each eye's front and not off to its outer
  // side where the head curves away. The lids fill the opening.
  for (float s : {1.0f, -1.0f}) {
    const glm::vec3 eye(s * b.eyeCentre.x, b.eyeCentre.y, b.eyeCentre.z);
    const float radius = b.eyeRadius + kSocketGap;
    BlobPart& socket = blob.RoundCone(eye, eye + glm::vec3(0, 0, -kSocketReach), radius, radius, kSocketBlend);
    socket.carve = true;
  }
  return blob;
}

float SocketRimRadius(const Proportions& b) { return b.eyeRadius + kSocketGap + kSocketBlend; }

bool OnHead(const Field& head, const Proportions& b, float angle, float y, float lift, glm::vec3& point,
            glm::vec3& normal) {
  const glm::vec3 axis(0, y, b.headCentre.z);
  const glm::vec3 dir(std::sin(angle), 0, -std::cos(angle));
  float lo = 0.0f, hi = 0.35f;  // inside at lo, outside at hi
  if (head(axis) >= 0 || head(axis + hi * dir) <= 0) return false;
  for (int i = 0; i < 40; ++i) {
    const float mid = 0.5f * (lo + hi);
    (head(axis + mid * dir) < 0 ? lo : hi) = mid;
  }
  const glm::vec3 surface = axis + hi * dir;
  normal = glm::normalize(Gradient(head, surface, 1e-4f));
  point = surface + lift * normal;
  return true;
}

TriMesh HeadDecal(const Field& head, const Proportions& b, float angle0, float angle1, float y0, float y1, float lift,
                  int n) {
  Surface s = [&, angle0, angle1, y0, y1, lift](float u, float v) {
    glm::vec3 p, nrm;
    const float a = angle0 + u * (angle1 - angle0);
    // A ray that misses (below the chin) keeps the last height that hit.
    float y = y0 + v * (y1 - y0);
    while (!OnHead(head, b, a, y, lift, p, nrm) && y < y1) y += 0.002f;
    return p;
  };
  TriMesh mesh = MakePatch(s, n, n);
  // The normals are the head's, and the fronts face out of it.
  for (std::size_t i = 0; i < mesh.positions.size(); ++i)
    mesh.normals[i] = glm::normalize(Gradient(head, mesh.positions[i], 1e-4f));
  FaceOutward(mesh, [&head](const glm::vec3& p) { return Gradient(head, p, 1e-4f); });
  return mesh;
}

Item BuildHead(Sex sex, int variant, bool faceTracked, const Skeleton& skeleton) {
  const Proportions& b = BodyOf(sex);
  const Field field = HeadField(b, variant);
  MeshingOptions o;
  const glm::vec3 c = b.headCentre;
  o.min = c - glm::vec3(0.25f, 0.23f, 0.23f);
  o.max = c + glm::vec3(0.25f, 0.23f, 0.23f);
  o.cell = kCell;
  o.triangleBudget = kHeadTriangles;
  TriMesh mesh = MeshField(field, o);
  UvCharts charts;
  charts.chartOf = [](const glm::vec3&, const glm::vec3&) { return 0; };
  charts.project = [&](int, const glm::vec3& p) {
    return CylinderUv(p, c - glm::vec3(0, 0.3f, 0), c + glm::vec3(0, 0.3f, 0), 0.19f, 0.08f);
  };
  charts.uPeriod = [](int) { return std::max(1.0f, std::round(2.0f * static_cast<float>(M_PI) * 0.19f / 0.08f)); };
  AssignUvs(mesh, charts);
  SocketShading(mesh, b, UncarvedHead(b, variant));
  SkinRigid(mesh, skeleton.Find("Head"));
  if (faceTracked) AddFaceShapes(mesh, b);
  else AddLipSyncShapes(mesh, b);

  Item item;
  const char letter = static_cast<char>('a' + variant);
  item.name = std::string(faceTracked ? "bs_" : "") + SexPrefix(sex) + "head_" + letter;
  item.sex = sex;
  item.kind = "head";
  item.images.push_back(PaintSkin(item.name + "_skin"));
  Material m;
  m.name = item.name;
  m.shader = "Velnari/Body";
  m.colors = {{"_Color", glm::vec4(1)}, {"_SkinColor", kDefaultSkin}};
  m.floats = {{"_Outline", kOutline}};
  m.textures = {{"_MainTex", item.images.back().name}};
  item.materials.push_back(m);
  item.nodes.push_back({item.name, {{std::move(mesh), 0}}, true});
  return item;
}

namespace {

Material DecalMaterial(const std::string& name, const std::string& texture, const glm::vec4& color) {
  Material m;
  m.name = name;
  m.shader = "Unlit/Transparent";
  m.colors = {{"_Color", color}};
  m.floats = {{"_Outline", 0.0f}};
  m.textures = {{"_MainTex", texture}};
  m.blended = true;
  return m;
}

TriMesh EyeballMesh(const Proportions& b, float side) {
  const float r = b.eyeRadius;
  const glm::vec3 centre(side * b.eyeCentre.x, b.eyeCentre.y, b.eyeCentre.z);
  Surface sphere = [r, centre](float u, float v) {
    const float lon = 2.0f * static_cast<float>(M_PI) * u;
    const float lat = static_cast<float>(M_PI) * (v - 0.5f);
    // The pole at v = 1 looks forward (-z).
    const glm::vec3 d(std::cos(lat) * std::sin(lon), std::cos(lat) * std::cos(lon), -std::sin(lat));
    return centre + r * d;
  };
  TriMesh mesh = MakePatch(sphere, 24, 16);
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const glm::vec3 local = (mesh.positions[i] - centre) / r;
    mesh.normals[i] = local;
    mesh.uvs[i] = glm::vec2(0.5f + local.x / 1.6f, 0.5f + local.y / 1.6f);
  }
  FaceOutward(mesh, [centre](const glm::vec3& p) { return p - centre; });
  return mesh;
}

}  // namespace

Item BuildFaceParts(Sex sex, bool faceTracked, const Skeleton& skeleton) {
  const Proportions& b = BodyOf(sex);
  // The decals follow the face as if it had no sockets, so one that reaches
  // an eye lies over the lids there.
  const Field head = FaceField(b);
  Item item;
  item.name = std::string(faceTracked ? "bs_" : "") + SexPrefix(sex) + "face";
  item.sex = sex;
  item.kind = "face";
  // Placeholders until the items are applied: the first eyeball texture,
  // mouth, blusher and freckles of the kit.
  item.images.push_back(PaintEyeball("eyes_a000", 0));
  item.images.push_back(PaintMouth(SexPrefix(sex) + "mouth_a001", 0));
  item.images.push_back(PaintBlush(SexPrefix(sex) + "blusher_a000"));
  item.images.push_back(PaintFreckles(SexPrefix(sex) + "freckle_a000"));
  item.images.push_back(PaintBeard("b_beard_a000", 0));
  Material eye;
  eye.name = "eyeball";
  eye.shader = "Velnari/Eye";
  eye.colors = {{"_Color", glm::vec4(0.361f, 0.608f, 0.859f, 1)}};
  eye.floats = {{"_Outline", 0.0f}};
  eye.textures = {{"_MainTex", "eyes_a000"}};
  item.materials.push_back(eye);
  const glm::vec4 mouthColor = sex == Sex::kFemale ? glm::vec4(0.867f, 0.243f, 0.478f, 1) : glm::vec4(0.929f, 0.596f, 0.6f, 1);
  item.materials.push_back(DecalMaterial("mouth", item.images[1].name, mouthColor));
  item.materials.push_back(DecalMaterial("blusher", item.images[2].name, glm::vec4(1.0f, 0.55f, 0.6f, 0.8f)));
  item.materials.push_back(DecalMaterial("freckle", item.images[3].name, glm::vec4(0.75f, 0.45f, 0.35f, 0.0f)));
  item.materials.push_back(DecalMaterial("beard", item.images[4].name, glm::vec4(0.392f, 0.271f, 0.188f, 0.0f)));
  item.images.push_back(PaintHeadTattoo(SexPrefix(sex) + "tattoo_a000_head"));
  item.materials.push_back(DecalMaterial("headTattoo", item.images[5].name, glm::vec4(0.25f, 0.3f, 0.55f, 0.0f)));

  for (float side : {1.0f, -1.0f}) {
    TriMesh ball = EyeballMesh(b, side);
    SkinRigid(ball, skeleton.Find(side > 0 ? "LeftEye" : "RightEye"));
    item.nodes.push_back({side > 0 ? "LeftEyeball" : "RightEyeball", {{std::move(ball), 0}}, true});
  }
  const float m = b.mouthCentre.y;
  struct Decal {
    const char* name;
    int material;
    float a0, a1, y0, y1;
  };
  const Decal decals[] = {
      {"Mouth", 1, -0.36f, 0.36f, m - 0.06f, m + 0.06f},
      {"Blusher_L", 2, 0.34f, 0.74f, m + 0.004f, m + 0.056f},
      {"Blusher_R", 2, -0.74f, -0.34f, m + 0.004f, m + 0.056f},
      {"Freckle", 3, -0.62f, 0.62f, m + 0.004f, m + 0.052f},
      {"Beard", 4, -0.75f, 0.75f, m - 0.055f, m + 0.035f},
      {"HeadTattoo", 5, 0.50f, 0.90f, m + 0.035f, m + 0.085f},  // the left cheekbone
  };
  const int headBone = skeleton.Find("Head");
  std::vector<Primitive> blusher;
  for (const Decal& d : decals) {
    const float lift = kDecalLift * (d.material == 1 ? 1.6f : 1.0f);
    TriMesh mesh = HeadDecal(head, b, d.a0, d.a1, d.y0, d.y1, lift, kDecalGrid);
    SkinRigid(mesh, headBone);
    if (faceTracked) AddFaceShapes(mesh, b);
    else AddLipSyncShapes(mesh, b);
    if (d.material == 2) {  // both spots in one primitive, tinted by one material
      blusher.push_back({std::move(mesh), d.material});
      if (blusher.size() == 2) {
        blusher[0].mesh.Append(blusher[1].mesh);
        blusher.pop_back();
        item.nodes.push_back({"Blusher", std::move(blusher), true});
      }
      continue;
    }
    item.nodes.push_back({d.name, {{std::move(mesh), d.material}}, true});
  }
  return item;
}

}  // namespace kit
