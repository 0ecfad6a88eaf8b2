// The component pool: copies are reused after they are given back, and
// copies or templates that went away are never handed out.

#include "foundation/util/object_pool.h"

#include <gmock/gmock.h>

#include "engine/core/field_traits.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

using Velnari::Utils::ObjectPool;

// Spawns copies of one small template, gives them back or destroys them, and checks what the pool
// hands out next. The fixture registers the component types and owns the template, which the pool
// also uses as the key for its count of waiting copies. Where a copy may be destroyed during a
// test, it is watched through a Ref, which becomes empty when the object goes away.
class Cell : public engine::Component {};
// Registered but never put on the template, so asking for it yields null.
class Other : public engine::Component {};

class ObjectPoolTest : public EngineTest {
 protected:
  ObjectPoolTest() {
    engine().registry().Register<Cell>("Cell");
    engine().registry().Register<Other>("Other");
    engine().registry().Register<ObjectPool>("ObjectPool");
    prefab_ = engine::Object::CreateDetached("cell");
    prefab_->AddComponent<Cell>();
  }
  const engine::Object& prefab() const { return *prefab_; }

 private:
  std::unique_ptr<engine::Object> prefab_;
};

TEST_F(ObjectPoolTest, ReusesAGivenBackCopyAndPlacesIt) {
  ObjectPool& pool = ObjectPool::instance();
  Cell* first = pool.Spawn<Cell>(prefab(), {1, 2, 3}, {0, 90, 0});
  Cell* second = pool.Spawn<Cell>(prefab());
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->object().name(), "cell (copy)");
  EXPECT_NEAR(first->transform().position().x, 1, 1e-9);
  EXPECT_NEAR(first->transform().eulerAngles().y, 90, 1e-9);

  pool.Recycle(*first);
  // If this put the copy in twice, the count below would be 2 and two later spawns could receive
  // the same object.
  pool.Recycle(*first);  // twice is once
  EXPECT_FALSE(first->object().activeSelf());
  EXPECT_EQ(pool.PooledCount(prefab()), 1u);
  // The reused copy is switched on again and takes the new position instead of the old one.
  Cell* again = pool.Spawn<Cell>(prefab(), {5, 0, 0});
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->object().activeInHierarchy());
  EXPECT_NEAR(again->transform().position().x, 5, 1e-9);
  EXPECT_EQ(pool.PooledCount(prefab()), 0u);
}

TEST_F(ObjectPoolTest, SkipsCopiesThatWentAwayAndIgnoresStrangers) {
  ObjectPool& pool = ObjectPool::instance();
  Cell* cell = pool.Spawn<Cell>(prefab());
  pool.Recycle(*cell);
  // The raw pointer must not be used once the object is destroyed, and comparing addresses would
  // prove nothing, since memory can be reused.
  engine::Ref<Cell> gone(cell);
  engine().DestroyImmediate(cell->object());
  Frames(1);
  Cell* fresh = pool.Spawn<Cell>(prefab());
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(gone.empty());
  EXPECT_TRUE(fresh->object().activeInHierarchy());

  Cell& stranger = engine::Object::Create("stranger").AddComponent<Cell>();
  // The pool did not make this object, so it must neither switch it off nor keep it.
  pool.Recycle(stranger);
  EXPECT_TRUE(stranger.object().activeSelf()) << "not spawned by the pool";
  EXPECT_EQ(pool.Spawn<Other>(prefab()), nullptr) << "the copy has no such component";
}

TEST_F(ObjectPoolTest, ClearDestroysPooledCopiesOnly) {
  ObjectPool& pool = ObjectPool::instance();
  engine::Ref<Cell> pooled(pool.Spawn<Cell>(prefab()));
  engine::Ref<Cell> in_use(pool.Spawn<Cell>(prefab()));
  pool.Recycle(*pooled);
  pool.Clear();
  // Gives the engine a frame before the destroyed copy is checked.
  Frames(1);
  EXPECT_TRUE(pooled.empty());
  EXPECT_FALSE(in_use.empty());
  EXPECT_EQ(pool.PooledCount(prefab()), 0u);
  // After the clear this copy counts as a stranger, so it stays active.
  pool.Recycle(*in_use);  // forgotten by the clear
  EXPECT_TRUE(in_use->object().activeSelf());
}

}  // namespace
}  // namespace velnari_test
