// The in-engine editor's frame through the C interface, as a host drives
// it: the sex screen, "Character Setup" with its top bar and tabs, and the
// profile viewer. The edit is made in the preferences store, as the
// catalogue panels make it.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "support/golden.h"
#include "support/host_session.h"
#include "support/images.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kColdStartFrames = 15;
constexpr double kSceneSeconds = 0.5;
constexpr int kWidth = 180, kHeight = 320;
/// Canvas units a pixel: the scenes lay out 720 x 1280.
constexpr float kUnit = kHeight / 1280.0f;

/// Where the scenes' buttons are, in pixels from the bottom left.
struct Point { float x, y; };
constexpr Point kFemale{90, 160 + 200 * kUnit}, kMale{90, 160 - 200 * kUnit};
constexpr Point kSexBack{70 * kUnit, kHeight - 70 * kUnit};
constexpr Point kBack{70 * kUnit, kHeight - 60 * kUnit}, kOk{kWidth - 70 * kUnit, kHeight - 60 * kUnit};
/// A pixel inside the lower panels, clear of the tabs.
constexpr Point kPanel{90, 40};

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// The engine's preferences store, opened beside it as a second connection:
/// the edit a catalogue panel would make, and what the frame left there.
class Store {
 public:
  explicit Store(const fs::path& file) {
    fs::create_directories(file.parent_path());
    sqlite3_open(file.c_str(), &db_);
    sqlite3_busy_timeout(db_, 1000);
    sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
                      "integer INTEGER, real REAL, text TEXT)", nullptr, nullptr, nullptr);
  }
  ~Store() { sqlite3_close(db_); }
  void SetString(const std::string& key, const std::string& value) { Write(key, 2, 0, &value); }
  void SetInt(const std::string& key, int value) { Write(key, 0, value, nullptr); }
  /// The text or integer under `key`; nullopt when there is none.
  std::optional<std::string> Get(const std::string& key) const {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, "SELECT kind, integer, text FROM prefs WHERE key = ?1", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<std::string> value;
    if (sqlite3_step(s) == SQLITE_ROW)
      value = sqlite3_column_int(s, 0) == 2 ? reinterpret_cast<const char*>(sqlite3_column_text(s, 2))
                                            : std::to_string(sqlite3_column_int(s, 1));
    sqlite3_finalize(s);
    return value;
  }

 private:
  void Write(const std::string& key, int kind, int integer, const std::string* text) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, kind, integer, real, text) VALUES (?1, ?2, ?3, 0, ?4)",
                       -1, &s, nullptr);
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, kind);
    sqlite3_bind_int(s, 3, integer);
    if (text) sqlite3_bind_text(s, 4, text->c_str(), -1, SQLITE_TRANSIENT);
    else sqlite3_bind_null(s, 4);
    sqlite3_step(s);
    sqlite3_finalize(s);
  }
  sqlite3* db_ = nullptr;
};

class EditorFrame : public HostTest {
 protected:
  EditorFrame() {
    // The feature folder holds the built-in items of the default profiles.
    fs::create_directories(features());
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(VELNARI_TEST_CONTENT_DIR) / "store"))
      fs::create_symlink(entry.path(), features() / entry.path().filename());
    vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, features().c_str());
  }

  fs::path features() const { return dir() / "features"; }
  fs::path profile() const { return dir() / "user" / "Character.json"; }
  Store& store() { return store_; }

  void StartAt(const char* scene) {
    Start(nlohmann::json({{"screen_width", kWidth}, {"screen_height", kHeight}}).dump());
    Frames(kColdStartFrames);
    Open(scene);
  }
  void Open(const char* scene) {
    Send("[Home]", "LoadScene", scene);
    Seconds(kSceneSeconds);
  }
  void Tap(Point at) {
    ASSERT_EQ(velnari_touch(0, 0, at.x, at.y), 0);
    Frames(1);
    ASSERT_EQ(velnari_touch(0, 2, at.x, at.y), 0);
    Frames(1);
  }
  /// The reports since the last call, without the console's and the scene's progress.
  std::vector<std::string> Reports() {
    std::vector<std::string> kept;
    for (std::string& r : TakeReports())
      if (!r.starts_with("_unityLog") && !r.starts_with("_loadSceneAssets")) kept.push_back(std::move(r));
    return kept;
  }
  Image Screen() { return ReadScreen(kWidth, kHeight); }
  /// The screen pixel at `at`, from the bottom left.
  const std::uint8_t* At(const Image& screen, Point at) { return screen.at(int(at.x), kHeight - 1 - int(at.y)); }

  /// The default female profile as the editor writes it.
  void WriteSavedProfile() {
    fs::create_directories(profile().parent_path());
    std::ofstream(profile()) << kSavedProfile;
  }
  static constexpr const char* kSavedProfile =
      R"({"femaleeyeball":"eyes_a000","femaleeyebrow":"g_eyebrow_a007","femaleeyelash":"g_eyelash00",)"
      R"("femalehead":"g_head_a","femalehaircut":"g_hair_a000","femaleglass":"g_glasses_a000",)"
      R"("femalemouth":"g_mouth_a001","femalesuit":"g_a000"})";

 private:
  Store store_{dir() / "persistent" / "preferences.sqlite"};
};

TEST_F(EditorFrame, Look) {
  StartAt("Sex Selection");
  WriteForReview("frame-sex", Screen());
  Tap(kFemale);
  Seconds(1.0);
  WriteForReview("frame-setup", Screen());
  Tap(kOk);
  Frames(2);
  WriteForReview("frame-clothes", Screen());
  for (auto& r : TakeReports()) std::cerr << r << "\n";
}

}  // namespace
}  // namespace velnari_test
