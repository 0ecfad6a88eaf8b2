#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace catalogue {

using Fields = std::vector<std::pair<std::string, std::string>>;

/// One request as the server saw it: what a test reads back.
struct RequestRecord {
  std::string method;
  std::string path;  // decoded, with any fault prefix
  Fields fields;     // the query's, then a form body's, in order, repeats kept
  int status = 0;
  std::uint64_t bytes = 0;  // body bytes sent so far
  int peer_port = 0;        // the client's end: the same for requests on one connection
};

/// What a route answers: a body in memory, or a file read as it is sent.
struct Answer {
  int status = 200;
  std::string type = "application/octet-stream";
  std::string body;
  std::filesystem::path file;  // sent instead of `body` when set
  std::string location;        // a redirect's target
};

/// What a route is given: the path below its prefix, and the fields.
struct Asked {
  std::string method;
  std::string rest;
  Fields fields;
  bool hostile = false;  // the `hostile` fault: catalogue names that attack a downloader
};

using Route = std::function<Answer(const Asked& asked)>;

struct ServerOptions {
  std::filesystem::path store;  // served byte for byte under /items/
  /// Served under /icons/; empty: the `icons` folder beside the store.
  std::filesystem::path icons;
  /// The asset root's manifest (`/assets/`); empty: made from the store.
  std::filesystem::path manifest;
  int port = 0;                 // 0 picks a free one
  /// Both set: https with this PEM certificate and key.
  std::filesystem::path cert_file;
  std::filesystem::path key_file;
  /// What an old install hears: `v1/get_version_check`'s "is_change", and
  /// the JSON file of `v1/get_old2new_data`'s clothing table, an object of
  /// "top#bottom#shoes" → suit item name (empty: the built-in table).
  std::string is_change = "0";
  std::filesystem::path old2new;
  /// Called on the server's threads once each answer has gone out, or
  /// failed to: the request as the log then holds it.
  std::function<void(const RequestRecord&)> on_answered;

  /// Plain http over `store`, on a free port.
  static ServerOptions Serving(std::filesystem::path store) {
    ServerOptions options;
    options.store = std::move(store);
    return options;
  }
};

/// The catalogue server: listens on 127.0.0.1 only from construction until
/// destruction, answering on its own threads. Serves the store under
/// `/items/` (404 for a path that leaves it; a folder also as
/// `<folder>.zip`), the icons under `/icons/`, the server API's catalogue
/// under `/v1/`, the versioned assets under `/assets/` (asset_root.h), and
/// the routes added, and applies the fault prefixes of
/// `/fault/…/` to any of them. The constructor throws std::runtime_error
/// when it cannot listen.
class CatalogueServer {
 public:
  explicit CatalogueServer(ServerOptions options);
  ~CatalogueServer();
  CatalogueServer(const CatalogueServer&) = delete;
  CatalogueServer& operator=(const CatalogueServer&) = delete;

  int port() const;
  /// "http://127.0.0.1:PORT" (https when serving it), without a final slash.
  std::string root() const;
  /// Answers paths beginning with `prefix` ("/v1/", say); the longest
  /// matching prefix wins. Any thread, before or while serving.
  void AddRoute(std::string prefix, Route route);
  /// The requests so far, in the order they arrived.
  std::vector<RequestRecord> log() const;
  void ClearLog();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// One line for a request: method, path, fields in order, status, bytes.
std::string DescribeRequest(const RequestRecord& record);

/// The bytes `/fault/huge=N` sends: a fixed pattern, so a test can check them.
char HugeByte(std::uint64_t offset);

}  // namespace catalogue
