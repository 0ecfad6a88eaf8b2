#include <sys/stat.h>
#include <zip.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <variant>

#include <fmt/format.h>

#include "foundation/framework/log.h"
#include "foundation/util/feature_folder.h"
#include "foundation/util/help.h"
#include "foundation/util/help_texts.h"
#include "foundation/util/plain_file_name.h"

namespace Velnari::Help {
namespace fs = std::filesystem;
namespace {

constexpr const char* kStagingSuffix = ".unzipping";
constexpr const char* kReplacedSuffix = ".replaced";
constexpr std::size_t kCopyBlock = 64 * 1024;
constexpr unsigned kUnixTypeShift = 16;  // a Unix entry's mode sits in the high half of its attributes

/// Why an unzip stopped: the code it gives and the text it logs.
struct Failure {
  int code;
  std::string why;
};

std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

/// The plain name of `outPath` when it is F + that name, with or without
/// trailing "/": textually, or once both are made canonical (F given
/// through a link, or with "//").
std::optional<std::string> OutputName(std::string outPath, const std::string& features) {
  while (outPath.size() > 1 && outPath.back() == '/') outPath.pop_back();
  const fs::path out(outPath);
  const std::string name = out.filename().string();
  if (!IsPlainFileName(name) || name == kTempFolderName) return std::nullopt;
  if (outPath == features + name) return name;
  std::error_code error;
  const fs::path parent = fs::weakly_canonical(out.parent_path(), error);
  if (error) return std::nullopt;
  const fs::path folder = fs::weakly_canonical(fs::path(features).parent_path(), error);
  if (error || parent != folder) return std::nullopt;
  return name;
}

/// Whether an entry's name is a relative path of plain parts (a folder's
/// ends in "/").
bool IsSafeEntryName(std::string_view name) { return !name.starts_with('/') && IsPlainRelativePath(name); }

/// One entry as the archive lists it.
struct Entry {
  zip_uint64_t index;
  std::string name;
  bool folder;
  std::optional<zip_uint64_t> size;  // when the archive states it
};

Failure TooLarge() { return Failure{kUnzipUnsafeEntry, fmt::format(HelpText::kUnzipTooLarge, kUnzipMostBytes)}; }

/// Every entry, checked before anything is written: only plain relative
/// names, each once (a folder "a/" and a file "a" are one name), and only
/// regular files and folders (a Unix link, device or pipe is refused,
/// whatever its name); not too many, nor too large by their stated sizes.
std::variant<std::vector<Entry>, Failure> ListEntries(zip_t* archive) {
  std::vector<Entry> entries;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count > static_cast<zip_int64_t>(kUnzipMostEntries))
    return Failure{kUnzipUnsafeEntry, fmt::format(HelpText::kUnzipTooManyEntries, count, kUnzipMostEntries)};
  std::set<std::string, std::less<>> names;
  zip_uint64_t stated = 0;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
      return Failure{kUnzipCannotRead, fmt::format(HelpText::kUnzipCannotRead, i, zip_strerror(archive))};
    const std::string name = stat.name;
    if (!IsSafeEntryName(name)) return Failure{kUnzipUnsafeEntry, fmt::format(HelpText::kUnzipUnsafeEntry, name)};
    bool folder = name.ends_with('/');
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, i, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX) {
      const mode_t type = (attributes >> kUnixTypeShift) & S_IFMT;
      if (type == S_IFDIR) folder = true;
      else if (type != 0 && type != S_IFREG)
        return Failure{kUnzipUnsafeEntry, fmt::format(HelpText::kUnzipLinkEntry, name)};
    }
    std::string_view bare = name;
    if (bare.ends_with('/')) bare.remove_suffix(1);
    if (!names.emplace(bare).second) return Failure{kUnzipUnsafeEntry, fmt::format(HelpText::kUnzipRepeatedEntry, name)};
    std::optional<zip_uint64_t> size;
    if (stat.valid & ZIP_STAT_SIZE) {
      size = stat.size;
      if (stat.size > kUnzipMostBytes - stated) return TooLarge();
      stated += stat.size;
    }
    entries.push_back({i, name, folder, size});
  }
  return entries;
}

