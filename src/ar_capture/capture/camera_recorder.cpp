/*
 * Points a camera at an off-screen target, reads the target back into a second texture and encodes
 * that copy as PNG or JPG. Init creates both images together, and their presence is what the
 * capture calls check before they touch the renderer. The PNG path takes whatever the target
 * already holds and converts its alpha on the way, while the JPG path draws a fresh picture first
 * and skips that conversion. Forget undoes Init, and runs both before a new Init and on
 * destruction.
 */
#include "ar_capture/capture/camera_recorder.h"

#include <fmt/format.h>

#include "ar_capture/capture/capture_texts.h"
#include "engine/assets/material.h"
#include "engine/core/object.h"
#include "engine/render/image_encoder.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "foundation/framework/log.h"

namespace Velnari {
namespace {

constexpr const char* kStraightAlphaShader = "Velnari/ClearOrNot";
constexpr glm::vec4 kRecordBackground{1, 1, 1, 0};
constexpr glm::vec4 kOpaqueWhite{1, 1, 1, 1};
constexpr glm::vec2 kCanvasReference{0.01f, 0.01f};
constexpr const char* kCanvasName = "Canvas";
constexpr const char* kImageName = "Image";

}  // namespace

void CameraRecorder::Init(int width, int height) {
  // Dropping the earlier state before the checks means that a failed Init leaves the recorder
  // uninitialised, not still holding the images of the previous size.
  Forget();
  engine::Renderer* renderer = engine::Renderer::TryCurrent();
  if (!renderer) {
    DIradi::Log::Error(CaptureTexts::kRecorderNoRenderer);
    return;
  }
  const int largest = renderer->maxTargetSize();
  // Both limits are inclusive: with a largest side of 4096, 4096 x 1 passes, while 0 x 450 and
  // 4097 x 450 are refused.
  if (width < 1 || height < 1 || width > largest || height > largest) {
    DIradi::Log::Error(fmt::format(CaptureTexts::kRecorderBadSize, width, height, largest));
    return;
  }
  auto* camera = object().GetComponent<engine::Camera>();
  if (!camera) {
    DIradi::Log::Error(fmt::format(CaptureTexts::kRecorderNoCamera, object().name()));
    return;
  }
  // Nothing is assigned until every check has passed, so initialised() implies that both images
  // and the sizes are set.
  recordWidth = width;
  recordHeight = height;
  renderTexture = std::make_shared<engine::RenderTexture>(object().name() + " record", width, height);
  virtualPhoto = std::make_shared<engine::Texture>(object().name() + " photo", width, height);
  recordCamera = engine::Ref<engine::Camera>(camera);
  camera->targetTexture = renderTexture;
  camera->backgroundColor = kRecordBackground;
}

void CameraRecorder::ReadBack() {
  engine::Renderer& renderer = engine::Renderer::Current();
  virtualPhoto->SetPixels(recordWidth, recordHeight,
                          renderer.ReadPixels(renderTexture.get(), {0, 0, recordWidth, recordHeight}));
}

std::optional<CameraRecorder::Bytes> CameraRecorder::GetEncodedPNG() {
  // GetPixels is called for its effect on virtualPhoto; the bytes it returns are dropped and the
  // texture it has just filled is encoded.
  if (!GetPixels()) return std::nullopt;
  return engine::EncodePNG(*virtualPhoto, engine::PngSpeed::kFast);
}

std::optional<CameraRecorder::Bytes> CameraRecorder::GetPixels() {
  if (!initialised()) {
    DIradi::Log::Error(CaptureTexts::kRecorderNotInitialised);
    return std::nullopt;
  }
  engine::Renderer& renderer = engine::Renderer::Current();
  if (renderer.HasShader(kStraightAlphaShader)) {
    engine::Material pass("straight alpha", kStraightAlphaShader);
    // The pass takes out the colour the camera cleared to.
    const engine::Camera* camera = recordCamera.get();
    // The colour is read from the camera at this moment because GetCurrentCamera may have replaced
    // the transparent white of Init with opaque white. The constant serves only when the camera is
    // gone.
    pass.SetColor("_Color", camera ? camera->backgroundColor : kRecordBackground);
    renderer.Blit(*renderTexture, *renderTexture, pass);
  }
  ReadBack();
  return virtualPhoto->pixels();
}

std::optional<CameraRecorder::Bytes> CameraRecorder::GetEncodedJPG() {
  if (!initialised()) {
    DIradi::Log::Error(CaptureTexts::kRecorderNotInitialised);
    return std::nullopt;
  }
  engine::Camera* camera = recordCamera.get();
  if (camera) {
    // An earlier call leaves the camera without a target, so it is attached again before each
    // drawing. If the camera no longer exists, the last content of the target is encoded.
    camera->targetTexture = renderTexture;
    camera->Render();
  }
  ReadBack();
  if (camera) camera->targetTexture = nullptr;  // the camera draws to the screen again
  return engine::EncodeJPG(*virtualPhoto, engine::kDefaultJpgQuality);
}

engine::Camera* CameraRecorder::GetCurrentCamera() {
  // Works before Init too, by looking up the camera on this object.
  engine::Camera* camera = recordCamera ? recordCamera.get() : object().GetComponent<engine::Camera>();
  if (!camera) return nullptr;
  camera->backgroundColor = kOpaqueWhite;
  if (!canvas_) BuildCanvas(*camera);
  return camera;
}

void CameraRecorder::BuildCanvas(engine::Camera& camera) {
  engine::Object& holder = camera.object().AddChild(engine::Object::CreateDetached(kCanvasName));
  auto& canvas = holder.AddComponent<engine::Canvas>();
  canvas.renderMode = engine::CanvasRenderMode::kScreenSpaceCamera;
  canvas.worldCamera = &camera;
  auto& scaler = holder.AddComponent<engine::CanvasScaler>();
  scaler.uiScaleMode = engine::CanvasScaleMode::kConstantPixelSize;
  scaler.referenceResolution = kCanvasReference;
  engine::Object& element = holder.AddChild(engine::Object::CreateDetached(kImageName));
  element.AddComponent<engine::RectTransform>();
  element.AddComponent<engine::Image>();
  canvas_ = &canvas;
}

void CameraRecorder::Forget() {
  // The target is cleared only if it is still this recorder's own, so one assigned by other code
  // survives a new Init. The comparison has to come before renderTexture is reset.
  if (engine::Camera* camera = recordCamera.get(); camera && camera->targetTexture == renderTexture)
    camera->targetTexture = nullptr;
  recordCamera.reset();
  renderTexture.reset();
  virtualPhoto.reset();
  recordWidth = recordHeight = 0;
}

void CameraRecorder::OnDestroy() {
  // Unlike Forget, this clears the target whoever set it.
  if (engine::Camera* camera = recordCamera.get()) camera->targetTexture = nullptr;
  Forget();
}

}  // namespace Velnari
