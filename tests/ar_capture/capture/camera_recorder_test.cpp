// CameraRecorder: what its PNG and JPG bytes show, and when.

#include <gmock/gmock.h>

#include "ar_capture/capture/camera_recorder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "support/meshes.h"
#include "support/render_fixture.h"

namespace velnari_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Velnari::CameraRecorder;

// Puts one unlit ball before a recording camera and decodes the recorder's bytes to check size,
// colour, alpha and the moment of drawing. Init gives the camera an offscreen target that each
// frame draws into. GetEncodedPNG returns the last such frame, while GetEncodedJPG draws at once
// and gives the camera back to the screen. Where the ball was when drawn is told from the centre
// of the covered columns. The remaining tests cover refused sizes, a repeated Init, destruction
// and the canvas made for the current camera.
constexpr glm::vec4 kBall{0.2f, 0.4f, 0.9f, 1};  // drawn unlit, so every pixel of it is this colour
constexpr std::uint8_t kTransparent[4] = {0, 0, 0, 0};

class Recorder : public RenderTest {
 protected:
  Recorder() {
    camera_ = &AddCamera("RecordCamera", {0, 0, -5});
    camera_->orthographic = true;
    // The size is half the view's height. At 64 x 32 pixels the view is therefore 4 units wide,
    // with 16 pixels to a unit.
    camera_->orthographicSize = 1;  // the view is 2 units high
    ball_ = &AddRenderer("Ball", Sphere(0.5f), Flat(kBall), {-0.6, 0, 0});
    recorder_ = &camera_->object().AddComponent<CameraRecorder>();
  }

  engine::Camera* camera_;
  engine::MeshRenderer* ball_;
  CameraRecorder* recorder_;
};

TEST_F(Recorder, PngHasAlphaAndTheObjectsOwnColourOnItsEdges) {
  recorder_->Init(64, 32);
  Frames(1);
  const auto bytes = recorder_->GetEncodedPNG();
  ASSERT_TRUE(bytes);
  const Image png = DecodePng(*bytes);
  ASSERT_EQ(png.width, 64);
  ASSERT_EQ(png.height, 32);
  EXPECT_EQ(png.at(60, 16)[3], 0) << "the empty background is transparent";
  // Column 22 comes from (-0.6 + 2) * 16 = 22.4. The background sample at column 60 lies near x =
  // 1.8, far from the ball, which ends at x = -0.1.
  const std::uint8_t* centre = png.at(22, 16);  // x = -0.6 in a view 4 units wide
  // These are kBall's channels times 255: 0.2 gives 51, 0.4 gives 102 and 0.9 gives 229.5, rounded
  // to 230.
  EXPECT_THAT(std::vector<int>(centre, centre + 4), ::testing::ElementsAre(51, 102, 230, 255));
  int edges = 0;
  for (int y = 0; y < png.height; ++y)
    for (int x = 0; x < png.width; ++x) {
      const std::uint8_t* p = png.at(x, y);
      if (p[3] == 0 || p[3] == 255) continue;
      ++edges;
      if (p[3] < 32) continue;  // too faint for 8 bits to keep the colour exactly
      // The edge must carry the ball's colour with the cover in alpha alone. Were a half-covered
      // pixel mixed with white, its red would be about 153, not 51.
      EXPECT_NEAR(p[0], 51, 8) << x << "," << y << " alpha " << int(p[3]);
      EXPECT_NEAR(p[1], 102, 8) << x << "," << y;
      EXPECT_NEAR(p[2], 230, 8) << x << "," << y;
    }
  // Without this count the loop would pass on a picture with hard edges, having checked no pixel
  // at all.
  EXPECT_GT(edges, 20) << "the edges are anti-aliased";
}

TEST_F(Recorder, PngShowsTheLastFrameUntilTheNext) {
  recorder_->Init(64, 32);
  Frames(1);
  // Moves the ball after the frame was drawn. The old place centres near column 22 and the new one
  // near 42, so the middle column, 32, tells them apart.
  ball_->object().transform().SetPosition({0.6, 0, 0});
  const Box old_place = Covered(DecodePng(*recorder_->GetEncodedPNG()), kTransparent);
  EXPECT_LT(old_place.cx(), 32) << "not drawn again before the next frame";
  EXPECT_EQ(Covered(DecodePng(*recorder_->GetEncodedPNG()), kTransparent).x0, old_place.x0) << "asked twice, same";
  Frames(1);
  EXPECT_GT(Covered(DecodePng(*recorder_->GetEncodedPNG()), kTransparent).cx(), 32);
}

