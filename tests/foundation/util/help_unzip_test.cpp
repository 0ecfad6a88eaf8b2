// Suit archives unzipped into the feature-bundle folder: a good one lands
// whole, a hostile or damaged one leaves nothing behind and reaches nothing
// outside its folder.

#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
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
  std::optional<mode_t> unixMode = std::nullopt;
};

constexpr unsigned kUnixModeShift = 16;

/// Writes the entries, stored uncompressed so a test can find and damage
/// their bytes; names go in exactly as given.
void WriteZip(const fs::path& file, const std::vector<ZipEntry>& entries) {
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_TRUE(archive) << error;
  for (const ZipEntry& entry : entries) {
    zip_int64_t index = -1;
    if (entry.name.ends_with('/')) {
      index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_RAW);
    } else {
      zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
      index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW);
      if (index < 0) zip_source_free(source);
      else zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    ASSERT_GE(index, 0) << entry.name << ": " << zip_strerror(archive);
    if (entry.unixMode)
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(*entry.unixMode) << kUnixModeShift);
  }
  ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

class Unzipping : public FeatureFolderTest {
 protected:
  Unzipping() { fs::create_directories(dir() / "features" / "temp"); }
  std::string zip() const { return (dir() / "features" / "temp" / "suit.zip").string(); }
  std::string out() const { return features() + "/b_a021_2"; }
  std::string Read(const std::string& path) const { return Velnari::Utils::FileUtility::ReadText(features() + "/" + path); }
};

TEST_F(Unzipping, AGoodArchiveLandsWhole) {
  dir().Write("features/b_a021_2/stale_part", "from the archive before");
  WriteZip(zip(), {{"b_a021_tops", "tops"},
                   {"parts/", ""},
                   {"parts/b_a021_shoes", "shoes"},
                   {"deep/er/b_a021_bottoms", "bottoms"},  // its folders are not listed
                   {"b_a021_body_all", "body", S_IFREG | 0644}});
  std::vector<int> progress;
  EXPECT_EQ(Help::Unzip(zip(), out() + "/", &progress), Help::kUnzipped);
  EXPECT_EQ(progress, std::vector<int>{5});
  EXPECT_EQ(Read("b_a021_2/b_a021_tops"), "tops");
  EXPECT_EQ(Read("b_a021_2/parts/b_a021_shoes"), "shoes");
  EXPECT_EQ(Read("b_a021_2/deep/er/b_a021_bottoms"), "bottoms");
  EXPECT_EQ(Read("b_a021_2/b_a021_body_all"), "body");
  EXPECT_FALSE(fs::exists(out() + "/stale_part")) << "the folder is the archive's alone";
  EXPECT_EQ(Help::GetfilePathWithRootFilePath(out()).size(), 2u) << "tops and bodyTX lie at the top";
  EXPECT_TRUE(fs::exists(zip())) << "the caller deletes the archive";
  EXPECT_EQ(std::distance(fs::directory_iterator(features() + "/temp"), fs::directory_iterator()), 1)
      << "nothing is left in temp/ but the archive";
}

TEST_F(Unzipping, AHostileArchiveIsRefusedBeforeAnythingIsWritten) {
  dir().Write("features/b_a021_2/b_a021_tops", "the suit as it was");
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
    WriteZip(zip(), {{"b_a021_tops", "tops"}, c.entry, {"b_a021_bottoms", "bottoms"}});
    const auto before = Snapshot();
    TakeLines();
    EXPECT_EQ(Help::Unzip(zip(), out()), Help::kUnzipUnsafeEntry) << c.what;
    EXPECT_EQ(Snapshot(), before) << c.what << ": the old suit stays and nothing new is left";
    EXPECT_THAT(TakeLines(), Contains(HasSubstr("code -3"))) << c.what;
    EXPECT_FALSE(fs::exists(dir() / "evil")) << c.what;
  }
}

TEST_F(Unzipping, ADamagedArchiveLeavesNoPartialOutput) {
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
  bytes[at] = 'B';
  std::ofstream(zip(), std::ios::binary | std::ios::trunc) << bytes;
  const auto before = Snapshot();
  std::vector<int> progress{7};
  EXPECT_EQ(Help::Unzip(zip(), out(), &progress), Help::kUnzipCannotRead);
  EXPECT_EQ(progress, std::vector<int>{1}) << "the first entry was written, then taken away";
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(Unzipping, WhatIsNoArchiveIsRefused) {
  dir().Write("features/temp/suit.zip", "PK but not really");
  const auto before = Snapshot();
  EXPECT_EQ(Help::Unzip(zip(), out()), Help::kUnzipCannotOpen);
  EXPECT_EQ(Help::Unzip(zip() + ".missing", out()), Help::kUnzipCannotOpen);
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace velnari_test
