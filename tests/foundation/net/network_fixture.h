#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <velnari_host_plugin.h>

#include "catalogue_server.h"
#include "engine/core/engine.h"
#include "engine/net/http_client.h"
#include "foundation/host/host_library.h"
#include "support/temp_dir.h"

namespace velnari_test {

/// The application key of these runs: no line of the console may hold it.
inline constexpr const char* kTestAppKey = "0123456789abcdef0123456789abcdef";
inline constexpr std::size_t kItemBytes = 10000;

/// Bytes that differ from offset to offset, so a torn or shifted copy shows.
inline std::string PatternBytes(std::size_t size, int seed = 7) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * seed + seed) % 251);
  return bytes;
}

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

/// A catalogue server over `store/` and a running engine whose API root is
/// the server's "/api/", with short time-outs; the host (the test plugin)
/// gives `features/` as the feature-bundle folder F, made with its "temp/".
/// Frames run in wall time until the answers come.
class NetworkTest : public ::testing::Test {
 protected:
  static constexpr auto kGiveUp = std::chrono::seconds(30);
  static constexpr double kFrame = 1.0 / 60.0;

  NetworkTest() {
    dir_.Write("store/a.bin", PatternBytes(kItemBytes));
    server_ = std::make_unique<catalogue::CatalogueServer>(catalogue::ServerOptions::Serving(dir_ / "store"));
    engine::EngineSettings settings;
    settings.packaged_data = dir_ / "packaged";
    settings.persistent_data = dir_ / "persistent";
    std::filesystem::create_directories(settings.packaged_data / "scenes");
    std::filesystem::create_directories(settings.persistent_data);
    settings.extra = std::make_shared<const engine::Json>(engine::Json{{"api_root", server_->root() + "/api"},
                                                                       {"app_key", kTestAppKey},
                                                                       {"http_connect_timeout", 0.4},
                                                                       {"http_idle_timeout", 0.5}});
    engine_ = std::make_unique<engine::Engine>(settings);
    vhp_clear_answers();
    vhp_set_quiet(1);
    vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, features().c_str());
    Velnari::HostLibrary::Install(VELNARI_TEST_PLUGIN_PATH);
    std::filesystem::create_directories(features() / "temp");
    dir_.Write("outside", "keep");
  }
  ~NetworkTest() override {
    engine_.reset();
    server_.reset();
    vhp_clear_answers();
  }

  engine::Engine& engine() { return *engine_; }
  catalogue::CatalogueServer& server() { return *server_; }
  const TempDir& dir() const { return dir_; }
  std::filesystem::path features() const { return dir_ / "features"; }
  /// F as the service takes it, with its final "/".
  std::string F() const { return features().string() + "/"; }
  std::string Url(const std::string& path) const { return server_->root() + path; }
  void Offline() { engine_->application().reachability = 0; }
  void StopEngine() { engine_.reset(); }

  /// Runs frames until `done` holds; false when the wall-time budget ran out.
  bool FramesUntil(const std::function<bool()>& done) {
    const auto give_up = std::chrono::steady_clock::now() + kGiveUp;
    while (!done()) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      engine::HttpClient::Current().WaitForDelivery(std::chrono::milliseconds(5));
      engine_->Frame(kFrame);
    }
    return true;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine_->Frame(kFrame);
  }
  /// Frames until nothing is in flight or queued, and a few more, so a
  /// second call that should not come would show.
  bool Settle(const std::function<bool()>& idle) {
    const bool settled = FramesUntil([&] { return engine::HttpClient::Current().pending() == 0 && idle(); });
    Frames(10);
    return settled;
  }

  /// Every path in F and the file beside it, each file with its content.
  std::set<std::string> Snapshot() const {
    std::set<std::string> entries{Line(dir_ / "outside")};
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(features(), error))
      entries.insert(Line(entry.path()));
    return entries;
  }
  bool TempEmpty() const { return std::filesystem::is_empty(features() / "temp"); }
  /// Whether any console line holds `text`.
  bool Logged(const std::string& text) {
    for (const auto& line : engine_->console().lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  std::string Line(const std::filesystem::path& path) const {
    std::string line = std::filesystem::relative(path, dir_.path()).string();
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path))) return line + "/";
    return line + " = " + ReadFile(path);
  }

  TempDir dir_;
  std::unique_ptr<catalogue::CatalogueServer> server_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace velnari_test
