// The asset manifest library's downloads against the curl program, from the
// loopback catalogue server's asset root over the kit's store.
//
// DownloadAssets: every asset the store's manifest lists (each item, each
// suit's parts and the suit's archive), through
// `AssetDownloader::DownloadAssets` of all its download tasks, from the call
// to the process's end, in wall time. Frames follow the clock, as on a
// phone, and between them the engine's thread waits for the HTTP client's
// next report instead of spinning. Each iteration starts as a fresh install
// whose manifest check has run (not timed); both manifests are saved after
// every asset, as the library does.
//
// CurlAssets: the curl program fetching the same URLs in one run (one
// connection, one file each), in wall time.

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../curl_program.h"
#include "catalogue_server.h"
#include "engine/core/engine.h"
#include "engine/net/http_client.h"
#include "foundation/assets/asset_downloader.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace AM = Velnari::Utils::AssetManagement;
using Clock = std::chrono::steady_clock;

const fs::path kStore = VELNARI_BENCH_STORE_DIR;
constexpr auto kMostWait = std::chrono::milliseconds(16);
constexpr auto kGiveUp = std::chrono::seconds(120);

/// One server for the process; an engine per run, over an emptied device.
class ManifestWorld {
 public:
  static ManifestWorld& Get() {
    static ManifestWorld world;
    return world;
  }

  /// A fresh install whose manifest check has run: every listed asset has
  /// a download task.
  void FreshInstall() {
    engine_.reset();
    fs::remove_all(dir_ / "persistent");
    fs::create_directories(dir_ / "persistent");
    engine::EngineSettings settings;
    settings.packaged_data = dir_ / "packaged";
    settings.persistent_data = dir_ / "persistent";
    settings.extra = std::make_shared<const engine::Json>(engine::Json{{"asset_root", server_.root() + "/assets/"}});
    engine_ = std::make_unique<engine::Engine>(settings);
    AM::AssetDownloader::instance().StartManifestCheck();
    RunUntil([] { return AM::AssetDownloader::instance().manifestReady; });
    urls_.clear();
    for (const auto& task : AM::AssetDownloader::instance().GetDownloadTasks())
      urls_.push_back(task->assetMetaData->downloadURL);
    if (urls_.empty()) throw std::runtime_error("the manifest lists no assets");
  }

  /// Downloads every task and runs frames by the clock until the end;
  /// throws when it failed.
  void DownloadAll() {
    const auto process = AM::AssetDownloader::instance().DownloadAssets(AM::AssetDownloader::instance().GetDownloadTasks());
    RunUntil([&] { return process->done(); });
    if (process->errorCode != AM::DownloadProcess::ErrorCode::OK) throw std::runtime_error("a download failed");
  }

  const std::vector<std::string>& urls() const { return urls_; }
  fs::path curlFolder() const { return dir_ / "curl"; }

 private:
  ManifestWorld() : server_(catalogue::ServerOptions::Serving(kStore)) { fs::create_directories(dir_ / "packaged"); }

  template <class Done>
  void RunUntil(Done done) {
    const Clock::time_point give_up = Clock::now() + kGiveUp;
    Clock::time_point last = Clock::now();
    while (!done()) {
      if (Clock::now() > give_up) throw std::runtime_error("the downloads did not end");
      engine::HttpClient::Current().WaitForDelivery(kMostWait);
      const Clock::time_point now = Clock::now();
      engine_->Frame(std::chrono::duration<double>(now - last).count());
      last = now;
    }
  }

  velnari_test::TempDir dir_;
  catalogue::CatalogueServer server_;
  std::unique_ptr<engine::Engine> engine_;
  std::vector<std::string> urls_;
};

using velnari_bench::Curl;
using velnari_bench::HaveCurl;

void DownloadAssets(benchmark::State& state) {
  ManifestWorld& world = ManifestWorld::Get();
  for (auto _ : state) {
    state.PauseTiming();
    world.FreshInstall();
    state.ResumeTiming();
    world.DownloadAll();
  }
  state.counters["assets"] = double(world.urls().size());
}

void CurlAssets(benchmark::State& state) {
  if (!HaveCurl()) return state.SkipWithError("no curl program");
  ManifestWorld& world = ManifestWorld::Get();
  world.FreshInstall();
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(world.curlFolder());
    fs::create_directories(world.curlFolder());
    state.ResumeTiming();
    Curl(world.urls(), world.curlFolder());
  }
  state.counters["assets"] = double(world.urls().size());
}

BENCHMARK(DownloadAssets)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(CurlAssets)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
