// Suit archives unzipped into the feature-bundle folder: a good one lands
// whole, a hostile or damaged one leaves nothing behind and reaches nothing
// outside its folder.

#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>

#include <gmock/gmock.h>

#include "foundation/util/feature_folder_fixture.h"
#include "foundation/util/file_utility.h"
#include "foundation/util/help.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
namespace Help = Velnari::Help;
using testing::Contains;
using testing::HasSubstr;

/// One entry of an archive made for a test: a file, a folder (a name ending
/// in "/"), or a Unix link whose content is its target.
struct ZipEntry {
  std::string name;
  std::string content;
  // Type and permission bits. Without a value the entry keeps the attributes libzip gives it.
  std::optional<mode_t> unixMode = std::nullopt;
};

// Zip keeps a Unix mode in the upper 16 bits of the external attributes: a link with mode 0777 is
// 0xA1FF and is stored as 0xA1FF0000.
constexpr unsigned kUnixModeShift = 16;

/// Writes the entries, stored uncompressed so a test can find and damage
/// their bytes; names go in exactly as given.
void WriteZip(const fs::path& file, const std::vector<ZipEntry>& entries) {
  int error = 0;
  // Truncating matters because the tests write several archives to the same path; without it,
  // entries from the one before would remain.
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_TRUE(archive) << error;
  for (const ZipEntry& entry : entries) {
    zip_int64_t index = -1;
    if (entry.name.ends_with('/')) {
      index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_RAW);
    } else {
      // The last argument, 0, leaves the buffer with the caller. libzip reads it only in
      // zip_close, so the entries must live until then.
      zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
      index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW);
      // Once added, the source belongs to the archive; it must be freed here only if adding
      // failed.
      if (index < 0) zip_source_free(source);
      else zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    ASSERT_GE(index, 0) << entry.name << ": " << zip_strerror(archive);
    if (entry.unixMode)
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(*entry.unixMode) << kUnixModeShift);
  }
  // The file is actually written here, so errors in the contents can surface this late.
  ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

// Holds the paths shared by the tests: the archive lies in temp/, as a finished download would,
// and the output is a suit folder directly in the feature folder.
class Unzipping : public FeatureFolderTest {
 protected:
  // temp/ has to exist before an archive is written, since zip_open does not create folders.
  Unzipping() { fs::create_directories(dir() / "features" / "temp"); }
  std::string zip() const { return (dir() / "features" / "temp" / "suit.zip").string(); }
  std::string out() const { return features() + "/b_a021_2"; }
  // The path is relative to the feature folder, so it includes the suit folder's name.
  std::string Read(const std::string& path) const { return Velnari::Utils::FileUtility::ReadText(features() + "/" + path); }
};

TEST_F(Unzipping, AGoodArchiveLandsWhole) {
  for (const bool replacing : {true, false}) {
    SCOPED_TRACE(replacing ? "over an older folder" : "into a new folder");
    // Clears what the first round unpacked, so that the second really starts without an output
    // folder.
    fs::remove_all(out());
    if (replacing) dir().Write("features/b_a021_2/stale_part", "from the archive before");
    WriteZip(zip(), {{"b_a021_tops", "tops"},
                     {"parts/", ""},
                     {"parts/b_a021_shoes", "shoes"},
                     {"deep/er/b_a021_bottoms", "bottoms"},  // its folders are not listed
                     {"b_a021_body_all", "body", S_IFREG | 0644}});
    std::vector<int> progress;
    // A slash at the end of the output folder is accepted.
    EXPECT_EQ(Help::Unzip(zip(), out() + "/", &progress), Help::kUnzipped);
    // Progress is one number, the count of entries handled. The listed folder "parts/" counts, the
    // unlisted "deep/er" does not, which makes 5.
    EXPECT_EQ(progress, std::vector<int>{5});
    EXPECT_EQ(Read("b_a021_2/b_a021_tops"), "tops");
    EXPECT_EQ(Read("b_a021_2/parts/b_a021_shoes"), "shoes");
    EXPECT_EQ(Read("b_a021_2/deep/er/b_a021_bottoms"), "bottoms");
    EXPECT_EQ(Read("b_a021_2/b_a021_body_all"), "body");
    EXPECT_FALSE(fs::exists(out() + "/stale_part")) << "the folder is the archive's alone";
    // Four files were unpacked, but the shoes and bottoms lie in subfolders, which the part lookup
    // does not enter.
    EXPECT_EQ(Help::GetfilePathWithRootFilePath(out()).size(), 2u) << "tops and bodyTX lie at the top";
    EXPECT_TRUE(fs::exists(zip())) << "the caller deletes the archive";
    EXPECT_EQ(std::distance(fs::directory_iterator(features() + "/temp"), fs::directory_iterator()), 1)
        << "nothing is left in temp/ but the archive";
  }
}

