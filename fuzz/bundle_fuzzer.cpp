// Feeds arbitrary bytes to the bundle loader. Every input must either open
// or be refused with a BundleError; anything else (a crash, a sanitizer
// report, another exception) is a finding. An input that opens has its
// templates instantiated and is then closed and swept.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/asset_caches.h"
#include "engine/assets/bundle.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "support/sample_bundle.h"

namespace {

engine::Engine* g_engine = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "velnari-bundle-fuzzer";
  engine::EngineSettings settings;
  settings.packaged_data = root / "packaged";
  settings.persistent_data = root / "persistent";
  std::filesystem::create_directories(settings.packaged_data / "scenes");
  std::filesystem::create_directories(settings.persistent_data);
  g_engine = new engine::Engine(settings);  // lives for the whole run
  velnari_test::RegisterSampleTypes(g_engine->registry());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::shared_ptr<engine::Bundle> bundle;
  try {
    bundle = engine::OpenBundle(std::vector<std::uint8_t>(data, data + size), "fuzz");
  } catch (const engine::BundleError&) {
    return 0;
  }
  for (const std::string& name : bundle->AssetNames())
    if (auto made = bundle->Load<engine::Template>(name)) engine::DestroyImmediate(engine::Instantiate(made->root()));
  bundle->Close(true);
  g_engine->Frame(0);
  engine::ReleaseUnusedAssets();
  return 0;
}
