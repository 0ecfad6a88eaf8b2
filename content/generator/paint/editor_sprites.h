#pragma once

#include <vector>

#include "paint/interface_sprites.h"

namespace kit {

/// The in-engine editor's pictures (packaged/ui/editor). In colour: the sex
/// buttons "sex_female" and "sex_male" (a round portrait each), and the
/// clothes panel's backgrounds "clothes_bg_girl" and "clothes_bg_boy" (soft
/// stripes with hangers). White shapes on clear, to tint: "ok" (a check in a
/// ring), "back" (an arrow to the left) and a tab icon per feature kind,
/// "tab_" + the kind's name (head, haircut, eyebrow, eyeball, eyeshape,
/// eyelash, glass, mouth, beard, eyemakeup).
std::vector<SpritePicture> PaintEditorSprites();

}  // namespace kit
