#include "platform/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace mk {
namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, kEps) << what;
  EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

struct Local {
  Vec2 position;
  float rotation = 0;
  Vec2 scale{1, 1};
};

void Place(Node* n, const Local& l) {
  n->position = l.position;
  n->rotation = l.rotation;
  n->scale = l.scale;
}

TEST(SceneTransformTest, WorldPositionThroughRotatedAndScaledParents) {
  const struct {
    const char* what;
    Local grandparent, parent, child;
    Vec2 world;
  } cases[] = {
      {"translations add up", {{1, 1}}, {{10, 5}}, {{1, 2}}, {12, 8}},
      {"parent turned a quarter", {}, {{0, 0}, 90}, {{1, 0}}, {0, 1}},
      {"parent turned backwards", {}, {{0, 0}, -90}, {{1, 0}}, {0, -1}},
      {"parent scaled unevenly", {}, {{0, 0}, 0, {2, 3}}, {{1, 1}}, {2, 3}},
      {"scale applies before the turn", {}, {{0, 0}, 90, {2, 1}}, {{1, 0}}, {0, 2}},
      {"moved, turned and scaled", {}, {{1, 1}, 90, {2, 2}}, {{1, 0}}, {1, 3}},
      {"turns of two ancestors add up", {{0, 0}, 90}, {{1, 0}, 90}, {{1, 0}}, {-1, 1}},
      {"mirrored parent", {}, {{0, 0}, 0, {-1, 1}}, {{2, 3}}, {-2, 3}},
  };
  for (const auto& c : cases) {
    Scene scene;
    Node* gp = scene.world().AddChild("gp");
    Node* p = gp->AddChild("p");
    Node* ch = p->AddChild("c");
    Place(gp, c.grandparent);
    Place(p, c.parent);
    Place(ch, c.child);
    ExpectNear(ch->WorldPosition(), c.world, c.what);
    // The inverse brings the world point back to the child's own origin.
    ExpectNear(ch->WorldTransform().Invert(c.world), {0, 0}, c.what);
  }
}

TEST(SceneTransformTest, InvertUndoesApply) {
  const Affine transforms[] = {
      Affine::Make({3, -2}, 30, {2, 0.5f}),
      Affine::Make({0, 0}, 180, {1, 1}),
      Affine::Make({-7, 4}, -45, {-1, 3}),
      Affine::Make({1, 1}, 90, {1, 2}) * Affine::Make({5, 0}, 15, {0.25f, 4}),
  };
  const Vec2 points[] = {{0, 0}, {1, 0}, {-3.5f, 2.25f}, {100, -40}};
  for (size_t i = 0; i < std::size(transforms); ++i)
    for (Vec2 p : points) {
      Vec2 back = transforms[i].Invert(transforms[i].Apply(p));
      EXPECT_NEAR(back.x, p.x, 1e-3f) << "transform " << i;
      EXPECT_NEAR(back.y, p.y, 1e-3f) << "transform " << i;
    }
}

