/*
 * Parses small JSON scripts with ParseScript and checks either the error text or the resulting
 * Script. The steps are not carried out: the tests read their parsed fields, and try out call
 * patterns on hand-made vhp_call values. Paths and placeholders are resolved against kPlaces,
 * whose values reappear in the expected texts. Each step holds one of several types in its what
 * member, and std::get throws if the parser chose another, so reading a field also checks the kind
 * of step.
 */
#include "script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using velnari_host::ParseScript;
using velnari_host::Places;
using velnari_host::Script;
using velnari_host::ScriptError;
using Json = nlohmann::ordered_json;

// In order: the results folder, the script's own folder for {example}, the folder for {content},
// and the server's root for {server}. The values are set by position, so the order must follow the
// struct.
const Places kPlaces{"/runs/out", "/repo/examples/hello", "/build/content", "http://127.0.0.1:8080"};

// Returns the parser's message for a script that should be refused. Only ScriptError is caught, so
// a case that isn't valid JSON fails with the JSON library's own exception and isn't mistaken for
// a script mistake.
std::string ErrorOf(const char* script) {
  try {
    ParseScript(Json::parse(script), kPlaces);
  } catch (const ScriptError& error) {
    return error.what();
  }
  // Returned when a script is accepted. It contains none of the expected messages, so such a case
  // fails and shows why.
  return "no error";
}

TEST(HostScript, MistakesAreNamedWithTheirStep) {
  // Steps are counted from 1 in messages: the misspelt "sned" sits at index 1 of its list and is
  // reported as step 2. The raw strings keep the JSON quotes as they are, while the messages need
  // theirs escaped.
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {R"({"stepz": []})", "unknown section \"stepz\""},
      {R"({"answers": {}})", "has no \"steps\""},
      {R"({"steps": [{"frames": 1}, {"sned": ["[Home]", "LoadScene"]}]})", "step 2: names no action"},
      {R"({"steps": [{"frames": 1, "wait_seconds": 2}]})", "one action to a step"},
      {R"({"steps": [{"send": ["[Home]", "LoadScene"], "timeout": 3}]})", "step 1 (send): unknown option \"timeout\""},
      {R"({"steps": [{"wait_for": ["_loadSceneComplet", "Home"]}]})", "\"_loadSceneComplet\" is not a host function"},
      {R"({"steps": [{"wait_for": ["_loadSceneComplete", "Home", "x"]}]})", "takes 1 argument(s), the script gives 2"},
      {R"({"steps": [{"wait_for": "_wantToBack", "timeout": -1}]})", "the timeout should be a number of 0 or more"},
      {R"({"steps": [{"expect_calls": "_wantToBack"}]})", "should be a list of calls"},
      {R"({"steps": [{"touch": {"phase": "tapped", "x": 1, "y": 2}}]})", "phase should be began, moved, ended"},
      {R"({"steps": [{"touch": {"phase": "began", "x": 1}}]})", "a touch needs phase, x and y"},
      {R"({"steps": [{"drag": {"from": [1, 2]}}]})", "a drag needs from and to"},
      {R"({"steps": [{"drag": {"from": [1, 2], "to": [3, 4], "frames": 0}}]})", "wrong drag field \"frames\""},
      {R"({"steps": [{"frames": 2.5}]})", "step 1 (frames): should be a whole number"},
      {R"({"answers": {"_toast": "hi"}, "steps": []})", "answers: _toast: is a report, not a query"},
      {R"({"answers": {"_getRootUrl": {"0": "x"}}, "steps": []})", "cannot have answers by argument"},
      {R"({"answers": {"_getRootUrl": [1]}, "steps": []})", "should be a text, an integer, true, false or null"},
      {R"({"steps": [{"sheet": {"file": "s.png", "columns": 0, "tile": 8, "images": ["a.png"]}}]})",
       "step 1 (sheet): columns should be a whole number from 1"},
      {R"({"steps": [{"sheet": {"file": "s.png", "columns": 2, "tile": 8}}]})", "images is missing"},
      {R"({"steps": [{"sheet": {"file": "s.png", "columns": 2, "tile": 8, "images": []}}]})",
       "images should be a list of picture files"},
      {R"({"steps": [{"sheet": {"file": "s.png", "columns": 2, "tile": 8, "images": ["a.png"], "gap": 1}}]})",
       "unknown sheet field \"gap\""},
      {R"({"publish": "sheet.png", "steps": []})", "publish: should be a list"},
      {R"({"publish": ["../sheet.png"], "steps": []})", "should name a file below the results folder"},
      {R"({"publish": ["/tmp/sheet.png"], "steps": []})", "should name a file below the results folder"},
      {R"({"server": "{content}/store", "steps": []})", "server: should be {\"store\""},
      {R"({"server": {"store": "s", "port": 80}, "steps": []})", "server: unknown field \"port\""},
      {R"({"steps": [{"reachability": 3}]})", "step 1 (reachability): should be 0 (none), 1 (local network) or 2"},
      {R"({"steps": [{"reachability": "wifi"}]})", "should be 0 (none)"},
      {R"({"steps": [{"write": "a.json"}]})", "step 1 (write): needs \"from\""},
      {R"({"steps": [{"write": "a.json", "from": 1}]})", "from should be a text"},
  };
  // Each case gives only the telling part of its message, so the wording around it may change
  // freely. The script is printed on failure, as the rows have no names.
  for (const auto& c : cases) EXPECT_THAT(ErrorOf(c.script), testing::HasSubstr(c.message)) << c.script;
}

