#pragma once

#include <string>
#include <utility>

#include "foundation/framework/text_form.h"

namespace Velnari {

/// Extension operations on dictionaries (any map with `find`, iteration in
/// its own order, and `insert_or_assign`). A null pointer stands for no
/// dictionary.

/// "key-value | " for each entry in the dictionary's order, e.g.
/// "1-True | 2-False | "; "" for none or an empty one.
template <class Map>
std::string MapToString(const Map& dic) {
  std::string text;
  for (const auto& [key, value] : dic) text += DIradi::TextForm(key) + "-" + DIradi::TextForm(value) + " | ";
  return text;
}
template <class Map>
std::string MapToString(const Map* dic) {
  return dic ? MapToString(*dic) : std::string();
}

/// The value under `key`, or the value type's empty value.
template <class Map, class Key>
typename Map::mapped_type GetMapValue(const Map& dic, const Key& key) {
  const auto found = dic.find(key);
  return found == dic.end() ? typename Map::mapped_type{} : found->second;
}
template <class Map, class Key>
typename Map::mapped_type GetMapValue(const Map* dic, const Key& key) {
  return dic ? GetMapValue(*dic, key) : typename Map::mapped_type{};
}

/// Sets the value under `key`, adding the entry when the key is new.
template <class Map, class Key, class Value>
  requires requires(Map& dic, Key&& key, Value&& value) { dic.insert_or_assign(key, value); }
void Update(Map& dic, Key&& key, Value&& value) {
  dic.insert_or_assign(std::forward<Key>(key), std::forward<Value>(value));
}

}  // namespace Velnari
