// velnari-kit-preview OUT_DIR
//
// Builds a few outfits of the kit and draws each from the front, at three
// quarters and from the side, plus a close-up of the face, as PNG files in
// OUT_DIR. A tool for looking at the art; nothing ships it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "model/catalogue.h"
#include "paint/png.h"
#include "preview/outfit.h"

namespace fs = std::filesystem;

namespace {

// Builds nine outfits by copying a base and overwriting some fields: b, c and happy start from a,
// while n, q, r and sad start from m. A field left alone keeps the base's value, so b still has
// a's eyelash and blusher. The position in the returned list becomes the number in the PNG names:
// a is 0, m is 3, sad is 8.
std::vector<kit::Outfit> Outfits() {
  using kit::Sex;
  kit::Outfit a;
  a.sex = Sex::kFemale;
  a.meshes = {"body", "g_face", "g_head_a", "g_hair_a000", "g_eyep_a", "g_eyebrow_a007",
              "g_top_a000", "g_bottom_a000", "g_shoe_a000"};
  a.mouth = "g_mouth_a001";
  a.eyelash = "g_eyelash00";
  a.blusher = "g_blusher_a000";
  kit::Outfit b = a;
  b.meshes = {"body", "g_face", "g_head_b", "g_hair_a001", "g_eyep_b", "g_eyebrow_a008",
              "g_top_a001", "g_bottom_a001", "g_shoe_a001", "g_glasses_a000"};
  b.eyeball = "eyes_a001";
  b.mouth = "g_mouth_a002";
  b.eyeColor = {0.35f, 0.7f, 0.4f, 1};
  b.hairColor = {0.95f, 0.8f, 0.45f, 1};
  b.hairEnd = {0.95f, 0.55f, 0.45f, 1};
  kit::Outfit c = a;
  c.meshes = {"body", "g_face", "g_head_a", "g_hair_a002", "g_eyep_a", "g_eyebrow_a007",
              "g_top_a002", "g_bottom_a001", "g_shoe_a000", "g_earrings_a000"};
  c.eyeball = "eyes_a002";
  c.mouth = "g_mouth_a003";
  c.eyeColor = {0.6f, 0.4f, 0.8f, 1};
  c.hairColor = {0.25f, 0.2f, 0.35f, 1};
  c.hairEnd = c.hairColor;
  // Starts afresh rather than from a, so none of a's meshes, lashes or blusher carry over.
  kit::Outfit m;
  m.sex = Sex::kMale;
  m.meshes = {"body", "b_face", "b_head_a", "b_hair_a024", "b_eyep_a", "b_eyebrow_a011",
              "b_top_a000", "b_bottom_a000", "b_shoe_a000", "b_glasses_a000"};
  m.mouth = "b_mouth_a001";
  m.eyelash = "b_eyelash00";
  m.eyeColor = {0.45f, 0.32f, 0.2f, 1};
  m.hairColor = {0.2f, 0.16f, 0.14f, 1};
  m.hairEnd = m.hairColor;
  kit::Outfit n = m;
  n.meshes = {"body", "b_face", "b_head_b", "b_hair_a025", "b_eyep_b", "b_eyebrow_a012",
              "b_top_a001", "b_bottom_a001", "b_shoe_a001"};
  n.beard = "b_beard_a000";
  n.mouth = "b_mouth_a002";
  n.hairColor = {0.85f, 0.4f, 0.2f, 1};
  n.hairEnd = {0.6f, 0.25f, 0.15f, 1};
  n.skin = {0.82f, 0.62f, 0.48f, 1};
  // Copied from m, not n, so it keeps m's hair colours and takes none of n's skin tone.
  kit::Outfit q = m;
  q.meshes = {"body", "b_face", "b_head_a", "b_hair_a024", "b_eyep_a", "b_eyebrow_a011",
              "b_top_a002", "b_bottom_a000", "b_shoe_a001", "b_headwear_a000"};
  q.beard = "b_beard_a001";
  q.mouth = "b_mouth_a003";
  kit::Outfit r = m;
  r.meshes = {"body", "b_face", "b_head_b", "b_hair_a026", "b_eyep_b", "b_eyebrow_a012",
              "b_top_a001", "b_bottom_a000", "b_shoe_a000", "b_glasses_a001"};
  // Face-tracked heads making faces.
  kit::Outfit happy = a;
  // Face, head, hair, eye and eyebrow meshes switch to their bs_ names; the clothes stay the ones
  // a wears.
  happy.meshes = {"body", "bs_g_face", "bs_g_head_a", "bs_g_hair_a000", "bs_g_eyep_a", "bs_g_eyebrow_a007",
                  "g_top_a000", "g_bottom_a000", "g_shoe_a000"};
  happy.mouth = "g_mouth_a002";
  happy.expression = {{"Smile_L", 1}, {"Smile_R", 1}, {"CheekRaise_L", 1}, {"CheekRaise_R", 1}, {"JawOpen", 0.5f},
                      {"Blink_R", 1}, {"BrowOuterUp_L", 1}};
  kit::Outfit sad = m;
  sad.meshes = {"body", "bs_b_face", "bs_b_head_a", "bs_b_hair_a024", "bs_b_eyep_a", "bs_b_eyebrow_a011",
                "b_top_a000", "b_bottom_a000", "b_shoe_a000"};
  sad.mouth = "b_mouth_a003";
  sad.expression = {{"Frown_L", 1}, {"Frown_R", 1}, {"BrowInnerUp", 1}, {"Squint_L", 0.6f}, {"Squint_R", 0.6f},
                    {"Pucker", 0.6f}, {"LookDown_L", 1}, {"LookDown_R", 1}};
  return {a, b, c, m, n, q, r, happy, sad};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: velnari-kit-preview OUT_DIR\n");
    return 2;
  }
  const fs::path out = argv[1];
  fs::create_directories(out);
  const auto outfits = Outfits();
  // Keyed by sex as well as name, since both sexes list a mesh called body. The set also drops
  // repeats: g_face is worn by three outfits but is wanted once.
  std::set<std::pair<int, std::string>> wanted;
  for (const auto& o : outfits) {
    for (const auto& n : o.meshes) wanted.insert({static_cast<int>(o.sex), n});
    // A slot may be an empty string, meaning nothing is worn there, and is then left out.
    for (const auto& n : {o.eyeball, o.mouth, o.eyelash, o.blusher, o.beard})
      if (!n.empty()) wanted.insert({static_cast<int>(o.sex), n});
  }
  std::vector<kit::CatalogueEntry> entries;
  // Keeps the catalogue's order. A name the catalogue lacks for that sex matches nothing and is
  // not built.
  for (auto& e : kit::Catalogue())
    if (wanted.count({static_cast<int>(e.sex), e.name}) ) entries.push_back(e);
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of one.
  const auto items = kit::BuildAll(entries, std::max(1u, std::thread::hardware_concurrency()));
  for (std::size_t i = 0; i < outfits.size(); ++i) {
    const auto& o = outfits[i];
    // Rebuilt for each outfit from its own sex only, because a name such as body stands for one
    // item per sex. The pointers go into items, which must stay alive and unchanged while they are
    // used.
    std::map<std::string, const kit::Item*> byName;
    for (const auto& item : items)
      if (item.sex == o.sex) byName[item.name] = &item;
    const auto meshes = kit::Dress(o, byName, kit::SkeletonOf(o.sex));
    const auto posed = kit::Dress(o, byName, kit::SkeletonOf(o.sex), kit::WavePose());
    std::size_t triangles = 0;
    for (const auto& d : meshes) triangles += d.indices.size() / 3;
    std::printf("outfit %zu (%s): %zu triangles\n", i, kit::SexName(o.sex), triangles);
    auto write = [&](const std::string& shot, const kit::Image& img) {
      const auto png = kit::EncodePng(img);
      // For i = 0 and the shot "front" this opens outfit0_front.png. Binary mode keeps the PNG's
      // bytes from newline translation on Windows.
      std::ofstream f(out / ("outfit" + std::to_string(i) + "_" + shot + ".png"), std::ios::binary);
      f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    };
    struct Shot {
      const char* name;
      kit::View view;
    };
    // Each view is yaw, target, height and size. A height of 1.12 about y = 0.5 spans -0.06 to
    // 1.06 at z = 0; the face shot spans 0.51 to 1.01. Negative yaw turns the avatar's front
    // towards the right of the picture, fully so at -90.
    const Shot shots[] = {{"front", {0, {0, 0.5f, 0}, 1.12f, 1024}},
                          {"quarter", {-35, {0, 0.5f, 0}, 1.12f, 1024}},
                          {"side", {-90, {0, 0.5f, 0}, 1.12f, 1024}},
                          {"back", {180, {0, 0.62f, 0}, 0.8f, 1024}},
                          {"face", {-20, {0, 0.76f, 0}, 0.5f, 1024}}};
    for (const Shot& s : shots) {
      const kit::Image img = kit::Render(meshes, s.view);
      write(s.name, img);
    }
    write("posed", kit::Render(posed, {-25, {0, 0.5f, 0}, 1.12f, 1024}));
  }
  return 0;
}
