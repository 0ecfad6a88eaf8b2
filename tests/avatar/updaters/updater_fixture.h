#pragma once

// Small avatar parts built in code for the feature-updater tests: textures
// of one pixel, skinned meshes with one material, and eye models.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <velnari_host_plugin.h>

#include "avatar/updaters/eye_shape_updater.h"
#include "engine/animation/animation.h"
#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "engine/render/renderer_components.h"
#include "foundation/framework/bundle_cache.h"
#include "foundation/host/host_library.h"
#include "foundation/resources/item_records.h"
#include "support/bundle_builder.h"
#include "support/engine_fixture.h"
#include "support/host_calls.h"

namespace velnari_test {

inline std::shared_ptr<engine::Texture> Pixel(const std::string& name) {
  return std::make_shared<engine::Texture>(name, 1, 1, std::vector<std::uint8_t>{200, 100, 50, 255});
}

/// A skinned mesh on `object` drawn with one material of `shader`, with
/// `blendShapes` blend shapes.
inline engine::SkinnedMeshRenderer& AddSkinned(engine::Object& object, const std::string& shader,
                                               int blendShapes = 0) {
  auto& renderer = object.AddComponent<engine::SkinnedMeshRenderer>();
  auto mesh = std::make_shared<engine::Mesh>(object.name() + " mesh");
  for (int i = 0; i < blendShapes; ++i) mesh->blendShapes.push_back({"shape" + std::to_string(i), {}, {}});
  renderer.mesh = mesh;
  renderer.sharedMaterials = {std::make_shared<engine::Material>(object.name() + " material", shader)};
  return renderer;
}

inline engine::Material& FirstMaterial(const engine::MeshRenderer& renderer) { return *renderer.sharedMaterials.at(0); }

struct EyeModel {
  bool lash = true;
  bool animation = true;
  int blendShapes = 0;  // of the eye and lash meshes
};

/// An eye shape whose model has an "Eye" mesh ("Velnari/Eye3D") and a
/// "Lash" mesh ("Velnari/Eyelash3D"), the lash drawn with a texture of its
/// own, below a root named "Eyes <index>".
inline std::shared_ptr<Velnari::Resources::EyeShapeAsset> EyeShape(int index, EyeModel parts = {}) {
  const std::string name = "Eyes " + std::to_string(index);
  auto root = engine::Object::CreateDetached(name);
  AddSkinned(root->AddChild(engine::Object::CreateDetached("Eye")), "Velnari/Eye3D", parts.blendShapes);
  if (parts.lash) {
    auto& lash = AddSkinned(root->AddChild(engine::Object::CreateDetached("Lash")), "Velnari/Eyelash3D",
                            parts.blendShapes);
    FirstMaterial(lash).SetTexture("_MainTex", Pixel(name + " lash"));
  }
  if (parts.animation) root->AddComponent<engine::Animation>();
  auto asset = std::make_shared<Velnari::Resources::EyeShapeAsset>("eyeshape_" + std::to_string(index));
  asset->index = index;
  asset->model = std::make_shared<engine::Template>(name, std::move(root));
  return asset;
}

/// A running engine with the desktop host library, whose host calls are
/// recorded, and an eye-shape slot to hang the eye-dependent slots on.
class UpdaterTest : public EngineTest {
 protected:
  UpdaterTest() {
    vhp_clear_calls();
    vhp_clear_answers();
    vhp_set_quiet(1);
    Velnari::HostLibrary::Install(VELNARI_TEST_PLUGIN_PATH);
  }
  ~UpdaterTest() override { vhp_clear_calls(); }

  /// An eye-shape slot of type U showing the template's own model of eye
  /// shape `index`, which it was made with.
  template <class U = Velnari::Characters::EyeShapeUpdater>
  U& MakeEyeSlot(int index = 0, EyeModel parts = {}) {
    engine::Object& slot = engine::Object::Create("EyeShape");
    const auto shape = EyeShape(index, parts);
    engine::Instantiate(shape->model->root(), &slot);
    auto& updater = slot.AddComponent<U>();
    updater.eyeShapeAsset = shape;
    return updater;
  }

  /// A bundle file `bundles/<file>` holding one picture `image` of one
  /// colour, for the older paths, with the resource manager that reads it.
  std::string WriteImageBundle(const std::string& file, const std::string& image, std::uint8_t r, std::uint8_t g,
                               std::uint8_t b) {
    BundleBuilder builder;
    builder.AddImage(image, SolidPng(2, 2, r, g, b));
    const auto bytes = builder.Build();
    std::filesystem::create_directories(dir() / "bundles");
    const std::string path = (dir() / "bundles" / file).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    Velnari::DIradi::ResourceManager::instance();
    return path;
  }

  /// The console's error lines, without their prefix.
  std::vector<std::string> Errors() {
    std::vector<std::string> errors;
    for (const std::string& line : engine().console().lines())
      if (line.starts_with("error: ")) errors.push_back(line.substr(7));
    return errors;
  }

  /// The texts sent to the host as errors.
  std::vector<std::string> HostErrors() { return FirstArguments("_unityLogError"); }
};

}  // namespace velnari_test
