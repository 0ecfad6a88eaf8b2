#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferencesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A key-value store of ints, floats and texts in one SQLite file. Every set
/// is committed before it returns, so a crash loses nothing that was set.
/// A key holds one value of one kind; reading it as another kind gives the
/// default. Main thread only.
class Preferences {
 public:
  /// Opens or creates the store; throws PreferencesError when it cannot.
  explicit Preferences(const std::filesystem::path& file);
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  /// Deletes every key that ends with `suffix`; an empty suffix deletes nothing.
  void DeleteKeysEndingWith(const std::string& suffix);
  void DeleteAll();

 private:
  enum class Kind { kInt = 0, kFloat = 1, kString = 2 };
  struct Stored {
    Kind kind;
    long long integer;
    double real;
    std::string text;
  };
  std::optional<Stored> Read(const std::string& key) const;
  void Write(const std::string& key, Kind kind, long long integer, double real, const std::string* text);
  void Exec(const char* sql);

  sqlite3* db_ = nullptr;
  /// The read, prepared once: a panel reads a key for each of its cells.
  mutable sqlite3_stmt* read_ = nullptr;
};

/// The running engine's store, in its persistent data folder.
Preferences& Prefs();

}  // namespace engine
