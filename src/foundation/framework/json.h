#pragma once

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/field_traits.h"
#include "foundation/framework/framework_error.h"

namespace Velnari::DIradi {

/// JSON text that could not be read into the wanted type: its syntax (the
/// reader's own text), nesting deeper than kMaxJsonDepth, or a value of the
/// wrong kind or range (with the field's name first).
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A type that `Json::ToObject` can read when it is chosen at run time.
struct JsonType {
  std::any (*read)(const engine::Json& tree);
  template <class T>
  static const JsonType* Of();
};

/// The framework's JSON facade. Values go to and from JSON through their
/// field lists: a record declares `static void Describe(engine::RecordDescriber<R>&)`
/// and is written as an object of those fields, in that order, by name.
/// Reading is lenient, as suits text from the host or a server: unknown
/// keys and nulls are skipped and names may differ in case. Text goes to
/// and from trees through the installed JSON helper, which belongs to the
/// running engine (the default one until another is set; without an engine
/// the default serves). Main thread only.
namespace Json {

/// Texts the caller sees.
namespace JsonText {
inline constexpr const char* kHelperInvalid = "JSON helper is invalid.";
inline constexpr const char* kTypeInvalid = "Object type is invalid.";
}  // namespace JsonText

/// Turns trees into text and text into trees.
class IJsonHelper {
 public:
  virtual ~IJsonHelper() = default;
  virtual std::string ToJson(const engine::Json& tree, bool prettyPrint) = 0;
  /// Throws JsonError for text it cannot read.
  virtual engine::Json ToTree(std::string_view json) = 0;
};

/// Replaces the running engine's helper; nullptr leaves none, after which
/// every operation raises FrameworkError "JSON helper is invalid.". Throws
/// std::logic_error when no engine is running.
void SetJsonHelper(std::shared_ptr<IJsonHelper> helper);
/// The installed helper; FrameworkError when there is none.
IJsonHelper& Helper();

/// Reads a tree into a T through its field list; JsonError when it does not fit.
template <class T>
T FromTree(const engine::Json& tree);

/// Compact JSON text of `object`.
template <class T>
std::string ToJson(const T& object) {
  IJsonHelper& helper = Helper();
  return helper.ToJson(engine::FieldTraits<T>::Save(object), false);
}

/// A new T read from (possibly relaxed) JSON text; JsonError when the text
/// cannot be read or does not fit T. ToObject<engine::Json> gives the tree.
template <class T>
T ToObject(std::string_view json) {
  return FromTree<T>(Helper().ToTree(json));
}

/// The same with the type chosen at run time (JsonType::Of<T>()); the result
/// holds a T. FrameworkError "Object type is invalid." for no type.
std::any ToObject(const JsonType* objectType, std::string_view json);

/// Resolves nothing: JSON text names no objects or assets.
class TextFieldContext final : public engine::FieldContext {
 public:
  engine::Object* ResolveObject(const engine::Json& value) override;
  bool lenient() const override { return true; }
};

template <class T>
T FromTree(const engine::Json& tree) {
  static_assert(std::is_default_constructible_v<T>, "a type read from JSON starts from its default");
  T value{};
  TextFieldContext context;
  try {
    engine::FieldTraits<T>::Load(value, tree, context);
  } catch (const engine::FieldError& e) {
    throw JsonError(e.what());
  } catch (const nlohmann::json::exception& e) {
    throw JsonError(e.what());
  }
  return value;
}

}  // namespace Json

template <class T>
const JsonType* JsonType::Of() {
  static const JsonType type{[](const engine::Json& tree) { return std::any(Json::FromTree<T>(tree)); }};
  return &type;
}

/// The default helper: strict JSON after the relaxed-input pass (comments
/// allowed) in, UTF-8 text out, compact or indented by two blanks. Text
/// that is not valid UTF-8 is written with replacement characters rather
/// than refused.
class JsonHelper : public Json::IJsonHelper {
 public:
  std::string ToJson(const engine::Json& tree, bool prettyPrint) override;
  engine::Json ToTree(std::string_view json) override;
};

}  // namespace Velnari::DIradi