TEST(SceneTransformTest, ContainsUsesTheRectangleInItsSpace) {
  const struct {
    const char* what;
    Local parent, node;
    Vec2 size;
    Vec2 point;
    bool inside;
  } cases[] = {
      {"centre", {}, {{5, 5}}, {2, 2}, {5, 5}, true},
      {"edge counts as inside", {}, {}, {2, 2}, {1, 0}, true},
      {"just outside", {}, {}, {2, 2}, {1.01f, 0}, false},
      {"long side runs up after a quarter turn", {{0, 0}, 90}, {}, {2, 1}, {0, 0.9f}, true},
      {"short side runs across after a quarter turn", {{0, 0}, 90}, {}, {2, 1}, {0.9f, 0}, false},
      {"scale widens the rectangle", {}, {{0, 0}, 0, {3, 3}}, {2, 2}, {2.9f, 0}, true},
      {"but not without end", {}, {{0, 0}, 0, {3, 3}}, {2, 2}, {3.1f, 0}, false},
      {"parent scale counts too", {{10, 0}, 0, {2, 2}}, {}, {2, 2}, {11.9f, 1.9f}, true},
      {"no size, no area", {}, {}, {0, 0}, {0, 0}, false},
      // A node squashed to nothing (a hidden panel) must not catch every touch.
      {"zero scale covers nothing", {}, {{0, 0}, 0, {0, 0}}, {100, 100}, {40, 40}, false},
      {"zero-scaled parent covers nothing", {{0, 0}, 0, {0, 0}}, {}, {100, 100}, {0, 0}, false},
  };
  for (const auto& c : cases) {
    Scene scene;
    Node* p = scene.canvas().AddChild("p");
    Node* n = p->AddChild("n");
    Place(p, c.parent);
    Place(n, c.node);
    n->size = c.size;
    EXPECT_EQ(n->Contains(c.point), c.inside) << c.what;
  }
}

class SceneTest : public ::testing::Test {
 protected:
  Scene scene;
};

TEST_F(SceneTest, FindPrefersActiveNodesAndSkipsDestroyedOnes) {
  Node* hidden = scene.canvas().AddChild("Hidden");
  hidden->active = false;
  Node* inactiveTwin = hidden->AddChild("Twin");  // active itself, but under an inactive parent
  Node* worldTwin = scene.world().AddChild("Twin");

  EXPECT_EQ(scene.Find("Twin"), worldTwin);
  EXPECT_EQ(scene.FindActive("Twin"), worldTwin);

  worldTwin->SetActive(false);
  EXPECT_EQ(scene.Find("Twin"), inactiveTwin);  // canvas before world among the inactive
  EXPECT_EQ(scene.FindActive("Twin"), nullptr);

  scene.Destroy(inactiveTwin);
  EXPECT_EQ(scene.Find("Twin"), worldTwin);
  EXPECT_EQ(scene.Find("Nobody"), nullptr);
}

TEST_F(SceneTest, FindChildSearchesDepthFirstAndSkipsDestroyedBranches) {
  Node* root = scene.world().AddChild("root");
  Node* a = root->AddChild("a");
  Node* deep = a->AddChild("x")->AddChild("t");
  Node* shallow = root->AddChild("t");
  EXPECT_EQ(root->FindChild("t"), deep);
  EXPECT_EQ(root->FindChild("a"), a);
  EXPECT_EQ(a->FindChild("root"), nullptr);  // only descendants

  // A branch that is going away is gone for searches, grandchildren included.
  scene.Destroy(a);
  EXPECT_EQ(root->FindChild("t"), shallow);
  EXPECT_EQ(root->FindChild("x"), nullptr);
}

struct Counter : Behaviour {
  int awakes = 0;
  void Awake() override { ++awakes; }
};

