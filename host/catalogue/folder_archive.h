#pragma once

#include <filesystem>
#include <string>

namespace catalogue {

/// What is wrong with an archive on purpose (the `zip=…` fault).
enum class ArchiveFault {
  kNone,
  kSlip,      // one more entry, "../../escape"
  kAbsolute,  // one more entry, "/tmp/x"
  kSymlink,   // one more entry, a symbolic link that leads out
  kDup,       // the first entry's name twice
  kBomb,      // small, but its entries unpack past 1 GiB
  kCorrupt,   // the first entry's data damaged
};

/// Reads a `zip=` fault's value; false when it names none.
bool ReadArchiveFault(const std::string& name, ArchiveFault& fault);

/// The bytes of a zip of the regular files directly in `folder`, by name
/// order, each with one fixed time, so the same folder gives the same bytes
/// every time; `fault` spoils it as it says. Throws std::runtime_error when
/// the folder cannot be read.
std::string ZipFolder(const std::filesystem::path& folder, ArchiveFault fault = ArchiveFault::kNone);

/// The bomb's unpacked size, over the 1 GiB an unpacker takes.
std::uint64_t BombUnpackedBytes();

}  // namespace catalogue
