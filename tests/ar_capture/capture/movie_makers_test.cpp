// The movie makers over the built kit and store: the female default avatar
// waves in the store's 2 s wave scenario, filmed through the packaged maker
// templates, and the files are read back as a player reads them. The
// makers are driven through their own requests, as the generators drive
// them; host queries are answered by the test plugin. The generators' own
// PNG roads run here too where a test looks inside the avatars.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <velnari_host_plugin.h>

#include "app/register_components.h"
#include "ar_capture/capture/camera_recorder.h"
#include "ar_capture/capture/capture_texts.h"
#include "ar_capture/capture/double_gif_generator.h"
#include "ar_capture/capture/double_movie_generator.h"
#include "ar_capture/capture/gif_generator.h"
#include "ar_capture/capture/movie_generator.h"
#include "avatar/assembly/character_manager.h"
#include "avatar/model/character.h"
#include "engine/animation/spring_bone.h"
#include "engine/assets/bundle.h"
#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "foundation/framework/bundle_cache.h"
#include "foundation/framework/singleton.h"
#include "foundation/resources/scenario.h"
#include "media_probe.h"
#include "support/bundle_builder.h"
#include "support/golden.h"
#include "support/host_calls.h"
#include "support/render_fixture.h"
#include "support/served_store.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using Velnari::DoubleGifGenerator;
using Velnari::DoubleMovieGenerator;
using Velnari::GifGenerator;
using Velnari::MovieGenerator;
using Velnari::Resources::GifScenario;
namespace T = Velnari::MovieTexts;

const fs::path kContent = VELNARI_TEST_CONTENT_DIR;
const fs::path kWave = kContent / "store/scenarios/wave";
constexpr double kStep = 1.0 / 15;
/// The wave's length, and the steps an MP4 (three passes) shows.
constexpr double kWaveSeconds = 2;
constexpr int kMp4Frames = 90;
/// Where the generators put each maker: far from the scenario and the avatar.
constexpr glm::dvec3 kMakerPlace{30000, 30000, 30000};
/// A pixel of a frame that differs from the card's white by more than this
/// in a channel is the avatar (or its outline).
constexpr int kNotWhite = 40;

/// One request's answers, in the order they came.
struct Answers {
  std::vector<std::string> results;
  std::vector<std::size_t> errorsBefore;  // host errors reported before each result
};

/// The host's `_margeGifFromNativeError` texts so far.
std::vector<std::string> HostErrors() { return FirstArguments("_margeGifFromNativeError"); }

/// How many `_unityReloadData` reports the host has had.
std::size_t Reloads() { return FirstArguments("_unityReloadData").size(); }

/// The wave bundle written again at `file`, where its template also goes
/// by `alias` (as the two-avatar scenarios are named), so a test gets
/// scenario bundles of any name from the kit's one.
void WriteWaveAs(const fs::path& file, const std::string& alias) {
  std::ifstream in(kWave, std::ios::binary);
  std::vector<std::uint8_t> glb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto word = [&](std::size_t at) {
    std::uint32_t w;
    std::memcpy(&w, &glb[at], 4);
    return w;
  };
  const std::uint32_t jsonLength = word(12);
  Json json = Json::parse(glb.begin() + 20, glb.begin() + 20 + jsonLength);
  const std::size_t binAt = 20 + jsonLength;
  const std::vector<std::uint8_t> bin(glb.begin() + static_cast<long>(binAt + 8),
                                      glb.begin() + static_cast<long>(binAt + 8 + word(binAt)));
  json["scenes"][0]["extras"]["references"][alias] = {{"template", "wave"}};
  fs::create_directories(file.parent_path());
  const std::vector<std::uint8_t> out = BundleBuilder::Container(json.dump(), bin);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), long(out.size()));
}

