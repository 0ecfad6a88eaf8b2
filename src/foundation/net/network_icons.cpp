/*
 * Fills a caller's texture with an icon, from a cache file if it decodes and from the network
 * otherwise. ImageDownLoad tries the cache, then sends a request whose completion is
 * ImageDownloaded; both routes decode into a separate texture first and copy with TakeImage, so a
 * bad image leaves the caller's texture untouched. Each outcome reaches the callback as a single
 * key and value through Answer.
 */
#include <fmt/format.h>

#include "engine/assets/texture.h"
#include "engine/core/outside_text.h"
#include "engine/net/http_client.h"
#include "engine/storage/atomic_file.h"
#include "foundation/framework/log.h"
#include "foundation/net/net_internal.h"
#include "foundation/net/net_texts.h"
#include "foundation/net/network_service.h"
#include "foundation/net/velnari_interface.h"
#include "foundation/util/file_utility.h"
#include "foundation/util/help.h"

namespace Velnari::NetworkService {
namespace {

namespace Log = DIradi::Log;

constexpr const char* kLoaded = "1";

/// Moves a decoded texture's pixels and reduced copies into `into`.
void TakeImage(engine::Texture& into, engine::Texture& decoded) {
  std::vector<engine::MipLevel> levels = decoded.mipLevels();
  into.SetPixels(decoded.width(), decoded.height(), decoded.pixels());
  if (!levels.empty()) into.SetMipLevels(std::move(levels));
}

void Answer(const IconResult& callback, const char* key, const char* value) {
  if (callback) callback({{key, value}});
}

std::string HttpOnly(std::string url) {
  for (std::size_t at = url.find("https"); at != std::string::npos; at = url.find("https", at + 4)) url.erase(at + 4, 1);
  return url;
}

}  // namespace

std::string IconCacheFile(const std::string& requestUrl, const std::string& saveImgPath) {
  if (saveImgPath.empty()) return "";
  // The full URL is hashed, so a path and the same address written out with the server root find
  // the same file.
  return saveImgPath + "/" + Help::StringToHashCode(HttpOnly(getRequestUrl(requestUrl)));
}

bool LoadExistsImageWithPath(const std::string& ImageSavePath, engine::Texture& texture) {
  const std::shared_ptr<engine::Texture> decoded = Help::LoadExistsImageWithPath(ImageSavePath);
  if (!decoded) return false;
  TakeImage(texture, *decoded);
  return true;
}

void ImageDownLoad(const std::string& requestUrl, const std::optional<Fields>& /*requestDic*/,
                   IconResult CallBackImageDownLoadResult, std::shared_ptr<engine::Texture> currTexture,
                   const std::string& saveImgPath, Owner owner) {
  IconRequest request{getRequestUrl(requestUrl), IconCacheFile(requestUrl, saveImgPath), currTexture,
                      std::move(CallBackImageDownLoadResult)};
  // The cache comes before the reachability test, so a stored icon still loads offline.
  if (!request.cacheFile.empty() && Utils::FileUtility::Exists(request.cacheFile)) {
    // Without a texture to fill, the file is still decoded into this one, so a damaged file is
    // noticed either way.
    engine::Texture scratch("icon", 0, 0);
    if (LoadExistsImageWithPath(request.cacheFile, currTexture ? *currTexture : scratch)) {
      Answer(request.callback, VelnariInterface::REQUESTRS, kLoaded);
      return;
    }
    // A damaged cache file would fail every time: it goes, and the icon
    // is fetched again.
    Log::Warning(NetText::kIconBadCache, request.cacheFile);
    Utils::FileUtility::DeleteFile(request.cacheFile);
  }
  if (!Help::checkNetworkReachability()) {
    Answer(request.callback, VelnariInterface::ERRORMESSAGE, NetText::kIconNoNetwork);
    return;
  }
  // Built before the lambda below takes `request`, whose URL would be moved away by then.
  auto http = engine::HttpRequest::Get(request.url);
  engine::HttpClient::Current().Send(std::move(http), owner, [request = std::move(request)](const engine::HttpResult& r) {
    ImageDownloaded(request, r);
  });
}

void ImageDownloaded(const IconRequest& request, const engine::HttpResult& response) {
  if (response.end != engine::HttpEnd::kFinished) {
    Log::Error(response.text);
    Answer(request.callback, Help::RESULT, NetText::kIconFailed);
    return;
  }
  if (!response.ok()) {
    Log::Warning(detail::ServerErrorText(response.status, response.body));
    Answer(request.callback, Help::RESULT, NetText::kIconFailed);
    return;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(response.body.data());
  const std::shared_ptr<engine::Texture> decoded = Help::CreateTexture(0, 0, {bytes ? bytes : reinterpret_cast<const std::uint8_t*>(""), response.body.size()});
  if (!decoded) {
    Answer(request.callback, Help::RESULT, NetText::kIconFailed);
    return;
  }
  // A texture released in the meantime is skipped, but the body is still cached and reported as
  // loaded, so the next request for it can skip the network.
  if (const auto texture = request.texture.lock()) TakeImage(*texture, *decoded);
  if (!request.cacheFile.empty()) {
    std::string why;
    // The body is stored as received, and later loads decode it again. A failed write only logs:
    // the icon itself has loaded, and the next request simply downloads it again.
    if (engine::WriteFileAtomically(request.cacheFile, response.body, &why)) Log::Debug(NetText::kIconCached, request.cacheFile);
    else Log::Warning(NetText::kIconNotSaved, request.cacheFile, why);
  }
  Answer(request.callback, VelnariInterface::REQUESTRS, kLoaded);
}

}  // namespace Velnari::NetworkService
