#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer_components.h"
#include "engine/ui/canvas.h"

namespace Velnari {

/// Records the camera on its own object. `Init` gives the camera an
/// off-screen target of the recorded size; from then on the camera draws
/// into it at every frame, and `GetEncodedPNG` returns what it drew last,
/// with straight alpha. `GetEncodedJPG` draws once now and hands the camera
/// back to the screen. The recorder owns both images; destroying it hands
/// the camera back to the screen too. Engine thread only.
class CameraRecorder : public engine::Component {
 public:
  using Bytes = std::vector<std::uint8_t>;

  int recordWidth = 0;
  int recordHeight = 0;
  std::shared_ptr<engine::RenderTexture> renderTexture;  // the camera's target, 24-bit depth
  std::shared_ptr<engine::Texture> virtualPhoto;         // the read-back copy, RGBA with mipmaps
  engine::Ref<engine::Camera> recordCamera;

  /// Takes its object's camera and makes it draw into a new target of
  /// `width` x `height` over white with alpha 0; again, with new images. A
  /// side below 1 or above the largest target the renderer allows, or no
  /// camera, logs an error and leaves the recorder uninitialised.
  void Init(int width, int height);
  /// PNG of the target as the camera left it at its last drawing, passed
  /// through "Velnari/ClearOrNot" when that shader exists. Nothing (and an
  /// error line) before `Init`.
  std::optional<Bytes> GetEncodedPNG();
  /// What `GetEncodedPNG` encodes, unencoded: RGBA, bottom row first, for
  /// a caller that encodes elsewhere. Nothing (and an error line) before
  /// `Init`.
  std::optional<Bytes> GetPixels();
  /// Draws the camera once now and returns JPG (quality 75); the camera then
  /// draws to the screen again. Nothing (and an error line) before `Init`.
  std::optional<Bytes> GetEncodedJPG();
  /// Its camera, with an opaque white background and, below the camera's
  /// object, a canvas it draws (one pixel a unit, reference resolution
  /// 0.01 x 0.01) holding one image element; the canvas is made on the
  /// first call and again only once it is gone. Nothing without a camera.
  engine::Camera* GetCurrentCamera();

  bool initialised() const { return renderTexture != nullptr; }

  void OnDestroy() override;

  static void Describe(engine::Describer<CameraRecorder>&) {}

 private:
  void Forget();
  void ReadBack();
  /// The canvas and its image below `camera`'s object.
  void BuildCanvas(engine::Camera& camera);

  engine::Ref<engine::Canvas> canvas_;
};

}  // namespace Velnari
