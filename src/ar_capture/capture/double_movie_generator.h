#pragma once

#include <string>

#include "ar_capture/capture/movie_maker.h"
#include "ar_capture/capture/movie_maker_base.h"
#include "avatar/editor/assemble_double_character.h"
#include "avatar/model/character.h"
#include "engine/assets/template.h"
#include "engine/core/asset_link.h"

namespace Velnari {

/// The two-avatar movie maker: a copy of `doubleCharacterPre` (a stage with
/// an AssembleDoubleCharacter) holds the user's avatar at `L_Character` and
/// the friend's (`_unityGetCharacterJson("1")`) at `R_Character`, spring
/// bones on. Each plays its own scenario, "l_<user's sex>_<name>" and
/// "r_<friend's sex>_<name>" in the host's scenario folder; the user's one
/// carries the stage and the camera, the friend's stays inactive and gives
/// only its clips. Filmed as the base class says. The stage is
/// `Singleton.mDoubleCharator` while it stands. A focus loss stops the
/// recording. Keys: A released makes a 16:9 MP4, C released a square one.
class DoubleMovieGenerator : public MovieMakerBase, public IMovieMaker {
 public:
  static constexpr int TEXTURE_WIDTH = 450;
  static constexpr int TEXTURE_HEIGHT = 450;
  /// The movie camera's clip planes while it records two avatars.
  static constexpr float kMovieNearClip = 0.55f;

  DoubleMovieGenerator();

  engine::AssetLink<engine::Template> doubleCharacterPre;
  engine::Ref<engine::Object> doubleCharater;
  engine::Ref<Characters::AssembleDoubleCharacter> assembleDoubleCharacter;
  engine::Ref<Characters::Character> mSelfCharacter, mOtherCharacter;
  engine::Ref<engine::Object> selfGo, otherGo;
  std::string selfGifName, otherGifName;
  engine::Ref<GifScenario> otherRecordinGifScenario;
  int frame_rate = FRAME_RATE;
  int texture_width = TEXTURE_WIDTH;
  int texture_height = TEXTURE_HEIGHT;

  // The requests; `otherJson` is only logged (the friend always comes from
  // the host's "1" description), and `result` (may be empty) gets the
  // file's path or "". Each is acknowledged first.
  void MargeDouble1_1FromNative(const std::string& otherJson, MovieResult result);
  void MargeDouble16_9FromNative(const std::string& otherJson, MovieResult result);
  void MargeDouble1_1GIFFromNative(const std::string& otherJson, MovieResult result);
  /// Destroys the stage with both avatars; the user's avatar must be made anew.
  void ClearDoubleCharater();
  /// Ends whatever runs, recording or not, and lets unused assets go.
  void StopRecording();

  // What the two-avatar generator asks of it; its avatars are the stage's.
  void StartMovie(Movie movie, const std::string& argument, Result onResult) override;
  void StopMP4Recording() override { MovieMakerBase::StopMP4Recording(); }
  void ClearCharactor() override { ClearDoubleCharater(); }

  static void Describe(engine::Describer<DoubleMovieGenerator>& d) {
    DescribeMaker(d);
    d.Field("doubleCharacterPre", &DoubleMovieGenerator::doubleCharacterPre);
  }

 protected:
  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void BuildAvatars(std::uint64_t id) override;
  void Record(std::uint64_t id) override;
  engine::Object* Placed() override { return doubleCharater.get(); }
  void StopScene() override;
  void ClearScene() override { StopScene(); }
  void OnFirstRecordedStep() override;
  bool CreatesFolderOnSave() const override { return true; }

 private:
  void Request(const char* kind, const std::string& otherJson, Layout layout, bool gif, const char* busy,
               MovieResult result);
  engine::Routine BuildStage(std::uint64_t id);
  void Assemble(std::uint64_t id, bool self);
  /// One assembled avatar placed on the stage.
  void PutOnStage(std::uint64_t id, bool self, engine::Ref<Characters::Character> made);
};

}  // namespace Velnari
