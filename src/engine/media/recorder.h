#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace engine::media {

/// What the makers record with: bits a second, and seconds between key frames.
inline constexpr std::int64_t kMovieBitRate = 5909760;
inline constexpr double kKeyFrameSeconds = 3;
inline constexpr int kMovieFrameRate = 15;
/// The longest side of a recording.
inline constexpr int kMaxRecordSide = 4096;

/// An MP4: H.264 in yuv420p at `frameRate` nominal frames a second, a key
/// frame at the first frame stamped at or past each multiple of
/// `keyFrameSeconds` (and none at scene cuts), and an AAC track
/// when `audioSampleRate` and `audioChannels` are not 0. An odd side is made
/// even by repeating the last row or column.
struct VideoSettings {
  std::filesystem::path file;  // where the finished file goes; its folder must exist
  int width = 0;
  int height = 0;
  int frameRate = kMovieFrameRate;
  std::int64_t bitRate = kMovieBitRate;
  double keyFrameSeconds = kKeyFrameSeconds;
  int audioSampleRate = 0;  // 8000 to 96000, or 0 for no audio
  int audioChannels = 0;    // 1 or 2, or 0 for no audio
};

/// An animated GIF that loops forever, with one palette for the whole clip.
/// Each frame is shown until the next one's stamp; the last as long as the
/// one before it (a lone frame: one fixed step). Frames stamped `duration`
/// seconds or more after the first are left out.
struct GifSettings {
  std::filesystem::path file;
  int width = 0;
  int height = 0;
  double duration = 15.0;
};

/// How a recording ended: the finished file, or why there is none.
struct RecordingResult {
  std::filesystem::path file;
  std::string error;  // one of RecorderTexts, filled in; empty on success
  bool ok() const { return error.empty(); }
};
/// Called once on the engine's thread, at step 1 of a frame after the
/// recorder was disposed and its file finished.
using RecordingDone = std::function<void(const RecordingResult&)>;

/// One camera's picture in a frame: RGBA, bottom row first, as the renderer
/// reads it back. Any size; the recorder scales it to its own.
struct FrameLayer {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

/// A video or GIF file being recorded. Frames and audio are handed over on
/// the engine's thread and encoded in order on the engine's recorder workers,
/// so a frame costs its caller no more than the move of its pixels, unless
/// kMostWaitingFrames frames already wait for the encoder: then the caller
/// waits for the oldest, so a recording holds a few frames at most however
/// slow its encoder is. The
/// file is written under a temporary name beside `file` and renamed when it
/// is finished. Bad settings, an output that cannot be opened, an encoding
/// or a write failure end the recording: later frames are dropped, the
/// console has the text at the next frame, and the completion gets it. Disposing (or
/// destroying) the recorder finishes the file and calls the completion
/// once. Engine thread only, and dropped before the engine stops (a
/// component holding it is). When the engine stops, a recording whose
/// finishing has not begun on a worker is dropped and its temporary file
/// removed; its completion never comes.
class Recorder {
 public:
  static constexpr std::size_t kMostWaitingFrames = 4;

  static std::shared_ptr<Recorder> CreateMp4(VideoSettings settings, RecordingDone done);
  static std::shared_ptr<Recorder> CreateGif(GifSettings settings, RecordingDone done);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  /// The size frames are scaled to, as asked (the file may be one larger).
  int width() const { return width_; }
  int height() const { return height_; }
  bool isGif() const { return gif_; }

  /// A frame shown `stamp` seconds after the recording's first (stamps rise):
  /// the layers, each scaled to the recorder's size, the first one opaque
  /// and each further one laid over by its alpha.
  void CommitFrame(std::vector<FrameLayer> layers, double stamp);
  /// Interleaved samples of the audio track, from -1 to 1. Ignored (with a
  /// console warning, once) by a recording without one.
  void CommitAudio(std::span<const float> interleaved);
  /// Finishes the file; the completion follows at a later frame. Again: nothing.
  void Dispose();
  bool disposed() const { return disposed_; }
  /// Frames committed and not yet encoded (any thread; at most kMostWaitingFrames).
  std::size_t framesWaiting() const;

 private:
  struct Work;  // the workers' side of one recording
  Recorder(int width, int height, bool gif, RecordingDone done);
  /// Names the file and queues `open`, or fails at once with `problem`.
  void Begin(const std::filesystem::path& file, const std::string& problem, std::function<void(Work&)> open);

  int width_;
  int height_;
  bool gif_;
  bool disposed_ = false;
  bool audio_ = false;
  bool warnedAudio_ = false;
  Engine& engine_;
  RecordingDone done_;
  std::shared_ptr<Work> work_;
};

}  // namespace engine::media
