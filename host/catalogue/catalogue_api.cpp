#include "catalogue_api.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <span>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "catalogue_texts.h"

namespace catalogue {
namespace {

using Json = nlohmann::ordered_json;
using Old2New = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kTwinPrefix = "bs_";
constexpr const char* kVersion = "1";        // the store's one resource version
constexpr const char* kAppVersion = "1.0";   // what an item needs unless its rule says more
constexpr const char* kFree = "0";
constexpr const char* kNoFriends = "0";      // a suit's "lock_status" when no friend count frees it
constexpr std::size_t kLongNameLetters = 300;

/// Item kinds by their request name, where the store's folder differs. The
/// eye make-up tab lists the store's eye shadows.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kKindFolders = {{
    {"haircut", "hair"}, {"eyeblusher", "blusher"}, {"headfreckle", "freckle"}, {"eyefreckle", "freckle"},
    {"eyemakeup", "eyeshadow"}}};
/// Kinds whose items carry a colour flag that shows the colour panel.
constexpr std::array<std::string_view, 3> kColourFlagged = {"eyeball", "glass", "beard"};

/// The items that are not plain (free, from the first app, with their
/// kind's colour flag): locked ("1" until the companion app is installed;
/// "2" a suit freed by `lock_status` friends, any other item locked as
/// "1"), needing a later app, or keeping their own colours. A name stands
/// for the item of either sex that holds it.
struct ItemRule {
  std::string_view name;
  const char* lock_type = kFree;
  const char* lock_status = kNoFriends;
  const char* app_version = kAppVersion;
  const char* is_color = nullptr;  // the kind's flag
};
constexpr std::array<ItemRule, 6> kItemRules = {{
    {.name = "g_glasses_a001", .lock_type = "1"},
    {.name = "b_mouth_a003", .lock_type = "2"},
    {.name = "b_a021", .lock_type = "2", .lock_status = "3"},
    {.name = "g_hair_a002", .app_version = "1.10"},
    {.name = "b_hair_a026", .app_version = "1.10"},
    {.name = "eyes_a002", .is_color = "0"},  // its iris is painted in colour
}};

using Rgba = std::array<int, 4>;
/// The colours each feature kind offers, red, green, blue, alpha; each
/// holds the default profiles' colour of its kind, so the stored swatch
/// starts on. Kinds without a row offer none.
constexpr std::array<Rgba, 12> kHairColours = {{
    {100, 69, 48, 255}, {20, 20, 24, 255}, {58, 40, 30, 255}, {140, 96, 58, 255}, {196, 150, 90, 255},
    {232, 196, 120, 255}, {196, 80, 60, 255}, {150, 150, 156, 255}, {240, 236, 228, 255}, {232, 120, 160, 255},
    {92, 155, 219, 255}, {120, 90, 180, 255}}};
constexpr std::array<Rgba, 8> kEyeColours = {{
    {92, 155, 219, 255}, {72, 48, 30, 255}, {140, 100, 60, 255}, {90, 160, 100, 255}, {60, 70, 80, 255},
    {150, 110, 200, 255}, {200, 80, 70, 255}, {120, 190, 200, 255}}};
constexpr std::array<Rgba, 8> kMouthColours = {{
    {221, 62, 122, 255}, {237, 152, 153, 255}, {200, 40, 50, 255}, {240, 120, 100, 255}, {180, 90, 110, 255},
    {150, 60, 90, 255}, {250, 170, 190, 255}, {120, 60, 60, 255}}};
constexpr std::array<Rgba, 8> kGlassColours = {{
    {0, 0, 0, 255}, {120, 80, 50, 255}, {200, 170, 90, 255}, {190, 190, 200, 255}, {200, 50, 60, 255},
    {60, 110, 200, 255}, {240, 130, 170, 255}, {80, 160, 110, 255}}};
/// The skin colours: the default profiles' first, then the one the engine
/// takes when none is stored.
constexpr std::array<Rgba, 8> kSkinColours = {{
    {252, 209, 211, 255}, {243, 203, 202, 255}, {240, 200, 170, 255}, {226, 180, 150, 255}, {210, 158, 122, 255},
    {176, 124, 92, 255}, {140, 96, 70, 255}, {96, 64, 48, 255}}};
constexpr std::array<std::pair<std::string_view, std::span<const Rgba>>, 6> kKindColours = {{
    {"haircut", kHairColours}, {"eyebrow", kHairColours}, {"beard", kHairColours},
    {"eyeball", kEyeColours}, {"mouth", kMouthColours}, {"glass", kGlassColours}}};

const ItemRule& RuleOf(std::string_view name) {
  static constexpr ItemRule kPlain{};
  for (const ItemRule& rule : kItemRules)
    if (rule.name == name) return rule;
  return kPlain;
}

