/*
 * Converts points between world space, view space and target pixels for one CameraView.
 * WorldToScreenPoint undoes the camera's pose, applies ProjectionMatrix and divides by w. The way
 * back runs through PixelToNdc and NdcToView, which work from the view's extents instead of
 * inverting that matrix, so a change to the projection must be made in both places.
 */
#include "engine/render/camera_math.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

/// Pixel to normalised device coordinates (-1 to 1 across the rect).
glm::dvec2 PixelToNdc(const CameraView& view, const glm::dvec2& pixel) {
  // In a rect starting at x 100 and 200 wide, pixel 150 gives 50 / 200 * 2 - 1 = -0.5.
  return {(pixel.x - view.pixelRect.x) / view.pixelRect.z * 2.0 - 1.0,
          (pixel.y - view.pixelRect.y) / view.pixelRect.w * 2.0 - 1.0};
}

/// The view-space point at normalised (x, y) and view depth z.
glm::dvec3 NdcToView(const CameraView& view, const glm::dvec2& ndc, double depth) {
  if (view.orthographic) {
    const double half_height = view.orthographicSize;
    return {ndc.x * half_height * view.aspect(), ndc.y * half_height, depth};
  }
  // The visible half height grows with depth: at 90 degrees and depth 10 the top edge lies at y =
  // 10.
  const double tan_half = std::tan(glm::radians(view.fieldOfView) * 0.5);
  return {ndc.x * tan_half * view.aspect() * depth, ndc.y * tan_half * depth, depth};
}

}  // namespace

double PhysicalFieldOfView(double focalLength, double sensorHeight) {
  if (focalLength <= 0) return 60;
  return glm::degrees(2.0 * std::atan(sensorHeight / (2.0 * focalLength)));
}

glm::dmat4 ProjectionMatrix(const CameraView& view) {
  const double aspect = view.aspect();
  if (view.orthographic) {
    const double h = view.orthographicSize, w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, view.nearClip, view.farClip);
  }
  return glm::perspectiveLH_NO(glm::radians(view.fieldOfView), aspect, view.nearClip, view.farClip);
}

glm::dmat4 RotationOnlyViewMatrix(const CameraView& view) {
  // The conjugate is the inverse only for a unit quaternion, hence the normalising.
  return glm::mat4_cast(glm::conjugate(glm::normalize(view.rotation)));
}

glm::dvec3 WorldToScreenPoint(const CameraView& view, const glm::dvec3& world) {
  const glm::dvec3 v = glm::conjugate(view.rotation) * (world - view.position);
  const glm::dvec4 clip = ProjectionMatrix(view) * glm::dvec4(v, 1);
  // In perspective w is the view depth, so a point level with the camera would divide by zero. One
  // behind keeps its negative w and lands mirrored; only its negative z tells.
  const double w = std::abs(clip.w) > 1e-300 ? clip.w : 1e-300;
  const glm::dvec2 ndc = glm::dvec2(clip) / w;
  return {view.pixelRect.x + (ndc.x + 1) * 0.5 * view.pixelRect.z,
          view.pixelRect.y + (ndc.y + 1) * 0.5 * view.pixelRect.w, v.z};
}

glm::dvec3 ScreenToWorldPoint(const CameraView& view, const glm::dvec3& screen) {
  const glm::dvec3 v = NdcToView(view, PixelToNdc(view, glm::dvec2(screen)), screen.z);
  return view.position + view.rotation * v;
}

Ray ScreenPointToRay(const CameraView& view, const glm::dvec2& screen) {
  const glm::dvec2 ndc = PixelToNdc(view, screen);
  // Taking two depths on one pixel serves both projections: in orthographic, x and y cancel and
  // the direction is the forward axis.
  const glm::dvec3 near_point = NdcToView(view, ndc, view.nearClip);
  const glm::dvec3 far_point = NdcToView(view, ndc, view.farClip);
  Ray ray;
  ray.origin = view.position + view.rotation * near_point;
  ray.direction = glm::normalize(view.rotation * (far_point - near_point));
  return ray;
}

}  // namespace engine
