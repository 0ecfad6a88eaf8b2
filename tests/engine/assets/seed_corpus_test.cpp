// Replays the fuzzer's seed corpus through the loader: each seed opens or
// is refused with a BundleError, and nothing else happens.

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

#include "engine/assets/bundle.h"
#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "support/engine_fixture.h"
#include "support/sample_bundle.h"

namespace velnari_test {
namespace {

class SeedCorpus : public EngineTest {
 protected:
  SeedCorpus() { RegisterSampleTypes(engine().registry()); }
};

TEST_F(SeedCorpus, EverySeedOpensOrIsRefused) {
  const std::filesystem::path folder = VELNARI_SEED_DIR;
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int opened = 0, refused = 0;
  for (const auto& seed : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(seed.path().filename().string());
    std::ifstream in(seed.path(), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
      auto bundle = engine::OpenBundle(bytes, seed.path().filename().string());
      for (const std::string& name : bundle->AssetNames())
        if (auto made = bundle->Load<engine::Template>(name)) engine::DestroyImmediate(engine::Instantiate(made->root()));
      bundle->Close(true);
      ++opened;
    } catch (const engine::BundleError&) {
      ++refused;
    }
  }
  EXPECT_GE(opened, 5);  // the seeds of every kind the loader reads
  EXPECT_GE(refused, 2);  // and the broken ones
}

}  // namespace
}  // namespace velnari_test