/// The kit's templates and store, the makers' bundle, and a host that
/// answers the user's avatar, a scenario and an output folder.
class MovieMakersTest : public RenderTest {
 protected:
  MovieMakersTest() {
    Velnari::RegisterComponents(engine().registry());
    vhp_clear_calls();
    for (const char* sex : {"female", "male"}) {
      auto avatar = engine::OpenBundle(kContent / "packaged/avatars" / (std::string(sex) + "_nosplit"));
      auto made = avatar->Load<engine::Template>(std::string(sex) + "_nosplit");
      (std::string(sex) == "female" ? CharacterManager::instance().newFemaleTemplate
                                    : CharacterManager::instance().newMaleTemplate) = made;
    }
    makers_ = engine::OpenBundle(kContent / "packaged/capture/makers");
    Answer("_unityGetCharacterJson", "0", (kContent / "store/avatars/female.json").string());
    Answer("_unityGetCharacterJson", "1", (kContent / "store/avatars/male.json").string());
    Answer("_getCurrentGifFrameRate", nullptr, "15");
    Answer("_getCurrentGifFrameWidth", nullptr, "450");
    Answer("_getCurrentGifFrameHeight", nullptr, "450");
    UseScenario(kWave);
    Answer("_getCurrentRenderGifSaveFolder", nullptr, (dir() / "out").string());
  }

  static void Answer(const char* name, const char* argument, const std::string& text) {
    vhp_set_answer(name, argument, text.c_str());
  }

  /// The scenario at `bundle`, its template (named `name`) made ready for
  /// the makers: its record camera under the avatar's stand, where it sees
  /// the avatar when the stand moves, with a CameraRecorder.
  GifScenario& Prepare(const fs::path& bundle, const std::string& name) {
    auto made = Velnari::DIradi::ResourceManager::instance().LoadAsset<engine::Template>(bundle.string(), name);
    held_.push_back(made);
    auto& scenario = *made->root().GetComponent<GifScenario>();
    engine::Object& camera = scenario.recordCamera->object();
    engine::Object& stand = *scenario.animations.at(0).parent;
    if (!camera.IsChildOf(stand)) camera.SetParent(&stand, true);
    if (!camera.GetComponent<Velnari::CameraRecorder>()) camera.AddComponent<Velnari::CameraRecorder>();
    return scenario;
  }
  GifScenario& UseScenario(const fs::path& bundle) {
    Answer("_getCurrentGifBundlePath", nullptr, bundle.string());
    return Prepare(bundle, bundle.filename().string());
  }

  template <class Maker>
  Maker& NewMaker(const char* name) {
    engine::Object& copy = engine::Instantiate(makers_->Load<engine::Template>(name)->root());
    copy.transform().SetPosition(kMakerPlace);
    return *copy.GetComponentInChildren<Maker>();
  }

  /// A result callback that writes into `answers`.
  static Velnari::MovieResult Into(Answers& answers) {
    return [&answers](const std::string& result) {
      answers.results.push_back(result);
      answers.errorsBefore.push_back(HostErrors().size());
    };
  }
  /// Runs frames of a 30 Hz host until `answers` has one result.
  bool UntilAnswered(const Answers& answers) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (answers.results.empty()) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      Frames(1, 1.0 / 30);
    }
    Frames(3, 1.0 / 30);  // a second answer would come by now
    return true;
  }

  /// The pixels of `frame` inside `region` that are not the card's white,
  /// leaving out `skip`.
  static Box NotWhite(const Image& frame, const Box& region, const Box& skip = {}) {
    Box found;
    for (int y = region.y0; y <= region.y1; ++y)
      for (int x = region.x0; x <= region.x1; ++x) {
        if (x >= skip.x0 && x <= skip.x1 && y >= skip.y0 && y <= skip.y1) continue;
        const std::uint8_t* p = frame.at(x, y);
        if (255 - std::min({p[0], p[1], p[2]}) <= kNotWhite) continue;
        if (found.empty()) found = {x, y, x, y};
        found = {std::min(found.x0, x), std::min(found.y0, y), std::max(found.x1, x), std::max(found.y1, y)};
      }
    return found;
  }
  /// A box of the layout (canvas units from its lower left, 720 across) in
  /// the pixels of a file `width` x `height` (top row 0), shrunk by a pixel
  /// for the filtering at its edges.
  static Box InFile(int width, int height, double x0, double y0, double x1, double y1) {
    const double scale = width / 720.0;
    return {int(std::ceil(x0 * scale)) + 1, height - int(std::floor(y1 * scale)) + 1,
            int(std::floor(x1 * scale)) - 2, height - int(std::ceil(y0 * scale)) - 2};
  }
  /// The square layout's picture (the card's margin and the picture's
  /// inset in), and the tall layout's (its card 660 across, 40 above the middle).
  static Box SquarePicture(int side) { return InFile(side, side, 66, 66, 654, 654); }
  static Box WidePicture() { return InFile(480, 854, 56, 1280 / 2.0 + 40 - 304, 664, 1280 / 2.0 + 40 + 304); }
  /// Where the watermark lies in the square MP4.
  static Box SquareWatermark() { return InFile(480, 480, 460, 80, 640, 134); }

  std::shared_ptr<engine::Bundle> makers_;
  std::vector<std::shared_ptr<engine::Template>> held_;
  ServedStore store_{VELNARI_TEST_PLUGIN_PATH, kContent / "store", dir() / "user"};
};

