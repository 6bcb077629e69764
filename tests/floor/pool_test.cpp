// The item pool: copies handed out first in, first out, growth on demand, and one user per copy.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state/Engine.h"
#include "game/floor/ObjectPool.h"
#include "game/state/ClsData.h"
#include "platform/runtime.h"
#include "platform/wallclock.h"

namespace mk::test {
namespace {

// Counts the behaviours a pool adds to its copies.
struct Marker : Behaviour {
  static inline int awakened = 0;
  void Awake() override { ++awakened; }
};

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::runtime = &runtime;
    Marker::awakened = 0;
    tmpl = runtime.scene().world().AddChild("ItemTemplate");
    tmpl->active = false;
    tmpl->size = {0.5f, 0.5f};
    tmpl->Add<Sprite>().picture = "item.1";
  }
  void TearDown() override {
    Engine::runtime = nullptr;
    ClsData::ResetDefaults();
  }
  // A pool node at (5, 3) holding one pool "PoolItem01" of `count` copies.
  ObjectPool& MakePool(int count, const std::string& nodeName = "ObjectPool") {
    PooledObject items;
    items.poolItemName = "PoolItem01";
    items.poolTemplate = tmpl;
    items.poolCount = count;
    items.onCreate = [](Node& n) { n.Add<Marker>(); };
    Node* n = runtime.scene().world().AddChild(nodeName);
    n->position = {5, 3};
    return n->Add<ObjectPool>(std::vector<PooledObject>{items});
  }

  ManualClock clock{LocalDateTime::FromFields(2026, 1, 2, 3, 4, 5)};
  Runtime runtime{&clock};
  Node* tmpl = nullptr;
};

TEST_F(PoolTest, StartUpMakesInactiveNamedCopiesAtTheWorldOrigin) {
  ObjectPool& pool = MakePool(3);
  const PooledObject& items = pool.objectPool.at(0);
  ASSERT_EQ(items.poolList.size(), 3u);
  EXPECT_EQ(Marker::awakened, 3);
  for (Node* copy : items.poolList) {
    EXPECT_EQ(copy->name, "PoolItem01");
    EXPECT_FALSE(copy->active);
    EXPECT_EQ(copy->parent(), pool.node);
    EXPECT_NEAR(copy->WorldPosition().x, 0.f, 1e-5f);
    EXPECT_NEAR(copy->WorldPosition().y, 0.f, 1e-5f);
    ASSERT_NE(copy->Get<Sprite>(), nullptr);
    EXPECT_EQ(copy->Get<Sprite>()->picture, "item.1");
    EXPECT_NE(copy->Get<Marker>(), nullptr);
  }
}

TEST_F(PoolTest, CopiesComeBackFirstInFirstOut) {
  ObjectPool& pool = MakePool(2);
  Node* floor = runtime.scene().world().AddChild("Mekanova");
  Node* a = pool.PopFromPool("PoolItem01");
  Node* b = pool.PopFromPool("PoolItem01");
  ASSERT_TRUE(a && b);
  ASSERT_NE(a, b);
  for (Node* n : {a, b}) {
    EXPECT_FALSE(n->active);  // the user activates it
    n->SetParent(floor);
    n->active = true;
    n->position = {2, 2};
  }
  ASSERT_TRUE(pool.PushToPool("PoolItem01", a));
  ASSERT_TRUE(pool.PushToPool("PoolItem01", b));
  for (Node* n : {a, b}) {
    EXPECT_FALSE(n->active);
    EXPECT_EQ(n->parent(), pool.node);
    EXPECT_EQ(n->position, Vec2(0, 0));
  }
  EXPECT_EQ(pool.PopFromPool("PoolItem01"), a);
  EXPECT_EQ(pool.PopFromPool("PoolItem01"), b);
}

