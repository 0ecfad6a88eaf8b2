/*
 * Defines the exception for bundles and images that cannot be read, and the fmt format strings
 * that its messages are made from. Code that finds a fault picks a string, fills the placeholders
 * by position with fmt::format and throws the result, as the clip builder does. The texts are
 * worded as predicates ("is not a glTF binary") or begin with the item at fault ("accessor 3"), so
 * that they read on from a file name. Changing the number or order of placeholders means changing
 * the calls that format the string. Constexpr arrays let fmt check a string against its arguments
 * during compilation where it supports that.
 */
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// A bundle or an image could not be read. The text names the file (or the
/// source given for bytes in memory) and what is wrong with it; nothing of a
/// bundle that failed is ever handed out.
class BundleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Every text the bundle loader and the image decoder report, in one list so
/// that a reader sees them all. Each is a format string; the loader puts
/// "<file>: " before it.
namespace bundle_text {

// The file and its container.
inline constexpr char kCannotRead[] = "cannot be read";
inline constexpr char kOutOfMemory[] = "is too large to hold in memory";
inline constexpr char kNoFiles[] = "a bundle opens no other file";
// The size found comes first and the limit second. Both are numbers, so swapped arguments would
// still compile and print a false statement.
inline constexpr char kTooLarge[] = "is {} bytes, more than the {} a bundle may have";
inline constexpr char kNotGlb[] = "is not a glTF binary (no \"glTF\" header)";
inline constexpr char kGltfText[] = "is glTF text (JSON), not a bundle: a bundle is a binary .glb file with its buffers and images inside";
inline constexpr char kVersion[] = "is glTF binary version {}; only version 2 is read";
// The length written in the header comes first, then the number of bytes there really are.
inline constexpr char kLength[] = "says it is {} bytes long but holds {}";
inline constexpr char kJsonChunk[] = "has no JSON chunk where its header says";
inline constexpr char kChunkBounds[] = "has a chunk that runs past the end of the file";
// A chunk of 10 bytes breaks this rule; padded to 12 it keeps it.
inline constexpr char kChunkAlign[] = "has a chunk whose length is not a multiple of 4";
inline constexpr char kBinChunk[] = "has a second chunk that is not the binary chunk";
// The placeholder takes the parser's own message. Braces inside an argument are printed as they
// are, so a message that quotes JSON needs no escaping.
inline constexpr char kJson[] = "has a JSON chunk that does not parse: {}";
inline constexpr char kJsonDepth[] = "has a JSON chunk nested more than {} levels deep";
inline constexpr char kJsonShape[] = "has a JSON chunk that is not an object";
inline constexpr char kParse[] = "is not valid glTF: {}";
// This version is the text in the JSON's asset object, hence the quotes; kVersion above is about
// the number in the binary header.
inline constexpr char kAssetVersion[] = "declares glTF version \"{}\"; only 2.x is read";
// The JSON's properties against the format: "meshes[0].primitives[0].indices
// is the text "a", where an index (a whole number from 0) is expected".
inline constexpr char kSchemaValue[] = "{} is {}, where {} is expected";
inline constexpr char kSchemaTwice[] = "{} lists {} twice";
// The second placeholder is the property that clashes with the matrix, for example "scale".
inline constexpr char kSchemaMatrixAndPart[] = "{} has both a \"matrix\" and a \"{}\"; a node has one or the other";
// The format .4g needs a floating-point argument and keeps four significant digits: 1.05123 prints
// as 1.051.
inline constexpr char kSchemaRotation[] = "{}.rotation has length {:.4g}, where a rotation of length 1 is expected";
inline constexpr char kSchemaCameraType[] = "{} is of type \"{}\" but has no \"{}\" object";
inline constexpr char kSchemaDepthRange[] = "{}: \"zfar\" must lie beyond \"znear\"";
inline constexpr char kExtensionRequired[] = "requires the extension \"{}\", which the engine does not read";

// Buffers, views and accessors.
inline constexpr char kBufferCount[] = "has {} buffers; a bundle keeps all its data in the binary chunk, one buffer";
// The first two placeholders are a kind of item and its index, as in "image 2", so one text serves
// both buffers and images.
inline constexpr char kExternalUri[] = "{} {} names the external file \"{}\"; a bundle holds all its data";
inline constexpr char kDataUri[] = "{} {} holds a data URI; a bundle keeps its data in the binary chunk";
inline constexpr char kNoBinChunk[] = "buffer 0 has {} bytes but the file has no binary chunk";
inline constexpr char kBufferLength[] = "buffer 0 says it has {} bytes but the binary chunk holds {}";
// Takes the kind of item, its index, the property and the two limits, which the wording includes:
// "from 0 to 100" allows both 0 and 100.
inline constexpr char kBadNumber[] = "{} {}: \"{}\" must be a whole number from {} to {}";
// Ends with a count and a plural noun that the caller supplies: node 4: "mesh" is 7, but there are
// 3 meshes. With 3 meshes the valid indices are 0 to 2.
inline constexpr char kBadIndex[] = "{} {}: \"{}\" is {}, but there are {} {}";
// Offset, length and buffer size are printed apart so that the sum can be checked by eye: offset
// 90 + length 20 > 100.
inline constexpr char kViewBounds[] = "buffer view {} runs past the end of its buffer (offset {} + length {} > {})";
// The limits 4 and 252 are written into the text, unlike the upper limit of kAccessorCount, so a
// check with other limits needs this text changed too.
inline constexpr char kViewStride[] = "buffer view {} has stride {}; a stride runs from 4 to 252 in steps of 4";
inline constexpr char kAccessorSparse[] = "accessor {} is sparse, which bundles do not use";
inline constexpr char kAccessorCount[] = "accessor {} has count {}; a count runs from 1 to {}";
inline constexpr char kAccessorKind[] = "accessor {} has an unknown component type {} or type {}";
// One text covers two faults. For elements of 12 bytes made of 4-byte components, a stride of 10
// is too short, and 14 is long enough but not a multiple of 4.
inline constexpr char kAccessorStride[] = "accessor {}: stride {} is shorter than an element ({} bytes) or not a multiple of a component";
// A float accessor that starts at byte 6 breaks this, because 6 is not a multiple of 4.
inline constexpr char kAccessorAlign[] = "accessor {} starts at byte {}, not a multiple of its component size";
inline constexpr char kAccessorBounds[] = "accessor {} runs past the end of buffer view {} (needs {} bytes, the view has {})";
// The leading placeholder says what uses the accessor, for example "animation 2 sampler 0 input".
// Several users can share one accessor, so its index alone would not lead to the place.
inline constexpr char kAccessorFormat[] = "{}: accessor {} is {}, where {} is needed";
inline constexpr char kValueBudget[] = "{} takes the bundle past its budget of {} numbers";
inline constexpr char kAccessorNotFinite[] = "{}: accessor {} element {} holds {}, which is not a finite number";
inline constexpr char kAccessorNoBounds[] = "{}: accessor {} has no \"min\" and \"max\", which positions and key times must have";
inline constexpr char kAccessorBoundsSize[] = "{}: accessor {} has {} numbers in \"{}\" for its {} components";
// After the user and the accessor come "min" or "max", the component, the declared number and the
// number found: "says the max of its component 1 is 3, but it is 4".
inline constexpr char kAccessorBoundsWrong[] = "{}: accessor {} says the {} of its component {} is {}, but it is {}";
inline constexpr char kAccessorLength[] = "{}: accessor {} has {} elements, where {} are needed";

// Images.
inline constexpr char kImageNoView[] = "image {} has no buffer view";
inline constexpr char kImageFormat[] = "image \"{}\" is neither PNG nor JPEG";
inline constexpr char kImageDecode[] = "image \"{}\" does not decode: {}";
inline constexpr char kImageSide[] = "image \"{}\" is {}x{}; a side runs from 1 to {} pixels";
// The budget is for the bundle as a whole, so the image named is the one that crosses the limit
// and need not be the largest.
inline constexpr char kImageBudget[] = "image \"{}\" takes the bundle past its budget of {} pixels";
inline constexpr char kColorSpace[] = "image \"{}\": \"colorSpace\" must be \"srgb\" or \"linear\"";
// Mip levels handed to a texture (a caller's mistake, std::invalid_argument).
inline constexpr char kMipPixels[] = "{} bytes of pixels for {} x {} texels";
inline constexpr char kMipChain[] = "texture \"{}\": level {} is {} x {} with {} bytes, where the chain needs {} x {}";
// A texture of 8 x 4 has three levels below it, 4 x 2, 2 x 1 and 1 x 1, so the last number would
// be 3.
inline constexpr char kMipChainEnd[] = "texture \"{}\": {} levels below {} x {}, where the chain to 1 x 1 has {}";

// Meshes and skins.
inline constexpr char kPrimitiveMode[] = "mesh {} primitive {} draws mode {}; only triangles, strips and fans are read";
inline constexpr char kNormalLength[] = "{} NORMAL: vertex {} has a normal of length {:.3g}; a normal has length 1";
inline constexpr char kTangentLength[] =
    "{} TANGENT: vertex {} has a tangent of length {:.3g}; a tangent's direction has length 1";
// In glTF the fourth number gives the side on which the bitangent lies, which is why no value
// between -1 and 1 makes sense.
inline constexpr char kTangentSign[] = "{} TANGENT: vertex {} has the sign {:.3g}; the fourth number is 1 or -1";
inline constexpr char kNoPositions[] = "mesh {} primitive {} has no POSITION";
inline constexpr char kVertexIndex[] = "mesh {} primitive {}: index {} names vertex {}, but there are {}";
// ShapeNames in the clip builder counts the targets of a mesh's first primitive alone, which is
// right for the mesh only while its primitives agree.
inline constexpr char kTargetCount[] = "mesh {}: its primitives have different numbers of morph targets";
inline constexpr char kTooManyVertices[] = "mesh {} has {} vertices; a mesh may have {}";
inline constexpr char kJointIndex[] = "mesh {} primitive {}: vertex {} takes joint {}, but the skin has {}";
inline constexpr char kSkinJoints[] = "skin {} has {} joints; a skin has from 1 to {}";
inline constexpr char kSkinTemplate[] = "skin {}: joint \"{}\" is not inside the template \"{}\"";

// Nodes and scenes.
inline constexpr char kTwoParents[] = "node {} is a child of both node {} and node {}";
inline constexpr char kOwnChild[] = "node {} is its own child";
inline constexpr char kCycle[] = "node {} is its own ancestor: the node tree has a cycle";
inline constexpr char kTooDeep[] = "node {} lies more than {} levels deep";
inline constexpr char kRootHasParent[] = "scene {} lists node {} as a root, but it is a child of node {}";
inline constexpr char kRootTwice[] = "scene {} lists node {} twice";
inline constexpr char kNoScene[] = "has no scene and no nodes";
inline constexpr char kNodeArray[] = "node {}: \"{}\" must hold {} numbers";
// A matrix with shear is an example: no position, rotation and scale together give it.
inline constexpr char kNodeMatrix[] = "node {} has a matrix that is not a position, rotation and scale";
inline constexpr char kCameraWithMesh[] = "node {} holds both a camera and a mesh; give the camera a node of its own";
inline constexpr char kNotFinite[] = "{} {} holds a number that is not finite";

// Animations.
inline constexpr char kChannelPath[] = "animation {} channel {} animates \"{}\", which the engine does not";
inline constexpr char kInterpolation[] = "animation {} sampler {} interpolates \"{}\"; only STEP, LINEAR and CUBICSPLINE are read";
// Takes the values found, the keys and the values needed. Five cubic rotation keys need 5 * 3 * 4
// = 60 values, so 20 values for them would be reported against 60.
inline constexpr char kKeyCount[] = "animation {} sampler {}: {} values for {} keys, where {} are needed";
// Equal neighbouring times are allowed; a time lower than the one before it is not.
inline constexpr char kKeyTimes[] = "animation {} sampler {}: key times must be finite and never go back";
inline constexpr char kRotationKeyLength[] =
    "animation {} sampler {}: rotation key {} has length {:.3g}; a rotation is a unit quaternion";
inline constexpr char kTwoTemplates[] = "animation {} animates nodes of both \"{}\" and \"{}\"";
// The doubled braces print as single ones, so the reader sees {"node": index}; the one placeholder
// is the animation's index.
inline constexpr char kClipRoot[] =
    "animation {}: \"extras\".root must be {{\"node\": index}} of a node at or above every node it animates";
inline constexpr char kNoMorphTargets[] = "animation {} channel {} animates the weights of node {}, which has no morph targets";

// Extras: components, materials, named assets.
inline constexpr char kExtrasShape[] = "{} {}: \"extras\"{} must be {}";
inline constexpr char kComponentType[] = "node \"{}\": a component needs a \"type\"";
inline constexpr char kUnknownComponent[] = "node \"{}\": unknown component \"{}\"";
inline constexpr char kNotContent[] = "node \"{}\": the component \"{}\" is not allowed in bundles";
inline constexpr char kUnknownField[] = "node \"{}\": the component \"{}\" has no field \"{}\"";
// The last placeholder takes a finished reason. Passed as an argument, it may hold braces without
// being read as a format.
inline constexpr char kFieldValue[] = "node \"{}\", component \"{}\", field \"{}\": {}";
// Has no placeholder but still has to go through fmt::format; used raw, it would show its braces
// doubled.
inline constexpr char kNodeRef[] = "a node reference must be {{\"node\": index}}, {{\"node\": index, \"component\": index}} or null";
inline constexpr char kNodeRefRange[] = "node {} does not exist";
inline constexpr char kNodeRefOutside[] = "node {} lies outside the template \"{}\"";
inline constexpr char kNoNodeHere[] = "a data record cannot refer to a node";
// The single pair of braces near the end takes the list of kinds, such as AssetKindNames returns;
// the doubled pairs print as JSON braces.
inline constexpr char kAssetRef[] = "an asset reference must be {{\"<kind>\": \"name\"}} with a kind of {}, or null";
inline constexpr char kAssetMissing[] = "the bundle has no {} named \"{}\"";
inline constexpr char kAssetCycle[] = "the {} \"{}\" refers to itself through other assets";
inline constexpr char kMaterialColor[] = "material \"{}\": colour \"{}\" must be 3 or 4 numbers";
inline constexpr char kMaterialValue[] = "material \"{}\": \"{}\" must be {}";
inline constexpr char kDataRecord[] = "data record {}: needs a \"name\" and a \"type\"";
inline constexpr char kUnknownData[] = "data record \"{}\": unknown type \"{}\"";
inline constexpr char kDataField[] = "data record \"{}\": {}";
inline constexpr char kUnknownDataField[] = "data record \"{}\": the type \"{}\" has no field \"{}\"";
inline constexpr char kSpriteValue[] = "image \"{}\": the sprite's \"{}\" must be {}";

// A scene file's references to assets of packaged bundles (the scene reader
// puts the file and the object before them).
inline constexpr char kPackagedRef[] = "an asset reference must be {{\"bundle\": path, \"asset\": name}}, with \"kind\": kind if need be, or null";
inline constexpr char kPackagedKind[] = "unknown asset kind \"{}\"; a kind is one of {}";
inline constexpr char kPackagedPath[] = "the bundle path \"{}\" leaves the packaged data";
inline constexpr char kPackagedMissing[] = "the bundle \"{}\" has no asset \"{}\"";
inline constexpr char kPackagedMissingKind[] = "the bundle \"{}\" has no {} \"{}\"";
// A scene's asset link that fails when first asked for: "{where}: {why}",
// where names the file, the object and the field as a load's failure does.
inline constexpr char kLinkFailed[] = "{}: {}";
inline constexpr char kLinkOtherKind[] = "the asset \"{}\" is of another kind";
inline constexpr char kLinkNoAssets[] = "no asset can be named here";

// The opened bundle.
inline constexpr char kClosed[] = "bundle \"{}\" is closed";
inline constexpr char kWorkerFailed[] = "failed while decoding: {}";

}  // namespace bundle_text
}  // namespace engine
