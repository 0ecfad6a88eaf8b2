#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/item.h"
#include "package/defaults.h"

namespace kit {

/// The in-engine editor's pictures (packaged/ui/editor): one sprite of each
/// picture of PaintEditorSprites, named like it.
std::vector<std::uint8_t> EditorInterfaceBundle();

/// A catalogue panel of the editor and the default-profile item whose icon
/// its built-in cell shows (none: the panel's sex has no built-in of it).
struct DefaultIconPanel {
  const char* kind;                   // the panel's item kind, as requests name it
  std::string DefaultOutfit::*item;   // null: no sex has one
};
inline constexpr DefaultIconPanel kDefaultIconPanels[] = {
    {"head", &DefaultOutfit::head},         {"haircut", &DefaultOutfit::hair},   {"eyebrow", &DefaultOutfit::eyebrow},
    {"eyeball", &DefaultOutfit::eyeball},   {"eyeshape", &DefaultOutfit::eyeShape}, {"eyelash", &DefaultOutfit::eyelash},
    {"glass", &DefaultOutfit::glasses},     {"mouth", &DefaultOutfit::mouth},    {"beard", &DefaultOutfit::beard},
    {"eyemakeup", nullptr},                 {"suit", &DefaultOutfit::suit}};

/// "default_" + sex + "_" + kind: the name of a panel's default icon.
std::string DefaultIconName(Sex sex, const std::string& kind);

/// The editor's default icons (packaged/ui/editor_icons): each picture as a
/// texture and a whole-picture sprite of its name, 128 pixels a side.
std::vector<std::uint8_t> EditorIconBundle(const std::vector<Image>& icons);

}  // namespace kit
