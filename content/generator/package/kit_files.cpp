/*
 * Plans the kit's output files and then makes them: Files::Plan lists each path with a job that
 * yields its bytes, and KitFiles runs the jobs in parallel. Planning resolves most item names, so
 * a missing one usually fails before any drawing starts, while painting, rendering and encoding
 * wait for the jobs. Jobs keep pointers into the caller's items, and the template jobs also point
 * at the Files object, so both must outlive the last job. The default outfits decide which items
 * are filed again at the store's root and what the avatar descriptions say.
 */
#include "package/kit_files.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "avatar/model/feature_type.h"
#include "model/catalogue.h"
#include "model/eyes.h"
#include "package/avatar_template.h"
#include "package/defaults.h"
#include "package/editor_bundle.h"
#include "package/interface_bundle.h"
#include "package/item_bundles.h"
#include "package/item_icons.h"
#include "package/maker_bundles.h"
#include "package/scenario_bundles.h"
#include "paint/jpeg.h"
#include "paint/png.h"
#include "paint/textures.h"
#include "parallel.h"

namespace kit {
namespace {

using Json = nlohmann::ordered_json;
using Velnari::Characters::FeatureItem;
using Velnari::Characters::FeatureType;
using Job = std::function<std::vector<std::uint8_t>()>;
using IconJob = std::function<Image()>;

// A file whose path is known now and whose bytes come only when `make` runs, perhaps on another
// thread; what `make` captures must still be alive then.
struct PendingFile {
  std::string path;
  Job make;
};

// A face-tracked twin is known only by its prefix: "bs_g_head_a" is the twin of "g_head_a".
bool IsTwin(const std::string& name) { return name.rfind("bs_", 0) == 0; }

std::string Lower(std::string s) {
  // The inner cast matters: tolower is undefined for negative values, which a plain char above 127
  // can become.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Kinds are compared as the items spell them, "headWear" with its capital; only folder names are
// lowered.
bool IsMeshKind(const std::string& kind) {
  return kind == "hair" || kind == "head" || kind == "eyebrow" || kind == "glass" || kind == "earrings" ||
         kind == "headWear";
}
/// Whether face-tracked avatars take the "bs_" twin of an item of this kind.
bool HasTwin(const std::string& kind) {
  // A kind without a row in the feature table counts as having no twin.
  const Velnari::Characters::FeatureInfo* row = Velnari::Characters::FindFeature(kind);
  return row && row->faceTrackedTwin;
}
/// The default profile's head with its face and eyes, as an icon draws it.
std::vector<std::string> DefaultHead(Sex sex) {
  const DefaultOutfit& d = DefaultsOf(sex);
  return {d.head, SexPrefix(sex) + "face", d.eyeShape};
}
/// What an item's icon draws under it: a head for what goes on one, which
/// fills what a hair or hat would leave hollow and shows where brows,
/// glasses and eyes sit.
std::vector<std::string> IconBeneath(const Item& item) {
  // An eye shape gets the head and face but not the default eyes, which would otherwise be drawn
  // in the same place as its own.
  const std::string& kind = item.kind;
  if (kind == "hair" || kind == "headWear" || kind == "eyebrow" || kind == "glass") return DefaultHead(item.sex);
  if (kind == "eyeshape") return {DefaultsOf(item.sex).head, SexPrefix(item.sex) + "face"};
  return {};
}
// Unlike IconBeneath's names, these are all framed, so the icon shows the whole head instead of
// closing in on the item.
std::vector<std::string> WithDefaultHead(Sex sex, const std::string& item) {
  std::vector<std::string> names = DefaultHead(sex);
  names.push_back(item);
  return names;
}
/// Texture kinds painted white for their colour to tint, which their icons
/// show in the default profile's colour of the kind: white on the pale
/// backdrop would hardly show.
struct IconTint {
  const char* kind;
  glm::vec4 DefaultOutfit::*colour;
};
constexpr IconTint kIconTints[] = {
    {"beard", &DefaultOutfit::beardColor}, {"eyelash", &DefaultOutfit::eyelashColor}, {"mouth", &DefaultOutfit::mouthColor}};

bool IsGarment(const std::string& kind) { return kind == "top" || kind == "bottom" || kind == "shoe"; }
// Both the bundle and the icon of these kinds use the item's first image, so an item without
// images makes its jobs throw.
bool IsTexture(const std::string& kind) {
  return kind == "eyeball" || kind == "eyelash" || kind == "mouth" || kind == "blusher" || kind == "beard" ||
         kind == "socks" || kind == "bodyTattoo";
}

// Indexes the items by sex and name and turns them into the list of pending files. It owns no
// item: it keeps a reference to the caller's vector and pointers to its elements, so that vector
// must be neither changed nor destroyed until the last job has run.
class Files {
 public:
  explicit Files(const std::vector<Item>& items) : items_(items) {
    // Of two items with the same sex and name the later one wins in the index, while Plan, which
    // walks the vector, still lists both.
    for (const Item& i : items) byName_[{i.sex, i.name}] = &i;
  }
  // Sex is part of the key because names can be shared: both default profiles wear "eyes_a000".
  const Item& Get(Sex sex, const std::string& name) const {
    auto found = byName_.find({sex, name});
    if (found == byName_.end()) throw std::logic_error(std::string("no item ") + name + " for the " + SexName(sex));
    return *found->second;
  }

  std::vector<PendingFile> Plan();

 private:
  /// The catalogue icon of the item filed at `store/android/<sex>/<folder>`.
  void AddIcon(std::vector<PendingFile>& out, Sex sex, const std::string& folder, IconJob make) const;
  IconJob MeshIconJob(Sex sex, std::vector<std::string> names, std::vector<std::string> beneath = {},
                      float yaw = kIconYawDegrees) const;
  /// The icon of an item filed alone (no suit or folder of parts).
  IconJob ItemIconJob(const Item& item) const;
  /// The editor's default icons (packaged/ui/editor_icons).
  Job DefaultIconsJob() const;
  /// The bundle of one item under the given file name.
  Job ItemJob(const Item& item, const std::string& name) const;
  // `folder` must end in a slash, as the suit's name is joined straight to it.
  void AddSuit(std::vector<PendingFile>& out, const std::string& folder, Sex sex, const Suit& suit) const;

  const std::vector<Item>& items_;
  std::map<std::pair<Sex, std::string>, const Item*> byName_;
};

Job Files::ItemJob(const Item& item, const std::string& name) const {
  // Jobs run after this method has returned, so they capture a pointer to the item itself and a
  // copy of the name. The name may differ from the item's: the top g_top_a000 goes out as
  // g_a000_tops. A kind that fits no bundle throws here, at planning, not in the job.
  const Item* i = &item;
  if (IsMeshKind(item.kind)) return [i, name] { return MeshItemBundle(*i, SkeletonOf(i->sex), name); };
  if (IsGarment(item.kind)) return [i, name] { return GarmentBundle(*i, SkeletonOf(i->sex), name); };
  if (item.kind == "eyeshape") return [i, name] { return EyeShapeBundle(*i, SkeletonOf(i->sex), name); };
  if (IsTexture(item.kind)) return [i, name] { return TextureBundle(i->images.at(0), i->sex, i->kind, name); };
  throw std::logic_error(item.name + ": no bundle for the kind " + item.kind);
}

// The path mirrors the store's folders: "hair/g_hair_a000" becomes
// icons/<sex>/hair/g_hair_a000.png. Drawing and encoding both happen in the job.
void Files::AddIcon(std::vector<PendingFile>& out, Sex sex, const std::string& folder, IconJob make) const {
  out.push_back({std::string("icons/") + SexName(sex) + "/" + folder + ".png", [make] { return EncodePng(make()); }});
}

IconJob Files::ItemIconJob(const Item& item) const {
  const Item* i = &item;
  if (IsTexture(item.kind)) {
    // Kinds not in kIconTints keep a tint of 1, the picture's own colours. Only red, green and
    // blue are taken from the profile, so the men's lash colour, whose alpha is 0, still tints
    // their lash icons black.
    glm::vec3 tint(1);
    for (const IconTint& t : kIconTints)
      if (item.kind == t.kind) tint = glm::vec3(DefaultsOf(item.sex).*t.colour);
    return [i, tint] { return PictureIcon(i->images.at(0), tint); };
  }
  // Too small to frame alone: the whole head, from the side.
  if (item.kind == "earrings") return MeshIconJob(item.sex, WithDefaultHead(item.sex, item.name), {}, kIconSideYawDegrees);
  return MeshIconJob(item.sex, {item.name}, IconBeneath(item));
}

// Decides now what each panel's cell shows and returns one job that draws them all, since they
// share a bundle. Built-in names are looked up here, so a missing item stops the planning.
Job Files::DefaultIconsJob() const {
  std::vector<std::pair<std::string, IconJob>> icons;
  for (Sex sex : {Sex::kFemale, Sex::kMale}) {
    const DefaultOutfit& d = DefaultsOf(sex);
    for (const DefaultIconPanel& panel : kDefaultIconPanels) {
      const std::string name = DefaultIconName(sex, panel.kind);
      const std::string builtIn = panel.item ? d.*panel.item : "";
      // Three cases show the sign of none: a panel with no member (eyemakeup), an empty name (the
      // women's beard), and lashes the profile does not wear. The last needs its own test because
      // the men's outfit still names b_eyelash00.
      const bool none = builtIn.empty() || (panel.item == &DefaultOutfit::eyelash && !d.hasEyelashEntry);
      if (none) icons.emplace_back(name, [name] { return NoneIcon(name); });
      else if (panel.item == &DefaultOutfit::suit) icons.emplace_back(name, MeshIconJob(sex, {d.top, d.bottom, d.shoe}));
      else icons.emplace_back(name, ItemIconJob(Get(sex, builtIn)));
    }
  }
  return [icons = std::move(icons)] {
    std::vector<Image> images;
    for (const auto& [name, make] : icons) {
      images.push_back(make());
      // An item's icon arrives named after the item, such as "g_head_a_icon", but the bundle's
      // sprites go by the panel's name.
      images.back().name = name;
    }
    return EditorIconBundle(images);
  };
}

IconJob Files::MeshIconJob(Sex sex, std::vector<std::string> names, std::vector<std::string> beneath, float yaw) const {
  // Each job gets its own map of the sex's items, so it needs nothing from this object when it
  // runs; only pointers are copied, not the items.
  ItemsByName items;
  for (const auto& [key, item] : byName_)
    if (key.first == sex) items[key.second] = item;
  return [sex, names = std::move(names), items = std::move(items), beneath = std::move(beneath), yaw] {
    return MeshIcon(names, sex, items, beneath, yaw);
  };
}

void Files::AddSuit(std::vector<PendingFile>& out, const std::string& folder, Sex sex, const Suit& suit) const {
  // For the suit g_a000 under "store/" this is "store/g_a000/g_a000", to which each part adds its
  // ending. A part's bundle carries the suit's name, not the garment's.
  const std::string at = folder + suit.name + "/" + suit.name;
  out.push_back({at + "_tops", ItemJob(Get(sex, suit.top), suit.name + "_tops")});
  out.push_back({at + "_bottoms", ItemJob(Get(sex, suit.bottom), suit.name + "_bottoms")});
  out.push_back({at + "_shoes", ItemJob(Get(sex, suit.shoe), suit.name + "_shoes")});
  // A sex has one body picture, filed again with each suit under that suit's name.
  const Item* body = &Get(sex, "body");
  const std::string name = suit.name + "_body_all";
  out.push_back({at + "_body_all", [body, name, sex] { return TextureBundle(body->images.at(0), sex, "body", name); }});
}

// Lists the files in the order KitFiles returns them. Little but lookups and text is worked out
// here; the costly work sits in the jobs.
std::vector<PendingFile> Files::Plan() {
  std::vector<PendingFile> out;
  // Every item, by sex and kind.
  for (const Item& item : items_) {
    // These get no file under their own name: the body's picture goes out with the suits, and the
    // face is drawn in icons that show a head.
    if (item.kind == "body" || item.kind == "face") continue;
    const std::string folder = std::string("store/android/") + SexName(item.sex) + "/";
    if (item.kind == "freckle") {  // a head part and an eye part
      const std::string at = folder + "freckle/" + item.name + "/" + item.name;
      // `item` refers to an element of the vector, so its address outlives this loop.
      const Item* i = &item;
      out.push_back({at + "_head", [i] { return TextureBundle(i->images.at(0), i->sex, "freckle", i->name + "_head"); }});
      AddIcon(out, item.sex, "freckle/" + item.name, [i] { return PictureIcon(i->images.at(0)); });
      // Only the head part comes from the item's picture; the eye part is painted afresh for each
      // eye-shape index, with the index ending the image's name.
      out.push_back({at + "_eye", [i] {
                       std::vector<Image> eye;
                       for (int k = 0; k < kEyeShapeIndexCount; ++k)
                         eye.push_back(PaintEyeFreckles(i->name + "_eye_" + std::to_string(k), k));
                       return EyeTexturesBundle(eye, i->sex, "freckle", "EyeFreckleAsset", i->name + "_eye");
                     }});
      continue;
    }
    // The folder is lowered, so "headWear" lands in headwear/, while the item's kind inside the
    // bundle keeps its spelling.
    out.push_back({folder + Lower(item.kind) + "/" + item.name, ItemJob(item, item.name)});
    // Twins are filed like any other item but get no icon.
    if (IsTwin(item.name)) continue;
    AddIcon(out, item.sex, Lower(item.kind) + "/" + item.name, ItemIconJob(item));
  }
  for (Sex sex : {Sex::kFemale, Sex::kMale}) {
    const std::string folder = std::string("store/android/") + SexName(sex) + "/";
    const std::string p = SexPrefix(sex);
    // A face tattoo (head and eye parts) and an eye shadow.
    const std::string tattoo = p + "tattoo_a000";
    // No item stands behind the tattoo or the make-up below: their jobs paint from a name and an
    // eye-shape index alone, so these need only copies of small values.
    const std::string at = folder + "headtattoo/" + tattoo + "/" + tattoo;
    out.push_back({at + "_head", [sex, tattoo] {
                     return TextureBundle(PaintHeadTattoo(tattoo + "_head"), sex, "headTattoo", tattoo + "_head");
                   }});
    out.push_back({at + "_eye", [sex, tattoo] {
                     // The order of painting is the order in the record, where the place of a
                     // texture is its eye-shape index.
                     std::vector<Image> eye;
                     for (int k = 0; k < kEyeShapeIndexCount; ++k)
                       eye.push_back(PaintEyeTattoo(tattoo + "_eye_" + std::to_string(k), k));
                     return EyeTexturesBundle(eye, sex, "headTattoo", "EyeTattooAsset", tattoo + "_eye");
                   }});
    AddIcon(out, sex, "headtattoo/" + tattoo, [tattoo] { return PictureIcon(PaintHeadTattoo(tattoo + "_head")); });
    // The eye make-up: eye shadow, eyelid and eyeliner.
    using EyePainter = Image (*)(const std::string&, int);
    const struct {
      const char* kind;
      const char* record;
      EyePainter paint;
    } makeups[] = {{"eyeShadow", "EyeShadowAsset", PaintEyeShadow},
                   {"eyelid", "EyelidAsset", PaintEyelid},
                   {"eyeliner", "EyelinerAsset", PaintEyeliner}};
    for (const auto& m : makeups) {
      // The table is gone by the time the jobs run, so they capture copies of the strings and the
      // painter's pointer, not a reference to the row.
      const std::string kind = m.kind, record = m.record, name = p + Lower(kind) + "_a000";
      const EyePainter paint = m.paint;
      out.push_back({folder + Lower(kind) + "/" + name, [sex, kind, record, name, paint] {
                       std::vector<Image> eye;
                       for (int k = 0; k < kEyeShapeIndexCount; ++k) eye.push_back(paint(name + "_" + std::to_string(k), k));
                       return EyeTexturesBundle(eye, sex, kind, record, name);
                     }});
      // One variant has to stand for the whole set in the catalogue: the one for eye-shape index
      // 0.
      AddIcon(out, sex, Lower(kind) + "/" + name, [name, paint] { return PictureIcon(paint(name + "_0", 0)); });
    }
    for (const Suit& suit : SuitsOf(sex)) {
      AddSuit(out, folder + "suit/", sex, suit);
      AddIcon(out, sex, "suit/" + suit.name, MeshIconJob(sex, {suit.top, suit.bottom, suit.shoe}));
    }
  }
  // The default profiles' built-in items at the root, face-tracked twins too.
  for (Sex sex : {Sex::kFemale, Sex::kMale}) {
    const DefaultOutfit& d = DefaultsOf(sex);
    std::vector<std::string> names = {d.eyebrow, d.eyeShape, d.head, d.hair, d.glasses, d.mouth};
    // The root has no folder per sex and both profiles name "eyes_a000", so filing the men's
    // eyeball as well would list one path twice. The men's profile wears no separate lashes.
    if (sex == Sex::kFemale) names.insert(names.begin(), {d.eyeball, d.eyelash});
    if (!d.beard.empty()) names.push_back(d.beard);
    for (const std::string& name : names) {
      const Item& item = Get(sex, name);
      out.push_back({"store/" + name, ItemJob(item, name)});
      // A kind that takes a twin must have one for its default item: a missing "bs_" item throws
      // here, during planning.
      if (HasTwin(item.kind))
        out.push_back({"store/bs_" + name, ItemJob(Get(sex, "bs_" + name), "bs_" + name)});
    }
    // Only the default profile's suit is repeated at the root, g_a000 but not g_a001; both are
    // already filed under android/.
    for (const Suit& suit : SuitsOf(sex))
      if (suit.builtIn) AddSuit(out, "store/", sex, suit);
  }
  for (Sex sex : {Sex::kFemale, Sex::kMale}) {
    // The text is made now and the job only copies its bytes.
    const std::string text = AvatarDescription(sex);
    out.push_back({std::string("store/avatars/") + SexName(sex) + ".json",
                   [text] { return std::vector<std::uint8_t>(text.begin(), text.end()); }});
  }
  // The capture scenarios.
  out.push_back({"store/scenarios/wave", [] { return WaveScenarioBundle(); }});
  out.push_back({"store/scenarios/dance", [] { return DanceScenarioBundle(); }});
  for (bool left : {true, false})
    for (Sex sex : {Sex::kFemale, Sex::kMale})
      out.push_back({"store/scenarios/highfive/" + HighFiveName(left, sex), [left, sex] { return HighFiveScenarioBundle(left, sex); }});
  // The interface's shared pictures.
  out.push_back({"packaged/ui/common", [] { return InterfaceBundle(); }});
  out.push_back({"packaged/ui/editor", [] { return EditorInterfaceBundle(); }});
  out.push_back({"packaged/ui/editor_icons", DefaultIconsJob()});
  // The capture scene's movie makers and two-avatar stage.
  out.push_back({"packaged/capture/makers", [] { return MakerBundle(); }});
  // The home scene's default wall and floor.
  out.push_back({"packaged/wall_wall_002.jpg", [] { return EncodeJpeg(PaintHomeWall("wall_wall_002")); }});
  out.push_back({"packaged/floor_floor_001.jpg", [] { return EncodeJpeg(PaintHomeFloor("floor_floor_001")); }});
  // The avatar templates.
  const ItemLookup lookup = [this](Sex sex, const std::string& name) -> const Item& { return Get(sex, name); };
  // Two sexes by five pairs give ten templates. `lookup` is copied into each job but still points
  // at this object, and the names a template needs are looked up only when its job runs, so a
  // missing item surfaces there and not in planning.
  for (Sex sex : {Sex::kFemale, Sex::kMale})
    for (TemplatePair pair : kTemplatePairs)
      out.push_back({std::string("packaged/avatars/") + SexName(sex) + "_" + PairName(pair),
                     [lookup, sex, pair] { return AvatarTemplate(sex, pair, lookup); }});
  return out;
}

}  // namespace

// Gives hue in degrees and saturation and brightness from 0 to 1, and drops alpha. The skin colour
// (0.988, 0.820, 0.827) has a spread of 0.168, so its hue is 60 * (6 - 0.007 / 0.168) = 357.5 and
// the text is "HSB(357.500, 0.170, 0.988)".
std::string HsbText(const glm::vec4& c) {
  const float max = std::max({c.r, c.g, c.b}), min = std::min({c.r, c.g, c.b}), d = max - min;
  float hue = 0;
  if (d > 0) {
    // Blue above green makes the quotient negative; adding 6 before the remainder wraps the hue to
    // just under 360. A grey skips this block and keeps hue 0, which also avoids dividing by zero.
    if (max == c.r) hue = 60 * std::fmod((c.g - c.b) / d + 6, 6.0f);
    else if (max == c.g) hue = 60 * ((c.b - c.r) / d + 2);
    else hue = 60 * ((c.r - c.g) / d + 4);
  }
  char text[64];
  std::snprintf(text, sizeof text, "HSB(%.3f, %.3f, %.3f)", hue, max > 0 ? d / max : 0.0f, max);
  return text;
}

// Writes the default profile as JSON from the same outfit the icons and the store's root use, so
// the names agree. A beard or eyelash entry appears only when the profile has one: women get no
// beard and men no lashes.
std::string AvatarDescription(Sex sex) {
  const DefaultOutfit& d = DefaultsOf(sex);
  const std::string folder = std::string("android/") + SexName(sex) + "/";
  Json features = Json::array();
  // An item lies in the folder of its kind; a kind whose item is a folder
  // of parts (the suit) names that folder.
  auto add = [&](FeatureType type, const std::string& name, const std::string& color) {
    // The row is used without a null check, so each type passed below must be in the feature
    // table.
    const Velnari::Characters::FeatureInfo& row = *Velnari::Characters::FindFeature(type);
    std::string path;
    if (row.item != FeatureItem::none) path = folder + Lower(std::string(row.name));
    if (row.item == FeatureItem::parts) path += "/" + name;
    features.push_back({{"type", static_cast<int>(type)}, {"name", name}, {"path", path}, {"color", color}});
  };
  // Shared by three entries: the skin itself, the head and the eye shape all carry this colour.
  const std::string skin = HsbText(d.skinColor);
  add(FeatureType::skinColor, "", skin);
  // Hair is the one entry with two colours in its string, both set to the profile's hair colour.
  add(FeatureType::hair, d.hair, HsbText(d.hairColor) + ", " + HsbText(d.hairColor));
  add(FeatureType::head, d.head, skin);
  add(FeatureType::eyebrow, d.eyebrow, HsbText(d.eyebrowColor));
  add(FeatureType::eyeshape, d.eyeShape, skin);
  add(FeatureType::eyeball, d.eyeball, HsbText(d.eyeballColor));
  if (!d.beard.empty()) add(FeatureType::beard, d.beard, HsbText(d.beardColor));
  add(FeatureType::mouth, d.mouth, HsbText(d.mouthColor));
  add(FeatureType::glass, d.glasses, HsbText(d.glassColor));
  if (d.hasEyelashEntry) add(FeatureType::eyelash, d.eyelash, HsbText(d.eyelashColor));
  add(FeatureType::suit, d.suit, "");
  // The ordered JSON type keeps the keys as written here, so the same outfit gives the same text.
  const Json description = {{"gender", sex == Sex::kMale ? 1 : 0}, {"custom", 0}, {"feature", features}};
  return description.dump(2) + "\n";
}

std::vector<OutputFile> KitFiles(const std::vector<Item>& items, unsigned threads) {
  // Must live until the jobs are done, as the template jobs look items up through it.
  Files files(items);
  const std::vector<PendingFile> plan = files.Plan();
  // Sized up front so that each job fills its own slot: threads never grow the vector together,
  // and the result keeps the plan's order whichever job ends first. ParallelFor must not return
  // before the last job, since its callback refers to these locals.
  std::vector<OutputFile> out(plan.size());
  ParallelFor(plan.size(), threads, [&](std::size_t i) { out[i] = {plan[i].path, plan[i].make()}; });
  return out;
}

}  // namespace kit
