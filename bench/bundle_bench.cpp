// Opening bundles: one large one, and the 25 item bundles an outfit change
// loads, opened fresh (cold) and asked again from open bundles (cached).

#include <benchmark/benchmark.h>

#include <fstream>

#include "engine/assets/bundle.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "support/sample_bundle.h"
#include "support/temp_dir.h"

namespace {

// With 25 item bundles of 200 KiB, an outfit asks for 5,120,000 bytes in all, just under the
// 5,242,880 of the large bundle, so the two cold benchmarks handle about the same amount of data.
constexpr std::size_t kLargeBundleBytes = 5u << 20;
constexpr std::size_t kItemBundleBytes = 200u << 10;
constexpr int kItemBundles = 25;

/// A running engine over a fresh folder, with the sample types registered.
struct BenchEngine {
  // Members are destroyed in reverse order, so declaring the folder first keeps it in place until
  // the engine is gone.
  velnari_test::TempDir dir;
  std::unique_ptr<engine::Engine> engine;

  BenchEngine() {
    engine::EngineSettings settings;
    settings.packaged_data = dir / "packaged";
    settings.persistent_data = dir / "persistent";
    std::filesystem::create_directories(settings.packaged_data / "scenes");
    std::filesystem::create_directories(settings.persistent_data);
    engine = std::make_unique<engine::Engine>(settings);
    velnari_test::RegisterSampleTypes(engine->registry());
  }

  // Builds the bundle in memory and returns the path of the written file; a benchmark calls this
  // before its loop, so building and writing are not timed.
  std::filesystem::path Write(const std::string& name, std::size_t bytes) {
    const auto built = velnari_test::SampleBundle(bytes).Build();
    return dir.Write(name, std::string(built.begin(), built.end()));
  }
};

void BM_OpenLargeBundle(benchmark::State& state) {
  BenchEngine bench;
  const auto file = bench.Write("large", kLargeBundleBytes);
  for (auto _ : state) {
    auto bundle = engine::OpenBundle(file);
    // The result is otherwise unused; DoNotOptimize keeps the compiler from dropping it.
    benchmark::DoNotOptimize(bundle->Load<engine::Template>("Avatar"));
    bundle->Close(true);
  }
  // Uses the size on disk, which need not equal the size asked of the builder.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(file)));
}
BENCHMARK(BM_OpenLargeBundle)->Unit(benchmark::kMillisecond);

// The index in each name keeps the files apart, item_0 to item_24.
std::vector<std::filesystem::path> ItemFiles(BenchEngine& bench) {
  std::vector<std::filesystem::path> files;
  for (int i = 0; i < kItemBundles; ++i) files.push_back(bench.Write("item_" + std::to_string(i), kItemBundleBytes));
  return files;
}

void BM_ItemBundlesCold(benchmark::State& state) {
  BenchEngine bench;
  const auto files = ItemFiles(bench);
  for (auto _ : state) {
    for (const auto& file : files) {
      auto bundle = engine::OpenBundle(file);
      benchmark::DoNotOptimize(bundle->Load<engine::Template>("Avatar"));
      bundle->Close(true);
    }
  }
  // One iteration covers the whole outfit, so the time shown is for 25 bundles while the item rate
  // counts single ones.
  state.SetItemsProcessed(state.iterations() * kItemBundles);
}
BENCHMARK(BM_ItemBundlesCold)->Unit(benchmark::kMillisecond);

void BM_ItemBundlesCached(benchmark::State& state) {
  BenchEngine bench;
  // Holds every bundle open through the timed loop, and is released before the engine because it
  // is declared after it.
  std::vector<std::shared_ptr<engine::Bundle>> bundles;
  for (const auto& file : ItemFiles(bench)) {
    bundles.push_back(engine::OpenBundle(file));
    bundles.back()->Load<engine::Template>("Avatar");  // the first load
  }
  for (auto _ : state)
    for (const auto& bundle : bundles) benchmark::DoNotOptimize(bundle->Load<engine::Template>("Avatar"));
  state.SetItemsProcessed(state.iterations() * kItemBundles);
}
BENCHMARK(BM_ItemBundlesCached)->Unit(benchmark::kMicrosecond);

/// Many small templates: opening must grow with the file, not its square.
void BM_OpenManyTemplates(benchmark::State& state) {
  // Not named again, but it keeps an engine running while the bundles are opened.
  BenchEngine bench;
  velnari_test::BundleBuilder b;
  b.json()["scenes"][0]["extras"] = velnari_test::Json::object();
  b.AddTriangleMesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2});
  // Each round adds a root and its child, so 1000 templates make 2000 nodes, with all the roots
  // sharing mesh 0.
  for (int i = 0; i < state.range(0); ++i) {
    const int root = b.AddNode({{"name", "root" + std::to_string(i)}, {"mesh", 0}});
    b.AddChild(root, b.AddNode({{"name", "child"}, {"translation", {0, 1, 0}}}));
    b.AddRoot(root);
  }
  const auto bytes = b.Build();
  // Opens from bytes already in memory and loads no template, so neither file reading nor Load is
  // in the figure.
  for (auto _ : state) engine::OpenBundle(bytes, "many")->Close(true);
  state.SetComplexityN(state.range(0));
}
// From 1000 to 10000 templates, linear growth takes about 10 times as long and quadratic about 100
// times; Complexity fits the curve from the N set above.
BENCHMARK(BM_OpenManyTemplates)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
