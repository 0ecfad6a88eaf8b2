// The profile migration through the C interface, as a host drives it: an
// old "Character Profile.json" in the persistent folder, the host's
// `MyOldJsonToNewJson` to Home's "OldJsonToNewJson", the items that are not
// built in asked of the loopback catalogue server (over the kit's store) and
// fetched, and "Character.json" written for the loader, which reports to
// the host. Whatever fails, the host hears "false" and the old file stays.

#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "catalogue_api.h"
#include "catalogue_server.h"
#include "support/host_session.h"
#include "support/version_checked.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;

// Writes an old profile, sends the conversion message, steps frames until a result is reported,
// and compares the requests, the reports and the files left behind. The catalogue server runs in
// the test process and answers from the store, or with what a case set through Answer. Its route
// runs on the server's thread, so the set answer is guarded by a mutex. Convert gathers a whole
// conversion into an Outcome; cases that look at single messages or their timing send and read for
// themselves.
constexpr int kColdStartFrames = 15;
constexpr const char* kMigrationPath = "/v1/get_old2new_data";
const fs::path kStore = fs::path(VELNARI_TEST_CONTENT_DIR) / "store";

// The exact text of a report, quotes included, so that whole reports can be compared.
std::string Status(const std::string& value) { return "_unityDownloadDataStatus(\"" + value + "\")"; }

/// One feature of an old profile: "assets/<sex>/<kind>/<name>" and a 0-255 colour.
struct OldFeature {
  // Split at the slashes, the third piece gives the kind and the fourth the item's name. The sex
  // in the second piece does not choose the key; the profile's "sex" member does.
  std::string assetID;
  // OldProfile reads four elements by index, so a colour given here needs all four. The default
  // white is written too and comes out as RGBA(1,1,1,1).
  std::vector<int> rgba{255, 255, 255, 255};
};

/// An old profile: "sex" ("1" male, "2" female; none: no member) and its features.
std::string OldProfile(std::optional<std::string> sex, const std::vector<OldFeature>& features) {
  Json old = Json::object();
  if (sex) old["sex"] = *sex;
  // Created before the loop, so a profile without features still has the member, as an empty
  // array.
  old["selectedFeatures"] = Json::array();
  for (const OldFeature& f : features)
    old["selectedFeatures"].push_back(
        {{"assetID", f.assetID}, {"color", {{"r", f.rgba[0]}, {"g", f.rgba[1]}, {"b", f.rgba[2]}, {"a", f.rgba[3]}}}});
  return old.dump();
}

/// What one conversion gave the host and left behind.
struct Outcome {
  std::vector<std::string> reports;  // the fetch's and the errors told to the host
  // A request that is tried again adds another entry, so three tries give three.
  std::vector<std::string> asked;    // the "res_name" of each migration request
  bool oldKept = false;
  // Empty means no file, which is different from a file holding an empty object.
  std::optional<Json> written;       // "Character.json", when there is one
};

