/*
 * Reads a whole file into memory, asking its size first so that an oversized one is refused before
 * any buffer is allocated, and names the file in its errors by the last part of the path.
 */
#include "engine/assets/file_bytes.h"

#include <fstream>

#include <fmt/format.h>

#include "engine/assets/bundle_errors.h"

namespace engine {

std::string SourceName(const std::filesystem::path& file) { return file.filename().string(); }

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& file) {
  const std::string source = SourceName(file);
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) throw BundleError(fmt::format("{}: {}", source, bundle_text::kCannotRead));
  if (size > kMaxFileBytes)
    throw BundleError(fmt::format("{}: {}", source, fmt::format(bundle_text::kTooLarge, size, kMaxFileBytes)));
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // A file that shrank after its size was taken ends the read early and throws; an empty file
  // reads zero bytes and gives an empty vector.
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    throw BundleError(fmt::format("{}: {}", source, bundle_text::kCannotRead));
  return bytes;
}

}  // namespace engine
