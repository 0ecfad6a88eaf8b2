/*
 * Reads and writes JSON text through a replaceable helper kept in the running engine's local
 * storage. ToObject passes text to the helper for a tree, then lets the chosen type's reader build
 * the value. The default helper quotes relaxed input before the strict parser sees it.
 */
#include "foundation/framework/json.h"

#include "engine/core/engine.h"
#include "foundation/framework/relaxed_json.h"

namespace Velnari::DIradi {
namespace {

constexpr int kPrettyIndent = 2;
constexpr const char* kNoObjects = "JSON text cannot name an object";

struct HelperSlot {
  std::shared_ptr<Json::IJsonHelper> helper = std::make_shared<JsonHelper>();
};

}  // namespace

void Json::SetJsonHelper(std::shared_ptr<IJsonHelper> helper) {
  engine::Engine::Current().Local<HelperSlot>().helper = std::move(helper);
}

Json::IJsonHelper& Json::Helper() {
  IJsonHelper* helper = nullptr;
  if (engine::Engine* running = engine::Engine::TryCurrent()) {
    helper = running->Local<HelperSlot>().helper.get();
  } else {
    static JsonHelper fallback;
    helper = &fallback;
  }
  // Null only after SetJsonHelper(nullptr) on a running engine. The returned reference shares no
  // ownership, so it must not be kept across a helper change.
  if (!helper) throw FrameworkError(JsonText::kHelperInvalid);
  return *helper;
}

std::any Json::ToObject(const JsonType* objectType, std::string_view json) {
  IJsonHelper& helper = Helper();
  if (!objectType) throw FrameworkError(JsonText::kTypeInvalid);
  return objectType->read(helper.ToTree(json));
}

engine::Object* Json::TextFieldContext::ResolveObject(const engine::Json& value) {
  if (value.is_null()) return nullptr;
  // FromTree catches this FieldError and rethrows it as JsonError.
  throw engine::FieldError(kNoObjects);
}

std::string JsonHelper::ToJson(const engine::Json& tree, bool prettyPrint) {
  return tree.dump(prettyPrint ? kPrettyIndent : -1, ' ', false, engine::Json::error_handler_t::replace);
}

engine::Json JsonHelper::ToTree(std::string_view json) {
  // Stays outside the try: its errors are JsonError already.
  const std::string strict = QuoteRelaxedJson(json);
  try {
    return engine::Json::parse(strict, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::exception& e) {
    throw JsonError(e.what());
  }
}

}  // namespace Velnari::DIradi