// Holds a running engine and its server for one test. The constructor sets the host's answers and
// the route before Start, so the startup already meets them, and leaves an empty log and no
// pending reports.
class Migration : public HostTest {
 protected:
  Migration() {
    fs::create_directories(dir() / "features");
    vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, (dir() / "features").c_str());
    vhp_set_answer("_getRootUrl", nullptr, server_.root().c_str());
    // The catalogue answers unless a case gives an answer of its own.
    server_.AddRoute(kMigrationPath, [this](const catalogue::Asked& asked) {
      // The delay is copied and the lock let go during the sleep, so a slow reply does not hold up
      // a call to Answer. The lock is taken again before answer_ is read.
      std::unique_lock lock(mutex_);
      const auto slow = slow_;
      lock.unlock();
      std::this_thread::sleep_for(slow);  // the server's thread: the engine sees a slow server
      lock.lock();
      if (answer_) return *answer_;
      // Listed at the first request that needs it and then kept for the later tests of the
      // process, which use the same store.
      static const std::vector<catalogue::ListedItem> items = catalogue::ListStore(kStore);
      // The handler gets a copy of the request whose rest is the bare name, without the "/v1/" of
      // the route.
      catalogue::Asked below = asked;
      below.rest = "get_old2new_data";
      return catalogue::CatalogueAnswer(below, items, server_.root(), false);
    });
    Start();
    Frames(kColdStartFrames);
    // Waits for the startup's version check, so that it falls before the log is cleared and is not
    // counted among a test's requests.
    EXPECT_TRUE(FramesUntil([&] { return VersionChecked(server_); }));
    server_.ClearLog();
    TakeReports();
  }

  // The engine goes first, closing its connections, so the server need not wait for them.
  ~Migration() override { Stop(); }

  /// The next migration answers: none is the catalogue's.
  void Answer(std::optional<std::pair<int, std::string>> answer) {
    std::lock_guard lock(mutex_);
    // Cleared first, so that passing none brings back the catalogue's answer. A set answer stays
    // until the next call, which is why every retry meets the same one.
    answer_.reset();
    if (!answer) return;
    catalogue::Answer a;
    a.status = answer->first;
    a.type = "application/json";
    a.body = answer->second;
    answer_ = a;
  }
  fs::path OldFile() const { return dir() / "persistent" / "Character Profile.json"; }
  fs::path NewFile() const { return dir() / "user" / "Character.json"; }
  void WriteOld(const std::string& text) const { dir().Write("persistent/Character Profile.json", text); }

  /// Sends the message and runs frames until the loader's last report.
  Outcome Convert() {
    server_.ClearLog();
    // Removes what an earlier conversion wrote; otherwise one that writes nothing would seem to
    // have produced that file.
    fs::remove(NewFile());
    Send("OldJsonToNewJson", "MyOldJsonToNewJson");
    Outcome out;
    // Called again and again while frames run, each time adding the new reports to those already
    // kept. An error alone does not end the wait; the last report kept has to be a status.
    const auto ended = [&] {
      for (std::string& r : TakeReports())
        if (r.starts_with("_unityDownloadDataStatus") || r.starts_with("_unityLogError")) out.reports.push_back(std::move(r));
      return !out.reports.empty() && out.reports.back().starts_with("_unityDownloadDataStatus");
    };
    // EXPECT and not ASSERT, because an ASSERT can only be used in a function that returns
    // nothing.
    EXPECT_TRUE(FramesUntil(ended));
    for (const auto& record : server_.log())
      if (record.path == kMigrationPath)
        for (const auto& [name, value] : record.fields)
          if (name == "res_name") out.asked.push_back(value);
    out.oldKept = fs::exists(OldFile());
    if (fs::exists(NewFile())) out.written = Json::parse(std::ifstream(NewFile()));
    return out;
  }

  catalogue::CatalogueServer server_{catalogue::ServerOptions::Serving(kStore)};

 private:
  std::mutex mutex_;
  std::optional<catalogue::Answer> answer_;

 protected:
  std::chrono::milliseconds slow_{0};  // set while no request is in flight
};

TEST_F(Migration, BuiltInItemsAreWrittenWithoutAskingAndTheOldFileGoes) {
  // Each colour channel is divided by 255: 100 becomes 0.3921569, and the eyebrow's alpha of 51
  // becomes 0.2. The head is given no colour, so its white is written as ones.
  WriteOld(OldProfile("2", {{"assets/female/head/g_head_a"},
                            {"assets/female/haircut/g_hair_a000", {100, 69, 48, 255}},
                            {"female/eyeball/eyes_a001"},             // three pieces: skipped, colour too
                            {"assets/female/eyebrow/g_eyebrow_a007", {0, 0, 0, 51}},
                            {"assets/female/eyeball/eyes_a000", {255, 0, 51, 255}}}));
  const Outcome out = Convert();
  EXPECT_THAT(out.asked, IsEmpty()) << "all built in: no request";
  EXPECT_FALSE(out.oldKept);
  ASSERT_TRUE(out.written);
  // Each feature gives two keys, its colour and then its item, in the profile's order.
  const Json expected = Json::parse(R"json({"femaleheadcolor": "RGBA(1,1,1,1)", "femalehead": "g_head_a",
      "femalehaircutcolor": "RGBA(0.3921569,0.2705882,0.1882353,1)", "femalehaircut": "g_hair_a000",
      "femaleeyebrowcolor": "RGBA(0,0,0,0.2)", "femaleeyebrow": "g_eyebrow_a007",
      "femaleeyeballcolor": "RGBA(1,0,0.2,1)", "femaleeyeball": "eyes_a000"})json");
  EXPECT_EQ(*out.written, expected);
  EXPECT_EQ(out.reports.back(), Status("true"));

  // Done: a second request finds no old file and tells the host at once.
  Send("OldJsonToNewJson", "MyOldJsonToNewJson");
  EXPECT_THAT(TakeReports(), ElementsAre(Status("false")));
}

