/*
 * Checks the configured paths, then runs a catalogue server whose callback turns each answered
 * request into a line; a mutex guards the list of lines between that callback and whoever drains
 * it.
 */
#include "script_server.h"

#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>

#include "catalogue_server.h"

namespace velnari_host {

ScriptServer::ScriptServer(const ServerSection& section) {
  if (!std::filesystem::is_directory(section.store))
    throw std::runtime_error(fmt::format("server: the store {} is not a folder", section.store.string()));
  // An empty path means no table and passes unchecked.
  if (!section.old2new.empty() && !std::filesystem::is_regular_file(section.old2new))
    throw std::runtime_error(fmt::format("server: the clothing table {} is not a file", section.old2new.string()));
  catalogue::ServerOptions options;
  options.store = section.store;
  options.is_change = section.is_change;
  options.old2new = section.old2new;
  // Capturing `this` ties the callback to this object's address and lifetime.
  options.on_answered = [this](const catalogue::RequestRecord& record) {
    // The text is built before locking, which keeps the lock short.
    const std::string line = "server: " + catalogue::DescribeRequest(record);
    std::lock_guard lock(mutex_);
    answered_.push_back(line);
  };
  server_ = std::make_unique<catalogue::CatalogueServer>(std::move(options));
}

// The server stops first: its threads may still be reporting.
ScriptServer::~ScriptServer() { server_.reset(); }

std::string ScriptServer::root() const { return server_->root(); }

std::vector<std::string> ScriptServer::TakeAnswered() {
  std::lock_guard lock(mutex_);
  // Leaves an empty list behind, so no line is handed out twice.
  return std::exchange(answered_, {});
}

}  // namespace velnari_host
