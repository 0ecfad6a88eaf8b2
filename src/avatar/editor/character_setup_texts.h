#pragma once

// Every text the host-driven editor (CharacterSetup) and its developer panel
// (UTCharacter) log or send to the host. {0}, {1} stand for the arguments, in
// order.
namespace Velnari::Characters::CharacterSetupText {

inline constexpr char kStart[] = "CharacterSetup::Start {0}";
inline constexpr char kNoPath[] = "CharacterSetup::InitCharacter param jsonPath error";
inline constexpr char kFinished[] = "CharacterSetup::HandleAssembleFinish finish";

inline constexpr char kFeature[] = "CharacterSetup::ChangeFeatureWithJson param featureJson {0}";
inline constexpr char kFeatureError[] = "CharacterSetup::ChangeFeatureWithJson param featureJson is error";
inline constexpr char kColor[] = "CharacterSetup::ChangeFeatureColorJson param featureJson {0}";
inline constexpr char kColorError[] = "CharacterSetup::ChangeFeatureColorJson param featureJson is error";
inline constexpr char kView[] = "CharacterSetup::ChangeFeatureView param type => {0}";
inline constexpr char kViewTag[] = "Home.instance.myhomePlayAnimTag=={0}";

// What the host hears of a refused message ({0} the error line, {1} the text
// refused).
inline constexpr char kRefusedHost[] = "{0}: \"{1}\"";
inline constexpr char kKept[] = "CharacterSetup keeps {0} until the avatar is shown";

// The developer panel.
inline constexpr char kColourGroups[] = "gg => {0} {1}";

}  // namespace Velnari::Characters::CharacterSetupText
