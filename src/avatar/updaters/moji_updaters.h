#pragma once

#include "avatar/updaters/mesh_updaters.h"
#include "avatar/updaters/color_updaters.h"
#include "avatar/updaters/eye_shape_updater.h"
#include "avatar/updaters/texture_updaters.h"

namespace Velnari::Characters {

// The updaters of the face-tracked templates, whose items are the "bs_"
// assets.
class MojiHairUpdater : public HairUpdater {};
class MojiHeadUpdater : public HeadUpdater {};
class MojiEyeBrowUpdater : public EyeBrowUpdater {};
class MojiEarringsUpdater : public EarringsUpdater {};
class MojiGlassUpdater : public GlassUpdater {};
class MojiHeadWearUpdater : public HeadWearUpdater {};
class MojiBeardUpdater : public BeardUpdater {};
class MojiMouthUpdater : public MouthUpdater {};
class MojiEyeballUpdater : public EyeballUpdater {};
class MojiEyelashUpdater : public EyelashUpdater {};
class MojiEyelidUpdater : public EyelidUpdater {};
class MojiEyelinerUpdater : public EyelinerUpdater {};
class MojiEyeShadowUpdater : public EyeShadowUpdater {};
class MojiEyeTattooUpdater : public EyeTattooUpdater {};
class MojiEyeFreckleUpdater : public EyeFreckleUpdater {};
class MojiFreckleUpdater : public HeadFreckleUpdater {};
class MojiTattooUpdater : public HeadTattooUpdater {};
class MojiHairColorUpdater : public HairColorUpdater {};
/// Keeps the skin colour without touching a material: the face-tracked head
/// and eye model take it from here.
class MojiSkinColorUpdater : public SkinColorUpdater {
 public:
  bool UpdateColor(const glm::vec4& color) override;
  glm::vec4 GetSkinColor() override { return _skinColor; }
  /// None until a colour is stored, so that head and eye shape keep their
  /// materials' colour rather than take (0, 0, 0, 0).
  std::optional<glm::vec4> SkinColorForOthers() override {
    return stored_ ? std::optional<glm::vec4>(_skinColor) : std::nullopt;
  }

 private:
  glm::vec4 _skinColor{0.0f};
  bool stored_ = false;
};

}  // namespace Velnari::Characters
