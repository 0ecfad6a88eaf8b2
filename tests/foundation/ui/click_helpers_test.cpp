// The click helpers: listeners of an element's clicks, an image that lets
// touches through its faint pixels, and whether a touch is on the interface.

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "foundation/ui/click_helpers.h"
#include "ui_fixture.h"

namespace velnari_test {
namespace {

using engine::TouchPhase;
using testing::ElementsAre;
using Velnari::AddClickEvent;
using Velnari::ClickIsOverUI;
using Velnari::QORspace::RectBtnClick;

// Sends touches to elements on a 200 x 400 screen and checks who hears them. A test lays its
// elements out around the middle of the canvas, taps there or at an offset, and reads what the
// listeners recorded in its own counters and lists. The listener and alpha tests go through whole
// taps, while the last test holds fingers down and asks ClickIsOverUI directly, by finger or by
// position.
class ClickHelpers : public UiTest {
 protected:
  ClickHelpers() : UiTest(200, 400) {}

  // Members are initialised after the base class, so the engine is already running when the canvas
  // is added.
  engine::Canvas& canvas_ = AddCanvas();
  // Half of 200 x 400. An element placed at {0, 0} has its middle here.
  const glm::vec2 centre_{100, 200};
};

TEST_F(ClickHelpers, AClickReachesEachListenerWithTheElementsObjectUntilItIsRemoved) {
  // The card has no image of its own. The tap meets the smaller picture inside it, and the click
  // has to find its way up to the card's listeners.
  engine::RectTransform& card = Element("Card", canvas_.object(), {0, 0}, {120, 120});
  ImageAt("Picture", card.object(), {0, 0}, {100, 100});  // what the finger meets
  auto& clicks = card.object().AddComponent<AddClickEvent>();
  std::vector<std::string> heard;
  // The returned value is what RemoveListener takes; the second listener is never removed singly,
  // so its value is dropped.
  const auto first = clicks.AddListener(clicks, [&heard](engine::Object& o) { heard.push_back("first " + o.name()); });
  clicks.AddListener(clicks, [&heard](engine::Object& o) { heard.push_back("second " + o.name()); });

  Tap(centre_);
  EXPECT_THAT(heard, ElementsAre("first Card", "second Card")) << "the element's own object, not the picture";
  clicks.RemoveListener(first);
  Tap(centre_);
  // The list is never cleared, so it grows from two entries to three, and stays at three once no
  // listener is left.
  EXPECT_THAT(heard, ElementsAre("first Card", "second Card", "second Card"));
  clicks.RemoveAllListener();
  Tap(centre_);
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(ClickHelpers, AFaintPixelOfTheImageLetsThePressThroughAndAStrongOneTakesIt) {
  int below = 0;
  // Same place and size as the image above it, so a press that the image lets through can only
  // land here.
  ButtonAt("Below", canvas_.object(), {0, 0}, {100, 100}, below);
  engine::RectTransform& top = Element("Above", canvas_.object(), {0, 0}, {100, 100});
  top.object().SetActive(false);  // set up before it first shows
  auto& image = top.object().AddComponent<RectBtnClick>();
  // Left half alpha 0.4, right half 0.6.
  auto picture = TextureOf(2, 1, [](int x, int) { return glm::u8vec4(255, 255, 255, x == 0 ? 102 : 153); });
  image.sprite = std::make_shared<engine::Sprite>("half", picture, glm::vec4(0, 0, 2, 1));
  std::vector<std::string> clicked;
  auto& clicks = top.object().AddComponent<AddClickEvent>();
  clicks.AddListener(image, [&clicked](engine::Object& o) { clicked.push_back(o.name()); });
  EXPECT_EQ(image.alp, 0.5f);
  EXPECT_EQ(image.alphaHitTestMinimumThreshold, 0) << "set when it first shows";
  top.object().SetActive(true);
  // Showing the object copies alp into the threshold, which is why the image was set up while
  // inactive.
  EXPECT_EQ(image.alphaHitTestMinimumThreshold, 0.5f);

  // The image spans x 50 to 150. The tap at 75 falls in the left pixel, whose 0.4 is under the
  // threshold of 0.5; the later one at 125 falls in the right pixel, whose 0.6 is over it.
  Tap(centre_ + glm::vec2(-25, 0));
  EXPECT_EQ(below, 1) << "alpha 0.4 reaches the element below";
  EXPECT_TRUE(clicked.empty());
  Tap(centre_ + glm::vec2(25, 0));
  EXPECT_EQ(below, 1);
  EXPECT_THAT(clicked, ElementsAre("Above")) << "alpha 0.6 clicks the image";
}

TEST_F(ClickHelpers, ATouchIsOverTheInterfaceOnAButtonAndNotBesideIt) {
  int clicks = 0;
  ButtonAt("Button", canvas_.object(), {0, 0}, {80, 40}, clicks);
  engine::Canvas& other = AddCanvas("Other");
  // Measured from the middle: (100 - 80, 200 + 180) is (20, 380), the point named corner below.
  ImageAt("Corner", other.object(), {-80, 180}, {20, 20});  // near the top left corner
  // The button reaches 20 up from the middle, so 60 is well clear of it.
  const glm::vec2 beside = centre_ + glm::vec2(0, 60);
  const glm::vec2 corner{20, 380};
  ClickIsOverUI& over = ClickIsOverUI::Instance();

  Touch(0, TouchPhase::kBegan, centre_);
  Touch(1, TouchPhase::kBegan, beside);
  // The touches are only queued until a frame runs; the queries by finger need that frame.
  Frames(1);
  EXPECT_TRUE(over.IsPointerOverUIObject(0)) << "the finger on the button";
  EXPECT_FALSE(over.IsPointerOverUIObject(1)) << "the finger beside it";
  EXPECT_FALSE(over.IsPointerOverUIObject(2)) << "a finger that is not down";

  const struct {
    glm::vec2 at;
    // Null asks about the whole interface, a canvas asks about that one alone. The corner is
    // therefore over the interface but not over canvas_.
    engine::Canvas* only;
    bool over;
  } cases[] = {
      {centre_, nullptr, true}, {beside, nullptr, false}, {corner, nullptr, true},
      {centre_, &canvas_, true}, {corner, &canvas_, false},  // the corner is the other canvas's
      {corner, &other, true},   {centre_, &other, false},
  };
  for (const auto& c : cases) {
    const bool found = c.only ? over.IsPointerOverUIObject(*c.only, c.at) : over.IsPointerOverUIObject(c.at);
    EXPECT_EQ(found, c.over) << "at (" << c.at.x << ", " << c.at.y << ")"
                             << (c.only ? " on " + c.only->object().name() : "");
  }
}

}  // namespace
}  // namespace velnari_test
