/*
 * Turns painted or ready-made pictures into sprite bundles, each through a builder of its own that
 * is filled and then finished.
 */
#include "package/editor_bundle.h"

#include "export/glb_writer.h"
#include "paint/editor_sprites.h"

namespace kit {

std::vector<std::uint8_t> EditorInterfaceBundle() {
  GlbBuilder b;
  for (const SpritePicture& picture : PaintEditorSprites()) b.AddSprite(picture.image, picture.border);
  return b.Finish("editor");
}

std::string DefaultIconName(Sex sex, const std::string& kind) {
  return std::string("default_") + SexName(sex) + "_" + kind;
}

// Sprites follow the order of `icons`, and each image must already carry its panel's name.
std::vector<std::uint8_t> EditorIconBundle(const std::vector<Image>& icons) {
  GlbBuilder b;
  for (const Image& icon : icons) b.AddSprite(icon, glm::ivec4(0));
  return b.Finish("editor_icons");
}

}  // namespace kit
