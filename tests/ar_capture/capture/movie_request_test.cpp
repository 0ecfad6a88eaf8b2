// The generators' movie road up to the maker, with a stand-in maker: who is
// asked, where its instance stands, and what each answer still changes once
// a newer request owns the generator.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <velnari_host_plugin.h>

#include "ar_capture/capture/double_gif_generator.h"
#include "ar_capture/capture/gif_generator.h"
#include "ar_capture/capture/movie_maker.h"
#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "foundation/host/host_library.h"
#include "support/engine_fixture.h"
#include "support/host_calls.h"

namespace velnari_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Velnari::DoubleGifGenerator;
using Velnari::GifGenerator;
using Velnari::IMovieMaker;
using Movie = IMovieMaker::Movie;

/// Keeps what it is asked and answers when the test says.
class StandInMaker : public engine::Component, public IMovieMaker {
 public:
  void StartMovie(Movie movie, const std::string& argument, Result onResult) override {
    asked.push_back({movie, argument});
    // The answer is kept, not called, so a request stays open until the test calls it. Both lists
    // grow together: answers[i] belongs to asked[i].
    answers.push_back(std::move(onResult));
  }
  void StopMP4Recording() override { ++stops; }
  void ClearCharactor() override { ++clears; }

  struct Ask {
    Movie movie;
    std::string argument;
  };
  std::vector<Ask> asked;
  std::vector<Result> answers;
  int stops = 0;
  int clears = 0;
};

class MovieRequest : public EngineTest {
 protected:
  // Host calls and answers are reached through free functions and not held by the fixture, so they
  // are cleared before the test as well as after it; a report left by an earlier test would
  // otherwise be counted here.
  MovieRequest() {
    vhp_clear_answers();
    vhp_clear_calls();
    vhp_set_quiet(1);
    Velnari::HostLibrary::Install(VELNARI_TEST_PLUGIN_PATH);
    engine().registry().Register<StandInMaker>("StandInMaker");
    // The maker template: the maker one level down, as a packaged one may be.
    auto root = engine::Object::CreateDetached("Maker");
    root->AddChild(engine::Object::CreateDetached("Recorder")).AddComponent<StandInMaker>();
    maker_ = std::make_shared<engine::Template>("Maker", std::move(root));
  }
  ~MovieRequest() override {
    vhp_clear_calls();
    vhp_clear_answers();
  }

  // Reads maker_ at the time of the call, so a test that wants another template must replace it
  // first. One frame passes before the generator is handed out.
  template <class G>
  G& Generator() {
    G& generator = engine::Object::Create("Generator").AddComponent<G>();
    generator.movieMakerPre = maker_;
    Frames(1);
    return generator;
  }
  /// The live maker of `generator`'s instance, or nullptr.
  template <class G>
  static StandInMaker* Maker(G& generator) {
    // The search goes below the instance's root because the template puts the maker on the child
    // Recorder. The pointer is good only while that instance lives, so it has to be fetched again
    // after each accepted request.
    engine::Object* instance = generator.mMp4Maker.get();
    return instance ? instance->template GetComponentInChildren<StandInMaker>(true) : nullptr;
  }
  // Gives what was reported since the previous call: taken_ carries the position from one call to
  // the next, so each expectation lists new reports only.
  std::vector<std::string> Reports() {
    return velnari_test::TakeReports(taken_);
  }

  std::shared_ptr<engine::Template> maker_;
  std::size_t taken_ = 0;
};

TEST_F(MovieRequest, EachMovieAsksItsMakerWhereItsInstanceStandsAndIsRefusedWhileOneRenders) {
  const struct {
    void (GifGenerator::*request)(const std::string&);
    Movie movie;
    glm::dvec3 place;
    const char* busy;
  } cases[] = {
      {&GifGenerator::Marge1_1MP4FromNative, Movie::kSquareMp4, {30000, 30000, 30000},
       "_margeGifFromNativeError(\"MargeMP4FromNative MP4 Rending now ..\")"},
      {&GifGenerator::Marge16_9MP4FromNative, Movie::kWideMp4, {50000, 50000, 50000},
       "_margeGifFromNativeError(\"Marge16_9MP4FromNative MP4 Rending now ..\")"},
      {&GifGenerator::Marge1_1GIFFromNative, Movie::kGif, {10000, 10000, 10000},
       "_margeGifFromNativeError(\"Marge1_1GIFFromNative Rending now ..\")"},
  };
  // One generator runs through all three cases, so each pass also relies on the previous answer
  // having cleared mBRenderMP4Now. Were it still set, the next request would be refused.
  GifGenerator& generator = Generator<GifGenerator>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.busy);
    (generator.*c.request)("greeting");
    StandInMaker* maker = Maker(generator);
    ASSERT_TRUE(maker);
    // A single request on the second and third pass too shows that each movie gets a new maker
    // instance; a reused one would hold two, then three.
    ASSERT_EQ(maker->asked.size(), 1u);
    EXPECT_EQ(maker->asked[0].movie, c.movie);
    EXPECT_EQ(maker->asked[0].argument, "greeting");
    EXPECT_EQ(generator.mMp4Maker->transform().position(), c.place);
    EXPECT_TRUE(generator.mBRenderMP4Now);

    // The kind that is rendering is asked for again as well, so three requests are refused, each
    // with its own text and in table order. None of them reaches the maker, whose list stays at
    // one.
    for (const auto& other : cases) (generator.*other.request)("again");
    EXPECT_THAT(Reports(), ElementsAre(cases[0].busy, cases[1].busy, cases[2].busy)) << "no acknowledgement either";
    EXPECT_EQ(maker->asked.size(), 1u);

    // The answer takes effect inside this call: the report and the cleared flag are checked with
    // no frame in between.
    maker->answers[0]("/movies/share.mp4");
    EXPECT_THAT(Reports(), ElementsAre("_unityReloadData(\"/movies/share.mp4\")"));
    EXPECT_FALSE(generator.mBRenderMP4Now);
    EXPECT_EQ(Maker(generator), maker) << "the single generator's maker stays until the next movie";
    Frames(1);
  }
}

