// The editor's hair panel of "Character Setup" with a long list, through the
// C interface as a phone host drives it, at 720 x 1280, every frame drawn
// and read back (velnari_read_screen) as a host that shows it would, against
// the loopback catalogue server over the kit's store.
//
// The server lists CELLS hair items for a female profile: the kit's three,
// then copies of its g_hair_a001 under names of their own, each with an
// icon of its own (one of the kit's hair icons under the copy's name). A
// session is a first visit and then VISITS second visits:
//
// - The first visit opens the editor from the sex screen and taps the hair
//   tab: the panel asks the server, caches the list and downloads every
//   icon into the icon cache (the feature folder). Not timed.
// - A second visit is what a user who comes back gets: the editor loaded
//   again, the hair tab tapped. The panel builds its cells from the cached
//   list at once, every icon from the icon cache, and sends its request;
//   the reply (the same list) replaces every cell once more. Both frames
//   are timed: `build` is the frame of the tap's release, `reply` the
//   frame that takes the reply (the program waits for the answer to reach
//   the engine before it, so that frame holds it and nothing else).
//   Then a 2 s drag of the list (a finger down on it, moving up and down
//   600 px a second, 120 frames) gives `drag` median and 95th percentile.
//   Then the same avatar without the panel: blocks of frames with the
//   feature panel shown and hidden in turn (the first frames after each
//   switch left out), whose medians the panel adds to. Last, the head tab
//   tapped again: the texture memory then against that with the head tab
//   before the hair tab was first tapped in this visit.
//
// Texture memory is the engine's own count, read between frames: bytes of
// the pixels of every live texture (`Texture::LiveBytes`, with their mip
// levels) and of the renderer's GL textures (`RenderStats::liveTextureBytes`).
// To read them the program is built from the C interface's own sources
// rather than linked to libvelnari.so. It drives the engine through
// velnari_* only, but for hiding the feature panel, which no host message
// does: that is the panel object's SetActive.
//
//   velnari_bench_catalogue [VISITS] [--cells N]... [--pictures DIR] [--timeline]
//
// VISITS defaults to 3; the sessions are 500 cells, then 50 (or the --cells
// given); LP_NUM_THREADS comes from the environment (4 when unset). With
// --pictures the screens of each session's first second visit are saved
// there as PNG (the panel built, scrolled, and hidden); --timeline prints
// every timed frame.

#include <velnari/velnari.h>
#include <velnari_host_plugin.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "catalogue_api.h"
#include "catalogue_server.h"
#include "engine/assets/texture.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/media/png_codec.h"
#include "engine/net/http_client.h"
#include "engine/render/renderer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Json = nlohmann::ordered_json;

const fs::path kContent = VELNARI_BENCH_CONTENT_DIR;
constexpr const char* kPluginPath = VELNARI_BENCH_PLUGIN_PATH;
constexpr const char* kDefaultThreads = "4";
constexpr int kScreenWidth = 720, kScreenHeight = 1280;  // the editor's own layout: a pixel a canvas unit
constexpr double kFrame = 1.0 / 60.0;
constexpr int kVisits = 3;
constexpr int kDefaultCells[] = {500, 50};

/// A point of the screen in pixels from the bottom left: canvas units, as
/// the scene lays out 720 x 1280.
struct Point {
  float x, y;
};
/// The head and hair tabs, the first two of the strip: 120 wide, 50 apart from x = 20.
constexpr Point kHeadTab = {20 + 60, 560 - 20 - 70};
constexpr Point kHairTab = {20 + 170 + 60, 560 - 20 - 70};
/// Where the finger goes down on the hair list (300 high from the bottom).
constexpr Point kDragStart = {360, 150};
constexpr const char* kFeaturePanel = "Feature Selection";

// The drag.
constexpr int kDragFrames = 120;        // 2 s
constexpr double kDragSpeed = 600;      // pixels a second, up for half a second, down for the next
constexpr double kDragLeg = 0.5;        // seconds a way
constexpr int kDragTopFrame = 30;       // the finger at its highest
constexpr int kAfterDragFrames = 60;    // the list comes to rest

// The avatar without the panel.
constexpr int kBlocks = 3;              // shown, hidden, three times over
constexpr int kBlockFrames = 40;
constexpr int kSettleAfterSwitch = 5;   // a switch rebuilds or drops the cells: left out

