/*
 * Reads and writes single preferences in an SQLite file through a connection of its own. The
 * constructor makes the folder, file and table, the setters share one insert statement in Write,
 * and Get turns a row back into text. Each call prepares and finalizes its own statement, so
 * nothing stays open between calls.
 */
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <sqlite3.h>

namespace velnari_test {

/// The engine's preferences store (`persistent_data/preferences.sqlite`),
/// opened beside it as a second connection: what a scene left there, and
/// what a test puts there before or between runs.
class PrefsStore {
 public:
  explicit PrefsStore(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    sqlite3_open(file.c_str(), &db_);
    // Waits up to a second for a lock held by another connection instead of failing at once.
    sqlite3_busy_timeout(db_, 1000);
    // Creating the table here lets a test store values before anything else has used the file.
    sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
                      "integer INTEGER, real REAL, text TEXT)", nullptr, nullptr, nullptr);
  }
  ~PrefsStore() { sqlite3_close(db_); }
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;
  void SetString(const std::string& key, const std::string& value) { Write(key, 2, 0, &value); }
  void SetInt(const std::string& key, int value) { Write(key, 0, value, nullptr); }
  /// The text or integer under `key`; nullopt when there is none.
  std::optional<std::string> Get(const std::string& key) const {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, "SELECT kind, integer, text FROM prefs WHERE key = ?1", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<std::string> value;
    // Kind 2 is text, as SetString writes it; other kinds are read from the integer column, so
    // SetInt(key, 7) comes back as "7".
    if (sqlite3_step(s) == SQLITE_ROW)
      value = sqlite3_column_int(s, 0) == 2 ? reinterpret_cast<const char*>(sqlite3_column_text(s, 2))
                                            : std::to_string(sqlite3_column_int(s, 1));
    sqlite3_finalize(s);
    return value;
  }

 private:
  void Write(const std::string& key, int kind, int integer, const std::string* text) {
    sqlite3_stmt* s = nullptr;
    // The key is the primary key, so writing it again replaces the whole row, its kind included.
    sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, kind, integer, real, text) VALUES (?1, ?2, ?3, 0, ?4)",
                       -1, &s, nullptr);
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, kind);
    sqlite3_bind_int(s, 3, integer);
    if (text) sqlite3_bind_text(s, 4, text->c_str(), -1, SQLITE_TRANSIENT);
    else sqlite3_bind_null(s, 4);
    sqlite3_step(s);
    // sqlite3_close refuses to close a connection that still has unfinalized statements.
    sqlite3_finalize(s);
  }
  sqlite3* db_ = nullptr;
};

}  // namespace velnari_test
