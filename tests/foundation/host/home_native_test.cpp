// The host bridge: numbers the host answers, and entry points looked up by name.

#include <gmock/gmock.h>

#include "foundation/host/home_native.h"
#include "foundation/host/host_library.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

using Velnari::HomeNative::HostText;
using Velnari::HomeNative::ReadNumber;

TEST(HostNumber, ReadsDecimalTextWhateverTheLocale) {
  const struct {
    HostText text;
    std::optional<double> expected;
  } cases[] = {
      {std::nullopt, 0.0},  // no text reads as 0
      {"15", 15.0},
      {"+2", 2.0},
      {"-0.5", -0.5},
      {"23.976", 23.976},
      {"", std::nullopt},     // the caller's own failure
      {"abc", std::nullopt},
      {"12px", std::nullopt},
      {" 12", std::nullopt},
      {"1,5", std::nullopt},  // never read with a decimal comma
  };
  // Under a decimal comma, a locale-aware parser would stop "23.976" at 23 and accept "1,5" as
  // 1.5. The rows expect neither.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  for (const auto& c : cases) EXPECT_EQ(ReadNumber(c.text), c.expected) << c.text.value_or("(null)");
  // The locale belongs to the whole process, so it is put back for the tests that follow. The
  // checks above are EXPECTs, which do not leave the function early.
  std::setlocale(LC_NUMERIC, "C");
}

class HostLibraryTest : public EngineTest {};

TEST_F(HostLibraryTest, RemembersFoundEntriesAndRetriesMissingOnes) {
  Velnari::HostLibrary library(VELNARI_TEST_PARTIAL_HOST_PATH);
  void* first = library.Resolve("_getCurrentFeatureSaveBundleFolder");
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(library.Resolve("_getCurrentFeatureSaveBundleFolder"), first);
  EXPECT_EQ(library.resolvedCount(), 1u);
  // The second pass shows that the first failure left nothing behind: a remembered null would be
  // returned here instead of throwing again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      library.Resolve("_loadSceneComplete");
      // Reached only when Resolve returns without throwing.
      ADD_FAILURE() << "a missing entry point resolved";
    } catch (const Velnari::HostFunctionMissing& e) {
      EXPECT_EQ(e.name(), "_loadSceneComplete");
      EXPECT_THAT(e.what(), testing::HasSubstr("_loadSceneComplete"));
    }
  }
  EXPECT_EQ(library.resolvedCount(), 1u) << "a failed look-up is not remembered";
}

TEST_F(HostLibraryTest, NamedLibraryThatCannotOpenIsAnError) {
  EXPECT_THROW(Velnari::HostLibrary("/nonexistent/libnothing.so"), std::runtime_error);
}

TEST_F(HostLibraryTest, TextsCrossAsMallocdCopies) {
  // Install sets the library that the HomeNative functions call through, unlike the local
  // HostLibrary objects in the tests above.
  Velnari::HostLibrary::Install(VELNARI_TEST_PARTIAL_HOST_PATH);
  EXPECT_EQ(Velnari::HomeNative::_getCurrentFeatureSaveBundleFolder(), HostText("/nonexistent"));
  EXPECT_THROW(Velnari::HomeNative::_loadSceneComplete("Home"), Velnari::HostFunctionMissing);
  // Checked after a call that threw: the inside-a-call state must be undone on the exception path
  // too.
  EXPECT_FALSE(Velnari::HomeNative::InsideHostCall());
}

}  // namespace
}  // namespace velnari_test
