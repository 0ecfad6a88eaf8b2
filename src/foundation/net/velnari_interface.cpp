/*
 * Reads the app key and API root from the running engine's settings at each call, while the base
 * URL is filled from that root once and then kept for the run.
 */
#include "foundation/net/velnari_interface.h"

#include <optional>

#include "engine/core/engine.h"

namespace Velnari {
namespace {

/// The run's root, set on first use.
struct RunRoot {
  std::optional<std::string> base;
};

std::string WithSlash(std::string url) {
  // An empty root stays empty instead of turning into "/".
  if (!url.empty() && !url.ends_with('/')) url += '/';
  return url;
}

}  // namespace

std::string VelnariInterface::APP_KEY() { return engine::Engine::Current().settings().Text("app_key"); }

std::string VelnariInterface::ROOT_RUL() { return WithSlash(engine::Engine::Current().settings().Text("api_root")); }

std::string& VelnariInterface::BaseURL() {
  auto& root = engine::Engine::Current().Local<RunRoot>();
  // The optional tells "not set yet" from an empty root, so a deployment without a root is looked
  // up once too.
  if (!root.base) root.base = TEST_ROOTURL();
  return *root.base;
}

}  // namespace Velnari
