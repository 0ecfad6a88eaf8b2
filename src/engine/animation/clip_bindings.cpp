#include "engine/animation/clip_bindings.h"

#include <array>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "engine/render/renderer_components.h"

namespace engine {
namespace {

CurveTarget OnObject(Object& object, const AnimationCurve&) { return {Ref<Object>(&object), {}, -1}; }

CurveTarget OnBlendShape(Object& object, const AnimationCurve& curve) {
  auto* renderer = object.GetComponent<SkinnedMeshRenderer>();
  const int index = renderer && renderer->mesh ? renderer->mesh->BlendShapeIndex(curve.blendShape) : -1;
  if (index < 0) return {};
  return {Ref<Object>(&object), Ref<Component>(renderer), index};
}

void SetPosition(const CurveTarget& t, std::span<const float> v) {
  t.object->transform().SetLocalPosition(glm::dvec3(v[0], v[1], v[2]));
}

void SetRotation(const CurveTarget& t, std::span<const float> v) {
  t.object->transform().SetLocalRotation(glm::dquat(v[3], v[0], v[1], v[2]));
}

void SetScale(const CurveTarget& t, std::span<const float> v) {
  t.object->transform().SetLocalScale(glm::dvec3(v[0], v[1], v[2]));
}

void SetBlendShape(const CurveTarget& t, std::span<const float> v) {
  auto* renderer = static_cast<SkinnedMeshRenderer*>(t.holder.get());
  if (renderer) renderer->SetBlendShapeWeight(static_cast<std::size_t>(t.index), v[0]);
}

constexpr std::array kClipProperties{
    ClipProperty{CurveProperty::kPosition, "translation", 3, OnObject, SetPosition},
    ClipProperty{CurveProperty::kRotation, "rotation", 4, OnObject, SetRotation},
    ClipProperty{CurveProperty::kScale, "scale", 3, OnObject, SetScale},
    ClipProperty{CurveProperty::kBlendShape, "weights", 1, OnBlendShape, SetBlendShape},
};

}  // namespace

const ClipProperty* FindClipProperty(CurveProperty property) {
  for (const ClipProperty& p : kClipProperties)
    if (p.property == property) return &p;
  return nullptr;
}

const ClipProperty* FindClipChannel(std::string_view channel) {
  for (const ClipProperty& p : kClipProperties)
    if (p.channel && channel == p.channel) return &p;
  return nullptr;
}

CurveTarget BindCurve(Object& root, const AnimationCurve& curve) {
  const ClipProperty* property = FindClipProperty(curve.property);
  Object* object = curve.path.empty() ? &root : root.Find(curve.path);
  if (!property || !object || curve.components != property->components) return {};
  return property->bind(*object, curve);
}

void ApplyCurve(const AnimationCurve& curve, const CurveTarget& target, std::span<const float> value) {
  const ClipProperty* property = FindClipProperty(curve.property);
  if (!property || !target.object || value.size() < static_cast<std::size_t>(property->components)) return;
  property->apply(target, value);
}

}  // namespace engine
