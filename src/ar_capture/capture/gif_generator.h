#pragma once

#include <string>

#include "ar_capture/capture/capture_generator.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"

namespace Velnari {

namespace Characters {
class Character;
}
namespace Resources {
class GifScenario;
}

/// The user's avatar as a PNG sequence for the host, or, through the movie
/// maker on `movieMakerPre`, as an MP4 or a GIF file. A PNG request is
/// acknowledged, rebuilds the avatar from the profile the host names, loads
/// the scenario bundle the host names, and writes one PNG a kept animation
/// step ("0.png", "1.png", ...) into the host's folder, which it then hands
/// back through `_unityReloadData`. A busy generator refuses with its text
/// and no result; every failure clears the busy mark and ends with an
/// empty result (texts in capture_texts.h, orders in docs/architecture.md,
/// "Capture generators"). The avatar and the scenario object belong to the
/// generator until the next request or stop. Engine thread only.
class GifGenerator : public CaptureGenerator<GifGenerator> {
 public:
  using Character = Characters::Character;

  /// The user's avatar of the last render, and its scenario.
  engine::Ref<Character> _character;
  engine::Ref<engine::Object> mGo;
  engine::Ref<Resources::GifScenario> mRecordingScenario;
  bool mBUsedForGreetingRender = false;  // the running render keeps every step
  std::string currGifName;
  std::string mStrPathMySelf;
  std::string mGifRootPath;
  int mLastModifiedStamp = 0;

  /// Where the avatar's parent is moved while it is filmed, and where each
  /// movie's maker stands.
  static constexpr glm::dvec3 kAvatarPlace{10000, -10000, 10000};
  static constexpr glm::dvec3 kSquareMakerPlace{30000, 30000, 30000};
  static constexpr glm::dvec3 kWideMakerPlace{50000, 50000, 50000};
  static constexpr glm::dvec3 kGifMakerPlace{10000, 10000, 10000};
  static constexpr float kRecordFar = 1000;

  // Host messages.
  void MargeGifFromNative(const std::string& path);
  void MargeGameGIFFromNative(const std::string& path);
  void Marge1_1MP4FromNative(const std::string& path);
  void Marge16_9MP4FromNative(const std::string& path);
  void Marge1_1GIFFromNative(const std::string& path);
  /// Ends whatever renders: the maker's movie, the PNG sequence with its
  /// stepping and scenario object, and the pending assembly; the host hears
  /// nothing of the ended render.
  void StopRecording();
  void StopMP4Recording() { StopMovie(); }

  static void Describe(engine::Describer<GifGenerator>& d) {
    DescribeGenerator(d);
    d.Message("MargeGifFromNative", &GifGenerator::MargeGifFromNative)
        .Message("MargeGameGIFFromNative", &GifGenerator::MargeGameGIFFromNative)
        .Message("Marge1_1MP4FromNative", &GifGenerator::Marge1_1MP4FromNative)
        .Message("Marge16_9MP4FromNative", &GifGenerator::Marge16_9MP4FromNative)
        .Message("Marge1_1GIFFromNative", &GifGenerator::Marge1_1GIFFromNative)
        .Message("StopRecording", &GifGenerator::StopRecording)
        .Message("StopMP4Recording", &GifGenerator::StopMP4Recording);
  }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;

 private:
  void StartPngRender(const std::string& path, bool everyStep);
  engine::Routine Render(int request);
  /// Loads and checks the scenario, places the avatar and starts stepping;
  /// a failure is reported here.
  void Record(const Capture::Settings& settings, int request);
  void OnFrame(bool hasNextFrame, int request);
  void DestroyAvatar();

  bool arrived_ = false;  // the running request's avatar came
};

}  // namespace Velnari