std::span<const Rgba> ColoursOf(std::string_view kind) {
  for (const auto& [name, colours] : kKindColours)
    if (kind == name) return colours;
  return {};
}

std::string FolderOf(std::string_view kind) {
  for (const auto& [name, folder] : kKindFolders)
    if (kind == name) return std::string(folder);
  return std::string(kind);
}

/// The field's first or last value, when present.
std::optional<std::string> Field(const Fields& fields, std::string_view name, bool last) {
  std::optional<std::string> found;
  for (const auto& [key, value] : fields)
    if (key == name) {
      found = value;
      if (!last) break;
    }
  return found;
}

std::string Envelope(const Json& data) {
  return Json{{"code", 200}, {"data", data}, {"err_msg", ""}}.dump();
}

Answer Failed(int status, const std::string& body) {
  Answer a;
  a.status = status;
  a.type = "text/plain";
  a.body = body;
  return a;
}

Answer JsonAnswer(const Json& data) {
  Answer a;
  a.type = "application/json";
  a.body = Envelope(data);
  return a;
}

class Catalogue {
 public:
  Catalogue(const std::vector<ListedItem>& items, const std::string& root, bool hostile)
      : items_(items), root_(root), hostile_(hostile) {}

  std::string ItemUrl(const ListedItem& item) const {
    return fmt::format("{}/items/android/{}/{}/{}{}", root_, item.sex, item.kind, item.name, item.folder ? ".zip" : "");
  }
  std::string IconUrl(const ListedItem& item) const {
    return fmt::format("{}/icons/{}/{}/{}.png", root_, item.sex, item.kind, item.name);
  }
  /// The iOS and the Android URL, joined as the records carry them.
  std::string Downloads(const ListedItem& item) const { return ItemUrl(item) + "," + ItemUrl(item); }

  std::vector<const ListedItem*> Of(const std::string& sex, const std::string& kind) const {
    std::vector<const ListedItem*> out;
    for (const auto& item : items_)
      if (item.sex == sex && item.kind == kind) out.push_back(&item);
    return out;
  }

  Json Record(const ListedItem& item, const std::string& name) const {
    const ItemRule& rule = RuleOf(item.name);
    Json r = {{"icon_url", IconUrl(item)},
              {"res_name", name},
              {"res_version", kVersion},
              {"download_url_all", Downloads(item)},
              {"lock_type", rule.lock_type},
              {"last_sup_app_version", rule.app_version}};
    if (item.kind == "suit") {
      r["lock_status"] = rule.lock_status;
      return r;
    }
    const bool flagged = std::find(kColourFlagged.begin(), kColourFlagged.end(), item.kind) != kColourFlagged.end();
    r["is_color"] = rule.is_color ? rule.is_color : flagged ? "1" : "0";
    return r;
  }

  /// The records of one kind; hostile ones all point at its first item.
  Json Records(const std::string& sex, const std::string& kind) const {
    Json info = Json::array();
    const auto items = Of(sex, kind);
    if (hostile_) {
      if (!items.empty())
        for (const std::string& name : HostileNames()) info.push_back(Record(*items.front(), name));
      return info;
    }
    for (const ListedItem* item : items) info.push_back(Record(*item, item->name));
    return info;
  }

  static Json Colours(std::span<const Rgba> colours) {
    Json out = Json::array();
    // Both forms the records may take: numbers, and numbers as text.
    for (std::size_t i = 0; i < colours.size(); ++i) {
      const Rgba& c = colours[i];
      if (i % 2 == 0) out.push_back({{"r", c[0]}, {"g", c[1]}, {"b", c[2]}, {"a", c[3]}});
      else out.push_back({{"r", std::to_string(c[0])}, {"g", std::to_string(c[1])}, {"b", std::to_string(c[2])},
                          {"a", std::to_string(c[3])}});
    }
    return out;
  }

  Json BodyTypes(const std::string& sex) const {
    Json types = Json::array();
    std::vector<std::string> seen;
    for (const auto& item : items_) {
      if (item.sex != sex || std::find(seen.begin(), seen.end(), item.kind) != seen.end()) continue;
      seen.push_back(item.kind);
      types.push_back({{"normal_icon", IconUrl(item)}, {"pressed_icon", IconUrl(item)}, {"type", item.kind}});
    }
    return types;
  }

  /// The item of that name, of the sex asked for first, else of the other.
  const ListedItem* Named(const std::string& sex, const std::string& name, const char* kind = nullptr) const {
    const ListedItem* other = nullptr;
    for (const auto& item : items_) {
      if (item.name != name || (kind && item.kind != kind)) continue;
      if (item.sex == sex) return &item;
      if (!other) other = &item;
    }
    return other;
  }