TEST_F(Recorder, JpgDrawsNowAndHandsTheCameraBackToTheScreen) {
  recorder_->Init(64, 32);
  ball_->object().transform().SetPosition({0.6, 0, 0});  // no frame in between: the JPG draws
  const auto bytes = recorder_->GetEncodedJPG();
  ASSERT_TRUE(bytes);
  const Image jpg = DecodeJpg(*bytes);
  ASSERT_EQ(jpg.width, 64);
  ASSERT_EQ(jpg.height, 32);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  // A JPG has no alpha, so the ball is found by its difference from white; the wide tolerance of
  // 40 leaves room for compression noise around it.
  EXPECT_GT(Covered(jpg, white, 40).cx(), 32);
  // The camera must not keep an offscreen target after the JPG, or the next frame would not reach
  // the screen.
  EXPECT_EQ(camera_->targetTexture, nullptr);
  Frames(1);
  const std::uint8_t background[4] = {255, 255, 255, 0};
  EXPECT_FALSE(Covered(Screen(), background, 8).empty()) << "the screen shows the camera's view";
}

TEST_F(Recorder, DestroyedRecorderHandsTheCameraBack) {
  recorder_->Init(16, 16);
  Frames(1);
  EXPECT_NE(camera_->targetTexture, nullptr);
  // Only the recorder component is destroyed. Its object and camera live on, so camera_ stays
  // usable while recorder_ must not be touched again.
  engine().DestroyImmediate(*recorder_);
  EXPECT_EQ(camera_->targetTexture, nullptr);
  Frames(1);
  EXPECT_EQ(Screen().at(13, 32)[2], 230) << "the ball, on the screen";
}

TEST_F(Recorder, WithoutInitThereAreNoBytes) {
  const struct {
    int width, height;
  } refused[] = {{0, 0}, {64, 0}, {-3, 16}, {renderer().maxTargetSize() + 1, 8}};
  // A width of -1 marks the entry that skips Init. No refused size uses that width, so the others
  // do reach Init.
  std::vector<std::pair<int, int>> sizes{{-1, -1}};  // first: no Init at all
  for (const auto& r : refused) sizes.emplace_back(r.width, r.height);
  for (const auto& [width, height] : sizes) {
    if (width != -1) recorder_->Init(width, height);
    EXPECT_FALSE(recorder_->initialised()) << width << " x " << height;
    EXPECT_EQ(recorder_->GetEncodedPNG(), std::nullopt);
    EXPECT_EQ(recorder_->GetEncodedJPG(), std::nullopt);
    // A refused Init must leave the camera drawing to the screen.
    EXPECT_EQ(camera_->targetTexture, nullptr);
  }
  const std::string console = ConsoleText();
  EXPECT_THAT(console, HasSubstr("CameraRecorder has not been initialized!"));
  EXPECT_THAT(console, HasSubstr("-3 x 16 cannot be recorded"));
}

TEST_F(Recorder, InitAgainReplacesTheImages) {
  recorder_->Init(16, 16);
  const auto first = recorder_->renderTexture;
  recorder_->Init(40, 20);
  EXPECT_NE(recorder_->renderTexture, first);
  // The camera has to move to the new texture too, or later frames would go on filling the old 16
  // x 16 one.
  EXPECT_EQ(camera_->targetTexture, recorder_->renderTexture);
  Frames(1);
  const Image png = DecodePng(*recorder_->GetEncodedPNG());
  EXPECT_EQ(png.width, 40);
  EXPECT_EQ(png.height, 20);
  EXPECT_EQ(recorder_->GetCurrentCamera(), camera_);
  EXPECT_EQ(camera_->backgroundColor, glm::vec4(1, 1, 1, 1));
}

TEST_F(Recorder, TheCurrentCameraGetsACanvasItDrawsWithOneImage) {
  ASSERT_EQ(recorder_->GetCurrentCamera(), camera_);
  EXPECT_EQ(camera_->backgroundColor, glm::vec4(1, 1, 1, 1));
  ASSERT_EQ(camera_->object().childCount(), 1u);
  const engine::Object& holder = camera_->object().child(0);
  const auto* canvas = holder.GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->renderMode, engine::CanvasRenderMode::kScreenSpaceCamera);
  // A canvas in this mode is drawn by the camera it names, so it must name the recording one.
  EXPECT_EQ(canvas->worldCamera.get(), camera_);
  const auto* scaler = holder.GetComponent<engine::CanvasScaler>();
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->uiScaleMode, engine::CanvasScaleMode::kConstantPixelSize);
  EXPECT_EQ(scaler->referenceResolution, glm::vec2(0.01f, 0.01f));
  ASSERT_EQ(holder.childCount(), 1u);
  EXPECT_NE(holder.child(0).GetComponent<engine::Image>(), nullptr);
  EXPECT_NE(holder.child(0).GetComponent<engine::RectTransform>(), nullptr);

  recorder_->GetCurrentCamera();
  EXPECT_EQ(camera_->object().childCount(), 1u) << "one canvas, however often it is asked";
  Frames(1);
  // Leaving out the first letter matches both "Error" and "error" in the console.
  EXPECT_THAT(ConsoleText(), Not(HasSubstr("rror")));
}

}  // namespace
}  // namespace velnari_test
