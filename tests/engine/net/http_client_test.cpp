/*
 * Drives HttpClient against a local CatalogueServer whose /fault/ paths delay, cut short, redirect
 * or otherwise spoil an answer, and checks how each transfer ends, what body or file it leaves and
 * how often its callback runs. The fixture holds an engine, a server over a temporary store and a
 * client with short time-outs. Send starts a transfer, and FramesUntil then alternates waiting on
 * the client with running engine frames until the test's condition holds. Fetch wraps that loop
 * for a single request; tests of progress, aborting and ownership call Send themselves.
 */
#include "engine/net/http_client.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "catalogue_server.h"
#include "engine/core/engine.h"
#include "engine/net/net_texts.h"
#include "support/loopback_sockets.h"
#include "support/temp_dir.h"

namespace {

using engine::HttpClient;
using engine::HttpEnd;
using engine::HttpRequest;
using engine::HttpResult;
using engine::NetTexts::kAborted;
using engine::NetTexts::kBodyTooLarge;
using engine::NetTexts::kConnectTimeout;
using engine::NetTexts::kError;
using engine::NetTexts::kIdleTimeout;
using engine::NetTexts::kIncomplete;
using engine::NetTexts::kNoResponse;
using ::testing::StartsWith;
using velnari_test::BoundLoopbackSocket;
using velnari_test::FullBacklogListener;

constexpr auto kShortConnect = std::chrono::milliseconds(400);
// Lies between the delays the tests ask for: an answer held back by slow=200 must still arrive,
// while slow=3000 must run into this limit.
constexpr auto kShortIdle = std::chrono::milliseconds(500);
// The wall-time budget of one FramesUntil call. It is far longer than the client's time-outs, so a
// transfer that ends by time-out is seen before the test gives up.
constexpr auto kGiveUp = std::chrono::seconds(30);
constexpr std::size_t kItemBytes = 10000;
// A sanitizer's shadow memory grows with what a run touches, so the
// resident set says nothing of the client there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

/// A text's fixed head, before its first placeholder.
std::string Head(const char* text) { return std::string(text).substr(0, std::string(text).find('{')); }

// Since 7 and 256 share no factor, the pattern runs through all 256 byte values before it repeats.
// A body shifted by anything but a multiple of 256 therefore differs, and zero bytes are covered
// too. Byte 37, for example, is 259 % 256 = 3.
std::string ItemBytes() {
  std::string bytes(kItemBytes, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 256);
  return bytes;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Linux gives the resident set in units of 1024 bytes, so a line with 2048 kB becomes 2097152. The
// result is -1 when the line cannot be found.
std::int64_t ResidentBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmRSS:")) return std::stoll(line.substr(6)) * 1024;
  return -1;
}

// Adds nothing to Tracked; it exists so that a test can pass an owner to Send and then destroy it.
struct Owner : engine::Tracked {};



/// A running engine, a catalogue server over a small store and a client
/// with short time-outs. Frames run in wall time until the answers come.
class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() {
    dir_.Write("store/a.bin", ItemBytes());
    dir_.Write("store/sub/b.txt", "inner");
    dir_.Write("secret.txt", "outside the store");
    // The link lies inside the served folder but its target does not, so the /items/link.txt case
    // can check that the server refuses to follow it.
    std::filesystem::create_symlink(dir_ / "secret.txt", dir_ / "store" / "link.txt");
    engine::EngineSettings settings;
    settings.packaged_data = dir_ / "packaged";
    settings.persistent_data = dir_ / "persistent";
    std::filesystem::create_directories(settings.persistent_data);
    engine_ = std::make_unique<engine::Engine>(settings);
    server_ = std::make_unique<catalogue::CatalogueServer>(catalogue::ServerOptions::Serving(dir_ / "store"));
    client_ = MakeClient({});
  }
  ~HttpClientTest() override {
    // The client was built on *engine_, so it goes before the engine. Some tests have already
    // reset one or both, and resetting an empty pointer does nothing.
    client_.reset();
    server_.reset();
    engine_.reset();
  }