TEST_F(SceneTest, InstantiateCopiesComponentsAndChildrenButNotBehaviours) {
  Node* holder = scene.canvas().AddChild("Templates");
  Node* tmpl = holder->AddChild("Row");
  tmpl->position = {3, 4};
  tmpl->rotation = 30;
  tmpl->scale = {2, 2};
  tmpl->size = {100, 20};
  tmpl->clipChildren = true;
  tmpl->active = false;
  tmpl->Add<Sprite>().picture = "row";
  tmpl->Add<Text>().text = "label";
  int clicks = 0;
  tmpl->Add<Button>().onClick = [&] { ++clicks; };
  tmpl->Add<Counter>();
  Node* icon = tmpl->AddChild("Icon");
  icon->Add<Image>().fillAmount = 0.25f;
  const size_t behavioursBefore = scene.behaviours().size();

  Node* list = scene.canvas().AddChild("List");
  Node* copy = scene.Instantiate(*tmpl, list);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), list);
  EXPECT_EQ(copy->name, "Row");
  EXPECT_EQ(copy->position, (Vec2{3, 4}));
  EXPECT_EQ(copy->rotation, 30);
  EXPECT_EQ(copy->scale, (Vec2{2, 2}));
  EXPECT_EQ(copy->size, (Vec2{100, 20}));
  EXPECT_TRUE(copy->clipChildren);
  EXPECT_FALSE(copy->active);

  ASSERT_NE(copy->Get<Sprite>(), nullptr);
  ASSERT_NE(copy->Get<Text>(), nullptr);
  ASSERT_NE(copy->Get<Button>(), nullptr);
  EXPECT_NE(copy->Get<Text>(), tmpl->Get<Text>());
  EXPECT_EQ(copy->Get<Text>()->node, copy);
  EXPECT_EQ(copy->Get<Sprite>()->picture, "row");
  copy->Get<Text>()->text = "changed";
  EXPECT_EQ(tmpl->Get<Text>()->text, "label");
  copy->Get<Button>()->onClick();
  EXPECT_EQ(clicks, 1);

  EXPECT_EQ(copy->Get<Counter>(), nullptr);
  EXPECT_EQ(scene.behaviours().size(), behavioursBefore);
  EXPECT_EQ(tmpl->Get<Counter>()->awakes, 1);

  ASSERT_EQ(copy->children().size(), 1u);
  Node* iconCopy = copy->children()[0].get();
  EXPECT_NE(iconCopy, icon);
  EXPECT_EQ(iconCopy->parent(), copy);
  ASSERT_NE(iconCopy->Get<Image>(), nullptr);
  EXPECT_EQ(iconCopy->Get<Image>()->fillAmount, 0.25f);
  EXPECT_EQ(iconCopy->Get<Image>()->node, iconCopy);

  EXPECT_EQ(scene.Instantiate(*tmpl, nullptr), nullptr);
}

TEST_F(SceneTest, InstantiateInsideTheOriginalCopiesItOnce) {
  const struct {
    const char* what;
    int depth;  // 0: under the original itself, 2: under its grandchild
  } cases[] = {{"under itself", 0}, {"under its grandchild", 2}};
  for (const auto& c : cases) {
    Scene s;
    Node* tmpl = s.world().AddChild("Row");
    Node* child = tmpl->AddChild("Cell");
    Node* grandchild = child->AddChild("Arrow");
    Node* target = c.depth == 0 ? tmpl : grandchild;
    Node* copy = s.Instantiate(*tmpl, target);
    ASSERT_NE(copy, nullptr) << c.what;
    EXPECT_EQ(copy->parent(), target) << c.what;
    // The copy holds what the original held before it was made, nothing more.
    ASSERT_EQ(copy->children().size(), 1u) << c.what;
    const Node& cellCopy = *copy->children()[0];
    EXPECT_EQ(cellCopy.name, "Cell") << c.what;
    ASSERT_EQ(cellCopy.children().size(), 1u) << c.what;
    EXPECT_TRUE(cellCopy.children()[0]->children().empty()) << c.what;
  }
}