constexpr auto kQuiet = std::chrono::milliseconds(150);
constexpr auto kGiveUp = std::chrono::seconds(120);
constexpr auto kReplyWait = std::chrono::milliseconds(50);
constexpr int kQuietFrames = 3;
constexpr int kMemoryFrames = 3;        // a released texture's GL copy goes at the next drawing
constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kPercentile = 0.95;

constexpr const char* kKitHair = "g_hair_a001";  // the item the copies are made of
constexpr const char* kListPath = "get_body_list_info";
constexpr const char* kHairIcons = "/icons/female/hair/";
constexpr const char* kHairCache = "femalehaircutjsonData.json";

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

/// The nearest-rank percentile.
double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t rank = static_cast<std::size_t>(std::ceil(p * double(values.size())));
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

void Check(int result, const char* what) {
  if (result != 0) throw std::runtime_error(fmt::format("{} failed: {}", what, velnari_last_error()));
}

std::vector<std::uint8_t>& Screen() {
  static std::vector<std::uint8_t> pixels(std::size_t(kScreenWidth) * kScreenHeight * 4);
  return pixels;
}

/// One frame and the screen read, as a host that shows it: its wall ms.
double Frame() {
  const Clock::time_point start = Clock::now();
  Check(velnari_frame(kFrame), "velnari_frame");
  Check(velnari_read_screen(Screen().data(), Screen().size()), "velnari_read_screen");
  return Ms(Clock::now() - start);
}

struct TextureMemory {
  std::uint64_t pixels = 0;  // bytes of live textures' pixels and levels
  std::uint64_t gpu = 0;     // bytes of the renderer's GL textures
};
TextureMemory ReadTextureMemory() {
  return {engine::Texture::LiveBytes(), engine::Renderer::Current().stats().liveTextureBytes};
}
double MiB(std::int64_t bytes) { return double(bytes) / kMiB; }

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

/// What one session measured on one second visit.
struct Visit {
  double build = 0, reply = 0;
  std::vector<double> drag;
  double withPanel = 0, withoutPanel = 0;  // medians
  TextureMemory before, shown, after;  // head tab, hair tab, head tab again
};

