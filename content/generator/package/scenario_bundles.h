#pragma once

#include <cstdint>
#include <vector>

namespace kit {

/// The capture scenario "wave" (store/scenarios/wave): a template "wave"
/// whose root carries a GifScenario. Its one avatar slot stands at
/// "Character_L", at the origin, and plays the 2 s wave: one body clip for
/// either sex and an eye clip per eye-shape index; "RecordCamera" frames the
/// whole avatar from in front. The clips animate "wave_rig", a template of
/// the kit's bones and an eye model's two meshes with the lids' shapes,
/// which is never shown: only the names of its nodes and shapes matter, as
/// the clips play on the avatar's body and eye model.
std::vector<std::uint8_t> WaveScenarioBundle();

}  // namespace kit
