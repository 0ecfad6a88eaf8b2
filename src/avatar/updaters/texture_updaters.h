#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "avatar/updaters/feature_updater.h"
#include "avatar/updaters/updater_texts.h"
#include "engine/assets/texture.h"
#include "engine/render/renderer_components.h"
#include "foundation/resources/item_records.h"

namespace Velnari::Characters {

class EyeShapeUpdater;

/// A slot whose item is a texture put into `textureName` of the slot
/// renderer's own material; its colour goes into `textureColor`. A change
/// applies at once. The updater holds the texture it applied and lets go of
/// it when the next one comes (the engine frees a texture once nobody holds
/// it).
class TextureUpdater : public FeatureUpdater {
 public:
  std::string textureName = "_MainTex";
  std::string textureColor = "_Color";

  /// True in every case, also without a renderer.
  bool UpdateColor(const glm::vec4& color) override;
  /// Calls back at once, also when the item is no texture (the slot then
  /// keeps what it shows). No item: a host error and no call back.
  void UpdateFeature(std::shared_ptr<engine::Asset> featureObj, UpdateComplete handleUpdateComplete) override;
  std::type_index assetType() const override { return typeid(engine::Texture); }
  /// The editor's older path: loads the texture `ab_name` of the bundle
  /// file `filePath` and puts it and the colour on the slot.
  /// `assetBundlelist` is not read.
  virtual void UpdateTexture(const std::string& filePath, const std::string& ab_name,
                             const std::vector<std::map<std::string, std::string>>& assetBundlelist,
                             const glm::vec4& currentAssetTypeColor);
  /// The manifest library's load: the loaded texture on the slot, then the
  /// colour the user's profile holds for `part`.
  void OnLoadComplete(const std::shared_ptr<LoadTask>& sender, bool success) override;

  const std::shared_ptr<engine::Texture>& lastTexture() const { return _lastTexture; }
  const glm::vec4& lastColor() const { return _lastColor; }
  /// Whether a colour was given since the slot was made.
  bool colorGiven() const { return _colorGiven; }

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    FeatureUpdater::Describe(d);
    d.Field("textureName", &TextureUpdater::textureName).Field("textureColor", &TextureUpdater::textureColor);
  }

 protected:
  /// Lets go of the applied texture and holds `asset` instead when it is a
  /// texture; returns what it holds now.
  engine::Texture* TakeTexture(const std::shared_ptr<engine::Asset>& asset);

  /// Keeps `color` as the last one given.
  void RememberColor(const glm::vec4& color) {
    _lastColor = color;
    _colorGiven = true;
  }

  std::shared_ptr<engine::Texture> _lastTexture;
  glm::vec4 _lastColor{0.0f};  // kept by the slots that follow the eye model
  bool _colorGiven = false;    // a new eye model keeps its own colours until one is
};

class BeardUpdater : public TextureUpdater {};
class MouthUpdater : public TextureUpdater {};
class SocksUpdater : public TextureUpdater {};
class BodyTattooUpdater : public TextureUpdater {};
class EyeBlusherUpdater : public TextureUpdater {};
class SpotUpdater : public TextureUpdater {};

/// The eye make-up family: an item holds one texture per eye shape, and the
/// slot draws the one of the current shape on the eye mesh of the current
/// eye model, in the last colour given. After every eye-model change the
/// eye-shape updater tells the slot, which puts texture and colour on the
/// new mesh. The slot keeps its item and colour for that.
///
/// Each member holds only its differences: its item kind and, in `Kind`,
/// the names and texts it logs and whether it calls back. An item whose
/// texture list is empty counts as one without a list.
class EyeMakeupUpdater : public TextureUpdater {
 public:
  engine::Ref<EyeShapeUpdater> eyeShapeUpdater;

