#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace kit {

/// A scalar field over space, negative inside the solid it describes. The
/// primitives below return signed distances (exact or close to it near the
/// surface), so offsets and smooth blends keep their sizes in metres.
using Field = std::function<float(const glm::vec3&)>;

float SdSphere(const glm::vec3& p, const glm::vec3& centre, float radius);
/// A bound of the distance to an ellipsoid, good near its surface.
float SdEllipsoid(const glm::vec3& p, const glm::vec3& centre, const glm::vec3& radii);
float SdCapsule(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, float radius);
/// A capsule whose radius runs from `ra` at `a` to `rb` at `b`.
float SdRoundCone(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, float ra, float rb);
/// A box with rounded edges; `half` includes the rounding.
float SdRoundBox(const glm::vec3& p, const glm::vec3& centre, const glm::vec3& half, float rounding);

/// Polynomial smooth minimum and maximum: they blend over a band of width `k`.
float SmoothMin(float a, float b, float k);
float SmoothMax(float a, float b, float k);
/// 0 below `edge0`, 1 above `edge1`, a smooth step between.
float SmoothStep(float edge0, float edge1, float x);

/// Central-difference gradient of a field.
glm::vec3 Gradient(const Field& field, const glm::vec3& p, float h = 1e-4f);

/// One part of a `Blob`. Ellipsoids may be turned by `rotation` (columns are
/// the part's own axes in the blob's space).
struct BlobPart {
  enum class Kind { kEllipsoid, kRoundCone, kRoundBox };
  Kind kind = Kind::kEllipsoid;
  glm::vec3 a{0};         // centre, or the first end of a round cone
  glm::vec3 b{0};         // the second end of a round cone
  glm::vec3 radii{0.1f};  // ellipsoid radii, or a box's half size
  float ra = 0.1f, rb = 0.1f;  // round-cone radii; ra is a box's rounding
  glm::mat3 rotation{1};
  float blend = 0.02f;    // width of the smooth join with the parts before
  bool carve = false;     // subtracts instead of adding
};

/// Parts joined one after another with smooth unions (or smooth carving).
class Blob {
 public:
  BlobPart& Ellipsoid(const glm::vec3& centre, const glm::vec3& radii, float blend);
  BlobPart& RoundCone(const glm::vec3& a, const glm::vec3& b, float ra, float rb, float blend);
  BlobPart& RoundBox(const glm::vec3& centre, const glm::vec3& half, float rounding, float blend);
  /// The same parts, mirrored in x (x -> -x), are appended after these.
  void MirrorX();
  float operator()(const glm::vec3& p) const;
  const std::vector<BlobPart>& parts() const { return parts_; }

 private:
  std::vector<BlobPart> parts_;
};

float Evaluate(const BlobPart& part, const glm::vec3& p);

}  // namespace kit
