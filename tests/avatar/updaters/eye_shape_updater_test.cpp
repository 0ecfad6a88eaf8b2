// The eye-shape slot: how a new eye model replaces the old one, and what the
// slots that draw on it are told.

#include "avatar/updaters/eye_shape_updater.h"

#include <functional>
#include <utility>

#include <gmock/gmock.h>

#include "avatar/updaters/updater_fixture.h"
#include "engine/assets/animation_clip.h"
#include "engine/core/field_traits.h"
#include "foundation/framework/bundle_cache.h"

namespace velnari_test {
namespace {

using namespace Velnari::Characters;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// What the eye-shape slot said, in order.
struct Heard {
  // Listeners and completions write to the same list, so a test can check their order against each
  // other and not just that each was called.
  std::vector<std::string> events;

  // Both callbacks hold a pointer to this Heard, so it has to live for as long as the slot can
  // still report.
  void Listen(EyeShapeUpdater& eyes, const engine::Tracked& owner) {
    eyes.SetEyeLashListener(owner, [this](engine::SkinnedMeshRenderer* lash) {
      events.push_back("lash " + lash->object().name());
    });
    eyes.handleUpdateEyeShape.Subscribe(owner, [this](engine::SkinnedMeshRenderer* eye, int index) {
      events.push_back("eye " + eye->object().name() + " " + std::to_string(index));
    });
  }
  // The name is captured by value, so the callback can run frames later, after the argument is
  // gone. Done("change") logs "change done" on success and "change failed" otherwise.
  UpdateComplete Done(const std::string& name) {
    return [this, name](bool ok) { events.push_back(name + (ok ? " done" : " failed")); };
  }
};

/// The name of the model the slot shows now.
std::string ModelOf(EyeShapeUpdater& eyes) { return eyes.lastObject ? eyes.lastObject->name() : "none"; }

// A change through UpdateFeature puts a copy of the new model under the slot at once, while the
// listeners and the completion hear of it in the next frame. The tests therefore make a slot,
// attach a Heard, ask for a change, run a frame and compare the log with the slot's state. The
// older UpdateMesh path does its work within the call, and SyncAnimation is tried on bare
// animations without a slot.
class EyeShapeTest : public UpdaterTest {};

TEST_F(EyeShapeTest, MadeWithTheTemplatesModelItsMeshesGetMaterialsOfTheirOwn) {
  engine::Object& slot = engine::Object::Create("EyeShape");
  const auto shape = EyeShape(0);
  // The model has to be under the slot before the component is added, because the updater is
  // expected to pick up its meshes from there.
  engine::Instantiate(shape->model->root(), &slot);
  auto& eyes = slot.AddComponent<EyeShapeUpdater>();

  ASSERT_NE(eyes.mMeshRenderer(), nullptr);
  ASSERT_TRUE(eyes.EyeLashSkinRender);
  EXPECT_EQ(eyes.mMeshRenderer()->object().name(), "Eye");
  EXPECT_EQ(eyes.EyeLashSkinRender->object().name(), "Lash");
  // The template's model counts both as the one on show and as the old one, which the first change
  // has to remove.
  EXPECT_EQ(eyes.lastObject, eyes.oldEyeShapeObj);
  const auto* authored = shape->model->root().Find("Eye")->GetComponent<engine::SkinnedMeshRenderer>();
  // Without a material of its own, the colour set below would be written into the shared asset and
  // reach every other avatar made from it.
  EXPECT_NE(eyes.mMeshRenderer()->sharedMaterials[0], authored->sharedMaterials[0]);

  EXPECT_TRUE(eyes.UpdateColor({0.9f, 0.7f, 0.6f, 1.0f}));
  EXPECT_EQ(FirstMaterial(*eyes.mMeshRenderer()).GetColor("_SkinColor"), glm::vec4(0.9f, 0.7f, 0.6f, 1.0f));
  EXPECT_FALSE(authored->sharedMaterials[0]->HasProperty("_SkinColor")) << "the template stays as it was";
}

TEST_F(EyeShapeTest, NewModelShowsAFrameLaterAndTheSlotsAreToldInOrder) {
  EyeShapeUpdater& eyes = MakeEyeSlot(0);
  engine::Object& slot = eyes.object();
  // The raised slot makes the position check below mean something: a copy left at the world's
  // origin would have a local height of -1.6 instead of 0.
  slot.transform().SetLocalPosition({0, 1.6, 0});
  Heard heard;
  heard.Listen(eyes, eyes);

  eyes.UpdateFeature(EyeShape(2), heard.Done("change"));
  // Nobody is told during the call itself; the listeners and the completion wait for the next
  // frame.
  EXPECT_THAT(heard.events, IsEmpty());
  Frames(1);
  EXPECT_THAT(heard.events, ElementsAre("lash Lash", "eye Eye 2", "change done"));

  EXPECT_FALSE(eyes.oldEyeShapeObj) << "the template's model is gone";
  ASSERT_EQ(slot.childCount(), 1u);
  engine::Object& model = slot.child(0);
  EXPECT_EQ(&model, eyes.lastObject.get());
  EXPECT_EQ(model.name(), "Eyes 2 (copy)");
  EXPECT_TRUE(model.activeInHierarchy());
  EXPECT_EQ(model.transform().localPosition(), glm::dvec3(0));
  EXPECT_EQ(&eyes.mMeshRenderer()->object(), model.Find("Eye"));
  EXPECT_EQ(&eyes.EyeLashSkinRender->object(), model.Find("Lash"));
  EXPECT_EQ(eyes.eyeShapeAnimation(), model.GetComponent<engine::Animation>());
  EXPECT_EQ(eyes.eyeShapeAsset->index, 2);
}

TEST_F(EyeShapeTest, TwoChangesInOneFrameShowOnlyTheLaterModelAndReportBoth) {
  EyeShapeUpdater& eyes = MakeEyeSlot(0);
  Heard heard;
  heard.Listen(eyes, eyes);

  eyes.UpdateFeature(EyeShape(1), heard.Done("first"));
  // The first copy is already lastObject before any frame has run. It is held by a Ref so that its
  // destruction can be seen afterwards.
  const engine::Ref<engine::Object> first_copy = eyes.lastObject;
  eyes.UpdateFeature(EyeShape(2), heard.Done("second"));
  Frames(1);
  // Both changes report in the same frame, when the second model is already in place, so the first
  // one's notice names "Eye 2" as well.
  EXPECT_THAT(heard.events, ElementsAre("lash Lash", "eye Eye 2", "first done",  //
                                        "lash Lash", "eye Eye 2", "second done"));
  EXPECT_FALSE(first_copy) << "the first copy must not outlive the second";
  ASSERT_EQ(eyes.object().childCount(), 1u);
  EXPECT_EQ(ModelOf(eyes), "Eyes 2 (copy)");
}

TEST_F(EyeShapeTest, ModelWithoutAnimationIsAdoptedAllTheSame) {
  EyeShapeUpdater& eyes = MakeEyeSlot(0);
  engine::Animation* first_animation = eyes.eyeShapeAnimation();
  ASSERT_NE(first_animation, nullptr);
  Heard heard;
  heard.Listen(eyes, eyes);

  // A missing animation must not stop the change: the listeners are told and the completion still
  // reports success.
  eyes.UpdateFeature(EyeShape(4, {.animation = false}), heard.Done("change"));
  Frames(1);
  EXPECT_THAT(heard.events, ElementsAre("lash Lash", "eye Eye 4", "change done"));
  EXPECT_EQ(ModelOf(eyes), "Eyes 4 (copy)");
  EXPECT_EQ(eyes.eyeShapeAnimation(), nullptr) << "the old model's animation went with it";
}

TEST_F(EyeShapeTest, ModelWithoutLashesSkipsTheLashListener) {
  EyeShapeUpdater& eyes = MakeEyeSlot(0);
  Heard heard;
  heard.Listen(eyes, eyes);
  eyes.UpdateFeature(EyeShape(1, {.lash = false}), heard.Done("change"));
  Frames(1);
  EXPECT_THAT(heard.events, ElementsAre("eye Eye 1", "change done"));
  // The lash reference has to be emptied, or the slot would go on offering the lashes of the model
  // it replaced.
  EXPECT_FALSE(eyes.EyeLashSkinRender);
  EXPECT_EQ(eyes.GetEyeLashTex(), nullptr);
}

TEST_F(EyeShapeTest, ChangeThatCannotApplyKeepsTheModelAndTellsTheHost) {
  EyeShapeUpdater& eyes = MakeEyeSlot(0);
  // The host's message ends with the feature's name, which is taken from this field.
  eyes.featureType = FeatureType::eyeshape;
  // This item has the right type but carries no model, so it gets past the type check and fails at
  // the next one.
  auto no_model = std::make_shared<Velnari::Resources::EyeShapeAsset>("empty");
  // The cases are no item at all, an item of another type, and an eye shape without a model. In
  // each, the host receives the logged text with the feature type appended.
  const struct {
    std::shared_ptr<engine::Asset> item;
    const char* logged;
    const char* host;
  } cases[] = {
      {nullptr, "EyeShapeUpdater::UpdateFeature featureObj is empty",
       "EyeShapeUpdater::UpdateFeature featureObj is empty featureType => eyeshape"},
      {Pixel("not an eye"), "EyeShapeUpdater::UpdateFeature eyeShapeAsset is null",
       "EyeShapeUpdater::UpdateFeature eyeShapeAsset is null featureType => eyeshape"},
      {no_model, "EyeShapeUpdater::UpdateFeature eyeShapeAsset model is null",
       "EyeShapeUpdater::UpdateFeature eyeShapeAsset model is null featureType => eyeshape"},
  };
  const std::string model = ModelOf(eyes);
  Heard heard;
  heard.Listen(eyes, eyes);
  for (const auto& c : cases) {
    eyes.UpdateFeature(c.item, heard.Done(c.logged));
    Frames(1);
    // Calling back() on an empty list is undefined, so the test stops here if either message is
    // absent.
    ASSERT_FALSE(Errors().empty() || HostErrors().empty()) << c.logged;
    EXPECT_EQ(Errors().back(), c.logged);
    EXPECT_EQ(HostErrors().back(), c.host);
  }
  // A refused change does not call its completion either, not even with false; a caller waiting
  // for it hears nothing.
  EXPECT_THAT(heard.events, IsEmpty());
  EXPECT_EQ(ModelOf(eyes), model);
  EXPECT_EQ(eyes.object().childCount(), 1u);
}

/// Asks for an eye change in its Update, as the assembly's routine does
/// inside a frame.
class AskInsideAFrame : public engine::Component {
 public:
  std::function<void()> ask;

