// The atomic writer: a file is replaced whole or not at all, and nothing of
// a failed write is left behind.

#include "engine/storage/atomic_file.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gmock/gmock.h>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Binary mode keeps every byte as written. A file that cannot be opened reads as an empty string.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Lists one level only, and sorts because directory iteration has no fixed order.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNothingElse) {
  TempDir dir;
  const fs::path file = dir / "config.json";
  ASSERT_TRUE(engine::WriteFileAtomically(file, "a long first version"));
  // The second text is shorter than the first, so an overwrite in place would leave a tail. It
  // also holds a zero byte, so the length 5 is given explicitly: a plain literal would stop after
  // "new".
  ASSERT_TRUE(engine::WriteFileAtomically(file, std::string_view("new\0b", 5)));
  EXPECT_EQ(Read(file), std::string("new\0b", 5));
  EXPECT_THAT(Names(dir.path()), ::testing::ElementsAre("config.json"));
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileWhole) {
  const struct {
    const char* what;
    std::function<fs::path(const TempDir&)> target;  // sets the failure up
    std::size_t size;
    const char* step;
  } cases[] = {
      {"the disk fills up", [](const TempDir& d) { return d.Write("data/file", "old whole"); }, 1 << 16, "write"},
      {"a folder is in the way",
       [](const TempDir& d) {
         d.Write("data/file/keep", "old whole");
         return d / "data/file";
       },
       8, "replace"},
      {"the folder is missing", [](const TempDir& d) { return d / "missing/file"; }, 8, "create"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const fs::path target = c.target(dir);
    std::string error;
    bool written;
    {
      // The 65536 bytes of the first case exceed this limit and fail while writing; the 8 bytes of
      // the others fit, so those fail at their own step. The inner scope ends the limit before the
      // checks run.
      FileSizeLimit limit(1024);
      written = engine::WriteFileAtomically(target, std::string(c.size, 'n'), &error);
    }
    EXPECT_FALSE(written) << c.what;
    EXPECT_THAT(error, HasSubstr(c.step)) << c.what;
    // Which checks apply depends on the case: the first target is a file, the second a folder, and
    // the third has not even a parent, so all three conditions are false for it.
    if (fs::is_regular_file(target)) EXPECT_EQ(Read(target), "old whole") << c.what;
    if (fs::is_directory(target)) EXPECT_EQ(Read(target / "keep"), "old whole") << c.what;
    if (fs::exists(target.parent_path()))
      EXPECT_THAT(Names(target.parent_path()), ::testing::ElementsAre("file")) << c.what << ": a stray file";
  }
}

}  // namespace
}  // namespace velnari_test
