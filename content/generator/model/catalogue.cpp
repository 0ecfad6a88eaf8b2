/*
 * Lists what the kit makes, then builds it, as two separate steps. Catalogue only records each
 * item's name, sex, kind and a closure that calls its builder, so no modelling happens until
 * BuildAll runs the closures. BuildAll hands each closure the skeleton of its sex and spreads the
 * work over threads. Results keep the order of the list, so moving an entry here also moves its
 * item.
 */
#include "model/catalogue.h"


#include "model/accessories.h"
#include "model/body.h"
#include "model/eyes.h"
#include "model/garments.h"
#include "model/hair.h"
#include "model/head.h"
#include "parallel.h"

namespace kit {

// Both skeletons are static locals, so the first call builds the two of them whichever sex it asks
// for, and later calls return the same objects. Callers may keep the reference.
const Skeleton& SkeletonOf(Sex sex) {
  static const Skeleton female = BuildSkeleton(BodyOf(Sex::kFemale));
  static const Skeleton male = BuildSkeleton(BodyOf(Sex::kMale));
  return sex == Sex::kFemale ? female : male;
}

std::vector<CatalogueEntry> Catalogue() {
  std::vector<CatalogueEntry> out;
  auto add = [&](Sex sex, const std::string& kind, const std::string& name, std::function<Item(const Skeleton&)> f) {
    out.push_back({name, sex, kind, std::move(f)});
  };
  for (Sex sex : {Sex::kFemale, Sex::kMale}) {
    const std::string p = SexPrefix(sex);
    const bool f = sex == Sex::kFemale;
    add(sex, "body", "body", [sex](const Skeleton& s) { return BuildBody(sex, s); });
    for (bool bs : {false, true}) {
      // The entry's name gets the prefix here, while the accessory builders below take the plain
      // name and `bs` and add the prefix themselves, so the two spellings must stay the same.
      const std::string t = bs ? "bs_" : "";
      add(sex, "face", t + p + "face", [sex, bs](const Skeleton& s) { return BuildFaceParts(sex, bs, s); });
      for (int v = 0; v < 2; ++v)
        add(sex, "head", t + p + "head_" + static_cast<char>('a' + v),
            [sex, v, bs](const Skeleton& s) { return BuildHead(sex, v, bs, s); });
      for (int h = 0; h < HairStyleCount(sex); ++h)
        add(sex, "hair", t + HairName(sex, h), [sex, h, bs](const Skeleton& s) { return BuildHair(sex, h, bs, s); });
      for (int e = 0; e < 2; ++e)
        add(sex, "eyeshape", t + p + "eyep_" + static_cast<char>('a' + e),
            [sex, e, bs](const Skeleton& s) { return BuildEyeShape(sex, e, bs, s); });
      const int brow = f ? 7 : 11;
      for (int e = 0; e < 2; ++e) {
        char n[32];
        // Gives a007 and a008 for her, a011 and a012 for him, while the style passed to the
        // builder is 0 or 1.
        std::snprintf(n, sizeof n, "%seyebrow_a%03d", p.c_str(), brow + e);
        // The closure runs long after `n` is gone, so it captures this string by value.
        const std::string name = n;
        add(sex, "eyebrow", t + name, [sex, name, e, bs](const Skeleton& s) { return BuildEyebrow(sex, name, e, bs, s); });
      }
      for (int g = 0; g < 2; ++g) {
        const std::string name = p + "glasses_a00" + std::to_string(g);
        add(sex, "glass", t + name, [sex, name, g, bs](const Skeleton& s) { return BuildGlasses(sex, name, g, bs, s); });
      }
      const std::string ear = p + "earrings_a000";
      add(sex, "earrings", t + ear, [sex, ear, bs](const Skeleton& s) { return BuildEarrings(sex, ear, bs, s); });
      const std::string hat = p + "headwear_a000";
      add(sex, "headWear", t + hat, [sex, hat, bs](const Skeleton& s) { return BuildHeadWear(sex, hat, bs, s); });
    }
    // Garments and the textures after them have no face-tracked twin, so they stand outside the
    // loop above.
    for (int g = 0; g < GarmentCount(sex); ++g)
      add(sex, "garment", GarmentName(sex, g), [sex, g](const Skeleton& s) { return BuildGarment(sex, g, s); });
    for (int e = 0; e < 3; ++e) {
      const std::string name = "eyes_a00" + std::to_string(e);
      add(sex, "eyeball", name, [name, e, sex](const Skeleton&) {
        Item i = BuildEyeballTexture(name, e);
        // The builder is not told the sex, and both sexes use the same names here, so the sex is
        // all that separates her entry from his.
        i.sex = sex;
        return i;
      });
    }
    // His only eyelash uses style 1, the same as her second one.
    add(sex, "eyelash", p + "eyelash00", [sex, p](const Skeleton&) { return BuildEyelashTexture(sex, p + "eyelash00", sex == Sex::kFemale ? 0 : 1); });
    if (f) add(sex, "eyelash", p + "eyelash01", [sex, p](const Skeleton&) { return BuildEyelashTexture(sex, p + "eyelash01", 1); });
    for (int m = 0; m < 3; ++m) {
      // Names count from 001, styles from 0.
      const std::string name = p + "mouth_a00" + std::to_string(m + 1);
      add(sex, "mouth", name, [sex, name, m](const Skeleton&) { return BuildTextureItem(sex, "mouth", name, m); });
    }
    add(sex, "blusher", p + "blusher_a000", [sex, p](const Skeleton&) { return BuildTextureItem(sex, "blusher", p + "blusher_a000", 0); });
    add(sex, "freckle", p + "freckle_a000", [sex, p](const Skeleton&) { return BuildTextureItem(sex, "freckle", p + "freckle_a000", 0); });
    // Striped socks and a star for her, ribbed socks and a heart for him.
    const int style = f ? 0 : 1;
    add(sex, "socks", p + "socks_a000",
        [sex, p, style](const Skeleton&) { return BuildTextureItem(sex, "socks", p + "socks_a000", style); });
    add(sex, "bodyTattoo", p + "bodytattoo_a000",
        [sex, p, style](const Skeleton&) { return BuildTextureItem(sex, "bodyTattoo", p + "bodytattoo_a000", style); });
    if (!f)
      for (int m = 0; m < 2; ++m) {
        const std::string name = p + "beard_a00" + std::to_string(m);
        add(sex, "beard", name, [sex, name, m](const Skeleton&) { return BuildTextureItem(sex, "beard", name, m); });
      }
  }
  return out;
}

// Each result goes into its own slot of a vector sized beforehand, so the threads need no lock and
// the order in which they finish does not show. Builders run side by side, so they must not change
// anything they share.
std::vector<Item> BuildAll(const std::vector<CatalogueEntry>& entries, unsigned threads) {
  std::vector<Item> items(entries.size());
  SkeletonOf(Sex::kFemale);  // built before the threads start
  ParallelFor(entries.size(), threads,
              [&](std::size_t i) { items[i] = entries[i].build(SkeletonOf(entries[i].sex)); });
  return items;
}

}  // namespace kit
