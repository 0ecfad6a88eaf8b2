#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

/// The two chunks of a glTF binary: the JSON text and the binary chunk
/// (empty when the file has none). Both point into the bytes they were read
/// from.
struct GlbChunks {
  std::string_view json;
  std::span<const std::uint8_t> bin;
  bool hasBin = false;
};

/// True when `bytes` begin like a glTF binary of version 2 ("glTF" magic,
/// then the version), whatever the file is called.
bool IsGlb(std::span<const std::uint8_t> bytes);

/// Splits a glTF binary into its chunks, checking the header, the declared
/// length and every chunk's bounds. Throws BundleError without a file name.
GlbChunks ReadGlb(std::span<const std::uint8_t> bytes);

}  // namespace engine