  // Needs engine_ to be alive. Clients made here differ only in the certificate file, which is
  // empty for the fixture's own client.
  std::unique_ptr<HttpClient> MakeClient(std::filesystem::path ca_file) {
    HttpClient::Options options;
    options.connect_timeout = kShortConnect;
    options.idle_timeout = kShortIdle;
    options.ca_file = std::move(ca_file);
    return std::make_unique<HttpClient>(*engine_, options);
  }

  /// Runs frames until `done` holds; false when the wall-time budget ran out.
  bool FramesUntil(const std::function<bool()>& done, HttpClient* client = nullptr) {
    client = client ? client : client_.get();
    const auto give_up = std::chrono::steady_clock::now() + kGiveUp;
    // The condition is tested before the clock, so one that already holds returns true without
    // running a frame.
    while (!done()) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      // Waiting up to 20 ms keeps the loop from spinning. It waits on the given client only, so a
      // test that uses another client than client_ has to pass it in.
      client->WaitForDelivery(std::chrono::milliseconds(20));
      engine_->Frame(1.0 / 60.0);
    }
    return true;
  }

  HttpResult Fetch(HttpRequest request, HttpClient* client = nullptr) {
    client = client ? client : client_.get();
    std::optional<HttpResult> result;
    int calls = 0;
    client->Send(std::move(request), {}, [&](const HttpResult& r) {
      result = r;
      ++calls;
    });
    EXPECT_TRUE(FramesUntil([&] { return result.has_value(); }, client)) << "no answer";
    // One further frame gives a mistaken second callback the chance to run before the calls are
    // counted.
    engine_->Frame(1.0 / 60.0);
    EXPECT_EQ(calls, 1);
    // Without an answer the test has already failed; an empty result lets the caller go on instead
    // of reading an empty optional.
    return result.value_or(HttpResult{});
  }
  HttpResult Get(const std::string& path) { return Fetch(HttpRequest::Get(server_->root() + path)); }

  velnari_test::TempDir dir_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<catalogue::CatalogueServer> server_;
  std::unique_ptr<HttpClient> client_;
};

