#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/render/render_lists.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Camera;
class Graphic;

enum class CanvasRenderMode {
  kScreenSpaceOverlay = 0,  // over every camera of the screen
  kScreenSpaceCamera = 1,   // in `worldCamera`'s pass, over its view: the screen's or its target's
  kWorldSpace = 2,          // a flat panel in the scene, drawn by every camera that draws its layer
};

enum class CanvasScaleMode {
  kConstantPixelSize = 0,   // `scaleFactor` pixels a canvas unit, whatever the screen
  kScaleWithScreenSize = 1,  // the reference resolution fitted to the screen
};

/// The pixels a canvas unit for `kScaleWithScreenSize`: the screen against
/// the reference resolution, width (match 0) or height (match 1) or in
/// between, blended in powers of two so that halving one side and doubling
/// the other meet at 1.
float MatchedScaleFactor(const glm::vec2& screen, const glm::vec2& reference, float matchWidthOrHeight);

/// Sets how many pixels a unit of its canvas covers: a constant
/// `scaleFactor`, or the reference resolution fitted to the canvas's view.
/// A reference side of 0 or less counts as 1.
class CanvasScaler : public Component {
 public:
  CanvasScaleMode uiScaleMode = CanvasScaleMode::kConstantPixelSize;
  float scaleFactor = 1;
  glm::vec2 referenceResolution{800, 600};
  float matchWidthOrHeight = 0;
  float referencePixelsPerUnit = 100;

  /// The pixels a unit for a view of `size` pixels.
  float ScaleFor(const glm::vec2& size) const;

  static void Describe(Describer<CanvasScaler>& d) {
    d.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
  }
};

/// One graphic ready to draw: its triangles (already cut to the masks
/// above it) map to the canvas's view pixels through `model`. It was built
/// for `rect` with the groups' `alpha` above it, cut to `clip` when
/// `clipped`.
struct CanvasDraw {
  Graphic* graphic;
  glm::mat4 model;
  UiRect rect;
  float alpha = 1;
  bool clipped = false;
  glm::vec4 clip{0};
};

/// Builds again each of `draws` whose build went stale while later ones
/// were built (a text laid out before a later text grew or emptied the
/// glyph atlas they share), so that none draws stale.
void RebuildStale(std::vector<CanvasDraw>& draws, bool snapToPixels);

/// What a touch hit on a canvas, topmost first.
struct UiHit {
  Ref<Object> object;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  glm::vec2 localPoint{0, 0};  // in the graphic's rectangle space
};

/// The root of an interface: the elements below it (objects with rect
/// transforms and graphics) lay out in its rectangle, which covers its
/// view: the screen for an overlay, the camera's rectangle of its target
/// for a camera canvas. The rectangle is the view's size over the scale
/// factor (its CanvasScaler's, or 1), centred on the canvas's origin.
/// Overlay canvases draw after every camera of the screen; camera canvases
/// at the end of their camera's pass, into its target when it has one. A
/// world canvas is a panel in the scene: its rectangle is its own rect
/// transform's, in the units of its object's pose, drawn at the end of the
/// pass of each camera whose culling mask has its layer, and touched
/// through `worldCamera` (a ray from it onto the panel).
/// Among canvases of one place, lower `sortingOrder` first, then the order
/// in which they were enabled. A canvas below another canvas is part of it.
/// With `pixelPerfect`, the corners of unrotated elements land on whole
/// pixels, so sprites stay crisp at any scale factor.
class Canvas : public Component {
 public:
  ~Canvas() override;
  CanvasRenderMode renderMode = CanvasRenderMode::kScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  int sortingOrder = 0;
  bool pixelPerfect = false;

  /// The size in pixels of what it covers; (0, 0) for a camera canvas
  /// without a camera; for a world canvas its rectangle's size.
  glm::ivec2 viewSize() const;
  float scaleFactor() const;
  /// Its own rectangle, in canvas units, centred on its origin.
  UiRect rootRect() const;
  /// Whether this canvas is a root (no canvas above it).
  bool isRootCanvas() const;
  /// Whether it shows on the screen (an overlay, or its camera's target is
  /// the screen).
  bool onScreen() const;

  /// Lays out every element below it, builds what each graphic draws and
  /// returns the draws in hierarchy order. Runs before touches are tested
  /// and before drawing.
  const std::vector<CanvasDraw>& Refresh();
  /// Lays out every element below it, and no more: for code that reads
  /// positions between frames.
  void Layout();
  /// The elements hit at `point` (pixels of the canvas's view from its
  /// bottom left), topmost first, as the last Refresh laid them out.
  std::vector<UiHit> Raycast(const glm::vec2& point) const;
  /// A screen point in this canvas's view pixels (for a world canvas, its
  /// own space, where the ray from its camera meets it); nothing when the
  /// canvas does not show on the screen there.
  std::optional<glm::vec2> ScreenToView(const glm::vec2& screen) const;
  /// A point of the view in `element`'s rectangle space, through the
  /// element's pose as it stands.
  glm::vec2 ViewToLocal(const Object& element, const glm::vec2& point) const;
  /// The matrix from `element`'s space to the view's pixels.
  glm::mat4 ElementToView(const Object& element) const;

  static void Describe(Describer<Canvas>& d) {
    d.Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("pixelPerfect", &Canvas::pixelPerfect);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class EnabledList<Canvas>;
  struct Node {
    Ref<Graphic> graphic;  // a raycast may come after it is gone
    glm::mat4 toLocal;  // view pixels to the graphic's space
    UiRect rect;
    bool clipped;
    glm::vec4 clip;
    bool blocks;  // takes touches
  };
  void Walk(Object& object, const glm::mat4& matrix, const UiRect& rect, bool clipped, glm::vec4 clip, float alpha,
            bool blocks, bool build);
  glm::mat4 CanvasToView() const;
  bool world() const { return renderMode == CanvasRenderMode::kWorldSpace; }

  std::vector<CanvasDraw> draws_;
  std::vector<Node> nodes_;
  std::size_t listSlot_ = EnabledList<Canvas>::kNotListed;
};

/// A screen point in `element`'s rectangle space, through the canvas it
/// lies under; nothing outside every canvas or for a canvas that does not
/// show on the screen.
std::optional<glm::vec2> ScreenPointToLocalPoint(const RectTransform& element, const glm::vec2& screen);
/// Whether a screen point falls inside `element`'s rectangle.
bool RectangleContainsScreenPoint(const RectTransform& element, const glm::vec2& screen);

/// The root canvases enabled in the loaded scenes that show on the screen,
/// topmost first: overlays by `sortingOrder`, then camera canvases by their
/// camera's depth, then world panels, the nearest to their camera first.
std::vector<Canvas*> ScreenCanvasesTopFirst();
/// What a screen point hits over all canvases on the screen, or, with
/// `only`, on that canvas alone (whose view pixels the point then is when it
/// draws into a render target), topmost first.
std::vector<UiHit> RaycastUi(const glm::vec2& screen, Canvas* only = nullptr);

}  // namespace engine
