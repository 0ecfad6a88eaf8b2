/*
 * Checks a key-value store that keeps integers, floats and texts in one file. Most tests share a
 * fixture that opens a store in a fresh folder. To see what has really reached the file, they
 * reopen that store, open a second one on the same path, or write from a child process that dies
 * at once. The last two tests cover a path that cannot be created and the store that a running
 * engine owns.
 */
#include "engine/storage/preferences.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

/// A store in a fresh file.
class PreferencesTest : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return dir_ / "prefs.sqlite"; }
  Preferences& prefs() { return *prefs_; }
  // The old store is destroyed first. Assigning the new one directly would open the file a second
  // time while the first store still held it.
  void Reopen() {
    prefs_.reset();
    prefs_ = std::make_unique<Preferences>(file());
  }

 private:
  // Must stay above prefs_: the store's initializer calls file(), which reads dir_. Members are
  // destroyed in reverse, so the store also goes before its folder does.
  velnari_test::TempDir dir_;
  std::unique_ptr<Preferences> prefs_ = std::make_unique<Preferences>(file());
};

TEST_F(PreferencesTest, DeletingBySuffixTakesExactlyTheKeysThatEndWithIt) {
  // "_other" is the suffix itself and must go. "femalehead_otherx" holds it but not at the end,
  // and "other" lacks the underscore, so both stay.
  for (const char* key : {"femalehead_other", "maleskincolor_other", "_other", "femalehead", "femalehead_otherx",
                          "femaleheadXother", "other"})
    prefs().SetString(key, "v");
  prefs().SetInt("count_other", 3);  // any kind of value
  prefs().DeleteKeysEndingWith("_other");
  for (const char* gone : {"femalehead_other", "maleskincolor_other", "_other", "count_other"})
    EXPECT_FALSE(prefs().HasKey(gone)) << gone;
  // "_" is no pattern: "femaleheadXother" stays.
  for (const char* kept : {"femalehead", "femalehead_otherx", "femaleheadXother", "other"})
    EXPECT_TRUE(prefs().HasKey(kept)) << kept;
  // Every key ends with the empty text, so a literal reading of the rule would clear the store.
  prefs().DeleteKeysEndingWith("");
  EXPECT_TRUE(prefs().HasKey("femalehead")) << "an empty suffix deletes nothing";
}

TEST_F(PreferencesTest, ValuesReadBackAsTheirOwnKindOnly) {
  prefs().SetInt("count", -42);
  prefs().SetFloat("volume", 0.75f);
  prefs().SetString("name", "Ada \"Lovelace\"\n");
  prefs().SetString("empty", "");
  // Each key is read as all three kinds. A read of the wrong kind gives the caller's default, not
  // a conversion: "count" holds -42, yet as a float it reads 2.5.
  const struct {
    const char* key;
    int asInt;
    float asFloat;
    const char* asString;
  } cases[] = {
      // Read with the defaults 7, 2.5 and "none".
      {"count", -42, 2.5f, "none"},
      {"volume", 7, 0.75f, "none"},
      {"name", 7, 2.5f, "Ada \"Lovelace\"\n"},
      {"empty", 7, 2.5f, ""},  // an empty text is a value, not a missing one
      {"missing", 7, 2.5f, "none"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(prefs().GetInt(c.key, 7), c.asInt) << c.key;
    EXPECT_EQ(prefs().GetFloat(c.key, 2.5f), c.asFloat) << c.key;
    EXPECT_EQ(prefs().GetString(c.key, "none"), c.asString) << c.key;
  }
}

TEST_F(PreferencesTest, ASetReplacesTheValueAndItsKind) {
  prefs().SetInt("key", 1);
  prefs().SetString("key", "text");
  // The integer 1 is gone, not hidden: a key has one value, whatever its kind, so this read falls
  // back to -1.
  EXPECT_EQ(prefs().GetInt("key", -1), -1);
  EXPECT_EQ(prefs().GetString("key"), "text");
}

TEST_F(PreferencesTest, HasAndDelete) {
  prefs().SetInt("a", 1);
  prefs().SetFloat("b", 2);
  prefs().SetString("c", "3");
  EXPECT_TRUE(prefs().HasKey("a"));
  EXPECT_FALSE(prefs().HasKey("z"));
  prefs().DeleteKey("a");
  prefs().DeleteKey("z");  // deleting a missing key is harmless
  EXPECT_FALSE(prefs().HasKey("a"));
  EXPECT_TRUE(prefs().HasKey("b"));
  prefs().DeleteAll();
  EXPECT_FALSE(prefs().HasKey("b"));
  EXPECT_FALSE(prefs().HasKey("c"));
}

TEST_F(PreferencesTest, ValuesSurviveReopening) {
  prefs().SetInt("int", 5);
  prefs().SetFloat("float", 1.5f);
  prefs().SetString("string", "kept");
  prefs().SetInt("deleted", 1);
  prefs().DeleteKey("deleted");
  Reopen();
  EXPECT_EQ(prefs().GetInt("int"), 5);
  EXPECT_EQ(prefs().GetFloat("float"), 1.5f);
  EXPECT_EQ(prefs().GetString("string"), "kept");
  // Deletions must reach the file as well as sets.
  EXPECT_FALSE(prefs().HasKey("deleted"));
}

TEST_F(PreferencesTest, ASetSurvivesACrash) {
  const auto path = file();
  // The statement runs in a child process, and _Exit skips destructors and exit handlers. The
  // value is therefore kept only if SetInt had written it by the time it returned.
  EXPECT_EXIT(
      {
        Preferences other(path);
        other.SetInt("crash", 9);
        std::_Exit(3);  // no destructor, no close
      },
      ::testing::ExitedWithCode(3), "");
  Reopen();
  EXPECT_EQ(prefs().GetInt("crash"), 9);
}

TEST_F(PreferencesTest, AReadHoldsNoSnapshotOfTheFile) {
  // Reads share one prepared statement: each must end its read of the
  // file, or a later one would not see what another store wrote since.
  prefs().SetString("shared", "first");
  // One read that finds a row and one that finds none, since both ways out must finish the
  // statement before the other store writes.
  EXPECT_EQ(prefs().GetString("shared"), "first");
  EXPECT_EQ(prefs().GetString("missing", "none"), "none");
  Preferences other(file());
  other.SetString("shared", "second");
  other.SetInt("added", 2);
  EXPECT_EQ(prefs().GetString("shared"), "second");
  EXPECT_EQ(prefs().GetInt("added"), 2);
}

TEST(PreferencesFile, AFolderThatCannotBeMadeIsAnError) {
  velnari_test::TempDir dir;
  dir.Write("blocker", "a file, not a folder");
  // The parent of the wanted file is itself a regular file, so no folder can be made there and the
  // constructor must throw.
  EXPECT_THROW(Preferences(dir / "blocker" / "prefs.sqlite"), PreferencesError);
}

class RunningPrefsTest : public velnari_test::EngineTest {};

TEST_F(RunningPrefsTest, TheEnginesStoreLivesInItsPersistentFolder) {
  Prefs().SetString("where", "here");
  EXPECT_EQ(&Prefs(), &Prefs());
  const auto file = engine().settings().persistent_data / "preferences.sqlite";
  // Opening a store creates a missing file, as the fixture above relies on, so the file's presence
  // is checked before a second store opens it.
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(Preferences(file).GetString("where"), "here");
}

}  // namespace
}  // namespace engine