/// The avatar whole in a picture: found, clear of its edges, tall, and
/// about centred.
void ExpectWhole(const Box& avatar, const Box& picture) {
  ASSERT_FALSE(avatar.empty()) << "no avatar in the picture";
  EXPECT_GT(avatar.x0, picture.x0 + 2);
  EXPECT_GT(avatar.y0, picture.y0 + 2);
  EXPECT_LT(avatar.x1, picture.x1 - 2);
  EXPECT_LT(avatar.y1, picture.y1 - 2) << "the feet are cut off";
  EXPECT_GT(avatar.y1 - avatar.y0, (picture.y1 - picture.y0) / 2) << "the avatar is small";
  EXPECT_NEAR(avatar.cx(), (picture.x0 + picture.x1) / 2.0, (picture.x1 - picture.x0) / 6.0);
}

TEST_F(MovieMakersTest, TheSquareMp4ShowsTheWaveThreeTimesAt15FramesASecond) {
  Answers answers;
  NewMaker<MovieGenerator>("MovieMaker").Marge1_1MP4FromNative("wave", Into(answers));
  ASSERT_TRUE(UntilAnswered(answers));
  const fs::path file = dir() / "out/share.mp4";
  EXPECT_THAT(answers.results, ElementsAre(file.string()));
  EXPECT_THAT(HostErrors(), ::testing::IsEmpty());
  EXPECT_FALSE(Velnari::Singleton::GetInstance().mBGIFRenderNow) << "the fixed clock is handed back";

  const StreamProbe video = Probe(file);
  EXPECT_EQ(video.codec, "h264");
  EXPECT_EQ(video.pixelFormat, "yuv420p");
  EXPECT_EQ(video.width, 480);
  EXPECT_EQ(video.height, 480);
  EXPECT_NEAR(double(video.stamps.size()), kMp4Frames, 1);
  for (std::size_t i = 1; i < video.stamps.size(); ++i)
    EXPECT_NEAR(video.stamps[i] - video.stamps[i - 1], kStep, 1e-6) << "frame " << i;
  EXPECT_THAT(video.keyStamps, ElementsAre(0.0, ::testing::DoubleNear(3.0, 1e-6)));

  const std::vector<Image> frames = DecodeFrames(file);
  ASSERT_GT(frames.size(), 20u);
  WriteForReview("movie_square_mp4", frames[20]);
  const Box picture = SquarePicture(480);
  EXPECT_FALSE(NotWhite(frames[20], SquareWatermark()).empty()) << "the watermark shows";
  // Every frame shows the avatar whole, the first and each pass's ends too:
  // no frame flashes an empty or a half-drawn picture.
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    ExpectWhole(NotWhite(frames[i], picture, SquareWatermark()), picture);
    if (HasFailure()) break;
  }
}

TEST_F(MovieMakersTest, TheWideMp4Is480By854) {
  Answers answers;
  NewMaker<MovieGenerator>("MovieMaker").Marge16_9MP4FromNative("wave", Into(answers));
  ASSERT_TRUE(UntilAnswered(answers));
  const fs::path file = dir() / "out/share.mp4";
  ASSERT_THAT(answers.results, ElementsAre(file.string()));
  const StreamProbe video = Probe(file);
  EXPECT_EQ(video.width, 480);
  EXPECT_EQ(video.height, 854) << "853 made even";
  EXPECT_NEAR(double(video.stamps.size()), kMp4Frames, 1);
  const std::vector<Image> frames = DecodeFrames(file);
  ASSERT_GT(frames.size(), 20u);
  WriteForReview("movie_wide_mp4", frames[20]);
  const Box picture = WidePicture();
  ExpectWhole(NotWhite(frames[20], picture), picture);
}

