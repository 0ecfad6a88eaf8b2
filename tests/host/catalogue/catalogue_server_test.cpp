/*
 * Checks the catalogue server that stands in for the real service: its archives, its JSON answers,
 * its icons and the faults it can be told to produce. Most tests go over HTTP through a fixture
 * that starts a server on the test store, and follow the URLs in an answer back to that server to
 * compare bytes with the files on disk. The tests of options and content tables call
 * CatalogueAnswer directly on a listing of the store, with no server running. Reports of answered
 * requests arrive apart from the answers, so tests that read them must wait for them.
 */
#include "catalogue_server.h"

#include <sys/stat.h>
#include <zip.h>

#include <condition_variable>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "catalogue_api.h"
#include "folder_archive.h"
#include "png_file.h"
#include "script_server.h"
#include "support/temp_dir.h"

namespace catalogue {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kStore = VELNARI_TEST_STORE_DIR;
// The path names a folder of the store with ".zip" added; the archive is packed from that folder.
constexpr const char* kSuit = "/items/android/female/suit/g_a000.zip";
constexpr int kIconSide = 128;
// 1 << 30 is 1,073,741,824 bytes; the bomb archive has to claim more than this.
constexpr std::uint64_t kUnpackLimit = 1ull << 30;
// An upper bound for waiting on a report. The waits end as soon as the report is there, so only a
// failing run takes this long.
constexpr auto kPatience = std::chrono::seconds(10);

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// An archive as libzip reads it from memory; null when it will not open.
struct OpenedZip {
  std::shared_ptr<zip_t> zip;
  // The archive reads straight from `bytes` without a copy (the 0 leaves ownership with the
  // caller), so the string must outlive this object.
  explicit OpenedZip(const std::string& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* opened = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    // An opened archive owns its source, but after a failed open the source is still ours to free.
    // If it was never created it is null, which zip_source_free accepts. On success zip_discard
    // closes the archive without writing anything.
    if (!opened) zip_source_free(source);
    else zip.reset(opened, zip_discard);
    zip_error_fini(&error);
  }
  // Gives names in archive order and keeps repeated ones, which the checks on order and on
  // duplicates rely on. The archive must have opened.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip.get(), 0); ++i) names.push_back(zip_get_name(zip.get(), i, 0));
    return names;
  }
  /// The entry's unpacked bytes, or none when reading it fails.
  std::optional<std::string> Read(zip_int64_t index) const {
    zip_stat_t stat;
    if (zip_stat_index(zip.get(), index, 0, &stat) != 0) return std::nullopt;
    zip_file_t* file = zip_fopen_index(zip.get(), index, 0);
    if (!file) return std::nullopt;
    // Read past the end, as an unpacker does: libzip checks the CRC there.
    std::string bytes(stat.size + 1, '\0');
    zip_int64_t got = 0;
    // The buffer has one byte more than the entry: for 5 bytes the first read can give 5 and the
    // next gives 0, and that read at the end is where the checksum is tested. On an error `got`
    // becomes -1 and `n` 0, so the loop ends with a count that matches no size.
    for (zip_int64_t n = 1; n > 0 && got < static_cast<zip_int64_t>(bytes.size()); got += n)
      if ((n = zip_fread(file, bytes.data() + got, bytes.size() - got)) < 0) got = -1, n = 0;
    zip_fclose(file);
    // Catches an error, a short entry and one that runs past its stated size, since the spare byte
    // would then be filled.
    if (got != static_cast<zip_int64_t>(stat.size)) return std::nullopt;
    bytes.resize(stat.size);
    return bytes;
  }
  // Adds up the sizes the archive states without unpacking anything, so it can be used on the
  // bomb.
  std::uint64_t UnpackedBytes() const {
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip.get(), 0); ++i) {
      zip_stat_t stat;
      zip_stat_index(zip.get(), i, 0, &stat);
      total += stat.size;
    }
    return total;
  }
};

class CatalogueServerTest : public testing::Test {
 protected:
  void SetUp() override {
    ServerOptions options;
    options.store = kStore;
    // Called by the server while the test goes on in its own thread, hence the lock. It is set in
    // the options before the server is built from them.
    options.on_answered = [this](const RequestRecord& record) {
      std::lock_guard lock(mutex_);
      answered_.push_back(record);
      more_.notify_all();
    };
    server_ = std::make_unique<CatalogueServer>(options);
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
  }