TEST_F(MovieRequest, AStoppedMakersLateAnswerReachesTheHostButLeavesTheNewerRequestBusy) {
  GifGenerator& generator = Generator<GifGenerator>();
  generator.Marge1_1MP4FromNative("first");
  StandInMaker* first = Maker(generator);
  ASSERT_TRUE(first);
  // A copy, because the maker and its answers list are destroyed with the instance below, while
  // this callback is called after that.
  IMovieMaker::Result firstAnswer = first->answers[0];

  generator.StopRecording();
  // The counters must be read before the next frame: the instance is gone after it and `first`
  // then points at nothing usable.
  EXPECT_EQ(first->stops, 1);
  EXPECT_EQ(first->clears, 1) << "its avatar goes with it";
  EXPECT_FALSE(generator.mBRenderMP4Now);
  Frames(1);
  EXPECT_EQ(generator.mMp4Maker.get(), nullptr) << "the instance is destroyed";

  // Accepted without a busy report because StopRecording cleared the flag, although the first
  // maker has not answered yet.
  generator.Marge16_9MP4FromNative("second");
  StandInMaker* second = Maker(generator);
  ASSERT_TRUE(second);
  firstAnswer("/movies/first.mp4");
  EXPECT_THAT(Reports(), ElementsAre("_unityReloadData(\"/movies/first.mp4\")")) << "the first request is answered";
  EXPECT_TRUE(generator.mBRenderMP4Now) << "but its answer does not free the generator from the second";

  // The answer of the request that now owns the generator does clear the flag, unlike the late one
  // above.
  second->answers[0]("");
  EXPECT_THAT(Reports(), ElementsAre("_unityReloadData(\"\")"));
  EXPECT_FALSE(generator.mBRenderMP4Now);
}

TEST_F(MovieRequest, TheTwoAvatarMakerIsDestroyedWithItsAnswer) {
  DoubleGifGenerator& generator = Generator<DoubleGifGenerator>();
  generator.MargeDouble16_9MP4FromNative("{}");
  StandInMaker* maker = Maker(generator);
  ASSERT_TRUE(maker);
  EXPECT_EQ(maker->asked[0].movie, Movie::kWideMp4);
  // The place depends on the generator as well as on the movie: the single generator puts its wide
  // movie at 50000 on each axis, this one at 10000.
  EXPECT_EQ(generator.mMp4Maker->transform().position(), glm::dvec3(10000, 10000, 10000));
  generator.MargeDouble1_1GIFFromNative("{}");
  EXPECT_THAT(Reports(), ElementsAre("_margeGifFromNativeError(\"MargeDouble1_1MP4FromNative MP4 Rending now ..\")"));

  // The maker must not be used after this answer, since its instance is gone by the next frame.
  // The single generator differs here and keeps its maker until the next movie.
  maker->answers[0]("/movies/pair.mp4");
  EXPECT_THAT(Reports(), ElementsAre("_unityReloadData(\"/movies/pair.mp4\")"));
  EXPECT_FALSE(generator.mBRenderMP4Now);
  Frames(1);
  EXPECT_EQ(generator.mMp4Maker.get(), nullptr);
}

TEST_F(MovieRequest, ATemplateWithoutAMakerIsReportedAndFreesTheGenerator) {
  // Replaces the fixture's template before Generator() hands it to the generator.
  maker_ = std::make_shared<engine::Template>("Empty", engine::Object::CreateDetached("Empty"));
  DoubleGifGenerator& generator = Generator<DoubleGifGenerator>();
  generator.MargeDouble1_1MP4FromNative("{}");
  // The second request tells whether the first one freed the generator: it gets the same "is null"
  // report under its own name, where a flag left set would give a "Rending now" report.
  generator.MargeDouble16_9MP4FromNative("{}");
  EXPECT_THAT(Reports(), ElementsAre("_margeGifFromNativeError(\"MargeDouble1_1MP4FromNative MovieGenerator is null ..\")",
                                     "_margeGifFromNativeError(\"MargeDouble16_9MP4FromNative MovieGenerator is null ..\")"));
  EXPECT_FALSE(generator.mBRenderMP4Now);
}

}  // namespace
}  // namespace velnari_test