  /// The download texts of the items an old profile named, as complete
  /// item references (iOS URL, Android URL, name): its clothes
  /// ("top#bottom#shoes") as the suit the table names, every other name as
  /// itself. Names the store or the table lacks are left out.
  Json Migration(const std::string& sex, const std::string& names, const Old2New& table) const {
    Json out = Json::array();
    std::size_t at = 0;
    while (at <= names.size()) {
      const std::size_t comma = std::min(names.find(',', at), names.size());
      const std::string name = names.substr(at, comma - at);
      at = comma + 1;
      const ListedItem* item = nullptr;
      if (name.find('#') != std::string::npos) {
        for (const auto& [clothes, suit] : table)
          if (clothes == name) item = Named(sex, suit, "suit");
      } else if (!name.empty()) {
        item = Named(sex, name);
      }
      if (item) out.push_back({{"res_name", name}, {"download_url_all", Downloads(*item) + "," + item->name}});
    }
    return out;
  }

 private:
  const std::vector<ListedItem>& items_;
  const std::string& root_;
  bool hostile_;
};

/// The clothing table of `file`, or the built-in one; none when the file
/// is no JSON object of texts.
std::optional<Old2New> Old2NewTable(const std::filesystem::path& file) {
  if (file.empty()) return DefaultOld2New();
  std::ifstream in(file, std::ios::binary);
  const Json table = Json::parse(in, nullptr, false);
  if (!table.is_object()) return std::nullopt;
  Old2New rows;
  for (const auto& [clothes, suit] : table.items()) {
    if (!suit.is_string()) return std::nullopt;
    rows.emplace_back(clothes, suit.get<std::string>());
  }
  return rows;
}

}  // namespace

std::string KindOfFolder(std::string_view folder) {
  for (const auto& [kind, kindFolder] : kKindFolders)
    if (folder == kindFolder) return std::string(kind);
  return std::string(folder);
}

Old2New DefaultOld2New() {
  return {{"g_tops_a000#g_bottoms_a000#g_shoes_a000", "g_a000"},
          {"g_tops_a001#g_bottoms_a001#g_shoes_a001", "g_a001"},
          {"b_tops_a020#b_bottoms_a020#b_shoes_a020", "b_a020"},
          {"b_tops_a021#b_bottoms_a021#b_shoes_a021", "b_a021"}};
}

std::vector<std::string> HostileNames() {
  return {"..", "../escape", "a/b", "", std::string("nul\0name", 8), std::string(kLongNameLetters, 'a')};
}

std::vector<ListedItem> ListStore(const std::filesystem::path& store) {
  namespace fs = std::filesystem;
  std::vector<ListedItem> items;
  std::error_code error;
  for (const char* sex : {"female", "male"}) {
    std::vector<fs::path> kinds;
    for (const auto& kind : fs::directory_iterator(store / "android" / sex, error))
      if (kind.is_directory()) kinds.push_back(kind.path());
    std::sort(kinds.begin(), kinds.end());
    for (const auto& kind : kinds) {
      std::vector<fs::directory_entry> entries(fs::directory_iterator(kind, error), fs::directory_iterator());
      std::sort(entries.begin(), entries.end());
      for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(kTwinPrefix)) continue;
        items.push_back({sex, kind.filename().string(), name, entry.is_directory()});
      }
    }
  }
  return items;
}

Answer CatalogueAnswer(const Asked& asked, const std::vector<ListedItem>& items, const std::string& root,
                       bool hostile, const ServerOptions& options) {
  const Catalogue catalogue(items, root, hostile);
  // The sex every request carries last: "2" female, "1" male.
  const std::string sex = Field(asked.fields, "sex", true).value_or("2") == "1" ? "male" : "female";
  const std::string type = Field(asked.fields, "type", false).value_or("");
  if (asked.rest == "get_body_list_info") {
    if (type == "skincolor") return JsonAnswer({{"info", Catalogue::Colours(kSkinColours)}});
    return JsonAnswer({{"info", catalogue.Records(sex, FolderOf(type))}, {"color", Catalogue::Colours(ColoursOf(type))}});
  }
  if (asked.rest == "get_suit_list_info") return JsonAnswer({{"info", catalogue.Records(sex, "suit")}});
  if (asked.rest == "get_body_type_list_info") {
    // This request's own "sex" comes first: "1" male, "0" female.
    const std::string own = Field(asked.fields, "sex", false).value_or("0") == "1" ? "male" : "female";
    return JsonAnswer({{"body_type", catalogue.BodyTypes(own)}});
  }
  if (asked.rest == "get_version_check") return JsonAnswer({{"is_change", options.is_change}});
  if (asked.rest == "get_old2new_data") {
    const std::optional<Old2New> table = Old2NewTable(options.old2new);
    if (!table) return Failed(500, fmt::format(CatalogueTexts::kBadOld2New, options.old2new.string()));
    return JsonAnswer(catalogue.Migration(sex, Field(asked.fields, "res_name", false).value_or(""), *table));
  }
  return Failed(404, CatalogueTexts::kNotFound);
}

}  // namespace catalogue