// A GIF request writes "share.gif" into the folder, or, for a folder path
// that ends in ".gif", that file itself. It films the main camera, which
// the movie camera is while the GIF is made; the scene's own main camera
// (here drawing red) is the main one again afterwards.
TEST_F(MovieMakersTest, TheGifIs240SquareAndLastsTheClip) {
  engine::Camera& scene = AddCamera("Scene camera", {0, 0, -5});
  scene.main = true;
  scene.backgroundColor = {1, 0, 0, 1};
  const struct {
    std::string folder;
    fs::path file;
  } cases[] = {{(dir() / "gif").string(), dir() / "gif/share.gif"},
               {(dir() / "named/clip.gif").string(), dir() / "named/clip.gif"},
               {(dir() / "clip.gif.d").string(), dir() / "clip.gif.d/share.gif"}};
  fs::create_directories(dir() / "named");
  for (const auto& c : cases) {
    Answer("_getCurrentRenderGifSaveFolder", nullptr, c.folder);
    Answers answers;
    NewMaker<MovieGenerator>("MovieMaker").Marge1_1GIFFromNative("wave", Into(answers));
    ASSERT_TRUE(UntilAnswered(answers)) << c.folder;
    EXPECT_THAT(answers.results, ElementsAre(c.file.string())) << c.folder;
    EXPECT_FALSE(fs::is_directory(c.file)) << c.folder;
    const StreamProbe gif = Probe(c.file);
    EXPECT_EQ(gif.codec, "gif");
    EXPECT_EQ(gif.width, 240);
    EXPECT_EQ(gif.height, 240);
    EXPECT_EQ(GifLoops(c.file), 0) << "loops forever";
    const std::vector<int> delays = GifDelaysOf(c.file);
    ASSERT_GT(delays.size(), 4u) << "animated";
    int total = 0;
    for (int d : delays) total += d;
    EXPECT_NEAR(total / 100.0, kWaveSeconds, delays.back() / 100.0) << "plays for the clip's length";
    EXPECT_EQ(engine::MainCamera(), &scene);
  }
  const std::vector<Image> frames = DecodeFrames(cases[0].file);
  ASSERT_GT(frames.size(), 2u);
  WriteForReview("movie_gif", frames[2]);
  const Box picture = SquarePicture(240);
  ExpectWhole(NotWhite(frames[2], picture), picture);
  const Box watermark = SquareWatermark();
  EXPECT_TRUE(NotWhite(frames[2], {watermark.x0 / 2, watermark.y0 / 2, watermark.x1 / 2, watermark.y1 / 2}).empty())
      << "a GIF has no watermark";
}

// The record camera is the scenario's; the layout's picture comes from the
// first active camera below the scenario object. Without one, the movie is
// still made (of the empty layout).
TEST_F(MovieMakersTest, AScenarioWithoutACameraAmongItsChildrenStillRecords) {
  UseScenario(kWave).recordCamera->object().SetActive(false);
  Answers answers;
  NewMaker<MovieGenerator>("MovieMaker").Marge1_1MP4FromNative("wave", Into(answers));
  ASSERT_TRUE(UntilAnswered(answers));
  ASSERT_THAT(answers.results, ElementsAre((dir() / "out/share.mp4").string()));
  EXPECT_NEAR(double(Probe(dir() / "out/share.mp4").stamps.size()), kMp4Frames, 1);
  EXPECT_THAT(HostErrors(), ::testing::IsEmpty());
}

