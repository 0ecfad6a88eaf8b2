/*
 * Gives the feature updaters their messages as named constants, so the wording lives in one place
 * and the code that reports supplies just the arguments. A name ending in Host marks the variant
 * that carries the feature type; a console variant beside it, where there is one, leaves the type
 * out. Texts shared by several classes take the class name as an argument instead of spelling it.
 * As inline constexpr arrays they are one object each across all sources that include them, and a
 * pointer to one stays valid for the whole run.
 */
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
// One text covers two cases, no renderer and a renderer without materials, so the message alone
// does not tell which of them occurred.
inline constexpr char kMeshNoMaterialsHost[] =
    "MeshUpdater::UpdateColor skinMeshRender or skinMeshRender Materials is null  featureType => {0}";
inline constexpr char kNoObjectOnAsset[] = "No game object on asset {0}";
// Ends in a blank and has no placeholder: the name has to be appended, since a format argument
// would simply not appear.
inline constexpr char kNoSkinnedRendererOn[] = "No SkinnedMeshRenderer component on ";
// With "Hat" appended this reads the same as kNoObjectOnAsset formatted with "Hat"; a change of
// wording has to be made in both to keep them alike.
inline constexpr char kNoGameObjectOn[] = "No game object on asset ";
// Takes its arguments in the order of kMeshColor: the colour, then the feature type.
inline constexpr char kBrowColor[] = "EyeBrowUpdater::UpdateColor color => {0} featureType => {1}";
inline constexpr char kBrowNoMaterialsHost[] =
    "EyeBrowUpdater::UpdateColor skinMeshRender or skinMeshRender Materials is null  featureType => {0}";

// The asset manifest library's path.
inline constexpr char kCreateLoadTaskFailed[] = "Create load task failed";
inline constexpr char kLoadAssetFailed[] = "Load asset failed, asset ID : {0}";

// Garments: "{0}" is the updater's class name.
inline constexpr char kGarmentNoAsset[] = "{0}::UpdateFeature featureObj is empty";
inline constexpr char kGarmentNotClothes[] = "{0}::UpdateFeature clothesAsset is null";
inline constexpr char kGarmentNoTemplate[] = "{0}::UpdateFeature clothesAsset suitAsset is null";
// Needs four arguments: the class name, then three values the text does not label, so their order
// at the call is all that tells them apart.
inline constexpr char kGarmentValues[] = "{0}::UpdateFeature clothValue {1} {2} {3}";

// The colour step of a description entry.
inline constexpr char kNoSkinColor[] = "UpdateCharacterFeatureColor skinColor color is null";
inline constexpr char kNoHairColor[] = "UpdateCharacterFeatureColor hariColor color is null";
inline constexpr char kHairColors[] = "haircolor => {0} {1}";
inline constexpr char kNoColor[] = "UpdateCharacterFeatureColor color is null";

// Colour slots.
inline constexpr char kHairColorNoMaterialsHost[] =
    "HairColorUpdater::UpdateColor skinMeshRender or skinMeshRender Materials is null  featureType => {0}";

// Texture slots.
inline constexpr char kTextureNoAsset[] = "TextureUpdater::UpdateFeature featureObj is empty";
// Slots such as BeardUpdater and MouthUpdater inherit TextureUpdater's UpdateFeature unchanged, so
// the class name in the text is the same for them and the feature type is what tells them apart.
inline constexpr char kTextureNoAssetHost[] = "TextureUpdater::UpdateFeature featureObj is empty featureType => {0}";
inline constexpr char kEyeballNoAsset[] = "EyeballUpdater::UpdateFeature skinObj is empty";
inline constexpr char kEyeballNoOtherEye[] = "Other eye is missing!";
inline constexpr char kEyelashLegacy[] = "EyelashUpdater::UpdateTexture => {0} {1}";
inline constexpr char kEyelashLegacyNotFound[] = "EyelashUpdater::UpdateTexture load error {0}";
inline constexpr char kEyelashMeshMissing[] = "Eyelash mesh is missing!";
inline constexpr char kEyelashNotATexture[] = "Instance is not EyeMakeupAssets";

