#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "model/proportions.h"

namespace kit {

/// What a default profile wears and in which colours (the engine's default
/// maps, which the avatar test compares with these). Every avatar template
/// starts dressed like this, so a bare template already is the default avatar.
struct DefaultOutfit {
  std::string hair, head, eyebrow, eyeShape, glasses, eyeball, eyelash, mouth, beard;  // beard "" for none
  std::string suit;  // a suit folder of the store
  std::string top, bottom, shoe;  // the suit's garments
  glm::vec4 hairColor, eyebrowColor, eyeballColor, mouthColor, glassColor, skinColor, eyelashColor, beardColor;
  bool hasEyelashEntry;  // the profile names an eyelash
};

const DefaultOutfit& DefaultsOf(Sex sex);

/// A suit of the store: its folder name and garments.
struct Suit {
  std::string name, top, bottom, shoe;
  bool builtIn;  // at the store's root (a default profile's), else under android/
};
std::vector<Suit> SuitsOf(Sex sex);

}  // namespace kit
