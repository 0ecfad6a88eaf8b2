#pragma once

// Internal to the bundle loader: the one place where glTF's space becomes
// the engine's.
//
// glTF is right-handed (y up, a camera looks along -z, the front of an asset
// faces +z and its left side is +x); the engine is left-handed (x right,
// y up, z forward). Negating x is a change of basis, not a change of the
// picture: every point stays where it was, so an asset still faces +z and
// now has its own left at the engine's -x, as the scene code's turns by
// (0, 180, 0) expect. Points and directions are mirrored in x, rotations
// follow, a triangle's winding flips (counter-clockwise front faces become
// the engine's clockwise ones), and a camera's node turns half round about
// its own y (its view along glTF's local -z is still the engine's local -z,
// and engine cameras look along +z). Texture rows run bottom first, so v
// flips too.

#include <cstdint>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::space {

inline glm::vec3 Point(const glm::vec3& p) { return {-p.x, p.y, p.z}; }
inline glm::dvec3 Point(const glm::dvec3& p) { return {-p.x, p.y, p.z}; }

/// A tangent keeps its sign w: the mirror and the flip of v both reverse the
/// bitangent, and the two cancel.
inline glm::vec4 Tangent(const glm::vec4& t) { return {-t.x, t.y, t.z, t.w}; }

/// glTF (x, y, z, w) to the same rotation seen in engine space: the axis is
/// mirrored and, the mirror reversing every turn's sense, negated.
inline glm::dquat Rotation(double x, double y, double z, double w) { return glm::dquat(w, x, -y, -z); }
/// The same on a key's four numbers, kept as x, y, z, w.
inline void RotationKey(float* xyzw) {
  xyzw[1] = -xyzw[1];
  xyzw[2] = -xyzw[2];
}
inline void PointKey(float* xyz) { xyz[0] = -xyz[0]; }

/// M * m * M with M the mirror: a matrix from glTF space to engine space.
inline glm::dmat4 Matrix(const glm::dmat4& m) {
  glm::dmat4 mirror(1);
  mirror[0][0] = -1;
  return mirror * m * mirror;
}
inline glm::mat4 Matrix(const glm::mat4& m) { return glm::mat4(Matrix(glm::dmat4(m))); }

inline glm::vec2 TexCoord(const glm::vec2& uv) { return {uv.x, 1.0f - uv.y}; }

/// Swaps two corners of each triangle so front faces stay front faces.
inline void Winding(std::uint32_t* triangle) { std::swap(triangle[1], triangle[2]); }

/// A glTF camera looks along its node's -z and an engine camera along its
/// object's +z, so a camera's node turns half round about its own y (up
/// stays up), and its children and skin bind poses turn back, so that
/// everything below it stays where the file puts it. The half turn is its
/// own inverse.
inline glm::dquat HalfTurn() { return glm::dquat(0, 0, 1, 0); }
inline glm::dquat CameraNodeRotation(const glm::dquat& r) { return r * HalfTurn(); }
inline glm::dvec3 UnderCamera(const glm::dvec3& p) { return {-p.x, p.y, -p.z}; }
inline glm::dquat UnderCamera(const glm::dquat& r) { return HalfTurn() * r; }
inline glm::mat4 UnderCamera(const glm::mat4& bind) { return glm::mat4(glm::mat4_cast(HalfTurn())) * bind; }
/// A rotation key's four numbers (x, y, z, w) as a rotation and back; the
/// turns above are linear in them, so cubic tangents turn as values do.
inline glm::dquat FromKey(const float* xyzw) { return glm::dquat(xyzw[3], xyzw[0], xyzw[1], xyzw[2]); }
inline void ToKey(const glm::dquat& q, float* xyzw) {
  xyzw[0] = static_cast<float>(q.x);
  xyzw[1] = static_cast<float>(q.y);
  xyzw[2] = static_cast<float>(q.z);
  xyzw[3] = static_cast<float>(q.w);
}
inline void UnderCameraPointKey(float* xyz) {
  xyz[0] = -xyz[0];
  xyz[2] = -xyz[2];
}

}  // namespace engine::space
