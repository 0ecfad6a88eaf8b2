#include "folder_archive.h"

#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "catalogue_texts.h"

namespace catalogue {
namespace {

/// 2000-01-01 00:00 UTC: every entry's time, so the bytes repeat.
constexpr time_t kEntryTime = 946684800;
constexpr const char* kSlipName = "../../escape";
constexpr const char* kAbsoluteName = "/tmp/x";
constexpr const char* kLinkName = "escape";
constexpr const char* kLinkTarget = "../../../../../../etc";
constexpr const char* kStrayBytes = "this should never be unpacked\n";
constexpr std::size_t kDamagedBytes = 64;
/// The bomb: this many entries of zeros, each this size.
constexpr int kBombEntries = 5;
constexpr std::uint64_t kBombEntryBytes = 256ull << 20;
constexpr std::size_t kZeroChunk = 1 << 20;
constexpr std::uint32_t kLocalHeader = 0x04034b50, kCentralHeader = 0x02014b50, kEndOfCentral = 0x06054b50;
constexpr std::uint16_t kDeflate = 8, kZipVersion = 20;
/// The DOS time and date of kEntryTime: 00:00, 2000-01-01.
constexpr std::uint16_t kDosTime = 0, kDosDate = (20 << 9) | (1 << 5) | 1;

struct ArchiveFaultName {
  const char* name;
  ArchiveFault fault;
};
constexpr std::array kArchiveFaults = {
    ArchiveFaultName{"slip", ArchiveFault::kSlip}, ArchiveFaultName{"absolute", ArchiveFault::kAbsolute},
    ArchiveFaultName{"symlink", ArchiveFault::kSymlink}, ArchiveFaultName{"dup", ArchiveFault::kDup},
    ArchiveFaultName{"bomb", ArchiveFault::kBomb}, ArchiveFaultName{"corrupt", ArchiveFault::kCorrupt}};

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(fmt::format(CatalogueTexts::kCannotArchive, what));
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) Fail(file.string());
  return bytes;
}

/// An archive being written in memory.
class MemoryZip {
 public:
  MemoryZip() {
    zip_error_init(&error_);
    source_ = zip_source_buffer_create(nullptr, 0, 0, &error_);
    if (!source_ || !(zip_ = zip_open_from_source(source_, ZIP_TRUNCATE, &error_))) Fail(zip_error_strerror(&error_));
    zip_source_keep(source_);
  }
  ~MemoryZip() {
    if (zip_) zip_discard(zip_);
    zip_source_free(source_);
    zip_error_fini(&error_);
  }
  MemoryZip(const MemoryZip&) = delete;
  MemoryZip& operator=(const MemoryZip&) = delete;

  /// Adds an entry; its bytes are copied. Returns its index.
  zip_int64_t Add(const std::string& name, const std::string& bytes) {
    kept_.push_back(bytes);
    zip_source_t* data = zip_source_buffer(zip_, kept_.back().data(), kept_.back().size(), 0);
    const zip_int64_t index = data ? zip_file_add(zip_, name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      zip_source_free(data);
      Fail(zip_strerror(zip_));
    }
    zip_file_set_mtime(zip_, static_cast<zip_uint64_t>(index), kEntryTime, 0);
    return index;
  }
  void MakeLink(zip_int64_t index) {
    zip_file_set_external_attributes(zip_, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  }
  void Store(zip_int64_t index) { zip_set_file_compression(zip_, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0); }

  std::string Finish() {
    if (zip_close(zip_) != 0) Fail(zip_strerror(zip_));
    zip_ = nullptr;
    zip_stat_t stat;
    if (zip_source_stat(source_, &stat) != 0 || zip_source_open(source_) != 0) Fail("the archive in memory");
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    const zip_int64_t got = zip_source_read(source_, bytes.data(), bytes.size());
    zip_source_close(source_);
    if (got != static_cast<zip_int64_t>(bytes.size())) Fail("the archive in memory");
    return bytes;
  }

 private:
  zip_error_t error_;
  zip_source_t* source_ = nullptr;
  zip_t* zip_ = nullptr;
  std::vector<std::string> kept_;  // the entries' bytes, read when the archive closes
};

void Put16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>(v >> 8);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xffff));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

/// One entry of zeros, deflated once: libzip would take seconds to
/// compress a gigabyte for each request.
struct ZeroEntry {
  std::string deflated;
  std::uint32_t crc = 0;
};

