/*
 * Turns JSON values into typed C++ fields and back, with one FieldTraits specialisation per kind
 * of type, chosen at compile time. Lists and records pass each part on to the traits of its own
 * type, so nested data is handled by recursion. AddField wraps the traits of one member in
 * functions that take only the owner; the describers add these to a type's field list, which
 * Register and RegisterData fill by running the type's Describe. Loading resolves objects and
 * assets through a FieldContext, and copying redirects references through a CopyContext. Values
 * that do not fit end in a FieldError or a JSON library exception.
 */
#pragma once

// How each authored field type is read from JSON, copied into a copy and
// saved back, and the bodies of the registry's templates that list fields.
// Include it where component or record types are registered and where fields
// are loaded or saved; declaring fields needs registry.h only.

#include <cctype>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/registry.h"

namespace engine {

/// The double whose shortest text is that of `value`, so that 0.1f is
/// written as 0.1 and not as the digits of its binary expansion.
double FloatAsWritten(float value);

/// Reads a number into M. A value M cannot hold (1e300 into an int, -1 into
/// an unsigned, 1e39 into a float) is a FieldError, never a silent wrap:
/// the text may come from the network. Neither is a boolean for a number.
template <class M>
M ReadNumber(const Json& value) {
  // get<bool> throws the library's type error for anything but true or false, so 0 and 1 are
  // refused here.
  if constexpr (std::is_same_v<M, bool>) {
    return value.get<bool>();
  } else if constexpr (std::is_integral_v<M>) {
    // std::in_range takes no plain char: check against the char it is.
    using Range = std::conditional_t<std::is_same_v<M, char>,
                                     std::conditional_t<std::is_signed_v<char>, signed char, unsigned char>, M>;
    // Tested first because is_number_integer is true for unsigned values as well. Read as a signed
    // 64-bit number, 18446744073709551615 would turn into -1 and pass the range check of an int
    // field.
    if (value.is_number_unsigned()) {
      const auto n = value.get<std::uint64_t>();
      if (!std::in_range<Range>(n)) throw FieldError("number out of range");
      return static_cast<M>(n);
    }
    // Reached by integers stored as signed, which is how the parser keeps negative ones. For an
    // unsigned 8-bit field, -1 fails in_range instead of becoming 255.
    if (value.is_number_integer()) {
      const auto n = value.get<std::int64_t>();
      if (!std::in_range<Range>(n)) throw FieldError("number out of range");
      return static_cast<M>(n);
    }
    // A fraction is cut toward zero rather than refused: 2.9 gives 2, and -0.5 gives 0 even in an
    // unsigned field, since -0.0 >= 0.0 holds.
    if (value.is_number_float()) {
      const double whole = std::trunc(value.get<double>());
      // Two to the power of M's value bits is the first whole number above M's maximum. It is
      // exact as a double, which the maximum of a 64-bit type is not. For a 32-bit int the
      // accepted range is -2147483648 up to, but not including, 2147483648.
      const double limit = std::ldexp(1.0, std::numeric_limits<M>::digits);
      const double lowest = std::is_signed_v<M> ? -limit : 0.0;
      // Written as a negation so that NaN, for which both comparisons are false, is refused too.
      // The test has to come before the cast, because casting a double outside M's range is
      // undefined behaviour.
      if (!(whole >= lowest && whole < limit)) throw FieldError("number out of range");
      return static_cast<M>(whole);
    }
    throw FieldError(std::string("expected a number, not ") + value.type_name());
  } else {
    if (!value.is_number()) throw FieldError(std::string("expected a number, not ") + value.type_name());
    const double number = value.get<double>();
    // Compared as doubles before narrowing, since the conversion itself is undefined for a value
    // beyond a float's range. In a double field only an infinity can fail this test.
    if (std::fabs(number) > static_cast<double>(std::numeric_limits<M>::max()))
      throw FieldError("number out of range");
    return static_cast<M>(number);
  }
}

template <class M>
struct FieldTraits<M, std::enable_if_t<std::is_arithmetic_v<M>>> {
  // The assignment follows the read, so a value that is refused leaves the field as it was.
  static void Load(M& field, const Json& value, FieldContext&) { field = ReadNumber<M>(value); }
  static void Copy(M& field, const M& original, const CopyContext&) { field = original; }
  static Json Save(const M& field) {
    if constexpr (std::is_same_v<M, float>)
      return Json(FloatAsWritten(field));
    else
      return Json(field);
  }
};

template <>
struct FieldTraits<std::string> {
  // Only a JSON string is taken; a number is not turned into text but throws the library's type
  // error.
  static void Load(std::string& field, const Json& value, FieldContext&) { field = value.get<std::string>(); }
  static void Copy(std::string& field, const std::string& original, const CopyContext&) { field = original; }
  static Json Save(const std::string& field) { return Json(field); }
};

/// A free-form part of a record, kept as the tree it was read as.
template <>
struct FieldTraits<Json> {
  static void Load(Json& field, const Json& value, FieldContext&) { field = value; }
  static void Copy(Json& field, const Json& original, const CopyContext&) { field = original; }
  static Json Save(const Json& field) { return field; }
};

// An enum is stored as its underlying number, so renumbering the enumerators changes the meaning
// of data already saved. The range check is that of the underlying type: over an unsigned 8-bit
// type, 256 is refused.
template <class M>
struct FieldTraits<M, std::enable_if_t<std::is_enum_v<M>>> {
  static void Load(M& field, const Json& value, FieldContext&) {
    field = static_cast<M>(ReadNumber<std::underlying_type_t<M>>(value));
  }
  static void Copy(M& field, const M& original, const CopyContext&) { field = original; }
  static Json Save(const M& field) { return Json(static_cast<std::underlying_type_t<M>>(field)); }
};

template <int N, class S, glm::qualifier Q>
struct FieldTraits<glm::vec<N, S, Q>> {
  static void Load(glm::vec<N, S, Q>& field, const Json& value, FieldContext&) {
    // The count must match exactly, so [1, 2] for a three-part vector is an error and the missing
    // part is not filled with zero.
    if (!value.is_array() || value.size() != static_cast<std::size_t>(N))
      throw FieldError("expected " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) field[i] = ReadNumber<S>(value[static_cast<std::size_t>(i)]);
  }
  static void Copy(glm::vec<N, S, Q>& field, const glm::vec<N, S, Q>& original, const CopyContext&) {
    field = original;
  }
  static Json Save(const glm::vec<N, S, Q>& field) {
    Json list = Json::array();
    // Goes through the scalar's own Save so that each float part gets the same short text as a
    // single float field.
    for (int i = 0; i < N; ++i) list.push_back(FieldTraits<S>::Save(field[i]));
    return list;
  }
};

/// True when M has a JSON form that FieldTraits<M>::Save writes.
template <class M>
concept SavableField = requires(const M& field) {
  { FieldTraits<M>::Save(field) } -> std::same_as<Json>;
};

// Has no Save, so SavableField is false for references. AddField then leaves the save function
// empty, and saving a record that holds one fails with the field's name.
template <class T>
struct FieldTraits<Ref<T>> {
  static void Load(Ref<T>& field, const Json& value, FieldContext& context) {
    Object* target = context.ResolveObject(value);
    // A null result clears the reference and is no error, unlike an object that is found but lacks
    // the wanted component.
    if (!target) {
      field.reset();
      return;
    }
    if constexpr (std::is_same_v<T, Object>) {
      field = Ref<Object>(target);
    } else if (value.is_object() && value.contains("component")) {
      // The component at that position of the object's list, for objects
      // that carry two of the field's type.
      const auto index = ReadNumber<std::size_t>(value["component"]);
      // The position counts all components of the object, not just those of type T. An index past
      // the end and a component of another type both end as a null pointer and share one error:
      // with three components, index 3 fails just as a wrong type at index 1 does.
      const auto& components = target->components();
      T* component = index < components.size() ? dynamic_cast<T*>(components[index].get()) : nullptr;
      if (!component)
        throw FieldError("reference to component " + std::to_string(index) + " of \"" + target->name() +
                         "\", which is none of the field's type");
      field = Ref<T>(component);
    } else {
      T* component = target->GetComponent<T>();
      if (!component)
        throw FieldError("reference to \"" + target->name() + "\", which has no such component");
      field = Ref<T>(component);
    }
  }
  // Map decides where the copied reference points, so it must already know the counterparts of
  // everything that was copied.
  static void Copy(Ref<T>& field, const Ref<T>& original, const CopyContext& context) {
    field = Ref<T>(context.Map(original.get()));
  }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static void Load(std::vector<E>& field, const Json& value, FieldContext& context) {
    if (!value.is_array()) throw FieldError("expected a list");
    // Clearing before resizing gives fresh elements. With resize alone, a record element would
    // keep old values in the fields its JSON leaves out, because record loading touches only the
    // keys it finds.
    field.clear();
    field.resize(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) FieldTraits<E>::Load(field[i], value[i], context);
  }
  // Copies element by element instead of assigning the whole vector, so that references inside the
  // list, or inside records in it, also go through the context's map.
  static void Copy(std::vector<E>& field, const std::vector<E>& original, const CopyContext& context) {
    field.resize(original.size());
    for (std::size_t i = 0; i < original.size(); ++i) FieldTraits<E>::Copy(field[i], original[i], context);
  }
  // The constraint makes SavableField false for a list whose elements have no JSON form. Without
  // it the concept would accept such a list and the body would then fail to compile.
  static Json Save(const std::vector<E>& field)
    requires SavableField<E>
  {
    Json list = Json::array();
    for (const E& item : field) list.push_back(FieldTraits<E>::Save(item));
    return list;
  }
};

template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static void Load(std::shared_ptr<T>& field, const Json& value, FieldContext& context) {
    std::shared_ptr<Asset> asset = context.ResolveAsset(value, typeid(T));
    // The cast gives null both for a missing asset and for one of another type. Checking `asset`
    // as well tells them apart: no asset leaves the field null, a wrong type is an error.
    field = std::dynamic_pointer_cast<T>(asset);
    if (asset && !field) throw FieldError("the asset \"" + AssetName(*asset) + "\" is of another kind");
  }
  // The copy shares the asset with the original; only the pointer is duplicated.
  static void Copy(std::shared_ptr<T>& field, const std::shared_ptr<T>& original, const CopyContext&) {
    field = original;
  }
};

