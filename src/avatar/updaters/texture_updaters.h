#pragma once

#include <string>

#include "avatar/updaters/feature_updater.h"
#include "engine/render/renderer_components.h"

namespace Velnari::Characters {

class EyeShapeUpdater;

/// A slot whose item is a texture put into `textureName` of the slot
/// renderer's material; its colour goes into `textureColor`.
class TextureUpdater : public FeatureUpdater {
 public:
  std::string textureName = "_MainTex";
  std::string textureColor = "_Color";

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    FeatureUpdater::Describe(d);
    d.Field("textureName", &TextureUpdater::textureName).Field("textureColor", &TextureUpdater::textureColor);
  }
};

class BeardUpdater : public TextureUpdater {};
class MouthUpdater : public TextureUpdater {};
class SocksUpdater : public TextureUpdater {};
class BodyTattooUpdater : public TextureUpdater {};
class EyeBlusherUpdater : public TextureUpdater {};
class SpotUpdater : public TextureUpdater {};

/// The eye make-up family: one texture per eye shape, drawn on the current
/// eye model and carried over to every new one.
class EyeMakeupUpdater : public TextureUpdater {
 public:
  engine::Ref<EyeShapeUpdater> eyeShapeUpdater;

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    TextureUpdater::Describe(d);
    d.Field("eyeShapeUpdater", &EyeMakeupUpdater::eyeShapeUpdater);
  }
};

class EyeShadowUpdater : public EyeMakeupUpdater {};
class EyelinerUpdater : public EyeMakeupUpdater {};
class EyelidUpdater : public EyeMakeupUpdater {};
class EyeTattooUpdater : public EyeMakeupUpdater {};
class EyeFreckleUpdater : public EyeMakeupUpdater {};

class HeadBlusherUpdater : public TextureUpdater {
 public:
  engine::Ref<EyeBlusherUpdater> eyeBlusherUpdater;

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    TextureUpdater::Describe(d);
    d.Field("eyeBlusherUpdater", &HeadBlusherUpdater::eyeBlusherUpdater);
  }
};

/// Freckles on the head, with their eye part on the eye model.
class HeadFreckleUpdater : public TextureUpdater {
 public:
  engine::Ref<EyeFreckleUpdater> eyeFreckleUpdater;

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    TextureUpdater::Describe(d);
    d.Field("eyeFreckleUpdater", &HeadFreckleUpdater::eyeFreckleUpdater);
  }
};

/// A face tattoo on the head, with its eye part on the eye model.
class HeadTattooUpdater : public TextureUpdater {
 public:
  engine::Ref<EyeTattooUpdater> eyeTattooUpdater;

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    TextureUpdater::Describe(d);
    d.Field("eyeTattooUpdater", &HeadTattooUpdater::eyeTattooUpdater);
  }
};

/// Both eyeballs: its own renderer and `otherEye`, and `leftEye` when set.
class EyeballUpdater : public TextureUpdater {
 public:
  engine::Ref<engine::MeshRenderer> otherEye;
  engine::Ref<engine::MeshRenderer> leftEye;

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    TextureUpdater::Describe(d);
    d.Field("otherEye", &EyeballUpdater::otherEye).Field("leftEye", &EyeballUpdater::leftEye);
  }
};

/// The eyelash texture, on the eyelash mesh of the current eye model.
class EyelashUpdater : public TextureUpdater {
 public:
  engine::Ref<EyeShapeUpdater> eyeShapeUpdater;

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    TextureUpdater::Describe(d);
    d.Field("eyeShapeUpdater", &EyelashUpdater::eyeShapeUpdater);
  }
};

}  // namespace Velnari::Characters
