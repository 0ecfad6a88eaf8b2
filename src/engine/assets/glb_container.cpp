/*
 * Splits the bytes of a glTF binary into its JSON and binary chunks without copying them. ReadGlb
 * checks the header first, then lets ReadChunk bound each chunk against the end of the input
 * before a span is made over it. The results point into the caller's bytes, which must outlive
 * them.
 */
#include "engine/assets/glb_container.h"

#include <cstring>

#include <fmt/format.h>

#include "engine/assets/bundle_errors.h"

namespace engine {
namespace {

constexpr std::uint32_t kMagic = 0x46546c67;      // "glTF"
constexpr std::uint32_t kVersion = 2;
constexpr std::uint32_t kJsonChunk = 0x4e4f534a;  // "JSON"
constexpr std::uint32_t kBinChunk = 0x004e4942;   // "BIN\0"
constexpr std::size_t kHeaderBytes = 12;
constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::size_t kChunkAlignment = 4;

// Reads four bytes, lowest first, whatever the machine's own byte order. It checks no bounds: the
// caller must know that `at + 4` lies within `bytes`.
std::uint32_t Word(std::span<const std::uint8_t> bytes, std::size_t at) {
  const std::uint8_t* p = bytes.data() + at;
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

struct Chunk {
  std::uint32_t type;
  std::span<const std::uint8_t> data;
};

/// The chunk at `at` within the first `end` bytes, or throws.
Chunk ReadChunk(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t end) {
  // Needs `at <= end`, or the unsigned subtraction would wrap to a huge remainder.
  if (end - at < kChunkHeaderBytes) throw BundleError(bundle_text::kChunkBounds);
  const std::uint64_t length = Word(bytes, at);
  if (length % kChunkAlignment != 0) throw BundleError(bundle_text::kChunkAlign);
  // Compares with what is left instead of adding `length` to `at`, so no sum can overflow. With 20
  // bytes left, a length of 12 just fits and 16 throws.
  if (length > end - at - kChunkHeaderBytes) throw BundleError(bundle_text::kChunkBounds);
  return {Word(bytes, at + 4), bytes.subspan(at + kChunkHeaderBytes, static_cast<std::size_t>(length))};
}

/// True when `bytes` look like glTF's JSON form: an object, perhaps after
/// a byte-order mark and white space.
bool LooksLikeGltfText(std::span<const std::uint8_t> bytes) {
  constexpr std::uint8_t kByteOrderMark[] = {0xef, 0xbb, 0xbf};
  std::size_t at = 0;
  if (bytes.size() >= 3 && std::memcmp(bytes.data(), kByteOrderMark, 3) == 0) at = 3;
  while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n')) ++at;
  return at < bytes.size() && bytes[at] == '{';
}

}  // namespace

bool IsGlb(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kHeaderBytes && Word(bytes, 0) == kMagic && Word(bytes, 4) == kVersion;
}

GlbChunks ReadGlb(std::span<const std::uint8_t> bytes) {
  // The size test comes first because Word reads without bounds. Text glTF gets its own message,
  // so its author learns that only the form is wrong.
  if (bytes.size() < kHeaderBytes || Word(bytes, 0) != kMagic)
    throw BundleError(LooksLikeGltfText(bytes) ? bundle_text::kGltfText : bundle_text::kNotGlb);
  if (Word(bytes, 4) != kVersion) throw BundleError(fmt::format(bundle_text::kVersion, Word(bytes, 4)));
  const std::uint64_t declared = Word(bytes, 8);
  // Must match exactly: both a truncated file and one with bytes after the declared end are
  // refused.
  if (declared != bytes.size()) throw BundleError(fmt::format(bundle_text::kLength, declared, bytes.size()));
  const std::size_t end = bytes.size();

  const Chunk json = ReadChunk(bytes, kHeaderBytes, end);
  if (json.type != kJsonChunk || json.data.empty()) throw BundleError(bundle_text::kJsonChunk);
  GlbChunks chunks;
  chunks.json = std::string_view(reinterpret_cast<const char*>(json.data.data()), json.data.size());
  // ReadChunk has bounded the JSON chunk, so `next` is at most `end`. A JSON chunk of 100 bytes
  // puts the next header at 12 + 8 + 100 = 120.
  const std::size_t next = kHeaderBytes + kChunkHeaderBytes + json.data.size();
  if (next < end) {
    const Chunk bin = ReadChunk(bytes, next, end);
    if (bin.type != kBinChunk) throw BundleError(bundle_text::kBinChunk);
    chunks.bin = bin.data;
    // Kept apart from `bin` being empty, since a binary chunk of length 0 is present all the same.
    chunks.hasBin = true;
  }
  return chunks;
}

}  // namespace engine