/// An asset a scene names but opens only on first use (see AssetLink); read
/// anywhere else, it is resolved at once as an asset field is. Its JSON form
/// is the reference it was read from.
template <class T>
struct FieldTraits<AssetLink<T>> {
  static void Load(AssetLink<T>& field, const Json& value, FieldContext& context) {
    // When the context hands out a link, it is stored and nothing is resolved here. Otherwise the
    // asset field's own Load runs, with its type check.
    if (std::optional<AssetLinkBase> link = context.LinkAsset(value)) {
      field = AssetLink<T>(std::move(*link));
      return;
    }
    std::shared_ptr<T> asset;
    FieldTraits<std::shared_ptr<T>>::Load(asset, value, context);
    field = std::move(asset);
  }
  static void Copy(AssetLink<T>& field, const AssetLink<T>& original, const CopyContext&) { field = original; }
  static Json Save(const AssetLink<T>& field) {
    // There are three outcomes: a stored reference is written back as it is, an asset without one
    // is an error, and an empty link becomes JSON null.
    if (const Json* reference = field.reference()) return *reference;
    if (field.linked()) throw FieldError("an asset given in code has no reference to save");
    return nullptr;
  }
};

template <class R>
struct FieldTraits<R, std::enable_if_t<std::is_class_v<R> && requires(RecordDescriber<R>& d) { R::Describe(d); }>> {
  static const FieldList<R>& Fields() {
    // Built on the first call and shared by all later ones, so Describe runs once per record type.
    // Find returns pointers into this list, which stay valid because it is not changed afterwards.
    static const FieldList<R> fields = [] {
      FieldList<R> list;
      RecordDescriber<R> describer(list);
      R::Describe(describer);
      return list;
    }();
    return fields;
  }
  static void Load(R& field, const Json& value, FieldContext& context) {
    if (!value.is_object()) throw FieldError("expected an object of fields");
    for (const auto& [key, item] : value.items()) {
      // Fields whose keys are missing from the JSON keep the value they had, so the record's own
      // initial values serve as defaults.
      const BasicFieldInfo<R>* info = Find(key, context.lenient());
      if (!info) {
        if (context.lenient()) continue;
        throw FieldError("unknown field \"" + key + "\"");
      }
      // In lenient mode null counts as not given. In strict mode it is passed on, and the field's
      // own traits decide: a number refuses it.
      if (item.is_null() && context.lenient()) continue;
      // Each level puts its key in front while the error travels outward. A `count` out of range
      // inside a record field `spawn` reads "spawn: count: number out of range". Library errors
      // become FieldError here, so the outer levels handle one kind.
      try {
        info->load(field, item, context);
      } catch (const nlohmann::json::exception& e) {
        throw FieldError(key + ": " + e.what());
      } catch (const FieldError& e) {
        throw FieldError(key + ": " + e.what());
      }
    }
  }
  static void Copy(R& field, const R& original, const CopyContext& context) {
    for (const auto& f : Fields()) f.copy(field, original, context);
  }
  static Json Save(const R& field) {
    Json object = Json::object();
    for (const auto& f : Fields()) {
      // One field without a JSON form fails the whole record, so no saved record silently lacks a
      // part.
      if (!f.save) throw FieldError("the field \"" + f.name + "\" has no JSON form");
      object[f.name] = f.save(field);
    }
    return object;
  }