// The eye make-up family: "{0}" is the updater's class name, "{1}" the name
// of its asset field.
inline constexpr char kMakeupNoAsset[] = "{0}::UpdateFeature featureObj is empty";
// Both arguments are needed here, while kMakeupNoAsset uses the class name alone. With "A" and "b"
// it reads "A::UpdateFeature b is null".
inline constexpr char kMakeupWrongAsset[] = "{0}::UpdateFeature {1} is null";
inline constexpr char kMakeupNoEyeShape[] = "{0}::UpdateFeature eyeShapeUpdater is null";
inline constexpr char kMakeupNoEyeRenderer[] = "{0}::UpdateFeature eyeShapeUpdater mMeshRenderer is null";
inline constexpr char kMakeupNoEyeShapeAsset[] = "{0}::UpdateFeature eyeShapeUpdater eyeShapeAsset is null";
// The default of Kind::featureOutOfRange, which a member may replace. An item with three textures
// covers the shape indices 0 to 2, so index 3 is out of range.
inline constexpr char kMakeupOutOfRange[] = "{0}::UpdateFeature eyeshapeIndex textures array out";
inline constexpr char kMakeupNoRendererGiven[] = "{0}::OnEyeShapeUpdate param skinRender is null";
inline constexpr char kMakeupShapeNoEyeShape[] = "{0}::OnEyeShapeUpdate eyeShapeUpdater is null";
inline constexpr char kMakeupShapeNoAsset[] = "{0}::OnEyeShapeUpdate {1} is null";
inline constexpr char kMakeupShapeNoTextures[] = "{0}::OnEyeShapeUpdate {1} textures is null";
// Kind has no field for this text, so unlike the one for UpdateFeature it cannot be replaced for a
// single member.
inline constexpr char kMakeupShapeOutOfRange[] = "{0}::OnEyeShapeUpdate eyeshapeIndex textures array out";
// The eyelid's own texts for a missing texture array (two blanks before "is").
inline constexpr char kEyelidNoTextures[] = "{0}::UpdateFeature {1} textures  is null";
// Differs from kMakeupShapeNoTextures, the default of Kind::shapeNoTextures, only by the second
// blank.
inline constexpr char kEyelidShapeNoTextures[] = "{0}::OnEyeShapeUpdate {1} textures  is null";
// The eye freckle's own out-of-range text.
inline constexpr char kEyeFreckleOutOfRange[] = "{0}::UpdateFeature {1} textures array out";

// The eye model ("{0}" of the host texts: the feature type's name).
inline constexpr char kEyeShapeNoAsset[] = "EyeShapeUpdater::UpdateFeature featureObj is empty";
inline constexpr char kEyeShapeNoAssetHost[] = "EyeShapeUpdater::UpdateFeature featureObj is empty featureType => {0}";
inline constexpr char kEyeShapeWrongAsset[] = "EyeShapeUpdater::UpdateFeature eyeShapeAsset is null";
inline constexpr char kEyeShapeWrongAssetHost[] =
    "EyeShapeUpdater::UpdateFeature eyeShapeAsset is null featureType => {0}";
inline constexpr char kEyeShapeNoModel[] = "EyeShapeUpdater::UpdateFeature eyeShapeAsset model is null";
inline constexpr char kEyeShapeNoModelHost[] =
    "EyeShapeUpdater::UpdateFeature eyeShapeAsset model is null featureType => {0}";
inline constexpr char kEyeMakeupMeshMissing[] = "Eyelash mesh is missing!   Velnari/Eyelash";
inline constexpr char kEyeShapeNoAnimation[] = "No Animator component on ";
inline constexpr char kEyeShapeMeshMissing[] = "Eye shape mesh is missing!";

}  // namespace Velnari::Characters::UpdaterText
