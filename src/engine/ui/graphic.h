#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/assets/texture.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"

namespace engine {

/// One corner of the triangles a graphic draws: a point of its rectangle's
/// space, a texture coordinate and a colour.
struct UiVertex {
  glm::vec2 position;
  glm::vec2 uv;
  glm::vec4 color;
};

/// The triangles a graphic fills in: vertices and three indices a triangle.
/// Each triangle shows the texture of a slot: `slot` when it was added
/// (0, the graphic's main texture, unless the graphic draws from several,
/// as a text does from the pages of its glyph atlas).
struct UiMeshBuilder {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<int> slots;  // one a triangle
  int slot = 0;

  std::uint32_t Add(const UiVertex& v) {
    vertices.push_back(v);
    return static_cast<std::uint32_t>(vertices.size() - 1);
  }
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.insert(indices.end(), {a, b, c});
    slots.push_back(slot);
  }
  void Clear() {
    vertices.clear();
    indices.clear();
    slots.clear();
    slot = 0;
  }
  /// An axis-aligned quad from `min` to `max` showing `uvMin` to `uvMax`.
  void Quad(const glm::vec2& min, const glm::vec2& max, const glm::vec2& uvMin, const glm::vec2& uvMax,
            const glm::vec4& color);
};

/// Cuts the triangles of `mesh` (in a space `toView` maps to pixels) to the
/// box `clip` (x0, y0, x1, y1 in those pixels), texture coordinates and
/// colours following. Exact for any pose, and drawn with no scissor.
void ClipMesh(UiMeshBuilder& mesh, const glm::mat4& toView, const glm::vec4& clip);

/// The base of everything a canvas draws: it fills a mesh of triangles in
/// its rectangle's space with a texture (`mainTexture`, white for none) and
/// a colour, drawn with `material` (its shader and properties; `UI/Default`
/// when none is given) in hierarchy order. A new kind of element (a text)
/// is a subclass that fills its own triangles and names its texture, or
/// the texture of each slot its triangles use: each slot is one draw.
/// `color` is authored; `tint` is what a button's state lays over it.
/// With `raycastTarget` it takes touches inside its rectangle.
class Graphic : public Component {
 public:
  static constexpr const char* kDefaultShader = "UI/Default";

  glm::vec4 color{1, 1, 1, 1};
  bool raycastTarget = true;
  std::shared_ptr<Material> material;
  glm::vec4 tint{1, 1, 1, 1};

  virtual std::shared_ptr<Texture> mainTexture() const { return nullptr; }
  /// The texture of the triangles of `slot`: the main texture for slot 0.
  virtual std::shared_ptr<Texture> SlotTexture(int slot) const { return slot == 0 ? mainTexture() : nullptr; }
  /// Fills the triangles for `rect` with `color` (the graphic's colour,
  /// tint and the alpha of the groups above it).
  virtual void PopulateMesh(UiMeshBuilder& mesh, const UiRect& rect, const glm::vec4& color) const;
  /// Whether a touch at `local` (inside `rect`) hits what is drawn there.
  virtual bool HitsAt(const glm::vec2& /*local*/, const UiRect& /*rect*/) const { return true; }

  /// How Build places the triangles in the view's pixels.
  struct Placement {
    glm::mat4 toView;          // the graphic's space to the view's pixels
    const glm::vec4* clip;     // x0, y0, x1, y1 in those pixels, or none
    bool snapToPixels;         // corners of an unrotated graphic on whole pixels
    /// Whether the graphic lies unrotated and unsheared in the view, its
    /// axes along the pixels' (mirrored or not): only then can its points be
    /// put on whole pixels.
    bool upright() const { return toView[0][1] == 0 && toView[1][0] == 0 && toView[0][0] != 0 && toView[1][1] != 0; }
  };
  /// Makes the mesh and materials to draw for `rect` with the groups' alpha
  /// above it; false when nothing would show.
  bool Build(const UiRect& rect, float groupAlpha, const Placement& placement);
  /// Whether what the last Build made no longer holds, though nothing the
  /// canvas knows of changed (a text whose atlas moved on since): the canvas
  /// builds it again before drawing.
  virtual bool BuiltStale() const { return false; }
  /// What the last Build made, for the renderer: one mesh, whose sub-mesh
  /// i draws with material i.
  Mesh& drawMesh() { return *mesh_; }
  std::size_t drawCount() const { return mesh_->subMeshes.size(); }
  Material& drawMaterial(std::size_t i) { return *materials_.at(i); }
  /// The renderer's own GPU state for this graphic.
  std::unique_ptr<GpuResource> gpu;

