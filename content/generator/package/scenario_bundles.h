#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/proportions.h"

namespace kit {

// The capture scenarios of the store (store/scenarios/...). Each file holds
// one template named like the file, whose root carries a GifScenario with
// one avatar slot: the avatar stands at the slot's parent, and plays one
// body clip for either sex and an eye clip per eye-shape index. The record
// camera, carrying a CameraRecorder, is a child of that parent, so it frames
// the avatar wherever the capture moves the parent. The clips animate
// "<name>_rig", a template of the kit's bones and an eye model's two meshes
// with the lids' shapes, which is never shown: only the names of its nodes
// and shapes matter, as the clips play on the avatar's body and eye model.

/// "wave": 2 s, the right hand raised and waved; the camera frames the
/// whole avatar from in front.
std::vector<std::uint8_t> WaveScenarioBundle();
/// "dance": a 2.4 s loop of bounces, swaying hips and pumping arms; framed
/// as the wave.
std::vector<std::uint8_t> DanceScenarioBundle();

/// Where the two-avatar stage stands its avatars, about its origin, in the
/// modelling frame: "L_Character" at x = -kStageHalfApart (the picture's
/// left) and "R_Character" at +kStageHalfApart, both facing the camera.
inline constexpr float kStageHalfApart = 0.35f;

/// "highfive/l_<sex>_highfive" (`left`) or "highfive/r_<sex>_highfive": one
/// side of a 2 s high five. The left template's record camera frames the
/// two-avatar stage placed at its slot's parent, both avatars whole, the
/// left one in the picture's left half; the right template has no camera,
/// as only its clips play, on the avatar at "R_Character".
std::string HighFiveName(bool left, Sex sex);
std::vector<std::uint8_t> HighFiveScenarioBundle(bool left, Sex sex);

}  // namespace kit
