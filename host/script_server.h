#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "script.h"

namespace catalogue {
class CatalogueServer;
}

namespace velnari_host {

/// The catalogue server of a script's `server` section, running in the
/// host's process from construction until destruction. The requests it
/// answered are kept, as lines, for the host to print among its calls on
/// its own thread. Throws std::runtime_error when the server cannot start.
class ScriptServer {
 public:
  explicit ScriptServer(const ServerSection& section);
  ~ScriptServer();
  ScriptServer(const ScriptServer&) = delete;
  ScriptServer& operator=(const ScriptServer&) = delete;

  /// "http://127.0.0.1:PORT", what {server} stands for.
  std::string root() const;
  /// The lines of the requests answered since the last call, in the order
  /// they were answered. Any thread.
  std::vector<std::string> TakeAnswered();

 private:
  std::mutex mutex_;
  std::vector<std::string> answered_;
  std::unique_ptr<catalogue::CatalogueServer> server_;
};

}  // namespace velnari_host
