#include "engine/physics/contacts_2d.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_events.h"

namespace engine {

namespace {

/// The topmost canvas above `object` or on it, whose space its plane is;
/// nullptr outside every canvas.
Canvas* RootCanvasOf(const Object& object) {
  Canvas* root = nullptr;
  for (const Object* o = &object; o; o = o->parent())
    if (Canvas* canvas = o->GetComponent<Canvas>()) root = canvas;
  return root;
}

/// A collider as this step sees it: its plane, its shape there and the
/// shape's bounding box, which rules out most pairs cheaply.
struct Placed {
  BoxCollider2D* collider;
  const Canvas* plane;
  Quad2D quad;
  glm::dvec2 low{0}, high{0};
};

bool BoundsMeet(const Placed& a, const Placed& b) {
  return a.low.x <= b.high.x && b.low.x <= a.high.x && a.low.y <= b.high.y && b.low.y <= a.high.y;
}

}  // namespace

Contacts2D& Contacts2D::Current() { return Engine::Current().Local<Contacts2D>(); }

void Contacts2D::Leave(BoxCollider2D& collider) {
  for (Contact& contact : contacts_)
    if (contact.a == &collider || contact.b == &collider) contact.leaving = true;
}

std::vector<Contacts2D::Contact> Contacts2D::Touching() {
  std::vector<Placed> placed;
  std::vector<Canvas*> laid;
  for (BoxCollider2D* collider : colliders.items()) {
    Canvas* plane = RootCanvasOf(collider->object());
    // Laying out first puts what this frame's code moved where it now stands.
    if (plane && std::find(laid.begin(), laid.end(), plane) == laid.end()) {
      plane->Layout();
      laid.push_back(plane);
    }
    placed.push_back({collider, plane, {}});
  }
  for (Placed& p : placed) {
    const glm::dmat4& to_world = p.collider->transform().LocalToWorld();
    p.quad = p.collider->Corners(p.plane ? p.plane->transform().WorldToLocal() * to_world : to_world);
    p.low = p.high = p.quad[0];
    for (const glm::dvec2& corner : p.quad) {
      p.low = glm::min(p.low, corner);
      p.high = glm::max(p.high, corner);
    }
  }
  std::vector<Contact> touching;
  for (std::size_t i = 0; i < placed.size(); ++i)
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const Placed &a = placed[i], &b = placed[j];
      if (a.plane != b.plane || &a.collider->object() == &b.collider->object()) continue;
      if (!BoundsMeet(a, b) || !QuadsOverlap(a.quad, b.quad)) continue;
      touching.push_back({a.collider, b.collider, &a.collider->object(), &b.collider->object()});
    }
  return touching;
}

void Contacts2D::Step() {
  if (colliders.items().empty() && contacts_.empty()) return;
  std::vector<Contact> touching = Touching();
  std::vector<bool> stood(touching.size(), false);
  std::vector<Pending> pending;
  for (const Contact& old : contacts_) {
    const auto same = [&old](const Contact& now) {
      return (now.a == old.a && now.b == old.b) || (now.a == old.b && now.b == old.a);
    };
    const bool gone = old.leaving || !old.a || !old.b;
    const auto now = gone ? touching.end() : std::find_if(touching.begin(), touching.end(), same);
    if (now == touching.end())
      pending.push_back({&ICollision2DHandler::OnCollisionExit2D, old});
    else
      stood[now - touching.begin()] = true;
  }
  for (std::size_t i = 0; i < touching.size(); ++i)
    pending.push_back({stood[i] ? &ICollision2DHandler::OnCollisionStay2D : &ICollision2DHandler::OnCollisionEnter2D,
                       touching[i]});
  // The contacts stand before anyone hears of them, so that a handler that
  // disables a collider ends the right ones.
  contacts_ = std::move(touching);
  for (const Pending& p : pending) Send(p);
}

void Contacts2D::Send(const Pending& pending) {
  const Contact& c = pending.contact;
  const auto tell = [&pending](const Ref<Object>& to, const Collision2D& collision) {
    if (Object* target = to.get())
      ExecuteOn<ICollision2DHandler>(*target,
                                     [&](ICollision2DHandler& handler) { (handler.*pending.notice)(collision); });
  };
  tell(c.objectA, {c.b, c.objectB, c.a});
  tell(c.objectB, {c.a, c.objectA, c.b});
}

}  // namespace engine
