/*
 * Lays child cells out in wrapping rows from the upper left and then gives the group the height
 * they fill, using a row width taken from the nearest canvas scaler above, if any.
 */
#include "avatar/editor/thumbnails/mixed_layout_group.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Velnari::Characters {

void MixedLayoutGroup::Awake() {
  for (engine::Object* o = object().parent(); o; o = o->parent()) {
    if (auto* scaler = o->GetComponent<engine::CanvasScaler>()) {
      gridWidth = scaler->referenceResolution.x;
      return;
    }
  }
}

void MixedLayoutGroup::UpdateLayout() {
  glm::vec2 cursor{padding.left, -padding.top};
  const engine::RectTransform* last = nullptr;
  float lastHeight = 0;
  for (std::size_t i = 0; i < object().childCount(); ++i) {
    auto* child = object().child(i).GetComponent<engine::RectTransform>();
    if (!child) continue;
    const glm::vec2 size = child->rect().size;
    const float width = size.x > 0 ? size.x : gridWidth;
    // With gridWidth 100, no left padding, spacing.x 10 and cells 45 wide, the second starts at 55
    // and just fits the 45 left; the third would start at 110 and wraps.
    if (width > gridWidth - cursor.x) {
      cursor.x = padding.left;
      cursor.y -= (last ? lastHeight : 0) + spacing.y;
    }
    child->anchoredPosition = cursor;
    cursor.x += width + spacing.x;
    last = child;
    lastHeight = size.y;
  }
  auto* own = object().GetComponent<engine::RectTransform>();
  if (!own) return;
  // Without a placed child the height is 0, padding left out.
  const float height = last ? std::abs(last->anchoredPosition.y) + lastHeight + padding.bottom : 0;
  own->SetSize({own->rect().size.x, height});
}

}  // namespace Velnari::Characters
