#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "avatar/editor/thumbnails/icon.h"
#include "avatar/editor/thumbnails/mixed_layout_group.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/ui/widgets.h"
#include "foundation/resources/asset_type.h"
#include "foundation/resources/resource_facade.h"
#include "foundation/util/object_pool.h"

namespace Velnari::Characters {

/// What the grids of every cell type share: the run's quitting flag, the
/// texts they log and the one-a-frame load of a queued thumbnail.
namespace IconGrid {
/// Set when the app quits: a grid disabled then keeps its cells.
bool& quitting();
/// Whether `id` names a label asset rather than a thumbnail.
bool IsLabelID(const std::string& id);
/// Loads the thumbnail of the first cell of `queue` that is still there
/// and hands it the result; logs a load that could not be made or failed.
void LoadNext(IconQueue& queue);
void LogNoToggleTemplate();
void LogNoToggleGroup();
void LogNoIconTemplate(const std::string& id);
}  // namespace IconGrid

/// A grid of thumbnail cells of type `T` (an Icon): when enabled it makes,
/// a frame later, one cell per thumbnail ID of `thumbnailType()` from the
/// object pool (a label template for label IDs, else the toggle template),
/// and loads their thumbnails one a frame through the resource facade, so
/// opening a large picker does not stall a frame. Disabling it destroys the
/// cells, unless the app is quitting. Templates are inactive scene objects
/// (or any object) the scene names; a missing one is logged and its cell
/// skipped. Main thread only.
template <class T>
class IconContainer : public engine::Component {
 public:
  engine::Ref<engine::Object> toggleTemplate;
  engine::Ref<engine::Object> labelTemplate;
  engine::Ref<engine::ToggleGroup> toggleGroup;
  std::vector<engine::Ref<engine::Object>> createdObjects;
  std::shared_ptr<IconQueue> iconLoadQueue = std::make_shared<IconQueue>();

  /// The kind of thumbnails it shows: a kind's name, or "suit".
  virtual std::string thumbnailType() const = 0;
  /// The thumbnail IDs to make cells of: the resource facade's, which
  /// lists none in this system; grids and tests give their own.
  virtual std::vector<std::string> ThumbnailIDs() const;

  virtual void OnApplicationQuit() { IconGrid::quitting() = true; }
  virtual void CreateIcons() { StartRoutine(CreateIconsWithDelay()); }
  virtual void DestroyIcons();
  virtual engine::Routine CreateIconsWithDelay();
  virtual Icon* GetIconTemplate(const std::string& iconAssetID) const;
  void RecreateIcons() {
    DestroyIcons();
    CreateIcons();
  }

  template <class D>
  static void DescribeContainer(engine::Describer<D>& d) {
    d.Field("toggleTemplate", &IconContainer::toggleTemplate).Field("labelTemplate", &IconContainer::labelTemplate);
  }

 protected:
  void OnEnable() override { CreateIcons(); }
  void OnDisable() override {
    if (!IconGrid::quitting()) DestroyIcons();
  }
  void Start() override {
    if (!toggleTemplate.get()) IconGrid::LogNoToggleTemplate();
    TakeToggleGroup();
  }
  void Update() override {
    if (!iconLoadQueue->empty()) IconGrid::LoadNext(*iconLoadQueue);
  }

  /// Makes the cell of one thumbnail ID and lists it; false when none could be made.
  bool CreateIcon(const std::string& id);

 private:
  void TakeToggleGroup() {
    if (!toggleGroup.get()) toggleGroup = engine::Ref<engine::ToggleGroup>(object().GetComponent<engine::ToggleGroup>());
    if (!toggleGroup.get()) IconGrid::LogNoToggleGroup();
  }
};

template <class T>
std::vector<std::string> IconContainer<T>::ThumbnailIDs() const {
  const std::optional<Resources::AssetType> kind = Resources::ParseAssetType(thumbnailType());
  if (!kind) return {};
  return Resources::ResourceManager::instance().GetThumbnailIDs(*kind);
}

template <class T>
Icon* IconContainer<T>::GetIconTemplate(const std::string& iconAssetID) const {
  const engine::Ref<engine::Object>& chosen = IconGrid::IsLabelID(iconAssetID) ? labelTemplate : toggleTemplate;
  engine::Object* prefab = chosen.get();
  return prefab ? prefab->GetComponent<Icon>() : nullptr;
}

template <class T>
bool IconContainer<T>::CreateIcon(const std::string& id) {
  Icon* prefab = GetIconTemplate(id);
  if (!prefab) {
    IconGrid::LogNoIconTemplate(id);
    return false;
  }
  TakeToggleGroup();
  engine::ToggleGroup* group = toggleGroup.get();
  if (!group) return false;
  Icon* cell = Utils::ObjectPool::instance().Spawn<Icon>(prefab->object());
  if (!cell) return false;
  cell->Setup(id, *group, iconLoadQueue);
  createdObjects.emplace_back(&cell->object());
  return true;
}

template <class T>
engine::Routine IconContainer<T>::CreateIconsWithDelay() {
  co_await engine::NextFrame{};
  for (const std::string& id : ThumbnailIDs()) CreateIcon(id);
  if (auto* layout = object().GetComponent<MixedLayoutGroup>()) layout->UpdateLayout();
}

template <class T>
void IconContainer<T>::DestroyIcons() {
  iconLoadQueue->clear();
  for (const engine::Ref<engine::Object>& cell : createdObjects)
    if (engine::Object* o = cell.get()) engine::Destroy(*o);
  createdObjects.clear();
  Resources::ResourceManager::instance().UnloadThumbnails();
}

}  // namespace Velnari::Characters
