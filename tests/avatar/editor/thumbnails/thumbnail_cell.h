#pragma once

// An item cell as the editor's scenes make one, undrawn: what a thumbnail
// toggle works with, for the tests of the thumbnail cells and of the
// download cells built on them.

#include <memory>
#include <string>

#include "avatar/editor/thumbnails/icon.h"
#include "engine/assets/texture.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

namespace velnari_test {

/// A child of `parent` with a rectangle and an image.
inline engine::Object& AddImageChild(engine::Object& parent, const char* name) {
  engine::Object& o = parent.AddChild(engine::Object::CreateDetached(name));
  o.AddComponent<engine::RectTransform>();
  o.AddComponent<engine::Image>();
  return o;
}

/// A cell named `name` under `parent` carrying a toggle of type T, switched
/// off: its picture, the pending placeholder ("Placeholder"), the download
/// button ("Download"), the status sign ("Status") with its ring, and the
/// sign's three sprites.
template <class T>
T& AddThumbnailCell(engine::Object& parent, const std::string& name) {
  engine::Object& cell = parent.AddChild(engine::Object::CreateDetached(name));
  cell.AddComponent<engine::RectTransform>();
  auto& toggle = cell.template AddComponent<T>();
  toggle.rawImage = &cell.AddComponent<engine::RawImage>();
  toggle.toggle = &cell.AddComponent<engine::Toggle>();
  toggle.toggle->isOn = false;
  toggle.iconDownloadingImage = AddImageChild(cell, "Placeholder").GetComponent<engine::Image>();
  toggle.downloadButton = &AddImageChild(cell, "Download").AddComponent<engine::Button>();
  engine::Object& status = AddImageChild(cell, "Status");
  toggle.statusImage = status.GetComponent<engine::Image>();
  AddImageChild(status, "Ring");
  auto sprite = [](const char* n) { return std::make_shared<engine::Sprite>(n, nullptr, glm::vec4(0, 0, 1, 1)); };
  toggle.downloadingSpriteBG = sprite("bg");
  toggle.downloadingSprite = sprite("ring");
  toggle.retrySprite = sprite("retry");
  return toggle;
}

}  // namespace velnari_test
