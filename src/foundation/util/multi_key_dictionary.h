#pragma once

#include <map>

namespace Velnari::Utils {

/// A map from a first key to a map from a second key to a value; indexing
/// with a first key makes its empty inner map when there is none. Keys are
/// kept in order.
template <class T1, class T2, class T3>
class MultiKeyDictionary : public std::map<T1, std::map<T2, T3>> {
 public:
  /// True when the inner map for `key1` exists and holds `key2`.
  bool ContainsKey(const T1& key1, const T2& key2) const {
    const auto inner = this->find(key1);
    return inner != this->end() && inner->second.contains(key2);
  }
  bool ContainsKey(const T1& key1) const { return this->contains(key1); }
};

}  // namespace Velnari::Utils
