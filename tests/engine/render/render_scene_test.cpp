// Scenes built in code: a lit, skinned, blend-shaped figure, drawn through
// the engine as a host would see it.

#include <cmath>

#include <gmock/gmock.h>

#include "engine/render/image_encoder.h"
#include "support/golden.h"
#include "support/meshes.h"
#include "support/render_fixture.h"

namespace velnari_test {
namespace {

// Poses a skinned figure before a camera, draws it into a target and judges the picture by a
// golden image, by sampled pixels or by the box of covered pixels. Stage makes the figure, the
// target and the camera and must run before Drawn, which advances a frame and reads that target
// back. Tests move bones, weigh blend shapes or swap the mesh between two calls of Drawn and
// compare the boxes. The target clears to transparent black, so a pixel that differs from kClear
// belongs to the figure.
constexpr glm::vec4 kSkin{1.0f, 0.78f, 0.64f, 1};
constexpr std::uint8_t kClear[4] = {0, 0, 0, 0};
constexpr glm::dvec3 kFacingTheCamera{0, 180, 0};  // the figure faces +z, the camera stands on -z
constexpr glm::dvec3 kToItsLeft{-0.3, 0, 0};       // the figure's own left: the screen's right

class RenderScene : public RenderTest {
 protected:
  /// A figure at `at`, turned to face a camera in front of it, drawing into
  /// a new target.
  Figure Stage(const glm::dvec3& at, int size, float outline = 0.008f) {
    Figure figure = MakeFigure(at, Lit(kSkin, outline));
    figure.root->transform().SetLocalEulerAngles(kFacingTheCamera);
    target_ = std::make_shared<engine::RenderTexture>("view", size, size);
    // Placed relative to the figure, so the picture is framed the same wherever the figure stands.
    camera_ = &AddCamera("Camera", at + glm::dvec3(0, 0.8, -3.2));
    camera_->targetTexture = target_;
    camera_->backgroundColor = {0, 0, 0, 0};
    camera_->fieldOfView = 40;
    return figure;
  }
  Image Drawn() {
    // The frame is what draws the target; without it the read would return the picture from before
    // the test's change.
    Frames(1);
    return Read(*target_);
  }
  /// The box of drawn pixels in the rows of the top `share` of the picture.
  Box TopBox(const Image& image, double share) {
    // Rows are stored top first, so lowering the height and cutting the end of the data keeps the
    // top rows: a share of 0.4 keeps 38 of 96.
    Image top = image;
    top.height = int(image.height * share);
    top.rgba.resize(std::size_t(top.width) * top.height * 4);
    return Covered(top, kClear);
  }