 private:
  static const BasicFieldInfo<R>* Find(const std::string& key, bool any_case) {
    // An exact match is sought through the whole list before case is ignored. With fields `Speed`
    // and `speed`, the key `speed` must reach the second, which a single caseless pass would miss.
    for (const auto& f : Fields())
      if (f.name == key) return &f;
    if (any_case)
      for (const auto& f : Fields())
        if (SameLetters(f.name, key)) return &f;
    return nullptr;
  }
  static bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter because std::tolower is undefined for negative values, which a plain char
    // may hold.
    for (std::size_t i = 0; i < a.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
        return false;
    return true;
  }
};

// T is the described type, Owner the type the list's functions receive, and B the class that
// declares the member, which may be a base of T. The static_casts check nothing at run time, so a
// field list may only be applied to objects that really are a T.
template <class T, class Owner, class M, class B>
void AddField(FieldList<Owner>& fields, std::string name, M B::*member) {
  static_assert(std::is_base_of_v<B, T> || std::is_same_v<B, T>);
  BasicFieldInfo<Owner> info{
      std::move(name),
      [member](Owner& owner, const Json& value, FieldContext& context) {
        FieldTraits<M>::Load(static_cast<T&>(owner).*member, value, context);
      },
      [member](Owner& owner, const Owner& original, const CopyContext& context) {
        FieldTraits<M>::Copy(static_cast<T&>(owner).*member, static_cast<const T&>(original).*member, context);
      },
      {}};
  // Without a JSON form the function stays empty, and callers must test it before calling, as the
  // record's Save does.
  if constexpr (SavableField<M>)
    info.save = [member](const Owner& owner) { return FieldTraits<M>::Save(static_cast<const T&>(owner).*member); };
  fields.push_back(std::move(info));
}