/// The engine over a scratch install, with the catalogue server listing
/// `cells` hair items, through its first visit.
class Session {
 public:
  Session(int cells, bool timeline) : cells_(cells), timeline_(timeline), dir_(MakeDir()), server_(Options()) {
    items_ = catalogue::ListStore(kContent / "store");
    MakeIcons();
    server_.AddRoute(std::string("/v1/") + kListPath, [this](const catalogue::Asked& asked) { return Lists(asked); });
    fs::create_directories(features());
    for (const fs::directory_entry& entry : fs::directory_iterator(kContent / "store"))
      if (entry.path().filename() != "android") fs::create_symlink(entry.path(), features() / entry.path().filename());
    vhp_clear_answers();
    vhp_set_quiet(1);
    vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, features().c_str());
    vhp_set_answer("_getCurrentUserInfoFolder", nullptr, (dir_ / "user").c_str());
    vhp_set_answer("_getRootUrl", nullptr, server_.root().c_str());
    vhp_set_answer("_getKivIsInstall", nullptr, "0");
    vhp_set_answer("_getFriendsCount", nullptr, "2");
    vhp_set_answer("_getAppCurrentVersion", nullptr, "1.9");
    vhp_clear_calls();
    const nlohmann::json settings = {{"host_library", kPluginPath},
                                     {"packaged_data", (kContent / "packaged").string()},
                                     {"persistent_data", (dir_ / "persistent").string()},
                                     {"screen_width", kScreenWidth},
                                     {"screen_height", kScreenHeight}};
    Check(velnari_start(settings.dump().c_str(), nullptr), "velnari_start");
    Settle();
    Check(velnari_send_message("[Home]", "LoadScene", "Sex Selection"), "LoadScene");
    Settle();
    Check(velnari_send_message("Sex Selection", "OnClickFemale", nullptr), "OnClickFemale");
    Settle();
    Tap(kHairTab);
    // The built-in g_hair_a000 shows the panel's default icon: no request.
    const std::size_t icons = std::size_t(cells_) - 1;
    const Clock::time_point giveUp = Clock::now() + kGiveUp;
    while (IconsAsked() < icons) {
      if (Clock::now() > giveUp) throw std::runtime_error(fmt::format("the first visit fetched {} of {} icons", IconsAsked(), icons));
      Frame();
    }
    Settle();
    CheckCache();
  }
  ~Session() {
    velnari_stop();  // before the server, so it need not wait for the client's connections
    vhp_clear_answers();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  /// A second visit: the editor loaded again, the hair tab tapped, and so on.
  Visit SecondVisit(const fs::path& pictures) {
    ++visits_;
    vhp_clear_calls();  // the host's record of calls would grow without end
    Visit visit;
    // The user leaves for the app's home and opens the editor again.
    Check(velnari_send_message("[Home]", "LoadScene", "Home"), "LoadScene");
    Settle();
    Check(velnari_send_message("[Home]", "LoadScene", "Character Setup"), "LoadScene");
    Settle();
    visit.before = ReadTextureMemory();
    server_.ClearLog();

    Touch(VELNARI_TOUCH_BEGAN, kHairTab);
    Frame();
    Touch(VELNARI_TOUCH_ENDED, kHairTab);
    visit.build = Frame();
    WaitForReply();
    visit.reply = Frame();
    Settle();
    if (IconsAsked() != 0) throw std::runtime_error(fmt::format("{} icons were fetched again", IconsAsked()));
    Save(pictures, "built");

    Touch(VELNARI_TOUCH_BEGAN, kDragStart);
    Frame();
    for (int i = 1; i <= kDragFrames; ++i) {
      Touch(VELNARI_TOUCH_MOVED, {kDragStart.x, kDragStart.y + float(DragOffset(i * kFrame))});
      visit.drag.push_back(Frame());
      if (i == kDragTopFrame) Save(pictures, "scrolled");
    }
    Touch(VELNARI_TOUCH_ENDED, {kDragStart.x, kDragStart.y + float(DragOffset(kDragFrames * kFrame))});
    for (int i = 0; i < kAfterDragFrames; ++i) Frame();
    visit.shown = ReadTextureMemory();

    std::vector<double> shown, hidden;
    engine::Object* panel = engine::Engine::Current().FindObject(kFeaturePanel);
    if (!panel) throw std::runtime_error("no feature panel");
    for (int block = 0; block < 2 * kBlocks; ++block) {
      const bool hide = block % 2 == 1;
      panel->SetActive(!hide);
      for (int i = 0; i < kSettleAfterSwitch; ++i) Frame();
      for (int i = 0; i < kBlockFrames; ++i) (hide ? hidden : shown).push_back(Frame());
      if (hide) Save(pictures, "hidden");
    }
    panel->SetActive(true);
    for (int i = 0; i < kSettleAfterSwitch; ++i) Frame();
    visit.withPanel = Median(shown);
    visit.withoutPanel = Median(hidden);

    Tap(kHeadTab);
    Settle();
    for (int i = 0; i < kMemoryFrames; ++i) Frame();
    visit.after = ReadTextureMemory();
    if (timeline_) {
      fmt::print("    build {:.1f} ms, reply {:.1f} ms\n    drag:", visit.build, visit.reply);
      for (double ms : visit.drag) fmt::print(" {:.1f}", ms);
      fmt::print("\n    shown:");
      for (double ms : shown) fmt::print(" {:.1f}", ms);
      fmt::print("\n    hidden:");
      for (double ms : hidden) fmt::print(" {:.1f}", ms);
      fmt::print("\n");
    }
    return visit;
  }

 private:
  static fs::path MakeDir() {
    std::string name = (fs::temp_directory_path() / "velnari-bench-catalogue-XXXXXX").string();
    if (!mkdtemp(name.data())) throw std::runtime_error("no scratch folder");
    return name;
  }
  catalogue::ServerOptions Options() const {
    catalogue::ServerOptions options = catalogue::ServerOptions::Serving(kContent / "store");
    options.icons = dir_ / "icons";
    return options;
  }
  fs::path features() const { return dir_ / "features"; }
  static std::string CopyName(int i) { return fmt::format("g_hair_b{:03}", i); }

  /// The kit's icons, and one for each copy: the kit's hair icons in turn.
  void MakeIcons() {
    fs::copy(kContent / "icons", dir_ / "icons", fs::copy_options::recursive);
    const fs::path hair = dir_ / "icons" / "female" / "hair";
    std::vector<fs::path> kit;
    for (const fs::directory_entry& entry : fs::directory_iterator(hair)) kit.push_back(entry.path());
    std::sort(kit.begin(), kit.end());
    if (kit.empty()) throw std::runtime_error("the kit has no hair icons");
    for (int i = 0; i < cells_; ++i) fs::copy_file(kit[std::size_t(i) % kit.size()], hair / (CopyName(i) + ".png"));
  }

  /// The server's lists, the female hair lengthened to `cells_` records.
  catalogue::Answer Lists(catalogue::Asked asked) const {
    asked.rest = kListPath;  // the route's own path is below its prefix
    catalogue::Answer answer = catalogue::CatalogueAnswer(asked, items_, server_.root(), asked.hostile);
    bool hair = false;
    for (const auto& [key, value] : asked.fields) hair = hair || (key == "type" && value == "haircut");
    if (!hair || answer.status != 200) return answer;
    Json envelope = Json::parse(answer.body);
    Json& info = envelope["data"]["info"];
    Json copy;
    for (const Json& record : info)
      if (record["res_name"] == kKitHair) copy = record;
    if (copy.is_null()) return answer;  // the first visit then finds too few icons asked for
    const std::string icon = copy["icon_url"];
    for (int i = int(info.size()); i < cells_; ++i) {
      Json record = copy;
      record["res_name"] = CopyName(i);
      record["icon_url"] = icon.substr(0, icon.rfind('/') + 1) + CopyName(i) + ".png";
      info.push_back(std::move(record));
    }
    while (int(info.size()) > cells_) info.erase(info.size() - 1);
    answer.body = envelope.dump();
    return answer;
  }

  std::size_t IconsAsked() const {
    std::size_t count = 0;
    for (const catalogue::RequestRecord& r : server_.log()) count += r.path.starts_with(kHairIcons);
    return count;
  }

  /// The list's cache holds `cells_` records.
  void CheckCache() const {
    const Json cached = Json::parse(ReadText(dir_ / "persistent" / kHairCache));
    if (int(cached["info"].size()) != cells_)
      throw std::runtime_error(fmt::format("the cache holds {} records", cached["info"].size()));
  }

  /// Frames until the server has answered everything it was asked and has
  /// heard nothing new for kQuiet, and a few more.
  void Settle() {
    const Clock::time_point giveUp = Clock::now() + kGiveUp;
    std::size_t seen = 0;
    Clock::time_point since = Clock::now();
    for (;;) {
      const auto log = server_.log();
      const bool answered = std::all_of(log.begin(), log.end(), [](const auto& r) { return r.status != 0; });
      if (log.size() != seen || !answered) {
        seen = log.size();
        since = Clock::now();
      }
      if (Clock::now() - since > kQuiet) break;
      if (Clock::now() > giveUp) throw std::runtime_error("the server did not go quiet");
      Frame();
      std::this_thread::yield();
    }
    for (int i = 0; i < kQuietFrames; ++i) Frame();
  }

  /// Until the hair list's answer has reached the engine's thread.
  void WaitForReply() {
    const Clock::time_point giveUp = Clock::now() + kGiveUp;
    auto answered = [this] {
      for (const catalogue::RequestRecord& r : server_.log())
        if (r.path.ends_with(kListPath) && r.status != 0) return true;
      return false;
    };
    while (!answered()) {
      if (Clock::now() > giveUp) throw std::runtime_error("the hair list was not answered");
      std::this_thread::yield();
    }
    engine::HttpClient::Current().WaitForDelivery(kReplyWait);
  }

  static void Touch(int phase, Point at) { Check(velnari_touch(0, phase, at.x, at.y), "velnari_touch"); }
  static void Tap(Point at) {
    Touch(VELNARI_TOUCH_BEGAN, at);
    Frame();
    Touch(VELNARI_TOUCH_ENDED, at);
    Frame();
  }
  /// The finger's height above where it went down, `t` seconds in.
  static double DragOffset(double t) {
    const double leg = std::fmod(t, 2 * kDragLeg);
    return kDragSpeed * (leg < kDragLeg ? leg : 2 * kDragLeg - leg);
  }

  void Save(const fs::path& pictures, const char* what) const {
    if (pictures.empty() || visits_ > 1) return;
    const std::vector<std::uint8_t> png = engine::png::Encode(kScreenWidth, kScreenHeight, Screen().data(),
                                                              engine::png::Rows::kTopFirst, engine::png::Speed::kFast);
    fs::create_directories(pictures);
    std::ofstream(pictures / fmt::format("catalogue-{}-{}.png", cells_, what), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  }

  int cells_;
  bool timeline_;
  fs::path dir_;
  std::vector<catalogue::ListedItem> items_;
  catalogue::CatalogueServer server_;
  int visits_ = 0;
};

void Report(int index, const Visit& v) {
  fmt::print(
      "  visit {}: build {:.1f} ms, reply {:.1f} ms; drag median {:.1f} ms, p95 {:.1f} ms; frame with the panel {:.1f} "
      "ms, without {:.1f} ms (+{:.1f}); textures {:.2f} MiB (GL {:.2f}) before, {:.2f} ({:.2f}) shown, {:.2f} ({:.2f}) "
      "after: {:+.3f} MiB ({:+.3f})\n",
      index, v.build, v.reply, Median(v.drag), Percentile(v.drag, kPercentile), v.withPanel, v.withoutPanel, v.withPanel - v.withoutPanel,
      MiB(std::int64_t(v.before.pixels)), MiB(std::int64_t(v.before.gpu)), MiB(std::int64_t(v.shown.pixels)),
      MiB(std::int64_t(v.shown.gpu)), MiB(std::int64_t(v.after.pixels)), MiB(std::int64_t(v.after.gpu)),
      MiB(std::int64_t(v.after.pixels) - std::int64_t(v.before.pixels)),
      MiB(std::int64_t(v.after.gpu) - std::int64_t(v.before.gpu)));
}

struct Summary {
  int cells;
  double build, reply, dragMedian, dragP95, added, pixels, gpu;
};

}  // namespace

