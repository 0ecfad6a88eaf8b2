#pragma once

// The light half of the component registry: what a component or record
// needs to declare its authored fields and host messages, without the JSON
// library. How each field type is read, copied and saved, and the bodies of
// `Field` and `Register`, are in field_traits.h, which only the translation
// units that register types or load and save fields include.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/asset_link.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

class Asset;
const std::string& AssetName(const Asset& asset);

/// A field's authored value could not be read; the loader adds the file and
/// the object to the text.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Resolves the references of authored fields while a scene, template or
/// record is read: {"ref": id} names an object of the same file; what names
/// an asset depends on the source (a bundle's own assets, for one).
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  /// The object named by `value`, or nullptr for a JSON null; throws
  /// FieldError when it names nothing.
  virtual Object* ResolveObject(const Json& value) = 0;
  /// The asset named by `value` for a field of asset type `type` (the kind
  /// to take when a name has several), or nullptr for a JSON null; throws
  /// FieldError when it names nothing. By default no asset can be named.
  virtual std::shared_ptr<Asset> ResolveAsset(const Json& value, std::type_index type);
  /// A link for an AssetLink field that opens on first use (empty for a
  /// JSON null), or nothing, the default, to have the asset resolved now as
  /// ResolveAsset does. Throws FieldError for a reference of the wrong form.
  virtual std::optional<AssetLinkBase> LinkAsset(const Json& value);
  /// False for scenes and bundles, where an unknown field is an error. True
  /// for JSON from the host or a server: unknown fields and nulls are
  /// skipped, and a name that matches no field exactly may differ in case.
  virtual bool lenient() const { return false; }
};

/// Maps originals to their copies while a tree is instantiated, so that
/// references inside the tree point into the copy; others stay as they are.
class CopyContext {
 public:
  explicit CopyContext(const std::unordered_map<const Tracked*, Tracked*>& map) : map_(map) {}
  template <class T>
  T* Map(T* original) const {
    if (!original) return nullptr;
    auto it = map_.find(original);
    return it == map_.end() ? original : dynamic_cast<T*>(it->second);
  }

 private:
  const std::unordered_map<const Tracked*, Tracked*>& map_;
};

/// One authored field of an `Owner` (a component, a data asset or a record).
/// `save` writes the field back as JSON; it is empty for field types that
/// have no JSON form of their own (references and assets).
template <class Owner>
struct BasicFieldInfo {
  std::string name;
  std::function<void(Owner&, const Json&, FieldContext&)> load;
  std::function<void(Owner&, const Owner&, const CopyContext&)> copy;
  std::function<Json(const Owner&)> save;
};

template <class Owner>
using FieldList = std::vector<BasicFieldInfo<Owner>>;

/// Adds the field `member` of T to a field list of `Owner`, a base of T.
template <class T, class Owner, class M, class B>
void AddField(FieldList<Owner>& fields, std::string name, M B::*member);

/// How one authored field type is read, copied and (where it has a JSON
/// form) saved; specialised in field_traits.h for numbers, texts, vectors,
/// enums, lists, references, assets, records and free-form JSON.
template <class M, class = void>
struct FieldTraits;

/// A plain record with authored fields of its own: it declares them in
/// `static void Describe(engine::RecordDescriber<R>&)` and is read from, and
/// saved as, a JSON object of those fields in the order they are listed.
template <class R>
class RecordDescriber {
 public:
  explicit RecordDescriber(FieldList<R>& fields) : fields_(fields) {}
  template <class M, class B>
  RecordDescriber& Field(std::string name, M B::*member);

 private:
  FieldList<R>& fields_;
};

using FieldInfo = BasicFieldInfo<Component>;

/// A host message: a method called by name with one text or none.
struct MessageInfo {
  std::string name;
  bool takes_text = false;
  std::function<void(Component&, const std::string&)> invoke;
};

/// What the engine knows of one component type: how to make one, its
/// authored fields (listed once, for loading and for copying) and its host
/// messages. `content` types may appear in downloaded bundles.
struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MessageInfo> messages;
  bool content = false;

  const FieldInfo* FindField(std::string_view field) const;
  const MessageInfo* FindMessage(std::string_view method) const;
};

/// Lists a type's fields and messages; a component declares them in
/// `static void Describe(engine::Describer<T>&)`, calling its base's first.
template <class T>
class Describer {
 public:
  explicit Describer(ComponentType& type) : type_(type) {}

  template <class M, class B>
  Describer& Field(std::string name, M B::*member);

  template <class B>
  Describer& Message(std::string name, void (B::*method)()) {
    static_assert(std::is_base_of_v<B, T>);
    type_.messages.push_back(MessageInfo{std::move(name), false, [method](Component& c, const std::string&) {
                                           (static_cast<T&>(c).*method)();
                                         }});
    return *this;
  }
  template <class B, class A>
  Describer& Message(std::string name, void (B::*method)(A)) {
    static_assert(std::is_base_of_v<B, T>);
    static_assert(std::is_convertible_v<const std::string&, A>, "a host message takes one text");
    type_.messages.push_back(MessageInfo{std::move(name), true,
                                         [method](Component& c, const std::string& text) {
                                           (static_cast<T&>(c).*method)(text);
                                         }});
    return *this;
  }

  /// A message without text served by `call`, for many fixed operations
  /// that one function carries out (a panel's buttons).
  Describer& Call(std::string name, std::function<void(T&)> call) {
    type_.messages.push_back(MessageInfo{std::move(name), false, [call = std::move(call)](Component& c, const std::string&) {
                                           call(static_cast<T&>(c));
                                         }});
    return *this;
  }

 private:
  ComponentType& type_;
};

class DataAsset;

/// A kind of data record stored in bundles: how to make one and its fields.
struct DataAssetType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::shared_ptr<DataAsset>(std::string name)> create;
  FieldList<DataAsset> fields;

  const BasicFieldInfo<DataAsset>* FindField(std::string_view field) const {
    for (const auto& f : fields)
      if (f.name == field) return &f;
    return nullptr;
  }
};

/// Lists a data record's fields, in `static void Describe(engine::DataDescriber<T>&)`.
template <class T>
class DataDescriber {
 public:
  explicit DataDescriber(DataAssetType& type) : type_(type) {}
  template <class M, class B>
  DataDescriber& Field(std::string name, M B::*member);

 private:
  DataAssetType& type_;
};

/// The component and data-record types of the running engine, by name and
/// by C++ type.
class ComponentRegistry {
 public:
  /// Registers T under `name` with the fields and messages its `Describe`
  /// lists. Defined in field_traits.h: include it where types are registered.
  template <class T>
  ComponentType& Register(std::string name, bool content = false);
  /// T derives from DataAsset and is made from its name.
  template <class T>
  DataAssetType& RegisterData(std::string name);
  const DataAssetType* FindData(std::string_view name) const;

  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  const ComponentType* Of(const Component& component) const { return Find(typeid(component)); }
  std::vector<const ComponentType*> types() const;

 private:
  ComponentType& Add(std::unique_ptr<ComponentType> type);
  DataAssetType& AddData(std::unique_ptr<DataAssetType> type);

  std::vector<std::unique_ptr<ComponentType>> types_;
  std::unordered_map<std::string, ComponentType*> by_name_;
  std::unordered_map<std::type_index, ComponentType*> by_type_;
  std::vector<std::unique_ptr<DataAssetType>> data_types_;
  std::unordered_map<std::string, DataAssetType*> data_by_name_;
};

}  // namespace engine
