/*
 * Supplies the steps that the capture generators share: reading the host's settings, reporting
 * results and failures back to it, and passing recorded frames to the writer. QuerySettings turns
 * host texts into checked numbers and puts a problem into a refusal text instead of reporting it,
 * so the caller decides how to answer. QueueFrame reads the picture on the calling thread and
 * leaves the file to the FrameWriter, whose later errors surface through LogFailure.
 */
#include "ar_capture/capture/capture_generator.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "ar_capture/capture/camera_recorder.h"
#include "ar_capture/capture/capture_texts.h"
#include "engine/core/instantiate.h"
#include "engine/render/renderer_components.h"
#include "foundation/framework/log.h"
#include "foundation/host/home_native.h"
#include "foundation/util/help.h"

namespace Velnari::Capture {
namespace {

/// A whole decimal number and nothing else, or nothing.
std::optional<int> WholeNumber(const HomeNative::HostText& text) {
  if (!text || text->empty()) return std::nullopt;
  int value = 0;
  const char* end = text->data() + text->size();
  const auto [stop, error] = std::from_chars(text->data(), end, value);
  // Comparing stop with end rejects trailing characters: "15" gives 15, but "15fps" stops after
  // the 5 and gives nothing. A leading space, a plus sign or a number too large for int also gives
  // nothing, whereas "-3" is read as -3.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<int> FrameSide(const HomeNative::HostText& text) {
  const std::optional<int> side = WholeNumber(text);
  // "1" and "4096" are accepted; "0" and "4097" are treated like unreadable text.
  if (!side || *side < 1 || *side > kMaxFrameSide) return std::nullopt;
  return side;
}

}  // namespace

// The extern declaration in the header gives this const pointer external linkage, which lets the
// generator template use the text without including the text table.
const char* const kWriteFrameError = CaptureTexts::kWriteFrame;

Settings QuerySettings(const char* frameSizeError, int defaultRate) {
  Settings settings;
  settings.bundlePath = HomeNative::_getCurrentGifBundlePath().value_or("");
  settings.folder = HomeNative::_getCurrentRenderGifSaveFolder().value_or("");
  const HomeNative::HostText rate = HomeNative::_getCurrentGifFrameRate();
  const std::optional<int> width = FrameSide(HomeNative::_getCurrentGifFrameWidth());
  const std::optional<int> height = FrameSide(HomeNative::_getCurrentGifFrameHeight());
  const std::optional<int> readRate = WholeNumber(rate);
  settings.frameRate = readRate.value_or(defaultRate);
  if (!readRate) DIradi::Log::Warning(fmt::format(CaptureTexts::kBadFrameRate, rate.value_or(""), defaultRate));
  // An empty folder takes precedence over a bad frame size, so only one refusal is given. Width
  // and height stay 0 whenever the capture is refused.
  if (settings.folder.empty()) {
    settings.refusal = CaptureTexts::kSaveFolderEmpty;
  } else if (!width || !height) {
    settings.refusal = frameSizeError;
  } else {
    settings.width = *width;
    settings.height = *height;
  }
  return settings;
}

std::string ScenarioName(const std::string& bundlePath) {
  const std::size_t slash = bundlePath.rfind('/');
  // "gifs/dance" gives "dance", and a path that ends in a slash gives an empty name.
  return slash == std::string::npos ? bundlePath : bundlePath.substr(slash + 1);
}

void Fail(const char* text, Order order) {
  // The two conditions exclude each other, so the host gets exactly one empty reload, either
  // before or after the error text.
  if (order == Order::kReloadFirst) HomeNative::_unityReloadData("");
  HomeNative::_margeGifFromNativeError(text);
  if (order == Order::kErrorFirst) HomeNative::_unityReloadData("");
}

void Refuse(const char* text) { HomeNative::_margeGifFromNativeError(text); }

void ReportMovieResult(const std::string& result) {
  Help::DebugLog(fmt::format(CaptureTexts::kMovieResult, result));
  HomeNative::_unityReloadData(result);
}

bool MakeFolder(const std::string& folder) {
  std::error_code error;
  // The return value is ignored because it is false for a folder that already exists; only the
  // error code tells a real failure. This overload also reports file system errors without
  // throwing.
  std::filesystem::create_directories(folder, error);
  if (error) DIradi::Log::Error(fmt::format(CaptureTexts::kFrameNotWritten, folder, error.message()));
  return !error;
}

bool QueueFrame(CameraRecorder& recorder, FrameWriter& writer, const std::string& folder, int index) {
  // The index is not padded, so frame 0 becomes "0.png" and frame 12 "12.png".
  const std::string path = folder + "/" + std::to_string(index) + ".png";
  std::optional<CameraRecorder::Bytes> pixels = recorder.GetPixels();
  if (!pixels) {
    DIradi::Log::Error(fmt::format(CaptureTexts::kFrameNotWritten, path, "the recorder gave no picture"));
    return false;
  }
  // The buffer is moved, not copied, and its size matches recordWidth x recordHeight because
  // GetPixels reads exactly that area.
  writer.Add(path, recorder.recordWidth, recorder.recordHeight, std::move(*pixels));
  return true;
}

void LogFailure(FrameWriter& writer) {
  // An empty text means there is nothing to log.
  if (std::string why = writer.TakeFailure(); !why.empty()) DIradi::Log::Error(why);
}

void PrepareRecordCamera(engine::Camera& camera, float farClip) {
  camera.nearClipPlane = kRecordNear;
  camera.farClipPlane = farClip;
  camera.usePhysicalProperties = false;
}

engine::Object& InstantiateAt(const engine::Object& original, const glm::dvec3& at) {
  // The caller keeps track of the copy and ends it; StartMovie, for example, holds it in a Ref
  // that DestroyMaker later destroys.
  engine::Object& copy = engine::Instantiate(original);
  copy.transform().SetPosition(at);
  return copy;
}

}  // namespace Velnari::Capture
