/*
 * Sends the stored resource version to the server and turns the answer into a preference text.
 * Start posts the request, and exactly one plain member of a successful answer reaches the
 * preferences, through GetNewRsVersion. RequestFail only logs, so a failure leaves the preferences
 * untouched.
 */
#include "foundation/net/version_check.h"

#include "engine/core/outside_text.h"
#include "engine/storage/preferences.h"
#include "foundation/framework/log.h"
#include "foundation/net/help_net.h"
#include "foundation/net/net_texts.h"
#include "foundation/net/velnari_interface.h"
#include "foundation/util/plain_file_name.h"

namespace Velnari {
namespace {

namespace Log = DIradi::Log;
namespace T = NetworkService::NetText;

}  // namespace

void VersionCheck::Start() {
  // The root is settled first, because the request URL checked below depends on it.
  Help::GetRootUrl();
  const std::string version = engine::Prefs().GetString(kResVersionKey, kNoVersion);
  Log::Debug(T::kVersionAsked, version);
  if (!Help::IsWebUrl(NetworkService::getRequestUrl(VelnariInterface::GET_VERSION_CHECK))) {
    // A deployment without a server (a preview, a test) has nothing to check.
    Log::Debug(T::kVersionNoServer);
    return;
  }
  NetworkService::PostHttpRequest(
      VelnariInterface::GET_VERSION_CHECK, NetworkService::Fields{{kResVersionKey, version}},
      [this](const NetworkService::SuccessMap& result) { GetNewRsVersion(result); },
      [this](const NetworkService::FailureMap& failure) { RequestFail(failure); }, engine::Ref<engine::Tracked>(this));
}

void VersionCheck::GetNewRsVersion(const NetworkService::SuccessMap& result) {
  const auto found = result.find(VelnariInterface::REQUESTRS);
  // A missing or null result is dropped without a log line; data of a wrong shape gets a warning
  // below.
  if (found == result.end() || found->second.is_null()) return;
  const engine::Json& data = found->second;
  if (!data.is_object()) {
    Log::Warning(T::kVersionNotObject, engine::Echo(data.dump()));
    return;
  }
  const auto member = data.find(VelnariInterface::ISCHANGE);
  // The catalogue reads the stored text as a flag: only a plain value can be one.
  if (member == data.end() || member->is_structured() || member->is_null()) {
    Log::Warning(T::kVersionNoChange, engine::Echo(data.dump()));
    return;
  }
  // Text is taken as it is, because dump() would wrap it in quotes. The member "1" is stored as 1,
  // the number 1 also as 1, and true as the text true.
  const std::string changed = member->is_string() ? member->get<std::string>() : member->dump();
  engine::Prefs().SetString(VelnariInterface::ISCHANGE, changed);
  Log::Debug(T::kVersionStored, changed);
}

void VersionCheck::RequestFail(const NetworkService::FailureMap& failure) {
  if (const auto why = NetworkService::FailureText(failure)) Log::Warning(T::kVersionFailed, *why);
  std::string whole;
  // Joins the whole map into one line for the debug log; a map with the single pair ErrorMessage
  // and timeout gives "ErrorMessage=timeout;".
  for (const auto& [key, value] : failure) whole += key + "=" + value + ";";
  Log::Debug(T::kVersionFailure, whole);
}

}  // namespace Velnari
