#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Mesh;
struct SubMesh;

/// How far the outline pass's triangles may stray from the surface, in mesh
/// units, as the reducer estimates it (the true distance comes to about 1.6
/// times this on a sphere): a quarter of the outline the avatars wear
/// (0.004), so that an outline stays as even and as thick as one drawn over
/// every triangle.
constexpr float kOutlineHullError = 0.001f;
/// Sub-meshes with fewer triangles than this draw their outline from all of
/// them: there is too little to gain.
constexpr std::size_t kOutlineHullMinTriangles = 128;

/// The triangles of an outline pass for one sub-mesh of `mesh`: a reduced
/// copy of its indices over the same vertices, about kOutlineHullError from
/// the surface at most, with its open edges and its seams (vertices that
/// share a place) kept where they are; of a skinned mesh, only the parts
/// that follow one bone alone are reduced, so the hull bends as the surface
/// does, and triangles whose vertex colours thin the outline (alpha below
/// 1) are kept as they are. Empty when it would save nothing worth having, so the pass draws
/// the sub-mesh's own triangles. Any thread.
std::vector<std::uint32_t> OutlineHullIndices(const Mesh& mesh, const SubMesh& sub);

}  // namespace engine
