/*
 * Keeps typed key-value settings in a SQLite table with one row per key. The setters share one
 * write that replaces the whole row, and the getters share one cached read that returns the row
 * with its kind, which the getter compares with the kind it wants. No transaction is opened by
 * hand, so each write commits by itself. The running engine has one store, opened when first asked
 * for.
 */
#include "engine/storage/preferences.h"

#include <sqlite3.h>

#include <memory>

#include "engine/core/engine.h"

namespace engine {
namespace {

constexpr const char* kFileName = "preferences.sqlite";

struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
    throw PreferencesError(std::string("preferences: ") + sqlite3_errmsg(db));
  return Statement(statement);
}

// SQLITE_TRANSIENT makes SQLite copy the text, so `text` need not outlive the call.
void Bind(sqlite3_stmt* s, int index, const std::string& text) {
  sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

/// Holds the running engine's store until the engine stops.
struct PreferencesHolder {
  std::unique_ptr<Preferences> store;
};

}  // namespace

Preferences::Preferences(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (sqlite3_open_v2(file.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // A failed open can still leave a handle that has to be closed, and the message belongs to it,
    // so it is copied first.
    const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw PreferencesError("preferences: cannot open " + file.string() + ": " + why);
  }
  // A committed set survives a crash of the process or of the machine.
  Exec("PRAGMA journal_mode=WAL");
  // In WAL mode the NORMAL level may lose the last commits at a power cut; FULL syncs the log at
  // each commit.
  Exec("PRAGMA synchronous=FULL");
  Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
       "integer INTEGER, real REAL, text TEXT)");
}

Preferences::~Preferences() {
  // The cached statement goes first, because sqlite3_close refuses a connection that still has
  // statements.
  sqlite3_finalize(read_);
  sqlite3_close(db_);
}

void Preferences::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string why = message ? message : "unknown error";
    sqlite3_free(message);
    throw PreferencesError("preferences: " + why);
  }
}

// The row is copied into a Stored because the column pointers die when the statement is reset on
// return.
std::optional<Preferences::Stored> Preferences::Read(const std::string& key) const {
  if (!read_) read_ = Prepare(db_, "SELECT kind, integer, real, text FROM prefs WHERE key = ?1").release();
  // Ready for the next read however this one ends, and holding no lock on the file meanwhile.
  struct Reset {
    sqlite3_stmt* s;
    ~Reset() {
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
    }
  } const reset{read_};
  sqlite3_stmt* s = read_;
  Bind(s, 1, key);
  if (sqlite3_step(s) != SQLITE_ROW) return std::nullopt;
  Stored stored{static_cast<Kind>(sqlite3_column_int(s, 0)), sqlite3_column_int64(s, 1), sqlite3_column_double(s, 2), ""};
  // The text is fetched before its byte count, since fetching it may convert it and change the
  // length. It is null in rows of numbers, and `stored.text` then stays empty.
  if (const unsigned char* text = sqlite3_column_text(s, 3))
    stored.text.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(s, 3)));
  return stored;
}

// Replacing the row drops the old kind along with the value: SetInt("a", 5) and then
// SetString("a", "x") leave kind 2, integer 0 and text "x".
void Preferences::Write(const std::string& key, Kind kind, long long integer, double real, const std::string* text) {
  Statement s = Prepare(db_, "INSERT OR REPLACE INTO prefs (key, kind, integer, real, text) VALUES (?1, ?2, ?3, ?4, ?5)");
  Bind(s.get(), 1, key);
  sqlite3_bind_int(s.get(), 2, static_cast<int>(kind));
  sqlite3_bind_int64(s.get(), 3, integer);
  sqlite3_bind_double(s.get(), 4, real);
  if (text)
    Bind(s.get(), 5, *text);
  else
    sqlite3_bind_null(s.get(), 5);
  if (sqlite3_step(s.get()) != SQLITE_DONE) throw PreferencesError(std::string("preferences: ") + sqlite3_errmsg(db_));
}

void Preferences::SetInt(const std::string& key, int value) { Write(key, Kind::kInt, value, 0, nullptr); }
void Preferences::SetFloat(const std::string& key, float value) { Write(key, Kind::kFloat, 0, value, nullptr); }
void Preferences::SetString(const std::string& key, const std::string& value) {
  Write(key, Kind::kString, 0, 0, &value);
}

// Kinds are not converted: after SetFloat("a", 2), GetInt("a", 7) gives 7.
int Preferences::GetInt(const std::string& key, int fallback) const {
  auto stored = Read(key);
  return stored && stored->kind == Kind::kInt ? static_cast<int>(stored->integer) : fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
  auto stored = Read(key);
  return stored && stored->kind == Kind::kFloat ? static_cast<float>(stored->real) : fallback;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
  auto stored = Read(key);
  return stored && stored->kind == Kind::kString ? stored->text : fallback;
}

bool Preferences::HasKey(const std::string& key) const { return Read(key).has_value(); }

void Preferences::DeleteKey(const std::string& key) {
  Statement s = Prepare(db_, "DELETE FROM prefs WHERE key = ?1");
  Bind(s.get(), 1, key);
  sqlite3_step(s.get());
}

// length and substr count characters, and a negative start counts from the end: for the suffix
// "_hp", substr("cat_hp", -3) is "_hp" and the key goes, while "cathp" gives "thp" and stays.
void Preferences::DeleteKeysEndingWith(const std::string& suffix) {
  if (suffix.empty()) return;
  // Compared as bytes: LIKE would read "_" and "%" in the suffix as patterns.
  Statement s = Prepare(db_, "DELETE FROM prefs WHERE length(key) >= length(?1) AND substr(key, -length(?1)) = ?1");
  Bind(s.get(), 1, suffix);
  sqlite3_step(s.get());
}

void Preferences::DeleteAll() { Exec("DELETE FROM prefs"); }

Preferences& Prefs() {
  Engine& engine = Engine::Current();
  auto& holder = engine.Local<PreferencesHolder>();
  // If opening throws, the holder stays empty and the next call tries again.
  if (!holder.store) holder.store = std::make_unique<Preferences>(engine.settings().persistent_data / kFileName);
  return *holder.store;
}

}  // namespace engine
