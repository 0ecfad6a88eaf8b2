#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "asset_root.h"
#include "catalogue_server.h"
#include "engine/core/engine.h"
#include "engine/net/http_client.h"
#include "foundation/assets/asset_downloader.h"
#include "foundation/assets/asset_loader.h"
#include "support/bundle_builder.h"
#include "support/temp_dir.h"

namespace velnari_test {

namespace AM = Velnari::Utils::AssetManagement;

/// One entry of a manifest a test writes; "{root}" in a URL is the server.
struct MetaSpec {
  std::string ID;
  std::int64_t size = 0;
  std::vector<std::string> dependencies = {};
  std::string url = "";  // "" : the asset root's URL of the ID
  int location = 1;
};

/// A catalogue server over a small store of text bundles, and a running
/// engine whose `asset_root` is the server's asset root. The remote manifest
/// is the store's or one the test gives. Frames advance engine time only
/// while no transfer is in flight, so the engine time a download took is
/// the time it waited.
class AssetLibraryTest : public ::testing::Test {
 protected:
  static constexpr auto kGiveUp = std::chrono::seconds(30);
  /// Engine seconds a frame lasts while nothing is in flight.
  static constexpr double kStep = 0.1;

  AssetLibraryTest() {
    for (const char* item : {"g_hair_a001", "g_hair_a002"})
      WriteBundle(std::string("store/android/female/hair/") + item, std::string("mesh_") + item);
  }
  ~AssetLibraryTest() override {
    engine_.reset();
    server_.reset();
  }

  /// A bundle of one text asset at `name` below the test's folder.
  void WriteBundle(const std::string& name, const std::string& asset) const {
    BundleBuilder builder;
    builder.json()["scenes"][0]["extras"]["texts"][asset] = "text of " + asset;
    const auto bytes = builder.Build();
    dir_.Write(name, std::string(bytes.begin(), bytes.end()));
  }

  static std::string ManifestText(int version, const std::vector<MetaSpec>& metas) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const MetaSpec& m : metas)
      list.push_back({{"ID", m.ID},
                      {"size", m.size},
                      {"version", 1},
                      {"location", m.location},
                      {"dependencies", m.dependencies},
                      {"downloadURL", m.url.empty() ? std::string("{root}/assets/1.0/Android/") + m.ID : m.url},
                      {"extraInfo", ""}});
    return nlohmann::ordered_json{{"version", version}, {"assetMetas", list}, {"extraInfo", "{}"}}.dump();
  }

  /// Starts the server (with `manifest` as its remote manifest when given)
  /// and the engine; `with_root` false leaves the asset_root setting out.
  void Start(const std::string& manifest = "", bool with_root = true) {
    catalogue::ServerOptions options = catalogue::ServerOptions::Serving(dir_ / "store");
    if (!manifest.empty()) options.manifest = dir_.Write("remote.json", manifest);
    server_ = std::make_unique<catalogue::CatalogueServer>(options);
    with_root_ = with_root;
    StartEngine();
  }

  /// Stops the engine and starts a new one over the same device, as a
  /// phone app that is closed and opened again.
  void Restart() {
    engine_.reset();
    StartEngine();
  }

  void StartEngine() {
    engine::EngineSettings settings;
    settings.packaged_data = dir_ / "packaged";
    settings.persistent_data = dir_ / "persistent";
    std::filesystem::create_directories(settings.packaged_data / "scenes");
    std::filesystem::create_directories(settings.persistent_data);
    engine::Json extra{{"http_connect_timeout", 2}, {"http_idle_timeout", 5}};
    if (with_root_) extra["asset_root"] = server_->root() + "/assets/";
    settings.extra = std::make_shared<const engine::Json>(extra);
    engine_ = std::make_unique<engine::Engine>(settings);
  }

  /// Writes the local manifest (after Start): the persistent copy, or the packed one.
  void WriteLocal(int version, const std::vector<MetaSpec>& metas, bool packed = false) {
    std::string text = ManifestText(version, metas);
    for (auto at = text.find(catalogue::kRootPlaceholder); at != std::string::npos; at = text.find(catalogue::kRootPlaceholder))
      text.replace(at, std::string_view(catalogue::kRootPlaceholder).size(), server_->root());
    dir_.Write(packed ? "packaged/StreamingAssets/LocalAssetManifest.json" : "persistent/LocalAssetManifest.json", text);
  }

  /// Ends this run's engine and server and forgets the device's files, so
  /// the next case of a table starts as a fresh install.
  void EndRun() {
    engine_.reset();
    server_.reset();
    for (const char* folder : {"persistent", "packaged", "remote.json"}) std::filesystem::remove_all(dir_ / folder);
  }

  engine::Engine& engine() { return *engine_; }
  catalogue::CatalogueServer& server() { return *server_; }
  const TempDir& dir() const { return dir_; }
  std::filesystem::path persistent() const { return dir_ / "persistent"; }
  std::string Url(const std::string& path) const { return server_->root() + path; }
  AM::AssetDownloader& downloader() { return AM::AssetDownloader::instance(); }

  /// Starts the manifest check and runs until the manifest is ready.
  bool CheckManifest() {
    downloader().StartManifestCheck();
    return Run([&] { return downloader().manifestReady; });
  }

  /// Runs frames until `done` holds; false when the wall-time budget ran out.
  bool Run(const std::function<bool()>& done) {
    const auto give_up = std::chrono::steady_clock::now() + kGiveUp;
    while (!done()) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      Step();
    }
    return true;
  }
  /// Runs frames for `seconds` of engine time.
  void RunFor(double seconds) {
    const double until = engine_->time() + seconds;
    Run([&] { return engine_->time() >= until; });
  }
  void Step() {
    engine::HttpClient& client = engine::HttpClient::Current();
    if (client.pending() > 0) {
      client.WaitForDelivery(std::chrono::milliseconds(5));
      engine_->Frame(0);
    } else {
      engine_->Frame(kStep);
    }
  }

  /// The requests whose path ends with `suffix`.
  std::size_t Requests(const std::string& suffix) const {
    std::size_t count = 0;
    for (const auto& record : server_->log())
      if (record.path.ends_with(suffix)) ++count;
    return count;
  }
  /// Whether any console line holds `text`.
  bool Logged(const std::string& text) const {
    for (const auto& line : engine_->console().lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  TempDir dir_;
  std::unique_ptr<catalogue::CatalogueServer> server_;
  std::unique_ptr<engine::Engine> engine_;
  bool with_root_ = true;
};

}  // namespace velnari_test
