#pragma once

// Internal to the bundle loader.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/gltf_document.h"
#include "engine/assets/gltf_validation.h"

namespace engine {

class Object;

enum class AssetKind { kTexture, kSprite, kMaterial, kMesh, kClip, kText, kData, kTemplate };

/// One named asset of a bundle and where it comes from: `index` is the
/// image, material (-1: the default one), mesh, animation, text, record or
/// template; a mesh also names the skin it is bound to. An alias (`alias`
/// >= 0) is another name for the entry it names.
struct AssetEntry {
  std::string name;
  AssetKind kind = AssetKind::kTexture;
  int index = -1;
  int skin = -1;
  int alias = -1;
};

/// The assets of one checked bundle, built on first use and kept until a
/// sweep finds that only this store holds them; a later use builds them
/// again from the bundle's data. Textures, sprites, materials, meshes, clips
/// and texts are plain data and may be built on any thread; templates and
/// data records need the running engine and are built on its thread only.
/// Builders throw BundleError without a file name.
class AssetStore {
 public:
  AssetStore(std::unique_ptr<GltfDocument> document, NodeLayout layout);

  const std::vector<AssetEntry>& entries() const { return entries_; }
  /// The entry of `kind` named `name`, or -1.
  int Find(AssetKind kind, std::string_view name) const;
  /// The asset of entry `entry`, built now if it is not kept.
  std::shared_ptr<Asset> Get(std::size_t entry);
  /// Builds every entry: without `with_objects` only those that need no
  /// engine (what a worker may do).
  void BuildAll(bool with_objects);
  /// Drops the assets only this store holds; returns how many.
  std::size_t Sweep();
  /// Drops every kept asset.
  void Forget();
  /// Frees the bundle's data; nothing can be built after this.
  void ReleaseSource() { document_.reset(); }
  /// True when the asset of `entry` is of `type` or a kind of it.
  bool Matches(std::size_t entry, std::type_index type);

  const GltfDocument& document() const { return *document_; }
  const NodeLayout& layout() const { return layout_; }

  /// The entries the template builder needs.
  int MeshEntry(int mesh, int skin) const;
  int MaterialEntry(int material) const;
  const std::vector<int>& ClipsOf(int template_index) const;
  /// The entries called `name`, in the order of the file.
  std::vector<std::size_t> Named(const std::string& name) const;

 private:
  void ListEntries();
  void ListNamedAssets();
  int Add(std::string name, AssetKind kind, int index, int skin = -1);
  std::shared_ptr<Asset> Build(const AssetEntry& entry);

  std::shared_ptr<Asset> BuildTexture(int image);
  std::shared_ptr<Asset> BuildSprite(int image);
  std::shared_ptr<Asset> BuildMaterial(int material);
  std::shared_ptr<Asset> BuildMesh(int mesh, int skin);
  std::shared_ptr<Asset> BuildClip(int animation);
  std::shared_ptr<Asset> BuildText(const std::string& name);
  std::shared_ptr<Asset> BuildData(std::size_t entry, int record);
  std::shared_ptr<Asset> BuildTemplate(std::size_t entry, int template_index);
  /// The template of animation `animation`, checking that it animates one.
  int ClipTemplate(int animation) const;
  /// The node an animation's extras name as the one its paths start from
  /// ({"root": {"node": N}}, at or above every node it animates); -1 when
  /// they name none, and its paths start at its template's root.
  int ClipRoot(int animation) const;
  /// The path of `node` below the animation's root.
  std::string ClipPath(int animation, int node) const;

  friend class BundleFieldContext;
  friend class TemplateBuilder;

  std::unique_ptr<GltfDocument> document_;
  NodeLayout layout_;
  std::vector<AssetEntry> entries_;
  std::unordered_multimap<std::string, std::size_t> by_name_;
  std::vector<std::shared_ptr<Asset>> kept_;
  std::vector<bool> building_;
  int depth_ = 0;             // nesting of Get
  bool building_all_ = false;
  std::vector<int> texture_of_image_;
  std::vector<int> material_entries_;
  int default_material_ = -1;
  std::vector<int> clip_template_;
  std::vector<int> clip_root_;                       // a clip's root node, -1 for its template's root
  std::map<std::pair<int, int>, int> mesh_entries_;  // (mesh, skin) to entry
  std::vector<std::vector<int>> clips_of_;          // a template's clip entries
};

/// What a bundle's fields resolve references through: {"node": index} names
/// a node of the template being built (none for records), and
/// {"<kind>": "name"} an asset of the bundle.
class BundleFieldContext : public FieldContext {
 public:
  BundleFieldContext(AssetStore& store, int template_index, const std::unordered_map<int, Object*>* objects)
      : store_(store), template_(template_index), objects_(objects) {}
  Object* ResolveObject(const Json& value) override;
  std::shared_ptr<Asset> ResolveAsset(const Json& value, std::type_index type) override;

 private:
  AssetStore& store_;
  int template_;
  const std::unordered_map<int, Object*>* objects_;  // null for records
};

}  // namespace engine
