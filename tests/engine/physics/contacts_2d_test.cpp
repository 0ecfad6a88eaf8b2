// 2D colliders on interface elements: the overlap maths, and the enter, stay
// and exit notices a scene's components hear as elements move, turn, scale,
// switch off and go.

#include "engine/physics/contacts_2d.h"

#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/core/engine.h"
#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

using engine::BoxCollider2D;
using engine::Collision2D;
using engine::Object;
using engine::Quad2D;
using testing::ElementsAre;
using testing::IsEmpty;

Quad2D Square(glm::dvec2 centre, double half) {
  return {centre + glm::dvec2(-half, -half), centre + glm::dvec2(half, -half), centre + glm::dvec2(half, half),
          centre + glm::dvec2(-half, half)};
}
/// A square of side 2 * `half` turned 45 degrees, its corners on the axes.
Quad2D Diamond(glm::dvec2 centre, double half) {
  const double r = half * std::sqrt(2.0);
  return {centre + glm::dvec2(0, -r), centre + glm::dvec2(r, 0), centre + glm::dvec2(0, r), centre + glm::dvec2(-r, 0)};
}

TEST(QuadsOverlap, SeparatingAxesOfBothShapes) {
  const Quad2D unit = Square({0, 0}, 1);
  const struct {
    const char* what;
    Quad2D other;
    bool overlaps;
  } cases[] = {
      {"crossing", Square({1.5, 0.5}, 1), true},
      {"apart", Square({2.5, 0}, 1), false},
      {"edges touching", Square({2, 0}, 1), true},
      {"inside", Square({0.2, 0}, 0.1), true},
      {"wound the other way", {glm::dvec2(-0.5, 0.5), {0.5, 0.5}, {0.5, -0.5}, {-0.5, -0.5}}, true},
      // The diamond's bounding box overlaps the square's corner; only its own edges' axis tells them apart.
      {"diamond off the corner", Diamond({1.9, 1.9}, 1), false},
      {"diamond on the corner", Diamond({1.6, 1.6}, 1), true},
      {"flat", {glm::dvec2(-2, 0), {2, 0}, {2, 0}, {-2, 0}}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::QuadsOverlap(unit, c.other), c.overlaps) << c.what;
    EXPECT_EQ(engine::QuadsOverlap(c.other, unit), c.overlaps) << c.what << ", the other way round";
  }
}

/// Every notice heard, as "receiver: notice other", in order.
std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

/// Writes down its object's contact notices; `onEnter` lets a test act
/// inside one.
class ContactLog : public engine::Component, public engine::ICollision2DHandler {
 public:
  std::function<void(const Collision2D&)> onEnter;

  void OnCollisionEnter2D(const Collision2D& c) override {
    Note("enter", c);
    if (onEnter) onEnter(c);
  }
  void OnCollisionStay2D(const Collision2D& c) override { Note("stay", c); }
  void OnCollisionExit2D(const Collision2D& c) override { Note("exit", c); }
  static void Describe(engine::Describer<ContactLog>&) {}

 private:
  void Note(const char* notice, const Collision2D& c) {
    Heard().push_back(fmt::format("{}: {} {}", object().name(), notice, c.object ? c.object->name() : "(gone)"));
    // The sides must not be swapped.
    if (c.collider && &c.collider->object() != c.object.get()) Heard().push_back("other collider off its object");
    if (c.ownCollider && &c.ownCollider->object() != &object()) Heard().push_back("own collider off this object");
  }
};

/// A 64-unit overlay canvas with 10-unit squares A at the centre and B to
/// its right, a floor strip along the bottom whose collider is a 2-unit
/// line at the strip's foot, the small square Low just above that line, a
/// plain object (no rect transform) whose collider is a line as wide as the
/// canvas 20 units above the centre, and C on a second canvas right over A.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "A", "components": [
      {"type": "RectTransform", "sizeDelta": [10, 10]}, {"type": "BoxCollider2D"}, {"type": "ContactLog"}]},
    {"name": "B", "components": [
      {"type": "RectTransform", "anchoredPosition": [20, 0], "sizeDelta": [10, 10]},
      {"type": "BoxCollider2D"}, {"type": "ContactLog"}]},
    {"name": "Floor", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 20]},
      {"type": "BoxCollider2D", "offset": [0, -9], "size": [0, 2]}, {"type": "ContactLog"}]},
    {"name": "Low", "components": [
      {"type": "RectTransform", "anchoredPosition": [-28, -26], "sizeDelta": [4, 4]},
      {"type": "BoxCollider2D"}, {"type": "ContactLog"}]},
    {"name": "Plain line", "position": [0, 20, 0], "components": [
      {"type": "BoxCollider2D", "size": [0, 2]}, {"type": "ContactLog"}]}
  ]},
  {"name": "Second canvas", "components": [{"type": "Canvas", "sortingOrder": 1}], "children": [
    {"name": "C", "components": [
      {"type": "RectTransform", "sizeDelta": [10, 10]}, {"type": "BoxCollider2D"}, {"type": "ContactLog"}]}
  ]}
]})";