  httplib::Result Get(const std::string& path) { return client_->Get(path); }
  /// A catalogue request with its fields and the public ones after them.
  Json Post(const std::string& path, Fields fields) {
    // The caller's fields stay in front, so when a name comes twice, as "sex" may, the caller's
    // value is the one met first.
    fields.insert(fields.end(), {{"app_version", "1.0"}, {"channel", "android"}, {"sex", "2"}});
    std::string body;
    // Nothing is percent-encoded: a value with "&" in it would be split in two, while "#" and ","
    // go through as they are.
    for (const auto& [name, value] : fields) body += (body.empty() ? "" : "&") + name + "=" + value;
    auto answer = client_->Post(path, body, "application/x-www-form-urlencoded");
    EXPECT_TRUE(answer && answer->status == 200) << path;
    return answer ? Json::parse(answer->body) : Json();
  }
  /// The body of a URL the catalogue handed out, which must be this server's.
  std::string Follow(const std::string& url) {
    EXPECT_TRUE(url.starts_with(server_->root() + "/")) << url;
    // Cuts the server's root off and keeps the slash: root + "/items/x" is fetched as "/items/x".
    auto answer = Get(url.substr(server_->root().size()));
    EXPECT_TRUE(answer && answer->status == 200) << url;
    return answer ? answer->body : "";
  }

  /// The first `count` requests reported: a report comes just after the
  /// client has its answer.
  std::vector<RequestRecord> Answered(std::size_t count) {
    // Returns a copy of all reports so far. After a timeout it can hold fewer than `count`, so
    // callers check the size before they index it.
    std::unique_lock lock(mutex_);
    more_.wait_for(lock, kPatience, [&] { return answered_.size() >= count; });
    return answered_;
  }

  // The lock, the condition and the list are declared before the server and so destroyed after it;
  // a report that comes late still finds them.
  std::mutex mutex_;
  std::condition_variable more_;
  std::vector<RequestRecord> answered_;
  std::unique_ptr<CatalogueServer> server_;
  std::unique_ptr<httplib::Client> client_;
};

TEST_F(CatalogueServerTest, SuitFolderZipsToItsFilesWithTheSameBytesEveryTime) {
  // Two separate requests, so a time or an unstable file order written into the archive would show
  // as a difference.
  const auto first = Get(kSuit), second = Get(kSuit);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->status, 200);
  EXPECT_TRUE(first->body == second->body) << "the archive's bytes change from one request to the next";
  const OpenedZip zip(first->body);
  ASSERT_TRUE(zip.zip);
  const fs::path folder = kStore / "android/female/suit/g_a000";
  EXPECT_THAT(zip.Names(), testing::ElementsAre("g_a000_body_all", "g_a000_bottoms", "g_a000_shoes", "g_a000_tops"));
  // Read returns nothing for an entry that fails its checksum, so this compares both the soundness
  // of each entry and its content.
  for (zip_int64_t i = 0; i < 4; ++i) EXPECT_EQ(zip.Read(i), ReadFile(folder / zip.Names()[i])) << zip.Names()[i];
  // A file is no folder, and a folder that leaves the store is none.
  EXPECT_EQ(Get("/items/android/female/hair/g_hair_a000.zip")->status, 404);
  EXPECT_EQ(Get("/items/android/../../store.zip")->status, 404);
}

