#pragma once

#include <string>

#include "ar_capture/capture/movie_maker.h"
#include "ar_capture/capture/movie_maker_base.h"
#include "avatar/model/character.h"

namespace Velnari {

/// The single-avatar movie maker, on the maker template the GIF generator
/// instantiates for each movie request: the user's avatar, assembled anew
/// from `_unityGetCharacterJson("0")` with its spring bones off, plays the
/// host's scenario (`_getCurrentGifBundlePath()`, its template named like
/// the path's last part) and is filmed as the base class says. Keys, for
/// trying it on the desktop: Escape and D make 16:9 MP4s, M a square one.
class MovieGenerator : public MovieMakerBase, public IMovieMaker {
 public:
  static constexpr int TEXTURE_WIDTH = 720;
  static constexpr int TEXTURE_HEIGHT = 1280;

  MovieGenerator();

  engine::Ref<Characters::Character> _character;
  engine::Ref<engine::Object> mGo;

  // The requests; `path` is only logged, and `result` (may be empty) gets
  // the file's path or "".
  void Marge1_1MP4FromNative(const std::string& path, MovieResult result);
  void Marge16_9MP4FromNative(const std::string& path, MovieResult result);
  void Marge1_1GIFFromNative(const std::string& path, MovieResult result);
  /// Destroys the request's avatar.
  void ClearCharactor() override;

  // What the capture generators ask of it.
  void StartMovie(Movie movie, const std::string& argument, Result onResult) override;
  void StopMP4Recording() override { MovieMakerBase::StopMP4Recording(); }

  static void Describe(engine::Describer<MovieGenerator>& d) { DescribeMaker(d); }

 protected:
  void Update() override;
  void BuildAvatars(std::uint64_t id) override;
  void Record(std::uint64_t id) override;
  engine::Object* Placed() override;
  void StopScene() override;
  void ClearScene() override;

 private:
  void Request(const char* kind, const std::string& path, Layout layout, bool gif, const char* busy,
               MovieResult result);
};

}  // namespace Velnari
