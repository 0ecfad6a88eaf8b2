#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace engine {

class Canvas;

/// An axis-aligned rectangle: its bottom-left corner and its size.
struct UiRect {
  glm::vec2 min{0, 0};
  glm::vec2 size{0, 0};
  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  bool Contains(const glm::vec2& p) const { return p.x >= min.x && p.y >= min.y && p.x <= max().x && p.y <= max().y; }
};

/// Where an element stands in its parent's rectangle (see PlaceRect).
struct RectPlacement {
  UiRect rect;            // in the element's own space: its pivot at the origin
  glm::vec2 localPosition;  // of the pivot, in the parent's space
};

/// The plain maths of a rect transform: the anchors are fractions of the
/// parent's rectangle; the element's size is the anchors' span plus
/// `sizeDelta`, and its pivot stands `anchoredPosition` away from the
/// anchor point the pivot picks between the anchors.
RectPlacement PlaceRect(const UiRect& parent, const glm::vec2& anchorMin, const glm::vec2& anchorMax,
                        const glm::vec2& anchoredPosition, const glm::vec2& sizeDelta, const glm::vec2& pivot);

/// The rectangle of an interface element, laid out in its parent's: it owns
/// the x and y of its object's local position, which it writes whenever the
/// canvas lays it out (its z, rotation and scale stay the object's own, so
/// a scale of -1 mirrors). Anchors and pivot are fractions (0 to 1, though
/// values outside are taken); positions and sizes are in canvas units.
/// Drawing and touches go in sibling order: a later sibling is on top.
class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0, 0};
  glm::vec2 sizeDelta{100, 100};
  glm::vec2 pivot{0.5f, 0.5f};

  /// The rectangle in its own space, from its parent's as it stands now.
  UiRect rect() const;
  /// Writes the object's local x and y for the anchors as they stand.
  void Apply();
  /// Sets the size, whatever the anchors: sizeDelta follows.
  void SetSize(const glm::vec2& size);
  /// The canvas it lies under, or nullptr.
  Canvas* canvas() const;

  static void Describe(Describer<RectTransform>& d) {
    d.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("pivot", &RectTransform::pivot);
  }
};

/// The rectangle of `object`'s parent as interface elements are placed in
/// it: a canvas's own, a rect transform's, or for an object without one the
/// rectangle its own parent gives (an empty one outside every canvas).
UiRect ParentRect(const Object& object);
/// The rectangle of `object`: its rect transform's, or the canvas's for the
/// canvas, or, for a plain object, its parent's.
UiRect RectOf(const Object& object);

}  // namespace engine
