#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/bundle.h"

namespace engine {

struct BundleJob;

/// A bundle being opened in the background. One of the running engine's
/// few bundle workers (BundleWorkerCount) reads the file, parses it and
/// decodes its images, meshes, materials and clips; the engine's thread
/// builds the templates and records at step 1 of a later frame (through
/// `Engine::Post`), and only then is the open done. Opens beyond the workers
/// wait their turn in order. The worker never touches the engine or a
/// component; a stop drops the decodes not yet begun and waits for the rest.
/// Engine thread only.
class BundleOpen {
 public:
  /// Starts the worker on `file`.
  explicit BundleOpen(std::filesystem::path file);
  /// An open that is done at once, with a bundle already open.
  explicit BundleOpen(std::shared_ptr<Bundle> already_open);
  ~BundleOpen();
  BundleOpen(const BundleOpen&) = delete;
  BundleOpen& operator=(const BundleOpen&) = delete;

  const std::filesystem::path& path() const { return path_; }
  bool done() const { return done_; }
  /// The bundle once done; nullptr before, or when the open failed.
  const std::shared_ptr<Bundle>& bundle() const { return bundle_; }
  /// Why the open failed (naming the file); empty otherwise.
  const std::string& error() const { return error_; }

  /// Finishes the open now: decodes on this thread when no worker has begun
  /// (or waits for the one that has), then builds. Returns the bundle, or
  /// nullptr when it failed.
  std::shared_ptr<Bundle> Wait();
  /// Finishes the open when the worker is done; true once done.
  bool Poll();

 private:
  void Finish();

  std::filesystem::path path_;
  std::shared_ptr<BundleJob> job_;
  bool done_ = false;
  std::shared_ptr<Bundle> bundle_;
  std::string error_;
};

/// How many workers decode bundles for the running engine: half the cores,
/// from 1 to 4.
std::size_t BundleWorkerCount();

/// The bundle workers started so far for the running engine.
std::size_t BundleWorkersStarted();

/// Starts opening `file` in the background. A bundle already open from
/// that file gives an open that is done at once; a second request for a
/// file being opened gives the same open. Engine thread only.
std::shared_ptr<BundleOpen> OpenBundleAsync(const std::filesystem::path& file);

}  // namespace engine
