/*
 * Runs a catalogue server over the test store and reads its asset root by HTTP in the order a
 * device needs: the version document, the manifest it points to, then the files the manifest
 * lists. A test calls Serve first, because the request helpers use the client made there. Expected
 * sizes and bytes are taken from the store itself, so the items it holds can change without new
 * numbers here. The other tests cover paths that lead nowhere, the fault prefixes and a manifest
 * supplied as a file.
 */
#include "asset_root.h"

#include <fstream>
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "catalogue_server.h"
#include "folder_archive.h"
#include "support/temp_dir.h"

namespace catalogue {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using testing::ElementsAre;

const fs::path kStore = VELNARI_TEST_STORE_DIR;
const std::string kFolder = std::string(kAssetRootPrefix) + kAssetFolder;

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string, not
// an error.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AssetRootTest : public testing::Test {
 protected:
  // Without a manifest path the server lists the store; with one it serves that file. The server
  // is made before the client, which needs its port.
  void Serve(fs::path manifest = {}) {
    ServerOptions options = ServerOptions::Serving(kStore);
    options.manifest = std::move(manifest);
    server_ = std::make_unique<CatalogueServer>(options);
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
  }
  httplib::Result Get(const std::string& path) { return client_->Get(path); }
  // The check is not fatal, as a fatal one cannot stand in a function that returns a value. With
  // no answer at all the caller gets a null Json.
  Json GetJson(const std::string& path) {
    auto answer = Get(path);
    EXPECT_TRUE(answer && answer->status == 200) << path;
    return answer ? Json::parse(answer->body) : Json();
  }
  std::string root() const { return server_->root(); }

  // Declared before the client, so the client is destroyed first and the server outlives its
  // connection.
  std::unique_ptr<CatalogueServer> server_;
  std::unique_ptr<httplib::Client> client_;
};

TEST_F(AssetRootTest, StoreManifestListsEveryItemWithItsSizeAndEachSuitDependsOnItsParts) {
  Serve();
  const Json version = GetJson(kFolder + kVersionFile);
  // Compared as text, so the order of the two members counts as well as their values.
  EXPECT_EQ(version.dump(), Json({{"buildVersion", kStoreVersion},
                                  {"manifestDownloadURL", root() + kFolder + kManifestFile}})
                                .dump());
  const Json manifest = GetJson(kFolder + kManifestFile);
  ASSERT_EQ(manifest["version"], kStoreVersion);
  std::map<std::string, Json> byID;
  std::vector<std::string> order;
  for (const Json& meta : manifest["assetMetas"]) {
    // Kept beside the map because the map sorts by itself and would hide a list sent out of order.
    order.push_back(meta["ID"]);
    byID[meta["ID"]] = meta;
  }
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));

  // Member order is what devices read.
  const Json& hair = byID.at("assets/female/haircut/g_hair_a001");
  std::vector<std::string> members;
  for (const auto& [key, value] : hair.items()) members.push_back(key);
  EXPECT_THAT(members, ElementsAre("ID", "size", "version", "location", "dependencies", "downloadURL", "extraInfo"));
  // The kind is "haircut" in the ID but its folder in the store is "hair", so the one path cannot
  // be derived from the other by copying.
  EXPECT_EQ(hair["size"], fs::file_size(kStore / "android/female/hair/g_hair_a001"));
  EXPECT_EQ(hair["location"], 1);
  EXPECT_EQ(hair["downloadURL"], root() + kFolder + "assets/female/haircut/g_hair_a001");
  EXPECT_FALSE(byID.contains("assets/female/haircut/bs_g_hair_a001"));

  const Json& suit = byID.at("assets/female/suit/g_a000");
  // Dependencies are full IDs, each of which can be looked up in the same manifest, and they come
  // in name order.
  EXPECT_THAT(suit["dependencies"].get<std::vector<std::string>>(),
              ElementsAre("assets/female/suit/g_a000_body_all", "assets/female/suit/g_a000_bottoms",
                          "assets/female/suit/g_a000_shoes", "assets/female/suit/g_a000_tops"));
  // A suit is a folder on disk, so its size is that of the archive made from it, while each part
  // has the size of its plain file.
  EXPECT_EQ(suit["size"], ZipFolder(kStore / "android/female/suit/g_a000").size());
  EXPECT_EQ(byID.at("assets/female/suit/g_a000_tops")["size"],
            fs::file_size(kStore / "android/female/suit/g_a000/g_a000_tops"));

  // Every listed URL answers with bytes of the listed size.
  for (const std::string ID : {"assets/female/haircut/g_hair_a001", "assets/female/suit/g_a000",
                               "assets/female/suit/g_a000_tops"}) {
    const auto answer = Get(kFolder + ID);
    ASSERT_TRUE(answer && answer->status == 200) << ID;
    EXPECT_EQ(answer->body.size(), byID.at(ID)["size"].get<std::size_t>()) << ID;
  }
  EXPECT_EQ(Get(kFolder + "assets/female/haircut/g_hair_a001")->body,
            ReadFile(kStore / "android/female/hair/g_hair_a001"));
}

TEST_F(AssetRootTest, UnknownPathsAre404AndFaultsApply) {
  Serve();
  // An unlisted item, a path that climbs out of the assets, another version's folder and the bare
  // folder are all answered alike.
  for (const std::string path : {kFolder + "assets/female/haircut/nothing", kFolder + "assets/../avatars/female.json",
                                 std::string(kAssetRootPrefix) + "2.0/Android/Version.json", kFolder})
    EXPECT_EQ(Get(path)->status, 404) << path;
  EXPECT_EQ(Get("/fault/status=500" + kFolder + kVersionFile)->status, 500);
  // A body cut after 10 bytes reaches the client as a failed read and not as a short success.
  EXPECT_EQ(Get("/fault/truncate=10" + kFolder + "assets/female/haircut/g_hair_a001").error(), httplib::Error::Read);
}

TEST_F(AssetRootTest, ManifestFromAFileNamesTheServerForRootAndGivesItsVersion) {
  velnari_test::TempDir dir;
  // The file is written before the server exists and its port is known, so it holds {root}, which
  // is filled in when the manifest is served.
  const fs::path file = dir.Write("manifest.json", R"({"version": 7, "assetMetas": [{"ID": "x", "downloadURL": "{root}/x"}]})");
  Serve(file);
  const Json manifest = GetJson(kFolder + kManifestFile);
  EXPECT_EQ(manifest["assetMetas"][0]["downloadURL"], root() + "/x");
  // The version document takes its number from the file's "version" and not from kStoreVersion.
  EXPECT_EQ(GetJson(kFolder + kVersionFile)["buildVersion"], 7);
}

}  // namespace
}  // namespace catalogue