 protected:
  void Update() override {
    // The request is cleared before it is called, so it is made once although Update runs every
    // frame.
    if (auto once = std::exchange(ask, nullptr)) once();
  }
};

TEST_F(EyeShapeTest, TheNewModelTakesTheOldOnesClipAndPlaceWhenAskedBetweenOrInsideFrames) {
  for (const bool inside : {false, true}) {
    EyeShapeUpdater& eyes = MakeEyeSlot(0);
    // The default clip is "idle", and "blink" is only in the list. If the new model ends up
    // playing "blink", the choice must have come from the old model.
    auto blink = [](int model) {
      auto shape = EyeShape(model);
      auto* animation = shape->model->root().GetComponent<engine::Animation>();
      animation->clip = std::make_shared<engine::AnimationClip>("idle");
      animation->clips = {std::make_shared<engine::AnimationClip>("blink")};
      return shape;
    };
    // The template's model: set playing "blink", 0.4 s in (there is no playback yet).
    Frames(1);
    engine::Animation* old_anim = eyes.eyeShapeAnimation();
    ASSERT_NE(old_anim, nullptr);
    // This clip is a different object from the new model's "blink", so the two can only be matched
    // by name.
    old_anim->SetCurrentClip(std::make_shared<engine::AnimationClip>("blink"));
    old_anim->currentState()->time = 0.4;

    const auto next = blink(1);
    if (inside) {
      auto& asker = engine::Object::Create("Asker").AddComponent<AskInsideAFrame>();
      asker.ask = [&] { eyes.UpdateFeature(next, nullptr); };
      Frames(1);  // asked, and the old model goes at this frame's end
    } else {
      eyes.UpdateFeature(next, nullptr);
    }
    // In the inside case the old model is already destroyed when this frame starts, so its clip
    // and time must have been noted before then.
    Frames(1);
    engine::Animation* now = eyes.eyeShapeAnimation();
    ASSERT_NE(now, nullptr) << inside;
    ASSERT_NE(now, old_anim) << inside;
    ASSERT_NE(now->currentState(), nullptr) << inside;
    EXPECT_EQ(now->currentState()->clip->name(), "blink") << inside;
    EXPECT_DOUBLE_EQ(now->currentState()->time, 0.4) << inside;
    // The slot is removed at once, so the second pass starts without the first one's models.
    engine::DestroyImmediate(eyes.object());
  }
}

TEST(EyeShapeAnimation, SyncCarriesTheClipTimeOverOnlyWhenBothPlayAClip) {
  auto clip = std::make_shared<engine::AnimationClip>("blink");
  engine::Animation old_anim, new_anim, idle;
  old_anim.SetCurrentClip(clip);
  old_anim.currentState()->time = 0.4;
  new_anim.SetCurrentClip(std::make_shared<engine::AnimationClip>("blink"));

  EyeShapeUpdater::SyncAnimation(&old_anim, &new_anim);
  EXPECT_DOUBLE_EQ(new_anim.currentState()->time, 0.4);
  // A target without a clip stays without one: no state is created just to hold the time.
  EyeShapeUpdater::SyncAnimation(&old_anim, &idle);  // the new one plays nothing
  EXPECT_EQ(idle.currentState(), nullptr);
  // A source that plays nothing must leave the target's time alone, so the 0.4 from the first call
  // remains.
  EyeShapeUpdater::SyncAnimation(&idle, &new_anim);
  EXPECT_DOUBLE_EQ(new_anim.currentState()->time, 0.4);
  // A null source only has to be tolerated; the call passes by returning.
  EyeShapeUpdater::SyncAnimation(nullptr, &new_anim);
}

}  // namespace
}  // namespace velnari_test

