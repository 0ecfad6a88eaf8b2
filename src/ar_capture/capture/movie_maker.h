#pragma once

#include <functional>
#include <string>

namespace Velnari {

/// What the capture generators ask of a movie maker: the component on a
/// maker template that records an MP4 or a GIF file instead of a PNG
/// sequence. The generators find it by this interface among the children
/// of the maker instance they made, so a maker needs nothing but to
/// implement it. Engine thread only.
class IMovieMaker {
 public:
  enum class Movie {
    kSquareMp4,  // 1:1
    kWideMp4,    // 16:9
    kGif,        // a GIF file, 1:1
  };
  /// The request's outcome: the output file's path, or "" after a failure.
  /// Called once per request, on the engine thread, even when the maker was
  /// stopped or destroyed before its recorder finished; the generator that
  /// asked decides what the answer still changes.
  using Result = std::function<void(const std::string& result)>;

  virtual ~IMovieMaker() = default;

  /// Starts recording `movie` of the avatar(s); `argument` is the host's
  /// request argument, which is only logged.
  virtual void StartMovie(Movie movie, const std::string& argument, Result onResult) = 0;
  /// Stops a recording that runs (its request is still answered).
  virtual void StopMP4Recording() = 0;
  /// Destroys the avatar the maker built, before its instance goes.
  virtual void ClearCharactor() = 0;
};

}  // namespace Velnari
