#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

/// A ray in world space; `direction` has length 1.
struct Ray {
  glm::dvec3 origin{0};
  glm::dvec3 direction{0, 0, 1};
  glm::dvec3 GetPoint(double distance) const { return origin + direction * distance; }
};

/// Everything a camera's projection depends on, in double precision. The
/// view looks along +z with y up (left-handed). `pixelRect` is the part of
/// the target it draws into: x, y from the bottom left, width, height.
struct CameraView {
  glm::dvec3 position{0};
  glm::dquat rotation{1, 0, 0, 0};
  glm::ivec4 pixelRect{0, 0, 1, 1};
  double fieldOfView = 60;  // vertical, degrees
  double nearClip = 0.3;
  double farClip = 1000;
  bool orthographic = false;
  double orthographicSize = 5;  // half the view's height in units

  double aspect() const { return pixelRect.w > 0 ? double(pixelRect.z) / double(pixelRect.w) : 1.0; }
};

/// The vertical field of view, in degrees, of a physical camera: a lens of
/// `focalLength` millimetres in front of a sensor `sensorHeight` millimetres high.
double PhysicalFieldOfView(double focalLength, double sensorHeight);

/// View space to clip space (OpenGL's -1 to 1 depth range).
glm::dmat4 ProjectionMatrix(const CameraView& view);
/// World space, taken relative to the camera's position, to view space: the
/// camera's inverse rotation only. Drawing subtracts the camera's position
/// from every pose in double precision first, so that poses far from the
/// origin keep their precision.
glm::dmat4 RotationOnlyViewMatrix(const CameraView& view);

/// Pixels of the target from its bottom left (x, y) and the distance in
/// front of the camera along its forward axis (z).
glm::dvec3 WorldToScreenPoint(const CameraView& view, const glm::dvec3& world);
/// The world point at pixel (x, y) and distance z in front of the camera.
glm::dvec3 ScreenToWorldPoint(const CameraView& view, const glm::dvec3& screen);
/// From the near plane through pixel (x, y), away from the camera.
Ray ScreenPointToRay(const CameraView& view, const glm::dvec2& screen);

}  // namespace engine
