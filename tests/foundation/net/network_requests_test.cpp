// API requests: what reaches the server, and that every request's caller
// hears back exactly once, whatever the server or the network does.


#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/net/net_texts.h"
#include "foundation/net/help_net.h"
#include "foundation/net/net_texts.h"
#include "foundation/net/network_service.h"
#include "foundation/net/velnari_interface.h"
#include "foundation/resources/character_profile.h"
#include "network_fixture.h"
#include "support/loopback_sockets.h"

namespace velnari_test {
namespace {

namespace NS = Velnari::NetworkService;
using Velnari::VelnariInterface;
using ::testing::ElementsAre;
using ::testing::Pair;
using ::testing::StartsWith;

/// A text's fixed head, before its first placeholder.
std::string Head(const char* text) { return std::string(text).substr(0, std::string(text).find('{')); }

// The code is a number here, while the "text" route sends it as a string; both must count as
// success. The length also matters: the truncated case expects a report of 5 bytes out of this
// text's full size.
constexpr const char* kNumberReply = R"({"code":200,"data":{"kinds":["hair","eyes"]}})";

/// What one request's callbacks heard.
struct Heard {
  // Counted apart from the maps, because a second call would overwrite its map and leave no other
  // trace.
  int successes = 0;
  int failures = 0;
  NS::SuccessMap success;
  NS::FailureMap failure;
  int calls() const { return successes + failures; }
};

// Adds an "/api/" route whose last path part picks the envelope to send, so a test chooses the
// server's behaviour by URL alone. Post then turns the two callbacks into one Heard record that
// the tests can compare.
class RequestTest : public NetworkTest {
 protected:
  RequestTest() {
    server().AddRoute("/api/", [](const catalogue::Asked& asked) {
      catalogue::Answer answer;
      answer.type = "application/json";
      // The branches differ in one respect each: the code's type, a refusal with its message, an
      // array in place of the object, and a missing code. Other paths under the route succeed with
      // null data.
      if (asked.rest == "number") answer.body = kNumberReply;
      else if (asked.rest == "text") answer.body = R"({"code":"200","data":[1,2]})";
      else if (asked.rest == "refuse") answer.body = R"({"code":"501","err_msg":"no such kind"})";
      else if (asked.rest == "array") answer.body = R"([{"code":200}])";
      else if (asked.rest == "nocode") answer.body = R"({"data":{}})";
      else answer.body = R"({"code":200,"data":null})";
      return answer;
    });
  }

  /// Sends one request and runs frames until it is answered, then a few more.
  Heard Post(const std::string& url, const std::optional<NS::Fields>& fields = NS::Fields{}) {
    // Held by both callbacks as well, so an answer that comes after Post has given up still has
    // somewhere to go.
    auto heard = std::make_shared<Heard>();
    NS::PostHttpRequest(
        url, fields,
        [heard](const NS::SuccessMap& m) {
          ++heard->successes;
          heard->success = m;
        },
        [heard](const NS::FailureMap& m) {
          ++heard->failures;
          heard->failure = m;
        });
    // An EXPECT, since an ASSERT cannot be used in a function that returns a value. On a time-out
    // the caller gets a record with no calls.
    EXPECT_TRUE(Settle([&] { return heard->calls() > 0; })) << url;
    return *heard;
  }
};

TEST_F(RequestTest, FieldsGoOutInOrderWithThePublicOnesLast) {
  // Set before the request, because the public "sex" field follows the profile at that moment:
  // female goes out as "2", and male, set below, as "1".
  Velnari::Resources::CharacterProfile::instance().sex = Velnari::Resources::Sex::female;
  // The caller's own "sex" is sent beside the public one, so the log holds the name twice, first
  // "1" and then "2". The second value checks that non-ASCII text and an ampersand survive the
  // form encoding.
  const Heard heard = Post(VelnariInterface::GET_BODY_TYPE_LIST_INFO, NS::Fields{{"sex", "1"}, {"type", "名字 & co"}});
  EXPECT_EQ(heard.successes, 1);
  Velnari::Resources::CharacterProfile::instance().sex = Velnari::Resources::Sex::male;
  Post(Url("/api/number"), NS::Fields{{"res_name", "a"}});  // a full URL is used as it is
  Post(Url("/api/number"), std::nullopt);                    // no map: no fields at all

  const auto log = server().log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].method, "POST");
  EXPECT_EQ(log[0].path, "/api/v1/get_body_type_list_info");
  EXPECT_EQ(log[0].fields, (catalogue::Fields{{"sex", "1"}, {"type", "名字 & co"}, {"app_version", "1.0"},
                                              {"channel", "android"}, {"sex", "2"}}));
  EXPECT_EQ(log[1].path, "/api/number");
  EXPECT_EQ(log[1].fields,
            (catalogue::Fields{{"res_name", "a"}, {"app_version", "1.0"}, {"channel", "android"}, {"sex", "1"}}));
  EXPECT_TRUE(log[2].fields.empty());
  EXPECT_TRUE(Logged("Key = type, Value = 名字 & co"));
  EXPECT_TRUE(Logged("请求URL==" + server().root() + "/api/v1/get_body_type_list_info"));
  // The fields and the URL are logged, but the app key must not appear among them.
  EXPECT_FALSE(Logged(kTestAppKey));
}