TEST_F(Migration, ItemsThatAreNotBuiltInAreAskedForAsOneRequestAndFetched) {
  // Map order decides the request's order; the clothes go first as one triple.
  WriteOld(OldProfile("2", {{"assets/female/shoes/g_shoes_a001"},
                            {"assets/female/haircut/g_hair_a001", {100, 69, 48, 255}},
                            {"assets/female/tops/g_tops_a001"},
                            {"assets/female/glass/g_glasses_a001"},
                            {"assets/female/head/g_head_a"},
                            {"assets/female/bottoms/g_bottoms_a001"}}));
  const Outcome out = Convert();
  // The triple is joined by '#' as top, bottom, shoes, although the profile lists the shoes first
  // and the bottom last. The others follow in profile order, and the built-in head is left out.
  EXPECT_THAT(out.asked, ElementsAre("g_tops_a001#g_bottoms_a001#g_shoes_a001,g_hair_a001,g_glasses_a001"));
  EXPECT_FALSE(out.oldKept);
  ASSERT_TRUE(out.written);
  const Json& map = *out.written;
  const std::string root = server_.root() + "/items/android/female/";
  // A fetched item is written as two addresses and its name, separated by commas. Reading with an
  // empty default turns a missing key into a failed comparison and not an exception.
  EXPECT_EQ(map.value("femalehaircut", ""), root + "hair/g_hair_a001," + root + "hair/g_hair_a001,g_hair_a001");
  EXPECT_THAT(map.value("femaleglass", ""), EndsWith("glass/g_glasses_a001,g_glasses_a001"));
  EXPECT_THAT(map.value("femalesuit", ""), EndsWith("suit/g_a001.zip,g_a001"));
  for (const char* part : {"femaletops", "femalebottoms", "femaleshoes"})
    EXPECT_FALSE(map.contains(part)) << part << ": the clothes enter only as the suit";
  EXPECT_EQ(map.value("femalehead", ""), "g_head_a");
  EXPECT_EQ(out.reports.back(), Status("true")) << testing::PrintToString(out.reports);
}

