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
/// eyelash, glass, mouth, beard, eyemakeup) and "tab_skincolor" (a drop),
/// "retry" (a circular arrow, a panel's button to ask again).
/// The catalogue cells' art: "cell_placeholder" (white, a card with a
/// picture sign cut out, until the icon loads), "cell_frame" (white, a
/// rounded outline to slice, border 26, the selection mark), the badges
/// "cell_download" (pink, an arrow) and "cell_lock" (ink, a padlock), 48
/// pixels, the status signs "cell_progress_bg" (a dark disc with a faint
/// track), "cell_progress" (white, the ring to fill round) and "cell_retry"
/// (the dark disc with a circular arrow), 72 pixels, and the colour rows.
/// "swatch" (a white disc to tint) and "swatch_ring" (its selection ring),
/// 80 pixels.
std::vector<SpritePicture> PaintEditorSprites();

}  // namespace kit