/// Writes one file entry to `target`, reading it whole so that a damaged
/// entry (its checksum is checked as it closes) is a failure, and taking
/// what it writes from `left`, the bytes the archive may still unpack.
std::optional<Failure> WriteFile(zip_t* archive, const Entry& entry, const fs::path& target, zip_uint64_t& left) {
  std::error_code error;
  fs::create_directories(target.parent_path(), error);
  if (error) return Failure{kUnzipCannotWrite, fmt::format(HelpText::kUnzipCannotWrite, entry.name, error.message())};
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(archive, entry.index, 0), zip_fclose);
  if (!file) return Failure{kUnzipCannotRead, fmt::format(HelpText::kUnzipCannotRead, entry.name, zip_strerror(archive))};
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!out) return Failure{kUnzipCannotWrite, fmt::format(HelpText::kUnzipCannotWrite, entry.name, "cannot be made")};
  std::array<char, kCopyBlock> block;
  zip_uint64_t total = 0;
  for (;;) {
    const zip_int64_t got = zip_fread(file.get(), block.data(), block.size());
    if (got < 0)
      return Failure{kUnzipCannotRead, fmt::format(HelpText::kUnzipCannotRead, entry.name, zip_file_strerror(file.get()))};
    if (got == 0) break;
    if (static_cast<zip_uint64_t>(got) > left) return TooLarge();
    left -= static_cast<zip_uint64_t>(got);
    out.write(block.data(), got);
    total += static_cast<zip_uint64_t>(got);
  }
  const int closed = zip_fclose(file.release());
  if (closed != 0)
    return Failure{kUnzipCannotRead, fmt::format(HelpText::kUnzipCannotRead, entry.name, ZipErrorText(closed))};
  if (entry.size && *entry.size != total)
    return Failure{kUnzipCannotRead, fmt::format(HelpText::kUnzipShortEntry, entry.name, total, *entry.size)};
  out.close();
  if (!out) return Failure{kUnzipCannotWrite, fmt::format(HelpText::kUnzipCannotWrite, entry.name, "write failed")};
  return std::nullopt;
}

/// Writes every entry below `staging`, counting them in `progess`.
std::optional<Failure> WriteEntries(zip_t* archive, const std::vector<Entry>& entries, const fs::path& staging,
                                    std::vector<int>* progess) {
  zip_uint64_t left = kUnzipMostBytes;
  for (const Entry& entry : entries) {
    const fs::path target = staging / entry.name;
    if (entry.folder) {
      std::error_code error;
      fs::create_directories(target, error);
      if (error) return Failure{kUnzipCannotWrite, fmt::format(HelpText::kUnzipCannotWrite, entry.name, error.message())};
    } else if (auto failure = WriteFile(archive, entry, target, left)) {
      return failure;
    }
    if (progess) ++progess->front();
  }
  return std::nullopt;
}

/// Puts the written folder in the place of `out`, moving what stood there
/// aside first so that a failure leaves the old content whole. A link at
/// `out` goes, never what it points at.
std::optional<Failure> Replace(const fs::path& staging, const fs::path& out) {
  std::error_code error;
  const fs::path aside = staging.string() + kReplacedSuffix;
  fs::remove_all(aside, error);
  // A missing `out` reports itself through the status's own error, which
  // must not stand for a failed move.
  std::error_code absent;
  const bool existed = fs::symlink_status(out, absent).type() != fs::file_type::not_found;
  if (existed) fs::rename(out, aside, error);
  if (!error) fs::rename(staging, out, error);
  if (error) {
    const std::string why = error.message();
    if (existed) fs::rename(aside, out, error);
    return Failure{kUnzipCannotWrite, fmt::format(HelpText::kUnzipCannotWrite, out.string(), why)};
  }
  fs::remove_all(aside, error);
  return std::nullopt;
}

std::optional<Failure> UnzipInto(const std::string& zipPath, const fs::path& staging, const fs::path& out,
                                 std::vector<int>* progess) {
  int code = 0;
  std::unique_ptr<zip_t, void (*)(zip_t*)> archive(zip_open(zipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code),
                                                   zip_discard);
  if (!archive) return Failure{kUnzipCannotOpen, fmt::format(HelpText::kUnzipCannotOpen, ZipErrorText(code))};
  auto listed = ListEntries(archive.get());
  if (auto* failure = std::get_if<Failure>(&listed)) return *failure;
  std::error_code error;
  fs::remove_all(staging, error);  // left by a run that ended half way
  fs::create_directories(staging, error);
  if (error) return Failure{kUnzipCannotWrite, fmt::format(HelpText::kUnzipCannotWrite, staging.string(), error.message())};
  if (auto failure = WriteEntries(archive.get(), std::get<std::vector<Entry>>(listed), staging, progess)) return failure;
  archive.reset();  // the archive may lie in the folder it replaces
  return Replace(staging, out);
}

}  // namespace

int Unzip(const std::string& zipPath, const std::string& outPath, std::vector<int>* progess) {
  if (progess) {
    if (progess->empty()) progess->resize(1);
    progess->front() = 0;
  }
  std::optional<Failure> failure;
  const std::optional<std::string> features = FeatureFolder("Unzip");
  const std::optional<std::string> name = features ? OutputName(outPath, *features) : std::nullopt;
  if (!name) {
    failure = Failure{kUnzipRefusedFolder, HelpText::kUnzipOutsideFolder};
  } else {
    const fs::path staging = fs::path(*features) / kTempFolderName / (*name + kStagingSuffix);
    failure = UnzipInto(zipPath, staging, fs::path(*features) / *name, progess);
    if (failure) {
      std::error_code error;
      fs::remove_all(staging, error);
    }
  }
  if (!failure) return kUnzipped;
  DIradi::Log::Error(HelpText::kUnzipFailed, zipPath, outPath, failure->code, failure->why);
  return failure->code;
}

}  // namespace Velnari::Help
