#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Velnari {

/// A flat map of texts kept in insertion order: the user's profile, key by
/// key ("femalehaircut" → "g_hair_a000", "femalehaircutcolor" → an RGBA
/// text). Setting a key already present keeps its place.
class ProfileMap {
 public:
  using Entry = std::pair<std::string, std::string>;

  bool Contains(const std::string& key) const { return Find(key) != nullptr; }
  /// The value, or nullptr when the key is absent.
  const std::string* Find(const std::string& key) const {
    for (const Entry& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  /// The value, or "" when the key is absent.
  std::string Get(const std::string& key) const {
    const std::string* value = Find(key);
    return value ? *value : std::string();
  }
  void Set(const std::string& key, std::string value) {
    for (Entry& e : entries_)
      if (e.first == key) {
        e.second = std::move(value);
        return;
      }
    entries_.emplace_back(key, std::move(value));
  }
  bool Remove(const std::string& key) {
    return std::erase_if(entries_, [&](const Entry& e) { return e.first == key; }) > 0;
  }

  const std::vector<Entry>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  bool operator==(const ProfileMap&) const = default;

 private:
  std::vector<Entry> entries_;
};

}  // namespace Velnari
