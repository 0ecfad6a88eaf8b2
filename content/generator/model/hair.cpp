/*
 * Models hair as a signed field around the head, then meshes, maps and skins it into one item.
 * StyleOf turns a sex and style number into a recipe of hairline, strands, spikes and flags;
 * HairField turns the recipe into one function, negative inside the hair; BuildHair meshes that
 * function and adds uvs, the height gradient and bone weights. Angles are radians from the face's
 * front (-z) towards +x, as OnHead takes them, so a strand and the hairline at the same angle
 * meet.
 */
#include "model/hair.h"

#include <cmath>

#include "geometry/surface_nets.h"
#include "geometry/uv.h"
#include "model/body.h"
#include "model/head.h"
#include "paint/textures.h"
#include "rig/skin_weights.h"

namespace kit {
namespace {

constexpr float kCell = 0.002f;
constexpr std::size_t kHairTriangles = 7000;
constexpr float kPi = static_cast<float>(M_PI);
// The beard decal in head.cpp repeats these colour numbers by hand, so a change here does not
// reach it.
const glm::vec4 kDefaultHair{0.392f, 0.271f, 0.188f, 1.0f};

// Heights of the hairline at the front, the sides and the back.
struct Hairline {
  float front, side, back;
  // Blends front to side over the first quarter turn, then side to back by t = 0.72; beyond that
  // the front and side terms cancel and the result is exactly `back`.
  float At(float angle) const {
    const float t = std::abs(angle) / kPi;
    // Behind the ears the line drops quickly to the nape.
    return front + (side - front) * SmoothStep(0.0f, 0.5f, t) + (back - side) * SmoothStep(0.5f, 0.72f, t);
  }
};

float AngleOf(const glm::vec3& p, const Proportions& b) { return std::atan2(p.x, -(p.z - b.headCentre.z)); }

// A strand from the scalp at (angle, y0) hanging to (angle + swing, y1),
// thick at the root and tapering.
struct Strand {
  // `swing` is added to `angle` for the tip; `root` and `tip` are radii, and `out` is the tip's
  // lift off the head.
  float angle, y0, y1, swing, root, tip, out;
};

struct Style {
  Hairline line;
  float thickness = 0.014f;
  bool bob = false;       // volume down to the jaw, the face left open
  bool curtain = false;   // long hair down the back
  bool buns = false;
  bool quiff = false;
  std::vector<Strand> strands;
  std::vector<glm::vec4> spikes;  // (angle, elevation, length, radius)
  bool springs = false;
};

Style StyleOf(Sex sex, int style, const Proportions& b) {
  const float e = b.eyeCentre.y;
  Style s;
  if (sex == Sex::kFemale) {
    // Front and side are relative to the eyes, but the back is an absolute height.
    s.line = {e + 0.15f, e - 0.035f, 0.605f};
    s.thickness = 0.016f;
    // A full fringe of clumps down to the brows.
    const int n = style == 1 ? 9 : 11;
    for (int i = 0; i < n; ++i) {
      // Centres of n equal slots across (-1, 1): with n = 9 they run from -0.89 to 0.89.
      const float t = (i + 0.5f) / n * 2 - 1;
      // The drop of the tip below e + 0.145. Style 1 slants, from about 0.054 at one end to 0.126
      // at the +x end; the others are longest in the middle.
      const float len = style == 1 ? 0.05f + 0.04f * (t + 1) : 0.07f - 0.012f * std::abs(t);
      const float stagger = (i % 2) ? 0.012f : 0.0f;
      s.strands.push_back({t * 0.95f, e + 0.21f, e + 0.145f - len + stagger, style == 1 ? 0.12f : 0.0f, 0.031f, 0.007f,
                           0.012f});
    }
    for (float side : {1.0f, -1.0f})
      s.strands.push_back({side * 1.05f, e + 0.12f, style == 0 ? b.mouthCentre.y - 0.03f : b.mouthCentre.y - 0.07f,
                           side * 0.05f, 0.032f, 0.012f, 0.014f});
    s.bob = style != 2;
    s.curtain = style == 1;
    s.buns = style == 2;
    s.springs = style == 1;
  } else {
    s.line = {e + 0.16f, e + 0.0f, 0.615f};
    s.thickness = 0.015f;
    if (style == 1) {
      for (int i = 0; i < 13; ++i) {
        const float a = -2.6f + 5.2f * i / 12.0f;
        s.spikes.push_back({a, 0.5f + 0.25f * std::cos(a), 0.045f, 0.034f});
      }
      s.spikes.push_back({0, 1.3f, 0.045f, 0.04f});
    }
    const int n = style == 2 ? 4 : 7;
    for (int i = 0; i < n; ++i) {
      const float t = (i + 0.5f) / n * 2 - 1;
      const float len = style == 2 ? 0.03f : 0.05f - 0.01f * std::abs(t);
      const float stagger = (i % 2) ? 0.01f : 0.0f;
      // Style 2 sweeps its fringe aside: the shift moves its four roots from -0.6..0.6 to
      // -0.25..0.95.
      s.strands.push_back({t * 0.8f + (style == 2 ? 0.35f : 0.0f), e + 0.21f, e + 0.15f - len + stagger, 0.06f, 0.03f,
                           0.005f, 0.012f});
    }
    for (float side : {1.0f, -1.0f})  // sideburns
      s.strands.push_back({side * 1.32f, e + 0.06f, e - 0.03f, 0, 0.018f, 0.01f, 0.006f});
    s.quiff = style == 2;
  }
  return s;
}

Field HairField(const Proportions& b, const Style& s) {
  const Field headA = HeadField(b, 0), headB = HeadField(b, 1);
  // The union of both head variants, so one hair mesh covers either.
  const Field head = [headA, headB](const glm::vec3& p) { return std::min(headA(p), headB(p)); };
  Blob extras;
  for (const Strand& st : s.strands) {
    glm::vec3 a, b1, n;
    // A strand whose root misses the head is dropped; one whose tip misses hangs from its root by
    // the same height, 2 cm forward.
    if (!OnHead(head, b, st.angle, st.y0, st.out * 0.5f, a, n)) continue;
    if (!OnHead(head, b, st.angle + st.swing, st.y1, st.out, b1, n)) {
      b1 = a + glm::vec3(0, st.y1 - st.y0, -0.02f);
    }
    extras.RoundCone(a, b1, st.root, st.tip, 0.008f);
  }
  const glm::vec3 c = b.headCentre;
  for (const glm::vec4& sp : s.spikes) {
    const glm::vec3 dir(std::sin(sp.x) * std::cos(sp.y), std::sin(sp.y), -std::cos(sp.x) * std::cos(sp.y));
    const glm::vec3 root = c + dir * (b.headRadii.x * 0.92f);
    // Bends the tip up and towards the back of the head.
    const glm::vec3 tipDir = glm::normalize(dir + glm::vec3(0, 0.6f, 0.25f));
    extras.RoundCone(root, root + tipDir * (sp.z + 0.05f), sp.w, 0.006f, 0.025f);
  }
  if (s.buns)
    for (float side : {1.0f, -1.0f}) extras.Ellipsoid(c + glm::vec3(side * 0.135f, 0.15f, 0.04f), glm::vec3(0.062f), 0.03f);
  if (s.quiff) extras.Ellipsoid(c + glm::vec3(0.03f, 0.145f, -0.1f), {0.12f, 0.05f, 0.08f}, 0.05f);

  const Hairline line = s.line;
  const float t = s.thickness;
  const Proportions body = b;
  const bool bob = s.bob, curtain = s.curtain;
  // Captures by value, so the field stays valid after the caller's style and proportions are gone.
  return [=](const glm::vec3& p) {
    // Distance to the bare heads. Nothing is cut out inside them, so the cap is solid and gets no
    // inner wall.
    const float h = head(p);
    // The cap: a shell over the scalp above the hairline.
    float d = SmoothMax(h - t, line.At(AngleOf(p, body)) - p.y, 0.012f);
    if (bob) {
      const glm::vec3 cc = body.headCentre;
      float v = SdEllipsoid(p, cc + glm::vec3(0, -0.01f, 0.012f), body.headRadii + glm::vec3(0.028f, 0.026f, 0.026f));
      v = SmoothMax(v, (body.mouthCentre.y - 0.035f) - p.y, 0.03f);
      // Leave the face open; the fringe covers the forehead.
      const float face = SdRoundBox(p, glm::vec3(0, body.eyeCentre.y - 0.02f, cc.z - 0.21f), {0.158f, 0.18f, 0.16f}, 0.05f);
      v = SmoothMax(v, -face, 0.02f);
      d = SmoothMin(d, v, 0.03f);
    }
    if (curtain) {
      // A fall of hair down the back, wide at the head and tapering, flat
      // front to back; the front half is cut away so it never meets the body.
      const float z0 = body.headCentre.z;
      // Stretching z by 2.2 before measuring flattens the shape: a radius of 0.175 becomes about
      // 0.08 deep. The cut below uses the unstretched p, so its plane stays in metres.
      const glm::vec3 q(p.x, p.y, (p.z - z0 - 0.1f) * 2.2f + z0 + 0.1f);
      float v = SdRoundCone(q, glm::vec3(0, body.eyeCentre.y, z0 + 0.1f), glm::vec3(0, 0.43f, z0 + 0.11f), 0.175f, 0.115f);
      v = SmoothMax(v, (z0 + 0.082f) - p.z, 0.02f);
      d = SmoothMin(d, v, 0.06f);
    }
    // Joined last, after the hairline and face cuts, which would otherwise slice off the fringe
    // hanging below the hairline.
    d = SmoothMin(d, extras(p), 0.015f);
    return d;
  };
}

}  // namespace

// StyleOf tells styles 0 to 2 apart by number, so a new style needs a branch there as well as a
// higher count.
int HairStyleCount(Sex) { return 3; }

std::string HairName(Sex sex, int style) {
  // Male numbers start at 24, so male style 1 ends in "a025".
  const int base = sex == Sex::kFemale ? 0 : 24;
  char buf[16];
  std::snprintf(buf, sizeof buf, "a%03d", base + style);
  return SexPrefix(sex) + "hair_" + buf;
}

Item BuildHair(Sex sex, int style, bool faceTracked, const Skeleton& skeleton) {
  const Proportions& b = BodyOf(sex);
  const Style s = StyleOf(sex, style, b);
  const Field field = HairField(b, s);
  MeshingOptions o;
  const glm::vec3 c = b.headCentre;
  o.min = {-0.34f, s.curtain ? 0.32f : 0.52f, c.z - 0.3f};
  o.max = {0.34f, c.y + 0.36f, c.z + 0.3f};
  o.cell = kCell;
  o.triangleBudget = kHairTriangles;
  TriMesh mesh = MeshField(field, o);
  UvCharts charts;
  charts.chartOf = [](const glm::vec3&, const glm::vec3&) { return 0; };
  charts.project = [&](int, const glm::vec3& p) {
    return CylinderUv(p, c - glm::vec3(0, 0.5f, 0), c + glm::vec3(0, 0.3f, 0), 0.2f, 0.1f);
  };
  // 2π · 0.2 / 0.1 is 12.57, rounded to 13: a whole number of repeats lets a tiling texture meet
  // itself at the seam.
  charts.uPeriod = [](int) { return std::max(1.0f, std::round(2.0f * kPi * 0.2f / 0.1f)); };
  AssignUvs(mesh, charts);
  float top = -1e9f, bottom = 1e9f;
  for (const glm::vec3& p : mesh.positions) top = std::max(top, p.y), bottom = std::min(bottom, p.y);
  mesh.uvs2.resize(mesh.positions.size());
  for (std::size_t i = 0; i < mesh.positions.size(); ++i)
    mesh.uvs2[i] = {0.5f, (mesh.positions[i].y - bottom) / std::max(top - bottom, 1e-6f)};

  const int headBone = skeleton.Find("Head");
  if (s.springs) {
    std::vector<int> chain;
    for (std::size_t i = 0; i < skeleton.bones.size(); ++i)
      if (skeleton.bones[i].name.rfind("Hair_", 0) == 0) chain.push_back(static_cast<int>(i));
    const float high = b.eyeCentre.y, low = b.eyeCentre.y - 0.08f;
    Skin(mesh, [&](const glm::vec3& p) {
      // 1 from the eyes up, 0 from 8 cm below them, so the hair on the scalp stays rigid and the
      // springs take over gradually.
      const float onHead = SmoothStep(low, high, p.y);
      Influences in = CapsuleInfluences(p, skeleton, chain, 0.02f);
      for (auto& i : in) i.second *= 1 - onHead;
      float sum = 0;
      for (auto& i : in) sum += i.second;
      // Rescales the chain's share to 1 - onHead, so that with the head's weight the total is 1.
      // With onHead = 0.5, shares of 0.3 and 0.1 become 0.375 and 0.125. Where onHead is 1 the sum
      // is 0, and the test avoids dividing by it.
      if (sum > 0)
        for (auto& i : in) i.second *= (1 - onHead) / sum;
      in.emplace_back(headBone, onHead);
      return in;
    }, headBone);
  } else {
    SkinRigid(mesh, headBone);
  }

  Item item;
  // `faceTracked` changes only the names; the mesh and weights are the same.
  item.name = (faceTracked ? "bs_" : "") + HairName(sex, style);
  item.sex = sex;
  item.kind = "hair";
  item.images.push_back(PaintHairStrands(item.name + "_strands"));
  Material m;
  m.name = item.name;
  m.shader = "Velnari/Hair3D";
  m.colors = {{"_Color", glm::vec4(1)}, {"_MainColor", kDefaultHair}, {"_EndColor", kDefaultHair}};
  m.floats = {{"_Outline", kOutline}};
  // Reads the image pushed last, so the strands picture must already be in the item.
  m.textures = {{"_MainTex", item.images.back().name}};
  item.materials.push_back(m);
  item.nodes.push_back({item.name, {{std::move(mesh), 0}}, true});
  return item;
}

}  // namespace kit
