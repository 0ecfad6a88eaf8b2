#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue_server.h"

namespace catalogue {

/// One item the store offers: its sex and kind folder below `android/`,
/// its name, and whether it is a folder of parts (served as `<name>.zip`).
struct ListedItem {
  std::string sex, kind, name;
  bool folder = false;
};

/// The kind name the server API and asset IDs use for a store folder
/// ("hair" holds the "haircut" items); the folder's own name for the rest.
std::string KindOfFolder(std::string_view folder);

/// The items of `store/android/<sex>/<kind>/` in name order, the
/// face-tracked `bs_` twins left out; none when the folder is missing.
std::vector<ListedItem> ListStore(const std::filesystem::path& store);

/// The catalogue under `/v1/`: answers the server API's paths (`rest` is
/// the path below `/v1/`) from `items`, in the API's envelope, with URLs
/// under `root`. `hostile` gives records whose names are attacks on a
/// downloader; `options` give the version check's answer and the
/// migration's clothing table (a table file that cannot be read as an
/// object of texts answers 500). An unknown path is a 404.
Answer CatalogueAnswer(const Asked& asked, const std::vector<ListedItem>& items, const std::string& root,
                       bool hostile, const ServerOptions& options = {});

/// The clothing table `v1/get_old2new_data` uses without a file: old
/// "top#bottom#shoes" names → the store's suit.
std::vector<std::pair<std::string, std::string>> DefaultOld2New();

/// The names of the hostile records, in order.
std::vector<std::string> HostileNames();

}  // namespace catalogue