class Contacts2D : public EngineTest {
 protected:
  Contacts2D() {
    engine().registry().Register<ContactLog>("ContactLog");
    WriteScene("Stickers", kScene);
    engine().scenes().LoadScene("Stickers");
    Frames(1);
    Heard().clear();
  }
  Object& Named(const char* name) { return *engine().FindObject(name); }
  engine::RectTransform& Rect(const char* name) { return *Named(name).GetComponent<engine::RectTransform>(); }
  /// What was heard over `count` frames, cleared for the next look.
  std::vector<std::string> HeardOver(int count) {
    Frames(count);
    std::vector<std::string> heard;
    heard.swap(Heard());
    return heard;
  }
};

TEST_F(Contacts2D, EnterThenStayEachFrameThenExitOnceEach) {
  EXPECT_THAT(HeardOver(1), IsEmpty()) << "apart after loading";
  Rect("B").anchoredPosition = {8, 0};  // moved this frame: laid out before the test
  EXPECT_THAT(HeardOver(1), ElementsAre("A: enter B", "B: enter A"));
  EXPECT_THAT(HeardOver(3), ElementsAre("A: stay B", "B: stay A", "A: stay B", "B: stay A", "A: stay B", "B: stay A"));
  EXPECT_EQ(engine::Contacts2D::Current().contactCount(), 1u);
  Rect("B").anchoredPosition = {20, 0};
  EXPECT_THAT(HeardOver(1), ElementsAre("A: exit B", "B: exit A"));
  EXPECT_THAT(HeardOver(2), IsEmpty());
  EXPECT_EQ(engine::Contacts2D::Current().contactCount(), 0u);
}

TEST_F(Contacts2D, TurnScaleAndTiltOfTheElementCount) {
  const struct {
    const char* what;
    glm::vec2 at;
    glm::dvec3 degrees;
    glm::dvec3 scale;
    bool touches;
  } cases[] = {
      {"apart", {14, 0}, {0, 0, 0}, {1, 1, 1}, false},
      {"edges touching", {10, 0}, {0, 0, 0}, {1, 1, 1}, true},
      {"scaled to reach", {14, 0}, {0, 0, 0}, {2, 1, 1}, true},
      {"mirrored and scaled to reach", {14, 0}, {0, 0, 0}, {-2, 1, 1}, true},
      // Turned 45 degrees off A's corner: the bounding boxes overlap, the boxes do not.
      {"turned, bounding boxes only", {10, 10}, {0, 0, 45}, {1, 1, 1}, false},
      {"turned onto the corner", {8, 8}, {0, 0, 45}, {1, 1, 1}, true},
      {"seen edge-on", {0, 0}, {0, 90, 0}, {1, 1, 1}, false},
      {"untilted, reaching", {9, 0}, {0, 0, 0}, {1, 1, 1}, true},
      {"tilted, so narrower and clear", {9, 0}, {0, 60, 0}, {1, 1, 1}, false},
      {"scaled flat", {0, 0}, {0, 0, 0}, {0, 1, 1}, false},
  };
  for (const auto& c : cases) {
    Rect("B").anchoredPosition = c.at;
    Named("B").transform().SetLocalEulerAngles(c.degrees);
    Named("B").transform().SetLocalScale(c.scale);
    const std::vector<std::string> heard = HeardOver(1);
    if (c.touches)
      EXPECT_THAT(heard, ElementsAre("A: enter B", "B: enter A")) << c.what;
    else
      EXPECT_THAT(heard, IsEmpty()) << c.what;
    Rect("B").anchoredPosition = {20, 0};  // apart again, whatever its pose
    Named("B").transform().SetLocalScale({1, 1, 1});
    HeardOver(1);
  }
}

TEST_F(Contacts2D, ParentsTurnCarriesItsChildren) {
  // B under A, 12 units to A's right and clear of it; Low where B lands
  // once A turns 90 degrees: above A.
  Named("B").SetParent(&Named("A"), false);
  Rect("B").anchoredPosition = {12, 0};
  Rect("Low").anchoredPosition = {0, 12};
  EXPECT_THAT(HeardOver(1), IsEmpty());
  Named("A").transform().SetLocalEulerAngles({0, 0, 90});
  EXPECT_THAT(HeardOver(1), ElementsAre("B: enter Low", "Low: enter B"));
}

