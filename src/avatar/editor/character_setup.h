#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "avatar/model/character.h"
#include "avatar/model/character_data.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"

namespace Velnari::Characters {

/// The controller of the editor scene whose menus the host draws: when it
/// starts it assembles the description the host names as the user's ("0"),
/// stands the avatar at its child "CharacterRoot" facing the camera, and
/// then tries on what the host's menus send. The host owns the description;
/// nothing is saved here.
///
/// Host messages:
/// - `ChangeFeatureWithJson(entry)`: one description entry (JSON, relaxed
///   quoting taken) put on the avatar with its colour.
/// - `ChangeFeatureColorJson(entry)`: only that feature's colour. One that
///   comes while the same feature's item is still landing is put on after
///   it, so the later message wins.
/// - `ChangeFeatureView("0" | "1")`: the face view or the whole avatar; the
///   root and the camera tween there in 0.3 s. Another code changes nothing.
/// Messages that come before the avatar is shown are kept (in arrival order,
/// the latest of each method and feature type, the latest view) and applied
/// once it is. An entry that does not read, or whose "type" is no feature
/// type, is refused: logged with its "is error" line and told to the host
/// once as `_unityLogError`, and nothing changes. A failed item (no bundle,
/// no asset) leaves the avatar as it was; the assembly tells the host.
class CharacterSetup : public engine::Component {
 public:
  /// A camera view: where the root stands and how the camera turns.
  struct View {
    const char* code;
    const char* tag;  // Home.myhomePlayAnimTag while it is shown
    glm::dvec3 rootPosition;
    glm::dvec3 cameraAngles;
  };
  static constexpr View kViews[] = {
      {"0", "Feature", {0.045, 0.63, 1.5}, {10, 0, 0}},
      {"1", "Suit", {0.045, 0.7, 3.5}, {20, 0, 0}},
  };
  static constexpr double kViewSeconds = 0.3;
  static constexpr const char* kRootName = "CharacterRoot";
  /// The frames after which an item that never called back is taken as
  /// failed, so a colour held for it is put on the item that stayed.
  static constexpr int kLandingFrames = 2;

  engine::Ref<engine::Object> cameraTf;

  Character* selfCharacter() const { return _selfCharacter.get(); }

  void ChangeFeatureWithJson(const std::string& featureJson);
  void ChangeFeatureColorJson(const std::string& featureColorJson);
  void ChangeFeatureView(const std::string& type);
  /// Assembles the avatar at `jsonPath`; an empty path is logged and told
  /// to the host, and no avatar comes.
  void InitCharacter(const std::string& jsonPath);
  /// Tweens the root to a local position over `delayTime` seconds (0: at once).
  void SetCharacterRootPosition(const glm::dvec3& targetPos, double delayTime);
  void SetSuitBgActive(bool /*isActive*/) {}

  static void Describe(engine::Describer<CharacterSetup>& d);

 protected:
  void Start() override;

 private:
  enum class Method { feature, colour, view };
  struct Kept {
    Method method;
    FeatureData data;  // the entry, or the view code in `name`
  };
  /// An item on its way to the avatar and the colour to put on it once it
  /// is there.
  struct Landing {
    int serial = 0;
    std::optional<FeatureData> later;  // a colour message that came meanwhile
  };

  void HandleAssembleFinish(engine::Ref<Character> character);
  engine::Routine ShowWhenSettled();
  /// The entry `text` as a feature description, or nothing (refused with
  /// `error`, the console and the host told).
  std::optional<FeatureData> Read(const std::string& text, const char* error) const;
  void Keep(Kept kept);
  void Wear(const FeatureData& feature);
  void Colour(const FeatureData& feature);
  void Show(const View& view);
  void Landed(int type, int serial);
  engine::Routine WatchLanding(int type, int serial);

  engine::Ref<engine::Object> _characterRootRf;
  engine::Ref<Character> _selfCharacter;
  std::vector<Kept> kept_;
  std::map<int, Landing> landing_;
  int serial_ = 0;
};

/// The developer panel of the host-driven editor: each button sends one
/// fixed feature message to the scene's `CharacterSetup`, as the host's menus
/// would, with items from the test folder `testFolder` (its kind sub-folders
/// below it, as the example's packaged data holds them). No setup is a
/// logged error of the press.
class UTCharacter : public engine::Component {
 public:
  engine::Ref<CharacterSetup> characterSetup;
  /// The test folder, ending in "/"; relative paths are looked for in the
  /// feature folders as every item path is.
  std::string testFolder;

  /// One button's message: the operation that sends it and the entry.
  struct Button {
    const char* button;
    bool colourOnly;  // ChangeFeatureColorJson rather than ChangeFeatureWithJson
    int type;
    const char* name;
    const char* folder;  // below the test folder
    const char* color;
  };
  static const std::vector<Button>& Buttons();
  /// The relaxed entry a press sends, with `folder` the test folder.
  static std::string Entry(const Button& press, const std::string& folder);

  void Press(const std::string& button);
  void ChangeView();
  void GenerateJson() {}

  static void Describe(engine::Describer<UTCharacter>& d);

 protected:
  void Start() override;

 private:
  bool _flag = false;
};

}  // namespace Velnari::Characters
