/*
 * Paints the shared interface pictures and packs each, with its border, into one finished sprite
 * bundle.
 */
#include "package/interface_bundle.h"

#include "export/glb_writer.h"
#include "paint/interface_sprites.h"

namespace kit {

std::vector<std::uint8_t> InterfaceBundle() {
  GlbBuilder b;
  for (const SpritePicture& picture : PaintInterfaceSprites()) b.AddSprite(picture.image, picture.border);
  return b.Finish("common");
}

}  // namespace kit