// Fault segments stand before the item's path and can be chained, as in
// slow=50/redirect=2/nolength. kFinished means that the exchange completed, whatever the status,
// so a 404 or 500 ends that way too.
TEST_F(HttpClientTest, EachFaultEndsAsItShould) {
  const std::string item = ItemBytes();
  const struct {
    std::string path;
    HttpEnd end;
    // The last status received, or 0 if none came: slow=3000 times out before any header, while
    // stall=10 times out after a 200. A redirect that is given up keeps its 302.
    long status;
    std::string text;  // exact when it has no placeholder, else its head
    // False means only that the loop does not compare the body; some of those bodies are checked
    // after it.
    bool body_is_item;
  } cases[] = {
      {"/items/a.bin", HttpEnd::kFinished, 200, "", true},
      {"/items/sub/b.txt", HttpEnd::kFinished, 200, "", false},
      {"/fault/status=404/items/a.bin", HttpEnd::kFinished, 404, "", false},
      {"/fault/status=500/items/a.bin", HttpEnd::kFinished, 500, "", false},
      {"/fault/code=500/items/a.bin", HttpEnd::kFinished, 200, "", false},
      {"/fault/notjson/items/a.bin", HttpEnd::kFinished, 200, "", false},
      {"/fault/slow=100/items/a.bin", HttpEnd::kFinished, 200, "", true},
      {"/fault/nolength/items/a.bin", HttpEnd::kFinished, 200, "", true},
      {"/fault/redirect=3/items/a.bin", HttpEnd::kFinished, 200, "", true},
      {"/fault/redirect=10/items/a.bin", HttpEnd::kFinished, 200, "", true},  // the most followed
      {"/fault/slow=50/redirect=2/nolength/items/a.bin", HttpEnd::kFinished, 200, "", true},
      {"/fault/redirect=11/items/a.bin", HttpEnd::kError, 302, Head(kError), false},
      {"/fault/redirect-loop/items/a.bin", HttpEnd::kError, 302, Head(kError), false},
      {"/fault/redirect-file/items/a.bin", HttpEnd::kError, 302,
       fmt::format(kError, "only http and https are fetched, not file:///etc/hostname"), false},
      {"/fault/slow=3000/items/a.bin", HttpEnd::kIdleTimeout, 0, kIdleTimeout, false},
      {"/fault/stall=10/items/a.bin", HttpEnd::kIdleTimeout, 200, kIdleTimeout, false},
      {"/fault/truncate=10/items/a.bin", HttpEnd::kIncomplete, 200, fmt::format(kIncomplete, 10, kItemBytes), false},
      {"/fault/huge=20000000", HttpEnd::kError, 200,
       fmt::format(kError, fmt::format(kBodyTooLarge, HttpClient::kMaxBodyBytes)), false},
      {"/fault/reset/items/a.bin", HttpEnd::kNoResponse, 0, Head(kNoResponse), false},
      {"/items/missing.bin", HttpEnd::kFinished, 404, "", false},
      {"/items/%2e%2e/secret.txt", HttpEnd::kFinished, 404, "", false},  // climbs out of the store
      {"/items/sub/%2e%2e/%2e%2e/secret.txt", HttpEnd::kFinished, 404, "", false},
      {"/items/link.txt", HttpEnd::kFinished, 404, "", false},  // a link that leads out
      {"/items/sub", HttpEnd::kFinished, 404, "", false},       // a folder
  };
  for (const auto& c : cases) {
    const HttpResult r = Get(c.path);
    EXPECT_EQ(r.end, c.end) << c.path << ": " << r.text;
    EXPECT_EQ(r.status, c.status) << c.path;
    // A row that gives just the head of kError or kNoResponse leaves the detail after it open, so
    // only the start is compared. Rows with a fully formatted text, or an empty one, must match
    // exactly.
    if (c.text != Head(kError) && c.text != Head(kNoResponse)) {
      EXPECT_EQ(r.text, c.text) << c.path;
    } else {
      EXPECT_THAT(r.text, StartsWith(c.text)) << c.path;
    }
    if (c.body_is_item) {
      EXPECT_TRUE(r.body == item) << c.path << ": " << r.body.size() << " bytes";
    }
  }
  EXPECT_EQ(Get("/items/sub/b.txt").body, "inner");
  EXPECT_EQ(nlohmann::json::parse(Get("/fault/code=500/items/a.bin").body)["code"], 500);
  EXPECT_FALSE(nlohmann::json::accept(Get("/fault/notjson/items/a.bin").body));
  // Without a declared length the client reports -1, although the whole body arrived.
  EXPECT_EQ(Get("/fault/nolength/items/a.bin").length, -1);
}

TEST_F(HttpClientTest, RefusedAndOtherSchemesGetNoFurther) {
  // A port nobody listens on: bound, then closed.
  sockaddr_in address{};
  close(BoundLoopbackSocket(address));

  const HttpResult refused = Fetch(HttpRequest::Get(fmt::format("http://127.0.0.1:{}/items/a.bin", ntohs(address.sin_port))));
  EXPECT_EQ(refused.end, HttpEnd::kNoResponse);
  EXPECT_THAT(refused.text, StartsWith(Head(kNoResponse)));
  // These end as kError, whereas the refused connection above ends as kNoResponse: a scheme the
  // client will not fetch is told apart from a server that does not answer.
  for (const char* url : {"ftp://127.0.0.1/a.bin", "file:///etc/hostname", "gopher://127.0.0.1/"}) {
    const HttpResult r = Fetch(HttpRequest::Get(url));
    EXPECT_EQ(r.end, HttpEnd::kError) << url;
    EXPECT_THAT(r.text, StartsWith(Head(kError))) << url;
  }
}

