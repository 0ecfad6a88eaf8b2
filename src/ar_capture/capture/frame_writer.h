#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/worker_pool.h"

namespace Velnari::Capture {

/// Encodes a capture's frames as PNG and writes each atomically, on worker
/// threads, so the engine's thread only draws and reads back. One sequence
/// at a time: `Begin` (or `Cancel`) drops the frames of the last that have
/// not begun and waits for those being written, so no file of an ended
/// sequence appears afterwards. At most about `kQueuedBytes` of pixels wait
/// at once: `Add` waits for room beyond that, and `Finish` for the last
/// frames; the engine's thread waits nowhere else. Every call is made on
/// the engine's thread; a failure is only recorded, for `Finish` and
/// `failed()`.
class FrameWriter {
 public:
  /// Pixels that may wait for a worker (a 512 x 512 frame is 1 MiB).
  static constexpr std::size_t kQueuedBytes = std::size_t{64} << 20;

  explicit FrameWriter(std::size_t threads);
  ~FrameWriter() { Cancel(); }

  void Begin() { Cancel(); }
  /// Queues `path`, a PNG of `width` x `height` RGBA pixels, bottom row first.
  void Add(std::string path, int width, int height, std::vector<std::uint8_t> pixels);
  /// Waits until every frame of the sequence is written or failed; false
  /// when one failed.
  bool Finish();
  /// A frame of the sequence could not be encoded or written.
  bool failed() const;
  /// Why the first failed frame failed, for the log; "" when none did.
  std::string TakeFailure();
  void Cancel();

 private:
  void Write(int sequence, const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  int sequence_ = 0;
  std::size_t pending_ = 0;  // frames of this sequence not yet finished
  std::size_t running_ = 0;  // frames being written, of any sequence
  std::size_t queuedBytes_ = 0;
  bool failed_ = false;
  std::string why_;
  engine::WorkerPool pool_;  // last, so that it goes first
};

}  // namespace Velnari::Capture
