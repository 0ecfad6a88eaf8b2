/*
 * Calls the host plugin's functions directly, as the engine would, and checks what they return,
 * print and record. The vhp_ functions set answers beforehand and read the recorded calls
 * afterwards. Answers, recorded calls, listener and quiet flag are shared by all tests in the
 * process, so the fixture resets them around each one. Recorded calls are copied into Call values
 * that own their text and compare as whole lists. A text returned by a query belongs to the
 * caller, so it ends in Take or std::free.
 */
#include <dlfcn.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "velnari/velnari.h"
#include "velnari_host_plugin.h"

namespace {

using Text = std::optional<std::string>;

/// A recorded call in a form that compares and prints.
struct Call {
  // The kind gives the result first, then the arguments: "V_SS" goes with no result and two texts,
  // "I_V" with a number and no arguments.
  std::string kind, name;
  std::vector<Text> arguments;
  Text result;
  // Compares member by member, so a null argument and an empty text count as different.
  bool operator==(const Call&) const = default;
  // GoogleTest prints failed comparisons through this operator. A null shows as null without
  // quotes, just as the text "null" would, though the comparison still tells them apart.
  friend std::ostream& operator<<(std::ostream& out, const Call& call) {
    out << call.kind << " " << call.name << "(";
    for (const Text& argument : call.arguments) out << (argument ? *argument : "null") << ",";
    return out << ") -> " << (call.result ? *call.result : "null");
  }
};

// The null check has to come first, as building a std::string from a null pointer is undefined.
Text TextOf(const char* text) { return text ? Text(text) : std::nullopt; }

Call CallOf(const vhp_call& call) {
  Call copy{call.kind, call.name, {}, TextOf(call.result)};
  for (std::size_t i = 0; i < call.argument_count; ++i) copy.arguments.push_back(TextOf(call.arguments[i]));
  return copy;
}

std::vector<Call> RecordedCalls() {
  std::vector<Call> calls;
  vhp_call call;
  // The first index that gives a nonzero result ends the list. The same vhp_call is filled again
  // on each turn, so its contents are copied out before the next.
  for (std::size_t i = 0; vhp_get_call(i, &call) == 0; ++i) calls.push_back(CallOf(call));
  return calls;
}

/// Takes a text the plugin gave the engine, and frees it as the engine does.
Text Take(char* text) {
  // The copy must be made before the free. A null text passes through both lines, since std::free
  // accepts null.
  Text copy = TextOf(text);
  std::free(text);
  return copy;
}

class HostPluginTest : public ::testing::Test {
 protected:
  // Resetting on both sides covers state left by earlier code in the process and leaves nothing
  // behind, such as a listener whose data pointed into a finished test.
  HostPluginTest() { Reset(); }
  ~HostPluginTest() override { Reset(); }
  static void Reset() {
    vhp_set_quiet(1);
    vhp_set_listener(nullptr, nullptr);
    vhp_clear_answers();
    vhp_clear_calls();
  }
};

TEST(HostPluginLibrary, ExportsEveryHostFunctionByName) {
  // RTLD_NOW resolves the library's symbols at load, so an unresolved function fails here and not
  // at a later call.
  void* plugin = dlopen(VELNARI_TEST_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(plugin, nullptr) << dlerror();
// The list macro applies this to each entry, giving a quoted name and a comma. A function added to
// the list is therefore checked without a change here.
#define VELNARI_TEST_NAME(kind, name, ...) #name,
  for (const char* name : {VELNARI_HOST_FUNCTIONS(VELNARI_TEST_NAME)})
    EXPECT_NE(dlsym(plugin, name), nullptr) << name;
#undef VELNARI_TEST_NAME
  dlclose(plugin);
}

TEST_F(HostPluginTest, TextQueriesAnswerByNameAndArgument) {
  vhp_set_answer("_getRootUrl", nullptr, "http://127.0.0.1:8080/");
  vhp_set_answer("_getMyHomeJsonData", nullptr, nullptr);
  vhp_set_answer("_unityGetCharacterJson", "0", "{\"sex\": 0}");
  vhp_set_answer("_unityGetCharacterJson", nullptr, "{\"any\": 1}");
  vhp_set_answer("_unityGetDefaultCharacterJson", "1", "male");
  vhp_set_answer("_unityGetDefaultCharacterJson", "0", "female");
  // Clearing names the argument too, so the answer for "1" set above has to survive.
  vhp_clear_answer("_unityGetDefaultCharacterJson", "0");
  vhp_set_answer("_getFilmPath", nullptr, "film");
  vhp_clear_answer("_getFilmPath", nullptr);

  // Lambdas without captures convert to plain function pointers, which lets one table hold queries
  // with and without an argument.
  const struct {
    const char* what;
    char* (*ask)();
    Text expected;
  } cases[] = {
      {"a text", [] { return _getRootUrl(); }, "http://127.0.0.1:8080/"},
      {"an answer set to null", [] { return _getMyHomeJsonData(); }, std::nullopt},
      {"a cleared answer", [] { return _getFilmPath(); }, std::nullopt},
      {"never answered", [] { return _getFriendsCount(); }, std::nullopt},
      {"the exact argument wins", [] { return _unityGetCharacterJson("0"); }, "{\"sex\": 0}"},
      {"another argument takes the general answer", [] { return _unityGetCharacterJson("1"); }, "{\"any\": 1}"},
      {"a null argument takes the general answer", [] { return _unityGetCharacterJson(nullptr); }, "{\"any\": 1}"},
      {"answered for one argument only", [] { return _unityGetDefaultCharacterJson("1"); }, "male"},
      {"its other argument was cleared", [] { return _unityGetDefaultCharacterJson("0"); }, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Take(c.ask()), c.expected) << c.what;
}

TEST_F(HostPluginTest, EachTextAnswerIsTheEnginesOwnCopy) {
  vhp_set_answer("_getRootUrl", nullptr, "http://127.0.0.1:8080/");
  char* first = _getRootUrl();
  char* second = _getRootUrl();
  // This must stop the test on failure: with equal pointers, the two frees below would release one
  // block twice.
  ASSERT_NE(first, second);
  first[0] = 'X';  // the engine may do as it likes with its copy
  std::free(first);
  EXPECT_EQ(Take(_getRootUrl()), "http://127.0.0.1:8080/");
  std::free(second);
}

TEST_F(HostPluginTest, NumberQueriesReadDecimalAnswers) {
  vhp_set_answer("_getNetworkStatus", nullptr, "2");
  vhp_set_answer("_detectFacebookInstall", nullptr, "1");
  vhp_set_answer("_detectInstagramInstall", nullptr, "yes");
  EXPECT_EQ(_getNetworkStatus(), 2);

  const struct {
    const char* what;
    void (*ask)(int32_t*);
    int32_t expected;
  } cases[] = {
      {"a number", _detectFacebookInstall, 1},
      {"not a number", _detectInstagramInstall, 0},
      {"never answered", _detectSnapchatInstall, 0},
  };
  for (const auto& c : cases) {
    // Starts at -1 so that an expected 0 proves the function wrote it.
    int32_t answer = -1;
    c.ask(&answer);
    EXPECT_EQ(answer, c.expected) << c.what;
  }
  _detectMusicllyInstall(nullptr);  // nowhere to write: nothing is written
}

TEST_F(HostPluginTest, RecordsEveryCallInOrderWithWhatWasPassedAndGiven) {
  vhp_set_answer("_unityGetCharacterJson", "0", "{}");
  vhp_set_answer("_getNetworkStatus", nullptr, "1");
  _loadSceneComplete("Home");
  _unityCallbacFeatureIsChanged("1", nullptr);
  _unityCameraFrontNow(-3);
  std::free(_unityGetCharacterJson("0"));
  std::free(_getRootUrl());
  _getNetworkStatus();
  _wantToBack();

  const std::vector<Call> expected = {
      {"V_S", "_loadSceneComplete", {"Home"}, std::nullopt},
      {"V_SS", "_unityCallbacFeatureIsChanged", {"1", std::nullopt}, std::nullopt},
      {"V_I", "_unityCameraFrontNow", {"-3"}, std::nullopt},
      {"S_S", "_unityGetCharacterJson", {"0"}, "{}"},
      {"S_V", "_getRootUrl", {}, std::nullopt},
      {"I_V", "_getNetworkStatus", {}, "1"},
      {"V_V", "_wantToBack", {}, std::nullopt},
  };
  EXPECT_EQ(RecordedCalls(), expected);
  vhp_call call;
  // Indexes start at 0, so the list's size is the first one past the end.
  EXPECT_NE(vhp_get_call(expected.size(), &call), 0);

  vhp_clear_calls();
  EXPECT_EQ(vhp_call_count(), 0u);
}

TEST_F(HostPluginTest, PrintsOneLinePerCall) {
  // Set to null on purpose: the output below tells this apart from _getFilmPath, which has no
  // answer at all.
  vhp_set_answer("_getRootUrl", nullptr, nullptr);
  vhp_set_answer("_getNetworkStatus", nullptr, "2");
  vhp_set_quiet(0);
  testing::internal::CaptureStdout();
  _loadSceneComplete("Home");
  _toast("say \"hi\"\n");
  _unityFeatureItemLockToNative(nullptr, "1");
  _unityCameraFrontNow(1);
  std::free(_getRootUrl());
  std::free(_getFilmPath());
  _getNetworkStatus();
  vhp_set_quiet(1);
  _wantToBack();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "host: _loadSceneComplete(\"Home\")\n"
            "host: _toast(\"say \\\"hi\\\"\\n\")\n"
            "host: _unityFeatureItemLockToNative(null, \"1\")\n"
            "host: _unityCameraFrontNow(1)\n"
            "host: _getRootUrl() -> null\n"
            "host: _getFilmPath() -> null (no answer set)\n"
            "host: _getNetworkStatus() -> 2\n");
  // Seven printed calls and the quiet _wantToBack make eight.
  EXPECT_EQ(vhp_call_count(), 8u);  // quiet calls are still recorded
}

TEST_F(HostPluginTest, ListenerSeesEachCallAfterItIsRecorded) {
  struct Seen {
    std::vector<std::string> names;
    std::vector<std::size_t> counts;
  } seen;
  vhp_set_listener(
      [](const vhp_call* call, void* data) {
        auto& seen = *static_cast<Seen*>(data);
        seen.names.push_back(call->name);
        seen.counts.push_back(vhp_call_count());  // the interface is usable here
        // Calls back into the plugin from inside the listener, which runs the listener again. The
        // name check ends this after one level, as the inner call has another name.
        if (std::string(call->name) == "_wantToBack") _unityCallNativeAddPage();
      },
      &seen);
  _loadSceneComplete("Home");
  _wantToBack();
  vhp_set_listener(nullptr, nullptr);
  _toast("unheard");

  EXPECT_THAT(seen.names, testing::ElementsAre("_loadSceneComplete", "_wantToBack", "_unityCallNativeAddPage"));
  EXPECT_THAT(seen.counts, testing::ElementsAre(1, 2, 3));
  EXPECT_EQ(vhp_call_count(), 4u);
}

TEST_F(HostPluginTest, CallsFromManyThreadsAreAllRecordedInEachThreadsOrder) {
  constexpr int kThreads = 4, kCallsEach = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kCallsEach; ++i) _unityDownloadProcess((std::to_string(t) + " " + std::to_string(i)).c_str());
    });
  }
  // All threads must finish before the record is read, or the counts below could fall short.
  for (auto& thread : threads) thread.join();

  std::vector<int> next(kThreads, 0);
  for (const Call& call : RecordedCalls()) {
    // For "2 17", stoi stops at the space and gives thread 2, and the text after the space gives
    // call 17. That passes only if calls 0 to 16 of thread 2 came before it.
    const int t = std::stoi(*call.arguments[0]);
    const int i = std::stoi(call.arguments[0]->substr(call.arguments[0]->find(' ') + 1));
    EXPECT_EQ(i, next[t]++) << "thread " << t;
  }
  // The loop alone would miss calls lost from the end of a thread's run; the final counts catch
  // them.
  EXPECT_THAT(next, testing::Each(kCallsEach));
}

}  // namespace