const ZeroEntry& Zeros() {
  static ZeroEntry entry;
  static std::once_flag once;
  std::call_once(once, [] {
    const std::vector<Bytef> zeros(kZeroChunk, 0);
    z_stream z{};
    // Raw deflate (negative window bits), as a zip entry holds it.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    std::vector<Bytef> out(kZeroChunk);
    for (std::uint64_t fed = 0; fed <= kBombEntryBytes; fed += kZeroChunk) {
      const bool last = fed == kBombEntryBytes;
      z.next_in = const_cast<Bytef*>(zeros.data());
      z.avail_in = last ? 0 : static_cast<uInt>(kZeroChunk);
      do {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
        entry.deflated.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
      } while (z.avail_out == 0);
      if (!last) entry.crc = static_cast<std::uint32_t>(crc32(entry.crc, zeros.data(), static_cast<uInt>(kZeroChunk)));
    }
    deflateEnd(&z);
  });
  return entry;
}

/// The bomb, written by hand: the same deflated zeros under several names.
std::string Bomb() {
  const ZeroEntry& zeros = Zeros();
  std::string out, central;
  for (int i = 0; i < kBombEntries; ++i) {
    const std::string name = fmt::format("zeros{}", i);
    const auto offset = static_cast<std::uint32_t>(out.size());
    auto header = [&](std::string& to, bool in_central) {
      Put32(to, in_central ? kCentralHeader : kLocalHeader);
      if (in_central) Put16(to, kZipVersion);
      for (std::uint16_t v : {kZipVersion, std::uint16_t{0}, kDeflate, kDosTime, kDosDate}) Put16(to, v);
      Put32(to, zeros.crc);
      Put32(to, static_cast<std::uint32_t>(zeros.deflated.size()));
      Put32(to, static_cast<std::uint32_t>(kBombEntryBytes));
      Put16(to, static_cast<std::uint16_t>(name.size()));
      Put16(to, 0);  // extra field
      if (in_central) {
        for (int k = 0; k < 3; ++k) Put16(to, 0);  // comment, disk, internal attributes
        Put32(to, 0);                                // external attributes
        Put32(to, offset);
      }
      to += name;
    };
    header(out, false);
    out += zeros.deflated;
    header(central, true);
  }
  const auto central_at = static_cast<std::uint32_t>(out.size());
  out += central;
  Put32(out, kEndOfCentral);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, kBombEntries);
  Put16(out, kBombEntries);
  Put32(out, static_cast<std::uint32_t>(central.size()));
  Put32(out, central_at);
  Put16(out, 0);
  return out;
}

/// Gives the second of two same-length names the first's, in every header.
void Rename(std::string& bytes, const std::string& from, const std::string& to) {
  for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
    bytes.replace(at, to.size(), to);
}

}  // namespace

bool ReadArchiveFault(const std::string& name, ArchiveFault& fault) {
  for (const auto& f : kArchiveFaults)
    if (name == f.name) {
      fault = f.fault;
      return true;
    }
  return false;
}

std::uint64_t BombUnpackedBytes() { return kBombEntries * kBombEntryBytes; }

std::string ZipFolder(const std::filesystem::path& folder, ArchiveFault fault) {
  if (fault == ArchiveFault::kBomb) return Bomb();
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file()) files.push_back(entry.path());
  if (error) Fail(folder.string());
  std::sort(files.begin(), files.end());
  MemoryZip zip;
  std::string first_name, stand_in;
  for (const auto& file : files) {
    const zip_int64_t index = zip.Add(file.filename().string(), ReadAll(file));
    if (first_name.empty()) {
      first_name = file.filename().string();
      if (fault == ArchiveFault::kCorrupt) zip.Store(index);  // so its data lies plain at a known place
    }
  }
  if (first_name.empty()) Fail(folder.string() + " holds no file");
  if (fault == ArchiveFault::kSlip) zip.Add(kSlipName, kStrayBytes);
  if (fault == ArchiveFault::kAbsolute) zip.Add(kAbsoluteName, kStrayBytes);
  if (fault == ArchiveFault::kSymlink) zip.MakeLink(zip.Add(kLinkName, kLinkTarget));
  if (fault == ArchiveFault::kDup) {
    // libzip refuses a name twice, so the copy goes in under a stand-in of
    // the same length, stored, and is renamed in the finished bytes.
    stand_in = std::string(first_name.size(), '#');
    zip.Store(zip.Add(stand_in, ReadAll(folder / first_name)));
  }
  std::string bytes = zip.Finish();
  if (fault == ArchiveFault::kDup) Rename(bytes, stand_in, first_name);
  if (fault == ArchiveFault::kCorrupt) {
    // The first local header: 30 bytes, the name, the extra field, then the data.
    const std::size_t name_size = static_cast<unsigned char>(bytes[26]) | static_cast<unsigned char>(bytes[27]) << 8;
    const std::size_t extra_size = static_cast<unsigned char>(bytes[28]) | static_cast<unsigned char>(bytes[29]) << 8;
    const std::size_t data = 30 + name_size + extra_size;
    for (std::size_t i = data; i < std::min(bytes.size(), data + kDamagedBytes); ++i) bytes[i] = static_cast<char>(~bytes[i]);
  }
  return bytes;
}

}  // namespace catalogue
