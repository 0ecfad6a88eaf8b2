// Interface elements driven by clips and tweens: anchored position, size,
// scale and alpha.

#include <gmock/gmock.h>

#include "engine/animation/clip_bindings.h"
#include "engine/animation/tween_targets.h"
#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

using engine::CurveProperty;

// The panel has an image and no canvas group, the badge a canvas group and no graphic. Fading the
// panel therefore shows in the image's colour, and fading the badge in the group's alpha.
class AnimatedElement : public EngineTest {
 protected:
  AnimatedElement() {
    WriteScene("Stage", R"({"objects": []})");
    engine().scenes().LoadScene("Stage");
    Frames(1);
    panel_ = &engine::Object::Create("Panel");
    panel_->AddComponent<engine::RectTransform>();
    image_ = &panel_->AddComponent<engine::Image>();
    badge_ = &engine::Object::Create("Badge");
    badge_->SetParent(panel_);
    badge_->AddComponent<engine::RectTransform>();
    group_ = &badge_->AddComponent<engine::CanvasGroup>();
  }
  engine::Object* panel_ = nullptr;
  engine::Object* badge_ = nullptr;
  engine::Image* image_ = nullptr;
  engine::CanvasGroup* group_ = nullptr;
};

TEST_F(AnimatedElement, ClipsDriveAnchoredPositionAndAlpha) {
  const struct {
    const char* path;
    CurveProperty property;
    std::vector<float> value;
  } cases[] = {
      {"", CurveProperty::kAnchoredPosition, {12, -4}},
      {"", CurveProperty::kAlpha, {0.25f}},
      {"Badge", CurveProperty::kAlpha, {0.5f}},  // a canvas group fades all below it
  };
  // The component count is taken from the value, two for a position and one for an alpha, because
  // BindCurve checks it against the property.
  for (const auto& c : cases) {
    engine::AnimationCurve curve;
    curve.path = c.path;
    curve.property = c.property;
    curve.components = static_cast<int>(c.value.size());
    const engine::CurveTarget target = engine::BindCurve(*panel_, curve);
    ASSERT_TRUE(target.object) << c.path;
    engine::ApplyCurve(curve, target, c.value);
  }
  EXPECT_EQ(panel_->GetComponent<engine::RectTransform>()->anchoredPosition, glm::vec2(12, -4));
  EXPECT_FLOAT_EQ(image_->color.a, 0.25f);
  EXPECT_FLOAT_EQ(group_->alpha, 0.5f);

  // An anchored position has two numbers, so a curve of three gets a target without an object,
  // though the path does lead to the badge.
  engine::AnimationCurve on_nothing;
  on_nothing.path = "Badge";  // a badge without a graphic has no colour, but its group
  on_nothing.property = CurveProperty::kAnchoredPosition;
  on_nothing.components = 3;  // the wrong count of numbers binds nothing
  EXPECT_FALSE(engine::BindCurve(*panel_, on_nothing).object);
}

TEST_F(AnimatedElement, TweensMoveResizeAndFadeAnElement) {
  auto& rect = *panel_->GetComponent<engine::RectTransform>();
  engine::TweenSettings linear;
  linear.ease = engine::Ease::kLinear;
  engine::AnchorPosTo(rect, {100, 50}, 1.0, linear);
  engine::SizeDeltaTo(rect, {200, 100}, 1.0, linear);  // from 100 x 100
  engine::FadeTo(*panel_, 0, 1.0, linear);
  engine::FadeTo(*badge_, 0.5f, 1.0, linear);
  engine::ScaleLocalTo(*panel_, {-1, 1, 1}, 1.0, linear);
  // Thirty frames are half of the one-second tweens, so linear values stand midway: the width goes
  // from 100 to 150, and the group's alpha from 1 to 0.75.
  Frames(30, 1.0 / 60);
  EXPECT_NEAR(rect.anchoredPosition.x, 50, 1e-3);
  EXPECT_NEAR(rect.sizeDelta.x, 150, 1e-3);
  EXPECT_NEAR(image_->color.a, 0.5, 1e-3);
  EXPECT_NEAR(group_->alpha, 0.75, 1e-3);
  // One frame more than the second needs, so that rounding in the summed steps cannot leave a
  // tween just short. The end values are then compared exactly: a finished tween must land on its
  // target.
  Frames(31, 1.0 / 60);
  EXPECT_EQ(rect.anchoredPosition, glm::vec2(100, 50));
  EXPECT_EQ(rect.sizeDelta, glm::vec2(200, 100));
  EXPECT_EQ(image_->color.a, 0);
  EXPECT_EQ(panel_->transform().localScale(), glm::dvec3(-1, 1, 1));

  engine::AnchorPosTo(rect, {0, 0}, 1.0, linear);
  // The new tween has not run a frame yet, so its target is gone before its first step.
  engine().DestroyImmediate(rect);
  Frames(2);  // the tween outlives the rect transform it drove, harmlessly
  // With neither a graphic nor a canvas group there is no alpha to drive, and FadeTo reports that
  // by throwing.
  engine::Object& bare = engine::Object::Create("Bare");
  EXPECT_THROW(engine::FadeTo(bare, 0, 1), std::invalid_argument);
}

}  // namespace
}  // namespace velnari_test