  std::shared_ptr<engine::RenderTexture> target_;
  // Null until Stage runs; it points at the camera that AddCamera made.
  engine::Camera* camera_ = nullptr;
};

TEST_F(RenderScene, LitFigureMatchesItsGolden) {
  Stage({0, 0, 0}, 256);
  const Image image = Drawn();
  EXPECT_TRUE(MatchesGolden("lit_figure", image));
  // Lit in two tones: the key light's side is brighter than the other.
  const Box body = Covered(image, kClear);
  ASSERT_FALSE(body.empty());
  // Rows grow downwards, so this lies 30% of the way from the middle of the figure to its feet:
  // row 158 if the middle is 128 and the feet are at 228.
  const int y = int(body.cy() + 0.3 * (body.y1 - body.cy()));  // across the body
  const double half = (body.x1 - body.x0) / 2.0;
  // Blue is the skin's weakest channel at 0.64, which leaves it the most room below 255 to show
  // the difference between the tones.
  const int left = image.at(int(body.cx() - 0.5 * half), y)[2];
  const int right = image.at(int(body.cx() + 0.85 * half), y)[2];
  EXPECT_GT(left, right + 20) << "the default key light falls from the camera's left";
}

TEST_F(RenderScene, PixelsMoveWithABoneAndWithABlendShape) {
  // With an outline of 0 the boxes measure the mesh itself.
  Figure figure = Stage({0, 0, 0}, 96, 0);
  const Box still = TopBox(Drawn(), 0.4);  // the head
  ASSERT_FALSE(still.empty());

  // The figure is turned by 180 degrees, so -0.3 along its own x is +0.3 in the world, to the
  // right for a camera looking along +z.
  figure.head->transform().SetLocalPosition(figure.head->transform().localPosition() + kToItsLeft);
  const Box moved = TopBox(Drawn(), 0.4);
  EXPECT_GT(moved.cx(), still.cx() + 5) << "the head follows its bone to the figure's left, the screen's right";
  // The same width within 2 pixels: the head was moved as a whole, not stretched.
  EXPECT_NEAR(moved.x1 - moved.x0, still.x1 - still.x0, 2);

  // The bone goes back first, so the widening is measured against the same centre as `still`.
  figure.head->transform().SetLocalPosition(figure.head->transform().localPosition() - kToItsLeft);
  ASSERT_TRUE(figure.renderer->SetBlendShapeWeight("Wide", 100));
  const Box wide = TopBox(Drawn(), 0.4);
  EXPECT_NEAR(wide.cx(), still.cx(), 1.5);
  EXPECT_GT(wide.x1 - wide.x0, (still.x1 - still.x0) * 1.3) << "the head is half again as wide";

  // Index 0 is the shape named "Wide" above, so this takes its weight away again.
  figure.renderer->SetBlendShapeWeight(std::size_t{0}, 0);
  const Box back = TopBox(Drawn(), 0.4);
  EXPECT_EQ(back.x1 - back.x0, still.x1 - still.x0) << "weight 0 is the mesh itself";
  // An unknown name is reported by the return value.
  EXPECT_FALSE(figure.renderer->SetBlendShapeWeight("Missing", 50));
}

TEST_F(RenderScene, VertexColoursAlphaThinsTheOutline) {
  // The head's vertices at alpha 0 draw no outline round it; the body keeps its own.
  constexpr float kWideOutline = 0.03f;
  Figure figure = Stage({0, 0, 0}, 256, kWideOutline);
  const Image whole = Drawn();
  const Box head = TopBox(whole, 0.4), all = Covered(whole, kClear);
  ASSERT_FALSE(head.empty());

  engine::Mesh& mesh = *figure.mesh;
  // The neck is taken at 70% of the mesh's height: with bounds from 0 to 2, vertices above 1.4
  // count as head.
  const float neck = mesh.bounds.min.y + 0.7f * (mesh.bounds.max.y - mesh.bounds.min.y);
  // One colour for each vertex, all at alpha 1 to begin with, so the body keeps its full outline
  // when the head's alpha drops to 0.
  mesh.colors.assign(mesh.positions.size(), glm::vec4(1));
  for (std::size_t v = 0; v < mesh.positions.size(); ++v)
    if (mesh.positions[v].y > neck) mesh.colors[v].a = 0;
  // The colours were changed in place; the new version marks what was drawn for `whole` as out of
  // date.
  ++mesh.version;
  const Image thinned = Drawn();
  const Box bare_head = TopBox(thinned, 0.4), bare_all = Covered(thinned, kClear);
  // At a distance of 3.2 with a 40 degree view, 256 pixels span 2.33 units, about 110 to a unit,
  // so 0.03 is 3.3 pixels, cut to 3. The head loses that on both sides, and asking for one width
  // leaves room for rounding.
  const int outline_pixels = int(kWideOutline * 256 / (2 * 3.2 * std::tan(glm::radians(20.0))));  // about 3
  EXPECT_LE(bare_head.x1 - bare_head.x0, head.x1 - head.x0 - outline_pixels) << "the head lost its outline";
  EXPECT_EQ(bare_all.y1, all.y1) << "the feet keep theirs";
}

TEST_F(RenderScene, FiftyThousandUnitsOutDrawsAsAtTheOrigin) {
  Figure near_origin = Stage({0, 0, 0}, 128);
  near_origin.head->transform().SetLocalEulerAngles({0, 0, 20});
  near_origin.renderer->SetBlendShapeWeight(std::size_t{0}, 40);
  const Image at_origin = Drawn();

  // Floats are about 0.004 apart out here, a fifth of a pixel at this size, so positions rounded
  // to float before the camera is subtracted would show as shifted edges.
  const glm::dvec3 far{50000, 50000, 50000};
  // Figure and camera move by the same offset and the pose stays, so nothing differs but the size
  // of the coordinates.
  near_origin.root->transform().SetPosition(far);
  camera_->transform().SetPosition(far + glm::dvec3(0, 0.8, -3.2));
  const Image far_out = Drawn();
  const ImageDifference d = Compare(at_origin, far_out);
  EXPECT_LE(d.max, 1) << "mean " << d.mean;
  // Two empty pictures would compare as equal too, so the figure must really be there.
  EXPECT_FALSE(Covered(far_out, kClear).empty());
}

TEST_F(RenderScene, TopLeftStaysTopLeftInEveryOutput) {
  // A quad in the top-left quarter of the view, seen by a target camera and
  // by a screen camera alike.
  auto target = std::make_shared<engine::RenderTexture>("view", kScreen, kScreen);
  engine::Camera& to_target = AddCamera("ToTarget", {0, 0, -5});
  to_target.targetTexture = target;
  to_target.orthographic = true;
  to_target.orthographicSize = 1;
  to_target.backgroundColor = {0, 0, 0, 1};
  engine::Camera& to_screen = AddCamera("ToScreen", {0, 0, -5});
  to_screen.orthographic = true;
  to_screen.orthographicSize = 1;
  to_screen.backgroundColor = {0, 0, 0, 1};
  // The quad spans x from -0.9 to -0.1. At 32 pixels to a unit that is about columns 3 to 29,
  // centred on 16, and the rows from the top are the same.
  AddRenderer("Corner", Quad(0.8f), Lit({1, 1, 1, 1}), {-0.5, 0.5, 0});
  Frames(1);
  // These rows start at the bottom; the encoders turn them over, so the decoded files must agree
  // with Screen.
  const std::vector<std::uint8_t> pixels = renderer().ReadPixels(target.get(), {0, 0, kScreen, kScreen});
  const std::uint8_t black[4] = {0, 0, 0, 255};
  // JPG is lossy and leaves faint marks in the black around the quad, so it needs a wider
  // tolerance than the other two.
  const struct {
    const char* what;
    Image image;
    int tolerance;
  } outputs[] = {
      {"PNG", DecodePng(engine::EncodePNG(kScreen, kScreen, pixels.data())), 8},
      {"JPG", DecodeJpg(engine::EncodeJPG(kScreen, kScreen, pixels.data())), 40},
      {"screen", Screen(), 8},
  };
  for (const auto& o : outputs) {
    const Box box = Covered(o.image, black, o.tolerance);
    ASSERT_FALSE(box.empty()) << o.what;
    EXPECT_LT(box.cx(), kScreen / 2) << o.what << ": left";
    EXPECT_LT(box.cy(), kScreen / 2) << o.what << ": top (the first rows)";
    EXPECT_NEAR(box.cx(), 16, 2) << o.what;
    EXPECT_NEAR(box.cy(), 16, 2) << o.what;
  }
}

TEST_F(RenderScene, SwappingTheMeshAndMaterialsKeepsTheBones) {
  Figure figure = Stage({0, 0, 0}, 96, 0);
  // With the head off its usual place, a new mesh that ignored the bones would put it visibly
  // elsewhere.
  figure.head->transform().SetLocalPosition(figure.head->transform().localPosition() + kToItsLeft);
  const Box before = TopBox(Drawn(), 0.4);
  const std::vector<engine::Ref<engine::Object>> bones = figure.renderer->bones;

  figure.renderer->mesh = FigureMesh(2);  // another mesh on the same bone list
  figure.renderer->sharedMaterials = {Lit({0.2f, 0.4f, 1, 1})};
  const Image after = Drawn();
  EXPECT_TRUE(figure.renderer->bones == bones);
  const Box head = TopBox(after, 0.4);
  EXPECT_NEAR(head.cx(), before.cx(), 1.5) << "the head still stands where its bone is";
  const std::uint8_t* centre = after.at(int(head.cx()), int(head.cy()));
  // The new colour is strongest in blue and the skin in red, so the comparison tells them apart
  // under any shade.
  EXPECT_GT(centre[2], centre[0]) << "drawn with the new material";
}

TEST_F(RenderScene, WorldBoundsFollowTheBones) {
  Figure figure = Stage({10, 0, 0}, 16);
  // A copy, so it keeps the values from before the bone moves.
  engine::WorldBounds bounds = figure.renderer->worldBounds();
  EXPECT_NEAR(bounds.center().x, 10, 1e-6);
  figure.head->transform().SetLocalPosition(figure.head->transform().localPosition() + glm::dvec3(0, 2, 0));
  // No frame is drawn in between: the bounds must follow the bones as they stand at the call.
  const engine::WorldBounds raised = figure.renderer->worldBounds();
  EXPECT_NEAR(raised.max.y, bounds.max.y + 2, 1e-6) << "the head's box rose with it";
  EXPECT_NEAR(raised.min.y, bounds.min.y, 1e-6);
}

}  // namespace
}  // namespace velnari_test
