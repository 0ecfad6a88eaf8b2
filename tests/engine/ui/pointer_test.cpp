// Touches on interface elements: pointer events, widgets, hit tests and
// scroll views, as a finger working a phone's screen would give them.

#include <gmock/gmock.h>

#include "engine/core/engine.h"
#include "engine/render/renderer_components.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/widgets.h"
#include "ui_fixture.h"

namespace velnari_test {
namespace {

using engine::TouchPhase;

// The screen is 200 x 400 with its middle at centre_. Elements are placed from that middle and
// touches are given in pixels from the lower left corner, so an element at {x, y} is touched at
// centre_ + {x, y}.
class Pointer : public UiTest {
 protected:
  Pointer() : UiTest(200, 400) {}

  /// A button of `size` at `position` (from the screen's centre) counting its clicks.
  engine::Button& ButtonAt(const std::string& name, glm::vec2 position, glm::vec2 size, int& clicks) {
    // The qualifier is needed: this overload hides the base class's function of the same name,
    // which also takes the parent.
    return UiTest::ButtonAt(name, canvas_.object(), position, size, clicks);
  }
  engine::Toggle& ToggleAt(const std::string& name, glm::vec2 position, engine::ToggleGroup& group, bool on) {
    engine::Image& image = ImageAt(name, canvas_.object(), position, {40, 40});
    auto& toggle = image.object().AddComponent<engine::Toggle>();
    // The field is set directly and before the group is known, so a test can begin with two
    // toggles on and leave it to the group to sort that out.
    toggle.isOn = on;
    toggle.group = &group;
    return toggle;
  }

