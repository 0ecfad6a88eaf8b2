// Names from the server that become file names must stay inside their folder.

#include "foundation/util/plain_file_name.h"

#include <string>

#include <gtest/gtest.h>

namespace velnari_test {
namespace {

TEST(PlainFileName, RefusesWhatCouldLeaveTheFolder) {
  using namespace std::string_literals;
  const struct {
    std::string name;
    bool plain;
  } cases[] = {
      {"g_hair_a000", true},
      {"b_a020.zip", true},
      {".hidden", true},
      {"名字_1", true},
      {"", false},
      {".", false},
      {"..", false},
      {"../prefs.sqlite", false},
      {"a..b", false},
      {"a/b", false},
      {"/etc/passwd", false},
      {"a\\b", false},
      {"a\0b"s, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Velnari::Help::IsPlainFileName(c.name), c.plain) << c.name;
}

TEST(PlainFileName, FolderPathsNeverClimbOut) {
  const struct {
    const char* path;
    bool plain;
  } cases[] = {
      {"android/female/suit/g_a000", true},
      {"g_a000/", true},
      {"/data/store/suit", true},  // joined to a folder it still names one below
      {"", false},
      {"/", false},
      {"suit/../../prefs", false},
      {"..", false},
      {"suit//g_a000", false},
      {"suit/./g_a000", false},
      {"suit\\g_a000", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Velnari::Help::IsPlainRelativePath(c.path), c.plain) << c.path;
}

}  // namespace
}  // namespace velnari_test