// Each failure tells the host why, then answers "" once.
TEST_F(MovieMakersTest, FailuresTellTheHostThenAnswerNothing) {
  const fs::path shortClip = dir() / "scenarios/blink";
  WriteWaveAs(shortClip, "blink");
  const struct {
    const char* what;
    std::function<void()> arrange;
    const char* text;
  } cases[] = {
      {"no output folder", [&] { Answer("_getCurrentRenderGifSaveFolder", nullptr, ""); },
       T::kFolderEmpty},
      {"no such template", [&] { Answer("_getCurrentGifBundlePath", nullptr, kWave.string() + "x"); },
       T::kNoTemplate},
      {"a clip shorter than a step",
       [&] {
         GifScenario& s = UseScenario(shortClip);
         auto clip = std::make_shared<engine::AnimationClip>(*s.animations[0].bodyClip);
         clip->length = 0.05f;
         s.animations[0].bodyClip = clip;
       },
       T::kRenderError},
      {"no recorder to write to",
       [&] { dir().Write("persistent/Recordings", "a file where the folder goes"); },
       T::kEncodeError},
      {"a file that cannot be put in place",
       [&] {
         Answer("_getCurrentRenderGifSaveFolder", nullptr, (dir() / "missing/clip.gif").string());
       },
       T::kSaveError},
      {"an avatar that never comes",
       [&] {
         Answer("_unityGetCharacterJson", "0", (dir() / "nobody.json").string());
       },
       T::kAssemblyTimeout},
  };
  for (const auto& c : cases) {
    vhp_clear_calls();
    c.arrange();
    Answers answers;
    MovieGenerator& maker = NewMaker<MovieGenerator>("MovieMaker");
    if (std::string(c.text) == T::kSaveError) maker.Marge1_1GIFFromNative("wave", Into(answers));
    else maker.Marge1_1MP4FromNative("wave", Into(answers));
    for (int i = 0; i < 40 && answers.results.empty(); ++i) Frames(1, 1.0);  // past the assembly's 30 s
    ASSERT_TRUE(UntilAnswered(answers)) << c.what;
    EXPECT_THAT(HostErrors(), ElementsAre(c.text)) << c.what;
    EXPECT_THAT(answers.results, ElementsAre("")) << c.what;
    EXPECT_THAT(answers.errorsBefore, ElementsAre(1u)) << c.what << ": the text comes first";
    EXPECT_FALSE(maker.mBMakeMP4Now) << c.what;
    engine::Destroy(maker.object());
    fs::remove(dir() / "persistent/Recordings");
    UseScenario(kWave);
    Answer("_getCurrentRenderGifSaveFolder", nullptr, (dir() / "out").string());
    Answer("_unityGetCharacterJson", "0", (kContent / "store/avatars/female.json").string());
    Frames(2);
  }
}

// A request refused while another runs gets its own "", and the running
// one still gets its file; a maker stopped or destroyed while it records
// still answers its own request, once, with a file that plays, and the
// targets it made go with it.
TEST_F(MovieMakersTest, EachRequestGetsItsOwnAnswerOnceWhateverHappensToItsMaker) {
  for (const bool destroy : {false, true}) {
    vhp_clear_calls();
    Answers first, second;
    MovieGenerator& maker = NewMaker<MovieGenerator>("MovieMaker");
    maker.Marge1_1MP4FromNative("wave", Into(first));
    maker.Marge16_9MP4FromNative("wave", Into(second));
    EXPECT_THAT(second.results, ElementsAre(""));
    EXPECT_THAT(HostErrors(), ElementsAre(T::kBusyWide)) << "the refused request's own text";
    for (int i = 0; i < 200 && !maker.mBStartRecordingVideoNow; ++i) Frames(1, 1.0 / 30);
    ASSERT_TRUE(maker.mBStartRecordingVideoNow);
    Frames(10, 1.0 / 30);
    std::weak_ptr<engine::Texture> picture = maker.movieImage1_1->texture;
    std::weak_ptr<engine::Texture> layout = maker.movieCamera->targetTexture;
    ASSERT_FALSE(picture.expired());
    if (destroy) engine::Destroy(maker.object());
    else maker.StopMP4Recording();
    ASSERT_TRUE(UntilAnswered(first));
    Frames(5, 1.0 / 30);
    EXPECT_THAT(first.results, ElementsAre((dir() / "out/share.mp4").string())) << destroy;
    EXPECT_THAT(second.results, ElementsAre("")) << "the late answer is the first request's own";
    const StreamProbe video = Probe(dir() / "out/share.mp4");
    EXPECT_GE(video.stamps.size(), 10u);
    EXPECT_LT(video.stamps.size(), std::size_t(kMp4Frames));
    if (destroy) {
      EXPECT_TRUE(picture.expired()) << "the scenario's target is released";
      EXPECT_TRUE(layout.expired()) << "the movie camera's target is released";
    } else {
      engine::Destroy(maker.object());
    }
    Frames(2);
  }
}