template <class R>
template <class M, class B>
RecordDescriber<R>& RecordDescriber<R>::Field(std::string name, M B::*member) {
  AddField<R, R>(fields_, std::move(name), member);
  return *this;
}

// Component is the owner type here, so the lists of all component types have the same element type
// and can be walked without knowing T.
template <class T>
template <class M, class B>
Describer<T>& Describer<T>::Field(std::string name, M B::*member) {
  AddField<T, Component>(type_.fields, std::move(name), member);
  return *this;
}

template <class T>
template <class M, class B>
DataDescriber<T>& DataDescriber<T>::Field(std::string name, M B::*member) {
  AddField<T, DataAsset>(type_.fields, std::move(name), member);
  return *this;
}

template <class T>
ComponentType& ComponentRegistry::Register(std::string name, bool content) {
  auto type = std::make_unique<ComponentType>();
  type->name = std::move(name);
  type->type = typeid(T);
  type->content = content;
  // A type without a default constructor is still registered but has an empty create function.
  // Code that makes components by type has to test for that, as the copying code does.
  if constexpr (std::is_default_constructible_v<T>)
    type->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
  if constexpr (requires(Describer<T>& d) { T::Describe(d); }) {
    // The description is complete before Add receives the type. A type without a usable Describe
    // is registered with no fields.
    Describer<T> describer(*type);
    T::Describe(describer);
  }
  return Add(std::move(type));
}

template <class T>
DataAssetType& ComponentRegistry::RegisterData(std::string name) {
  auto type = std::make_unique<DataAssetType>();
  type->name = std::move(name);
  type->type = typeid(T);
  // Data assets are built from a string, so T needs such a constructor; there is no fallback as
  // there is for components.
  type->create = [](std::string asset) { return std::shared_ptr<DataAsset>(std::make_shared<T>(std::move(asset))); };
  if constexpr (requires(DataDescriber<T>& d) { T::Describe(d); }) {
    DataDescriber<T> describer(*type);
    T::Describe(describer);
  }
  return AddData(std::move(type));
}

}  // namespace engine