TEST_F(Unzipping, AHostileArchiveIsRefusedBeforeAnythingIsWritten) {
  dir().Write("features/b_a021_2/b_a021_tops", "the suit as it was");
  // From the suit folder, "parts/../../../outside" goes into parts, back out, up to the feature
  // folder and up once more, so it would land on the file "outside" beside the feature folder. The
  // link's target and the absolute name point out of the feature folder as well.
  const struct {
    std::string what;
    ZipEntry entry;
  } cases[] = {
      {"absolute", {(dir() / "evil").string(), "x"}},
      {"climbing", {"../outside", "overwritten"}},
      {"climbing from a folder", {"parts/../../../outside", "overwritten"}},
      {"a backslash", {"..\\outside", "x"}},
      {"an empty part", {"parts//evil", "x"}},
      {"a link", {"b_a021_shoes", "../../outside", S_IFLNK | 0777}},
      {"a pipe", {"b_a021_pipe", "", S_IFIFO | 0644}},
  };
  for (const auto& c : cases) {
    // The bad entry sits between two good ones, so checking an entry only when its turn comes
    // would already have written b_a021_tops.
    WriteZip(zip(), {{"b_a021_tops", "tops"}, c.entry, {"b_a021_bottoms", "bottoms"}});
    // Taken after the archive is written, so that the archive itself is part of the expected
    // state.
    const auto before = Snapshot();
    TakeLines();
    EXPECT_EQ(Help::Unzip(zip(), out()), Help::kUnzipUnsafeEntry) << c.what;
    EXPECT_EQ(Snapshot(), before) << c.what << ": the old suit stays and nothing new is left";
    EXPECT_THAT(TakeLines(), Contains(HasSubstr("code -3"))) << c.what;
    EXPECT_FALSE(fs::exists(dir() / "evil")) << c.what;
  }
}

/// The archive's bytes, and writing them back.
std::string Bytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void Rewrite(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}
/// Every occurrence of `from` replaced by `to`, of the same length.
std::string Swapped(std::string bytes, const std::string& from, const std::string& to) {
  // The search goes on behind the replacement, so it ends even if the new text contains the old.
  // Equal length matters because an archive records offsets to its parts.
  for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
    bytes.replace(at, from.size(), to);
  return bytes;
}

