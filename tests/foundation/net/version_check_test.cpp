// The version check of the Home scene through the C interface, as a host
// drives it: each start asks the loopback catalogue server with the stored
// "res_version", and keeps the answer's "is_change" where the catalogue
// reads it; an answer that is no plain flag, or none at all, keeps the value
// stored before.

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include <gmock/gmock.h>

#include "catalogue_server.h"
#include "support/host_session.h"
#include "support/prefs_store.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
constexpr const char* kCheckPath = "/v1/get_version_check";
constexpr const char* kBefore = "7";  // stored before each run: no answer of a case gives it
/// After the server answered, how long the engine gets to take the answer
/// in: a fault that stores what it should not shows well within it.
constexpr std::chrono::milliseconds kTakeIn{300};

class VersionCheckTest : public HostTest {
 protected:
  VersionCheckTest() {
    fs::create_directories(dir() / "store");
    server_.AddRoute(kCheckPath, [this](const catalogue::Asked&) {
      std::lock_guard lock(mutex_);
      return answer_;
    });
    vhp_set_answer("_getRootUrl", nullptr, server_.root().c_str());
  }

  void Answer(int status, const std::string& body) {
    std::lock_guard lock(mutex_);
    answer_.status = status;
    answer_.type = "application/json";
    answer_.body = body;
  }
  /// Starts at Home with "is_change" stored as kBefore, runs the check to its
  /// end and stops; the requests it made. With `stored`, the end is that
  /// value stored (the store commits each set at once); without, kTakeIn of
  /// frames after the answer, in which a value that should stay would change.
  std::vector<catalogue::RequestRecord> Run(bool online = true, std::optional<std::string> stored = std::nullopt) {
    {
      PrefsStore store(dir() / "persistent" / "preferences.sqlite");
      store.SetString("is_change", kBefore);
    }
    server_.ClearLog();
    Start();
    if (!online) velnari_set_reachability(0);
    const bool asked = FramesUntil([&] {
      const auto log = server_.log();
      return !log.empty() && log.front().status != 0;
    }, online ? kWallBudget : kTakeIn);
    EXPECT_EQ(asked, online);
    if (stored)
      EXPECT_TRUE(FramesUntil([&] { return Stored() == stored; })) << "not stored: " << *stored;
    else
      FramesUntil([] { return false; }, kTakeIn);
    Stop();
    return server_.log();
  }
  std::optional<std::string> Stored() const {
    return PrefsStore(dir() / "persistent" / "preferences.sqlite").Get("is_change");
  }

  catalogue::CatalogueServer server_{catalogue::ServerOptions::Serving(dir() / "store")};

 private:
  std::mutex mutex_;
  catalogue::Answer answer_;
};

TEST_F(VersionCheckTest, TheStoredVersionGoesOutAndAPlainIsChangeIsKeptAsText) {
  const struct {
    const char* data;
    const char* stored;
  } cases[] = {
      {R"({"is_change": 1})", "1"},
      {R"({"is_change": 0})", "0"},
      {R"({"is_change": "1", "res_version": "3"})", "1"},
      {R"({"is_change": "0"})", "0"},
  };
  for (const auto& c : cases) {
    Answer(200, std::string(R"({"code": 200, "err_msg": "", "data": )") + c.data + "}");
    const auto log = Run(/*online=*/true, c.stored);
    ASSERT_EQ(log.size(), 1u) << c.data;
    EXPECT_EQ(log[0].path, kCheckPath);
    EXPECT_THAT(log[0].fields, testing::Contains(std::pair<std::string, std::string>("res_version", "0")))
        << "no version is stored: the request carries \"0\"";
    EXPECT_EQ(Stored(), c.stored) << c.data;
  }
  // A version stored by an earlier build goes out as it is.
  PrefsStore(dir() / "persistent" / "preferences.sqlite").SetString("res_version", "12");
  const auto log = Run();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_THAT(log[0].fields, testing::Contains(std::pair<std::string, std::string>("res_version", "12")));
}

TEST_F(VersionCheckTest, AnAnswerThatIsNoPlainFlagOrNoneAtAllKeepsTheStoredValue) {
  const struct {
    const char* what;
    int status;
    const char* body;
  } cases[] = {
      {"no member", 200, R"({"code": 200, "data": {"res_version": "1"}})"},
      {"an object there", 200, R"({"code": 200, "data": {"is_change": {"v": 1}}})"},
      {"an array there", 200, R"({"code": 200, "data": {"is_change": [1]}})"},
      {"null there", 200, R"({"code": 200, "data": {"is_change": null}})"},
      {"data no object", 200, R"({"code": 200, "data": [{"is_change": 1}]})"},
      {"data a text", 200, R"({"code": 200, "data": "1"})"},
      {"no data", 200, R"({"code": 200})"},
      {"a 500", 500, R"({"code": 200, "data": {"is_change": 1}})"},
      {"a refused envelope", 200, R"({"code": 501, "err_msg": "no", "data": {"is_change": 1}})"},
      {"no envelope", 200, R"({"is_change": 1})"},
  };
  for (const auto& c : cases) {
    Answer(c.status, c.body);
    EXPECT_EQ(Run().size(), 1u) << c.what;
    EXPECT_EQ(Stored(), kBefore) << c.what;
  }
}

TEST_F(VersionCheckTest, OfflineOrWithoutAServerNothingGoesOutAndNothingIsStored) {
  Answer(200, R"({"code": 200, "data": {"is_change": 1}})");
  EXPECT_TRUE(Run(/*online=*/false).empty());
  EXPECT_EQ(Stored(), kBefore);

  // No root from the host and none in the settings: the request fails at
  // once, and Home reports as fast as ever.
  vhp_set_answer("_getRootUrl", nullptr, nullptr);
  Start();
  Frames(15);
  EXPECT_THAT(TakeReports(), testing::Contains("_loadSceneAssetsComplete(\"Home\")"));
  Stop();
  EXPECT_TRUE(server_.log().empty());
  EXPECT_EQ(Stored(), kBefore);
}

}  // namespace
}  // namespace velnari_test
