#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/assets/data_asset.h"
#include "engine/assets/template.h"
#include "engine/assets/texture.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/render/renderer_components.h"
#include "support/bundle_builder.h"

namespace velnari_test {

/// A content component whose fields point at other objects of its tree and
/// at bundle assets, as a scenario component would.
class Rig : public engine::Component {
 public:
  engine::Ref<engine::Object> hand;
  engine::Ref<engine::SkinnedMeshRenderer> body;
  engine::Ref<engine::Camera> camera;
  std::shared_ptr<engine::AnimationClip> wave;
  std::vector<engine::Ref<engine::Object>> points;
  std::string label;
  engine::Ref<Rig> partner;

  static void Describe(engine::Describer<Rig>& d) {
    d.Field("hand", &Rig::hand)
        .Field("body", &Rig::body)
        .Field("camera", &Rig::camera)
        .Field("wave", &Rig::wave)
        .Field("points", &Rig::points)
        .Field("label", &Rig::label)
        .Field("partner", &Rig::partner);
  }
};

/// A component that is not content: bundles may not carry it.
class HostOnly : public engine::Component {};

/// A data record with numbers, a text and references into its bundle.
class Outfit : public engine::DataAsset {
 public:
  using DataAsset::DataAsset;
  int slot = 0;
  std::string kind;
  std::shared_ptr<engine::Template> prefab;
  std::shared_ptr<engine::Texture> icon;

  static void Describe(engine::DataDescriber<Outfit>& d) {
    d.Field("slot", &Outfit::slot).Field("kind", &Outfit::kind).Field("prefab", &Outfit::prefab).Field("icon", &Outfit::icon);
  }
};

/// Registers Rig (content), HostOnly (not content) and the record Outfit.
void RegisterSampleTypes(engine::ComponentRegistry& registry);

/// Node indices of the sample bundle.
struct SampleNodes {
  static constexpr int kAvatar = 0, kBody = 1, kHips = 2, kHand = 3, kCamera = 4, kProp = 5;
};

/// A bundle of every kind the loader reads: the template "Avatar" (a Rig
/// pointing at its children, a skinned mesh with a blend shape, a camera and
/// the clip "Wave"), the template "Prop", the image "Icon" (also a sprite),
/// a material from extras, the text "Greeting" and the record "Hat". With
/// `padding_bytes`, an extra image of noise makes the file about that big.
BundleBuilder SampleBundle(std::size_t padding_bytes = 0);

}  // namespace velnari_test