// Two makers recording at once each answer their own request with their
// own file.
TEST_F(MovieMakersTest, TwoMakersAtOnceEachAnswerTheirOwnRequest) {
  Answers square, gif;
  NewMaker<MovieGenerator>("MovieMaker").Marge1_1MP4FromNative("wave", Into(square));
  NewMaker<MovieGenerator>("MovieMaker").Marge1_1GIFFromNative("wave", Into(gif));
  ASSERT_TRUE(UntilAnswered(square));
  ASSERT_TRUE(UntilAnswered(gif));
  EXPECT_THAT(square.results, ElementsAre((dir() / "out/share.mp4").string()));
  EXPECT_THAT(gif.results, ElementsAre((dir() / "out/share.gif").string()));
  EXPECT_NEAR(double(Probe(dir() / "out/share.mp4").stamps.size()), kMp4Frames, 1);
  EXPECT_EQ(Probe(dir() / "out/share.gif").width, 240);
}

// The two-avatar maker: the user's avatar on the picture's left, the
// friend's on its right, from the user's scenario and its camera.
TEST_F(MovieMakersTest, TheDoubleMp4ShowsTheUserOnTheLeftAndTheFriendOnTheRight) {
  const fs::path folder = dir() / "scenarios/pair";
  for (const char* name : {"l_female_pair", "r_male_pair"}) {
    WriteWaveAs(folder / name, name);
    GifScenario& s = Prepare(folder / name, name);
    engine::Transform& camera = s.recordCamera->object().transform();
    camera.SetLocalPosition(camera.localPosition() * glm::dvec3(1, 1, 1.7));  // back, to frame both
  }
  Answer("_getCurrentGifBundlePath", nullptr, folder.string());
  Answers answers;
  NewMaker<DoubleMovieGenerator>("DoubleMovieMaker").MargeDouble1_1FromNative("", Into(answers));
  ASSERT_GE(vhp_call_count(), 2u);
  vhp_call ack;
  vhp_get_call(1, &ack);  // after the bundle path's query
  EXPECT_EQ(Describe(ack), "_margeDoubleGifFromNativeReceived(\"" + folder.string() + "\")") << "acknowledged at once";
  ASSERT_TRUE(UntilAnswered(answers));
  const fs::path file = dir() / "out/share.mp4";
  ASSERT_THAT(answers.results, ElementsAre(file.string()));
  EXPECT_THAT(HostErrors(), ::testing::IsEmpty());
  EXPECT_NEAR(double(Probe(file).stamps.size()), kMp4Frames, 1);
  const std::vector<Image> frames = DecodeFrames(file);
  ASSERT_GT(frames.size(), 20u);
  WriteForReview("movie_double_mp4", frames[20]);
  const Box picture = SquarePicture(480);
  const int middle = (picture.x0 + picture.x1) / 2;
  const Box left = NotWhite(frames[20], {picture.x0, picture.y0, middle - 1, picture.y1}, SquareWatermark());
  const Box right = NotWhite(frames[20], {middle, picture.y0, picture.x1, picture.y1}, SquareWatermark());
  ASSERT_FALSE(left.empty());
  ASSERT_FALSE(right.empty());
  EXPECT_LT(left.cx(), middle - 30);
  EXPECT_GT(right.cx(), middle + 30);
  EXPECT_TRUE(Velnari::Singleton::GetInstance().mDoubleCharator.empty()) << "the stage goes when it stops";
}

/// What a capture shows of one avatar in a frame: whether all its spring
/// bones are on, and where its back hair's tip is in its head's frame.
struct HairLook {
  bool springsOn;
  glm::dvec3 tipFromHead;
};
std::vector<HairLook> LookAtHair() {
  std::vector<HairLook> looks;
  for (engine::Scene* scene : engine::Engine::Current().scenes().loadedScenes())
    for (engine::Object* root : scene->roots())
      for (Velnari::Characters::Character* avatar : root->GetComponentsInChildren<Velnari::Characters::Character>()) {
        const engine::Object* head = avatar->object().FindInSubtree("Head");
        const engine::Object* tip = avatar->object().FindInSubtree("Hair_Back_3");
        if (!head || !tip) continue;
        bool on = true;
        for (const engine::SpringBone* bone : avatar->object().GetComponentsInChildren<engine::SpringBone>(true))
          on = on && bone->enabled();
        looks.push_back({on, head->transform().InverseTransformPoint(tip->transform().position())});
      }
  return looks;
}