TEST_F(RequestTest, EveryOutcomeCallsOneCallbackOnce) {
  // A port nobody listens on: bound, then closed.
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero, which lets the system pick a free one at bind; getsockname then reads
  // back which one it was.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), size), 0);
  ASSERT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&address), &size), 0);
  close(s);
  const std::string refused = fmt::format("http://127.0.0.1:{}/api/number", ntohs(address.sin_port));

  // A bare name such as "number" is joined to the base URL, while the fault cases give full URLs.
  // The texts come from three sources: the envelope's own message, the service's texts and the
  // HTTP engine's texts.
  const struct {
    std::string url;
    bool success;
    std::string text;  // the failure text, exact, or its head when it ends in "…"
  } cases[] = {
      {"number", true, ""},
      {"text", true, ""},
      {Url("/fault/slow=100/redirect=2/api/number"), true, ""},
      {"refuse", false, "no such kind"},
      {Url("/fault/code=500/api/number"), false, "fault code 500"},
      {Url("/fault/notjson/api/number"), false, Head(NS::NetText::kNotEnvelope) + "…"},
      {"array", false, Head(NS::NetText::kNotEnvelope) + "…"},
      {"nocode", false, Head(NS::NetText::kNotEnvelope) + "…"},
      {Url("/fault/status=404/api/number"), false, "fault status 404"},
      {Url("/fault/status=500/api/number"), false, "fault status 500"},
      {Url("/fault/reset/api/number"), false, Head(engine::NetTexts::kNoResponse) + "…"},
      {refused, false, Head(engine::NetTexts::kNoResponse) + "…"},
      {Url("/fault/stall=5/api/number"), false, engine::NetTexts::kIdleTimeout},
      {Url("/fault/truncate=5/api/number"), false, fmt::format(engine::NetTexts::kIncomplete, 5, std::string(kNumberReply).size())},
      {Url("/fault/redirect-loop/api/number"), false, Head(engine::NetTexts::kError) + "…"},
  };
  for (const auto& c : cases) {
    const Heard heard = Post(c.url);
    EXPECT_EQ(heard.calls(), 1) << c.url;
    if (c.success) {
      // The conditional keeps at() off an empty failure map, where it would throw while the
      // message is being built.
      EXPECT_EQ(heard.successes, 1) << c.url << ": " << (heard.failures ? heard.failure.at(VelnariInterface::ERRORMESSAGE) : "");
      EXPECT_EQ(heard.success.size(), 1u) << c.url;
      EXPECT_TRUE(heard.success.contains(VelnariInterface::REQUESTRS)) << c.url;
      continue;
    }
    // These two stop the test, because at() below throws when the message is missing.
    ASSERT_EQ(heard.failures, 1) << c.url;
    ASSERT_EQ(heard.failure.size(), 1u) << c.url;
    const std::string& text = heard.failure.at(VelnariInterface::ERRORMESSAGE);
    if (c.text.ends_with("…")) {
      // The ellipsis takes three bytes in UTF-8, so its size is measured and not taken as one.
      EXPECT_THAT(text, StartsWith(c.text.substr(0, c.text.size() - std::string("…").size()))) << c.url;
    } else {
      EXPECT_EQ(text, c.text) << c.url;
    }
  }
  // The callback gets the content of "data" alone, without the envelope around it, and an array is
  // passed on as readily as an object.
  EXPECT_EQ(Post("number").success.at(VelnariInterface::REQUESTRS), engine::Json::parse(R"({"kinds":["hair","eyes"]})"));
  EXPECT_EQ(Post("text").success.at(VelnariInterface::REQUESTRS), engine::Json::parse("[1,2]"));
}

TEST_F(RequestTest, AConnectionTimeOutFailsOnce) {
  // The listener must live until Post returns, as the request is aimed at its port. The text
  // expected is the one for connecting, not the idle time-out that a stalled answer gives.
  const FullBacklogListener listener;
  const Heard heard = Post(fmt::format("http://127.0.0.1:{}/api/number", listener.port()));
  EXPECT_EQ(heard.calls(), 1);
  EXPECT_EQ(heard.failure, (NS::FailureMap{{VelnariInterface::ERRORMESSAGE, engine::NetTexts::kConnectTimeout}}));
}

