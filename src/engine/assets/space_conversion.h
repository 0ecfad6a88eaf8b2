#pragma once

// Internal to the bundle loader: the one place where glTF's space becomes
// the engine's.
//
// glTF is right-handed (y up, a camera looks along -z); the engine is
// left-handed (x right, y up, z forward). Negating z is a change of basis,
// not a change of the picture: every point stays where it was. So points,
// directions and rotations are mirrored in z, a triangle's winding flips
// (counter-clockwise front faces become the engine's clockwise ones), and a
// camera needs nothing more: its view along glTF's local -z is the engine's
// local +z. Texture rows run bottom first, so v flips too.

#include <cstdint>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::space {

inline glm::vec3 Point(const glm::vec3& p) { return {p.x, p.y, -p.z}; }
inline glm::dvec3 Point(const glm::dvec3& p) { return {p.x, p.y, -p.z}; }

/// A tangent keeps its sign w: the mirror and the flip of v both reverse the
/// bitangent, and the two cancel.
inline glm::vec4 Tangent(const glm::vec4& t) { return {t.x, t.y, -t.z, t.w}; }

/// glTF (x, y, z, w) to the same rotation seen in engine space.
inline glm::dquat Rotation(double x, double y, double z, double w) { return glm::dquat(w, -x, -y, z); }
/// The same on a key's four numbers, kept as x, y, z, w.
inline void RotationKey(float* xyzw) {
  xyzw[0] = -xyzw[0];
  xyzw[1] = -xyzw[1];
}
inline void PointKey(float* xyz) { xyz[2] = -xyz[2]; }

/// M * m * M with M the mirror: a matrix from glTF space to engine space.
inline glm::dmat4 Matrix(const glm::dmat4& m) {
  glm::dmat4 mirror(1);
  mirror[2][2] = -1;
  return mirror * m * mirror;
}
inline glm::mat4 Matrix(const glm::mat4& m) { return glm::mat4(Matrix(glm::dmat4(m))); }

inline glm::vec2 TexCoord(const glm::vec2& uv) { return {uv.x, 1.0f - uv.y}; }

/// Swaps two corners of each triangle so front faces stay front faces.
inline void Winding(std::uint32_t* triangle) { std::swap(triangle[1], triangle[2]); }

}  // namespace engine::space
