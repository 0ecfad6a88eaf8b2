/*
 * Sends form POST requests and sorts each reply into success or failure. PostHttpRequest refuses
 * at once when offline or without a usable URL; otherwise it adds the fields and sends, and
 * OnRequestFinished judges the reply in three stages: the transfer, the HTTP status, then the
 * "code" inside the JSON envelope. A failure at any stage goes through Fail, so the caller finds
 * the reason under one key.
 */
#include <fmt/format.h>

#include "engine/core/outside_text.h"
#include "engine/net/http_client.h"
#include "foundation/framework/log.h"
#include "foundation/net/help_net.h"
#include "foundation/net/net_internal.h"
#include "foundation/net/net_texts.h"
#include "foundation/net/network_service.h"
#include "foundation/net/velnari_interface.h"
#include "foundation/resources/character_profile.h"
#include "foundation/util/help.h"
#include "foundation/util/plain_file_name.h"

namespace Velnari::NetworkService {
namespace {

namespace Log = DIradi::Log;

constexpr long kSuccessFirst = 200;
constexpr long kSuccessEnd = 300;
constexpr const char* kSuccessCode = "200";
constexpr const char* kErrorKey = "err_msg";
constexpr const char* kFemaleSex = "2";
constexpr const char* kMaleSex = "1";

void Fail(const Request& request, const std::string& why) {
  if (request.fail) request.fail({{VelnariInterface::ERRORMESSAGE, why}});
}

/// A JSON value's text: a string as it is, anything else as JSON.
std::string TextOf(const engine::Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

}  // namespace

std::optional<std::string> FailureText(const FailureMap& failure) {
  const auto why = failure.find(VelnariInterface::ERRORMESSAGE);
  if (why == failure.end()) return std::nullopt;
  return why->second;
}

std::string getRequestUrl(const std::string& url) {
  // The prefix test lets "https" through as well, and is case-sensitive: an address beginning with
  // "HTTP" would get the server root put in front.
  return url.starts_with("http") ? url : VelnariInterface::BaseURL() + url;
}

void addPublicParameter(Request& request) {
  const bool female = Resources::CharacterProfile::instance().sex == Resources::Sex::female;
  // Appended without looking for the same key among the caller's fields; if one is there, both go
  // out.
  request.fields.emplace_back("app_version", VelnariInterface::APP_VESION);
  request.fields.emplace_back("channel", Help::GetChannelPlanfrom());
  request.fields.emplace_back("sex", female ? kFemaleSex : kMaleSex);
}

Request& AddFieldToRequest(const std::optional<Fields>& requestDic, Request& request) {
  // No map differs from an empty one: an empty map still gets the public fields.
  if (!requestDic) return request;
  for (const auto& [key, value] : *requestDic) {
    Log::Debug(NetText::kField, key, value);
    request.fields.emplace_back(key, value);
  }
  addPublicParameter(request);
  return request;
}

void PostHttpRequest(const std::string& requestUrl, const std::optional<Fields>& requestDic, RequestSuccess requestSuccess,
                     RequestFail requestFail, Owner owner) {
  Request request{getRequestUrl(requestUrl), {}, std::move(requestSuccess), std::move(requestFail), std::move(owner)};
  if (!Help::checkNetworkReachability()) {
    Fail(request, NetText::kNoNetwork);
    return;
  }
  if (!Help::IsWebUrl(request.url)) {
    // Without a server root a path goes nowhere: it fails now, not after a
    // round through the HTTP client.
    const std::string why = fmt::format(NetText::kNoServer, request.url);
    Log::Warning(why);
    Fail(request, why);
    return;
  }
  Log::Debug(NetText::kRequestUrl, request.url);
  AddFieldToRequest(requestDic, request);
  auto http = engine::HttpRequest::Post(request.url, request.fields);
  // Copied beforehand because the call below moves `request` into the lambda, and the order in
  // which arguments are evaluated is not fixed: reading request.owner there could find it already
  // emptied.
  const Owner bound = request.owner;
  engine::HttpClient::Current().Send(std::move(http), bound,
                                     [request = std::move(request)](const engine::HttpResult& response) {
                                       OnRequestFinished(request, response);
                                     });
}

void OnRequestFinished(const Request& request, const engine::HttpResult& response) {
  if (response.end != engine::HttpEnd::kFinished) {
    Log::Error(response.text);
    Fail(request, response.text);
    return;
  }
  if (response.status < kSuccessFirst || response.status >= kSuccessEnd) {
    Log::Warning(detail::ServerErrorText(response.status, response.body));
    // The caller gets the server's raw body, while the formatted text with the status goes only to
    // the log.
    Fail(request, response.body);
    return;
  }
  // With exceptions turned off, malformed text gives a discarded value, which the next line tests,
  // instead of throwing out of the completion.
  const engine::Json reply = engine::Json::parse(response.body, nullptr, false);
  if (reply.is_discarded() || !reply.is_object() || !reply.contains("code")) {
    const std::string why = fmt::format(NetText::kNotEnvelope, engine::Echo(response.body));
    Log::Error(why);
    Fail(request, why);
    return;
  }
  Log::Debug(NetText::kReply, request.url, engine::Echo(response.body));
  // Compared as text, so a code sent as the number 200 and one sent as the string "200" both count
  // as success.
  if (TextOf(reply["code"]) == kSuccessCode) {
    // A reply without "data" is still a success; the callback then gets a JSON null.
    if (request.success) request.success({{VelnariInterface::REQUESTRS, reply.value("data", engine::Json())}});
    return;
  }
  // `reply` is const, so [] may only be used on a key that exists, hence the test first. Without a
  // message the caller gets an empty reason, but the key is still there.
  Fail(request, reply.contains(kErrorKey) ? TextOf(reply[kErrorKey]) : std::string());
}

std::string creatToken() {
  // Read once, because the time enters the hash twice and two readings could differ.
  const std::string time = Help::GetCurrTime();
  return Help::GetMD5(Help::GetMD5(VelnariInterface::APP_VESION) + time + Help::GetMD5(time) + VelnariInterface::APP_KEY());
}

}  // namespace Velnari::NetworkService
