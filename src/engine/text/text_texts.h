#pragma once

// Every error text of fonts and text, in one place. Each is a format string;
// a font's texts follow "<file>: ".
namespace engine::TextTexts {

inline constexpr const char* kCannotRead = "{}: cannot be read";
inline constexpr const char* kNotAFont = "{}: is not a font file (FreeType error {})";
inline constexpr const char* kNoSuchFace = "{}: has {} faces (0 to {}), so there is no face {}";
inline constexpr const char* kNotScalable = "{}: face {} has no outlines; only scalable fonts are drawn";
inline constexpr const char* kNoShaping = "{}: face {} cannot be shaped";
inline constexpr const char* kNoFreeType = "FreeType could not start (error {})";
inline constexpr const char* kBadAtlasSize =
    "a glyph atlas grows from {} to {} texels a side; both must be powers of two from 16, the first no larger";
inline constexpr const char* kBadAtlasPages = "a glyph atlas holds 1 or more pages, not {}";
inline constexpr const char* kNotEngineThread = "fonts and the glyph atlas of a run are used on the engine's thread only";

}  // namespace engine::TextTexts