TEST_F(PoolTest, AnEmptyPoolGrowsByOneCopyAndReusesIt) {
  ObjectPool& pool = MakePool(0);
  EXPECT_TRUE(pool.objectPool.at(0).poolList.empty());
  Node* first = pool.PopFromPool("PoolItem01");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Marker::awakened, 1);
  ASSERT_TRUE(pool.PushToPool("PoolItem01", first));
  EXPECT_EQ(pool.PopFromPool("PoolItem01"), first);
  EXPECT_EQ(Marker::awakened, 1);
  // Dry again: the next pop makes a second copy, and the pool keeps both.
  Node* second = pool.PopFromPool("PoolItem01");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  pool.PushToPool("PoolItem01", first);
  pool.PushToPool("PoolItem01", second);
  EXPECT_EQ(pool.objectPool.at(0).poolList.size(), 2u);
}

TEST_F(PoolTest, ACopyPushedTwiceIsHandedOutOnce) {
  ObjectPool& pool = MakePool(1);
  Node* a = pool.PopFromPool("PoolItem01");
  ASSERT_TRUE(pool.PushToPool("PoolItem01", a));
  ASSERT_TRUE(pool.PushToPool("PoolItem01", a));
  EXPECT_EQ(pool.objectPool.at(0).poolList.size(), 1u);
  Node* first = pool.PopFromPool("PoolItem01");
  Node* second = pool.PopFromPool("PoolItem01");
  EXPECT_EQ(first, a);
  EXPECT_NE(second, a);
}

TEST_F(PoolTest, PushUnderAGivenParentAndPopMakesNewCopiesThere) {
  ObjectPool& pool = MakePool(0);
  Node* shelf = runtime.scene().world().AddChild("Shelf");
  shelf->position = {-4, 1};
  Node* made = pool.PopFromPool("PoolItem01", shelf);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->parent(), shelf);
  EXPECT_NEAR(made->WorldPosition().x, 0.f, 1e-5f);
  EXPECT_NEAR(made->WorldPosition().y, 0.f, 1e-5f);
  ASSERT_TRUE(pool.PushToPool("PoolItem01", made, shelf));
  EXPECT_EQ(made->parent(), shelf);
  EXPECT_EQ(made->position, Vec2(0, 0));
}

TEST_F(PoolTest, UnknownNamesAreRefused) {
  ObjectPool& pool = MakePool(1);
  Node* a = pool.PopFromPool("PoolItem01");
  ASSERT_NE(a, nullptr);
  for (const char* name : {"PoolItem02", "poolitem01", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(pool.PopFromPool(name), nullptr);
    EXPECT_FALSE(pool.PushToPool(name, a));
  }
  EXPECT_FALSE(pool.PushToPool("PoolItem01", nullptr));
  EXPECT_TRUE(pool.objectPool.at(0).poolList.empty());
}

TEST_F(PoolTest, AnIdleCopyThatWasDestroyedIsNotHandedOut) {
  ObjectPool& pool = MakePool(2);
  Node* doomed = pool.objectPool.at(0).poolList.at(0);
  Node* other = pool.objectPool.at(0).poolList.at(1);
  runtime.scene().Destroy(doomed);
  EXPECT_EQ(pool.PopFromPool("PoolItem01"), other);
}

TEST_F(PoolTest, InstanceFindsTheFirstActivePoolAndWarnsWhenThereIsNone) {
  for (int call = 0; call < 2; ++call) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Singleton<ObjectPool>::Instance(), nullptr);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("There's no active ObjectPool in this scene.\n"), std::string::npos) << out;
  }
  ObjectPool& sleeping = MakePool(0, "Sleeping");
  sleeping.node->active = false;
  ObjectPool& awake = MakePool(0, "Awake");
  EXPECT_EQ(ObjectPool::Instance(), &awake);
  // Once freed, the pool is forgotten rather than handed out.
  runtime.scene().Destroy(awake.node);
  runtime.scene().FlushDestroyed();
  sleeping.node->active = true;
  EXPECT_EQ(ObjectPool::Instance(), &sleeping);
}

}  // namespace
}  // namespace mk::test
