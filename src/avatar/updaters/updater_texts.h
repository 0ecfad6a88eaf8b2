#pragma once

// Every text the feature updaters log or send to the host. {0}, {1} stand
// for the arguments, in order.
namespace Velnari::Characters::UpdaterText {

// Mesh slots ("{0}" of the host texts: the feature type's name).
inline constexpr char kMeshNoAsset[] = "MeshUpdater::UpdateFeature featureObj is empty";
inline constexpr char kMeshNoAssetHost[] = "sMeshUpdater::UpdateFeature featureObj is empty featureType => {0}";
inline constexpr char kMeshDelay[] = "MeshUpdater::DelayUpdateFeature name => {0} featureType => {1}";
inline constexpr char kMeshNoCopy[] = "MeshUpdater::UpdateFeature skinGo is null";
inline constexpr char kMeshNoCopyHost[] = "MeshUpdater::UpdateFeature skinGo is null featureType => {0}";
inline constexpr char kMeshNoRenderer[] = "MeshUpdater::UpdateFeature get mesh error ";
inline constexpr char kMeshNotSkinned[] = "MeshUpdater::UpdateFeature SkinMeshRender is null";
inline constexpr char kMeshNotSkinnedHost[] = "MeshUpdater::UpdateFeature SkinMeshRender is null featureType => {0}";
inline constexpr char kMeshColor[] = "MeshUpdater::UpdateColor color => {0} featureType => {1}";
inline constexpr char kMeshNoMaterialsHost[] =
    "MeshUpdater::UpdateColor skinMeshRender or skinMeshRender Materials is null  featureType => {0}";
inline constexpr char kNoObjectOnAsset[] = "No game object on asset {0}";
inline constexpr char kNoSkinnedRendererOn[] = "No SkinnedMeshRenderer component on ";
inline constexpr char kBrowColor[] = "EyeBrowUpdater::UpdateColor color => {0} featureType => {1}";
inline constexpr char kBrowNoMaterialsHost[] =
    "EyeBrowUpdater::UpdateColor skinMeshRender or skinMeshRender Materials is null  featureType => {0}";

// Garments: "{0}" is the updater's class name.
inline constexpr char kGarmentNoAsset[] = "{0}::UpdateFeature featureObj is empty";
inline constexpr char kGarmentNotClothes[] = "{0}::UpdateFeature clothesAsset is null";
inline constexpr char kGarmentNoTemplate[] = "{0}::UpdateFeature clothesAsset suitAsset is null";
inline constexpr char kGarmentValues[] = "{0}::UpdateFeature clothValue {1} {2} {3}";

// Colour slots.
inline constexpr char kHairColorNoMaterialsHost[] =
    "HairColorUpdater::UpdateColor skinMeshRender or skinMeshRender Materials is null  featureType => {0}";

}  // namespace Velnari::Characters::UpdaterText
