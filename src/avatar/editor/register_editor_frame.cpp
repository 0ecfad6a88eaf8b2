/*
 * Ties the component types of the editor's frame to the string names the registry knows them by.
 * The names are literals, separate from the C++ class names, so renaming a class leaves its
 * registered name alone, while changing a string affects whatever looks the component up by it.
 */
#include "avatar/editor/register_editor_frame.h"

#include "avatar/editor/catalogue/item_catalogues.h"
#include "avatar/editor/profile_show_top_bar.h"
#include "avatar/editor/rotaters.h"
#include "avatar/editor/sex_selection.h"
#include "avatar/editor/thumbnails/colour_swatches.h"
#include "avatar/editor/thumbnails/download_cells.h"
#include "avatar/editor/thumbnails/editor_windows.h"
#include "avatar/editor/thumbnails/icon.h"
#include "avatar/editor/thumbnails/mixed_layout_group.h"
#include "avatar/editor/top_bar.h"
#include "engine/core/field_traits.h"

namespace Velnari::Characters {

void RegisterEditorFrame(engine::ComponentRegistry& registry) {
  registry.Register<TopBar>("TopBar");
  registry.Register<FeatureGrid>("FeatureGrid");
  registry.Register<FeatureToggle>("FeatureToggle");
  registry.Register<FeatureItemDebugger>("FeatureItemDebugger");
  registry.Register<ClothSelectBg>("ClothSelectBg");
  registry.Register<SexSelection>("SexSelection");
  registry.Register<ProfileShowTopBar>("ProfileShowTopBar");
  // Their shared base DragRotater is not registered, as it is abstract: Target() is left to these
  // two. CharacterRotationContr does not derive from it and reads touches itself.
  registry.Register<CharacterRotater>("CharacterRotater");
  registry.Register<ProfileRotater>("ProfileRotater");
  registry.Register<CharacterRotationContr>("CharacterRotationContr");
  // The thumbnail widgets and the colour swatches.
  registry.Register<ThumbnailLabel>("ThumbnailLabel");
  registry.Register<MixedLayoutGroup>("MixedLayoutGroup");
  registry.Register<ManifestDownloadingWindow>("ManifestDownloadingWindow");
  registry.Register<UpdateWindow>("UpdateWindow");
  registry.Register<FeatureItemColorGrid>("FeatureItemColorGrid");
  registry.Register<FeatureItemColorToggle>("FeatureItemColorToggle");
  registry.Register<SkinColorItemToggle>("SkinColorItemToggle");
  registry.Register<SwatchColourPreview>("SwatchColourPreview");
  // The download cells and the item catalogues register their own types, so a new one belongs in
  // those functions and not in this list.
  RegisterDownloadCells(registry);
  RegisterItemCatalogues(registry);
}

}  // namespace Velnari::Characters
