// Camera projections as plain functions: points to the screen and back, rays.

#include <gmock/gmock.h>

#include "engine/core/transform.h"
#include "engine/render/camera_math.h"

namespace velnari_test {
namespace {

using engine::CameraView;

// Checks the conversions between world points, screen points and rays as plain functions of a
// CameraView, with no renderer or scene. View builds the shared input: a 200 x 100 viewport whose
// corner is at (10, 20), which puts its centre at (110, 70) and exposes a conversion that forgets
// the offset. A screen point holds pixels in x and y and the depth in front of the camera in z.
CameraView View(bool orthographic, const glm::dvec3& position = {0, 0, 0}, const glm::dvec3& euler = {0, 0, 0}) {
  CameraView view;
  view.position = position;
  view.rotation = engine::QuatFromEuler(euler);
  view.pixelRect = {10, 20, 200, 100};  // a viewport inside a larger target
  view.orthographic = orthographic;
  view.orthographicSize = 2;
  view.fieldOfView = 50;
  return view;
}

TEST(CameraMath, ScreenPointsRoundTripAtADepth) {
  for (const bool orthographic : {false, true})
    for (const glm::dvec3 position : {glm::dvec3(0), glm::dvec3(50000, 50000, 50000)}) {
      // At 50000 neighbouring floats are about 0.004 apart, so the 1e-6 tolerance holds only if
      // the conversions stay in doubles.
      const CameraView view = View(orthographic, position, {10, 30, 5});
      // The centre, then points close to two opposite corners of the viewport, at depths from 0.5
      // to 900.
      for (const glm::dvec3 screen : {glm::dvec3(110, 70, 4), glm::dvec3(12, 118, 0.5), glm::dvec3(205, 22, 900)}) {
        const glm::dvec3 world = engine::ScreenToWorldPoint(view, screen);
        const glm::dvec3 back = engine::WorldToScreenPoint(view, world);
        EXPECT_NEAR(back.x, screen.x, 1e-6) << orthographic;
        EXPECT_NEAR(back.y, screen.y, 1e-6) << orthographic;
        EXPECT_NEAR(back.z, screen.z, 1e-6) << orthographic;
      }
    }
}

TEST(CameraMath, TheViewportCentreIsStraightAhead) {
  const CameraView view = View(false, {1, 2, 3}, {0, 90, 0});  // turned to look along +x
  const glm::dvec3 ahead = engine::ScreenToWorldPoint(view, {110, 70, 5});
  EXPECT_NEAR(glm::distance(ahead, glm::dvec3(6, 2, 3)), 0, 1e-9);
  const glm::dvec3 screen = engine::WorldToScreenPoint(view, {6, 2.5, 3});  // ahead and up
  EXPECT_NEAR(screen.x, 110, 1e-9);
  EXPECT_GT(screen.y, 70) << "y grows upwards from the bottom left";
  const glm::dvec3 right = engine::WorldToScreenPoint(view, {6, 2, 2});  // the camera's right is -z here
  EXPECT_GT(right.x, 110);
}

TEST(CameraMath, RaysLeaveFromTheNearPlaneThroughThePoint) {
  for (const bool orthographic : {false, true}) {
    const CameraView view = View(orthographic, {0, 1, -10}, {0, 0, 0});
    // Half way from the centre to the top right corner, so a perspective ray has to tilt both
    // ways.
    const engine::Ray ray = engine::ScreenPointToRay(view, {160, 95});
    EXPECT_NEAR(glm::length(ray.direction), 1, 1e-12);
    EXPECT_NEAR(engine::WorldToScreenPoint(view, ray.origin).z, view.nearClip, 1e-9);
    const glm::dvec3 further = engine::WorldToScreenPoint(view, ray.GetPoint(7));
    // A point further along the ray must still fall on the same pixel.
    EXPECT_NEAR(further.x, 160, 1e-6) << orthographic;
    EXPECT_NEAR(further.y, 95, 1e-6) << orthographic;
    if (orthographic) {
      // Orthographic rays are parallel: the pixel moves the origin, not the direction.
      EXPECT_NEAR(glm::distance(ray.direction, glm::dvec3(0, 0, 1)), 0, 1e-12);
    }
  }
}

TEST(CameraMath, PhysicalFieldOfViewFollowsTheLens) {
  // The angle is 2 x atan(sensor / (2 x focal length)): 2 x atan(24 / 100) is 26.99 degrees, and 2
  // x atan(24 / 24) is 90.
  EXPECT_NEAR(engine::PhysicalFieldOfView(50, 24), 26.99, 0.01);
  EXPECT_NEAR(engine::PhysicalFieldOfView(12, 24), 90, 0.01);
}

}  // namespace
}  // namespace velnari_test