namespace velnari_test {
namespace {

// The editor's older path loads the kit's almond eye model from its bundle
// file: the copy's meshes become the slot's at once, the lash and make-up
// slots are told as after any change, and the skin colour lands on the new
// eye mesh, not on the model that goes at the frame's end.
TEST_F(EyeShapeTest, OlderPathMakesTheNewModelTheOneThatIsToldAndColoured) {
  EyeShapeUpdater& eyes = MakeEyeSlot(0);
  // This pointer is only compared, never followed, since the model behind it is on its way out.
  engine::Object* before = eyes.lastObject.get();
  Heard heard;
  heard.Listen(eyes, eyes);
  // The type has to be registered before the bundle is read, so that the data asset inside can be
  // made as an EyeShapeAsset.
  engine().registry().RegisterData<Velnari::Resources::EyeShapeAsset>("EyeShapeAsset");  // as the app does
  Velnari::DIradi::ResourceManager::instance();
  const std::string file = std::string(VELNARI_TEST_STORE_DIR) + "/android/female/eyeshape/g_eyep_b";
  const glm::vec4 skin(0.95f, 0.8f, 0.7f, 1);
  // The flag is raised by hand so that the last check can show UpdateMesh lowering it.
  eyes.updating = true;
  // No frame is run after this call, so everything checked below already holds when it returns.
  eyes.UpdateMesh(file, "g_eyep_b", {}, skin);

  // This slot has no eyeball mesh to take the make-up picture from.
  ASSERT_THAT(Errors(), ElementsAre("Eyelash mesh is missing!   Velnari/Eyelash"));
  EXPECT_NE(eyes.lastObject.get(), before);
  ASSERT_NE(eyes.mMeshRenderer(), nullptr);
  ASSERT_TRUE(eyes.EyeLashSkinRender);
  // The old model still exists at this point, so a renderer that is merely not null could belong
  // to it; its parent tells the two apart.
  EXPECT_TRUE(eyes.mMeshRenderer()->object().IsChildOf(*eyes.lastObject)) << "the copy's eye mesh";
  EXPECT_TRUE(eyes.EyeLashSkinRender->object().IsChildOf(*eyes.lastObject)) << "the copy's lashes";
  EXPECT_EQ(FirstMaterial(*eyes.mMeshRenderer()).GetColor("_SkinColor"), skin);
  // The fallback of -1 keeps a material without the property from passing as one whose outline is
  // 0.
  EXPECT_FLOAT_EQ(FirstMaterial(*eyes.mMeshRenderer()).GetFloat("_Outline", -1), 0);
  ASSERT_TRUE(eyes.eyeShapeAsset);
  // The expected names and index are read from the loaded model, so the check covers the order of
  // the notices and that they carry the new meshes.
  EXPECT_THAT(heard.events, ElementsAre("lash " + eyes.EyeLashSkinRender->object().name(),
                                        "eye " + eyes.mMeshRenderer()->object().name() + " " +
                                            std::to_string(eyes.eyeShapeAsset->index)));
  EXPECT_FALSE(eyes.updating);
}

}  // namespace
}  // namespace velnari_test