int main(int argc, char** argv) {
  int visits = kVisits;
  std::vector<int> sizes;
  fs::path pictures;
  bool timeline = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--cells" && i + 1 < argc) sizes.push_back(std::max(3, std::atoi(argv[++i])));
    else if (arg == "--pictures" && i + 1 < argc) pictures = argv[++i];
    else if (arg == "--timeline") timeline = true;
    else visits = std::max(1, std::atoi(arg.c_str()));
  }
  if (sizes.empty()) sizes.assign(std::begin(kDefaultCells), std::end(kDefaultCells));
  const char* threads = std::getenv("LP_NUM_THREADS");
  if (!threads || !*threads) setenv("LP_NUM_THREADS", kDefaultThreads, 1);
  int status = 0;
  try {
    fmt::print("LP_NUM_THREADS={}, {} x {}, each frame drawn and read back\n", std::getenv("LP_NUM_THREADS"),
               kScreenWidth, kScreenHeight);
    std::vector<Summary> summaries;
    for (int cells : sizes) {
      fmt::print("{} hair cells:\n", cells);
      Session session(cells, timeline);
      std::vector<double> builds, replies, drag, added, pixels, gpu;
      for (int i = 1; i <= visits; ++i) {
        const Visit v = session.SecondVisit(pictures);
        Report(i, v);
        builds.push_back(v.build);
        replies.push_back(v.reply);
        drag.insert(drag.end(), v.drag.begin(), v.drag.end());
        added.push_back(v.withPanel - v.withoutPanel);
        pixels.push_back(MiB(std::int64_t(v.after.pixels) - std::int64_t(v.before.pixels)));
        gpu.push_back(MiB(std::int64_t(v.after.gpu) - std::int64_t(v.before.gpu)));
      }
      summaries.push_back({cells, Median(builds), Median(replies), Median(drag), Percentile(drag, kPercentile),
                           Median(added), Median(pixels), Median(gpu)});
    }
    for (const Summary& s : summaries)
      fmt::print("{} cells, medians of {} visits: build {:.1f} ms, reply {:.1f} ms; drag median {:.1f} ms, p95 {:.1f} "
                 "ms; the panel adds {:.1f} ms; textures after the panel {:+.3f} MiB (GL {:+.3f})\n",
                 s.cells, visits, s.build, s.reply, s.dragMedian, s.dragP95, s.added, s.pixels, s.gpu);
    if (summaries.size() > 1 && summaries.back().dragMedian > 0)
      fmt::print("drag median {} cells against {}: {:.2f}x\n", summaries.front().cells, summaries.back().cells,
                 summaries.front().dragMedian / summaries.back().dragMedian);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velnari_bench_catalogue: %s\n", e.what());
    status = 1;
  }
  return status;
}
