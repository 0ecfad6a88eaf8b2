#pragma once

// Internal to the bundle loader: keeps tinygltf out of every other header.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <tiny_gltf.h>

#include "engine/assets/accessor_reader.h"
#include "engine/assets/texture.h"
#include "engine/core/field_traits.h"

namespace engine {

/// A parsed glTF binary: tinygltf's model, the JSON chunk as the engine
/// reads it (for `extras`), and each image decoded by the engine's own
/// decoder (`images[i]` belongs to the model's image i). Buffers, buffer
/// views and image sources have been checked; everything else is checked by
/// `ValidateModel`.
struct GltfDocument {
  tinygltf::Model model;
  Json json;
  std::vector<std::shared_ptr<Texture>> images;
  ValueBudget values;  // what the accessors may still give
};

/// Parses a glTF binary from memory. No file is opened: tinygltf's file
/// callbacks all fail, and URIs are refused before it runs. Throws
/// BundleError without a file name. Any thread may call it.
std::unique_ptr<GltfDocument> ParseGltf(std::span<const std::uint8_t> bytes);

/// The name an image's texture takes: its own, or "image<index>".
std::string ImageName(const tinygltf::Model& model, int image);

/// The bytes of a checked buffer view.
std::span<const std::uint8_t> ViewBytes(const tinygltf::Model& model, int view);

/// The `extras` of `json[section][index]`, or null.
const Json& Extras(const Json& json, const char* section, int index);

}  // namespace engine