TEST_F(Contacts2D, SwitchedOffOrGoneEndsWithExitOnce) {
  const struct {
    const char* what;
    std::function<void(Object& b)> end;
    std::vector<std::string> heard;  // over the next two frames
  } cases[] = {
      {"collider switched off", [](Object& b) { b.GetComponent<BoxCollider2D>()->SetEnabled(false); },
       {"A: exit B", "B: exit A"}},
      {"object made inactive", [](Object& b) { b.SetActive(false); }, {"A: exit B"}},
      {"collider destroyed", [](Object& b) { engine::Engine::Current().DestroyImmediate(*b.GetComponent<BoxCollider2D>()); },
       {"A: exit B", "B: exit A"}},
      {"object destroyed at once", [](Object& b) { engine::DestroyImmediate(b); }, {"A: exit (gone)"}},
      // Still there at the contact step of the frame whose end destroys it.
      {"object destroyed at the frame's end", [](Object& b) { engine::Destroy(b); },
       {"A: stay B", "B: stay A", "A: exit (gone)"}},
  };
  engine::DestroyImmediate(Named("B"));
  for (const auto& c : cases) {
    Object& b = Object::Create("B");
    const engine::Ref<Object> made(b);
    b.SetParent(&Named("Canvas"), false);
    b.AddComponent<engine::RectTransform>().sizeDelta = {10, 10};  // over A
    b.AddComponent<BoxCollider2D>();
    b.AddComponent<ContactLog>();
    EXPECT_THAT(HeardOver(1), ElementsAre("A: enter B", "B: enter A")) << c.what;
    c.end(b);
    EXPECT_EQ(HeardOver(2), c.heard) << c.what;
    EXPECT_EQ(engine::Contacts2D::Current().contactCount(), 0u) << c.what;
    if (Object* left = made.get()) engine::DestroyImmediate(*left);
  }
}

TEST_F(Contacts2D, SwitchedBackOnEntersAgain) {
  Rect("B").anchoredPosition = {8, 0};
  HeardOver(1);
  auto& collider = *Named("B").GetComponent<BoxCollider2D>();
  collider.SetEnabled(false);
  collider.SetEnabled(true);  // before the step saw it gone
  EXPECT_THAT(HeardOver(1), ElementsAre("A: exit B", "B: exit A", "A: enter B", "B: enter A"));
}

TEST_F(Contacts2D, HandlersThatDestroyOrThrowInsideANoticeBreakNothing) {
  // A, B and a third square D all overlap; A's first notice destroys B at
  // once and switches D's collider off, and a second listener on A throws.
  Object& d = Object::Create("D");
  d.SetParent(&Named("Canvas"), false);
  d.AddComponent<engine::RectTransform>().sizeDelta = {10, 10};
  d.AddComponent<BoxCollider2D>();
  d.AddComponent<ContactLog>();
  Rect("B").anchoredPosition = {4, 0};
  auto& a = *Named("A").GetComponent<ContactLog>();
  a.onEnter = [&a](const Collision2D&) {
    a.onEnter = nullptr;
    engine::DestroyImmediate(*engine::Engine::Current().FindObject("B"));
    engine::Engine::Current().FindObject("D")->GetComponent<BoxCollider2D>()->SetEnabled(false);
  };
  struct Thrower : engine::Component, engine::ICollision2DHandler {
    void OnCollisionEnter2D(const Collision2D&) override { throw std::runtime_error("sticker gone"); }
  };
  Named("A").AddComponent<Thrower>();

  const std::vector<std::string> first = HeardOver(1);
  EXPECT_THAT(first, testing::Contains("A: enter D")) << "the notices after the destruction still come";
  EXPECT_THAT(first, testing::Not(testing::Contains(testing::StartsWith("B:")))) << "B went before it could hear";
  EXPECT_THAT(HeardOver(1), testing::UnorderedElementsAre("A: exit (gone)", "A: exit D", "D: exit A", "D: exit (gone)"));
  EXPECT_EQ(engine::Contacts2D::Current().contactCount(), 0u);
  bool logged = false;
  for (const std::string& line : engine().console().lines()) logged = logged || line.find("sticker gone") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(Contacts2D, SceneFileAuthorsOffsetsSidesFromTheRectAndPlanesPerCanvas) {
  // Low stands inside the floor strip's rectangle, but above its line.
  EXPECT_THAT(HeardOver(1), IsEmpty());
  Rect("Low").anchoredPosition = {-28, -30};  // far left: the line spans the strip's width
  EXPECT_THAT(HeardOver(1), ElementsAre("Floor: enter Low", "Low: enter Floor"));
  // C lies right over A, but on another canvas.
  Rect("C").anchoredPosition = {1, 0};
  EXPECT_THAT(HeardOver(1), ElementsAre("Floor: stay Low", "Low: stay Floor"));
  // A plain object's line lies where its own position puts it, which no layout moves.
  Rect("Low").anchoredPosition = {-28, 19};
  EXPECT_THAT(HeardOver(1), ElementsAre("Floor: exit Low", "Low: exit Floor", "Low: enter Plain line",
                                        "Plain line: enter Low"));
}

}  // namespace
}  // namespace velnari_test