// Alone, the avatar keeps its spring bones off, so its hair moves with its
// head; beside a friend both avatars have theirs on, and their hair swings
// through the high five. Both generators' PNG roads and both makers, over
// the kit's own scenarios and stage.
TEST_F(MovieMakersTest, SpringHairSwingsInTwoAvatarCapturesAndHangsStillInOneAvatarOnes) {
  // Rigid hair stays within a millimetre of its place on the head; the
  // kit's springs move it by centimetres (the avatar is about 1 tall).
  constexpr double kStill = 0.001, kSwings = 0.01;
  const fs::path highfive = kContent / "store/scenarios/highfive";
  Answer("_getCurrentGifFrameWidth", nullptr, "64");
  Answer("_getCurrentGifFrameHeight", nullptr, "64");
  engine::Object& stage = engine::Object::Create("Generators");
  GifGenerator& single = stage.AddComponent<GifGenerator>();
  DoubleGifGenerator& pair = stage.AddComponent<DoubleGifGenerator>();
  pair.doubleCharacterPre = makers_->Load<engine::Template>("doubleCharacterPre");
  Frames(1);

  Answers answers;
  const struct {
    const char* what;
    fs::path scenarios;
    std::function<void()> request;
    std::size_t avatars;
    bool swings;
  } cases[] = {
      {"the PNG sequence", kWave, [&] { single.MargeGifFromNative("wave"); }, 1, false},
      {"the two-avatar PNG sequence", highfive, [&] { pair.MargeDoubleGifFromNative("{}"); }, 2, true},
      {"the GIF", kWave, [&] { NewMaker<MovieGenerator>("MovieMaker").Marge1_1GIFFromNative("wave", Into(answers)); },
       1, false},
      {"the two-avatar GIF", highfive,
       [&] { NewMaker<DoubleMovieGenerator>("DoubleMovieMaker").MargeDouble1_1GIFFromNative("", Into(answers)); }, 2,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Answer("_getCurrentGifBundlePath", nullptr, c.scenarios.string());
    answers = {};
    const std::size_t reloadsBefore = Reloads();
    c.request();
    std::vector<glm::dvec3> first;
    std::vector<double> moved(c.avatars, 0.0);
    std::vector<char> springsOn(c.avatars, false);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (answers.results.empty() && Reloads() == reloadsBefore &&
           std::chrono::steady_clock::now() < give_up) {
      Frames(1, 1.0 / 30);
      const std::vector<HairLook> looks = LookAtHair();
      if (looks.size() != c.avatars) continue;  // not all made yet, or gone
      for (std::size_t i = 0; i < looks.size(); ++i) {
        // Switched on, they come on a frame after their avatar is placed.
        if (!c.swings) {
          EXPECT_FALSE(looks[i].springsOn) << "avatar " << i;
        }
        springsOn[i] = looks[i].springsOn;
        if (first.size() < looks.size()) first.push_back(looks[i].tipFromHead);
        moved[i] = std::max(moved[i], glm::distance(looks[i].tipFromHead, first[i]));
      }
    }
    ASSERT_EQ(first.size(), c.avatars) << "the avatars were never all there";
    for (std::size_t i = 0; i < c.avatars; ++i) {
      EXPECT_EQ(bool(springsOn[i]), c.swings) << "avatar " << i << " at the end";
      if (c.swings) {
        EXPECT_GT(moved[i], kSwings) << "avatar " << i << "'s hair hangs still";
      } else {
        EXPECT_LT(moved[i], kStill) << "avatar " << i << "'s hair swings";
      }
      std::cout << c.what << ": avatar " << i << "'s hair moved " << moved[i] << "\n";
    }
    EXPECT_THAT(HostErrors(), ::testing::IsEmpty());
    Frames(3, 1.0 / 30);
  }
}

}  // namespace
}  // namespace velnari_test
