/*
 * Turns a checked glTF document into a flat list of named entries and builds the asset behind an
 * entry when it is asked for. The constructor lists the entries once and then sizes the per-entry
 * state to match, so an entry's index identifies it in the name lookup, among the kept assets and
 * in the marks of running builds. References in fields are looked up by kind and name and come
 * back through Get, which lets it share finished assets, detect cycles and hold nested builds to
 * one value budget. Sweep drops what only the store still holds, and a later Get builds it again
 * from the document.
 */
#include "engine/assets/asset_store.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/assets/animation_clip.h"
#include "engine/assets/bundle.h"
#include "engine/assets/bundle_errors.h"
#include "engine/assets/data_asset.h"
#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/assets/template.h"
#include "engine/assets/texture.h"

namespace engine {
namespace {

struct KindInfo {
  AssetKind kind;
  const char* key;  // as references name it: {"<key>": "name"}
  std::type_index type;
};

// Info indexes this table by the enum's value, so the rows must stand in the order in which
// AssetKind declares its kinds: kText is 5, and row 5 is the text row.
const KindInfo kKinds[] = {
    {AssetKind::kTexture, "texture", typeid(Texture)},   {AssetKind::kSprite, "sprite", typeid(Sprite)},
    {AssetKind::kMaterial, "material", typeid(Material)}, {AssetKind::kMesh, "mesh", typeid(Mesh)},
    {AssetKind::kClip, "clip", typeid(AnimationClip)},   {AssetKind::kText, "text", typeid(TextAsset)},
    {AssetKind::kData, "data", typeid(DataAsset)},       {AssetKind::kTemplate, "template", typeid(Template)},
};

const KindInfo& Info(AssetKind kind) { return kKinds[static_cast<int>(kind)]; }

// BuildAll skips these kinds when it runs without objects, which is what allows that pass to run
// on a worker thread.
bool NeedsEngine(AssetKind kind) { return kind == AssetKind::kData || kind == AssetKind::kTemplate; }

std::string KindList() {
  std::string list;
  for (const KindInfo& k : kKinds) list += (list.empty() ? "" : ", ") + std::string(k.key);
  return list;
}

}  // namespace

// Takes the same short keys that references use, such as "mesh"; an unknown key gives no type
// rather than an error.
std::optional<std::type_index> AssetKindType(std::string_view kind) {
  for (const KindInfo& k : kKinds)
    if (kind == k.key) return k.type;
  return std::nullopt;
}

std::string AssetKindNames() { return KindList(); }

AssetStore::AssetStore(std::unique_ptr<GltfDocument> document, NodeLayout layout)
    : document_(std::move(document)), layout_(std::move(layout)) {
  // The two vectors below are sized from the finished list. No entry is added after this, so
  // indices and references into entries_ stay valid for the store's life.
  ListEntries();
  kept_.resize(entries_.size());
  building_.assign(entries_.size(), false);
}

int AssetStore::Add(std::string name, AssetKind kind, int index, int skin) {
  entries_.push_back({std::move(name), kind, index, skin, -1});
  // The name was moved into the entry above, so the key has to be read back from there.
  by_name_.emplace(entries_.back().name, entries_.size() - 1);
  return static_cast<int>(entries_.size()) - 1;
}

// Lists entries by kind: images, materials, meshes, clips, templates, then the scene's named
// assets. The order matters, because among entries of one kind and name Find returns the first
// listed, and references can only name what is already in the list.
void AssetStore::ListEntries() {
  const tinygltf::Model& m = document_->model;
  texture_of_image_.assign(m.images.size(), -1);
  for (std::size_t i = 0; i < m.images.size(); ++i) {
    const int image = static_cast<int>(i);
    texture_of_image_[i] = Add(ImageName(m, image), AssetKind::kTexture, image);
    // The sprite shares its image's name and follows the texture, so a lookup that accepts either
    // kind meets the texture first.
    if (Extras(document_->json, "images", image).contains("sprite"))
      Add(ImageName(m, image), AssetKind::kSprite, image);
  }
  for (std::size_t i = 0; i < m.materials.size(); ++i)
    material_entries_.push_back(Add(m.materials[i].name.empty() ? fmt::format("material{}", i) : m.materials[i].name,
                                    AssetKind::kMaterial, static_cast<int>(i)));
  // The default material gets an entry only if some primitive has no material of its own (a
  // negative index); otherwise default_material_ stays -1.
  bool needs_default = false;
  for (const tinygltf::Mesh& mesh : m.meshes)
    for (const tinygltf::Primitive& p : mesh.primitives) needs_default = needs_default || p.material < 0;
  if (needs_default) default_material_ = Add("Default", AssetKind::kMaterial, -1);

  // A mesh is built once for each skin that deforms it.
  auto add_mesh = [&](int mesh, int skin) {
    // Nodes that share a mesh and skin share one entry. Mesh 0 used with skins 0 and 1 gives two
    // entries of the same name, which only the (mesh, skin) key tells apart.
    if (MeshEntry(mesh, skin) >= 0) return;
    const std::string& name = m.meshes[static_cast<std::size_t>(mesh)].name;
    mesh_entries_[{mesh, skin}] = Add(name.empty() ? fmt::format("mesh{}", mesh) : name, AssetKind::kMesh, mesh, skin);
  };
  std::vector<bool> used(m.meshes.size(), false);
  for (const tinygltf::Node& node : m.nodes)
    if (node.mesh >= 0) {
      add_mesh(node.mesh, node.skin);
      used[static_cast<std::size_t>(node.mesh)] = true;
    }
  // A mesh that no node uses still gets an entry, without a skin, so that it can be loaded by
  // name.
  for (std::size_t i = 0; i < m.meshes.size(); ++i)
    if (!used[i]) add_mesh(static_cast<int>(i), -1);

  clip_template_.assign(m.animations.size(), -1);
  clip_root_.assign(m.animations.size(), -1);
  clips_of_.assign(layout_.templates.size(), {});
  for (std::size_t i = 0; i < m.animations.size(); ++i) {
    clip_template_[i] = ClipTemplate(static_cast<int>(i));
    clip_root_[i] = ClipRoot(static_cast<int>(i));
    const int entry = Add(m.animations[i].name.empty() ? fmt::format("animation{}", i) : m.animations[i].name,
                          AssetKind::kClip, static_cast<int>(i));
    // A clip rooted below its template's root plays on that node's own
    // Animation, which its extras name; only the others join the root's.
    const bool at_template_root =
        clip_root_[i] < 0 || clip_root_[i] == layout_.templates[static_cast<std::size_t>(clip_template_[i])].root;
    if (clip_template_[i] >= 0 && at_template_root)
      clips_of_[static_cast<std::size_t>(clip_template_[i])].push_back(entry);
  }
  for (std::size_t i = 0; i < layout_.templates.size(); ++i)
    Add(layout_.templates[i].name, AssetKind::kTemplate, static_cast<int>(i));
  ListNamedAssets();
}

/// The scene's extras: {"texts": {name: text}, "data": [{"name", "type",
/// "fields"}], "references": {name: {"<kind>": "name"}}}.
void AssetStore::ListNamedAssets() {
  // Each section is optional, but one that is present must have the right shape. The builders rely
  // on these checks: BuildText reads its text without testing it again.
  const Json& extras = Extras(document_->json, "scenes", layout_.scene);
  if (!extras.is_object()) return;
  if (auto texts = extras.find("texts"); texts != extras.end()) {
    if (!texts->is_object()) throw BundleError(fmt::format(bundle_text::kExtrasShape, "scene", layout_.scene, ".texts", "an object of texts"));
    for (const auto& [name, text] : texts->items()) {
      if (!text.is_string()) throw BundleError(fmt::format(bundle_text::kExtrasShape, "scene", layout_.scene, ".texts." + name, "a text"));
      Add(name, AssetKind::kText, -1);
    }
  }
  if (auto data = extras.find("data"); data != extras.end()) {
    if (!data->is_array()) throw BundleError(fmt::format(bundle_text::kExtrasShape, "scene", layout_.scene, ".data", "a list of records"));
    for (std::size_t i = 0; i < data->size(); ++i) {
      const Json& record = (*data)[i];
      if (!record.is_object() || !record.contains("name") || !record["name"].is_string() || !record.contains("type") ||
          !record["type"].is_string())
        throw BundleError(fmt::format(bundle_text::kDataRecord, i));
      // The index is the record's place in the "data" list, which is how BuildData finds it.
      Add(record["name"].get<std::string>(), AssetKind::kData, static_cast<int>(i));
    }
  }
  // References come last because they are resolved at once with Find, so their targets, including
  // the texts and records above, must already be listed.
  if (auto refs = extras.find("references"); refs != extras.end()) {
    if (!refs->is_object()) throw BundleError(fmt::format(bundle_text::kExtrasShape, "scene", layout_.scene, ".references", "an object of references"));
    for (const auto& [name, ref] : refs->items()) {
      int target = -1;
      // A reference has exactly one key, a known kind, with a name as its value. Any other shape,
      // or an unknown kind, leaves target at -1 and is refused below with the list of kinds.
      if (ref.is_object() && ref.size() == 1 && ref.begin().value().is_string())
        for (const KindInfo& k : kKinds)
          if (ref.begin().key() == k.key) {
            target = Find(k.kind, ref.begin().value().get<std::string>());
            if (target < 0)
              throw BundleError(fmt::format(bundle_text::kAssetMissing, k.key, ref.begin().value().get<std::string>()));
          }
      if (target < 0) throw BundleError(fmt::format(bundle_text::kAssetRef, KindList()));
      const AssetEntry named = entries_[static_cast<std::size_t>(target)];
      // The new entry repeats the target's kind, so lookups by kind and type work on the new name;
      // the alias makes Get return the target's own asset instead of building a second one.
      Add(name, named.kind, named.index, named.skin);
      entries_.back().alias = target;
    }
  }
}

// The multimap keeps no useful order among equal names, so the lowest index is picked explicitly.
// With meshes of one name at entries 7 and 4, the result is 4 however the map yields them.
int AssetStore::Find(AssetKind kind, std::string_view name) const {
  auto [begin, end] = by_name_.equal_range(std::string(name));
  int found = -1;
  for (auto it = begin; it != end; ++it)
    if (entries_[it->second].kind == kind && (found < 0 || static_cast<int>(it->second) < found))
      found = static_cast<int>(it->second);
  return found;
}

int AssetStore::MeshEntry(int mesh, int skin) const {
  auto it = mesh_entries_.find({mesh, skin});
  return it == mesh_entries_.end() ? -1 : it->second;
}

std::vector<std::size_t> AssetStore::Named(const std::string& name) const {
  std::vector<std::size_t> found;
  auto [begin, end] = by_name_.equal_range(name);
  for (auto it = begin; it != end; ++it) found.push_back(it->second);
  // Sorting by index restores the order of the list, on which the first match in Bundle::LoadAsset
  // depends.
  std::sort(found.begin(), found.end());
  return found;
}

// A negative index stands for a primitive without a material; the result is -1 if the bundle has
// no such primitive.
int AssetStore::MaterialEntry(int material) const {
  return material < 0 ? default_material_ : material_entries_[static_cast<std::size_t>(material)];
}

const std::vector<int>& AssetStore::ClipsOf(int template_index) const {
  return clips_of_[static_cast<std::size_t>(template_index)];
}

// The first channel decides the template, and every later one must agree with it. A target outside
// all templates is refused even on the first channel. An animation without channels gives -1.
int AssetStore::ClipTemplate(int animation) const {
  const tinygltf::Animation& a = document_->model.animations[static_cast<std::size_t>(animation)];
  int found = -1;
  auto name = [&](int t) { return t < 0 ? std::string("no template") : layout_.templates[static_cast<std::size_t>(t)].name; };
  for (const tinygltf::AnimationChannel& c : a.channels) {
    const int t = layout_.templateOf[static_cast<std::size_t>(c.target_node)];
    if (&c == &a.channels.front()) found = t;
    if (t != found || t < 0) throw BundleError(fmt::format(bundle_text::kTwoTemplates, animation, name(found), name(t)));
  }
  return found;
}

int AssetStore::ClipRoot(int animation) const {
  const Json& extras = Extras(document_->json, "animations", animation);
  if (!extras.is_object() || !extras.contains("root")) return -1;
  const Json& root = extras["root"];
  const auto refuse = [&] { return BundleError(fmt::format(bundle_text::kClipRoot, animation)); };
  if (!root.is_object() || root.size() != 1 || !root.contains("node") || !root["node"].is_number_integer()) throw refuse();
  const long long node = root["node"].get<long long>();
  // The range is checked on the wide integer, before the value is narrowed to int or used as an
  // index.
  if (node < 0 || node >= static_cast<long long>(layout_.parent.size())) throw refuse();
  // Climbs from each animated node through its parents until it meets the root or runs out. With
  // parents 2 -> 1 -> 0 and root 1, a channel on node 2 climbs to 1 and passes, while one on node
  // 0 runs past the top and is refused.
  for (const tinygltf::AnimationChannel& c : document_->model.animations[static_cast<std::size_t>(animation)].channels) {
    int at = c.target_node;
    while (at >= 0 && at != node) at = layout_.parent[static_cast<std::size_t>(at)];
    if (at != node) throw refuse();
  }
  return static_cast<int>(node);
}

// Cuts the root's path and the slash after it from the node's path. For root "Rig/Arm" (7
// characters) and node "Rig/Arm/Hand", the cut is at 8 and leaves "Hand". This needs the node to
// lie at or below the root, which ClipRoot has checked for every animated node.
std::string AssetStore::ClipPath(int animation, int node) const {
  const std::string& path = layout_.path[static_cast<std::size_t>(node)];
  const int root = clip_root_[static_cast<std::size_t>(animation)];
  if (root < 0) return path;
  if (root == node) return "";
  const std::string& above = layout_.path[static_cast<std::size_t>(root)];
  // An empty path means the clip's root is the template's root, so there is no prefix or slash to
  // cut.
  return above.empty() ? path : path.substr(above.size() + 1);
}

// Returns the kept asset or builds it. An alias is first replaced by its target, so both names
// share one kept asset and one mark in building_.
std::shared_ptr<Asset> AssetStore::Get(std::size_t entry) {
  const std::size_t at = entries_[entry].alias >= 0 ? static_cast<std::size_t>(entries_[entry].alias) : entry;
  if (kept_[at]) return kept_[at];
  // Reaching an entry whose build is still running means that it refers to itself, directly or
  // through others. Throwing here ends what would otherwise be endless recursion.
  if (building_[at])
    throw BundleError(fmt::format(bundle_text::kAssetCycle, Info(entries_[at].kind).key, entries_[at].name));
  // A build after the open (of an asset swept since) has a budget of its own.
  if (depth_ == 0 && !building_all_) document_->values = ValueBudget{};
  // The mark and the depth are set before the build and undone on both ways out. If a failure left
  // them set, the next Get of this entry would report a cycle, and later builds would never start
  // a fresh budget.
  building_[at] = true;
  ++depth_;
  try {
    std::shared_ptr<Asset> built = Build(entries_[at]);
    building_[at] = false;
    --depth_;
    kept_[at] = std::move(built);
  } catch (...) {
    building_[at] = false;
    --depth_;
    // Clears anything stored for the entry during the failed build, so a later Get cannot return a
    // half-made asset.
    kept_[at].reset();
    throw;
  }
  return kept_[at];
}

std::shared_ptr<Asset> AssetStore::Build(const AssetEntry& entry) {
  // Works out the index from the entry's address, so the argument must be an element of entries_
  // and never a copy.
  const std::size_t at = static_cast<std::size_t>(&entry - entries_.data());
  switch (entry.kind) {
    case AssetKind::kTexture: return BuildTexture(entry.index);
    case AssetKind::kSprite: return BuildSprite(entry.index);
    case AssetKind::kMaterial: return BuildMaterial(entry.index);
    case AssetKind::kMesh: return BuildMesh(entry.index, entry.skin);
    case AssetKind::kClip: return BuildClip(entry.index);
    case AssetKind::kText: return BuildText(entry.name);
    case AssetKind::kData: return BuildData(at, entry.index);
    case AssetKind::kTemplate: return BuildTemplate(at, entry.index);
  }
  return nullptr;
}

std::shared_ptr<Asset> AssetStore::BuildText(const std::string& name) {
  const Json& texts = Extras(document_->json, "scenes", layout_.scene)["texts"];
  return std::make_shared<TextAsset>(name, texts[name].get<std::string>());
}

// Entries built by an earlier pass are returned by Get at once, so a second call with objects only
// builds what is left. The flag is cleared on failure too, so that later single builds get their
// own budget.
void AssetStore::BuildAll(bool with_objects) {
  building_all_ = true;  // the worker's half and the engine's share one budget
  try {
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (with_objects || !NeedsEngine(entries_[i].kind)) Get(i);
  } catch (...) {
    building_all_ = false;
    throw;
  }
  building_all_ = false;
}

std::size_t AssetStore::Sweep() {
  std::size_t dropped = 0;
  // Passes repeat until one drops nothing. If entry 3 is the last holder of entry 0, the first
  // pass sees a count of 2 at entry 0 and drops only entry 3; the second drops entry 0, and the
  // result is 2.
  for (bool again = true; again;) {
    again = false;
    for (auto& kept : kept_)
      if (kept && kept.use_count() == 1) {
        kept.reset();
        ++dropped;
        again = true;  // what it held may now be held by this store alone
      }
  }
  return dropped;
}

void AssetStore::Forget() {
  // Only the store's own references go; an asset someone else holds lives on until they release
  // it.
  for (auto& kept : kept_) kept.reset();
}

bool AssetStore::Matches(std::size_t entry, std::type_index type) {
  if (type == typeid(Asset)) return true;
  const AssetKind kind = entries_[entry].kind;
  if (Info(kind).type == type) return true;
  if (kind != AssetKind::kData) return false;
  // The table knows records only as DataAsset. The class of a particular record shows once it is
  // made, so this test may build the record, and may throw as Get does.
  const std::shared_ptr<Asset> record = Get(entry);
  const Asset& made = *record;
  return std::type_index(typeid(made)) == type;
}

Object* BundleFieldContext::ResolveObject(const Json& value) {
  if (value.is_null()) return nullptr;
  if (!objects_) throw FieldError(bundle_text::kNoNodeHere);
  const bool picks_component = value.is_object() && value.contains("component");
  // Accepts {"node": 5}, or the same with a "component" key beside it; any further key is refused.
  // The component's value is not read here, and the result is the node's object either way.
  if (!value.is_object() || value.size() != (picks_component ? 2u : 1u) || !value.contains("node") ||
      !value["node"].is_number_integer())
    throw FieldError(fmt::format(bundle_text::kNodeRef));
  const auto node = value["node"].get<std::int64_t>();
  const NodeLayout& layout = store_.layout();
  if (node < 0 || static_cast<std::size_t>(node) >= layout.names.size())
    throw FieldError(fmt::format(bundle_text::kNodeRefRange, node));
  // The map holds the objects of the template being built, so a node that exists in the bundle but
  // is not in the map is reported as outside that template.
  auto found = objects_->find(static_cast<int>(node));
  if (found == objects_->end())
    throw FieldError(fmt::format(bundle_text::kNodeRefOutside, node,
                                 layout.templates[static_cast<std::size_t>(template_)].name));
  return found->second;
}

std::shared_ptr<Asset> BundleFieldContext::ResolveAsset(const Json& value, std::type_index) {
  if (value.is_null()) return nullptr;
  if (value.is_object() && value.size() == 1 && value.begin().value().is_string())
    for (const KindInfo& k : kKinds)
      if (value.begin().key() == k.key) {
        const std::string name = value.begin().value().get<std::string>();
        const int entry = store_.Find(k.kind, name);
        if (entry < 0) throw FieldError(fmt::format(bundle_text::kAssetMissing, k.key, name));
        // Building through the store gives every reference to a name the same asset, and a record
        // that leads back to itself is caught as a cycle.
        return store_.Get(static_cast<std::size_t>(entry));
      }
  throw FieldError(fmt::format(bundle_text::kAssetRef, KindList()));
}

}  // namespace engine
