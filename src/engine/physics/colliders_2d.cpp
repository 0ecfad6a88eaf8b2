#include "engine/physics/colliders_2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/contacts_2d.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

/// Below this area (in the plane's units squared) a quad counts as flat.
constexpr double kFlatArea = 1e-12;

double Cross(const glm::dvec2& a, const glm::dvec2& b) { return a.x * b.y - a.y * b.x; }

bool Flat(const Quad2D& q) { return std::abs(Cross(q[1] - q[0], q[3] - q[0])) < kFlatArea; }

/// Whether the normal of the edge from `from` to `to` separates the quads.
bool Separates(const glm::dvec2& from, const glm::dvec2& to, const Quad2D& a, const Quad2D& b) {
  const glm::dvec2 edge = to - from, axis(-edge.y, edge.x);
  const auto span = [&axis](const Quad2D& q) {
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (const glm::dvec2& p : q) {
      low = std::min(low, glm::dot(p, axis));
      high = std::max(high, glm::dot(p, axis));
    }
    return glm::dvec2(low, high);
  };
  const glm::dvec2 sa = span(a), sb = span(b);
  return sa.y < sb.x || sb.y < sa.x;
}

}  // namespace

bool QuadsOverlap(const Quad2D& a, const Quad2D& b) {
  if (Flat(a) || Flat(b)) return false;
  // A parallelogram has two edge directions; its other two edges repeat them.
  for (const Quad2D* q : {&a, &b})
    if (Separates((*q)[0], (*q)[1], a, b) || Separates((*q)[0], (*q)[3], a, b)) return false;
  return true;
}

void BoxCollider2D::OnEnable() { Contacts2D::Current().colliders.Add(*this); }

void BoxCollider2D::OnDisable() {
  Contacts2D& contacts = Contacts2D::Current();
  contacts.colliders.Remove(*this);
  contacts.Leave(*this);
}

BoxCollider2D::~BoxCollider2D() {
  // As a 3D collider: one that goes without being disabled first leaves the
  // list; one never listed touches nothing.
  if (!EnabledList<BoxCollider2D>::Listed(*this)) return;
  if (Engine* engine = Engine::TryCurrent()) {
    Contacts2D& contacts = engine->Local<Contacts2D>();
    contacts.colliders.Remove(*this);
    contacts.Leave(*this);
  }
}

Quad2D BoxCollider2D::Corners(const glm::dmat4& toPlane) const {
  const UiRect rect = RectOf(object());
  glm::dvec2 half = glm::abs(glm::dvec2(size)) * 0.5;
  for (int axis = 0; axis < 2; ++axis)
    if (size[axis] == 0) half[axis] = std::abs(rect.size[axis]) * 0.5;
  const glm::dvec2 centre = glm::dvec2(rect.center()) + glm::dvec2(offset);
  const glm::dvec2 local[4] = {centre - half, centre + glm::dvec2(half.x, -half.y), centre + half,
                               centre + glm::dvec2(-half.x, half.y)};
  Quad2D out;
  for (int i = 0; i < 4; ++i) out[i] = glm::dvec2(toPlane * glm::dvec4(local[i], 0, 1));
  return out;
}

}  // namespace engine
