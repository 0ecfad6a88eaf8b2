// Assembling a fully dressed avatar from its description, as the preview
// scene does: the kit's default female and male (store/avatars/*.json, ten
// features each, a suit among them), through CharacterManager, onto the
// generated NoSplit templates.
//
// What is timed, in wall time: the call to AssembleCharacter (it reads and
// parses the description, copies the template, gives the copy its own
// materials and parks it), then every engine frame, whole, from the first
// one after the call to the one in which the avatar is called back (the
// first puts every feature on: finding, opening and loading its bundle,
// applying its colour; the second lands the mesh swaps, re-binds the shaders
// and calls back). Not timed: the waits between those frames, which on a
// phone are the rest of each display frame, and removing the avatar
// afterwards. No frame draws anything: without a window the screen is drawn
// only when something reads it, so handing the new meshes and textures to
// the GPU belongs to the first frame that shows the avatar and is not here.
//
// Cached: every item bundle stays open from the runs before, as within one
// scene. Cold: the bundle cache is emptied before each run (every item
// bundle closed and its assets let go), so each is opened, parsed and
// decoded again; the files stay in the operating system's cache, and the
// templates stay loaded, as the scene that names them holds them.

#include <benchmark/benchmark.h>
#include <velnari_host_plugin.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/register_components.h"
#include "avatar/assembly/character_manager.h"
#include "avatar/updaters/mesh_updaters.h"
#include "engine/assets/bundle.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "foundation/framework/asset_utils.h"
#include "foundation/framework/bundle_cache.h"
#include "foundation/host/host_library.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Velnari::Characters::Character;
using Velnari::Characters::CharacterType;
using Clock = std::chrono::steady_clock;

const fs::path kContent = VELNARI_BENCH_CONTENT_DIR;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kMostFrames = 10;  // an assembly that has not called back by then has failed

/// One engine for the process, with the app's components, the host plugin
/// answering the folder queries, the store as the feature folder, and the
/// manager holding the kit's NoSplit templates.
class AssemblyWorld {
 public:
  static AssemblyWorld& Get() {
    static AssemblyWorld world;
    return world;
  }

  struct Run {
    double seconds = 0;  // of the timed calls
    double call = 0;     // of AssembleCharacter alone
    int frames = 0;      // up to the callback
    int swapped = 0;     // slots that took an item of their own (mesh and garment slots)
  };
  /// Assembles the description once. Throws when no callback came.
  Run Assemble(const fs::path& description) {
    Character* finished = nullptr;
    auto& manager = CharacterManager::instance();
    const Clock::time_point start = Clock::now();
    manager.AssembleCharacter(description.string(), CharacterType::NoSplit,
                              [&finished](engine::Ref<Character> c) { finished = c.get(); });
    const Clock::duration call = Clock::now() - start;
    Clock::duration spent = call;
    int frames = 0;
    while (!finished && frames < kMostFrames) {
      const Clock::time_point frame = Clock::now();
      engine_->Frame(kFrame);
      spent += Clock::now() - frame;
      ++frames;
    }
    if (!finished) throw std::runtime_error("no avatar assembled from " + description.string());
    Run run{std::chrono::duration<double>(spent).count(), std::chrono::duration<double>(call).count(), frames, 0};
    for (const auto* slot : finished->object().GetComponentsInChildren<Velnari::Characters::MeshUpdater>(true))
      run.swapped += slot->lastObject() != nullptr;
    engine_->DestroyImmediate(finished->object());
    engine_->Frame(kFrame);
    return run;
  }

 private:
  AssemblyWorld() {
    engine::EngineSettings settings;
    settings.packaged_data = kContent / "packaged";
    settings.persistent_data = dir_ / "persistent";
    settings.screen_width = 540;
    settings.screen_height = 960;
    fs::create_directories(settings.persistent_data);
    engine_ = std::make_unique<engine::Engine>(settings);
    Velnari::RegisterComponents(engine_->registry());

    const std::string store = (kContent / "store").string();
    vhp_set_quiet(1);
    vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, store.c_str());
    vhp_set_answer("_getCurrentUserInfoFolder", nullptr, (dir_ / "user").c_str());
    Velnari::HostLibrary::Install(VELNARI_BENCH_PLUGIN_PATH);
    Velnari::AssetUtils::AddSearchPath((kContent / "store" / "?").string());  // as the shell does
    Velnari::DIradi::ResourceManager::instance();

    auto& manager = CharacterManager::instance();
    manager.newFemaleTemplate = Template("female_nosplit");
    manager.newMaleTemplate = Template("male_nosplit");
  }

  std::shared_ptr<engine::Template> Template(const std::string& name) {
    auto bundle = engine::OpenBundle(kContent / "packaged" / "avatars" / name);
    templates_.push_back(bundle);
    return bundle->Load<engine::Template>(name);
  }

  velnari_test::TempDir dir_;
  std::unique_ptr<engine::Engine> engine_;
  std::vector<std::shared_ptr<engine::Bundle>> templates_;
};

void BM_AssembleAvatar(benchmark::State& state, const char* sex, bool cold) {
  AssemblyWorld& world = AssemblyWorld::Get();
  const fs::path description = kContent / "store" / "avatars" / (std::string(sex) + ".json");
  const AssemblyWorld::Run first = world.Assemble(description);  // every bundle opened once
  if (first.swapped == 0) state.SkipWithError("the avatar took none of its items");
  AssemblyWorld::Run run;
  double call = 0;
  for (auto _ : state) {
    if (cold) Velnari::DIradi::ResourceManager::Clear(/*unLoadAll=*/true);
    run = world.Assemble(description);
    state.SetIterationTime(run.seconds);
    call += run.call;
  }
  // The share of AssembleCharacter itself, in milliseconds a run; the frames have the rest.
  state.counters["call_ms"] = benchmark::Counter(call * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["frames"] = run.frames;
  state.counters["swapped"] = run.swapped;
}
BENCHMARK_CAPTURE(BM_AssembleAvatar, female_cached, "female", false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AssembleAvatar, male_cached, "male", false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AssembleAvatar, female_cold, "female", true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AssembleAvatar, male_cold, "male", true)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