 protected:
  /// Called by Build before PopulateMesh with where the triangles go: a
  /// graphic that depends on its size in pixels (a text) gets ready here.
  virtual void Prepare(const UiRect& /*rect*/, const Placement& /*placement*/) {}

  template <class T>
  static void DescribeGraphic(Describer<T>& d) {
    d.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget).Field("material", &Graphic::material);
  }

 private:
  std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>("interface element");
  std::vector<std::shared_ptr<Material>> materials_;
  UiMeshBuilder scratch_;
};

/// One axis of a nine-slice: the four edges of its three bands in the
/// rectangle, and each band's texture coordinates (from, to).
struct SliceAxis {
  std::array<float, 4> at;
  std::array<glm::vec2, 3> uv;
};

enum class ImageType { kSimple = 0, kSliced = 1, kFilled = 2 };
enum class FillMethod { kHorizontal = 0, kVertical = 1, kRadial360 = 2 };

/// A sprite drawn in the rectangle: whole (`kSimple`, or keeping the
/// sprite's proportions with `preserveAspect`), nine-sliced by the sprite's
/// border (`kSliced`: the corners keep their size, the edges and centre
/// stretch; borders wider than the rectangle shrink to fit), or filled to
/// `fillAmount` (0 to 1) across, up, or round from `fillOrigin` (for
/// radial: 0 bottom, 1 right, 2 top, 3 left; for the others 0 is the
/// left or bottom end). Without a sprite it is a plain quad of its colour.
/// With `alphaHitTestMinimumThreshold` above 0 a touch hits only where the
/// sprite's alpha is at least that much.
class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::kSimple;
  bool preserveAspect = false;
  bool fillCenter = true;
  FillMethod fillMethod = FillMethod::kRadial360;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  /// Sprite pixels a canvas unit of border: 2 draws the borders half as wide.
  float pixelsPerUnitMultiplier = 1;
  float alphaHitTestMinimumThreshold = 0;

  std::shared_ptr<Texture> mainTexture() const override { return sprite ? sprite->texture : nullptr; }
  void PopulateMesh(UiMeshBuilder& mesh, const UiRect& rect, const glm::vec4& color) const override;
  bool HitsAt(const glm::vec2& local, const UiRect& rect) const override;
  /// The sprite's alpha (0 to 1) shown at `local`, or nothing where no
  /// sprite pixel is drawn.
  float AlphaAt(const glm::vec2& local, const UiRect& rect) const;

  static void Describe(Describer<Image>& d) { DescribeImage(d); }
  template <class T>
  static void DescribeImage(Describer<T>& d) {
    DescribeGraphic(d);
    d.Field("sprite", &Image::sprite)
        // "type" names the component in scene files and bundles.
        .Field("imageType", &Image::type)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillCenter", &Image::fillCenter)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .Field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold);
  }

 private:
  UiRect DrawnRect(const UiRect& rect) const;
  /// The nine-slice of the sprite along axis 0 (x) or 1 (y) of `drawn`.
  SliceAxis SliceOf(int axis, const UiRect& drawn) const;
  mutable bool warned_unreadable_ = false;
};

/// A texture (a render target too) drawn in the rectangle, showing the part
/// `uvRect` names (x, y, width, height in texture fractions; a negative
/// width or height mirrors: (0, 1, 1, -1) is upside down).
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  glm::vec4 uvRect{0, 0, 1, 1};

  std::shared_ptr<Texture> mainTexture() const override { return texture; }
  void PopulateMesh(UiMeshBuilder& mesh, const UiRect& rect, const glm::vec4& color) const override;

  static void Describe(Describer<RawImage>& d) {
    DescribeGraphic(d);
    d.Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);
  }
};

/// Clips what lies below its object to the object's rectangle (on screen,
/// the rectangle's bounding box), for drawing and for touches alike. The
/// object's own graphic shows only with `showMaskGraphic`.
class Mask : public Component {
 public:
  bool showMaskGraphic = true;
  static void Describe(Describer<Mask>& d) { d.Field("showMaskGraphic", &Mask::showMaskGraphic); }
};

/// Fades its object and everything below it by `alpha` (0 to 1), and can
/// stop touches to them (`blocksRaycasts`) or their widgets
/// (`interactable`).
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  static void Describe(Describer<CanvasGroup>& d) {
    d.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  }
};

/// Whether `object` and its parents up to the canvas let their widgets
/// take touches (no CanvasGroup above it says no).
bool GroupsAllowInteraction(const Object& object);

}  // namespace engine
