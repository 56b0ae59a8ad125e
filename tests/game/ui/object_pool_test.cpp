/*
 * Checks how a pool hands out copies of a prefab and takes them back. getObject makes a copy under
 * the container only when no returned one can be used, and reset() on a copy gives it back to the
 * pool it came from. The prefab and the container must be set on the pool before the first
 * request, which the fixture does.
 */
#include <gtest/gtest.h>

#include "game/ui/object_pool.h"
#include "tests/support/engine_fixture.h"

using com::ostrevan::ui::ObjectPool;
using com::ostrevan::ui::PoolableObject;

namespace {
// The smallest type that the pool can hold; Cloneable is given the type itself, so that a copied
// object gets a Sparkle again.
class Sparkle : public engine::Cloneable<Sparkle, PoolableObject> {};

class ObjectPoolTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto* root = engine::GameObject::create("root");
    pool = root->addComponent<ObjectPool>();
    auto* prefab = engine::GameObject::create("sparkle", root);
    prefab->addComponent<Sparkle>();
    prefab->setActive(false);
    container = engine::GameObject::create("container", root);
    pool->setObjectPrefab(prefab);
    pool->setObjectContainerRect(container);
  }
  ObjectPool* pool = nullptr;
  engine::GameObject* container = nullptr;
};
}  // namespace

TEST_F(ObjectPoolTest, FirstRequestMakesOneCopyUnderTheContainer) {
  Sparkle* s = pool->getObject<Sparkle>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->gameObject()->parent(), container);
  EXPECT_EQ(pool->inUseCount(), 1u);
  EXPECT_EQ(pool->freeCount(), 0u);
  EXPECT_EQ(s->objectPool(), pool);
}

TEST_F(ObjectPoolTest, ReturnedObjectsComeBackOldestReturnedFirst) {
  Sparkle* a = pool->getObject<Sparkle>();
  Sparkle* b = pool->getObject<Sparkle>();
  EXPECT_NE(a, b);
  // Returned as b, then a, so a queue yields b first, while a stack would yield a.
  b->reset();
  a->reset();
  EXPECT_EQ(pool->inUseCount(), 0u);
  EXPECT_EQ(pool->getObject<Sparkle>(), b);
  EXPECT_EQ(pool->getObject<Sparkle>(), a);
  EXPECT_EQ(container->childCount(), 2u);  // nothing new was made
}

TEST_F(ObjectPoolTest, ACopyDestroyedByItsContainerIsNeverHandedOut) {
  Sparkle* a = pool->getObject<Sparkle>();
  a->reset();
  engine::destroy(a->gameObject());
  // Runs a frame so that the destruction is carried through before the pool is asked again.
  tick();
  Sparkle* fresh = pool->getObject<Sparkle>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->gameObject()->alive());
  EXPECT_EQ(container->childCount(), 1u);  // the destroyed copy is gone, a new one was made
}
