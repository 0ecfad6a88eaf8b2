#pragma once

#include <memory>
#include <string>
#include <typeindex>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Asset;
using Json = nlohmann::ordered_json;
struct AssetLinkState;

/// The untyped part of AssetLink<T>: what a link names and, once asked, what
/// it holds. Copies share one state, so a template's copies open the asset
/// once and report a failure once.
class AssetLinkBase {
 public:
  AssetLinkBase() = default;

  /// A link that holds `asset` already (nothing when it is null).
  static AssetLinkBase Holding(std::shared_ptr<Asset> asset);
  /// A link to the asset a scene file names by `reference`, opened through
  /// the running engine's scene assets when first asked for; `where` names
  /// the file, object and field in the texts of a failure.
  static AssetLinkBase Lazy(const Json& reference, std::string where);

  /// True when the link names an asset, opened or not.
  bool linked() const { return state_ != nullptr; }
  /// The reference as the scene gave it; nullptr for a link made in code.
  const Json* reference() const;
  /// Names nothing from now on; copies keep what they hold.
  void reset() { state_.reset(); }

 protected:
  /// The asset, opened now when this is the first ask. Nullptr when the link
  /// names nothing, or when the open failed or gave an asset `fits` refuses:
  /// that failure is written to the console and handed to the scene assets'
  /// report, once, and the link stays empty-handed from then on.
  std::shared_ptr<Asset> Resolve(std::type_index type, bool (*fits)(const Asset&)) const;

 private:
  std::shared_ptr<AssetLinkState> state_;
};

/// An asset field that a scene fills without opening anything: it keeps the
/// reference ({"bundle": ..., "asset": ...}) as read, checked for its form
/// only, and opens the asset the first time `get` is called, through the
/// running engine's scene assets (a bundle closed by a scene change since
/// is opened again). From then on it holds the asset for as long as the
/// link or a copy of it lives. A field given an asset in code holds it at
/// once. Engine thread only.
template <class T>
class AssetLink : public AssetLinkBase {
 public:
  AssetLink() = default;
  // Not explicit: code hands a field an asset it loaded itself.
  AssetLink(std::shared_ptr<T> asset) : AssetLinkBase(Holding(std::move(asset))) {}
  explicit AssetLink(AssetLinkBase base) : AssetLinkBase(std::move(base)) {}

  /// The asset; nullptr when the link names none or it cannot be had
  /// (reported once, on the first ask).
  std::shared_ptr<T> get() const { return std::dynamic_pointer_cast<T>(Resolve(typeid(T), &Fits)); }

  static bool Fits(const Asset& asset) { return dynamic_cast<const T*>(&asset) != nullptr; }
};

}  // namespace engine
