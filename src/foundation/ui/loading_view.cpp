/*
 * Turns two rings in opposite directions while the view is enabled. Awake finds them, OnEnable
 * starts an endless tween on each and keeps its id, and OnDisable kills both by those ids.
 */
#include "foundation/ui/loading_view.h"

#include "engine/animation/tween_targets.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "foundation/util/scene_object_extensions.h"

namespace Velnari {
namespace {

engine::Ref<engine::Object> Ring(const engine::Object& view, const char* path) {
  engine::Object* ring = view.Find(path);
  // A missing ring still yields a reference, an empty one, for which Spin returns an empty tween
  // id.
  if (!ring) ReportMissingChild(path);
  return engine::Ref<engine::Object>(ring);
}

/// One ring turning to `degrees` about z, again and again.
engine::TweenId Spin(const engine::Ref<engine::Object>& ring, double degrees) {
  engine::Object* r = ring.get();
  if (!r) return {};
  engine::TweenSettings settings;
  settings.ease = engine::Ease::kLinear;
  settings.loops = engine::kLoopForever;
  // A turn of 360 degrees ends in the pose it began in, so the mode has to count whole turns.
  return engine::RotateLocalTo(*r, {0, 0, degrees}, LoadingView::kTurnSeconds, settings,
                               engine::RotateMode::kBeyond360);
}

}  // namespace

void LoadingView::Awake() {
  _rfInner = Ring(object(), kInnerPath);
  _rfOut = Ring(object(), kOuterPath);
}

void LoadingView::OnEnable() {
  inner_ = Spin(_rfInner, -kTurnDegrees);
  outer_ = Spin(_rfOut, kTurnDegrees);
}

void LoadingView::OnDisable() {
  engine::Tweener& tweens = engine::Engine::Current().tweens();
  // The tweens loop forever, so they have to be ended here before the next enabling starts new
  // ones.
  tweens.Kill(inner_);
  tweens.Kill(outer_);
  inner_ = outer_ = {};
}

void LoadingView::SetActive(bool isActive) { object().SetActive(isActive); }

void LoadingView::DestroySelf() { engine::Destroy(object()); }

}  // namespace Velnari
