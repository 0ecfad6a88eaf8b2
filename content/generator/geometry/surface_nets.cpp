/*
 * Turns a scalar field into a triangle mesh in stages that each rely on the one before. The field
 * is sampled on a grid, each cell with corners of both signs gets one vertex, and each grid edge
 * with a sign change gets a quad joining the cells around it. The optional reduction comes next;
 * only then are the remaining vertices pulled onto the surface and given normals from the field. A
 * value of exactly zero counts as outside throughout.
 */
#include "geometry/surface_nets.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "geometry/reduce.h"

namespace kit {
namespace {

constexpr int kBlock = 8;            // nodes per side of a block that may be skipped
constexpr int kProjectionSteps = 4;  // Newton steps that put a vertex on the surface

struct Grid {
  int nx, ny, nz;
  glm::vec3 origin;
  float cell;
  std::vector<float> values;
  // x runs fastest, then y, then z; the product is taken in size_t so that large grids do not
  // overflow int.
  std::size_t Index(int i, int j, int k) const {
    return (static_cast<std::size_t>(k) * ny + j) * nx + i;
  }
  glm::vec3 Node(int i, int j, int k) const { return origin + cell * glm::vec3(i, j, k); }
};

// Samples the field on every node, skipping blocks that the surface cannot
// cross: a distance larger than the block's reach keeps one sign throughout.
Grid Sample(const Field& field, const MeshingOptions& o) {
  Grid g;
  g.cell = o.cell;
  g.origin = o.min;
  const glm::vec3 size = o.max - o.min;
  // Rounded up, plus one because nodes bound the cells: a side of 2 with cells of 0.003 gives 667
  // cells and 668 nodes. The last node may lie slightly beyond `max`.
  g.nx = static_cast<int>(std::ceil(size.x / o.cell)) + 1;
  g.ny = static_cast<int>(std::ceil(size.y / o.cell)) + 1;
  g.nz = static_cast<int>(std::ceil(size.z / o.cell)) + 1;
  g.values.assign(static_cast<std::size_t>(g.nx) * g.ny * g.nz, 0.0f);
  // From its centre a full block reaches half its diagonal, about 6.9 cells. The factor 1.5 raises
  // the limit to about 10.4 cells, a margin for fields that are not exact distances.
  const float reach = 1.5f * std::sqrt(3.0f) * 0.5f * kBlock * o.cell;
  for (int bk = 0; bk < g.nz; bk += kBlock)
    for (int bj = 0; bj < g.ny; bj += kBlock)
      for (int bi = 0; bi < g.nx; bi += kBlock) {
        // The extra node makes neighbouring blocks share a plane of nodes, which the later block
        // overwrites. A skipped block stores the centre's value everywhere, so there only the sign
        // is meaningful.
        const int ei = std::min(bi + kBlock + 1, g.nx), ej = std::min(bj + kBlock + 1, g.ny),
                  ek = std::min(bk + kBlock + 1, g.nz);
        const glm::vec3 centre = g.Node(bi, bj, bk) + 0.5f * o.cell * glm::vec3(ei - 1 - bi, ej - 1 - bj, ek - 1 - bk);
        const float d = field(centre);
        const bool skip = std::abs(d) > reach;
        for (int k = bk; k < ek; ++k)
          for (int j = bj; j < ej; ++j)
            for (int i = bi; i < ei; ++i) g.values[g.Index(i, j, k)] = skip ? d : field(g.Node(i, j, k));
      }
  return g;
}

// Newton's method along the gradient: the move is d * grad / |grad|^2, so d = 0.002 with a
// gradient of length 2 moves the point 0.001. Fields that are not true distances therefore still
// converge near the surface. A flat gradient ends the search, since it gives no direction.
glm::vec3 Project(const Field& field, glm::vec3 p, float cell) {
  for (int step = 0; step < kProjectionSteps; ++step) {
    const float d = field(p);
    const glm::vec3 grad = Gradient(field, p, cell * 0.05f);
    const float g2 = glm::dot(grad, grad);
    if (g2 < 1e-12f) break;
    glm::vec3 move = d * grad / g2;
    const float len = glm::length(move);
    // At most one cell per step, so a poor gradient cannot throw a vertex far across the mesh.
    if (len > cell) move *= cell / len;
    p -= move;
    if (std::abs(d) < 1e-6f) break;
  }
  return p;
}

}  // namespace

TriMesh MeshField(const Field& field, const MeshingOptions& options) {
  const Grid g = Sample(field, options);
  const int cx = g.nx - 1, cy = g.ny - 1, cz = g.nz - 1;
  // Maps each cell to its vertex, with -1 for cells the surface does not cross. The numbers hold
  // only until `Reduce` renumbers the vertices.
  std::vector<std::int32_t> cellVertex(static_cast<std::size_t>(cx) * cy * cz, -1);
  auto cellIndex = [&](int i, int j, int k) { return (static_cast<std::size_t>(k) * cy + j) * cx + i; };

  static constexpr std::array<std::array<int, 3>, 8> kCorner = {
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}}};
  // Corner numbers are x + 2y + 4z; the edges come in fours, along x, then y, then z.
  static constexpr std::array<std::array<int, 2>, 12> kEdge = {
      {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}};

  TriMesh mesh;
  for (int k = 0; k < cz; ++k)
    for (int j = 0; j < cy; ++j)
      for (int i = 0; i < cx; ++i) {
        std::array<float, 8> v;
        int inside = 0;
        for (int c = 0; c < 8; ++c) {
          v[c] = g.values[g.Index(i + kCorner[c][0], j + kCorner[c][1], k + kCorner[c][2])];
          inside += v[c] < 0;
        }
        if (inside == 0 || inside == 8) continue;
        glm::vec3 sum(0);
        int crossings = 0;
        for (const auto& e : kEdge) {
          const float a = v[e[0]], b = v[e[1]];
          if ((a < 0) == (b < 0)) continue;
          // Linear zero crossing: a = -1 and b = 3 give t = 0.25. The signs differ here, so a - b
          // cannot be zero.
          const float t = a / (a - b);
          const glm::vec3 pa(kCorner[e[0]][0], kCorner[e[0]][1], kCorner[e[0]][2]);
          const glm::vec3 pb(kCorner[e[1]][0], kCorner[e[1]][1], kCorner[e[1]][2]);
          sum += pa + t * (pb - pa);
          ++crossings;
        }
        // The mean of the crossings, in cell units from 0 to 1, so the vertex stays within its own
        // cell.
        const glm::vec3 local = sum / static_cast<float>(crossings);
        cellVertex[cellIndex(i, j, k)] = static_cast<std::int32_t>(mesh.positions.size());
        mesh.positions.push_back(g.origin + g.cell * (glm::vec3(i, j, k) + local));
      }

  // One quad per crossed edge, joining the four cells around it.
  for (int k = 0; k < g.nz; ++k)
    for (int j = 0; j < g.ny; ++j)
      for (int i = 0; i < g.nx; ++i) {
        const float here = g.values[g.Index(i, j, k)];
        for (int axis = 0; axis < 3; ++axis) {
          int n[3] = {i, j, k};
          n[axis] += 1;
          if (n[0] >= g.nx || n[1] >= g.ny || n[2] >= g.nz) continue;
          const float there = g.values[g.Index(n[0], n[1], n[2])];
          if ((here < 0) == (there < 0)) continue;
          const int u = (axis + 1) % 3, w = (axis + 2) % 3;
          std::int32_t quad[4];
          // Steps round the edge in a ring, so consecutive entries are neighbouring cells and the
          // quad does not cross itself.
          const int offsets[4][2] = {{-1, -1}, {0, -1}, {0, 0}, {-1, 0}};
          bool complete = true;
          for (int q = 0; q < 4; ++q) {
            int c[3] = {i, j, k};
            c[u] += offsets[q][0];
            c[w] += offsets[q][1];
            // An edge on the box's face lacks some of its four cells and gets no quad, which
            // leaves the mesh open there.
            if (c[0] < 0 || c[1] < 0 || c[2] < 0 || c[0] >= cx || c[1] >= cy || c[2] >= cz) {
              complete = false;
              break;
            }
            quad[q] = cellVertex[cellIndex(c[0], c[1], c[2])];
            if (quad[q] < 0) complete = false;
          }
          if (!complete) continue;
          glm::vec3 outward(0);
          // Points along the edge from the inside node to the outside one. The ring's order
          // ignores the sign change, so each triangle is tested against this and turned if needed.
          outward[axis] = here < 0 ? 1.0f : -1.0f;
          const glm::vec3* p = mesh.positions.data();
          // Split along the shorter diagonal.
          const bool diag02 = glm::length(p[quad[0]] - p[quad[2]]) <= glm::length(p[quad[1]] - p[quad[3]]);
          std::array<std::array<std::int32_t, 3>, 2> tris =
              diag02 ? std::array<std::array<std::int32_t, 3>, 2>{{{quad[0], quad[1], quad[2]}, {quad[0], quad[2], quad[3]}}}
                     : std::array<std::array<std::int32_t, 3>, 2>{{{quad[0], quad[1], quad[3]}, {quad[1], quad[2], quad[3]}}};
          for (auto& t : tris) {
            const glm::vec3 nrm = glm::cross(p[t[1]] - p[t[0]], p[t[2]] - p[t[0]]);
            if (glm::dot(nrm, outward) < 0) std::swap(t[1], t[2]);
            for (std::int32_t idx : t) mesh.indices.push_back(static_cast<std::uint32_t>(idx));
          }
        }
      }

  // Reducing before the projection means that only surviving vertices cost field evaluations, and
  // that they end up on the surface.
  if (options.triangleBudget > 0) Reduce(mesh, options.triangleBudget);
  for (glm::vec3& p : mesh.positions) p = Project(field, p, g.cell);
  mesh.normals.resize(mesh.positions.size());
  for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
    // Taken at the projected position, so this must follow the loop above.
    const glm::vec3 grad = Gradient(field, mesh.positions[v], g.cell * 0.1f);
    const float len = glm::length(grad);
    mesh.normals[v] = len > 1e-12f ? grad / len : glm::vec3(0, 1, 0);
  }
  return mesh;
}

}  // namespace kit
