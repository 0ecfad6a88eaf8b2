// The JSON facade: records to text and back, the relaxed form, lenient
// reading, and what it refuses.

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>

#include "foundation/framework/json.h"
#include "foundation/framework/relaxed_json.h"
#include "fuzz/json_check.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

using Velnari::DIradi::FrameworkError;
using Velnari::DIradi::JsonError;
using Velnari::DIradi::JsonHelper;
using Velnari::DIradi::JsonType;
using Velnari::DIradi::QuoteRelaxedJson;
using velnari_fuzz::Item;
using velnari_fuzz::Kind;
using velnari_fuzz::Record;
namespace Json = Velnari::DIradi::Json;

// One value for each kind of field, picked so that a careless writer or reader would change it: a
// number past double precision, a float with no exact decimal form, quotes and a line break in a
// text, and a nested list.
Record Sample() {
  Record r;
  r.type = 102;
  r.small = 200;
  // The size is 2^53 + 1. Going through a double would round it to 9007199254740992 and lose the
  // last digit.
  r.big = -9007199254740993;  // more digits than a double holds
  r.scale = 0.1f;
  r.weight = 2.5;
  r.on = true;
  r.path = "g_hair \"a\"\n";
  r.kind = Kind::kTwo;
  r.at = {1, -0.5f, 3};
  r.ids = {1, 2};
  r.items = {{2, "two"}};
  // "z" stands before "a" on purpose: a writer that sorted its keys would change the text.
  r.extra = engine::Json::parse(R"({"z":1,"a":[null]})");
  return r;
}

TEST(JsonFacade, WritesFieldsInOrderAndReadsThemBack) {
  const Record r = Sample();
  const std::string text = Json::ToJson(r);
  // The text is compared whole, so field order counts. The float 0.1 is written in its short form
  // and not as 0.100000001, whole floats keep ".0", and the enum is written as its number.
  EXPECT_EQ(text,
            R"({"type":102,"small":200,"big":-9007199254740993,"scale":0.1,"weight":2.5,"on":true,)"
            R"("path":"g_hair \"a\"\n","kind":2,"at":[1.0,-0.5,3.0],"ids":[1,2],)"
            R"("items":[{"count":2,"label":"two"}],"extra":{"z":1,"a":[null]}})");
  EXPECT_EQ(Json::ToObject<Record>(text), r);
}

TEST(JsonFacade, ReadsRelaxedText) {
  // One text mixes the relaxed forms: single quotes, bare keys, and an escaped single quote beside
  // plain double quotes inside a string.
  const Record r = Json::ToObject<Record>("{'type':102, path:'x', items: [{count: 2, label: 'it\\'s \"two\"'}]}");
  EXPECT_EQ(r.type, 102);
  EXPECT_EQ(r.path, "x");
  ASSERT_EQ(r.items.size(), 1u);
  EXPECT_EQ(r.items[0].label, "it's \"two\"");
}

// The quoter only rewrites text and does not judge it. Input that is still not JSON, such as a
// bare word as a value or a string left open, passes through for the reader to refuse. Strings
// already in double quotes and comments are copied unchanged, even where they contain something
// that looks like a key.
TEST(RelaxedJson, QuotesKeysAndSingleQuotedStringsOnly) {
  const struct {
    const char* relaxed;
    const char* strict;
  } cases[] = {
      {"{'type':102, path:'x'}", R"({"type":102, "path":"x"})"},
      {"{ type : 1 }", R"({ "type" : 1 })"},
      {"{_a$1:2, 名字:3}", R"({"_a$1":2, "名字":3})"},
      {R"({'q':'say "hi"'})", R"({"q":"say \"hi\""})"},
      {R"({'q':'it\'s', 'n':'a\nb'})", R"({"q":"it's", "n":"a\nb"})"},
      {R"({"url":"http://x", a:1})", R"({"url":"http://x", "a":1})"},  // a colon inside a string stays
      {R"({"k":"it's", "e":"\"a:'b'\""})", R"({"k":"it's", "e":"\"a:'b'\""})"},
      {"[true, null, -1.5e+3]", "[true, null, -1.5e+3]"},  // words in value position stay
      {"{path: x}", R"({"path": x})"},                     // left for the reader to refuse
      {"// a: 'b'\n{/* c: 'd' */ e: 1}", "// a: 'b'\n{/* c: 'd' */ \"e\": 1}"},
      {"{'open", "{\"open"},
  };
  for (const auto& c : cases) EXPECT_EQ(QuoteRelaxedJson(c.relaxed), c.strict) << c.relaxed;
}

