#include "package/editor_bundle.h"

#include "export/glb_writer.h"
#include "paint/editor_sprites.h"

namespace kit {

std::vector<std::uint8_t> EditorInterfaceBundle() {
  GlbBuilder b;
  for (const SpritePicture& picture : PaintEditorSprites()) b.AddSprite(picture.image, picture.border);
  return b.Finish("editor");
}

}  // namespace kit