  /// Remembers the colour and sets it on the eye mesh when there is one;
  /// true in every case.
  bool UpdateColor(const glm::vec4& color) override;
  /// Calls back at once (the eye freckle never does). Every failure is a
  /// console line and no call back.
  void UpdateFeature(std::shared_ptr<engine::Asset> featureObj, UpdateComplete handleUpdateComplete) override;
  /// The eye model changed: `skinRender` is its eye mesh.
  void OnEyeShapeUpdate(engine::SkinnedMeshRenderer* skinRender, int eyeShapeIndex);

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    TextureUpdater::Describe(d);
    d.Field("eyeShapeUpdater", &EyeMakeupUpdater::eyeShapeUpdater);
  }

 protected:
  /// How a member differs from the rest of the family.
  struct Kind {
    const char* className;
    const char* assetField;  // the name the texts give the held item
    /// Logged when UpdateFeature finds no texture list; nullptr: it ends
    /// without a word.
    const char* featureNoTextures = nullptr;
    const char* shapeNoTextures = UpdaterText::kMakeupShapeNoTextures;
    const char* featureOutOfRange = UpdaterText::kMakeupOutOfRange;
    bool callsBack = true;
  };
  virtual const Kind& kind() const = 0;
  /// Holds `asset` when it is the member's item kind, else holds nothing;
  /// true when it holds one.
  virtual bool TakeItem(const std::shared_ptr<engine::Asset>& asset) = 0;
  /// The held item's textures; nullptr when no item is held.
  virtual const std::vector<std::shared_ptr<engine::Texture>>* itemTextures() const = 0;

  void Start() override;
  void OnDestroy() override;

 private:
  std::string Text(const char* format) const;
  std::uint64_t eyeShapeToken_ = 0;
};

/// A member of the family whose item is an `Item` (one of the eye texture
/// records).
template <class Item>
class EyeMakeupUpdaterOf : public EyeMakeupUpdater {
 public:
  const std::shared_ptr<Item>& item() const { return item_; }
  std::type_index assetType() const override { return typeid(Item); }

 protected:
  bool TakeItem(const std::shared_ptr<engine::Asset>& asset) override {
    item_ = std::dynamic_pointer_cast<Item>(asset);
    return item_ != nullptr;
  }
  const std::vector<std::shared_ptr<engine::Texture>>* itemTextures() const override {
    return item_ ? &item_->textures : nullptr;
  }

 private:
  std::shared_ptr<Item> item_;
};

class EyeShadowUpdater : public EyeMakeupUpdaterOf<Resources::EyeShadowAsset> {
 protected:
  const Kind& kind() const override;
};
class EyelinerUpdater : public EyeMakeupUpdaterOf<Resources::EyelinerAsset> {
 protected:
  const Kind& kind() const override;
};
class EyeTattooUpdater : public EyeMakeupUpdaterOf<Resources::EyeTattooAsset> {
 protected:
  const Kind& kind() const override;
};
/// Says so when an item has no texture list.
class EyelidUpdater : public EyeMakeupUpdaterOf<Resources::EyelidAsset> {
 protected:
  const Kind& kind() const override;
};
/// Never calls back: the head freckle's call back covers both parts.
class EyeFreckleUpdater : public EyeMakeupUpdaterOf<Resources::EyeFreckleAsset> {
 protected:
  const Kind& kind() const override;
};

/// Blusher on the head, with an optional part on the eye model.
class HeadBlusherUpdater : public TextureUpdater {
 public:
  engine::Ref<EyeBlusherUpdater> eyeBlusherUpdater;

  /// The eye part's UpdateSkin, when there is an eye part.
  void UpdateEyeBlusher(std::shared_ptr<engine::Asset> skinObj, const glm::vec4& color);

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    TextureUpdater::Describe(d);
    d.Field("eyeBlusherUpdater", &HeadBlusherUpdater::eyeBlusherUpdater);
  }
};

/// A head texture with a part on the eye model that an eye make-up slot, an
/// `EyePart`, draws: freckles and face tattoos. The item of each part comes
/// on its own; one colour covers both. A named member holds only the name
/// of its eye-part field, `kEyePartField`, which the kit's bundles use.
template <class EyePart>
class HeadWithEyePartUpdater : public TextureUpdater {
 public:
  engine::Ref<EyePart> eyePartUpdater;

  /// The eye part's colour first, then the head's; true.
  bool UpdateColor(const glm::vec4& color) override {
    if (EyePart* eye = eyePartUpdater.get()) eye->UpdateColor(color);
    return TextureUpdater::UpdateColor(color);
  }
  /// The eye part's UpdateFeature; nothing without an eye part.
  void UpdateEyePart(std::shared_ptr<engine::Asset> skinObj, UpdateComplete handleUpdateComplete) {
    if (EyePart* eye = eyePartUpdater.get()) eye->UpdateFeature(std::move(skinObj), std::move(handleUpdateComplete));
  }
  /// The "head" part is this slot's texture, the "eye" part the eye part's
  /// item; each calls back as its updater does.
  void UpdateParts(const ItemParts& parts, UpdateComplete handleUpdateComplete) override {
    parts.Put("head", *this, [&](auto head) { UpdateFeature(std::move(head), handleUpdateComplete); });
    if (EyePart* part = eyePartUpdater.get())
      parts.Put("eye", *part, [&](auto eye) { UpdateEyePart(std::move(eye), std::move(handleUpdateComplete)); });
  }

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    TextureUpdater::Describe(d);
    d.Field(T::kEyePartField, &HeadWithEyePartUpdater::eyePartUpdater);
  }
};