TEST_F(HttpClientTest, ConnectTimesOutAgainstAFullBacklog) {
  // With its backlog full, the listener leaves a new connection hanging instead of refusing it, so
  // only the connect time-out can end the attempt.
  const FullBacklogListener listener;
  const auto start = std::chrono::steady_clock::now();
  const HttpResult r = Fetch(HttpRequest::Get(fmt::format("http://127.0.0.1:{}/items/a.bin", listener.port())));
  EXPECT_EQ(r.end, HttpEnd::kConnectTimeout) << r.text;
  EXPECT_EQ(r.text, kConnectTimeout);
  // The lower bound shows that the client really waited; 50 ms of slack for timers makes it 350
  // ms.
  EXPECT_GE(std::chrono::steady_clock::now() - start, kShortConnect - std::chrono::milliseconds(50));
}

TEST_F(HttpClientTest, HugeDownloadStreamsToItsFileInFlatMemory) {
  constexpr std::int64_t kHuge = 67108864;
  // The download is 64 MiB and the allowed growth 16 MiB, so a client that gathered the whole body
  // in memory would exceed the bound four times over.
  constexpr std::int64_t kMaxGrowth = std::int64_t{16} << 20;
  const auto file = dir_ / "huge.part";
  const std::int64_t before = ResidentBytes();
  std::int64_t peak = before, last = 0, reports = 0;
  bool monotonic = true, length_known = true;
  std::optional<HttpResult> result;
  client_->Send(
      HttpRequest::Download(server_->root() + "/fault/huge=" + std::to_string(kHuge), file), {},
      [&](const HttpResult& r) { result = r; },
      [&](std::int64_t received, std::int64_t length) {
        monotonic = monotonic && received >= last;
        length_known = length_known && length == kHuge;
        last = received;
        ++reports;
        // Memory is sampled while data is arriving, because a buffer freed at the end would not
        // show in a single reading afterwards.
        peak = std::max(peak, ResidentBytes());
      });
  ASSERT_TRUE(FramesUntil([&] { return result.has_value(); }));
  ASSERT_TRUE(result->ok()) << result->text;
  EXPECT_TRUE(result->body.empty());
  EXPECT_EQ(result->received, kHuge);
  EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(file)), kHuge);
  RecordProperty("resident_growth_bytes", std::to_string(peak - before));
  if (!kSanitized) {
    EXPECT_LT(peak - before, kMaxGrowth) << "resident memory grew while streaming";
  }
  EXPECT_GT(reports, 0);
  EXPECT_LE(last, kHuge);
  EXPECT_TRUE(monotonic);
  EXPECT_TRUE(length_known);
  std::ifstream in(file, std::ios::binary);
  // The first and last bytes, both sides of a 4096-byte boundary and an uneven place past the
  // middle: a lost, doubled or misplaced chunk would shift the later ones.
  for (std::int64_t at : {std::int64_t{0}, std::int64_t{4095}, std::int64_t{4096}, kHuge / 2 + 13, kHuge - 1}) {
    in.seekg(at);
    EXPECT_EQ(in.get(), catalogue::HugeByte(static_cast<std::uint64_t>(at))) << at;
  }
}

