// Path texts: joining, file URLs, names, resource names and removing empty
// folders.

#include <gmock/gmock.h>

#include "foundation/framework/framework_error.h"
#include "foundation/framework/path.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

using Velnari::DIradi::FrameworkError;
using Velnari::DIradi::Path;
namespace fs = std::filesystem;

// Parts are joined with one slash, and a part that starts with a slash throws away everything
// before it: "/data/x", "/films/y", "z" gives "/films/y/z". Callers must therefore not expect a
// later absolute part to stay below the first folder.
TEST(PathText, CombinesPartsAndAnAbsolutePartStartsAgain) {
  const struct {
    std::vector<std::string> parts;
    const char* expected;
  } cases[] = {
      {{"a", "b", "c.txt"}, "a/b/c.txt"},
      {{"a/", "b"}, "a/b"},                // no second separator
      {{"a\\", "b\\c"}, "a/b/c"},          // backslashes are separators too
      {{"/data/x", "/films/y", "z"}, "/films/y/z"},
      {{"a", "", "b"}, "a/b"},             // empty parts are skipped
      {{}, ""},
      {{""}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Path::GetCombinePath(c.parts), c.expected) << c.expected;
  // The same join takes separate arguments of mixed string types, with no vector to build.
  EXPECT_EQ(Path::GetCombinePath("root", std::string("mid"), std::string_view("leaf")), "root/mid/leaf");
  EXPECT_EQ(Path::GetRegularPath("a\\b\\c"), "a/b/c");
}

TEST(PathText, RemotePathsAreFileUrlsUnlessAlreadyUrls) {
  const struct {
    std::vector<std::string_view> parts;
    const char* expected;
  } cases[] = {
      {{"/data/user/x.wav"}, "file:///data/user/x.wav"},
      {{"/data/user", "x.wav"}, "file:///data/user/x.wav"},
      {{"rel/x.wav"}, "file:///rel/x.wav"},
      {{"http://host/a.wav"}, "http://host/a.wav"},
      {{"file:///a/b"}, "file:///a/b"},
  };
  for (const auto& c : cases) EXPECT_EQ(Path::GetRemotePath(c.parts), c.expected) << c.expected;
}

// The name is whatever follows the last separator of either kind, so a path ending in a slash has
// an empty name. Only the last suffix is cut: "b.c.d" becomes "b.c".
TEST(PathText, FileNamesAndResourceNames) {
  const struct {
    const char* path;
    const char* with;
    const char* without;
  } cases[] = {
      {"/a/b/g_hair.bundle", "g_hair.bundle", "g_hair"},
      {"a\\b.c.d", "b.c.d", "b.c"},
      {"/a/b/", "", ""},
      {"name", "name", "name"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Path::GetFileName(c.path, true), c.with) << c.path;
    EXPECT_EQ(Path::GetFileName(c.path, false), c.without) << c.path;
  }
  EXPECT_EQ(Path::GetResourceNameWithSuffix("res"), "res.dat");
  // The checksum is written as eight hex digits, padded with zeros: 0x1a2b becomes 00001a2b.
  EXPECT_EQ(Path::GetResourceNameWithCrc32AndSuffix("res", 0x1a2b), "res.00001a2b.dat");
  // A negative checksum is written by its 32 bits, so -1 becomes ffffffff without a minus sign.
  EXPECT_EQ(Path::GetResourceNameWithCrc32AndSuffix("res", -1), "res.ffffffff.dat");
  EXPECT_THROW(Path::GetResourceNameWithSuffix(""), FrameworkError);
  EXPECT_THROW(Path::GetResourceNameWithCrc32AndSuffix("", 1), FrameworkError);
}

class PathFolderTest : public EngineTest {};

TEST_F(PathFolderTest, RemovesOnlyWhatIsEmpty) {
  const fs::path root = dir() / "root";
  fs::create_directories(root / "empty/deeper");
  fs::create_directories(root / "kept");
  dir().Write("root/kept/file", "x");
  fs::create_directories(dir() / "outside/inner");
  // The folder behind the link holds only an empty folder. Following the link would delete that
  // folder, and the check on outside/inner would catch it.
  fs::create_directory_symlink(dir() / "outside", root / "link");

  // The result tells whether the named folder itself went. Here it stays, because kept holds a
  // file and the link is still there.
  EXPECT_FALSE(Path::RemoveEmptyDirectory(root.string()));
  EXPECT_FALSE(fs::exists(root / "empty")) << "empty sub-folders go even when the folder stays";
  EXPECT_TRUE(fs::exists(root / "kept/file"));
  EXPECT_TRUE(fs::exists(dir() / "outside/inner")) << "a link is never followed";

  fs::remove_all(root / "kept");
  // Removes the link itself and not the folder it points to. After this the root is empty and can
  // go.
  fs::remove(root / "link");
  EXPECT_TRUE(Path::RemoveEmptyDirectory(root.string()));
  EXPECT_FALSE(fs::exists(root));
  EXPECT_FALSE(Path::RemoveEmptyDirectory(root.string())) << "a missing folder";
  // An empty path raises, whereas a missing folder just gives false.
  EXPECT_THROW(Path::RemoveEmptyDirectory(""), FrameworkError);
}

// All three folders are derived from the engine's two configured roots: the packaged folder is
// used directly, and resources and downloads lie below the persistent one.
TEST_F(PathFolderTest, FoldersComeFromTheSettings) {
  EXPECT_EQ(Path::PackagedDataFolder(), (dir() / "packaged").string());
  EXPECT_EQ(Path::ResourceFolder(), (dir() / "persistent/resources").string());
  EXPECT_EQ(Path::DownloadFolder(), (dir() / "persistent/downloads").string());
}

}  // namespace
}  // namespace velnari_test
