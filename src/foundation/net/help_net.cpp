#include "foundation/net/help_net.h"

#include <ctime>
#include <random>

#include <fmt/format.h>

extern "C" {
#include <libavutil/md5.h>
}

#include "engine/storage/preferences.h"
#include "foundation/framework/log.h"
#include "foundation/host/home_native.h"
#include "foundation/host/host_library.h"
#include "foundation/net/net_texts.h"
#include "foundation/net/velnari_interface.h"

namespace Velnari::Help {
namespace {

constexpr const char* kChannel = "android";
constexpr const char* kDeviceIdKey = "device_id";
constexpr int kMd5Bytes = 16;
constexpr int kDeviceIdBytes = 16;

std::string Hex(const std::uint8_t* bytes, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += fmt::format("{:02x}", bytes[i]);
  return text;
}

}  // namespace

void GetRootUrl() {
  std::optional<std::string> root;
  try {
    root = HomeNative::_getRootUrl();
  } catch (const HostFunctionMissing&) {
    root.reset();
  }
  if (root && !root->empty()) {
    if (!root->ends_with('/')) *root += '/';
    VelnariInterface::BaseURL() = *root;
  }
  DIradi::Log::Debug(NetworkService::NetText::kBaseUrl, VelnariInterface::BaseURL());
}

std::string GetChannelPlanfrom() { return kChannel; }

std::string GetclientVersion() { return VelnariInterface::APP_VESION; }

std::string GetCurrTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[sizeof "yyyyMMddHHmmss"];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return text;
}

std::string GetMD5(const std::string& msg) {
  std::uint8_t digest[kMd5Bytes];
  av_md5_sum(digest, reinterpret_cast<const std::uint8_t*>(msg.data()), msg.size());
  return Hex(digest, kMd5Bytes);
}

std::string GetDeviceID() {
  engine::Preferences& prefs = engine::Prefs();
  std::string id = prefs.GetString(kDeviceIdKey);
  if (!id.empty()) return id;
  std::random_device random;
  std::uint8_t bytes[kDeviceIdBytes];
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  id = Hex(bytes, kDeviceIdBytes);
  prefs.SetString(kDeviceIdKey, id);
  return id;
}

}  // namespace Velnari::Help
