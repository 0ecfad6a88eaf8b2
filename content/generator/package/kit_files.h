#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/item.h"

namespace kit {

/// One file the generator writes, by its path below the content folder
/// ("store/...", "packaged/avatars/...").
struct OutputFile {
  std::string path;
  std::vector<std::uint8_t> bytes;
};

/// Every file of the store and every avatar template, made from the built
/// items (the catalogue's) on `threads` threads, in a fixed order:
///   store/android/<sex>/<kind>/<item>      every item, bs_ twins beside
///   store/<item>, store/<suit>/            the default profiles' built-ins
///   store/avatars/{female,male}.json       the default avatar descriptions
///   icons/<sex>/<kind>/<item>.png          a catalogue icon of every item of
///                                          store/android/ but the bs_ twins
///   packaged/ui/common, packaged/ui/editor the interface's painted pictures
///   packaged/ui/editor_icons               the editor panels' default icons
///   packaged/wall_wall_002.jpg, packaged/floor_floor_001.jpg
///                                          the home scene's default wall and floor
///   packaged/avatars/<sex>_<pair>          the ten avatar templates
std::vector<OutputFile> KitFiles(const std::vector<Item>& items, unsigned threads);

/// The folders below the content folder that the generator owns and clears
/// before it writes.
inline const char* const kOwnedFolders[] = {"store", "icons", "packaged/avatars", "packaged/ui"};

/// "HSB(h, s, b)" of an RGBA colour: hue in degrees, saturation and
/// brightness from 0 to 1, three decimals each (alpha is dropped).
std::string HsbText(const glm::vec4& rgba);

/// The avatar description of a default profile, with paths relative to store/.
std::string AvatarDescription(Sex sex);

}  // namespace kit