TEST_F(Unzipping, ArchivesFromAServerAreRefusedWhenTheyRepeatOrHoldTooMuch) {
  dir().Write("features/b_a021_2/b_a021_tops", "the suit as it was");
  const struct {
    const char* what;
    // Builds the archive when the row's turn comes, as all rows write to the same path.
    std::function<void()> make;
    // A part of the log line for archives refused by their entries, or null where opening the
    // archive already fails.
    const char* says;
  } cases[] = {
      {"a folder and a file of one name", [&] { WriteZip(zip(), {{"parts/", ""}, {"parts", "x"}}); }, "comes twice"},
      {"one name twice",
       [&] {
         // libzip does not add the same name twice, so two names of equal length go in and the
         // second is overwritten in the bytes. The swap reaches both places where a zip stores a
         // name, the local header and the central directory.
         WriteZip(zip(), {{"b_a021_aaaa", "a"}, {"b_a021_bbbb", "b"}});
         Rewrite(zip(), Swapped(Bytes(zip()), "b_a021_bbbb", "b_a021_aaaa"));
       },
       nullptr},
      {"too many entries",
       [&] {
         std::vector<ZipEntry> entries;
         // The loop includes the limit itself, so it makes one entry more than allowed: 10001 for
         // a limit of 10000.
         for (std::size_t i = 0; i <= Help::kUnzipMostEntries; ++i) entries.push_back({"e" + std::to_string(i), ""});
         WriteZip(zip(), entries);
       },
       "entries; at most 10000"},
      {"too large by forged sizes",
       [&] {
         // One stored entry whose headers, local and central alike, say 2 GiB.
         WriteZip(zip(), {{"b_a021_big", "0123456789abcdef"}});
         std::string bytes = Bytes(zip());
         // The length is given because the text begins with zero bytes. Read in little-endian
         // order the four bytes are 0x80000000, or 2147483648.
         const std::string two_gib("\x00\x00\x00\x80", 4);
         // The uncompressed size lies 22 bytes into a local header and 24 into a central one, with
         // the compressed size in the four bytes before it.
         for (const auto& [signature, size_at] : {std::pair{std::string("PK\x03\x04", 4), 22},
                                                  std::pair{std::string("PK\x01\x02", 4), 24}}) {
           const std::size_t at = bytes.find(signature);
           ASSERT_NE(at, std::string::npos);
           bytes.replace(at + size_at, 4, two_gib);
           bytes.replace(at + size_at - 4, 4, two_gib);  // the stored entry's compressed size is the same
         }
         Rewrite(zip(), bytes);
       },
       nullptr},
  };
  for (const auto& c : cases) {
    c.make();
    const auto before = Snapshot();
    TakeLines();
    const int result = Help::Unzip(zip(), out());
    // Checked before the two kinds of refusal part ways, so it holds for both.
    EXPECT_EQ(Snapshot(), before) << c.what << ": the old suit stays and nothing new is left";
    const auto lines = TakeLines();
    if (!c.says) {
      // A forged archive: libzip's own consistency checks refuse it when it is opened.
      EXPECT_EQ(result, Help::kUnzipCannotOpen) << c.what;
      continue;
    }
    EXPECT_EQ(result, Help::kUnzipUnsafeEntry) << c.what;
    EXPECT_THAT(lines, Contains(HasSubstr(c.says))) << c.what;
  }
}

TEST_F(Unzipping, ADamagedArchiveLeavesNoPartialOutput) {
  // The repeated word with hyphens occurs only in the content, so the search below cannot hit the
  // entry's name instead.
  WriteZip(zip(), {{"b_a021_tops", "tops"}, {"b_a021_bottoms", "bottoms-bottoms-bottoms"}});
  // Damage the second entry's stored bytes: its checksum fails once the
  // first entry has been written.
  std::string bytes;
  {
    std::ifstream in(zip(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::size_t at = bytes.find("bottoms-bottoms");
  ASSERT_NE(at, std::string::npos);
  // One letter changes and the length does not, so the archive still opens and the fault shows
  // only when this entry is read.
  bytes[at] = 'B';
  std::ofstream(zip(), std::ios::binary | std::ios::trunc) << bytes;
  const auto before = Snapshot();
  // Starts with an old value to show that Unzip replaces what is in the list: the result is {1},
  // not {7, 1}.
  std::vector<int> progress{7};
  EXPECT_EQ(Help::Unzip(zip(), out(), &progress), Help::kUnzipCannotRead);
  EXPECT_EQ(progress, std::vector<int>{1}) << "the first entry was written, then taken away";
  // The entry already written is gone again, and the output folder was not created.
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(Unzipping, WhatIsNoArchiveIsRefused) {
  dir().Write("features/temp/suit.zip", "PK but not really");
  const auto before = Snapshot();
  EXPECT_EQ(Help::Unzip(zip(), out()), Help::kUnzipCannotOpen);
  // A missing file gives the same code as a file that is no archive.
  EXPECT_EQ(Help::Unzip(zip() + ".missing", out()), Help::kUnzipCannotOpen);
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace velnari_test
