/*
 * Lays out a tree of interface elements, has their graphics built, and finds which of them a point
 * touches. Refresh walks down from a root canvas, carrying a matrix, rectangle, clip box, alpha
 * and touch flag, and fills two lists in hierarchy order: draws for the renderer and nodes for
 * touches. Raycast reads those nodes backwards and computes no layout, so its answers are as old
 * as the last Refresh; RaycastUi therefore refreshes each canvas before asking it. Points go from
 * screen to view pixels through ScreenToView, then to an element's space through an inverse
 * matrix.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_components.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"

namespace engine {
namespace {

/// The bounding box (x0, y0, x1, y1) of `rect` carried by `matrix`.
glm::vec4 BoxOf(const glm::mat4& matrix, const UiRect& rect) {
  // The box starts inside out, so the first corner sets both ends. All four corners are carried
  // over, since under a rotation any of them can be the outermost.
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const glm::vec2& corner : {rect.min, rect.max(), glm::vec2(rect.min.x, rect.max().y), glm::vec2(rect.max().x, rect.min.y)}) {
    const glm::vec2 p(matrix * glm::vec4(corner, 0, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, hi};
}

// Boxes that don't meet give one whose low side lies above its high side: x 0 to 10 with 20 to 30
// gives 20 to 10. InBox then accepts no point and ClipMesh keeps no triangle, so it needs no
// special case.
glm::vec4 Intersect(const glm::vec4& a, const glm::vec4& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

bool InBox(const glm::vec4& box, const glm::vec2& p) { return p.x >= box.x && p.y >= box.y && p.x <= box.z && p.y <= box.w; }

}  // namespace

// A 1600 x 600 screen against 800 x 600 has logarithms 1 and 0: match 0 gives 2, match 1 gives 1
// and match 0.5 gives 2^0.5, about 1.41. Both screen sides must be above 0 for the logarithms to
// be finite; ScaleFor checks this first.
float MatchedScaleFactor(const glm::vec2& screen, const glm::vec2& reference, float matchWidthOrHeight) {
  const glm::vec2 ref = glm::max(reference, glm::vec2(1));
  const float log_width = std::log2(screen.x / ref.x);
  const float log_height = std::log2(screen.y / ref.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(log_width + (log_height - log_width) * match);
}

// An empty view or a constant factor of 0 or less falls back to 1, because rootRect divides by the
// result.
float CanvasScaler::ScaleFor(const glm::vec2& size) const {
  if (uiScaleMode == CanvasScaleMode::kScaleWithScreenSize) {
    if (size.x <= 0 || size.y <= 0) return 1;
    return MatchedScaleFactor(size, referenceResolution, matchWidthOrHeight);
  }
  return scaleFactor > 0 ? scaleFactor : 1;
}

// Canvas ----------------------------------------------------------------------

void Canvas::OnEnable() { RenderLists::Current().canvases.Add(*this); }
void Canvas::OnDisable() { RenderLists::Current().canvases.Remove(*this); }
// A canvas destroyed while still listed takes itself out, so the list is not left pointing at it.
// During shutdown there may be no current engine, and then there is no list to reach.
Canvas::~Canvas() {
  if (!EnabledList<Canvas>::Listed(*this)) return;
  if (Engine* engine = Engine::TryCurrent()) engine->Local<RenderLists>().canvases.Remove(*this);
}

// Refresh and Layout do nothing when either side of this size is 0, which is how a camera canvas
// without a camera stays undrawn.
glm::ivec2 Canvas::viewSize() const {
  if (world()) {
    const auto* own = object().GetComponent<RectTransform>();
    return own ? glm::ivec2(glm::round(own->sizeDelta)) : glm::ivec2(0);
  }
  if (renderMode == CanvasRenderMode::kScreenSpaceCamera) {
    const Camera* camera = worldCamera.get();
    if (!camera) return {0, 0};
    const glm::ivec4 rect = camera->pixelRect();
    return {rect.z, rect.w};
  }
  // With no renderer running, the configured screen size stands in, so layout still has a view to
  // fill.
  if (Renderer* renderer = Renderer::TryCurrent()) return renderer->screenSize();
  const auto& settings = Engine::Current().settings();
  return {settings.screen_width, settings.screen_height};
}

float Canvas::scaleFactor() const {
  if (world()) return 1;
  const auto* scaler = object().GetComponent<CanvasScaler>();
  return scaler && scaler->enabled() ? scaler->ScaleFor(glm::vec2(viewSize())) : 1.0f;
}

// A 1600 x 1200 view at scale 2 gives 800 x 600 units from (-400, -300). A world panel places its
// origin by its pivot instead: size (4, 2) with pivot (0, 0) starts at (0, 0).
UiRect Canvas::rootRect() const {
  if (world()) {
    const auto* own = object().GetComponent<RectTransform>();
    if (!own) return {};
    return {-own->pivot * own->sizeDelta, own->sizeDelta};
  }
  const glm::vec2 size = glm::vec2(viewSize()) / scaleFactor();
  return {-size * 0.5f, size};
}

// Any canvas component on an ancestor makes this one a part of it; whether that canvas is enabled
// is not asked here.
bool Canvas::isRootCanvas() const {
  for (const Object* o = object().parent(); o; o = o->parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

bool Canvas::onScreen() const {
  if (renderMode == CanvasRenderMode::kScreenSpaceOverlay) return true;
  if (world()) return worldCamera && !worldCamera->targetTexture;
  const Camera* camera = worldCamera.get();
  return camera && !camera->targetTexture;
}

glm::mat4 Canvas::CanvasToView() const {
  if (world()) return glm::mat4(1);  // a world canvas's view is its own space
  const glm::vec2 view(viewSize());
  const float scale = scaleFactor();
  // Scaling applies first, then the shift to the view's middle: at scale 2 in a 1600 x 1200 view,
  // (-400, -300) lands on (0, 0) and the origin on (800, 600).
  return glm::scale(glm::translate(glm::mat4(1), glm::vec3(view * 0.5f, 0)), glm::vec3(scale, scale, 1));
}

glm::mat4 Canvas::ElementToView(const Object& element) const {
  // The two poses are multiplied before the narrowing to mat4, so the canvas's own place in the
  // world cancels out first.
  return CanvasToView() * glm::mat4(transform().WorldToLocal() * element.transform().LocalToWorld());
}

glm::vec2 Canvas::ViewToLocal(const Object& element, const glm::vec2& point) const {
  return glm::vec2(glm::inverse(ElementToView(element)) * glm::vec4(point, 0, 1));
}

std::optional<glm::vec2> Canvas::ScreenToView(const glm::vec2& screen) const {
  if (renderMode == CanvasRenderMode::kScreenSpaceOverlay) return screen;
  const Camera* camera = worldCamera.get();
  if (!camera || camera->targetTexture) return std::nullopt;
  if (world()) {
    // Where the camera's ray meets the panel's plane (z = 0 in its space), in front of the camera.
    const Ray ray = camera->ScreenPointToRay(screen);
    // The ray is taken into the panel's space, its direction with w = 0 so that the panel's
    // position doesn't shift it. From z = -10 with direction z = 1, it meets the plane at 10
    // along. A ray parallel to the plane, or one that meets it at or behind its start, gives
    // nothing.
    const glm::dmat4 to_local = transform().WorldToLocal();
    const glm::dvec3 origin(to_local * glm::dvec4(ray.origin, 1));
    const glm::dvec3 direction(to_local * glm::dvec4(ray.direction, 0));
    if (std::fabs(direction.z) < 1e-12) return std::nullopt;
    const double along = -origin.z / direction.z;
    if (along <= 0) return std::nullopt;
    return glm::vec2(origin + direction * along);
  }
  // View pixels count from the camera's own corner: with a rectangle that starts at x = 800,
  // screen x 1000 becomes 200.
  const glm::ivec4 rect = camera->pixelRect();
  return screen - glm::vec2(rect.x, rect.y);
}

// Each draw carries its rectangle, alpha, matrix and clip, so a build can be repeated without
// another walk. The pointer to the clip is lent for the length of the call.
void RebuildStale(std::vector<CanvasDraw>& draws, bool snapToPixels) {
  for (const CanvasDraw& d : draws)
    if (d.graphic->BuiltStale()) d.graphic->Build(d.rect, d.alpha, {d.model, d.clipped ? &d.clip : nullptr, snapToPixels});
}

const std::vector<CanvasDraw>& Canvas::Refresh() {
  // Both lists are emptied before the early return, so a canvas that has lost its view or become
  // part of another leaves no old elements to touch. The returned reference is to this list, which
  // the next Refresh overwrites.
  draws_.clear();
  nodes_.clear();
  const glm::ivec2 view = viewSize();
  if (!isRootCanvas() || view.x <= 0 || view.y <= 0) return draws_;
  Walk(object(), CanvasToView(), rootRect(), false, glm::vec4(0), 1, true, true);
  // This waits until the whole walk is done, because a later graphic can make an earlier build
  // stale.
  RebuildStale(draws_, pixelPerfect);
  return draws_;
}

// With `build` false the walk adds no draws or nodes, so those of the last Refresh stay as they
// were.
void Canvas::Layout() {
  if (!isRootCanvas() || viewSize().x <= 0 || viewSize().y <= 0) return;
  Walk(object(), CanvasToView(), rootRect(), false, glm::vec4(0), 1, true, false);
}

// The order matters: the element's graphic is built with the clip from above, then its own mask
// narrows that clip, then its children are arranged, placed and walked. Clip, alpha and touch flag
// are passed by value, so a change reaches this element's subtree and not its siblings.
void Canvas::Walk(Object& o, const glm::mat4& matrix, const UiRect& rect, bool clipped, glm::vec4 clip, float alpha,
                  bool blocks, bool build) {
  // A canvas is walked several times a frame, over every element of every
  // list however long: one pass over the components, making no lists, and
  // laying out reads only the layout groups.
  Graphic* graphic = nullptr;
  const Mask* mask = nullptr;
  if (build) {
    bool mask_seen = false;
    for (const std::unique_ptr<Component>& component : o.components()) {
      Component* c = component.get();
      if (!c->alive()) continue;
      // A group counts for the graphic on its own object too, since building waits until this loop
      // ends. Alphas multiply, so 0.5 under 0.5 shows at 0.25, and once one group refuses touches
      // no group below can allow them again.
      if (const auto* group = dynamic_cast<const CanvasGroup*>(c); group && group->enabled()) {
        alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        blocks = blocks && group->blocksRaycasts;
      }
      // The first enabled graphic is taken, so a disabled one ahead of it doesn't stand in its
      // way.
      if (auto* g = dynamic_cast<Graphic*>(c); g && !graphic && g->enabled()) graphic = g;
      if (const auto* m = dynamic_cast<const Mask*>(c); m && !mask_seen) {
        mask_seen = true;  // the first mask decides, enabled or not
        if (m->enabled()) mask = m;
      }
    }
  }
  if (graphic) {
    const Graphic::Placement placement{matrix, clipped ? &clip : nullptr, pixelPerfect};
    if ((!mask || mask->showMaskGraphic) && graphic->Build(rect, alpha, placement)) {
      draws_.push_back({graphic, matrix, rect, alpha, clipped, clip});
    }
    // The node is added even when nothing was built, so a fully transparent graphic or a hidden
    // mask graphic can still take touches.
    nodes_.push_back({Ref<Graphic>(graphic), glm::inverse(matrix), rect, clipped, clip, blocks && graphic->raycastTarget});
  }
  if (mask) {
    // Masks cut to an upright box in view pixels: a square mask of 100 turned by 45 degrees lets
    // through a box about 141 wide.
    const glm::vec4 box = BoxOf(matrix, rect);
    clip = clipped ? Intersect(clip, box) : box;
    clipped = true;
  }
  // Arranging comes before the loop below, which reads the children's rect transforms. It runs in
  // both kinds of walk.
  for (const std::unique_ptr<Component>& component : o.components())
    if (component->alive())
      if (auto* group = dynamic_cast<LayoutGroup*>(component.get()); group && group->enabled()) group->Arrange(rect);

  for (std::size_t i = 0; i < o.childCount(); ++i) {
    Object& child = o.child(i);
    if (!child.activeSelf()) continue;
    // Fitting comes before the placement below, which reads the child's size. A child without a
    // rect transform takes over its parent's rectangle.
    if (auto* fitter = child.GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) fitter->Fit();
    UiRect child_rect = rect;
    if (auto* rt = child.GetComponent<RectTransform>()) {
      const RectPlacement placed = PlaceRect(rect, rt->anchorMin, rt->anchorMax, rt->anchoredPosition, rt->sizeDelta, rt->pivot);
      // The position is written only when x or y changed, and z is kept, since layout decides
      // nothing about depth.
      const glm::dvec3& now = child.transform().localPosition();
      if (now.x != placed.localPosition.x || now.y != placed.localPosition.y)
        child.transform().SetLocalPosition({placed.localPosition.x, placed.localPosition.y, now.z});
      child_rect = placed.rect;
    }
    // The local matrix is read after the new position is set, so the child is drawn where it was
    // just placed.
    Walk(child, matrix * glm::mat4(child.transform().LocalMatrix()), child_rect, clipped, clip, alpha, blocks, build);
  }
}

std::vector<UiHit> Canvas::Raycast(const glm::vec2& point) const {
  std::vector<UiHit> hits;
  // Later nodes draw over earlier ones, so going backwards yields the topmost first. Every hit is
  // gathered, and elements that don't take touches are passed over without hiding those beneath.
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    const Node& node = *it;
    Graphic* graphic = node.graphic.get();
    if (!graphic || !node.blocks || (node.clipped && !InBox(node.clip, point))) continue;
    const glm::vec2 local(node.toLocal * glm::vec4(point, 0, 1));
    if (!node.rect.Contains(local) || !graphic->HitsAt(local, node.rect)) continue;
    hits.push_back({Ref<Object>(&graphic->object()), graphic, const_cast<Canvas*>(this), local});
  }
  return hits;
}

std::optional<glm::vec2> ScreenPointToLocalPoint(const RectTransform& element, const glm::vec2& screen) {
  const Canvas* canvas = element.canvas();
  if (!canvas) return std::nullopt;
  const std::optional<glm::vec2> view = canvas->ScreenToView(screen);
  if (!view) return std::nullopt;
  return canvas->ViewToLocal(element.object(), *view);
}

// Masks, groups and elements lying on top are not considered, unlike in Raycast.
bool RectangleContainsScreenPoint(const RectTransform& element, const glm::vec2& screen) {
  const std::optional<glm::vec2> local = ScreenPointToLocalPoint(element, screen);
  return local && element.rect().Contains(*local);
}

std::vector<Canvas*> ScreenCanvasesTopFirst() {
  std::vector<Canvas*> overlays, cameras, worlds;
  for (Canvas* canvas : RenderLists::Current().canvases.items()) {
    // For camera and world canvases onScreen also ensures that `worldCamera` is set, which the
    // comparisons below rely on.
    if (!canvas->isRootCanvas() || !canvas->onScreen()) continue;
    if (canvas->renderMode == CanvasRenderMode::kScreenSpaceOverlay)
      overlays.push_back(canvas);
    else
      (canvas->renderMode == CanvasRenderMode::kWorldSpace ? worlds : cameras).push_back(canvas);
  }
  // Later-enabled first among equals: reverse, then a stable sort.
  std::reverse(overlays.begin(), overlays.end());
  std::reverse(cameras.begin(), cameras.end());
  std::stable_sort(overlays.begin(), overlays.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
  std::stable_sort(cameras.begin(), cameras.end(), [](Canvas* a, Canvas* b) {
    if (a->worldCamera->depth != b->worldCamera->depth) return a->worldCamera->depth > b->worldCamera->depth;
    return a->sortingOrder > b->sortingOrder;
  });
  overlays.insert(overlays.end(), cameras.begin(), cameras.end());
  // World panels last, the nearest to their camera first.
  std::reverse(worlds.begin(), worlds.end());
  // Distance is measured to the panel's origin, not its nearest edge, and `sortingOrder` plays no
  // part here.
  std::stable_sort(worlds.begin(), worlds.end(), [](Canvas* a, Canvas* b) {
    const auto distance = [](Canvas* c) { return glm::length(c->transform().position() - c->worldCamera->transform().position()); };
    return distance(a) < distance(b);
  });
  overlays.insert(overlays.end(), worlds.begin(), worlds.end());
  return overlays;
}

std::vector<UiHit> RaycastUi(const glm::vec2& screen, Canvas* only) {
  if (only) {
    // A disabled canvas gives no hits, and neither does one below another canvas, since its
    // Refresh leaves no nodes.
    if (!only->isActiveAndEnabled()) return {};
    const glm::vec2 point = only->onScreen() ? only->ScreenToView(screen).value_or(screen) : screen;
    only->Refresh();
    return only->Raycast(point);
  }
  std::vector<UiHit> hits;
  for (Canvas* canvas : ScreenCanvasesTopFirst()) {
    const std::optional<glm::vec2> point = canvas->ScreenToView(screen);
    if (!point) continue;
    canvas->Refresh();
    std::vector<UiHit> more = canvas->Raycast(*point);
    // Canvases come topmost first and so do the hits within each, so appending keeps the whole
    // list in that order.
    hits.insert(hits.end(), more.begin(), more.end());
  }
  return hits;
}

}  // namespace engine