/// Freckles on the head, with their eye part on the eye model.
class HeadFreckleUpdater : public HeadWithEyePartUpdater<EyeFreckleUpdater> {
 public:
  static constexpr const char* kEyePartField = "eyeFreckleUpdater";
};

/// A face tattoo on the head, with its eye part on the eye model.
class HeadTattooUpdater : public HeadWithEyePartUpdater<EyeTattooUpdater> {
 public:
  static constexpr const char* kEyePartField = "eyeTattooUpdater";
};

/// Both eyeballs: the texture goes on `otherEye` and `leftEye`, the colour
/// on this slot's renderer and `otherEye`.
class EyeballUpdater : public TextureUpdater {
 public:
  engine::Ref<engine::MeshRenderer> otherEye;
  engine::Ref<engine::MeshRenderer> leftEye;

  bool UpdateColor(const glm::vec4& color) override;
  /// An item that is no texture clears both eyes' texture. Calls back at once.
  void UpdateFeature(std::shared_ptr<engine::Asset> featureObj, UpdateComplete handleUpdateComplete) override;
  /// The editor's older path, as UpdateTexture on both eyes.
  void UpdateMesh(const std::string& filePath, const std::string& ab_name,
                  const std::vector<std::map<std::string, std::string>>& assetBundlelist, const glm::vec4& color);
  /// As for any texture slot, on both eyes.
  void OnLoadComplete(const std::shared_ptr<LoadTask>& sender, bool success) override;

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    TextureUpdater::Describe(d);
    d.Field("otherEye", &EyeballUpdater::otherEye).Field("leftEye", &EyeballUpdater::leftEye);
  }

 protected:
  void Start() override;

 private:
  void SetOnEyes(const std::shared_ptr<engine::Texture>& texture);
};

/// The eyelashes: their mesh belongs to the eye model, so the slot works on
/// the eye-shape updater's current lash mesh and, as that updater's one
/// eyelash listener, puts its texture and colour on every new one.
class EyelashUpdater : public TextureUpdater {
 public:
  static constexpr const char* TEXTURE_NAME = "_MainTex";
  static constexpr const char* TEXTURE_COLOR_NAME = "_Color";

  engine::Ref<EyeShapeUpdater> eyeShapeUpdater;

  /// Remembers the colour and sets it on the lash mesh when there is one;
  /// true in every case.
  bool UpdateColor(const glm::vec4& color) override;
  /// Calls back at once.
  void UpdateFeature(std::shared_ptr<engine::Asset> featureObj, UpdateComplete handleUpdateComplete) override;
  /// The manifest library's load: as UpdateFeature, the loaded texture
  /// going on the current and every later eye model's lashes; an asset
  /// that is no texture is logged and changes nothing.
  void OnLoadComplete(const std::shared_ptr<LoadTask>& sender, bool success) override;
  /// The eye model changed: `skinRender` is its lash mesh.
  void OnUpdateEyeLash(engine::SkinnedMeshRenderer* skinRender);
  /// The editor's older path: the texture goes on the lash mesh found under
  /// this slot (GetEyelashMesh).
  void UpdateTexture(const std::string& filePath, const std::string& ab_name,
                     const std::vector<std::map<std::string, std::string>>& assetBundlelist,
                     const glm::vec4& currentAssetTypeColor) override;
  /// The first skinned mesh under this slot drawn with "Unlit/Transparent"
  /// on an object without a mesh slot, after giving it a copy of its
  /// material of its own; nullptr when there is none.
  engine::SkinnedMeshRenderer* GetEyelashMesh();
  /// Says so when there is no lash mesh under this slot.
  void UpdateEyelash();

  const std::shared_ptr<engine::Texture>& lastEyeLashTex() const { return _lastEyeLashTex; }

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    TextureUpdater::Describe(d);
    d.Field("eyeShapeUpdater", &EyelashUpdater::eyeShapeUpdater);
  }

 protected:
  void Start() override;

 private:
  /// Remembers the texture (none for an asset that is no texture) and puts
  /// it on the current eye model's lashes.
  void PutOnLashes(std::shared_ptr<engine::Texture> texture);

  /// The texture put on every new lash mesh: the eye model's own until an
  /// item comes.
  std::shared_ptr<engine::Texture> _lastEyeLashTex;
};

}  // namespace Velnari::Characters