// The first three rows succeed, even where an item gets no data: its colour is written and its
// item key is left out. The last four are answers that count as failures: the request is made
// three times, nothing is written and the old file stays.
TEST_F(Migration, TheServersAnswerDecidesWhatEntersAndAFailureKeepsTheOldFile) {
  const std::string suit = server_.root() + "/items/android/female/suit/g_a001.zip";
  const std::string suitReference = suit + "," + suit + ",g_a001";
  const struct {
    const char* what;
    std::vector<OldFeature> features;
    std::optional<std::pair<int, std::string>> answer;  // none: the catalogue's
    // With no clothes in the profile the triple is still sent, as three empty names: "##".
    std::vector<std::string> asked;
    const char* status;
    bool oldKept;
    // The colours of fetched items are written even when the item is not, and the suit comes last.
    // Rows that fail expect no keys.
    std::vector<std::string> keys;  // of the written file, in order
  } cases[] = {
      {"a top, a bottom, a shoe and an item the store lacks",
       {{"assets/female/haircut/g_hair_a008"}, {"assets/female/tops/g_tops_a001"},
        {"assets/female/bottoms/g_bottoms_a001"}, {"assets/female/shoes/g_shoes_a001"}},
       std::nullopt,
       {"g_tops_a001#g_bottoms_a001#g_shoes_a001,g_hair_a008"},
       "true",
       false,
       {"femalehaircutcolor", "femaletopscolor", "femalebottomscolor", "femaleshoescolor", "femalesuit"}},
      {"a '#' answer without clothes asked sets the suit",
       {{"assets/female/haircut/g_hair_a008"}},
       std::pair{200, R"({"code": 200, "data": [{"res_name": "##", "download_url_all": ")" + suitReference + R"("}]})"},
       {"##,g_hair_a008"},
       "true",
       false,
       {"femalehaircutcolor", "femalesuit"}},
      {"an empty array is the server's answer",
       {{"assets/female/haircut/g_hair_a008"}, {"assets/female/head/g_head_a"}},
       std::pair{200, R"({"code": 200, "data": []})"},
       {"##,g_hair_a008"},
       "true",
       false,
       {"femalehaircutcolor", "femaleheadcolor", "femalehead"}},
      {"three 500s", {{"assets/female/haircut/g_hair_a008"}}, std::pair{500, "{}"},
       {"##,g_hair_a008", "##,g_hair_a008", "##,g_hair_a008"}, "false", true, {}},
      {"a success without data", {{"assets/female/haircut/g_hair_a008"}}, std::pair{200, R"({"code": 200})"},
       {"##,g_hair_a008", "##,g_hair_a008", "##,g_hair_a008"}, "false", true, {}},
      {"a success whose data is an object", {{"assets/female/haircut/g_hair_a008"}},
       std::pair{200, R"({"code": 200, "data": {"res_name": "g_hair_a008"}})"},
       {"##,g_hair_a008", "##,g_hair_a008", "##,g_hair_a008"}, "false", true, {}},
      {"a refused envelope", {{"assets/female/haircut/g_hair_a008"}},
       std::pair{200, R"({"code": 501, "err_msg": "no", "data": []})"},
       {"##,g_hair_a008", "##,g_hair_a008", "##,g_hair_a008"}, "false", true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Answer(c.answer);
    // Written for every row, because a successful conversion removes the old file.
    WriteOld(OldProfile("2", c.features));
    const Outcome out = Convert();
    EXPECT_EQ(out.asked, c.asked);
    EXPECT_EQ(out.reports.back(), Status(c.status)) << testing::PrintToString(out.reports);
    EXPECT_EQ(out.oldKept, c.oldKept);
    // Stays empty when no file was written, which is what the failing rows compare with.
    std::vector<std::string> keys;
    if (out.written)
      for (const auto& [key, value] : out.written->items()) keys.push_back(key);
    EXPECT_EQ(keys, c.keys);
    if (out.written && out.written->contains("femalesuit")) EXPECT_THAT(std::string((*out.written)["femalesuit"]), EndsWith(",g_a001"));
  }
}

TEST_F(Migration, AnOldFileThatCannotBeReadOrIsMissingTellsTheHostAtOnceAndStays) {
  const struct {
    const char* what;
    std::optional<std::string> text;  // none: no old file
  } cases[] = {{"no old file", std::nullopt}, {"not JSON", "{\"sex\": "}, {"an array", "[1, 2]"},
               {"no members", "{}"}, {"empty", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows leave their old file in place, so it is removed before the next one; removing a
    // file that is not there does no harm.
    fs::remove(OldFile());
    if (c.text) WriteOld(*c.text);
    server_.ClearLog();
    Send("OldJsonToNewJson", "MyOldJsonToNewJson");
    EXPECT_THAT(TakeReports(), ElementsAre(Status("false"))) << "before the call returns";
    EXPECT_EQ(fs::exists(OldFile()), c.text.has_value());
    EXPECT_FALSE(fs::exists(NewFile()));
    // An unusable profile must end before the server is asked anything.
    EXPECT_THAT(server_.log(), IsEmpty());
  }
}

TEST_F(Migration, TheSexNamesTheKeysAndAFileWithoutOneIsFemale) {
  const struct {
    std::optional<std::string> sex;
    const char* key;
  } cases[] = {{"1", "malehaircut"}, {"2", "femalehaircut"}, {"0", "femalehaircut"}, {std::nullopt, "femalehaircut"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The "x" in the sex's place shows that the path has no say in the key.
    WriteOld(OldProfile(c.sex, {{"assets/x/haircut/g_hair_a000"}}));
    const Outcome out = Convert();
    ASSERT_TRUE(out.written);
    // The colour key comes first, so the row with sex "1" begins with "malehaircutcolor".
    EXPECT_EQ(out.written->begin().key(), std::string(c.key) + "color");
    EXPECT_EQ(out.written->value(c.key, ""), "g_hair_a000");
  }
  // Of two members of one name the first is read, as the old app read them.
  WriteOld(R"({"sex": "1", "sex": "2", "selectedFeatures": [{"assetID": "a/b/haircut/b_hair_a024"}],)"
           R"( "selectedFeatures": [{"assetID": "a/b/haircut/g_hair_a000"}]})");
  const Outcome out = Convert();
  ASSERT_TRUE(out.written);
  // The first "sex" and the first feature list win, so the second list's g_hair_a000 does not
  // appear. This feature has no colour, and no colour key is written for it.
  EXPECT_EQ(out.written->dump(), R"({"malehaircut":"b_hair_a024"})");
}

TEST_F(Migration, AFailedWriteKeepsTheOldFileAndTellsTheHost) {
  // A plain file stands where a folder is needed, so "blocked/user" cannot be created and the
  // write has to fail.
  dir().Write("blocked", "a file where the user folder would go");
  // Given after the engine has started, so the case counts on the folder being asked for again
  // during the conversion.
  vhp_set_answer("_getCurrentUserInfoFolder", nullptr, (dir() / "blocked" / "user").c_str());
  WriteOld(OldProfile("2", {{"assets/female/haircut/g_hair_a000"}}));
  // The haircut is built in and needs no request, so the whole conversion, its failure included,
  // happens within this call and no frame is run.
  Send("OldJsonToNewJson", "MyOldJsonToNewJson");
  const std::vector<std::string> reports = TakeReports();
  // Stops here on any other count, since both reports are then read by index: the error first, the
  // status after it.
  ASSERT_EQ(reports.size(), 2u) << testing::PrintToString(reports);
  EXPECT_THAT(reports[0], testing::AllOf(testing::StartsWith("_unityLogError("), testing::HasSubstr("Character.json was not written")));
  EXPECT_EQ(reports[1], Status("false"));
  EXPECT_TRUE(fs::exists(OldFile()));
}

TEST_F(Migration, ASecondRequestWhileTheServerIsAskedIsIgnored) {
  // Set before the message is sent, while no request can be reading it. The 300 ms keep the first
  // conversion waiting when the second message arrives.
  slow_ = std::chrono::milliseconds(300);
  Answer(std::pair{200, R"({"code": 200, "data": []})"});
  WriteOld(OldProfile("2", {{"assets/female/haircut/g_hair_a008"}}));
  server_.ClearLog();
  Send("OldJsonToNewJson", "MyOldJsonToNewJson");
  Frames(1);
  Send("OldJsonToNewJson", "MyOldJsonToNewJson");  // while the first waits
  std::vector<std::string> reports;
  // Other reports are dropped, so only the outcome is kept for the comparison below.
  EXPECT_TRUE(FramesUntil([&] {
    for (std::string& r : TakeReports())
      if (r.starts_with("_unityDownloadDataStatus")) reports.push_back(std::move(r));
    return !reports.empty();
  }));
  // The condition is never true, so frames run for the full 400 ms. That is longer than the
  // server's delay, so a second conversion would have had time to report.
  FramesUntil([] { return false; }, std::chrono::milliseconds(400));
  EXPECT_THAT(TakeReports(), IsEmpty()) << "one conversion, one outcome";
  EXPECT_THAT(reports, ElementsAre(Status("true")));
  // Each matching record adds one; a second request would make it two even if its outcome were
  // never reported.
  std::size_t asked = 0;
  for (const auto& record : server_.log()) asked += record.path == kMigrationPath;
  EXPECT_EQ(asked, 1u);
}

}  // namespace
}  // namespace velnari_test