TEST_F(SceneTest, DestroyIsDeferredAndFreesEachNodeOnce) {
  const struct {
    const char* what;
    bool parentFirst;
  } cases[] = {{"parent then child", true}, {"child then parent", false}};
  for (const auto& c : cases) {
    Scene s;
    std::vector<std::string> freed;
    s.onNodeFreed = [&](Node* n) { freed.push_back(n->name); };
    Node* keep = s.world().AddChild("keep");
    Node* parent = s.world().AddChild("parent");
    Node* child = parent->AddChild("child");
    child->AddChild("grandchild");
    parent->Add<Counter>();
    child->Add<Counter>();

    if (c.parentFirst) {
      s.Destroy(parent);
      s.Destroy(child);
    } else {
      s.Destroy(child);
      s.Destroy(parent);
    }
    s.Destroy(parent);  // twice is harmless
    // Still readable until the end of the frame, but no longer live.
    EXPECT_EQ(child->name, "child") << c.what;
    EXPECT_TRUE(child->destroyed()) << c.what;
    EXPECT_FALSE(child->ActiveInHierarchy()) << c.what;
    EXPECT_FALSE(child->children()[0]->ActiveInHierarchy()) << c.what;
    EXPECT_EQ(s.world().children().size(), 2u) << c.what;

    s.FlushDestroyed();
    ASSERT_EQ(s.world().children().size(), 1u) << c.what;
    EXPECT_EQ(s.world().children()[0].get(), keep) << c.what;
    std::sort(freed.begin(), freed.end());
    EXPECT_EQ(freed, (std::vector<std::string>{"child", "grandchild", "parent"})) << c.what;
    // The freed behaviours are left as holes until compacted.
    s.CompactBehaviours();
    EXPECT_TRUE(s.behaviours().empty()) << c.what;
  }
}

TEST_F(SceneTest, RootsCannotBeDestroyed) {
  scene.Destroy(&scene.world());
  scene.Destroy(&scene.canvas());
  scene.Destroy(nullptr);
  scene.FlushDestroyed();
  EXPECT_FALSE(scene.world().destroyed());
  EXPECT_FALSE(scene.canvas().destroyed());
}

TEST_F(SceneTest, SetParentMovesKeepingLocalValuesAndRefusesCycles) {
  Node* a = scene.world().AddChild("a");
  Node* b = a->AddChild("b");
  Node* c = b->AddChild("c");
  Node* other = scene.world().AddChild("other");
  Node* ui = scene.canvas().AddChild("ui");

  const struct {
    const char* what;
    Node* node;
    Node* target;
  } refused[] = {
      {"under itself", a, a},
      {"under its child", a, b},
      {"under its grandchild", a, c},
      {"into the other space", b, ui},
      {"to no parent", b, nullptr},
  };
  for (const auto& r : refused) {
    Node* before = r.node->parent();
    r.node->SetParent(r.target);
    EXPECT_EQ(r.node->parent(), before) << r.what;
  }
  EXPECT_EQ(a->FindChild("c"), c);

  c->position = {1, 2};
  c->rotation = 45;
  other->position = {100, 0};
  c->SetParent(other);
  EXPECT_EQ(c->parent(), other);
  EXPECT_TRUE(b->children().empty());
  ASSERT_EQ(other->children().size(), 1u);
  EXPECT_EQ(c->position, (Vec2{1, 2}));
  EXPECT_EQ(c->rotation, 45);
  ExpectNear(c->WorldPosition(), {101, 2}, "keeps local values");

  // The former ancestor may now go under the node.
  a->SetParent(c);
  EXPECT_EQ(a->parent(), c);
}

TEST_F(SceneTest, SiblingOrder) {
  Node* p = scene.canvas().AddChild("p");
  Node* first = p->AddChild("first");
  Node* second = p->AddChild("second");
  Node* third = p->AddChild("third");
  first->SetAsLastSibling();
  EXPECT_EQ(second->SiblingIndex(), 0);
  EXPECT_EQ(third->SiblingIndex(), 1);
  EXPECT_EQ(first->SiblingIndex(), 2);
  // Forward and back, and an index past either end is clamped.
  first->SetSiblingIndex(0);
  EXPECT_EQ(first->SiblingIndex(), 0);
  EXPECT_EQ(second->SiblingIndex(), 1);
  second->SetSiblingIndex(2);
  EXPECT_EQ(third->SiblingIndex(), 1);
  EXPECT_EQ(second->SiblingIndex(), 2);
  third->SetSiblingIndex(-5);
  EXPECT_EQ(third->SiblingIndex(), 0);
  first->SetSiblingIndex(99);
  EXPECT_EQ(first->SiblingIndex(), 2);
}

}  // namespace
}  // namespace mk