TEST(HostScript, AnswersExpandPlaceholdersAndLeaveOtherBracesAlone) {
  // The character answer is JSON held inside a JSON text, so its own opening brace must survive
  // while {example} in the same text is replaced. Numbers and booleans become texts: 2 gives "2"
  // and false gives "0".
  const Script script = ParseScript(Json::parse(R"({
    "answers": {
      "_getCurrentFeatureSaveBundleFolder": "{content}/store",
      "_unityGetCharacterJson": {"0": "{\"path\": \"{example}/female.json\"}", "*": null},
      "_getNetworkStatus": 2,
      "_unityGetAppIsForeign": false
    },
    "steps": [{"answer": {"_getNetworkStatus": 1}}]})"), kPlaces);
  using Answer = std::tuple<std::string, std::optional<std::string>, std::optional<std::string>>;
  std::vector<Answer> answers;
  // Flattened into tuples so that one matcher can compare name, argument and text together.
  for (const auto& a : script.answers) answers.emplace_back(a.name, a.argument, a.text);
  // The order is checked too. It follows the script because ordered_json keeps keys as written; a
  // sorting JSON type would put "*" before "0". The "*" key turns into an answer without an
  // argument, and its null into an answer without a text.
  EXPECT_THAT(answers, testing::ElementsAre(
                           Answer{"_getCurrentFeatureSaveBundleFolder", std::nullopt, "/build/content/store"},
                           Answer{"_unityGetCharacterJson", "0", "{\"path\": \"/repo/examples/hello/female.json\"}"},
                           Answer{"_unityGetCharacterJson", std::nullopt, std::nullopt},
                           Answer{"_getNetworkStatus", std::nullopt, "2"},
                           Answer{"_unityGetAppIsForeign", std::nullopt, "0"}));
  // A step may change answers later on, in the same form.
  const auto& later = std::get<velnari_host::AnswerStep>(script.steps[0].what).answers;
  // Must stop the test on failure, since the next lines read the first element.
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0].name, "_getNetworkStatus");
  EXPECT_EQ(later[0].text, "1");
}

