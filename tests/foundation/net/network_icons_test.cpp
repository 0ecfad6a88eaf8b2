// Item icons: fetched once into the cache named by the URL's hash, loaded
// from it after; a body that does not decode is never kept.

#include <gmock/gmock.h>

#include "engine/assets/texture.h"
#include "foundation/net/net_texts.h"
#include "foundation/net/network_service.h"
#include "foundation/net/velnari_interface.h"
#include "foundation/util/help.h"
#include "network_fixture.h"
#include "support/images.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
namespace NS = Velnari::NetworkService;
using IconMap = std::map<std::string, std::string>;
using ::testing::ElementsAre;
using ::testing::Pair;

// Asks for icons through ImageDownLoad and checks three things together: the map the callback
// hears, the size of the texture handed in and the file left in the cache. The fixture puts one
// PNG into the server's store and keeps its bytes for comparison. Each download starts from a 1 x
// 1 texture, so a width of 16 means an image was loaded and a width of 1 means none was. The
// server's log tells a fetch from a cache hit, since a hit adds no entry.
constexpr int kIconSide = 16;

class IconTest : public NetworkTest {
 protected:
  IconTest() {
    // 16 x 8 pixels of 4 bytes each, 512 bytes in all; the unequal sides would show a swapped
    // width and height.
    Image icon{kIconSide, kIconSide / 2, std::vector<std::uint8_t>(kIconSide * kIconSide / 2 * 4, 200)};
    WritePng(dir() / "store" / "icon.png", icon);
    // The encoded bytes are kept, not the pixels, because the cache file must equal the served
    // file byte for byte.
    png_ = ReadFile(dir() / "store" / "icon.png");
  }

  /// Asks for an icon into a fresh 1 x 1 texture; runs frames until the
  /// answer. The answers heard, and the texture.
  std::pair<std::vector<IconMap>, std::shared_ptr<engine::Texture>> Icon(const std::string& url, bool wait = true) {
    auto texture = std::make_shared<engine::Texture>("cell", 1, 1, std::vector<std::uint8_t>(4, 0));
    // Shared with the callback, which may still run after this helper has returned when wait is
    // false.
    auto heard = std::make_shared<std::vector<IconMap>>();
    NS::ImageDownLoad(url, std::nullopt, [heard](const IconMap& m) { heard->push_back(m); }, texture, features().string());
    // Without the wait no frame runs here, so the returned list holds only answers given during
    // the call itself.
    if (wait) Settle([&] { return !heard->empty(); });
    return {*heard, texture};
  }
  std::string png_;
};

TEST_F(IconTest, HttpsAndHttpShareOneCacheFile) {
  const std::string f = features().string();
  // The file names differ as the schemes do, https_hair against http_hair, so equal results need
  // the replacement to reach the whole URL.
  EXPECT_EQ(NS::IconCacheFile("https://cdn.example/icons/https_hair.png", f),
            NS::IconCacheFile("http://cdn.example/icons/http_hair.png", f));
  EXPECT_EQ(NS::IconCacheFile("icons/a.png", f), NS::IconCacheFile(Velnari::VelnariInterface::BaseURL() + "icons/a.png", f));
  EXPECT_EQ(NS::IconCacheFile("icons/a.png", f), f + "/" + Velnari::Help::StringToHashCode(server().root() + "/api/icons/a.png"));
}

TEST_F(IconTest, FetchedOnceThenLoadedFromTheCache) {
  const std::string url = Url("/items/icon.png");
  const auto [first, texture] = Icon(url);
  EXPECT_THAT(first, ElementsAre(ElementsAre(Pair("ReqestResult", "1"))));
  EXPECT_EQ(texture->width(), kIconSide);
  EXPECT_EQ(texture->height(), kIconSide / 2);
  EXPECT_TRUE(ReadFile(NS::IconCacheFile(url, features().string())) == png_);
  EXPECT_EQ(server().log().size(), 1u);

  const auto [again, cached] = Icon(url, false);  // answered before the call returns
  EXPECT_THAT(again, ElementsAre(ElementsAre(Pair("ReqestResult", "1"))));
  EXPECT_EQ(cached->width(), kIconSide);
  Offline();
  EXPECT_THAT(Icon(url, false).first, ElementsAre(ElementsAre(Pair("ReqestResult", "1"))));
  // A late request would need frames to reach the server; the log must still hold only the first
  // fetch.
  Frames(10);
  EXPECT_EQ(server().log().size(), 1u);
}

TEST_F(IconTest, OfflineAndNotCached) {
  Offline();
  const auto [heard, texture] = Icon(Url("/items/icon.png"), false);
  EXPECT_THAT(heard, ElementsAre(ElementsAre(Pair("ErrorMessage", "无网络，请检查网络连接"))));
  EXPECT_EQ(texture->width(), 1);
  EXPECT_TRUE(server().log().empty());
}

TEST_F(IconTest, ABadBodyIsNeverKept) {
  for (const char* path : {"/fault/notjson/items/icon.png", "/fault/status=404/items/icon.png",
                           "/fault/truncate=40/items/icon.png", "/fault/reset/items/icon.png", "/items/a.bin"}) {
    const auto [heard, texture] = Icon(Url(path));
    EXPECT_THAT(heard, ElementsAre(ElementsAre(Pair("result", "图片下载失败")))) << path;
    EXPECT_EQ(texture->width(), 1) << path;
    EXPECT_FALSE(fs::exists(NS::IconCacheFile(Url(path), features().string()))) << path;
  }
  // A cache file that does not decode goes, and the icon is fetched again.
  const std::string url = Url("/items/icon.png");
  // Write takes a path below dir(), so the absolute cache path is made relative first.
  dir().Write(fs::relative(NS::IconCacheFile(url, features().string()), dir().path()).string(), "damaged");
  const auto [heard, texture] = Icon(url);
  EXPECT_THAT(heard, ElementsAre(ElementsAre(Pair("ReqestResult", "1"))));
  EXPECT_EQ(texture->width(), kIconSide);
  EXPECT_TRUE(ReadFile(NS::IconCacheFile(url, features().string())) == png_);
}

}  // namespace
}  // namespace velnari_test
