// Where elements stand: rect transforms, the canvas scaler, layout groups.

#include <gmock/gmock.h>

#include "engine/core/engine.h"
#include "engine/ui/layout_group.h"
#include "ui_fixture.h"

namespace velnari_test {
namespace {

using engine::UiRect;

// The size is the span between the anchors plus the size delta: stretched over 200 x 100 with
// {-20, -10} it is 180 x 90. The rectangle is given relative to the pivot, and localPosition is
// the pivot in the parent's space. For the upper left corner, the anchor (-100, 50) plus (5, -5)
// gives (-95, 45).
TEST(PlaceRect, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
  const UiRect parent{{-100, -50}, {200, 100}};
  const struct {
    const char* what;
    glm::vec2 anchorMin, anchorMax, position, sizeDelta, pivot;
    glm::vec2 rectMin, rectSize, localPosition;
  } cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 5}, {40, 20}, {0.5f, 0.5f}, {-20, -10}, {40, 20}, {10, 5}},
      {"stretched with a margin", {0, 0}, {1, 1}, {0, 0}, {-20, -10}, {0.5f, 0.5f}, {-90, -45}, {180, 90}, {0, 0}},
      {"upper left corner", {0, 1}, {0, 1}, {5, -5}, {30, 30}, {0, 1}, {0, -30}, {30, 30}, {-95, 45}},
      {"a bar along the bottom", {0, 0}, {1, 0}, {0, 10}, {0, 20}, {0.5f, 0}, {-100, 0}, {200, 20}, {0, -40}},
      {"pivot at the right", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 10}, {1, 0.5f}, {-50, -5}, {50, 10}, {0, 0}},
  };
  for (const auto& c : cases) {
    const engine::RectPlacement p = engine::PlaceRect(parent, c.anchorMin, c.anchorMax, c.position, c.sizeDelta, c.pivot);
    EXPECT_EQ(p.rect.min, c.rectMin) << c.what;
    EXPECT_EQ(p.rect.size, c.rectSize) << c.what;
    EXPECT_EQ(p.localPosition, c.localPosition) << c.what;
  }
}

