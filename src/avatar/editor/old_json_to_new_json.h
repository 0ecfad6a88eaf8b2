#pragma once

#include <string>

#include "avatar/editor/init_characer.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "foundation/net/network_service.h"
#include "foundation/util/profile_map.h"

namespace Velnari::Characters {

/// Turns the old profile file (persistent data + "/Character Profile.json")
/// into the key-dictionary profile "Character.json" when the host sends
/// `MyOldJsonToNewJson`: built-in items are kept by name, the others (the
/// clothes as one suit) are asked of the server for their item references,
/// and the written file goes to `initInitCharacer.SendJson`, which loads it
/// and tells the host. The old file is deleted only once the new one is
/// written whole; anything that fails (no old file, one that is no JSON
/// object with members, a write, three server failures) hands the loader ""
/// and keeps the old file for the next try. One conversion at a time: a
/// request while one waits for the server is ignored. Engine thread only.
class OldJsonToNewJson : public engine::Component {
 public:
  /// Attempts of one conversion: the first and two retries.
  static constexpr int kAttempts = 3;

  std::string oldJsonPath;
  /// "male" or "female" (also for an old file without "sex").
  std::string sexStr;
  /// The profile being built, and the items the server must name (key → bundle).
  ProfileMap newDictionary, needRequesDictionary;
  /// Attempts left; 0 until the component has started, and all of them again
  /// once a conversion has ended.
  int requestCount = 0;
  engine::Ref<InitCharacer> initInitCharacer;

  void MyOldJsonToNewJson();
  /// The text of a 0-255 number divided by 255, in up to seven significant
  /// digits ("100" gives "0.3921569", "255" gives "1"); "" for a text that is
  /// no number.
  static std::string RGBChangeToNewRGB(const std::string& text);
  void RequestSucces(const NetworkService::SuccessMap& map);
  void RequestFail(const NetworkService::FailureMap& map);
  void newJsonSaveOkToNative() {}
  /// The "res_name" text for the items to ask for: the top, bottom and
  /// shoes joined by "#", then "," and each other bundle name, in map order.
  static std::string RequestText(const ProfileMap& need);
  bool waiting() const { return waiting_; }

  static void Describe(engine::Describer<OldJsonToNewJson>& d);

 protected:
  void Start() override { requestCount = kAttempts; }

 private:
  /// Reads the old file into the two maps; false (the loader told) when it cannot.
  bool ReadOldFile();
  /// Writes the new profile, then deletes the old file and hands the loader its path.
  void SaveAndLoad();
  void Load(const std::string& path);

  bool waiting_ = false;
};

}  // namespace Velnari::Characters
