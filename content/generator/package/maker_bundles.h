#pragma once

#include <cstdint>
#include <vector>

namespace kit {

/// The capture scene's movie-maker templates (packaged/capture/makers):
/// "MovieMaker" and "DoubleMovieMaker", each a MovieGenerator (or
/// DoubleMovieGenerator) with a square layout `mObject1_1` and a 16:9 one
/// `mObject16_9` under a canvas that its `movieCamera` draws into its target.
/// Each layout lays a soft wash, then a white card holding the picture
/// (`movieImage1_1`, `movieImage16_9`: raw images the maker gives the
/// scenario camera's target); the watermark `mWaterMark` sits near the
/// lower right corner over both, inside the square layout's picture. "doubleCharacterPre" is the two-avatar
/// stage: an AssembleDoubleCharacter whose `L_Character` and `R_Character`
/// stand side by side, the left one on the picture's left.
std::vector<std::uint8_t> MakerBundle();

}  // namespace kit
