#pragma once

#include <string>

#include "ar_capture/capture/capture_generator.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"

namespace Velnari {

namespace Characters {
class AssembleDoubleCharacter;
class Character;
}  // namespace Characters
namespace Resources {
class GifScenario;
}

/// The user's avatar beside a friend's as a PNG sequence for the host, or,
/// through the two-avatar maker on `movieMakerPre`, as an MP4 or a GIF file.
/// The two avatars stand on a copy of `doubleCharacterPre` (its
/// `AssembleDoubleCharacter` holds the `L_Character` and `R_Character`
/// places); the host names the folder of the two scenario bundles, one a
/// side and sex ("l_female_wave", "r_male_wave"), and the user's scenario's
/// camera films both. Refusals, failures and results reach the host as the
/// single generator's do. The stage and scenario objects belong to the
/// generator until the next request or stop. Engine thread only.
class DoubleGifGenerator : public CaptureGenerator<DoubleGifGenerator> {
 public:
  using Character = Characters::Character;

  engine::AssetLink<engine::Template> doubleCharacterPre;
  engine::Ref<engine::Object> doubleCharater;
  engine::Ref<Characters::AssembleDoubleCharacter> assembleDoubleCharacter;
  engine::Ref<Character> mSelfCharacter, mOtherCharacter;
  std::string selfGifName, otherGifName;
  engine::Ref<engine::Object> selfGo, otherGo;
  engine::Ref<Resources::GifScenario> mRecordingScenario, otherRecordinGifScenario;
  int frame_rate = FRAME_RATE;
  int texture_width = TEXTURE_WIDTH;
  int texture_height = TEXTURE_HEIGHT;

  /// The square frame of a two-avatar movie, and where its maker stands.
  static constexpr int kMovieSide = 1024;
  static constexpr glm::dvec3 kMakerPlace{10000, 10000, 10000};
  static constexpr float kRecordFar = 3000;

  // Host messages; the argument is only logged (the friend is always the
  // host's profile "1").
  void MargeDoubleGifFromNative(const std::string& otherJson);
  void MargeDouble1_1MP4FromNative(const std::string& otherJson);
  void MargeDouble16_9MP4FromNative(const std::string& otherJson);
  void MargeDouble1_1GIFFromNative(const std::string& otherJson);
  /// Ends whatever renders, as the single generator's does, and also
  /// destroys the two-avatar object a movie render left.
  void StopRecording();
  void StopMP4Recording();
  /// Destroys the live stage and marks the avatar as changed.
  void ClearDoubleCharater();

  static void Describe(engine::Describer<DoubleGifGenerator>& d) {
    DescribeGenerator(d);
    d.Field("doubleCharacterPre", &DoubleGifGenerator::doubleCharacterPre)
        .Message("MargeDoubleGifFromNative", &DoubleGifGenerator::MargeDoubleGifFromNative)
        .Message("MargeDouble1_1MP4FromNative", &DoubleGifGenerator::MargeDouble1_1MP4FromNative)
        .Message("MargeDouble16_9MP4FromNative", &DoubleGifGenerator::MargeDouble16_9MP4FromNative)
        .Message("MargeDouble1_1GIFFromNative", &DoubleGifGenerator::MargeDouble1_1GIFFromNative)
        .Message("StopRecording", &DoubleGifGenerator::StopRecording)
        .Message("StopMP4Recording", &DoubleGifGenerator::StopMP4Recording)
        .Message("ClearDoubleCharater", &DoubleGifGenerator::ClearDoubleCharater);
  }

 protected:
  // Unlike the single generator, it takes no part in the singleton's
  // creation step: `instance()` finds it in its scene.
  void Awake() override {}
  void Start() override { mGifIsGeneratoring = false; }
  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override { StopRecording(); }

 private:
  engine::Routine Render(int request);
  void Arrived(engine::Ref<Character> avatar, bool self);
  /// Loads both scenarios, checks them, places the stage and starts
  /// stepping; a failure is reported here.
  void Record(const std::string& folderOfBundles, int request);
  void OnFrame(bool hasNextFrame, int request);
  void DestroyStage();
};

}  // namespace Velnari
