// The body-type strip against the loopback catalogue server: one tab per
// body type the server lists for the sex, the first on, the strip widened
// for each; changed resources ask twice and the second reply replaces the
// first one's tabs.

#include <velnari_host_plugin.h>

#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "avatar/editor/catalogue/item_catalogues.h"
#include "avatar/editor/editor_fixture.h"
#include "catalogue_api.h"
#include "catalogue_server.h"
#include "engine/core/object.h"
#include "engine/net/http_client.h"
#include "engine/storage/preferences.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "foundation/net/help_net.h"

namespace velnari_test {
namespace {

using Velnari::Characters::FeatureTypeInit;

// Each tab adds kCell + kSpacing = 100 to the strip's own 100, so four body types, for example,
// give a width of 500.
constexpr float kStripWidth = 100, kCell = 80, kSpacing = 20;

class FeatureTypeStrip : public EditorTest {
 protected:
  FeatureTypeStrip() : server_(catalogue::ServerOptions::Serving(kit())) {
    // Registered before GetRootUrl runs, so that the root it asks the host for is the loopback
    // server's.
    vhp_set_answer("_getRootUrl", nullptr, server_.root().c_str());
    Velnari::Help::GetRootUrl();
  }

  /// The female body types the catalogue lists.
  std::size_t Types() const {
    // The expected count comes from calling the catalogue's answer function directly, without a
    // request to server_, whose log the test counts.
    const catalogue::Asked asked{"POST", "get_body_type_list_info", {{"sex", "0"}}};
    const auto body = catalogue::CatalogueAnswer(asked, catalogue::ListStore(kit()), server_.root(), false).body;
    return nlohmann::json::parse(body)["data"]["body_type"].size();
  }

  /// A strip with its tab template, asking for its tabs as it wakes.
  FeatureTypeInit& MakeStrip() {
    engine::Object& canvas = engine::Object::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // The template hangs under the canvas and not under the strip, so the strip's childCount
    // counts the tabs alone. It is switched off, being there only to be copied.
    engine::Object& tab = canvas.AddChild(engine::Object::CreateDetached("Tab"));
    tab.AddComponent<engine::RectTransform>();
    tab.AddComponent<engine::Toggle>();
    tab.SetActive(false);
    engine::Object& strip = canvas.AddChild(engine::Object::CreateDetached("Strip"));
    strip.AddComponent<engine::RectTransform>().SetSize({kStripWidth, kCell});
    auto& grid = strip.AddComponent<engine::GridLayoutGroup>();
    grid.cellSize = {kCell, kCell};
    grid.spacing = {kSpacing, 0};
    strip.AddComponent<engine::ToggleGroup>().allowSwitchOff = true;
    // Added last, since the component asks as it wakes: the strip's size, grid and toggle group
    // are already in place by then.
    auto& types = strip.AddComponent<FeatureTypeInit>();
    types.tabTemplate = &tab;
    return types;
  }

  catalogue::CatalogueServer server_;
};

TEST_F(FeatureTypeStrip, EachReplyListsTheSexsBodyTypesAndALaterOneReplacesTheTabsOfTheFirst) {
  for (const char* isChange : {"0", "1"}) {
    SCOPED_TRACE(isChange);
    engine::Prefs().SetString("is_change", isChange);
    // One server lives through both rounds, so its log is emptied before the strip asks; otherwise
    // the first round's request would count towards the second's two.
    server_.ClearLog();
    FeatureTypeInit& strip = MakeStrip();
    const std::size_t asks = std::string(isChange) == "1" ? 2 : 1;
    // Both conditions are needed: a logged request may still be waiting for its reply, and
    // pending() may be 0 before the second request has gone out.
    ASSERT_TRUE(FramesUntil([&] { return server_.log().size() == asks && engine::HttpClient::Current().pending() == 0; }));
    Frames(2);
    const std::size_t types = Types();
    ASSERT_GT(types, 3u);
    // With "is_change" at "1" two replies arrive, so tabs that were appended instead of replaced
    // would number twice `types`.
    ASSERT_EQ(strip.tabs.size(), types) << "one set of tabs, however many replies";
    EXPECT_EQ(strip.object().childCount(), types);
    for (std::size_t i = 0; i < types; ++i)
      EXPECT_EQ(strip.tabs[i]->GetComponent<engine::Toggle>()->isOn, i == 0) << i;
    EXPECT_EQ(strip.lastTab.get(), strip.tabs.back().get());
    EXPECT_FLOAT_EQ(strip.object().GetComponent<engine::RectTransform>()->rect().size.x,
                    kStripWidth + types * (kCell + kSpacing));
    // Takes the strip and the tab template with the canvas. Destroy is followed by a frame, and
    // the next round builds its own strip.
    engine::Destroy(strip.object().parent()->GetComponent<engine::Canvas>()->object());
    Frames(1);
  }
}

}  // namespace
}  // namespace velnari_test
