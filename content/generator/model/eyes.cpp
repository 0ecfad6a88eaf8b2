#include "model/eyes.h"

#include <cmath>
#include <functional>

#include "geometry/patch.h"
#include "model/body.h"
#include "model/face_shapes.h"
#include "model/head.h"
#include "paint/canvas.h"
#include "paint/textures.h"
#include "rig/skin_weights.h"

namespace kit {
namespace {

constexpr float kLidGap = 0.0055f;    // lids float this far over the eyeball, just out of its socket
constexpr float kSideReach = 1.7f;    // radians the lids reach round the eyeball
constexpr float kFarReach = 1.45f;    // radians the lids reach up and down
constexpr int kLidColumns = 32, kUpperRows = 12, kLowerRows = 10, kLashRows = 3;

// The outline of the opening in angles round the eyeball: theta to the
// eye's outer side, phi up.
struct Opening {
  float halfWidth, top, bottom, corner, tilt;
};

Opening OpeningOf(Sex sex, int style) {
  const bool f = sex == Sex::kFemale;
  if (style == 0) return {0.74f, f ? 0.86f : 0.8f, -0.62f, -0.02f, 0.05f};
  return {0.8f, f ? 0.7f : 0.68f, -0.52f, 0.02f, 0.16f};
}

// The edges of one eye's lids, and how a blend shape moves them.
struct Edges {
  Opening o;
  int shape = -1;  // index into kEyeUnits, or -1 at rest
  float Open(float theta) const {
    const float t = theta / o.halfWidth;
    return t * t >= 1 ? 0.0f : std::sqrt(1 - t * t);
  }
  float Corner(float theta) const { return o.corner + o.tilt * std::clamp(theta / o.halfWidth, -1.0f, 1.0f); }
  float RestUpper(float theta) const { return Corner(theta) + (o.top - o.corner) * std::pow(Open(theta), 0.8f); }
  float RestLower(float theta) const { return Corner(theta) - (o.corner - o.bottom) * Open(theta); }
  void At(float theta, float& upper, float& lower) const {
    upper = RestUpper(theta);
    lower = RestLower(theta);
    if (shape < 0) return;
    const float gap = upper - lower, open = std::sqrt(Open(theta));
    switch (shape / 2) {  // the pairs of kEyeUnits: blink, squint, wide, look up, look down
      case 0: {
        const float meet = lower + 0.15f * gap;
        upper = meet + 0.004f;
        lower = meet;
        break;
      }
      case 1:
        lower += 0.35f * gap;
        upper -= 0.12f * gap;
        break;
      case 2:
        upper += 0.12f * open;
        lower -= 0.05f * open;
        break;
      case 3:
        upper += 0.07f * open;
        lower += 0.04f * open;
        break;
      case 4:
        upper -= 0.22f * gap;
        lower -= 0.03f * open;
        break;
      default:
        break;
    }
  }
};

glm::vec3 Direction(float theta, float phi) {
  return {std::sin(theta) * std::cos(phi), std::sin(phi), -std::cos(theta) * std::cos(phi)};
}

struct EyeFrame {
  glm::vec3 centre;
  float radius;
  float side;  // +1 the left eye (outer side +x), -1 the right
  glm::vec3 Place(float theta, float phi, float r) const {
    glm::vec3 d = Direction(theta, phi);
    d.x *= side;
    return centre + r * d;
  }
};

Surface UpperLid(const EyeFrame& f, const Edges& e) {
  return [f, e](float u, float v) {
    const float theta = -kSideReach + 2 * kSideReach * u;
    float up, lo;
    e.At(theta, up, lo);
    return f.Place(theta, up + (kFarReach - up) * v, f.radius + kLidGap);
  };
}

Surface LowerLid(const EyeFrame& f, const Edges& e) {
  return [f, e](float u, float v) {
    const float theta = -kSideReach + 2 * kSideReach * u;
    float up, lo;
    e.At(theta, up, lo);
    return f.Place(theta, lo + (-kFarReach - lo) * v, f.radius + kLidGap);
  };
}

// Beyond the opening the lids rise from the eyeball to the skin and lie on
// it, over the face's socket, so that neither the socket's wall nor its rim
// shows and make-up on the lids is not cut off at the rim: a lid point moves
// out along its ray from the eye's centre to just over the face's surface,
// more the further it lies from the lid's edge (v = 0) and past the
// opening's corners; past the socket's rim it sinks under the skin, where
// its edge cannot show. There it takes the skin's normal, so it is lit as the
// face round it is and the line where it passes under the skin does not
// show (with the eyeball's normals its far part would turn to the side and
// show a pale ring in the rim light). The lids draw no outline, which would
// stand out of the skin; their picture draws the lid's line.
constexpr float kDrapeStart = 0.08f, kDrapeFull = 0.45f;  // in v
constexpr float kCornerDrape = 0.3f;                       // radians past a corner where the drape is whole
constexpr float kCoverPast = 0.012f, kSinkPast = 0.016f;   // from the socket's rim, across the eye's axis
constexpr float kDrapeReach = 0.08f;  // how far out the skin is looked for
constexpr float kDrapeLift = 0.0004f;  // over the skin, under the face's decals (brows, blusher)
constexpr float kDrapeSink = 0.001f;   // and under it
constexpr float kSkinNormalAt = 0.4f;  // of the drape: the lid has the skin's normal from there on

float Theta(float u) { return -kSideReach + 2 * kSideReach * u; }

float DrapeWeight(float u, float v, float halfWidth) {
  return std::max(glm::smoothstep(kDrapeStart, kDrapeFull, v),
                  glm::smoothstep(0.0f, kCornerDrape, std::fabs(Theta(u)) - halfWidth));
}

Surface Draped(Surface lid, const EyeFrame& f, const Field& face, float halfWidth, float rim) {
  return [lid = std::move(lid), f, face, halfWidth, rim](float u, float v) {
    const glm::vec3 p = lid(u, v);
    const float w = DrapeWeight(u, v, halfWidth);
    if (w <= 0 || face(p) >= 0) return p;  // at the edge, or already out in the open
    const glm::vec3 d = glm::normalize(p - f.centre);
    const float r0 = glm::length(p - f.centre);
    constexpr float kStep = 0.002f;
    float hi = r0;
    while (hi < r0 + kDrapeReach && face(f.centre + hi * d) < 0) hi += kStep;
    if (face(f.centre + hi * d) < 0) return p;  // no skin within reach
    float lo = std::max(r0, hi - kStep);
    for (int i = 0; i < 12; ++i) {
      const float mid = 0.5f * (lo + hi);
      (face(f.centre + mid * d) < 0 ? lo : hi) = mid;
    }
    const glm::vec3 skin = f.centre + d * lo;
    const float across = glm::length(glm::vec2(skin - f.centre));  // the eyes look along z
    const float offset = glm::mix(kDrapeLift, -kDrapeSink, glm::smoothstep(rim + kCoverPast, rim + kSinkPast, across));
    return f.centre + d * (r0 + w * std::max(0.0f, lo + offset - r0));
  };
}

// The draped part's normals, from the patch's own (u, v).
void DrapeShading(TriMesh& lid, const Field& face, float halfWidth) {
  for (std::size_t i = 0; i < lid.positions.size(); ++i) {
    const float w = DrapeWeight(lid.uvs[i].x, lid.uvs[i].y, halfWidth);
    if (w <= 0) continue;
    const glm::vec3 skin = glm::normalize(Gradient(face, lid.positions[i], 1e-4f));
    lid.normals[i] = glm::normalize(glm::mix(lid.normals[i], skin, glm::smoothstep(0.0f, kSkinNormalAt, w)));
  }
}

Surface Lash(const EyeFrame& f, const Edges& e) {
  return [f, e](float u, float v) {
    // Inner corner to a little past the outer one, standing out and up.
    const float theta = -e.o.halfWidth * 0.95f + u * e.o.halfWidth * 2.08f;
    float up, lo;
    e.At(theta, up, lo);
    return f.Place(theta, up + 0.2f * v, f.radius + kLidGap + 0.0008f + 0.014f * v);
  };
}

// A patch with the ten eye shapes: those of the other eye leave it still.
TriMesh ShapedPatch(const std::function<Surface(const EyeFrame&, const Edges&)>& make, const EyeFrame& f,
                    const Opening& o, int nu, int nv) {
  Edges rest{o};
  TriMesh mesh = MakePatch(make(f, rest), nu, nv);
  const Surface restSurface = make(f, rest);
  for (std::size_t k = 0; k < kEyeUnits.size(); ++k) {
    Edges moved{o, static_cast<int>(k)};
    const bool thisEye = (k % 2 == 0) == (f.side > 0);
    const std::string name = kFaceShapes[kEyeUnits[k] - 1].name;
    AddPatchMorph(mesh, name, restSurface, thisEye ? make(f, moved) : restSurface, nu, nv);
  }
  // Face away from the eyeball.
  const glm::vec3 a = mesh.positions[mesh.indices[0]], b = mesh.positions[mesh.indices[1]],
                  c = mesh.positions[mesh.indices[2]];
  if (glm::dot(glm::cross(b - a, c - a), a - f.centre) < 0) FlipWinding(mesh);
  return mesh;
}

}  // namespace

glm::vec2 LidCornersU(int style) {
  // Both sexes share the opening's width; the lids' u runs over
  // [-kSideReach, kSideReach] round the eyeball.
  const float half = OpeningOf(Sex::kFemale, style).halfWidth;
  return {0.5f - 0.5f * half / kSideReach, 0.5f + 0.5f * half / kSideReach};
}

Item BuildEyeShape(Sex sex, int style, bool faceTracked, const Skeleton& skeleton) {
  const Proportions& b = BodyOf(sex);
  const Opening o = OpeningOf(sex, style);
  const Field face = FaceField(b);
  const float rim = SocketRimRadius(b);
  auto upperLid = [&face, rim](const EyeFrame& f, const Edges& e) {
    return Draped(UpperLid(f, e), f, face, e.o.halfWidth, rim);
  };
  auto lowerLid = [&face, rim](const EyeFrame& f, const Edges& e) {
    return Draped(LowerLid(f, e), f, face, e.o.halfWidth, rim);
  };
  TriMesh lids, lashes;
  for (float side : {1.0f, -1.0f}) {
    const EyeFrame f{{side * b.eyeCentre.x, b.eyeCentre.y, b.eyeCentre.z}, b.eyeRadius, side};
    // The lids share one picture: the lid line at v = 0.5, the upper lid
    // above it and the lower below, so make-up can tell them apart.
    TriMesh upper = ShapedPatch(upperLid, f, o, kLidColumns, kUpperRows);
    DrapeShading(upper, face, o.halfWidth);
    for (glm::vec2& uv : upper.uvs) uv.y = 0.5f + 0.5f * uv.y;
    TriMesh lower = ShapedPatch(lowerLid, f, o, kLidColumns, kLowerRows);
    DrapeShading(lower, face, o.halfWidth);
    for (glm::vec2& uv : lower.uvs) uv.y = 0.5f - 0.5f * uv.y;
    lids.Append(upper);
    lids.Append(lower);
    lashes.Append(ShapedPatch(Lash, f, o, 24, kLashRows));
  }
  const int head = skeleton.Find("Head");
  SkinRigid(lids, head);
  SkinRigid(lashes, head);

  Item item;
  item.name = std::string(faceTracked ? "bs_" : "") + SexPrefix(sex) + "eyep_" + static_cast<char>('a' + style);
  item.sex = sex;
  item.kind = "eyeshape";
  item.values["index"] = static_cast<float>(style);
  item.images.push_back(PaintLidLine(item.name + "_lids", style));
  item.images.push_back(PaintEyelash(SexPrefix(sex) + "eyelash00", sex == Sex::kFemale ? 0 : 1));
  Material eye;
  eye.name = "eye";
  eye.shader = "Velnari/Eye3D";
  eye.colors = {{"_Color", glm::vec4(1)}, {"_SkinColor", kDefaultSkin}};
  eye.floats = {{"_Outline", 0.0f}};
  eye.textures = {{"_MainTex", item.images[0].name}};
  Material lash;
  lash.name = "eyelash";
  lash.shader = "Velnari/Eyelash3D";
  lash.colors = {{"_Color", glm::vec4(0, 0, 0, sex == Sex::kFemale ? 1 : 0)}};  // see DefaultsOf
  lash.floats = {{"_Outline", 0.0f}};
  lash.textures = {{"_MainTex", item.images[1].name}};
  lash.blended = true;
  item.materials = {eye, lash};
  item.nodes.push_back({"Eye", {{std::move(lids), 0}}, true});
  item.nodes.push_back({"Eyelash", {{std::move(lashes), 1}}, true});
  return item;
}

Item BuildEyeballTexture(const std::string& name, int style) {
  Item item;
  item.name = name;
  item.kind = "eyeball";
  item.images.push_back(PaintEyeball(name, style));
  return item;
}

Item BuildEyelashTexture(Sex sex, const std::string& name, int style) {
  Item item;
  item.name = name;
  item.sex = sex;
  item.kind = "eyelash";
  item.images.push_back(PaintEyelash(name, style));
  return item;
}

}  // namespace kit
