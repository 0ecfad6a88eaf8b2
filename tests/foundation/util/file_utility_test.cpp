// Whole-file reading and writing as the scenes use it: folders made on the
// way, whole replacement, and one console line for each failure.

#include "foundation/util/file_utility.h"

#include <gmock/gmock.h>

#include "support/engine_fixture.h"
#include "support/file_size_limit.h"

namespace velnari_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using Velnari::Utils::FileUtility;
namespace fs = std::filesystem;

// Writes, reads and deletes files in the fixture's own folder and checks the result, the disk and
// the console together. The console is never cleared within a test, so line counts add up from
// step to step.
class FileUtilityTest : public EngineTest {
 protected:
  std::string PathOf(const std::string& name) const { return (dir() / name).string(); }
  const std::deque<std::string>& Lines() { return engine().console().lines(); }
};

TEST_F(FileUtilityTest, WritesIntoAMissingFolderAndReplacesWholeContent) {
  const std::string file = PathOf("a/b/Character.json");
  // Longer than the second text, so a write that did not cut the old content off would leave a
  // tail.
  ASSERT_TRUE(FileUtility::WriteText(file, "a longer first text"));
  ASSERT_TRUE(FileUtility::WriteText(file, "short"));
  EXPECT_EQ(FileUtility::ReadText(file), "short");
  EXPECT_THAT(Lines(), IsEmpty());

  // Zero bytes and 0xff would be lost or changed if the data were handled as text.
  const std::vector<std::uint8_t> bytes = {0, 0xff, 'x', 0};
  ASSERT_TRUE(FileUtility::WriteBytes(PathOf("c/pic.png"), bytes));
  EXPECT_EQ(FileUtility::ReadBytes(PathOf("c/pic.png")), bytes);
  // Takes a file's path and returns the folder above it, having made it.
  EXPECT_EQ(FileUtility::CreateFolder(PathOf("d/e/x.txt")), PathOf("d/e"));
  EXPECT_TRUE(fs::is_directory(dir() / "d/e"));
}

TEST_F(FileUtilityTest, AFailedWriteLeavesTheOldFileWhole) {
  const std::string file = PathOf("profile.json");
  ASSERT_TRUE(FileUtility::WriteText(file, "old whole"));
  // Declared outside the block so that the size limit is lifted before the result is checked and
  // the file read back.
  bool written;
  {
    FileSizeLimit disk_full(64);
    // 4096 bytes cannot fit under the limit of 64, so the write fails although the old nine bytes
    // would have fitted.
    written = FileUtility::WriteText(file, std::string(4096, 'n'));
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(FileUtility::ReadText(file), "old whole");
  EXPECT_THAT(Lines(), ElementsAre(StartsWith(std::string("error: ") + FileUtility::kWriteTextFailed)));

  fs::create_directories(dir() / "folder");  // a folder where the file would go
  EXPECT_FALSE(FileUtility::WriteBytes(PathOf("folder"), {1, 2}));
  EXPECT_TRUE(fs::is_directory(dir() / "folder"));
  EXPECT_THAT(Lines().back(), StartsWith(std::string("error: ") + FileUtility::kWriteBytesFailed));
}

TEST_F(FileUtilityTest, ReadingAMissingFileGivesNothingAndOneErrorLine) {
  EXPECT_EQ(FileUtility::ReadText(PathOf("missing.json")), "");
  EXPECT_THAT(Lines(), ElementsAre(StartsWith(std::string("error: ") + FileUtility::kReadFailed)));
  // Bytes tell a missing file from an empty one through nullopt; text gives an empty string for
  // both. Each failed read adds its own line.
  EXPECT_EQ(FileUtility::ReadBytes(PathOf("missing.json")), std::nullopt);
  EXPECT_EQ(Lines().size(), 2u);
  EXPECT_EQ(FileUtility::ReadText(""), "");
  EXPECT_EQ(FileUtility::ReadBytes(""), std::nullopt);
  EXPECT_EQ(Lines().size(), 2u) << "an empty path is no failure";
}

// The UTF-32 LE mark begins with the UTF-16 LE mark FF FE, so the longer one has to be tried
// first. The pair D83D DE00 joins to U+1F600, four bytes in UTF-8, and a lone half becomes U+FFFD.
TEST_F(FileUtilityTest, ReadsTextInTheEncodingItsMarkNames) {
  using namespace std::string_literals;
  const struct {
    const char* what;
    // Rows with zero bytes use the s suffix, since a plain literal would end at the first zero.
    std::string bytes;
    std::string text;
  } cases[] = {
      {"plain UTF-8", "h\xC3\xA9", "h\xC3\xA9"},
      {"UTF-8 with a mark", "\xEF\xBB\xBFh\xC3\xA9", "h\xC3\xA9"},
      {"UTF-16 LE", "\xFF\xFEh\0\xE9\0"s, "h\xC3\xA9"},
      {"UTF-16 BE, a pair", "\xFE\xFF\xD8\x3D\xDE\x00"s, "\xF0\x9F\x98\x80"},
      {"UTF-16 LE, a lone half", "\xFF\xFE\x3D\xD8"s, "\xEF\xBF\xBD"},
      {"UTF-32 LE", "\xFF\xFE\0\0h\0\0\0"s, "h"},
      {"UTF-32 BE", "\0\0\xFE\xFF\0\x01\xF6\x00"s, "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    dir().Write("text", c.bytes);
    EXPECT_EQ(FileUtility::ReadText(PathOf("text")), c.text) << c.what;
  }
}

TEST_F(FileUtilityTest, ExistsAndDeleteConcernFilesOnly) {
  dir().Write("file", "x");
  fs::create_directories(dir() / "folder");
  EXPECT_TRUE(FileUtility::Exists(PathOf("file")));
  EXPECT_FALSE(FileUtility::Exists(PathOf("folder")));
  EXPECT_FALSE(FileUtility::Exists(PathOf("missing")));
  FileUtility::DeleteFile(PathOf("file"));
  FileUtility::DeleteFile(PathOf("missing"));
  EXPECT_FALSE(fs::exists(dir() / "file"));
  EXPECT_THAT(Lines(), IsEmpty()) << "a missing file is no failure";
  // The folder is empty, and std::filesystem::remove would delete an empty folder, so DeleteFile
  // has to refuse it explicitly.
  FileUtility::DeleteFile(PathOf("folder"));
  EXPECT_TRUE(fs::is_directory(dir() / "folder"));
  EXPECT_THAT(Lines(), ElementsAre(StartsWith(std::string("error: ") + FileUtility::kDeleteFailed)));
}

}  // namespace
}  // namespace velnari_test
