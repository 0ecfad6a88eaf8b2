#pragma once

#include <functional>

#include "geometry/tri_mesh.h"

namespace kit {

/// A parametric surface over u, v in [0, 1]; its front side is the one that
/// dP/du x dP/dv points to.
using Surface = std::function<glm::vec3(float u, float v)>;

/// A grid of `nu` x `nv` quads over the surface, with uv = (u, v) and normals
/// from the surface's own derivatives. With `wrapU` the last column meets the
/// first (the vertices stay apart so the texture does not jump).
TriMesh MakePatch(const Surface& surface, int nu, int nv);

/// A blend shape that moves a patch made by `MakePatch` (same grid) onto
/// `target`.
void AddPatchMorph(TriMesh& patch, const std::string& name, const Surface& rest, const Surface& target, int nu,
                   int nv);

}  // namespace kit