TEST_F(RequestTest, OfflineOrWithoutAServerRootFailsBeforeTheCallReturns) {
  const struct {
    const char* what;
    std::string url;
    std::string failure;
  } cases[] = {
      {"a path with no root", "v1/get_version_check", fmt::format(NS::NetText::kNoServer, "v1/get_version_check")},
      {"another scheme", "ftp://127.0.0.1/number", fmt::format(NS::NetText::kNoServer, "ftp://127.0.0.1/number")},
      {"offline", "number", "无网络，请检查网络连接！"},
  };
  // With no root the relative path cannot become a URL. The ftp address shows that having some
  // scheme is not enough to be used as it is.
  VelnariInterface::BaseURL() = "";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The offline case is known by the first character of its text. It gets a root again, so that
    // the missing network is the one reason left to fail. It comes last because the loop does not
    // go back online.
    if (c.failure.starts_with("无")) {
      Offline();
      VelnariInterface::BaseURL() = Url("/api/");
    }
    // Plain locals are enough for the callbacks here, since the answer is expected before the call
    // returns; the count is checked at once and again after ten frames.
    int calls = 0;
    NS::FailureMap failure;
    NS::PostHttpRequest(c.url, NS::Fields{}, [&](const NS::SuccessMap&) { ++calls; },
                        [&](const NS::FailureMap& m) {
                          ++calls;
                          failure = m;
                        });
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(failure, ElementsAre(Pair(VelnariInterface::ERRORMESSAGE, c.failure)));
    Frames(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(engine::HttpClient::Current().pending(), 0u) << "nothing went to the HTTP client";
    EXPECT_TRUE(server().log().empty());
  }
}

TEST_F(RequestTest, OverlappingRequestsAnswerOnceEach) {
  constexpr int kRequests = 10;
  // One slot for each request, so an answer that reaches the wrong caller shows as a 0 beside a 2,
  // which a single total would hide.
  std::vector<int> successes(kRequests), failures(kRequests);
  for (int i = 0; i < kRequests; ++i) {
    // Later ones answer first: each waits less than the one before.
    const std::string url = Url(fmt::format("/fault/slow={}/api/number", (kRequests - i) * 30));
    NS::PostHttpRequest(url, NS::Fields{{"i", std::to_string(i)}}, [&successes, i](const NS::SuccessMap&) { ++successes[i]; },
                        [&failures, i](const NS::FailureMap&) { ++failures[i]; });
  }
  // Only slots equal to 1 are counted, so a request answered twice does not pass for a finished
  // one.
  ASSERT_TRUE(Settle([&] { return std::count(successes.begin(), successes.end(), 1) == kRequests; }));
  EXPECT_EQ(successes, std::vector<int>(kRequests, 1));
  EXPECT_EQ(failures, std::vector<int>(kRequests, 0));
  EXPECT_EQ(server().log().size(), static_cast<std::size_t>(kRequests));
}

TEST_F(RequestTest, ADestroyedOwnerHearsNothing) {
  auto& owner = engine::Object::Create("panel");
  int calls = 0;
  // The owner goes in as the last argument and ties both callbacks to the panel's life.
  NS::PostHttpRequest(
      Url("/fault/slow=200/api/number"), NS::Fields{}, [&](const NS::SuccessMap&) { ++calls; },
      [&](const NS::FailureMap&) { ++calls; }, NS::Owner(&owner));
  // One frame gets the request going; the 200 ms delay leaves it unanswered when the panel is
  // destroyed.
  Frames(1);
  engine().DestroyImmediate(owner);
  Settle([] { return true; });
  EXPECT_EQ(calls, 0);
}

TEST_F(RequestTest, TheHostsRootGetsAFinalSlash) {
  EXPECT_EQ(VelnariInterface::BaseURL(), server().root() + "/api/");  // from the settings, slash added
  for (const auto& [given, expected] : {std::pair{"https://api.example/v2", "https://api.example/v2/"},
                                        std::pair{"https://api.example/v3/", "https://api.example/v3/"}}) {
    // Changing the host's answer does nothing by itself; GetRootUrl has to run again to take it
    // into BaseURL.
    vhp_set_answer("_getRootUrl", nullptr, given);
    Velnari::Help::GetRootUrl();
    EXPECT_EQ(VelnariInterface::BaseURL(), expected);
    EXPECT_EQ(NS::getRequestUrl("v1/get_version_check"), std::string(expected) + "v1/get_version_check");
    EXPECT_TRUE(Logged(std::string("BaseURL==") + expected));
  }
  EXPECT_EQ(NS::getRequestUrl("https://other.example/x"), "https://other.example/x");
  vhp_set_answer("_getRootUrl", nullptr, "");
  Velnari::Help::GetRootUrl();  // an empty answer changes nothing
  // The v3 root from the loop's last turn still stands.
  EXPECT_EQ(VelnariInterface::BaseURL(), "https://api.example/v3/");
}

}  // namespace
}  // namespace velnari_test