TEST(HostScript, ExpectTakesOneCallOrAListAndScreensGoUnderOut) {
  // A list starting with a text is one call with its arguments, as in the first step. A list
  // starting with a list is several calls, and a bare text among them is a call given by name
  // alone. In expect_calls the outer list always holds calls, so "_wantToBack" there is an entry
  // and not the name of a single call.
  const Script script = ParseScript(Json::parse(R"({"steps": [
    {"expect": ["_loadSceneComplete", "Home"]},
    {"expect": [["_loadSceneComplete", "Home"], "_wantToBack"]},
    {"expect_calls": ["_wantToBack", ["_unityCameraFrontNow", 1]]},
    {"save_screen": "hello/screen.png"},
    {"save_screen": "/shots/screen.png"}]})"), kPlaces);
  // Works for both kinds of expecting step, which are separate types with a calls list each. Any
  // other kind would make the second std::get throw.
  auto descriptions = [&](std::size_t i) {
    std::vector<std::string> shown;
    const auto& step = script.steps[i].what;
    const auto& calls = std::holds_alternative<velnari_host::ExpectStep>(step)
                            ? std::get<velnari_host::ExpectStep>(step).calls
                            : std::get<velnari_host::ExpectCallsStep>(step).calls;
    for (const auto& call : calls) shown.push_back(call.description);
    return shown;
  };
  EXPECT_THAT(descriptions(0), testing::ElementsAre("_loadSceneComplete(\"Home\")"));
  EXPECT_THAT(descriptions(1), testing::ElementsAre("_loadSceneComplete(\"Home\")", "_wantToBack"));
  EXPECT_THAT(descriptions(2), testing::ElementsAre("_wantToBack", "_unityCameraFrontNow(1)"));
  // A relative file goes below the results folder, while the absolute one in the next step is kept
  // as given.
  EXPECT_EQ(std::get<velnari_host::SaveScreenStep>(script.steps[3].what).file, "/runs/out/hello/screen.png");
  EXPECT_EQ(std::get<velnari_host::SaveScreenStep>(script.steps[4].what).file, "/shots/screen.png");
}

TEST(HostScript, SheetPicturesComeFromOutAndPublishedFilesStayRelative) {
  const Script script = ParseScript(Json::parse(R"({
    "publish": ["sheet.png", "shots/front.png"],
    "steps": [{"sheet": {"file": "sheet.png", "columns": 2, "tile": 64,
                         "images": ["shots/front.png", "{example}/side.png"]}}]})"),
                                    kPlaces);
  const auto& sheet = std::get<velnari_host::SheetStep>(script.steps[0].what);
  EXPECT_EQ(sheet.file, "/runs/out/sheet.png");
  EXPECT_EQ(sheet.columns, 2);
  EXPECT_EQ(sheet.tile, 64);
  // Plain names are looked up in the results folder, where save_screen steps put their files.
  // {example} gives an absolute path, which reaches a picture kept with the script.
  EXPECT_THAT(sheet.images, testing::ElementsAre("/runs/out/shots/front.png", "/repo/examples/hello/side.png"));
  // These stay relative because the same name serves twice when publishing: below the results
  // folder to read and below the target folder to write.
  EXPECT_THAT(script.publish, testing::ElementsAre("sheet.png", "shots/front.png"));
}

