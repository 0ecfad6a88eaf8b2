/*
 * Turns the child rectangles of a layout group into rows, columns or grids, and sizes an object to
 * what its group needs. Both Arrange methods collect the children, work out the size of the whole
 * block, ask BlockOffset where that block starts, then hand each child to Place. The PreferredSize
 * methods repeat the block arithmetic without moving anything, and Fit feeds the result back into
 * the object's own rectangle. Fit therefore has to run before Arrange, which works from the
 * rectangle it is given.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"

namespace engine {
namespace {

/// The size a child has for its anchors in a parent of `parent` size.
glm::vec2 SizeIn(const RectTransform& child, const glm::vec2& parent) {
  // Stretched anchors add a share of the parent: anchors 0 to 1 with a sizeDelta of -20 in a
  // parent 300 wide give 280. After Place both anchors coincide, so this returns just the
  // sizeDelta set there.
  return parent * (child.anchorMax - child.anchorMin) + child.sizeDelta;
}

/// 0, 0.5 or 1: where along an axis the alignment puts what is left over
/// (x: left to right; y: top to bottom).
glm::vec2 AlignmentFraction(ChildAlignment alignment) {
  // Relies on the enumerators running in rows of three: kMiddleRight is 5, so x is 5 % 3 / 2 = 1
  // and y is 5 / 3 / 2 = 0.5.
  const int index = static_cast<int>(alignment);
  return {static_cast<float>(index % 3) / 2, static_cast<float>(index / 3) / 2};
}

}  // namespace

std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> children;
  for (std::size_t i = 0; i < object().childCount(); ++i) {
    Object& child = object().child(i);
    if (!child.activeSelf()) continue;
    if (auto* rt = child.GetComponent<RectTransform>()) children.push_back(rt);
  }
  return children;
}

void LayoutGroup::Place(RectTransform& child, const glm::vec2& min, const glm::vec2& size) {
  child.anchorMin = child.anchorMax = {0, 1};
  child.sizeDelta = size;
  // `min` counts down from the top while anchored positions count up, hence the negation and 1 -
  // pivot.y. With a centred pivot, min (10, 20) and size (100, 40) give (60, -40).
  child.anchoredPosition = {min.x + child.pivot.x * size.x, -(min.y + (1 - child.pivot.y) * size.y)};
}

glm::vec2 LayoutGroup::BlockOffset(const glm::vec2& size, const glm::vec2& block) const {
  const glm::vec2 inner = size - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
  // A block larger than the inner space makes the remainder negative, so a centred block overhangs
  // both sides equally.
  return glm::vec2(padding.left, padding.top) + (inner - block) * AlignmentFraction(childAlignment);
}

// Rows and columns --------------------------------------------------------------

void LinearLayoutGroup::Arrange(const UiRect& rect) {
  const std::vector<RectTransform*> children = Children();
  // Also keeps the unsigned size() - 1 below from wrapping round.
  if (children.empty()) return;
  const int main = axis_, cross = 1 - axis_;
  const glm::vec2 inner = rect.size - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
  std::vector<glm::vec2> sizes;
  for (RectTransform* child : children) {
    glm::vec2 size = SizeIn(*child, rect.size);
    if (childControlCrossSize) size[cross] = inner[cross];
    // Three children in 300 units with a spacing of 15 get (300 - 30) / 3 = 90 each; spacing wider
    // than the space gives 0, not a negative size.
    if (childForceExpand)
      size[main] = std::max(0.0f, (inner[main] - spacing * float(children.size() - 1)) / float(children.size()));
    sizes.push_back(size);
  }
  glm::vec2 block(0);
  for (const glm::vec2& size : sizes) {
    block[main] += size[main];
    block[cross] = std::max(block[cross], size[cross]);
  }
  block[main] += spacing * float(children.size() - 1);
  const glm::vec2 offset = BlockOffset(rect.size, block);
  const float along_cross = AlignmentFraction(childAlignment)[cross];
  float run = offset[main];
  for (std::size_t i = 0; i < children.size(); ++i) {
    glm::vec2 min;
    min[main] = run;
    // The block is already aligned as a whole; this aligns each narrower child within it by the
    // same fraction.
    min[cross] = offset[cross] + (block[cross] - sizes[i][cross]) * along_cross;
    Place(*children[i], min, sizes[i]);
    run += sizes[i][main] + spacing;
  }
}

glm::vec2 LinearLayoutGroup::PreferredSize() const {
  const std::vector<RectTransform*> children = Children();
  const glm::vec2 parent = RectOf(object()).size;
  const int main = axis_, cross = 1 - axis_;
  glm::vec2 block(0);
  for (RectTransform* child : children) {
    // Uses the children's own sizes; neither childForceExpand nor childControlCrossSize is
    // consulted.
    const glm::vec2 size = SizeIn(*child, parent);
    block[main] += size[main];
    block[cross] = std::max(block[cross], size[cross]);
  }
  if (!children.empty()) block[main] += spacing * float(children.size() - 1);
  return block + glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
}

// Grids -------------------------------------------------------------------------

glm::ivec2 GridLayoutGroup::Cells(int count, float width) const {
  const int fixed = std::max(1, constraintCount);
  // Must precede the clamp below, whose upper bound `count` may not be less than 1.
  if (count <= 0) return {0, 0};
  // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
  if (constraint == GridConstraint::kFixedColumnCount) return {fixed, (count + fixed - 1) / fixed};
  if (constraint == GridConstraint::kFixedRowCount) return {(count + fixed - 1) / fixed, fixed};
  const float inner = width - padding.left - padding.right;
  // n columns have only n - 1 gaps, so one extra spacing is added to the width: 320 with cells of
  // 100 and spacing 10 gives 330 / 110 = 3. The small term keeps rounding from losing a column
  // that just fits.
  const int fit = static_cast<int>(std::floor((inner + spacing.x + 1e-3f) / std::max(cellSize.x + spacing.x, 1e-3f)));
  const int columns = std::clamp(fit, 1, count);
  return {columns, (count + columns - 1) / columns};
}

void GridLayoutGroup::Arrange(const UiRect& rect) {
  const std::vector<RectTransform*> children = Children();
  const glm::ivec2 cells = Cells(static_cast<int>(children.size()), rect.size.x);
  if (cells.x == 0) return;
  const glm::vec2 block = glm::vec2(cells) * cellSize + glm::vec2(cells - 1) * spacing;
  const glm::vec2 offset = BlockOffset(rect.size, block);
  for (std::size_t i = 0; i < children.size(); ++i) {
    const glm::vec2 cell(static_cast<float>(int(i) % cells.x), static_cast<float>(int(i) / cells.x));
    Place(*children[i], offset + cell * (cellSize + spacing), cellSize);
  }
}

glm::vec2 GridLayoutGroup::PreferredSize() const {
  const glm::ivec2 cells = Cells(static_cast<int>(Children().size()), RectOf(object()).size.x);
  // With no cells, cells - 1 would subtract a spacing, so an empty grid needs its padding alone.
  const glm::vec2 block = cells.x == 0 ? glm::vec2(0) : glm::vec2(cells) * cellSize + glm::vec2(cells - 1) * spacing;
  return block + glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
}

void ContentSizeFitter::Fit() {
  auto* group = object().GetComponent<LayoutGroup>();
  auto* rt = object().GetComponent<RectTransform>();
  if (!group || !rt) return;
  const glm::vec2 preferred = group->PreferredSize();
  // An unconstrained side keeps its present size.
  glm::vec2 size = rt->rect().size;
  if (horizontalFit == FitMode::kPreferredSize) size.x = preferred.x;
  if (verticalFit == FitMode::kPreferredSize) size.y = preferred.y;
  rt->SetSize(size);
}

}  // namespace engine