TEST_F(HttpClientTest, StreamedFailuresLeaveNoFile) {
  const struct {
    std::string path;
    HttpEnd end;
  } cases[] = {
      {"/fault/truncate=100/items/a.bin", HttpEnd::kIncomplete},
      {"/fault/stall=100/items/a.bin", HttpEnd::kIdleTimeout},
      {"/fault/status=404/items/a.bin", HttpEnd::kFinished},
      {"/fault/reset/items/a.bin", HttpEnd::kNoResponse},
  };
  for (const auto& c : cases) {
    const auto file = dir_ / "item.part";
    // Content from an earlier attempt makes the check stricter: a failed download must remove what
    // was there before, not just what it wrote itself.
    std::ofstream(file) << "an old partial download";
    const HttpResult r = Fetch(HttpRequest::Download(server_->root() + c.path, file));
    EXPECT_EQ(r.end, c.end) << c.path << ": " << r.text;
    // The 404 case finishes as an exchange and still is not ok(), so callers cannot take kFinished
    // alone for success.
    EXPECT_FALSE(r.ok()) << c.path;
    EXPECT_FALSE(std::filesystem::exists(file)) << c.path;
  }
  // The error page comes back in memory, never in the file.
  const HttpResult missing = Fetch(HttpRequest::Download(server_->root() + "/fault/status=404/items/a.bin", dir_ / "x.part"));
  EXPECT_EQ(missing.body, "fault status 404");
  // A good one replaces what the file held.
  const auto file = dir_ / "good.part";
  // The old content is twice as long as the item, so a file overwritten without being truncated
  // would keep a tail of x and fail the comparison.
  std::ofstream(file) << std::string(kItemBytes * 2, 'x');
  ASSERT_TRUE(Fetch(HttpRequest::Download(server_->root() + "/items/a.bin", file)).ok());
  EXPECT_TRUE(ReadFile(file) == ItemBytes());
}

TEST_F(HttpClientTest, HttpsTrustsOnlyTheGivenCertificate) {
  if (std::system("openssl version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl program";
  // The certificate is self-signed, so the same file can serve as the client's trusted root. The
  // alternative name carries the IP address because the URL names the host by address.
  auto make_cert = [&](const std::string& name) {
    const std::string command = fmt::format(
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 "
        "-keyout '{0}.key' -out '{0}.pem' > /dev/null 2>&1",
        (dir_ / name).string());
    ASSERT_EQ(std::system(command.c_str()), 0);
  };
  make_cert("server");
  make_cert("stranger");
  catalogue::ServerOptions options = catalogue::ServerOptions::Serving(dir_ / "store");
  options.cert_file = dir_ / "server.pem";
  options.key_file = dir_ / "server.key";
  catalogue::CatalogueServer secure(options);
  ASSERT_THAT(secure.root(), StartsWith("https://127.0.0.1:"));
  const std::string url = secure.root() + "/items/a.bin";

  auto trusting = MakeClient(dir_ / "server.pem");
  const HttpResult good = Fetch(HttpRequest::Get(url), trusting.get());
  ASSERT_TRUE(good.ok()) << good.text;
  EXPECT_TRUE(good.body == ItemBytes());
  // The redirects stay on the https server, so the given certificate has to hold for the followed
  // requests as well.
  EXPECT_TRUE(Fetch(HttpRequest::Get(secure.root() + "/fault/redirect=2/items/a.bin"), trusting.get()).ok());

  // First a well-formed certificate that has nothing to do with this server, then no certificate
  // file at all; both have to fail before any body is delivered.
  for (const char* ca : {"stranger.pem", ""}) {
    auto wrong = MakeClient(*ca ? dir_ / ca : std::filesystem::path());
    const HttpResult r = Fetch(HttpRequest::Get(url), wrong.get());
    EXPECT_EQ(r.end, HttpEnd::kError) << ca;
    EXPECT_THAT(r.text, StartsWith(Head(kError))) << ca;
    EXPECT_TRUE(r.body.empty());
  }
}

TEST_F(HttpClientTest, FormFieldsReachTheServerInOrderWithRepeats) {
  server_->AddRoute("/echo/", [](const catalogue::Asked& asked) {
    catalogue::Answer answer;
    answer.type = "text/plain";
    // `rest` is what follows the route's prefix, so /echo/profile is answered with "POST profile".
    answer.body = asked.method + " " + asked.rest;
    return answer;
  });
  // The values hold characters that form encoding must escape (space, &, =, + and non-ASCII text),
  // beside a repeated name and an empty value. Comparing the whole list below also catches a
  // changed order or a dropped repeat.
  const catalogue::Fields fields = {
      {"name", "Ann & Bo"}, {"sex", "1"}, {"age", "20"}, {"sex", "2"}, {"note", "a=b+c 名字"}, {"empty", ""}};
  const HttpResult r = Fetch(HttpRequest::Post(server_->root() + "/echo/profile", fields));
  ASSERT_TRUE(r.ok()) << r.text;
  EXPECT_EQ(r.body, "POST profile");
  const auto log = server_->log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].method, "POST");
  EXPECT_EQ(log[0].path, "/echo/profile");
  EXPECT_EQ(log[0].fields, fields);
  EXPECT_EQ(log[0].status, 200);
  EXPECT_EQ(log[0].bytes, r.body.size());
}