TEST(HostScript, PatternsMatchNameAloneOrEveryArgument) {
  const Script script = ParseScript(Json::parse(R"({"steps": [
    {"expect": "_unityCallbacFeatureIsChanged"},
    {"expect": ["_unityCallbacFeatureIsChanged", "1", null]},
    {"expect": ["_unityCameraFrontNow", 1]}]})"), kPlaces);
  // Returns the step's first pattern by value; each step here has just one.
  auto pattern = [&](std::size_t i) { return std::get<velnari_host::ExpectStep>(script.steps[i].what).calls[0]; };
  const char* with_null[] = {"1", nullptr};
  const char* with_text[] = {"1", "{}"};
  const char* one[] = {"1"};
  // Filled by position: kind, name, argument count, arguments and result. The count must agree
  // with the array, as nothing else tells where it ends.
  const vhp_call changed_null{"V_SS", "_unityCallbacFeatureIsChanged", 2, with_null, nullptr};
  const vhp_call changed_text{"V_SS", "_unityCallbacFeatureIsChanged", 2, with_text, nullptr};
  const vhp_call front{"V_I", "_unityCameraFrontNow", 1, one, nullptr};
  // A pattern given by name alone puts no condition on the arguments, so both calls match.
  EXPECT_TRUE(pattern(0).Matches(changed_null));
  EXPECT_TRUE(pattern(0).Matches(changed_text));
  EXPECT_TRUE(pattern(1).Matches(changed_null));
  EXPECT_FALSE(pattern(1).Matches(changed_text));  // null is not a text
  EXPECT_FALSE(pattern(1).Matches(front));
  // The script gives the number 1, but recorded arguments are texts, so it has to match "1".
  EXPECT_TRUE(pattern(2).Matches(front));
}

}  // namespace

// Stands outside the unnamed namespace, yet can still use kPlaces and the short type names, since
// the members of an unnamed namespace are visible in the scope around it.
TEST(HostScript, ServerStandsForItsRootOnceItRunsAndWritesLandInTheResults) {
  const char* text = R"({
    "server": {"store": "{content}/store"},
    "answers": {"_getRootUrl": "{server}"},
    "steps": [{"write": "features/friend.json", "from": "friend.json"},
              {"write": "/elsewhere/a.json", "from": "{content}/a.json"},
              {"reachability": 0}, {"reachability": 2}]})";
  const Script script = ParseScript(Json::parse(text), kPlaces);
  // Checked first because the lines below dereference it, and a script without a server section
  // has none.
  ASSERT_TRUE(script.server);
  EXPECT_EQ(script.server->store, "/build/content/store");
  // The script doesn't set is_change or old2new, so this and the next line check their defaults:
  // "0" and empty.
  EXPECT_EQ(script.server->is_change, "0");
  EXPECT_TRUE(script.server->old2new.empty());
  // What an old install hears: the table file is taken from the script's folder.
  const Script old = ParseScript(
      Json::parse(R"({"server": {"store": "s", "is_change": "1", "old2new": "clothes.json"}, "steps": []})"), kPlaces);
  EXPECT_EQ(old.server->is_change, "1");
  EXPECT_EQ(old.server->old2new, "/repo/examples/hello/clothes.json");
  EXPECT_EQ(script.answers[0].text, "http://127.0.0.1:8080");
  const auto& write = std::get<velnari_host::WriteStep>(script.steps[0].what);
  // The two names in a write step have different bases: the target goes below the results folder,
  // and the source is taken from the script's folder.
  EXPECT_EQ(write.file, "/runs/out/features/friend.json");
  EXPECT_EQ(write.from, "/repo/examples/hello/friend.json");  // beside the script
  // The step carries the places along, so placeholders can still be expanded after parsing, for
  // instance in the text of a file being written.
  EXPECT_EQ(velnari_host::ExpandPlaceholders("{server}/items/a", *write.places), "http://127.0.0.1:8080/items/a");
  EXPECT_EQ(std::get<velnari_host::WriteStep>(script.steps[1].what).file, "/elsewhere/a.json");
  EXPECT_EQ(std::get<velnari_host::ReachabilityStep>(script.steps[2].what).reachability, 0);
  EXPECT_EQ(std::get<velnari_host::ReachabilityStep>(script.steps[3].what).reachability, 2);
  // Before the server runs, the placeholder stays as written.
  Places before = kPlaces;
  // An empty root stands for a server that isn't running yet.
  before.server.clear();
  // The same script is parsed again with only the root changed. The placeholder is neither dropped
  // nor replaced by an empty text, so a later parse with the root known can still fill it in.
  EXPECT_EQ(ParseScript(Json::parse(text), before).answers[0].text, "{server}");
}
