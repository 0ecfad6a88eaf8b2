// Item downloads through the network service against the curl program, from
// the loopback catalogue server over the kit's store.
//
// Downloads200: 200 store items (the store's files, each URL distinct) queued at once through
// `NetworkService::DownloadFileForAsset`, from the first queued to the last
// result, in wall time; frames follow the clock, as on a phone, and between
// them the engine's thread waits for the HTTP client's next report instead
// of spinning. Downloads run one at a time, each sent 0.1 s of engine time
// after it was queued at the earliest.
//
// Curl200: the curl program fetching the same 200 URLs in one run (one
// connection, one file each), in wall time.
//
// Huge256MB and Curl256MB: one 256 MB download (the server's `huge` fault)
// into the feature folder, through the service and through curl; the
// service's counter `rss_up_MB` is how far the process's resident size rose
// above where it stood before the download, at its highest.

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <velnari_host_plugin.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../curl_program.h"
#include "catalogue_server.h"
#include "engine/core/engine.h"
#include "engine/net/http_client.h"
#include "foundation/host/host_library.h"
#include "foundation/net/network_service.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace NS = Velnari::NetworkService;
using Clock = std::chrono::steady_clock;

const fs::path kStore = VELNARI_BENCH_STORE_DIR;
constexpr const char* kPluginPath = VELNARI_BENCH_PLUGIN_PATH;
constexpr std::size_t kItems = 200;
constexpr std::uint64_t kHugeBytes = std::uint64_t{256} << 20;
constexpr auto kMostWait = std::chrono::milliseconds(16);
constexpr auto kGiveUp = std::chrono::seconds(120);

/// The process's resident size, in bytes.
std::uint64_t Resident() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * std::uint64_t(sysconf(_SC_PAGESIZE));
}

/// One engine and one server for the process; the feature folder is
/// emptied before each run.
class NetWorld {
 public:
  static NetWorld& Get() {
    static NetWorld world;
    return world;
  }

  std::string Url(const std::string& path) const { return server_.root() + path; }
  const std::vector<std::string>& items() const { return items_; }
  fs::path features() const { return dir_ / "features"; }

  void EmptyFeatures() {
    fs::remove_all(features());
    fs::create_directories(features());
  }

  /// Queues every URL through the service and runs frames by the clock
  /// until each has a result; throws on a failed one. `onFrame` runs after
  /// each frame.
  template <class OnFrame>
  void Download(const std::vector<std::string>& urls, OnFrame onFrame) {
    std::size_t done = 0;
    std::string failure;
    const std::string folder = features().string() + "/";
    for (std::size_t i = 0; i < urls.size(); ++i)
      NS::DownloadFileForAsset(
          urls[i], std::nullopt,
          [&](const NS::DownloadResult& r) {
            ++done;
            if (r.result != "saveSucces" && failure.empty()) failure = r.SaveBundleName + ": " + r.result;
          },
          [](float) {}, NS::ProgessType::fulldose, folder, "item_" + std::to_string(i));
    const Clock::time_point give_up = Clock::now() + kGiveUp;
    Clock::time_point last = Clock::now();
    while (done < urls.size()) {
      if (Clock::now() > give_up) throw std::runtime_error("the downloads did not end");
      engine::HttpClient::Current().WaitForDelivery(kMostWait);
      const Clock::time_point now = Clock::now();
      engine_->Frame(std::chrono::duration<double>(now - last).count());
      last = now;
      onFrame();
    }
    if (!failure.empty()) throw std::runtime_error("a download failed: " + failure);
  }

 private:
  NetWorld() : server_(catalogue::ServerOptions::Serving(kStore)) {
    engine::EngineSettings settings;
    settings.packaged_data = dir_ / "packaged";
    settings.persistent_data = dir_ / "persistent";
    fs::create_directories(settings.packaged_data);
    fs::create_directories(settings.persistent_data);
    engine_ = std::make_unique<engine::Engine>(settings);
    vhp_set_quiet(1);
    vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, features().c_str());
    Velnari::HostLibrary::Install(kPluginPath);
    EmptyFeatures();
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(kStore / "android"))
      if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), kStore).string());
    std::sort(files.begin(), files.end());
    if (files.empty()) throw std::runtime_error("the store holds no items");
    // The store holds fewer items than that: each URL is made distinct by a
    // query, which the server does not read.
    for (std::size_t i = 0; i < kItems; ++i)
      items_.push_back(Url("/items/" + files[i % files.size()] + "?n=" + std::to_string(i)));
  }

  velnari_test::TempDir dir_;
  catalogue::CatalogueServer server_;
  std::unique_ptr<engine::Engine> engine_;
  std::vector<std::string> items_;
};

using velnari_bench::Curl;
using velnari_bench::HaveCurl;

void Downloads200(benchmark::State& state) {
  NetWorld& world = NetWorld::Get();
  for (auto _ : state) {
    state.PauseTiming();
    world.EmptyFeatures();
    state.ResumeTiming();
    world.Download(world.items(), [] {});
  }
  state.counters["items"] = double(kItems);
}

void Curl200(benchmark::State& state) {
  if (!HaveCurl()) return state.SkipWithError("no curl program");
  NetWorld& world = NetWorld::Get();
  for (auto _ : state) {
    state.PauseTiming();
    world.EmptyFeatures();
    state.ResumeTiming();
    Curl(world.items(), world.features());
  }
  state.counters["items"] = double(kItems);
}

std::string HugeUrl() { return NetWorld::Get().Url("/fault/huge=" + std::to_string(kHugeBytes) + "/items/huge"); }

void Huge256MB(benchmark::State& state) {
  NetWorld& world = NetWorld::Get();
  std::uint64_t most = 0;
  for (auto _ : state) {
    state.PauseTiming();
    world.EmptyFeatures();
    const std::uint64_t before = Resident();
    state.ResumeTiming();
    world.Download({HugeUrl()}, [&] { most = std::max(most, Resident() - std::min(Resident(), before)); });
  }
  state.SetBytesProcessed(std::int64_t(kHugeBytes) * state.iterations());
  state.counters["rss_up_MB"] = double(most) / double(1 << 20);
}

void Curl256MB(benchmark::State& state) {
  if (!HaveCurl()) return state.SkipWithError("no curl program");
  NetWorld& world = NetWorld::Get();
  for (auto _ : state) {
    state.PauseTiming();
    world.EmptyFeatures();
    state.ResumeTiming();
    Curl({HugeUrl()}, world.features());
  }
  state.SetBytesProcessed(std::int64_t(kHugeBytes) * state.iterations());
}

BENCHMARK(Downloads200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Curl200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Huge256MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Curl256MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