TEST(JsonFacade, ReadsLenientlyAsForHostText) {
  // Unknown names are skipped together with their whole value, so a newer host may send more
  // fields than the record has.
  const Record r = Json::ToObject<Record>(R"({"TYPE":7,"unknown":{"x":[1]},"path":null,"Kind":1})");
  EXPECT_EQ(r.type, 7);                // a name in another case
  EXPECT_EQ(r.path, "");               // a null leaves the default
  EXPECT_EQ(r.kind, Kind::kOne);
}

// Being lenient about names does not extend to values. A wrong type, a number outside the field's
// range (256 for small, 2^63 for big) or a list of the wrong length raises an error instead of
// giving a changed value.
TEST(JsonFacade, RefusesWhatDoesNotFit) {
  const char* cases[] = {
      "",
      "{",
      "{path: x}",
      "{'open: 1}",
      R"({"type":"102"})",   // a text for a number
      R"({"type":1e300})",   // out of range, never a wrap
      R"({"small":256})",
      R"({"small":-1})",
      R"({"scale":1e39})",
      R"({"big":9223372036854775808})",
      R"({"at":[1,2]})",
      R"({"items":[{"count":true}]})",
      "[1]",
      "{} trailing",
  };
  for (const char* text : cases) EXPECT_THROW(Json::ToObject<Record>(text), JsonError) << text;
  using namespace std::string_literals;
  // The s suffix keeps the full length. A plain literal would be cut at the NUL, and the reader
  // would see only the first object, which is valid.
  EXPECT_THROW(Json::ToObject<Record>("{\"type\":1}\0{\"type\":2}"s), JsonError) << "a NUL hides the rest";
  const std::string deep = std::string(Velnari::DIradi::kMaxJsonDepth + 1, '[') + "]";
  EXPECT_THROW(Json::ToObject<engine::Json>(deep), JsonError);
  // The limit itself is allowed: exactly kMaxJsonDepth nested lists, all closed, are read without
  // an error.
  EXPECT_NO_THROW(Json::ToObject<engine::Json>(std::string(Velnari::DIradi::kMaxJsonDepth, '[') +
                                               std::string(Velnari::DIradi::kMaxJsonDepth, ']')));
}

TEST(JsonFacade, ReadsATypeChosenAtRunTime) {
  // The result comes back in a std::any holding the chosen type, so the cast must name exactly
  // that type; any other raises std::bad_any_cast.
  const std::any read = Json::ToObject(JsonType::Of<Item>(), "{count: 3}");
  EXPECT_EQ(std::any_cast<Item>(read).count, 3);
  try {
    // A null type is a mistake by the caller and not bad text, so it raises a FrameworkError with
    // a fixed message.
    Json::ToObject(nullptr, "{}");
    FAIL() << "read without a type";
  } catch (const FrameworkError& e) {
    EXPECT_STREQ(e.what(), Json::JsonText::kTypeInvalid);
  }
}

class JsonHelperTest : public EngineTest {};

TEST_F(JsonHelperTest, NoHelperRaisesBeforeTheTypeIsChecked) {
  Json::SetJsonHelper(nullptr);
  // The last call also passes a null type. It must still report the missing helper, which shows
  // that the helper is checked before the type.
  for (const auto& call : std::vector<std::function<void()>>{
           [] { Json::ToJson(Item{}); }, [] { Json::ToObject<Item>("{}"); }, [] { Json::ToObject(nullptr, "{}"); }}) {
    try {
      call();
      FAIL() << "ran without a helper";
    } catch (const FrameworkError& e) {
      EXPECT_STREQ(e.what(), Json::JsonText::kHelperInvalid);
    }
  }
}

TEST(JsonHelper, WritesIndentedOnRequestAndNeverRefusesBrokenText) {
  JsonHelper helper;
  EXPECT_EQ(helper.ToJson(engine::Json::parse(R"({"a":[1]})"), true), "{\n  \"a\": [\n    1\n  ]\n}");
  // The byte 0xFF cannot occur in UTF-8. Writing puts the replacement character in its place, so a
  // damaged text still gives valid JSON instead of an error.
  EXPECT_EQ(helper.ToJson(engine::Json("a\xff"), false), "\"a\xEF\xBF\xBD\"");  // U+FFFD
}

// Every file of the fuzz corpus, through the same check the fuzzer makes.
TEST(JsonCorpus, EveryInputIsReadOrRefusedCleanly) {
  // Counts the inputs, because a loop over an empty folder would pass without having checked
  // anything.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VELNARI_JSON_CORPUS)) {
    // Binary mode hands over the bytes exactly as stored, with no line-end conversion, which
    // matters for inputs that are malformed on purpose.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The check answers with a description of what went wrong, so an empty text means it passed.
    EXPECT_EQ(velnari_fuzz::JsonCheckFailure(bytes.str()), "") << entry.path().filename();
    ++files;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace velnari_test
