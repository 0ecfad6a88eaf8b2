/*
 * Converts an old profile file in one pass that can pause for a server answer. MyOldJsonToNewJson
 * finds the file, ReadOldFile sorts its items into newDictionary and needRequesDictionary, and
 * SaveAndLoad writes the result, at once if nothing must be asked or else from RequestSucces.
 * RequestFail starts again from the old file, so both maps are rebuilt on a retry. Each conversion
 * that runs to its end finishes in Load, which restores the attempts and gives the loader a path
 * or "".
 */
#include "avatar/editor/old_json_to_new_json.h"

#include <charconv>
#include <optional>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "avatar/editor/editor_texts.h"
#include "engine/core/engine.h"
#include "engine/core/field_traits.h"
#include "engine/core/outside_text.h"
#include "foundation/framework/log.h"
#include "foundation/framework/relaxed_json.h"
#include "foundation/net/velnari_interface.h"
#include "foundation/resources/character_profile.h"
#include "foundation/util/file_utility.h"
#include "foundation/util/help.h"

namespace Velnari::Characters {
namespace {

namespace T = EditorText;
namespace Log = DIradi::Log;
using Utils::FileUtility;

constexpr float kChannelMax = 255;
constexpr int kSignificantDigits = 7;
/// "a/b/kind/name": the pieces an asset ID needs, and where kind and name are.
constexpr std::size_t kMinAssetPieces = 4;
constexpr std::size_t kKindPiece = 2, kNamePiece = 3;
/// More "#"-pieces than this in an answer's "res_name": the clothes' suit.
constexpr std::size_t kSuitPieces = 2;
constexpr const char* kMaleSex = "1";
constexpr const char* kSuitKind = "suit";
// Serves twice, as the member of an old feature that holds its colour and as the ending of the new
// key, so changing it changes both what is read and what is written.
constexpr const char* kColourSuffix = "color";

/// The old file as a tree in which, as its writer's reader had it, the
/// first of two members of one name wins. Throws for text that is no JSON.
engine::Json ReadFirstWins(const std::string& text) {
  std::vector<std::set<std::string>> names;  // of each object being read
  // Returning false for a key makes the parser drop that member with its value: {"r":10,"r":20}
  // keeps r = 10, where the parser by itself would let the later 20 win.
  const auto keep = [&names](int, engine::Json::parse_event_t event, engine::Json& parsed) {
    using E = engine::Json::parse_event_t;
    if (event == E::object_start) names.emplace_back();
    else if (event == E::object_end) names.pop_back();
    else if (event == E::key) return names.back().insert(parsed.get<std::string>()).second;
    return true;
  };
  return engine::Json::parse(DIradi::QuoteRelaxedJson(text), keep, /*allow_exceptions=*/true, /*ignore_comments=*/true);
}

// A string gives its bare contents and any other value its JSON text, so 1 and "1" compare alike,
// in "sex" as in a colour channel.
std::string TextOf(const engine::Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

/// "RGBA(r,g,b,a)" of a 0-255 colour object; none when a channel is no number.
std::optional<std::string> ColourText(const engine::Json& colour) {
  if (!colour.is_object()) return std::nullopt;
  std::string text = "RGBA(";
  for (const char* channel : {"r", "g", "b", "a"}) {
    const auto found = colour.find(channel);
    // A missing channel becomes "", just as one that is no number does, so a single check refuses
    // both. Red 255, green 100, blue 0 and alpha 255 give "RGBA(1,0.3921569,0,1)"; alpha is scaled
    // like the others.
    const std::string part = found == colour.end() ? "" : OldJsonToNewJson::RGBChangeToNewRGB(TextOf(*found));
    if (part.empty()) return std::nullopt;
    text += part + (channel[0] == 'a' ? ")" : ",");
  }
  return text;
}

}  // namespace

void OldJsonToNewJson::Describe(engine::Describer<OldJsonToNewJson>& d) {
  d.Field("initInitCharacer", &OldJsonToNewJson::initInitCharacer)
      .Message("MyOldJsonToNewJson", &OldJsonToNewJson::MyOldJsonToNewJson)
      .Message("newJsonSaveOkToNative", &OldJsonToNewJson::newJsonSaveOkToNative);
}

std::string OldJsonToNewJson::RGBChangeToNewRGB(const std::string& text) {
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: "12px" parses as 12 but stops before the "p", and so gives
  // "".
  if (error != std::errc() || end != text.data() + text.size()) return "";
  return fmt::format("{:.{}g}", value / kChannelMax, kSignificantDigits);
}

// Sorts by words in the bundle name, not by the key. An absent garment leaves its place empty but
// keeps its "#", so a lone "shoes_3" gives "##shoes_3", and with "hair_4" beside it
// "##shoes_3,hair_4".
std::string OldJsonToNewJson::RequestText(const ProfileMap& need) {
  std::string tops, bottoms, shoes, others;
  for (const auto& [key, value] : need.entries()) {
    if (value.find("bottoms") != std::string::npos) bottoms = value;
    else if (value.find("tops") != std::string::npos) tops = value;
    else if (value.find("shoes") != std::string::npos) shoes = value;
    else {
      others += "," + value;
      Log::Error(T::kAskedItem, key, value);
    }
  }
  return tops + "#" + bottoms + "#" + shoes + others;
}

void OldJsonToNewJson::MyOldJsonToNewJson() {
  // A second run now would rebuild sexStr and the maps that the pending answer is about to be
  // matched against.
  if (waiting_) {
    Log::Warning(T::kStillWaiting);
    return;
  }
  oldJsonPath = (engine::Engine::Current().settings().persistent_data / Resources::CharacterProfile::FILE_NAME).string();
  if (!FileUtility::Exists(oldJsonPath)) {
    Log::Debug(T::kOldMissing);
    Load("");
    return;
  }
  // On false the loader has already been given "", so nothing more may be sent from here.
  if (!ReadOldFile()) return;
  if (needRequesDictionary.empty()) {
    Log::Debug(T::kAllDefault);
    SaveAndLoad();
    return;
  }
  Log::Debug(T::kAskServer);
  const std::string names = RequestText(needRequesDictionary);
  Log::Debug(T::kRequestText, names);
  Log::Debug(T::kNewCount, newDictionary.size());
  Log::Debug(T::kNeedCount, needRequesDictionary.size());
  // Set before the request goes out: if a callback ran inside the call, setting it afterwards
  // would leave the component waiting for good.
  waiting_ = true;
  NetworkService::PostHttpRequest(
      VelnariInterface::GET_OLD2NEW_DATA, NetworkService::Fields{{"res_name", names}},
      [this](const NetworkService::SuccessMap& map) { RequestSucces(map); },
      [this](const NetworkService::FailureMap& map) { RequestFail(map); }, engine::Ref<engine::Tracked>(this));
}

bool OldJsonToNewJson::ReadOldFile() {
  newDictionary = {};
  needRequesDictionary = {};
  engine::Json old;
  std::string why;
  try {
    old = ReadFirstWins(FileUtility::ReadText(oldJsonPath));
  } catch (const std::exception& e) {
    why = e.what();
  }
  // After an exception `old` is still null, so this one test covers unreadable text, a document
  // that is no object, and "{}". Without an exception `why` is empty and the document itself is
  // logged.
  if (!old.is_object() || old.empty()) {
    // The host waits for the loader's word: it hears that no profile came.
    Log::Error(T::kOldUnreadable, oldJsonPath, why.empty() ? engine::Echo(old.dump()) : why);
    Load("");
    return false;
  }
  // An old file without "sex" is read as a female one, the app's default.
  const auto sex = old.find("sex");
  sexStr = sex != old.end() && TextOf(*sex) == kMaleSex ? "male" : "female";
  const auto features = old.find("selectedFeatures");
  // No feature list is not a failure: both maps stay empty, and the caller goes straight on to
  // SaveAndLoad.
  if (features == old.end() || !features->is_array()) return true;
  for (const engine::Json& feature : *features) {
    if (!feature.is_object() || !feature.contains("assetID")) continue;
    const std::vector<std::string> pieces = Help::Split(TextOf(feature["assetID"]), '/');
    if (pieces.size() < kMinAssetPieces) continue;
    // For a male profile "a/b/hair/hair_01" gives the key "malehair" and the name "hair_01".
    const std::string key = sexStr + pieces[kKindPiece];
    const std::string& name = pieces[kNamePiece];
    // A colour needs no server answer, so it goes to newDictionary even when its item must be
    // asked for. A bad one is logged and left out, while the item is still kept.
    if (feature.contains(kColourSuffix)) {
      if (const auto colour = ColourText(feature[kColourSuffix])) newDictionary.Set(key + kColourSuffix, *colour);
      else Log::Warning(T::kBadColour, TextOf(feature["assetID"]), engine::Echo(feature[kColourSuffix].dump()));
    }
    // A later feature of the same kind replaces the earlier one, wherever it went.
    const bool builtIn = Help::IsDefaultBundleName(name);
    (builtIn ? needRequesDictionary : newDictionary).Remove(key);
    (builtIn ? newDictionary : needRequesDictionary).Set(key, name);
  }
  return true;
}

void OldJsonToNewJson::RequestSucces(const NetworkService::SuccessMap& map) {
  const auto found = map.find(VelnariInterface::REQUESTRS);
  if (found == map.end() || !found->second.is_array()) {
    // Not the server's answer: counted as a failure, so it is retried.
    RequestFail({{VelnariInterface::ERRORMESSAGE, T::kNoArray}});
    return;
  }
  waiting_ = false;
  for (const engine::Json& element : found->second) {
    if (!element.is_object()) continue;
    const std::string name = element.contains("res_name") ? TextOf(element["res_name"]) : "";
    const std::string reference = element.contains("download_url_all") ? TextOf(element["download_url_all"]) : "";
    // A joined name such as "tops_1#bottoms_2#shoes_3" splits into three pieces, more than
    // kSuitPieces, so its reference is stored once, under "malesuit" or "femalesuit".
    const std::size_t pieces = Help::Split(name, '#').size();
    Log::Error(T::kAnswerPieces, pieces);
    if (pieces > kSuitPieces) {
      newDictionary.Set(sexStr + kSuitKind, reference);
      continue;
    }
    // A single item is traced back by its bundle name, and every key that asked for that bundle
    // gets the reference. An asked item that no element answers gets no entry, and the profile is
    // still saved.
    Log::Debug(T::kNotSuit);
    for (const auto& [key, value] : needRequesDictionary.entries())
      if (value == name) newDictionary.Set(key, reference);
  }
  SaveAndLoad();
}

void OldJsonToNewJson::RequestFail(const NetworkService::FailureMap& map) {
  // Must come before the retry below, since MyOldJsonToNewJson returns at once while this is set.
  waiting_ = false;
  std::string whole;
  for (const auto& [key, value] : map) whole += key + "=" + value + ";";
  Log::Warning(T::kRequestFailed, whole);
  // Starting from 3, the first failure leaves 2 and the second leaves 1, each sending another
  // request; the third finds 1 and gives up.
  if (requestCount < 2) {
    Load("");
    return;
  }
  --requestCount;
  MyOldJsonToNewJson();
}

void OldJsonToNewJson::SaveAndLoad() {
  Log::Debug(T::kSaveNew);
  if (!Help::DictionaryToJson(newDictionary)) {
    Help::LogErrorToHost(Log::Format(T::kNewNotWritten, {oldJsonPath}));
    Load("");
    return;
  }
  // Once the old file is gone, a later MyOldJsonToNewJson takes the missing-file branch and sends
  // the loader "".
  FileUtility::DeleteFile(oldJsonPath);
  Load(Help::GetCurrentUserInfoFolder() + Help::CharacterJsonName);
}

void OldJsonToNewJson::Load(const std::string& path) {
  // Reset before SendJson, so that a conversion started from within that call would already have
  // its full attempts.
  requestCount = kAttempts;  // the conversion has ended: a later one has its own attempts
  if (InitCharacer* loader = initInitCharacer.get()) {
    loader->SendJson(path);
    return;
  }
  Log::Error(T::kNoLoader, path);
}

}  // namespace Velnari::Characters