TEST_F(HttpClientTest, OneAfterAnotherShareAConnection) {
  ASSERT_TRUE(Get("/items/a.bin").ok());
  ASSERT_TRUE(Get("/fault/redirect=2/items/sub/b.txt").ok());
  ASSERT_TRUE(Fetch(HttpRequest::Download(server_->root() + "/items/a.bin", dir_ / "c.part")).ok());
  const auto log = server_->log();
  // Each redirect hop is a logged request of its own: 1 for the first item, 3 for two redirects
  // and their target, 1 for the download.
  ASSERT_EQ(log.size(), 5u);
  // The peer port is the client's end of the connection, so equal ports show that the connection
  // was reused, across redirects and the download too.
  for (const auto& r : log) EXPECT_EQ(r.peer_port, log[0].peer_port) << r.path;
}

TEST_F(HttpClientTest, OverlappingRequestsAnswerOnceEach) {
  constexpr int kRequests = 10;
  std::map<HttpClient::Id, int> calls;
  std::map<HttpClient::Id, HttpResult> results;
  for (int i = 0; i < kRequests; ++i) {
    // Every second answer is held back, so answers can come in another order than the requests
    // were sent.
    const std::string path = i % 2 ? "/fault/slow=200/items/a.bin" : "/items/a.bin";
    // The callback needs the id that Send returns only after taking the callback. Both share this
    // holder, which is filled before any frame runs.
    const auto id = std::make_shared<HttpClient::Id>();
    *id = client_->Send(HttpRequest::Get(server_->root() + path), {}, [&, id](const HttpResult& r) {
      ++calls[*id];
      results[*id] = r;
    });
  }
  ASSERT_TRUE(FramesUntil([&] { return client_->pending() == 0; }));
  // Extra frames after the last transfer let a repeated callback show up in the counts.
  for (int i = 0; i < 10; ++i) engine_->Frame(1.0 / 60.0);
  ASSERT_EQ(calls.size(), static_cast<std::size_t>(kRequests));
  for (const auto& [id, count] : calls) {
    EXPECT_EQ(count, 1) << id;
    EXPECT_TRUE(results[id].ok() && results[id].body == ItemBytes()) << id << ": " << results[id].text;
  }
  EXPECT_EQ(server_->log().size(), static_cast<std::size_t>(kRequests));
}

TEST_F(HttpClientTest, AbortedOrOwnerlessTransfersLeaveNothing) {
  const std::string stalled = server_->root() + "/fault/stall=100/items/a.bin";
  {
    // Aborted once bytes flow: called back once, file gone.
    const auto file = dir_ / "aborted.part";
    std::optional<HttpResult> result;
    bool flowing = false;
    const auto id = client_->Send(
        HttpRequest::Download(stalled, file), {}, [&](const HttpResult& r) { result = r; },
        [&](std::int64_t received, std::int64_t) { flowing = received > 0; });
    // Waits for the first bytes so that the abort hits a transfer under way. The server then
    // stalls, so the download cannot complete first.
    ASSERT_TRUE(FramesUntil([&] { return flowing; }));
    client_->Abort(id);
    ASSERT_TRUE(FramesUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->end, HttpEnd::kAborted);
    EXPECT_EQ(result->text, kAborted);
    EXPECT_FALSE(std::filesystem::exists(file));
    client_->Abort(id);  // ended: ignored
  }
  // One transfer stalls after some bytes, the other is answered late, so the owner's loss is tried
  // against both.
  for (const std::string& url : {stalled, server_->root() + "/fault/slow=100/items/a.bin"}) {
    // Its owner destroyed before the answer: never called, no file kept.
    const auto file = dir_ / "ownerless.part";
    auto owner = std::make_unique<Owner>();
    bool called = false;
    bool flowing = false;
    client_->Send(
        HttpRequest::Download(url, file), engine::Ref<engine::Tracked>(owner.get()), [&](const HttpResult&) { called = true; },
        [&](std::int64_t, std::int64_t) { flowing = true; });
    // The owner goes before any frame has run, so neither the completion nor the progress callback
    // may be called. With no callback to wait for, the loop below watches pending() instead.
    owner.reset();
    ASSERT_TRUE(FramesUntil([&] { return client_->pending() == 0; })) << url;
    EXPECT_FALSE(called) << url;
    EXPECT_FALSE(flowing) << url;
    EXPECT_FALSE(std::filesystem::exists(file)) << url;
  }
}

