/*
 * Computes signed distances, negative inside a shape, for a few primitives and blends them into
 * one solid. Blob records parts through its adding methods, and its call operator walks them in
 * that order, joining or carving each with the smooth minimum or maximum.
 */
#include "geometry/field.h"

#include <algorithm>
#include <cmath>

namespace kit {

float SdSphere(const glm::vec3& p, const glm::vec3& centre, float radius) {
  return glm::length(p - centre) - radius;
}

// An approximation, exact for equal radii: with radii 2 and a point 3 away, k0 is 1.5 and k1 0.75,
// which gives 1.
float SdEllipsoid(const glm::vec3& p, const glm::vec3& centre, const glm::vec3& radii) {
  const glm::vec3 q = p - centre;
  const float k0 = glm::length(q / radii);
  const float k1 = glm::length(q / (radii * radii));
  // At the centre the quotient would be 0 / 0; the shortest radius is the way out.
  if (k1 < 1e-12f) return -std::min(radii.x, std::min(radii.y, radii.z));
  return k0 * (k0 - 1.0f) / k1;
}

float SdCapsule(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, float radius) {
  const glm::vec3 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-12f), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - radius;
}

float SdRoundCone(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, float ra, float rb) {
  const glm::vec3 ba = b - a;
  const float l2 = glm::dot(ba, ba);
  const float rr = ra - rb;
  const float a2 = l2 - rr * rr;
  if (l2 < 1e-12f || a2 <= 0) return SdSphere(p, a, std::max(ra, rb));
  const float il2 = 1.0f / l2;
  const glm::vec3 pa = p - a;
  const float y = glm::dot(pa, ba);
  const float z = y - l2;
  // x2, y2 and z2 are squared distances times l2 squared, so il2 after the root restores the
  // length.
  const glm::vec3 xv = pa * l2 - ba * y;
  const float x2 = glm::dot(xv, xv);
  const float y2 = y * y * l2;
  const float z2 = z * z * l2;
  const float k = (rr > 0 ? 1.0f : rr < 0 ? -1.0f : 0.0f) * rr * rr * x2;
  const float sz = z > 0 ? 1.0f : z < 0 ? -1.0f : 0.0f;
  const float sy = y > 0 ? 1.0f : y < 0 ? -1.0f : 0.0f;
  if (sz * a2 * z2 > k) return std::sqrt(x2 + z2) * il2 - rb;
  if (sy * a2 * y2 < k) return std::sqrt(x2 + y2) * il2 - ra;
  return (std::sqrt(x2 * a2 * il2) + y * rr) * il2 - ra;
}

float SdRoundBox(const glm::vec3& p, const glm::vec3& centre, const glm::vec3& half, float rounding) {
  // Shrinking the box by the rounding first keeps its outer size: half 1, rounding 0.2 and a point
  // at x = 1.5 give 0.7 - 0.2 = 0.5.
  const glm::vec3 q = glm::abs(p - centre) - half + glm::vec3(rounding);
  return glm::length(glm::max(q, glm::vec3(0))) + std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f) - rounding;
}

float SmoothMin(float a, float b, float k) {
  if (k <= 0) return std::min(a, b);
  // Values k or more apart give the plain minimum; equal ones dip k / 4 below it.
  const float h = std::max(k - std::abs(a - b), 0.0f) / k;
  return std::min(a, b) - h * h * k * 0.25f;
}

float SmoothMax(float a, float b, float k) { return -SmoothMin(-a, -b, k); }

float SmoothStep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

glm::vec3 Gradient(const Field& field, const glm::vec3& p, float h) {
  const glm::vec3 dx(h, 0, 0), dy(0, h, 0), dz(0, 0, h);
  return glm::vec3(field(p + dx) - field(p - dx), field(p + dy) - field(p - dy), field(p + dz) - field(p - dz)) /
         (2 * h);
}

BlobPart& Blob::Ellipsoid(const glm::vec3& centre, const glm::vec3& radii, float blend) {
  BlobPart part;
  part.kind = BlobPart::Kind::kEllipsoid;
  part.a = centre;
  part.radii = radii;
  part.blend = blend;
  parts_.push_back(part);
  return parts_.back();
}

BlobPart& Blob::RoundCone(const glm::vec3& a, const glm::vec3& b, float ra, float rb, float blend) {
  BlobPart part;
  part.kind = BlobPart::Kind::kRoundCone;
  part.a = a;
  part.b = b;
  part.ra = ra;
  part.rb = rb;
  part.blend = blend;
  parts_.push_back(part);
  return parts_.back();
}

BlobPart& Blob::RoundBox(const glm::vec3& centre, const glm::vec3& half, float rounding, float blend) {
  BlobPart part;
  part.kind = BlobPart::Kind::kRoundBox;
  part.a = centre;
  part.radii = half;
  part.ra = rounding;
  part.blend = blend;
  parts_.push_back(part);
  return parts_.back();
}

// Copies the parts added so far, central ones too, so a part meant to occur once is added after
// this call.
void Blob::MirrorX() {
  const std::size_t n = parts_.size();
  const glm::mat3 flip(glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1));
  for (std::size_t i = 0; i < n; ++i) {
    BlobPart part = parts_[i];
    part.a.x = -part.a.x;
    part.b.x = -part.b.x;
    // Flipping on both sides keeps this a true rotation; one flip would make it a reflection.
    part.rotation = flip * part.rotation * flip;
    parts_.push_back(part);
  }
}

float Evaluate(const BlobPart& part, const glm::vec3& p) {
  switch (part.kind) {
    case BlobPart::Kind::kEllipsoid:
      // The transpose undoes the rotation, taking the point into the part's own frame.
      return SdEllipsoid(glm::transpose(part.rotation) * (p - part.a), glm::vec3(0), part.radii);
    case BlobPart::Kind::kRoundCone:
      return SdRoundCone(p, part.a, part.b, part.ra, part.rb);
    case BlobPart::Kind::kRoundBox:
      return SdRoundBox(glm::transpose(part.rotation) * (p - part.a), glm::vec3(0), part.radii, part.ra);
  }
  return 1e9f;
}

float Blob::operator()(const glm::vec3& p) const {
  // Far outside, so an empty blob has no surface. A carving part cuts only what was added before
  // it.
  float d = 1e9f;
  for (const BlobPart& part : parts_) {
    const float e = Evaluate(part, p);
    d = part.carve ? SmoothMax(d, -e, part.blend) : SmoothMin(d, e, part.blend);
  }
  return d;
}

}  // namespace kit
