#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/ui/layout_group.h"

namespace Velnari::Characters {

/// A flow layout for cells of mixed widths: `UpdateLayout` places the
/// children (in sibling order, anchored and pivoted at the group's upper
/// left) in rows that wrap at `gridWidth`; a child of width 0 or less takes
/// a row of its own, `gridWidth` wide. The group keeps its width and takes
/// the rows' height. `gridWidth` is the reference width of the canvas
/// scaler above it when there is one. `padding.right` is not used.
class MixedLayoutGroup : public engine::Component {
 public:
  /// x between cells, y between rows.
  glm::vec2 spacing{0, 0};
  engine::Padding padding;
  float gridWidth = 0;

  void UpdateLayout();

  static void Describe(engine::Describer<MixedLayoutGroup>& d) {
    d.Field("spacing", &MixedLayoutGroup::spacing).Field("padding", &MixedLayoutGroup::padding).Field("gridWidth", &MixedLayoutGroup::gridWidth);
  }

 protected:
  void Awake() override;
};

}  // namespace Velnari::Characters
