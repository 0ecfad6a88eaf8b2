#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/item.h"
#include "rig/skeleton.h"

namespace kit {

// The item bundles of the store. Each holds one asset named `name` (the
// file's name), of the kind the slot's updater takes, and names what it is
// in the scene's extras "kit" ({"kind", "sex"}), which also makes it a
// bundle made for the engine rather than a plain file.

/// Hair, head, eyebrow, glasses, earrings, head wear: one template whose
/// root node is the item's skinned renderer, with the avatar skeleton below
/// it, so the renderer binds to the same bone list as the slot renderer.
std::vector<std::uint8_t> MeshItemBundle(const Item& item, const Skeleton& skeleton, const std::string& name);

/// Tops, bottoms, shoes: a "ClothesAsset" record `name` (its three body
/// blend-shape weights) whose `suitAsset` is the garment's template
/// `name + "_model"`, laid out as a mesh item.
std::vector<std::uint8_t> GarmentBundle(const Item& garment, const Skeleton& skeleton, const std::string& name);

/// An eye shape: an "EyeShapeAsset" record (`index`, `model`) and the eye
/// model template `name + "_model"`: its root carries an "Animation" for
/// eye clips (its own blink the default), with the "Eye" and "Eyelash" meshes below it. The meshes are
/// placed relative to the head bone, as the model hangs below it on an avatar.
std::vector<std::uint8_t> EyeShapeBundle(const Item& shape, const Skeleton& skeleton, const std::string& name);
/// The eye model as nodes of a file being built: returns the model's root.
/// Its Animation holds the clip kBlinkClip, its default, which plays by
/// itself except on face-tracked ("bs_") models, whose lids the face moves.
inline constexpr const char* kBlinkClip = "blink";
int AddEyeModel(class GlbBuilder& b, const Item& shape, const Skeleton& skeleton, const std::string& rootName,
                int parent);

/// A texture item: one image named `name`, no nodes.
std::vector<std::uint8_t> TextureBundle(const Image& image, Sex sex, const std::string& kind, const std::string& name);

/// An eye texture item (eye shadow, eye freckles, ...): a record `name` of
/// `recordType` whose `textures` hold one image per eye-shape index.
std::vector<std::uint8_t> EyeTexturesBundle(const std::vector<Image>& perEyeShape, Sex sex, const std::string& kind,
                                            const std::string& recordType, const std::string& name);

}  // namespace kit
