// Face-tracked eye models: every new one gets expression drives on its eye
// and lash meshes.

#include "ar_capture/face/moji_eye_shape_updater.h"

#include <gmock/gmock.h>

#include "avatar/updaters/updater_fixture.h"

namespace velnari_test {
namespace {

using Velnari::HeadController;
using Velnari::StdController;
using Velnari::Characters::MojiEyeShapeUpdater;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// One unit for each of the ten blend shapes that the test models have; the order matters, as the
// mirrored list is matched to it by index.
const std::vector<int> kUnits = {1, 2, 3, 4, 5, 6, 9, 10, 13, 14};
// Entry i is the twin of kUnits[i]. Here the twins are neighbours, so each pair is swapped: 9 at
// index 6 becomes 10, and 10 at index 7 becomes 9.
const std::vector<int> kMirroredUnits = {2, 1, 4, 3, 6, 5, 10, 9, 14, 13};

class MojiEyeShapeTest : public UpdaterTest {
 protected:
  MojiEyeShapeUpdater& MakeMojiEyes() {
    auto& eyes = MakeEyeSlot<MojiEyeShapeUpdater>(0, {.blendShapes = 10});
    eyes.headController = head;
    return eyes;
  }
  /// The drives on the current model's object `name`.
  static std::vector<StdController*> DrivesOn(MojiEyeShapeUpdater& eyes, const char* name) {
    // The name must exist on the model, as Find gives nullptr for a missing one and the result is
    // used unchecked. That is why the lashless test calls Find itself.
    return eyes.lastObject->Find(name)->GetComponents<StdController>();
  }

  // Initialised after the UpdaterTest base, so the object is created once that fixture is set up.
  HeadController& head = engine::Object::Create("Head").AddComponent<HeadController>();
};

TEST_F(MojiEyeShapeTest, EyeAndLashMeshesEachGetOneDriveWithTheTenEyeUnits) {
  MojiEyeShapeUpdater& eyes = MakeMojiEyes();
  std::vector<bool> done;
  eyes.UpdateFeature(EyeShape(1, {.blendShapes = 10}), [&done](bool ok) { done.push_back(ok); });
  // The completion does not come inside UpdateFeature but with the next frame, so `done` must
  // outlive the call.
  EXPECT_THAT(done, IsEmpty());
  Frames(1);
  ASSERT_THAT(done, ElementsAre(true));

  for (const char* mesh : {"Eye", "Lash"}) {
    const auto drives = DrivesOn(eyes, mesh);
    // Asserted, not just expected, because drives[0] is read next.
    ASSERT_EQ(drives.size(), 1u) << mesh;
    const StdController& drive = *drives[0];
    EXPECT_THAT(drive.activeUnits, ElementsAreArray(kUnits)) << mesh;
    EXPECT_THAT(drive.mirrorActiveUnits, ElementsAreArray(kMirroredUnits)) << mesh;
    EXPECT_EQ(drive.mHeadController.get(), &head) << mesh;
    EXPECT_EQ(drive.blendShapeCount, 10) << mesh;
    EXPECT_TRUE(drive.enabled()) << mesh;
  }

  // Each change drives the new model; the old drives went with the old one.
  eyes.UpdateFeature(EyeShape(2, {.blendShapes = 10}), nullptr);
  // The completion may be null. A count of one on the new model means that the change added
  // exactly one drive to each mesh.
  Frames(2);
  EXPECT_EQ(DrivesOn(eyes, "Eye").size(), 1u);
  EXPECT_EQ(DrivesOn(eyes, "Lash").size(), 1u);
}

TEST_F(MojiEyeShapeTest, ModelWithoutLashesGetsOneDriveAndStillReports) {
  MojiEyeShapeUpdater& eyes = MakeMojiEyes();
  std::vector<bool> done;
  // Without a lash mesh the update still counts as a success, and the completion comes once, with
  // true.
  eyes.UpdateFeature(EyeShape(1, {.lash = false, .blendShapes = 10}), [&done](bool ok) { done.push_back(ok); });
  Frames(1);
  EXPECT_THAT(done, ElementsAre(true));
  EXPECT_EQ(DrivesOn(eyes, "Eye").size(), 1u);
  EXPECT_EQ(eyes.lastObject->Find("Lash"), nullptr);
}

TEST_F(MojiEyeShapeTest, MirroredUnitsNeedAUnitForEveryBlendShape) {
  const struct {
    int blendShapes;
    std::vector<int> units;
    std::vector<int> mirrored;
  } cases[] = {
      {10, kUnits, kMirroredUnits},
      {4, {17, 20, 21, 45}, {17, 20, 23, 46}},  // 17 and 20 are their own twins
      {2, {1, 2, 3}, {2, 1}},           // units beyond the blend shapes are not used
      {4, {1, 2, 3}, {}},               // too few units: no mirrored table
      {2, {}, {}},
  };
  for (const auto& c : cases) {
    engine::Object& mesh = engine::Object::Create("Mesh");
    AddSkinned(mesh, "Velnari/Eye3D", c.blendShapes);
    auto& drive = mesh.AddComponent<StdController>();
    drive.activeUnits = c.units;
    // Works from the units set on the line above, so the order matters. With 2 shapes, units 1, 2,
    // 3 give 2, 1 and the 3 is dropped; with 4 shapes the same units give an empty table, not a
    // partial one.
    drive.SetMirrorAciveUnits();
    EXPECT_EQ(drive.blendShapeCount, c.blendShapes);
    EXPECT_THAT(drive.mirrorActiveUnits, ElementsAreArray(c.mirrored)) << c.blendShapes << " shapes";
  }
}

}  // namespace
}  // namespace velnari_test
