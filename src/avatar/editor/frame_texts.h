/*
 * Keeps the editor frame's wording apart from its logic, as inline constexpr arrays that share one
 * definition among the sources including them. Some are complete sentences to be used as they
 * stand; the others take a single argument at {0} and need formatting first.
 */
#pragma once

// Every text the in-engine editor's frame (top bar, tabs, sex screen,
// profile viewer, rotaters) logs or sends to the host. {0} stands for the
// argument.
namespace Velnari::Characters::FrameText {

// Missing scene references.
inline constexpr char kNoFeatureSelection[] = "Feature selection is missing!";
inline constexpr char kNoClothesSelection[] = "Clothes selection is missing!";
inline constexpr char kNoFeatureAnchor[] = "Feature selection anchor is missing!";
inline constexpr char kNoClothesAnchor[] = "Clothes selection anchor is missing!";
inline constexpr char kNoFeatureToggles[] = "Feature toggles are missing!";
inline constexpr char kNoToggle[] = "Toggle is missing!";
inline constexpr char kNoGrid[] = "Grid is missing!";
inline constexpr char kNoDownloadImage[] = "ProfileShowTopBar::showProfile the downloading picture is missing";
inline constexpr char kNoRotaterTarget[] = "CharacterRotater has nothing to turn";

// The top bar.
inline constexpr char kOnBack[] = "Topbar OnBack invoked";
// The line break puts the JSON on a line of its own below the heading.
inline constexpr char kSetupComplete[] = "Character setup complete, statistics json : \n{0}";
inline constexpr char kNoNetwork[] = "Network disconnected.Check your network.";
inline constexpr char kProfileUnreadable[] = "TopBar {0}";
inline constexpr char kNoAvatar[] = "TopBar::OnOK no avatar with an InitAssembleCharacter below the anchors; nothing saved";
// {0} is the bare method name, since the class is already in the text: "OnOK" gives "TopBar::OnOK
// ignored: the editor is leaving".
inline constexpr char kLeaving[] = "TopBar::{0} ignored: the editor is leaving";

// The profile viewer.
inline constexpr char kShowProfile[] = "ProfileShowTopBar::showProfile {0}";
inline constexpr char kProfileEmpty[] = "ProfileShowTopBar::showProfile {0} is empty, missing or has no entries";
inline constexpr char kViewerNoFetch[] =
    "ProfileShowTopBar::showProfile the other-profile fetch is not part of this build; {0} not fetched";
inline constexpr char kViewerNoTemplate[] = "ProfileShowTopBar::showProfile no template for {0}";
// The quotes keep an empty or blank offset visible in the line.
inline constexpr char kBadOffset[] = "ProfileShowTopBar the host's offset \"{0}\" is no number; 0 is used";

}  // namespace Velnari::Characters::FrameText
