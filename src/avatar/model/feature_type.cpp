/*
 * Spells a feature kind as text, with one case for each enumerator and the plain number for other
 * values.
 */
#include "avatar/model/feature_type.h"

namespace Velnari::Characters {

std::string FeatureTypeName(FeatureType type) {
  // With no default label, compilers that warn about unhandled enumerators can point out a kind
  // that was added to the enum but not here.
  switch (type) {
    // These texts match the names in kFeatureTable letter for letter, and FindFeature by name
    // compares exact spelling.
    case FeatureType::skinColor: return "skinColor";
    case FeatureType::hair: return "hair";
    case FeatureType::head: return "head";
    case FeatureType::eyebrow: return "eyebrow";
    case FeatureType::eyeshape: return "eyeshape";
    case FeatureType::eyelid: return "eyelid";
    case FeatureType::eyeball: return "eyeball";
    case FeatureType::beard: return "beard";
    case FeatureType::mouth: return "mouth";
    case FeatureType::glass: return "glass";
    case FeatureType::earrings: return "earrings";
    case FeatureType::freckle: return "freckle";
    case FeatureType::headTattoo: return "headTattoo";
    case FeatureType::hairColor: return "hairColor";
    case FeatureType::eyeShadow: return "eyeShadow";
    case FeatureType::eyelash: return "eyelash";
    case FeatureType::eyeliner: return "eyeliner";
    case FeatureType::blusher: return "blusher";
    case FeatureType::suit: return "suit";
    case FeatureType::top: return "top";
    case FeatureType::bottom: return "bottom";
    case FeatureType::socks: return "socks";
    case FeatureType::shoe: return "shoe";
    case FeatureType::headWear: return "headWear";
    case FeatureType::bodyTattoo: return "bodyTattoo";
  }
  // An enum with a fixed underlying type can hold numbers that have no enumerator, such as 115,
  // which gives "115".
  return std::to_string(static_cast<int>(type));
}

}  // namespace Velnari::Characters
