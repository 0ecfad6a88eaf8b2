#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"

namespace engine {

/// Where a block of children sits in the space the padding leaves: upper,
/// middle or lower, then left, centre or right.
enum class ChildAlignment {
  kUpperLeft = 0, kUpperCenter, kUpperRight, kMiddleLeft, kMiddleCenter, kMiddleRight, kLowerLeft, kLowerCenter,
  kLowerRight
};

/// Inner margins in canvas units.
struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  static void Describe(RecordDescriber<Padding>& d) {
    d.Field("left", &Padding::left).Field("right", &Padding::right).Field("top", &Padding::top).Field("bottom", &Padding::bottom);
  }
};

/// The base of the layout groups: places the active children that have rect
/// transforms (in sibling order) inside its object's rectangle, each time
/// the canvas lays out. A placed child is anchored at the group's upper left
/// corner and its anchored position and size are the group's to set.
class LayoutGroup : public Component {
 public:
  Padding padding;
  ChildAlignment childAlignment = ChildAlignment::kUpperLeft;

  /// Places the children for the group's rectangle `rect`.
  virtual void Arrange(const UiRect& rect) = 0;
  /// The size the children need with padding and spacing, in canvas units.
  virtual glm::vec2 PreferredSize() const = 0;

 protected:
  std::vector<RectTransform*> Children() const;
  /// Puts `child`'s rectangle at `min` (offset from the group's upper left
  /// corner, y down) with `size`.
  static void Place(RectTransform& child, const glm::vec2& min, const glm::vec2& size);
  /// The offset of a block of `block` size in the space inside the padding
  /// of a rectangle of `size`.
  glm::vec2 BlockOffset(const glm::vec2& size, const glm::vec2& block) const;
};

/// Lays its children out in a row (horizontal) or a column, `spacing`
/// apart, each at its own size, or across the group's other side with
/// `childControlCrossSize`; with `childForceExpand` the children share the
/// length of the row or column.
class LinearLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlCrossSize = false;
  bool childForceExpand = false;

  void Arrange(const UiRect& rect) override;
  glm::vec2 PreferredSize() const override;

  template <class T>
  static void DescribeLinear(Describer<T>& d) {
    d.Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Field("spacing", &LinearLayoutGroup::spacing)
        .Field("childControlCrossSize", &LinearLayoutGroup::childControlCrossSize)
        .Field("childForceExpand", &LinearLayoutGroup::childForceExpand);
  }

 protected:
  explicit LinearLayoutGroup(int axis) : axis_(axis) {}

 private:
  int axis_;  // 0: a row, 1: a column
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
  static void Describe(Describer<HorizontalLayoutGroup>& d) { DescribeLinear(d); }
};

class VerticalLayoutGroup : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(1) {}
  static void Describe(Describer<VerticalLayoutGroup>& d) { DescribeLinear(d); }
};

enum class GridConstraint { kFlexible = 0, kFixedColumnCount = 1, kFixedRowCount = 2 };

/// Lays its children out in cells of `cellSize`, `spacing` apart, row by row
/// from the upper left: as many columns as fit the width (at least one), or
/// a fixed count of columns or rows (`constraintCount`, at least 1).
class GridLayoutGroup : public LayoutGroup {
 public:
  glm::vec2 cellSize{100, 100};
  glm::vec2 spacing{0, 0};
  GridConstraint constraint = GridConstraint::kFlexible;
  int constraintCount = 2;

  void Arrange(const UiRect& rect) override;
  glm::vec2 PreferredSize() const override;
  /// Columns and rows for `count` children in a rectangle `width` wide.
  glm::ivec2 Cells(int count, float width) const;

  static void Describe(Describer<GridLayoutGroup>& d) {
    d.Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
  }
};

enum class FitMode { kUnconstrained = 0, kPreferredSize = 1 };

/// Sizes its object to what the layout group on it needs, on each side
/// asked for: the content of a scroll list that grows with its rows.
class ContentSizeFitter : public Component {
 public:
  FitMode horizontalFit = FitMode::kUnconstrained;
  FitMode verticalFit = FitMode::kUnconstrained;
  /// Sets the size now; the canvas calls it before laying the object out.
  void Fit();
  static void Describe(Describer<ContentSizeFitter>& d) {
    d.Field("horizontalFit", &ContentSizeFitter::horizontalFit).Field("verticalFit", &ContentSizeFitter::verticalFit);
  }
};

}  // namespace engine