  engine::Canvas& canvas_ = AddCanvas();
  const glm::vec2 centre_{100, 200};
};

TEST_F(Pointer, AButtonPressedByATouchRunsItsHandlerOnce) {
  int clicks = 0;
  ButtonAt("Button", {0, 0}, {80, 40}, clicks);
  // Touches are reported first and acted on when a frame runs, so each step here is followed by
  // Frames before its result is checked.
  Touch(0, TouchPhase::kBegan, centre_);
  Frames(3);
  EXPECT_EQ(clicks, 0) << "a press alone is no click";
  Touch(0, TouchPhase::kEnded, centre_);
  Frames(3);
  EXPECT_EQ(clicks, 1);

  // Pressed, then let go away from it: no click.
  Touch(0, TouchPhase::kBegan, centre_);
  Frames(1);
  // The button covers y 180..219 and the finger lifts at 300. The move and the lift arrive in the
  // same frame, and both must still be taken in order.
  Touch(0, TouchPhase::kMoved, centre_ + glm::vec2(0, 100));
  Touch(0, TouchPhase::kEnded, centre_ + glm::vec2(0, 100));
  Frames(1);
  EXPECT_EQ(clicks, 1);
  // A cancelled touch clicks nothing either, nor does a disabled button.
  Touch(0, TouchPhase::kBegan, centre_);
  // The cancel comes in the same frame as the press and at the same place, so it is the phase and
  // not the position that prevents the click.
  Touch(0, TouchPhase::kCancelled, centre_);
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Pointer, AButtonThatIsNotInteractableTakesNoClick) {
  int clicks = 0;
  engine::Button& button = ButtonAt("Button", {0, 0}, {80, 40}, clicks);
  button.interactable = false;
  Tap(centre_);
  EXPECT_EQ(clicks, 0);
  // The button colours its graphic through the tint, and the frame gives it time to do so after
  // the field was changed.
  Frames(1);
  EXPECT_EQ(button.targetGraphic->tint, button.colors.disabledColor);
  button.interactable = true;
  Tap(centre_);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Pointer, EventsComeInOrderWithPositionDeltaAndFinger) {
  engine::Image& image = ImageAt("Pad", canvas_.object(), {0, 0}, {100, 100});
  auto& events = image.object().AddComponent<engine::PointerEvents>();
  std::vector<std::string> seen;
  auto log = [&](const char* kind) {
    // `kind` is captured by value because the handler outlives the call to `log` that made it;
    // `seen` belongs to the test and may be captured by reference.
    return [&seen, kind](const engine::PointerEventData& e) {
      seen.push_back(fmt::format("{} {} ({}, {}) ({}, {})", kind, e.fingerId, e.position.x, e.position.y, e.delta.x, e.delta.y));
    };
  };
  events.onEnter.Subscribe(events, log("enter"));
  events.onDown.Subscribe(events, log("down"));
  events.onBeginDrag.Subscribe(events, log("begin"));
  events.onDrag.Subscribe(events, log("drag"));
  events.onEndDrag.Subscribe(events, log("end"));
  events.onUp.Subscribe(events, log("up"));
  events.onClick.Subscribe(events, log("click"));
  events.onExit.Subscribe(events, log("exit"));

  // Finger 3 rather than 0, so that an id which is lost on the way and left at zero shows in the
  // log.
  Touch(3, TouchPhase::kBegan, {100, 200});
  Frames(1);
  Touch(3, TouchPhase::kMoved, {104, 200});  // inside the drag threshold
  Frames(1);
  // This passes the threshold, so the drag begins and its first step follows in the same frame.
  // The delta is 26, counted from the last report at 104 and not from the press at 100.
  Touch(3, TouchPhase::kMoved, {130, 200});
  Frames(1);
  Touch(3, TouchPhase::kMoved, {140, 210});
  // The finger lifts where the last move left it, yet the closing events still carry that frame's
  // delta of (10, 10). The click comes although there was a drag, because the pad itself takes the
  // drag; the end of the drag follows the click.
  Touch(3, TouchPhase::kEnded, {140, 210});
  Frames(1);
  EXPECT_THAT(seen, testing::ElementsAre("enter 3 (100, 200) (0, 0)", "down 3 (100, 200) (0, 0)",
                                         "begin 3 (130, 200) (26, 0)", "drag 3 (130, 200) (26, 0)",
                                         "drag 3 (140, 210) (10, 10)", "up 3 (140, 210) (10, 10)",
                                         "click 3 (140, 210) (10, 10)", "end 3 (140, 210) (10, 10)",
                                         "exit 3 (140, 210) (10, 10)"));
}

TEST_F(Pointer, ADragTakesTheTouchFromTheButtonItBeganOn) {
  // A button inside a scroll view: dragging the list must not click it.
  engine::Image& list = ImageAt("List", canvas_.object(), {0, 0}, {200, 400});
  engine::RectTransform& content = Element("Content", list.object(), {0, 0}, {200, 800});
  // The scroll view sits on the list, above the row's button in the tree. The button takes the
  // press, and the drag goes up to the list, which is what separates the two.
  auto& scroll = list.object().AddComponent<engine::ScrollRect>();
  scroll.content = &content;
  int clicks = 0;
  engine::Image& row = ImageAt("Row", content.object(), {0, 0}, {200, 50});
  auto& button = row.object().AddComponent<engine::Button>();
  button.onClick.Subscribe(button, [&clicks] { ++clicks; });
  Touch(0, TouchPhase::kBegan, centre_);
  Frames(1);
  EXPECT_TRUE(button.pressed());
  // The row reaches 25 pixels above the centre, so after 15 the finger is still over it. The
  // button lets go because of the drag, not because the finger left it.
  Touch(0, TouchPhase::kMoved, centre_ + glm::vec2(0, 15));
  Frames(1);
  EXPECT_FALSE(button.pressed()) << "let go once the drag began";
  // Lifting at the very point of the press makes no click once a drag has begun.
  Touch(0, TouchPhase::kMoved, centre_);
  Touch(0, TouchPhase::kEnded, centre_);
  Frames(1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(Pointer, AnAlphaThresholdLetsTouchesThroughWhereThePictureIsFaint) {
  int below = 0, above = 0;
  ButtonAt("Below", {0, 0}, {100, 100}, below);
  // Left half alpha 0.4, right half 0.6.
  auto picture = TextureOf(2, 1, [](int x, int) { return glm::u8vec4(255, 255, 255, x == 0 ? 102 : 153); });
  engine::Button& top = ButtonAt("Above", {0, 0}, {100, 100}, above);
  auto& image = *top.object().GetComponent<engine::Image>();
  image.sprite = std::make_shared<engine::Sprite>("half", picture, glm::vec4(0, 0, 2, 1));
  // The picture's alphas are 102 / 255 = 0.4 and 153 / 255 = 0.6, one on each side of the
  // threshold.
  image.alphaHitTestMinimumThreshold = 0.5f;

  // The picture is stretched over 100 units, so 25 to either side of the centre is the middle of
  // each texel, where filtering does not mix the two alphas.
  Tap(centre_ + glm::vec2(-25, 0));
  EXPECT_EQ(below, 1) << "alpha 0.4 lets the touch through";
  EXPECT_EQ(above, 0);
  Tap(centre_ + glm::vec2(25, 0));
  EXPECT_EQ(below, 1);
  EXPECT_EQ(above, 1) << "alpha 0.6 takes it";
}

TEST_F(Pointer, TheLaterSiblingIsOnTopUntilTheOrderChanges) {
  int first = 0, second = 0;
  engine::Button& a = ButtonAt("First", {0, 0}, {100, 100}, first);
  ButtonAt("Second", {0, 0}, {100, 100}, second);
  Tap(centre_);
  EXPECT_EQ(second, 1);
  // Siblings are drawn in order, so the last one is on top and takes the touch. Moving the first
  // button to the end changes who gets the next tap, and the covered one counts nothing.
  a.object().SetAsLastSibling();
  Tap(centre_);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(Pointer, ARaycastGoesOverAllCanvasesTopmostFirstOrOverOne) {
  ImageAt("Low", canvas_.object(), {0, 0}, {50, 50});
  engine::Canvas& upper = AddCanvas("Upper");
  upper.sortingOrder = 2;
  ImageAt("High", upper.object(), {0, 0}, {50, 50});
  // A camera canvas on the right half of the screen: its centre is at x 150.
  auto& camera = engine::Object::Create("Camera").AddComponent<engine::Camera>();
  // The rect is a share of the screen: it starts at x 100 and is 100 wide over the full height.
  // The side image therefore covers x 140..159 and does not overlap the other two, which end
  // before x 125.
  camera.rect = {0.5f, 0, 0.5f, 1};
  engine::Canvas& side = AddCanvas("Side");
  side.renderMode = engine::CanvasRenderMode::kScreenSpaceCamera;
  side.worldCamera = &camera;
  ImageAt("Side image", side.object(), {0, 0}, {20, 20});

  auto names = [](const std::vector<engine::UiHit>& hits) {
    std::vector<std::string> out;
    for (const auto& hit : hits) out.push_back(hit.object->name());
    return out;
  };
  // Both images cover the centre, and the higher sorting order comes first in the list. Naming a
  // canvas leaves out the hits on the others, even those above it.
  EXPECT_THAT(names(engine::RaycastUi(centre_)), testing::ElementsAre("High", "Low"));
  EXPECT_THAT(names(engine::RaycastUi(centre_, &canvas_)), testing::ElementsAre("Low"));
  EXPECT_THAT(names(engine::RaycastUi({150, 200})), testing::ElementsAre("Side image"));
  EXPECT_THAT(names(engine::RaycastUi({100, 20})), testing::IsEmpty());
}

TEST_F(Pointer, PointerOverUiIsPerFinger) {
  int clicks = 0;
  ButtonAt("Button", {0, 0}, {80, 40}, clicks);
  Touch(0, TouchPhase::kBegan, centre_);
  // The button ends before x 140 and this finger is at 160.
  Touch(1, TouchPhase::kBegan, centre_ + glm::vec2(60, 0));  // beside the button
  Frames(1);
  EXPECT_TRUE(engine::IsPointerOverUI(0));
  EXPECT_FALSE(engine::IsPointerOverUI(1));
  EXPECT_FALSE(engine::IsPointerOverUI(2)) << "a finger that is not down";
  // No touch is reported in these frames; the answer must come from the finger's last known place.
  Frames(2);
  EXPECT_TRUE(engine::IsPointerOverUI(0)) << "a finger held still stays over it";
  Touch(0, TouchPhase::kEnded, centre_);
  Frames(1);
  // Code that reacts to the lift asks during this frame, so the finger is forgotten one frame
  // later.
  EXPECT_TRUE(engine::IsPointerOverUI(0)) << "in the frame it lifts";
  Frames(1);
  EXPECT_FALSE(engine::IsPointerOverUI(0));
}

TEST_F(Pointer, ReportsOutOfOrderLeaveTheFingersConsistent) {
  int clicks = 0;
  ButtonAt("Button", {0, 0}, {80, 40}, clicks);
  // An end without a beginning leaves no finger behind, so Finger(4) is null.
  Touch(4, TouchPhase::kEnded, centre_);  // never began
  Touch(5, TouchPhase::kMoved, centre_);  // moved first: begins there
  Frames(1);
  EXPECT_EQ(engine::UiInput::Current().Finger(4), nullptr);
  ASSERT_NE(engine::UiInput::Current().Finger(5), nullptr);
  // The first touch is cancelled, so it gives no click, and a new press starts at the same place.
  // The end that follows closes this second press, and one click is counted in all.
  Touch(5, TouchPhase::kBegan, centre_);  // began twice: the first touch is cancelled
  Frames(1);
  EXPECT_EQ(clicks, 0);
  Touch(5, TouchPhase::kEnded, centre_);
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Pointer, AToggleGroupKeepsOneOn) {
  auto& group = canvas_.object().AddComponent<engine::ToggleGroup>();
  engine::Toggle& a = ToggleAt("A", {-60, 0}, group, true);
  engine::Toggle& b = ToggleAt("B", {0, 0}, group, false);
  // The frame after this leaves one toggle on. The test checks how many are on and not which of
  // the two the group kept.
  engine::Toggle& c = ToggleAt("C", {60, 0}, group, true);  // a second one on: the group puts it right
  Frames(1);
  auto on = [&] { return std::vector<bool>{a.isOn, b.isOn, c.isOn}; };
  EXPECT_EQ(group.ActiveToggles().size(), 1u);
  Tap(centre_);
  EXPECT_THAT(on(), testing::ElementsAre(false, true, false));
  // A tap normally flips a toggle, but turning off the last one on would leave the group empty, so
  // it is refused. SetIsOn(false) below meets the same rule.
  Tap(centre_);
  EXPECT_THAT(on(), testing::ElementsAre(false, true, false)) << "the one on stays on";
  b.SetIsOn(false);
  EXPECT_THAT(on(), testing::ElementsAre(false, true, false)) << "also when code tries";
  // Turning one on is allowed at any time, and the group turns the other off along with it.
  Tap(centre_ + glm::vec2(-60, 0));
  EXPECT_THAT(on(), testing::ElementsAre(true, false, false));

  // With this set, a tap on the one that is on turns it off, and the group may have none.
  group.allowSwitchOff = true;
  Tap(centre_ + glm::vec2(-60, 0));
  EXPECT_THAT(on(), testing::ElementsAre(false, false, false));
  EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(Pointer, AToggleShowsItsMarkWhileOnAndTellsOfChanges) {
  auto& group = canvas_.object().AddComponent<engine::ToggleGroup>();
  engine::Toggle& a = ToggleAt("A", {-60, 0}, group, true);
  engine::Toggle& b = ToggleAt("B", {60, 0}, group, false);
  engine::Image& mark = ImageAt("Mark", b.object(), {0, 0}, {20, 20});
  // The mark is the graphic that the toggle shows while it is on. It is enabled or disabled within
  // SetIsOn itself, so the checks below need no frame.
  b.graphic = &mark;
  Frames(1);
  std::vector<std::string> changes;
  a.onValueChanged.Subscribe(a, [&](bool on) { changes.push_back(fmt::format("A {}", on)); });
  b.onValueChanged.Subscribe(b, [&](bool on) { changes.push_back(fmt::format("B {}", on)); });
  // The group turns A off on the way, and A's listeners hear of it before B's do.
  b.SetIsOn(true);
  EXPECT_TRUE(mark.enabled());
  EXPECT_THAT(changes, testing::ElementsAre("A false", "B true"));
  // The second argument suppresses the notice. It also covers B, which the group turns off here:
  // the mark disappears, but the count of changes stays at two.
  a.SetIsOn(true, false);
  EXPECT_FALSE(mark.enabled());
  EXPECT_EQ(changes.size(), 2u) << "a change without notice is silent";
}

TEST(ScrollMaths, ASpringBackNeverOvershootsAndAPullNeverPassesTheView) {
  // The same spring is run at 120, 60 and 15 frames a second, because a long step is where a
  // smoothing formula would jump past its target.
  for (const double dt : {1.0 / 120, 1.0 / 60, 1.0 / 15}) {
    float at = 100, speed = 0;
    double t = 0;
    while (t < 1) {
      at = engine::SmoothDamp(at, 0, speed, 0.1f, static_cast<float>(dt));
      // An assertion and not an expectation, so the first overshoot ends the test instead of being
      // repeated for the remaining steps.
      ASSERT_GE(at, 0) << "overshot at " << t << " s, frames of " << dt;
      t += dt;
    }
    EXPECT_LT(at, 0.05f) << "frames of " << dt;
  }
  float last = 0;
  // The shown distance must grow with the pull, yet stay below both the pull and the view's 300.
  // At 1 the pull is the tighter limit, at a million the view is. A pull the other way must give
  // the same distance with its sign turned.
  for (const float pull : {1.0f, 10.0f, 100.0f, 1000.0f, 1e6f}) {
    const float shown = engine::RubberDelta(pull, 300);
    EXPECT_GT(shown, last);
    EXPECT_LT(shown, std::min(pull, 300.0f));
    EXPECT_EQ(engine::RubberDelta(-pull, 300), -shown);
    last = shown;
  }
}

class ScrollView : public Pointer {
 protected:
  /// A vertical list 160 x 360 at the centre, its content `height` tall from the top.
  ScrollView() {
    engine::Image& view = ImageAt("Scroll View", canvas_.object(), {0, 0}, {160, 360});
    view.object().AddComponent<engine::Mask>();
    content_ = &Element("Content", view.object(), {0, 0}, {0, 760});
    // Anchored along the view's upper edge with its pivot there, the content is as wide as the
    // view. Its position's y is then the scroll offset: 0 shows the top, and 760 - 360 = 400 shows
    // the end.
    content_->anchorMin = {0, 1};
    content_->anchorMax = {1, 1};
    content_->pivot = {0.5f, 1};
    for (int i = 0; i < 10; ++i) ImageAt("Row", content_->object(), {0, -38 - 76.0f * i}, {160, 70});
    scroll_ = &view.object().AddComponent<engine::ScrollRect>();
    scroll_->content = content_;
    scroll_->horizontal = false;
    // One frame lets the canvas and the scroll view take up their sizes before a test touches
    // them.
    Frames(1);
  }
  float Offset() { return content_->anchoredPosition.y; }
  /// Runs frames until the content stands still inside its bounds; the seconds taken, or -1.
  double SecondsToRest(double limit) {
    double t = 0;
    float last = Offset();
    while (t < limit) {
      Frames(1);
      t += 1.0 / 60.0;
      // An offset that did not change is not enough, for the content also stands still for a
      // moment where a glide turns back. The comparisons are exact, so the motion has to stop
      // fully and not just fade.
      const bool still = Offset() == last && scroll_->velocity() == glm::vec2(0);
      // CalculateOffset tells how far the content lies outside its bounds, so zero means that it
      // is inside and no spring is left to act.
      if (still && scroll_->CalculateOffset({0, 0}) == glm::vec2(0)) return t;
      last = Offset();
    }
    // Negative, so a caller that checks for a result above 0 fails when the limit runs out.
    return -1;
  }

  engine::RectTransform* content_ = nullptr;
  engine::ScrollRect* scroll_ = nullptr;
};

TEST_F(ScrollView, TheContentFollowsADragAndComesToRestInsideItsBounds) {
  const glm::vec2 from{100, 40};
  Touch(0, TouchPhase::kBegan, from);
  Frames(1);
  constexpr int kSteps = 10;
  for (int i = 1; i <= kSteps; ++i) {
    Touch(0, TouchPhase::kMoved, from + glm::vec2(0, 30.0f * i));
    Frames(1);
    // The offset is measured from where the finger went down, so the distance spent on the drag
    // threshold is not lost. The tolerance is one unit at each step.
    EXPECT_NEAR(Offset(), 30.0f * i, 1.0f) << "step " << i;
  }
  // Lifted where the last move ended, the finger adds no movement. It had been moving 30 units a
  // frame, about 1800 a second, which is where the glide gets its speed.
  Touch(0, TouchPhase::kEnded, from + glm::vec2(0, 300));
  Frames(1);
  EXPECT_GT(scroll_->velocity().y, 500) << "let go moving, it glides on";
  const double rest = SecondsToRest(1.0);
  EXPECT_GT(rest, 0) << "at rest within 1 s; it stands at " << Offset();
  // The drag left 100 units to the end at 400. The glide crosses it, so the rest here comes from
  // the spring and must be exactly on the bound.
  EXPECT_NEAR(Offset(), 400, 1e-3) << "the glide ran past the end and sprang back to it";
  // Half a second more shows that the content stays there and does not creep.
  Frames(30);
  EXPECT_NEAR(Offset(), 400, 1e-3);
}

TEST_F(ScrollView, PulledPastItsTopItResistsAndSpringsBack) {
  const glm::vec2 from{100, 300};
  Touch(0, TouchPhase::kBegan, from);
  Frames(1);
  // The content is already at its top, so pulling down moves it out of bounds and the offset turns
  // negative.
  Touch(0, TouchPhase::kMoved, from - glm::vec2(0, 100));
  Frames(1);
  const float pulled = Offset();
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -100) << "an elastic list gives less than the finger moved";
  // The resistance is RubberDelta of the finger's 100 units and the view's height of 360, with the
  // sign of the pull.
  EXPECT_NEAR(pulled, -engine::RubberDelta(100, 360), 1e-3);
  Touch(0, TouchPhase::kEnded, from - glm::vec2(0, 100));
  EXPECT_GT(SecondsToRest(1.0), 0);
  EXPECT_NEAR(Offset(), 0, 1e-3);

  // The same pull is repeated on a clamped list, which has no give: the offset must be at the edge
  // while the finger is still down, not just after it lifts.
  scroll_->movementType = engine::MovementType::kClamped;
  Touch(0, TouchPhase::kBegan, from);
  Frames(1);
  Touch(0, TouchPhase::kMoved, from - glm::vec2(0, 100));
  Frames(1);
  EXPECT_NEAR(Offset(), 0, 1e-3) << "a clamped list stops at its edge";
  Touch(0, TouchPhase::kEnded, from - glm::vec2(0, 100));
  Frames(1);
}

TEST_F(ScrollView, TheMaskStopsTouchesOutsideIt) {
  // Row 4 reaches below the view's bottom edge: a touch there misses it.
  engine::Object& row = content_->object().child(4);
  auto& button = row.AddComponent<engine::Button>();
  int clicks = 0;
  button.onClick.Subscribe(button, [&clicks] { ++clicks; });
  const glm::vec2 below_view{100, 10};  // inside the row, outside the view
  Tap(below_view);
  EXPECT_EQ(clicks, 0);
}

TEST_F(Pointer, AnInputFieldTakesKeysUntilTheEditEnds) {
  engine::Image& box = ImageAt("Field", canvas_.object(), {0, 0}, {160, 40});
  auto& field = box.object().AddComponent<engine::InputField>();
  field.characterLimit = 3;
  auto& shown = Element("Text", box.object(), {0, 0}, {160, 40}).object().AddComponent<engine::Text>();
  field.textComponent = engine::Ref<engine::Text>(&shown);
  std::vector<std::string> ended;
  field.onEndEdit.Subscribe(field, [&](const std::string& text) { ended.push_back(text); });
  // The field takes keys only after a tap has given it the focus, so this comes before the keys.
  Tap(centre_);
  ASSERT_TRUE(field.isFocused());
  for (const char* key : {"H", "I", "Y", "A"}) {
    engine().input().QueueKey(key, true);
    Frames(1);
    // The release is queued after the frame and taken up by the next one, so each key has a frame
    // in which it is down.
    engine().input().QueueKey(key, false);
  }
  EXPECT_EQ(field.text, "HIY") << "cut at its limit";
  EXPECT_EQ(shown.text, "HIY") << "its text element shows it";
  // Escape ends the edit but keeps what was typed: the listener receives "HIY".
  engine().input().QueueKey("Escape", true);
  Frames(1);
  EXPECT_THAT(ended, testing::ElementsAre("HIY"));

  // Four characters of three bytes each. The limit of 3 keeps nine bytes; a limit in bytes would
  // have kept one character.
  field.SetText("点击录音");
  EXPECT_EQ(field.text, "点击录") << "the limit counts characters, not bytes";
  EXPECT_EQ(shown.text, "点击录");

  Tap(centre_);
  Tap(centre_ + glm::vec2(0, 150));  // elsewhere
  EXPECT_FALSE(field.isFocused());
  // Escape made the first call and the tap elsewhere the second, so SetText in between reported no
  // end of an edit.
  EXPECT_EQ(ended.size(), 2u);
}

}  // namespace
}  // namespace velnari_test

namespace velnari_test {
namespace {

TEST_F(Pointer, ASceneFileAuthorsAScreenThatTouchesWork) {
  // A 100 x 200 reference on the 200 x 400 screen: two pixels a unit.
  WriteScene("Menu", R"({"objects": [{
    "name": "Canvas", "id": "canvas",
    "components": [{"type": "Canvas", "sortingOrder": 1},
                   {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [100, 200], "matchWidthOrHeight": 1},
                   {"type": "ToggleGroup"}],
    "children": [
      {"name": "Sound", "components": [
        {"type": "RectTransform", "anchoredPosition": [-25, 50], "sizeDelta": [40, 20]},
        {"type": "Image", "color": [0.2, 0.6, 1, 1]},
        {"type": "Toggle", "isOn": true, "group": {"ref": "canvas"}}]},
      {"name": "Music", "components": [
        {"type": "RectTransform", "anchoredPosition": [25, 50], "sizeDelta": [40, 20]},
        {"type": "Image"},
        {"type": "Toggle", "isOn": false, "group": {"ref": "canvas"}}]},
      {"name": "Go", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
         "anchoredPosition": [0, 10], "sizeDelta": [-20, 30]},
        {"type": "Image", "alphaHitTestMinimumThreshold": 0},
        {"type": "Button", "colors": {"pressedColor": [0.5, 0.5, 0.5, 1]},
         "onClick": [{"target": {"ref": "banner"}, "method": "SetActive", "argument": "false"},
                     {"target": {"ref": "banner"}, "method": "Wave"}]}]},
      {"name": "Banner", "id": "banner", "components": [{"type": "RectTransform"}]}
    ]}]})");
  engine().scenes().LoadScene("Menu");
  // Two frames let the loaded screen be laid out before it is searched and tapped.
  Frames(2);
  auto* sound = engine().FindObject("Sound")->GetComponent<engine::Toggle>();
  auto* music = engine().FindObject("Music")->GetComponent<engine::Toggle>();
  auto* go = engine().FindObject("Go")->GetComponent<engine::Button>();
  ASSERT_TRUE(sound && music && go);
  int clicks = 0;
  go->onClick.Subscribe(*go, [&clicks] { ++clicks; });
  // Music stands at {25, 50} units from the centre, which is {50, 100} pixels, so this is its
  // middle. Sound goes off because both toggles name the canvas, and with it the canvas's toggle
  // group, as their group.
  Tap({150, 300});
  EXPECT_FALSE(sound->isOn);
  EXPECT_TRUE(music->isOn);
  // The banner is looked up before the tap that hides it, so the check does not depend on finding
  // an inactive object.
  engine::Object* banner = engine().FindObject("Banner");
  ASSERT_TRUE(banner);
  // The bar stretches along the bottom: 100 - 20 = 80 units wide and from 10 to 40 high, which is
  // y 20..80 in pixels. Its authored calls and the handler subscribed above both run on the same
  // click.
  Tap({100, 50});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(banner->activeSelf()) << "the button's authored call hid it";
  // A method that nothing takes is reported on the console and does not stop the click.
  EXPECT_THAT(ConsoleText(), testing::HasSubstr("\"Go\" calls \"Banner\".Wave, which no component of it takes"));
  Tap({100, 90});  // above the bar, which ends at 80 px
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace velnari_test
