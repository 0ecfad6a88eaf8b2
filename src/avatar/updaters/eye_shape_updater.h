#pragma once

#include <string>

#include "avatar/updaters/feature_updater.h"

namespace Velnari::Characters {

/// The eye model: its object holds the current model as its first child,
/// with a "Velnari/Eye3D" eye mesh and a "Velnari/Eyelash3D" lash mesh.
class EyeShapeUpdater : public FeatureUpdater {
 public:
  std::string Color = "_SkinColor";

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    FeatureUpdater::Describe(d);
    d.Field("Color", &EyeShapeUpdater::Color);
  }
};

}  // namespace Velnari::Characters