// The width and height ratios are blended as logarithms. For 400 x 1600 against 800 x 800 they are
// 0.5 and 2, whose logarithms -1 and 1 cancel to a scale of 1; a plain average would give 1.25. At
// a match of 0 or 1 a single ratio decides.
TEST(CanvasScale, MatchingWidthOrHeightBlendsInPowersOfTwo) {
  const struct {
    glm::vec2 screen, reference;
    float match, expected;
  } cases[] = {
      {{1080, 1920}, {750, 1334}, 1, 1920.0f / 1334.0f},
      {{1080, 1920}, {750, 1334}, 0, 1080.0f / 750.0f},
      {{1080, 1920}, {750, 1334}, 0.5f, std::sqrt(1080.0f / 750.0f * 1920.0f / 1334.0f)},
      {{400, 1600}, {800, 800}, 0.5f, 1},  // half as wide, twice as tall
      {{750, 1334}, {750, 1334}, 0.3f, 1},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(engine::MatchedScaleFactor(c.screen, c.reference, c.match), c.expected, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

class PhoneCanvas : public UiTest {
 protected:
  PhoneCanvas() : UiTest(1080, 1920) {}
};

TEST_F(PhoneCanvas, AReferenceOf750x1334MatchingHeightScalesBy1920Over1334) {
  engine::Canvas& canvas = AddCanvas();
  auto& scaler = canvas.object().AddComponent<engine::CanvasScaler>();
  scaler.uiScaleMode = engine::CanvasScaleMode::kScaleWithScreenSize;
  scaler.referenceResolution = {750, 1334};
  scaler.matchWidthOrHeight = 1;
  // No frame runs between setting the scaler's fields and these checks, so the scale has to follow
  // the fields when asked. The height comes out at the reference's 1334 units and the width at
  // about 750.4, slightly more than the reference's 750.
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1920.0f / 1334.0f);
  EXPECT_NEAR(canvas.rootRect().size.y, 1334, 1e-3);
  EXPECT_NEAR(canvas.rootRect().size.x, 1080 * 1334.0f / 1920.0f, 1e-3);

  // An element anchored to the top right stays in that corner on screen.
  engine::RectTransform& corner = Element("Corner", canvas.object(), {-10, -10}, {100, 50});
  // With anchors and pivot all in the upper right corner, the position {-10, -10} now counts from
  // the canvas's corner to the element's own.
  corner.anchorMin = corner.anchorMax = corner.pivot = {1, 1};
  // The anchors were changed after the element was made, so the canvas places it afresh before its
  // matrix is read.
  canvas.Refresh();
  // The pivot is this same corner, so rect().max() is (0, 0) and the matrix gives the corner's
  // pixel. The margin of 10 units grows with the scale to about 14.4 pixels.
  const glm::vec4 top_right = canvas.ElementToView(corner.object()) * glm::vec4(corner.rect().max(), 0, 1);
  EXPECT_NEAR(top_right.x, 1080 - 10 * canvas.scaleFactor(), 1e-2);
  EXPECT_NEAR(top_right.y, 1920 - 10 * canvas.scaleFactor(), 1e-2);

  // At a constant scale of 2 the reference no longer counts: the root is the screen halved, 540 x
  // 960.
  scaler.uiScaleMode = engine::CanvasScaleMode::kConstantPixelSize;
  scaler.scaleFactor = 2;
  EXPECT_EQ(canvas.rootRect().size, glm::vec2(540, 960));
}

class Layout : public UiTest {
 protected:
  Layout() : UiTest(200, 200) {}

  /// The upper left corner of each child of `group`, in the group's space (y up).
  std::vector<glm::vec2> Corners(engine::Object& group) {
    // The refresh applies the groups' current settings, so a test can change a field and call
    // Corners again without running a frame.
    canvas_.Refresh();
    std::vector<glm::vec2> corners;
    for (std::size_t i = 0; i < group.childCount(); ++i) {
      engine::Object& child = group.child(i);
      const UiRect rect = child.GetComponent<engine::RectTransform>()->rect();
      // A child's rectangle is relative to its pivot, so the pivot's position in the group is
      // added to reach the corner.
      const glm::vec2 at(child.transform().localPosition());
      corners.push_back(at + glm::vec2(rect.min.x, rect.max().y));
    }
    return corners;
  }
  // Makes a group centred on the canvas with children that all start at {0, 0}; any spread seen
  // later is the work of the layout component that the test adds.
  engine::Object& Group(glm::vec2 size, int children, glm::vec2 childSize) {
    engine::Object& group = Element("Group", canvas_.object(), {0, 0}, size).object();
    for (int i = 0; i < children; ++i) Element("Child " + std::to_string(i), group, {0, 0}, childSize);
    return group;
  }

  engine::Canvas& canvas_ = AddCanvas();
};

TEST_F(Layout, RowsAndColumnsKeepPaddingAndSpacing) {
  engine::Object& row = Group({200, 100}, 3, {20, 10});
  auto& horizontal = row.AddComponent<engine::HorizontalLayoutGroup>();
  // The group spans x -100..100 and y -50..50. Padding of 10 on the left and 5 at the top puts the
  // first corner at (-90, 45), and each next one is 20 + 4 further right.
  horizontal.padding = {10, 0, 5, 0};
  horizontal.spacing = 4;
  EXPECT_THAT(Corners(row), testing::ElementsAre(glm::vec2(-90, 45), glm::vec2(-66, 45), glm::vec2(-42, 45)));

  // Centring happens inside the padding: x -90..100 has its middle at 5, and half of 68 to the
  // left of it is -29. In height, -50..45 has its middle at -2.5, so the top edges stand at 2.5.
  horizontal.childAlignment = engine::ChildAlignment::kMiddleCenter;  // the block of 68 x 10, centred
  EXPECT_THAT(Corners(row), testing::ElementsAre(glm::vec2(-29, 2.5f), glm::vec2(-5, 2.5f), glm::vec2(19, 2.5f)));
}

TEST_F(Layout, AColumnRunsDownAndAFitterSizesItToItsRows) {
  engine::Object& column = Group({100, 10}, 5, {100, 10});
  auto& vertical = column.AddComponent<engine::VerticalLayoutGroup>();
  vertical.padding = {0, 0, 3, 3};
  vertical.spacing = 2;
  auto& fitter = column.AddComponent<engine::ContentSizeFitter>();
  // Five rows of 10, four gaps of 2 and 3 + 3 of padding make 64. The column starts only 10 high,
  // so a single refresh must both resize it and place the rows by its new height.
  fitter.verticalFit = engine::FitMode::kPreferredSize;
  const std::vector<glm::vec2> corners = Corners(column);
  EXPECT_EQ(column.GetComponent<engine::RectTransform>()->rect().size, glm::vec2(100, 64));
  ASSERT_EQ(corners.size(), 5u);
  // The pivot is in the middle, so the top edge is at 32; the rows begin at 29 and go down by 12.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(corners[i], glm::vec2(-50, 32 - 3 - 12 * i)) << "row " << i;
}

TEST_F(Layout, AGridFillsRowsOfAsManyCellsAsFit) {
  engine::Object& grid = Group({100, 100}, 5, {1, 1});
  auto& cells = grid.AddComponent<engine::GridLayoutGroup>();
  cells.cellSize = {30, 20};
  // Three cells and two gaps take exactly the 100 units, 30 + 5 + 30 + 5 + 30. A gap counted after
  // the last cell would push the third one to the next row.
  cells.spacing = {5, 5};
  EXPECT_THAT(Corners(grid), testing::ElementsAre(glm::vec2(-50, 50), glm::vec2(-15, 50), glm::vec2(20, 50),
                                                 glm::vec2(-50, 25), glm::vec2(-15, 25)));
  EXPECT_EQ(grid.child(4).GetComponent<engine::RectTransform>()->rect().size, glm::vec2(30, 20));

  // Two columns are kept although three would fit, so the third child opens the second row. Five
  // cells then need three rows: 2 x 30 + 5 wide and 3 x 20 + 2 x 5 high.
  cells.constraint = engine::GridConstraint::kFixedColumnCount;
  cells.constraintCount = 2;
  EXPECT_EQ(Corners(grid)[2], glm::vec2(-50, 25));
  EXPECT_EQ(cells.PreferredSize(), glm::vec2(65, 70));
}

TEST_F(Layout, ScreenPointsMapIntoAnElementThroughItsPose) {
  engine::RectTransform& tile = Element("Tile", canvas_.object(), {20, 10}, {40, 20});  // x 100..140, y 100..120
  canvas_.Refresh();
  EXPECT_EQ(engine::ScreenPointToLocalPoint(tile, {120, 110}), glm::vec2(0, 0));
  EXPECT_TRUE(engine::RectangleContainsScreenPoint(tile, {139, 101}));
  EXPECT_FALSE(engine::RectangleContainsScreenPoint(tile, {141, 110}));
  tile.transform().SetLocalScale({-2, 1, 1});  // mirrored and twice as wide: x 80..160
  // The point lies 30 pixels right of the pivot at x 120, and dividing by the scale of -2 gives
  // -15. In the same way x 85 becomes 17.5, inside the half width of 20, where the unscaled tile
  // would have missed it.
  EXPECT_EQ(engine::ScreenPointToLocalPoint(tile, {150, 110}), glm::vec2(-15, 0));
  EXPECT_TRUE(engine::RectangleContainsScreenPoint(tile, {85, 110}));
}

TEST_F(Layout, AnInactiveChildTakesNoPlace) {
  engine::Object& row = Group({200, 100}, 3, {20, 10});
  row.AddComponent<engine::HorizontalLayoutGroup>();
  row.child(0).SetActive(false);
  // Corners also lists the inactive child, so the active ones keep indices 1 and 2. They stand
  // where the first two places of the row would be.
  const std::vector<glm::vec2> corners = Corners(row);
  EXPECT_EQ(corners[1], glm::vec2(-100, 50));
  EXPECT_EQ(corners[2], glm::vec2(-80, 50));
}

}  // namespace
}  // namespace velnari_test
