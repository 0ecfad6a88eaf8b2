/*
 * Works out the rectangles of interface elements by walking up their parents: RectOf, ParentRect
 * and RectTransform::rect call each other until a root canvas or the top of the tree ends the
 * walk. This code caches no result, so each call follows the ancestors' current anchors and sizes.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace engine {

RectPlacement PlaceRect(const UiRect& parent, const glm::vec2& anchorMin, const glm::vec2& anchorMax,
                        const glm::vec2& anchoredPosition, const glm::vec2& sizeDelta, const glm::vec2& pivot) {
  // On one axis, a parent of 200 from 0, anchors 0 and 1, sizeDelta -20 and pivot 0.5 give size
  // 180, rect.min -90 and anchor 100.
  const glm::vec2 size = parent.size * (anchorMax - anchorMin) + sizeDelta;
  const glm::vec2 anchor = parent.min + parent.size * (anchorMin + (anchorMax - anchorMin) * pivot);
  return {UiRect{-pivot * size, size}, anchor + anchoredPosition};
}

UiRect ParentRect(const Object& object) {
  const Object* parent = object.parent();
  return parent ? RectOf(*parent) : UiRect{};
}

UiRect RectOf(const Object& object) {
  if (const auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) return canvas->rootRect();
  if (const auto* own = object.GetComponent<RectTransform>()) return own->rect();
  return ParentRect(object);
}

UiRect RectTransform::rect() const {
  return PlaceRect(ParentRect(object()), anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot).rect;
}

void RectTransform::Apply() {
  const glm::vec2 at =
      PlaceRect(ParentRect(object()), anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot).localPosition;
  const glm::dvec3& now = transform().localPosition();
  if (now.x != at.x || now.y != at.y) transform().SetLocalPosition({at.x, at.y, now.z});
}

void RectTransform::SetSize(const glm::vec2& size) {
  // Solves PlaceRect's size formula for sizeDelta: 150 wide in a parent of 200 with anchors 0 and
  // 1 stores -50.
  sizeDelta = size - ParentRect(object()).size * (anchorMax - anchorMin);
}

Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  // Does not stop at the first canvas, so nested ones give the outermost.
  for (Object* o = &object(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) found = c;
  return found;
}

}  // namespace engine
