/*
 * Turns queued frames into PNG files on worker threads while the engine's thread goes on. `Add`
 * reserves room and queues a job, `Write` runs it on a worker, and `Finish` or `Cancel` waits for
 * the counters to drop. These counters are shared under `mutex_`, and each change that may free a
 * waiter is announced through `changed_`.
 */
#include "ar_capture/capture/frame_writer.h"

#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "ar_capture/capture/capture_texts.h"
#include "engine/media/png_codec.h"
#include "engine/storage/atomic_file.h"

namespace Velnari::Capture {

FrameWriter::FrameWriter(std::size_t threads) : pool_(threads) {}

void FrameWriter::Add(std::string path, int width, int height, std::vector<std::uint8_t> pixels) {
  const std::size_t bytes = pixels.size();
  int sequence = 0;
  {
    // With frames of 1 MiB, 64 fill the limit exactly and the 65th waits until one is done.
    std::unique_lock lock(mutex_);
    // One frame always fits, however large.
    changed_.wait(lock, [&] { return queuedBytes_ == 0 || queuedBytes_ + bytes <= kQueuedBytes; });
    queuedBytes_ += bytes;
    ++pending_;
    sequence = sequence_;
  }
  pool_.Add([this, sequence, path = std::move(path), width, height, pixels = std::move(pixels)] {
    Write(sequence, path, width, height, pixels);
  });
}

void FrameWriter::Write(int sequence, const std::string& path, int width, int height,
                        const std::vector<std::uint8_t>& pixels) {
  {
    std::lock_guard lock(mutex_);
    // `Cancel` has already zeroed `pending_`, so only the bytes are given back.
    if (sequence != sequence_) {  // dropped with its sequence
      queuedBytes_ -= pixels.size();
      changed_.notify_all();
      return;
    }
    ++running_;
  }
  bool written = false;
  std::string why;
  try {
    const std::vector<std::uint8_t> png =
        engine::png::Encode(width, height, pixels.data(), engine::png::Rows::kBottomFirst, engine::png::Speed::kFast);
    written = engine::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), &why);
  } catch (const engine::png::Error& error) {
    why = error.what();
  }
  std::lock_guard lock(mutex_);
  --running_;
  queuedBytes_ -= pixels.size();
  // A frame cancelled while being written must not lower `pending_`, which by now may count the
  // next sequence.
  if (sequence == sequence_) {
    --pending_;
    if (!written && !failed_) {
      failed_ = true;
      why_ = fmt::format(CaptureTexts::kFrameNotWritten, path, why);
    }
  }
  changed_.notify_all();
}

bool FrameWriter::Finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return pending_ == 0; });
  return !failed_;
}

bool FrameWriter::failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

// Empties the text only; `failed()` stays true until `Cancel`.
std::string FrameWriter::TakeFailure() {
  std::lock_guard lock(mutex_);
  return std::exchange(why_, {});
}

void FrameWriter::Cancel() {
  std::unique_lock lock(mutex_);
  ++sequence_;
  pending_ = 0;
  failed_ = false;
  why_.clear();
  // Waits just for files being written; queued jobs drop themselves later.
  changed_.wait(lock, [&] { return running_ == 0; });
}

}  // namespace Velnari::Capture