TEST_F(CatalogueServerTest, ArchiveFaultsAreWhatAnUnpackerMustRefuse) {
  using Check = std::function<void(const OpenedZip&, const std::string& bytes)>;
  // Makes a check that the archive holds an entry of exactly this name, not tidied up on the way
  // out.
  auto has = [](const char* name) {
    return Check([name](const OpenedZip& zip, const std::string&) { EXPECT_THAT(zip.Names(), testing::Contains(name)); });
  };
  const struct {
    const char* fault;
    Check check;
  } cases[] = {
      {"slip", has("../../escape")},
      {"absolute", has("/tmp/x")},
      {"symlink",
       [](const OpenedZip& zip, const std::string&) {
         bool link = false;
         for (zip_int64_t i = 0; i < zip_get_num_entries(zip.zip.get(), 0); ++i) {
           zip_uint8_t system = 0;
           zip_uint32_t attributes = 0;
           zip_file_get_external_attributes(zip.zip.get(), i, 0, &system, &attributes);
           // For an entry made on Unix the upper 16 bits of the external attributes hold the file
           // mode, which tells a link from a file. The system is checked first, since otherwise
           // those bits need not be a mode.
           link = link || (system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16));
         }
         EXPECT_TRUE(link);
       }},
      {"dup",
       [](const OpenedZip& zip, const std::string&) {
         std::vector<std::string> names = zip.Names();
         // Sorting puts equal names side by side, where adjacent_find can see them.
         std::sort(names.begin(), names.end());
         EXPECT_NE(std::adjacent_find(names.begin(), names.end()), names.end()) << "no name comes twice";
         // Each copy must read whole, so that the repeated name is the only reason to refuse the
         // archive.
         for (zip_int64_t i = 0; i < zip_get_num_entries(zip.zip.get(), 0); ++i) EXPECT_TRUE(zip.Read(i)) << i;
       }},
      {"bomb",
       [](const OpenedZip& zip, const std::string& bytes) {
         EXPECT_GT(zip.UnpackedBytes(), kUnpackLimit);
         EXPECT_EQ(zip.UnpackedBytes(), BombUnpackedBytes());
         // 2 << 20 is 2,097,152 bytes, against more than a gibibyte unpacked.
         EXPECT_LT(bytes.size(), 2u << 20) << "a bomb should be small";
         ASSERT_GT(zip.Names().size(), 0u);
         // Only the first 4096 bytes are unpacked, enough to show that real zeros stand behind the
         // stated size without spending the time on the rest.
         zip_file_t* file = zip_fopen_index(zip.zip.get(), 0, 0);
         ASSERT_TRUE(file);
         char start[4096];
         EXPECT_EQ(zip_fread(file, start, sizeof start), static_cast<zip_int64_t>(sizeof start)) << "its data is real";
         EXPECT_EQ(std::count(start, start + sizeof start, '\0'), static_cast<long>(sizeof start));
         zip_fclose(file);
       }},
      {"corrupt",
       [](const OpenedZip& zip, const std::string&) { EXPECT_FALSE(zip.Read(0)) << "the damaged entry reads whole"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    // The fault goes in front of the normal path. The answer is still a 200, because the damage is
    // in the archive and not in the transfer.
    const auto answer = Get(std::string("/fault/zip=") + c.fault + kSuit);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    const OpenedZip zip(answer->body);
    // The archive must open even when faulty; otherwise the check would pass or fail on something
    // other than its own fault.
    ASSERT_TRUE(zip.zip) << "libzip does not open it at all";
    c.check(zip, answer->body);
  }
}

TEST_F(CatalogueServerTest, CatalogueAnswersInTheEnvelopeWithUrlsBackToThisServer) {
  const Json hair = Post("/v1/get_body_list_info", {{"type", "haircut"}});
  EXPECT_EQ(hair["code"], 200);
  EXPECT_EQ(hair["err_msg"], "");
  std::vector<std::string> names;
  for (const Json& record : hair["data"]["info"]) {
    names.push_back(record["res_name"]);
    for (const char* member : {"res_version", "lock_type", "last_sup_app_version", "is_color"})
      EXPECT_TRUE(record[member].is_string()) << member;
    // Two URLs with a comma between them; what follows the comma is the one fetched and compared
    // with the store.
    const std::string urls = record["download_url_all"];
    const std::string android = urls.substr(urls.find(',') + 1);
    EXPECT_TRUE(Follow(android) == ReadFile(kStore / "android/female/hair" / names.back())) << android;
  }
  // The store's female hair, without the face-tracked twins.
  EXPECT_THAT(names, testing::ElementsAre("g_hair_a000", "g_hair_a001", "g_hair_a002"));
  EXPECT_FALSE(hair["data"]["color"].empty());

  const Json suits = Post("/v1/get_suit_list_info", {{"type", "suit"}});
  ASSERT_FALSE(suits["data"]["info"].empty());
  const std::string urls = suits["data"]["info"][0]["download_url_all"];
  EXPECT_TRUE(OpenedZip(Follow(urls.substr(urls.find(',') + 1))).zip) << urls;

  // This request's own sex ("1" male) comes before the public one.
  const Json types = Post("/v1/get_body_type_list_info", {{"sex", "1"}});
  ASSERT_FALSE(types["data"]["body_type"].empty());
  EXPECT_THAT(std::string(types["data"]["body_type"][0]["normal_icon"]), testing::HasSubstr("/icons/male/"));

  const Json skin = Post("/v1/get_body_list_info", {{"type", "skincolor"}});
  ASSERT_FALSE(skin["data"]["info"].empty());
  // Skin colours are themselves the items: their records in "info" carry colour channels, where
  // other kinds list bundles.
  EXPECT_TRUE(skin["data"]["info"][0].contains("r"));

  EXPECT_EQ(Post("/v1/get_version_check", {{"res_version", "0"}})["data"], Json::parse(R"({"is_change": "0"})"));

  // A comma separates old items and "#" joins the three parts of one outfit. The three parts come
  // back as a single suit, so this list gives two records.
  const Json moved = Post("/v1/get_old2new_data", {{"res_name", "g_tops_a001#g_bottoms_a001#g_shoes_a001,g_hair_a001"}});
  ASSERT_EQ(moved["data"].size(), 2u);
  const std::string suit = moved["data"][0]["download_url_all"];
  EXPECT_THAT(suit, testing::EndsWith("/suit/g_a001.zip,g_a001"));
  // Takes the middle of three parts: in "A,B,g_a001" it starts after the first comma and ends
  // before the last, which leaves B.
  EXPECT_TRUE(OpenedZip(Follow(suit.substr(suit.find(',') + 1, suit.rfind(',') - suit.find(',') - 1))).zip) << suit;
  EXPECT_EQ(moved["data"][1]["res_name"], "g_hair_a001");
  // The fault prefixes apply to the old installs' paths as to any other.
  EXPECT_EQ(Post("/fault/code=501/v1/get_version_check", {})["code"], 501);
  // Sent without Post, which expects a 200. The "code" fault above changes only the number inside
  // the envelope, while "status" changes the HTTP status itself.
  EXPECT_EQ(client_->Post("/fault/status=500/v1/get_old2new_data", "res_name=g_hair_a001",
                          "application/x-www-form-urlencoded")->status, 500);

  EXPECT_EQ(client_->Post("/v1/get_nothing", "", "application/x-www-form-urlencoded")->status, 404);
}

TEST(CatalogueOldInstalls, TheVersionCheckAndTheMigrationAnswerFromTheOptions) {
  const std::vector<ListedItem> items = ListStore(kStore);
  // Asks for an answer with the options given at each call, so one listing of the store serves all
  // the settings tried below.
  const auto answer = [&](const std::string& rest, const Fields& fields, const ServerOptions& options) {
    return CatalogueAnswer({"POST", rest, fields}, items, "http://s", false, options);
  };
  const auto data = [&](const std::string& rest, const Fields& fields, const ServerOptions& options) {
    return Json::parse(answer(rest, fields, options).body)["data"];
  };
  ServerOptions options;
  // The answer comes from `is_change`, "0" unless set, and not from comparing the version that was
  // sent.
  EXPECT_EQ(data("get_version_check", {{"res_version", "5"}}, options), Json::parse(R"({"is_change": "0"})"));
  options.is_change = "1";
  EXPECT_EQ(data("get_version_check", {}, options), Json::parse(R"({"is_change": "1"})"));

  const std::string hair = "http://s/items/android/male/hair/b_hair_a025";
  const struct {
    const char* names;
    const char* sex;
    std::vector<std::pair<std::string, std::string>> expected;  // res_name, download_url_all
  } cases[] = {
      {"b_tops_a021#b_bottoms_a021#b_shoes_a021,b_hair_a025", "1",
       {{"b_tops_a021#b_bottoms_a021#b_shoes_a021",
         "http://s/items/android/male/suit/b_a021.zip,http://s/items/android/male/suit/b_a021.zip,b_a021"},
        {"b_hair_a025", hair + "," + hair + ",b_hair_a025"}}},
      {"##,b_hair_a025", "2", {{"b_hair_a025", hair + "," + hair + ",b_hair_a025"}}},  // the other sex's, when only it has one
      {"g_tops_a009#g_bottoms_a001#g_shoes_a001,g_hair_a008,", "2", {}},               // neither in the table nor in the store
  };
  // Empty names, as from "##" or a comma at the end, are skipped, and a name that cannot be
  // matched gives no record at all. The remaining records keep the order of the request.
  for (const auto& c : cases) {
    const Json got = data("get_old2new_data", {{"res_name", c.names}, {"sex", c.sex}}, options);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const Json& e : got) pairs.emplace_back(e["res_name"], e["download_url_all"]);
    EXPECT_EQ(pairs, c.expected) << c.names;
  }

  const velnari_test::TempDir dir;
  // The key is the joined name of the three parts and the value is the suit. The built-in table
  // does not know this outfit, as the last case above shows, so an answer can only come from the
  // file.
  dir.Write("table.json", R"({"g_tops_a009#g_bottoms_a001#g_shoes_a001": "g_a000"})");
  options.old2new = dir / "table.json";
  const Json replaced = data("get_old2new_data", {{"res_name", "g_tops_a009#g_bottoms_a001#g_shoes_a001"}}, options);
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_THAT(std::string(replaced[0]["download_url_all"]), testing::EndsWith("/female/suit/g_a000.zip,g_a000"));
  EXPECT_TRUE(data("get_old2new_data", {{"res_name", "g_tops_a001#g_bottoms_a001#g_shoes_a001"}}, options).empty())
      << "the file replaces the built-in table";
  for (const char* bad : {"[1]", R"({"a#b#c": 1})", "not json"}) {
    // The same path is rewritten between calls and each text must show in the next answer, so the
    // table has to be read anew for each request. A bad table gives a 500 and does not fall back
    // to the built-in one.
    dir.Write("table.json", bad);
    EXPECT_EQ(answer("get_old2new_data", {{"res_name", "a#b#c"}}, options).status, 500) << bad;
  }
}

// Every feature tab the editor shows, by sex (its tab strip's lists), then
// the suit panel: each lists items whose icon and bundle this server holds.
TEST_F(CatalogueServerTest, EveryTabOfBothSexesListsItemsThatDownload) {
  // The lists differ: eyelash and eyemakeup are asked for the female sex only, beard for the male
  // only.
  const struct {
    const char* sex;  // the public field: "2" female, "1" male
    std::vector<const char*> tabs;
  } sexes[] = {
      {"2", {"head", "haircut", "eyebrow", "eyeball", "eyeshape", "eyelash", "glass", "mouth", "eyemakeup", "suit"}},
      {"1", {"head", "haircut", "eyebrow", "eyeball", "eyeshape", "glass", "mouth", "beard", "suit"}},
  };
  for (const auto& s : sexes)
    for (const char* tab : s.tabs) {
      SCOPED_TRACE(std::string(tab) + " sex " + s.sex);
      // Suits have their own request, and only their records carry "lock_status"; the last check
      // in the loop holds both sides of that.
      const bool suit = std::string_view(tab) == "suit";
      std::string body = std::string("type=") + tab + "&app_version=1.0&channel=android&sex=" + s.sex;
      auto answer = client_->Post(suit ? "/v1/get_suit_list_info" : "/v1/get_body_list_info", body,
                                  "application/x-www-form-urlencoded");
      ASSERT_TRUE(answer && answer->status == 200);
      const Json info = Json::parse(answer->body)["data"]["info"];
      // Without this an empty tab would pass, since the loop over its records would check nothing.
      ASSERT_FALSE(info.empty());
      for (const Json& record : info) {
        const std::string urls = record["download_url_all"];
        EXPECT_FALSE(Follow(urls.substr(urls.find(',') + 1)).empty()) << record["res_name"];
        // These four bytes open the signature of each PNG file, so an error page sent in place of
        // the icon would fail here.
        EXPECT_THAT(Follow(record["icon_url"]), testing::StartsWith("\x89PNG")) << record["res_name"];
        EXPECT_EQ(record.contains("lock_status"), suit) << record["res_name"];
      }
    }
}

// The tables a user meets in the editor: each kind's colours hold the
// default profile's colour (so the stored swatch starts on), and the locked
// and newer items are marked as the cells read them.
TEST(CatalogueContent, ColoursLocksAndVersionsComeFromTheirTables) {
  const std::vector<ListedItem> items = ListStore(kStore);
  const auto data = [&](const std::string& rest, const std::string& type, const char* sex) {
    return Json::parse(CatalogueAnswer({"POST", rest, {{"type", type}, {"sex", sex}}}, items, "http://s", false).body)["data"];
  };
  using Rgba = std::array<int, 4>;
  // Brings a list of colour records into one form, so that "100" and 100 compare as equal.
  const auto colours = [](const Json& list) {
    std::vector<Rgba> out;
    // Numbers and numbers as text, as the records give them by turns.
    const auto channel = [](const Json& v) { return v.is_string() ? std::stoi(v.get<std::string>()) : v.get<int>(); };
    for (const Json& c : list) out.push_back({channel(c["r"]), channel(c["g"]), channel(c["b"]), channel(c["a"])});
    return out;
  };
  const struct {
    const char* type;
    const char* sex;
    // In bytes, where the profile stores fractions: 0.392, 0.271 and 0.188 times 255 round to 100,
    // 69 and 48.
    Rgba stored;  // the default profile's colour of the kind
  } defaults[] = {
      {"haircut", "2", {100, 69, 48, 255}}, {"eyebrow", "1", {100, 69, 48, 255}}, {"beard", "1", {100, 69, 48, 255}},
      {"eyeball", "2", {92, 155, 219, 255}}, {"mouth", "2", {221, 62, 122, 255}},  {"mouth", "1", {237, 152, 153, 255}},
      {"glass", "1", {0, 0, 0, 255}},
  };
  for (const auto& d : defaults)
    EXPECT_THAT(colours(data("get_body_list_info", d.type, d.sex)["color"]), testing::Contains(d.stored)) << d.type;
  // The count is exact, so adding or dropping a hair colour in the table has to be followed here.
  EXPECT_EQ(colours(data("get_body_list_info", "haircut", "2")["color"]).size(), 12u) << "a full row";
  EXPECT_TRUE(data("get_body_list_info", "head", "2")["color"].empty()) << "the head shows no colour panel";
  EXPECT_THAT(colours(data("get_body_list_info", "skincolor", "2")["info"]),
              testing::IsSupersetOf({Rgba{252, 209, 211, 255}, Rgba{243, 203, 202, 255}}));

  // The record of `name` in the list of `type`.
  const auto record = [&](const char* type, const char* sex, const std::string& name) {
    const bool suit = std::string_view(type) == "suit";
    const Json list = data(suit ? "get_suit_list_info" : "get_body_list_info", type, sex);
    for (const Json& r : list["info"])
      if (r["res_name"] == name) return r;
    return Json();
  };
  const struct {
    const char* type;
    const char* sex;
    const char* name;
    const char* member;
    // Kept as text, as the records send it: read as a number, "1.10" would become 1.1.
    const char* value;
  } marks[] = {
      {"glass", "2", "g_glasses_a001", "lock_type", "1"},           {"glass", "2", "g_glasses_a000", "lock_type", "0"},
      {"mouth", "1", "b_mouth_a003", "lock_type", "2"},             {"suit", "1", "b_a021", "lock_type", "2"},
      {"suit", "1", "b_a021", "lock_status", "3"},                  {"suit", "2", "g_a001", "lock_status", "0"},
      {"haircut", "2", "g_hair_a002", "last_sup_app_version", "1.10"},
      {"haircut", "2", "g_hair_a001", "last_sup_app_version", "1.0"},
      {"glass", "2", "g_glasses_a000", "is_color", "1"},  // the editor, not the server, keeps it plain
      {"eyeball", "2", "eyes_a002", "is_color", "0"},               {"eyeball", "1", "eyes_a001", "is_color", "1"},
      {"haircut", "1", "b_hair_a024", "is_color", "0"},
      {"eyemakeup", "2", "g_eyeshadow_a000", "lock_type", "0"},     // the eye make-up tab lists eye shadows
  };
  for (const auto& m : marks) EXPECT_EQ(record(m.type, m.sex, m.name)[m.member], m.value) << m.name << " " << m.member;
}

TEST_F(CatalogueServerTest, HostileNamesReachTheJsonAsTheyAre) {
  for (const char* path : {"/fault/hostile/v1/get_body_list_info", "/fault/hostile/v1/get_suit_list_info"}) {
    // The type has to fit the request, "suit" for the suit list and a body kind for the other.
    const Json answer = Post(path, {{"type", std::string(path).ends_with("suit_list_info") ? "suit" : "haircut"}});
    std::vector<std::string> names;
    for (const Json& record : answer["data"]["info"]) names.push_back(record["res_name"]);
    // Equal in content and order, so nothing is dropped, cleaned or cut at a NUL byte on its way
    // through the JSON.
    EXPECT_EQ(names, HostileNames()) << path;
  }
  const std::vector<std::string> hostile = HostileNames();
  EXPECT_THAT(hostile, testing::IsSupersetOf({"..", "../escape", "a/b", ""}));
  EXPECT_TRUE(std::any_of(hostile.begin(), hostile.end(), [](const std::string& n) { return n.find('\0') != n.npos; }));
  // 300 bytes is longer than the 255 that Linux allows for one file name.
  EXPECT_TRUE(std::any_of(hostile.begin(), hostile.end(), [](const std::string& n) { return n.size() == 300; }));
}

TEST_F(CatalogueServerTest, EveryListedItemHasAnIconThatDecodesAt128) {
  const velnari_test::TempDir dir;
  const std::vector<ListedItem> items = ListStore(kStore);
  // Keeps the loop from passing on a listing that came out empty or nearly so.
  ASSERT_GT(items.size(), 50u);
  for (const ListedItem& item : items) {
    const std::string path = "/icons/" + item.sex + "/" + item.kind + "/" + item.name + ".png";
    const auto answer = Get(path);
    ASSERT_TRUE(answer && answer->status == 200) << path;
    EXPECT_EQ(answer->get_header_value("Content-Type"), "image/png");
    // ReadPng takes a path, so the answer goes through a file, which each item overwrites.
    const fs::path file = dir.Write("icon.png", answer->body);
    const velnari_host::Picture icon = velnari_host::ReadPng(file);
    EXPECT_EQ(icon.width, kIconSide) << path;
    EXPECT_EQ(icon.height, kIconSide) << path;
    // A picture of the item, not a flat square: its pixels differ.
    bool varied = false;
    // Compares each byte with the same channel of the first pixel, byte 4 with 0 and byte 5 with
    // 1. It starts at 4 because the first pixel always equals itself.
    for (std::size_t i = 4; i < icon.rgba.size() && !varied; ++i) varied = icon.rgba[i] != icon.rgba[i % 4];
    EXPECT_TRUE(varied) << path;
  }
}

TEST_F(CatalogueServerTest, EachRequestIsReportedOnceAnsweredWithItsFieldsInOrder) {
  Post("/v1/get_body_list_info", {{"type", "haircut"}});
  Get(kSuit);
  // Both requests have their answers by now, but the second report may still be on its way, so
  // this waits for two.
  const std::vector<RequestRecord> answered = Answered(2);
  ASSERT_EQ(answered.size(), 2u);
  EXPECT_THAT(DescribeRequest(answered[0]),
              testing::StartsWith("POST /v1/get_body_list_info type=haircut app_version=1.0 channel=android sex=2 -> 200, "));
  // This makes a third request. The list is a copy taken earlier, so its report cannot disturb
  // what is checked here.
  EXPECT_EQ(answered[1].bytes, Get(kSuit)->body.size()) << "the whole body counted";
}

TEST(ScriptServer, KeepsTheLinesOfAnsweredRequestsForTheHost) {
  velnari_host::ScriptServer server(velnari_host::ServerSection{kStore});
  // The port is the number after the last colon of the root URL.
  httplib::Client client("127.0.0.1", std::stoi(server.root().substr(server.root().rfind(':') + 1)));
  ASSERT_TRUE(client.Get("/items/avatars/female.json"));
  const std::string size = std::to_string(fs::file_size(kStore / "avatars/female.json"));
  // The line comes just after the answer: the host takes lines frame by frame.
  std::vector<std::string> lines;
  // Uses the steady clock, so a change of the system time can neither cut the wait short nor
  // stretch it.
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (lines.empty() && std::chrono::steady_clock::now() < deadline) {
    lines = server.TakeAnswered();
    if (lines.empty()) std::this_thread::yield();
  }
  EXPECT_THAT(lines, testing::ElementsAre("server: GET /items/avatars/female.json -> 200, " + size + " bytes"));
  // Taking the lines removes them, so the host sees each one once.
  EXPECT_TRUE(server.TakeAnswered().empty());
  // A store folder that does not exist is reported when the server is built, not at the first
  // request.
  EXPECT_THROW(velnari_host::ScriptServer(velnari_host::ServerSection{kStore / "missing"}), std::runtime_error);
}

}  // namespace
}  // namespace catalogue