TEST_F(HttpClientTest, StoppingTheEngineMidDownloadLeavesNoFile) {
  const auto temp = dir_ / "persistent" / "temp";
  std::filesystem::create_directories(temp);
  bool flowing = false, called = false;
  // The transfers go through the client that Current() returns, so FramesUntil below is given that
  // client instead of falling back to client_.
  HttpClient& client = HttpClient::Current();
  client.Send(
      HttpRequest::Download(server_->root() + "/fault/stall=5000/huge=1000000", temp / "a.part"), {},
      [&](const HttpResult&) { called = true; }, [&](std::int64_t, std::int64_t) { flowing = true; });
  // When the engine stops, this transfer is still waiting for its answer while the first has
  // already received bytes. The empty folder at the end covers both.
  client.Send(HttpRequest::Download(server_->root() + "/fault/slow=5000/items/a.bin", temp / "b.part"), {},
              [&](const HttpResult&) { called = true; });
  ASSERT_TRUE(FramesUntil([&] { return flowing; }, &client));
  client_.reset();
  engine_.reset();
  // Stopping drops the transfers silently: the callbacks do not even report an abort.
  EXPECT_FALSE(called);
  EXPECT_TRUE(std::filesystem::is_empty(temp));
}

TEST_F(HttpClientTest, TimeOutsComeFromTheSettings) {
  // The rows cover missing settings, a number, a number written as a string, and values that
  // cannot be used. A negative or non-numeric time-out falls back to the default of 20 s for
  // connecting or 60 s for idling, and 1.5 becomes 1500 ms.
  const struct {
    nlohmann::json extra;
    std::chrono::milliseconds connect, idle;
  } cases[] = {
      {nlohmann::json::object(), std::chrono::seconds(20), std::chrono::seconds(60)},
      {{{"http_connect_timeout", 1.5}, {"http_idle_timeout", "2"}, {"http_ca_file", "roots.pem"}},
       std::chrono::milliseconds(1500), std::chrono::seconds(2)},
      {{{"http_connect_timeout", -1}, {"http_idle_timeout", "soon"}}, std::chrono::seconds(20),
       std::chrono::seconds(60)},
  };
  // The fixture's client and engine are taken down first, since each row starts an engine of its
  // own and reads the options through Current().
  client_.reset();
  engine_.reset();
  for (const auto& c : cases) {
    engine::EngineSettings settings;
    // Going through text turns the table's nlohmann::json into the engine's own Json type without
    // relying on the two being the same.
    settings.extra = std::make_shared<const engine::Json>(engine::Json::parse(c.extra.dump()));
    engine::Engine engine(settings);
    const auto options = HttpClient::Current().options();
    EXPECT_EQ(options.connect_timeout, c.connect) << c.extra;
    EXPECT_EQ(options.idle_timeout, c.idle) << c.extra;
    EXPECT_EQ(options.ca_file, c.extra.value("http_ca_file", "")) << c.extra;
  }
}

}  // namespace
