// The flow layout of cells of mixed widths: rows wrap at the grid width, a
// child of width 0 takes a row of its own, and the group is as tall as its
// rows.

#include "avatar/editor/thumbnails/mixed_layout_group.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "ui_fixture.h"
#include "support/golden.h"

namespace velnari_test {
namespace {

using Velnari::Characters::MixedLayoutGroup;

constexpr int kSide = 320;

class MixedLayout : public UiTest {
 protected:
  MixedLayout() : UiTest(kSide, kSide) {}
  /// A group at the canvas's upper left, gridWidth 300.
  MixedLayoutGroup& Group(engine::Object& canvas) {
    engine::RectTransform& rect = Element("Group", canvas, {0, 0}, {300, 0});
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
    auto& group = rect.object().AddComponent<MixedLayoutGroup>();
    group.gridWidth = 300;
    return group;
  }
  engine::RectTransform& Cell(MixedLayoutGroup& group, glm::vec2 size, glm::vec4 colour) {
    engine::RectTransform& rect = *ImageAt("Cell", group.object(), {0, 0}, size, colour).object().GetComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
    return rect;
  }
};

TEST_F(MixedLayout, RowsWrapAtTheGridWidthAndAChildOfWidth0TakesARow) {
  engine::Canvas& canvas = AddCanvas();
  MixedLayoutGroup& group = Group(canvas.object());
  group.spacing = {10, 5};
  group.padding = {7, 50, 3, 4};  // the right padding is not used
  const struct { glm::vec2 size; glm::vec2 expected; } cells[] = {
      {{100, 40}, {7, -3}},
      {{150, 50}, {117, -3}},   // 150 fits the 183 left
      {{0, 30}, {7, -58}},      // a row of its own, below the cell before it
      {{80, 40}, {7, -93}},     // the full row left nothing
      {{200, 60}, {97, -93}},   // 200 fits the 203 left
  };
  std::vector<engine::RectTransform*> made;
  for (std::size_t i = 0; i < std::size(cells); ++i)
    made.push_back(&Cell(group, cells[i].size, {0.2f + 0.15f * i, 0.5f, 1 - 0.15f * i, 1}));
  group.UpdateLayout();
  for (std::size_t i = 0; i < std::size(cells); ++i) {
    EXPECT_FLOAT_EQ(made[i]->anchoredPosition.x, cells[i].expected.x) << "cell " << i;
    EXPECT_FLOAT_EQ(made[i]->anchoredPosition.y, cells[i].expected.y) << "cell " << i;
  }
  auto& own = *group.object().GetComponent<engine::RectTransform>();
  EXPECT_FLOAT_EQ(own.rect().size.y, 93 + 60 + 4) << "the last row's top, its last cell's height and the bottom padding";
  EXPECT_FLOAT_EQ(own.rect().size.x, 300) << "the width is kept";

  made[2]->sizeDelta.x = 300;  // drawn, the full-row cell spans its row
  Frames(1);
  WriteForReview("mixed_layout", Screen());
}

TEST_F(MixedLayout, WithoutChildrenTheGroupHasNoHeightAndTheScalerGivesTheWidth) {
  engine::Canvas& canvas = AddCanvas();
  auto& scaler = canvas.object().AddComponent<engine::CanvasScaler>();
  scaler.referenceResolution = {720, 1280};
  engine::RectTransform& rect = Element("Group", canvas.object(), {0, 0}, {300, 120});
  auto& group = rect.object().AddComponent<MixedLayoutGroup>();
  EXPECT_FLOAT_EQ(group.gridWidth, 720) << "the reference width of the canvas scaler above it";
  group.UpdateLayout();
  EXPECT_FLOAT_EQ(rect.rect().size.y, 0);
}

}  // namespace
}  // namespace velnari_test
