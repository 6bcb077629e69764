/*
 * Holds the two node trees: it builds, moves, finds, copies and frees nodes and tells whether a
 * point lies in one. A node owns its children and components, while parent links and the scene's
 * behaviour list are raw pointers. Destroy only marks a node, and name searches pass over it until
 * FlushDestroyed frees it. Its destructor then empties its behaviours' slots in the list without
 * shifting the others, so a walk by index stays valid until CompactBehaviours.
 */
#include "platform/scene.h"

#include <algorithm>

namespace mk {

uint16_t SpriteBatch::LookOf(const std::string& name, const std::string& picture, Color color) {
  // A handful of looks (one per kind of item): a search costs less than an index would.
  for (size_t i = 0; i < looks.size(); ++i)
    if (looks[i].name == name && looks[i].picture == picture && looks[i].color == color) return uint16_t(i);
  // The highest 16-bit value means hidden, so looks can only have indexes 0 to 65534.
  if (looks.size() >= kHidden) return kHidden;
  looks.push_back({name, picture, color});
  return uint16_t(looks.size() - 1);
}

float Dropdown::OptionOffsetY(int i) const {
  // A dropdown not yet attached to a node has no height, so its rows all sit at 0.
  float h = node ? node->size.y : 0.f;
  return -h * float(i + 1);
}

Node::~Node() {
  // The components are still alive in the destructor's body, which the cast needs. The children
  // are freed after it and unregister their own behaviours.
  for (auto& [type, comp] : components_)
    if (auto* b = dynamic_cast<Behaviour*>(comp.get())) scene_->Unregister(b);
}

bool Node::ActiveInHierarchy() const {
  // A marked ancestor counts as switched off, so a whole subtree goes quiet as soon as Destroy is
  // called on its top.
  for (const Node* n = this; n; n = n->parent_)
    if (!n->active || n->destroyed_) return false;
  return true;
}

Affine Node::WorldTransform() const {
  Affine t = Affine::Make(position, rotation, scale);
  // Each parent goes on the left, so the node's own values apply first and the root's last.
  for (const Node* p = parent_; p; p = p->parent_) t = Affine::Make(p->position, p->rotation, p->scale) * t;
  return t;
}

bool Node::Contains(Vec2 p) const {
  if (size.x <= 0 || size.y <= 0) return false;
  Affine t = WorldTransform();
  // Squashed to nothing (scale 0 here or above): no area. Invert would put every point at the
  // centre, and a hidden panel would catch every touch.
  if (std::fabs(t.a * t.d - t.b * t.c) < 1e-12f) return false;
  Vec2 local = t.Invert(p);
  // Compared in local units, so scale counts: a node 100 wide at scale 2 is hit across 200 units
  // of its parent. Edges are inside.
  return std::fabs(local.x) <= size.x / 2 && std::fabs(local.y) <= size.y / 2;
}

Node* Node::AddChild(std::string childName) {
  auto n = std::make_unique<Node>(std::move(childName), space_, scene_);
  n->parent_ = this;
  Node* raw = n.get();
  children_.push_back(std::move(n));
  return raw;
}

void Node::SetParent(Node* newParent) {
  // The two roots have no parent and cannot be moved. Naming the current parent changes nothing,
  // not even the order.
  if (!newParent || newParent == parent_ || !parent_ || newParent->space_ != space_) return;
  for (Node* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
  if (it == siblings.end()) return;
  // The slot owns the node, so it is emptied first; erasing it while full would free the node
  // being moved.
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  parent_ = newParent;
  newParent->children_.push_back(std::move(self));
}

int Node::SiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].get() == this) return int(i);
  return 0;
}

void Node::SetAsLastSibling() {
  if (!parent_) return;
  auto& s = parent_->children_;
  auto it = std::find_if(s.begin(), s.end(), [&](auto& c) { return c.get() == this; });
  if (it == s.end()) return;
  // From A, B, C, moving A gives B, C, A: the others keep their order.
  std::rotate(it, it + 1, s.end());
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  auto it = std::find_if(s.begin(), s.end(), [&](auto& c) { return c.get() == this; });
  if (it == s.end()) return;
  // The index is the final place. In A, B, C, D, moving C to 0 gives C, A, B, D and moving A to 2
  // gives B, C, A, D. An index of 9 ends up as 3.
  const auto to = s.begin() + std::clamp<std::ptrdiff_t>(index, 0, std::ptrdiff_t(s.size()) - 1);
  if (to < it)
    std::rotate(to, it, it + 1);
  else
    std::rotate(it, it + 1, to + 1);
}

Node* Node::FindChild(const std::string& childName) const {
  for (auto& c : children_) {
    if (c->destroyed_) continue;  // going away with all its children, as for Scene::Find
    if (c->name == childName) return c.get();
    if (Node* n = c->FindChild(childName)) return n;
  }
  return nullptr;
}

void Node::AttachComponent(std::type_index type, std::unique_ptr<Component> c) {
  c->node = this;
  auto* b = dynamic_cast<Behaviour*>(c.get());
  if (b) scene_->Register(b);
  components_.emplace_back(type, std::move(c));
  // Awake comes last, when the node is set and the component is stored and registered, so it can
  // use Get on its own node and add more components.
  if (b) b->Awake();
}

Scene::Scene()
    : world_(std::make_unique<Node>("World", Space::World, this)),
      canvas_(std::make_unique<Node>("Canvas", Space::Canvas, this)) {
  canvas_->size = {kCanvasWidth, kCanvasHeight};
}

Scene::~Scene() {
  // Children first, while the behaviour list still exists.
  world_.reset();
  canvas_.reset();
}

namespace {
Node* FindIn(const Node& n, const std::string& name, bool activeOnly) {
  for (auto& c : n.children()) {
    if (c->destroyed()) continue;
    // The whole chain of parents is tested, so an active node under a hidden panel does not count
    // as active.
    if (c->name == name && (!activeOnly || c->ActiveInHierarchy())) return c.get();
    if (Node* r = FindIn(*c, name, activeOnly)) return r;
  }
  return nullptr;
}
}  // namespace

Node* Scene::FindActive(const std::string& name) const {
  if (Node* n = FindIn(*canvas_, name, true)) return n;
  return FindIn(*world_, name, true);
}

Node* Scene::Find(const std::string& name) const {
  // An active node in the world is preferred to an inactive one on the canvas.
  if (Node* n = FindActive(name)) return n;
  if (Node* n = FindIn(*canvas_, name, false)) return n;
  return FindIn(*world_, name, false);
}

Node* Scene::Instantiate(const Node& original, Node* parent) {
  if (!parent) return nullptr;
  // The copy is built apart and hung under the parent last: the parent may lie inside the
  // original, and the copy must not copy itself.
  std::function<std::unique_ptr<Node>(const Node&)> clone = [&](const Node& from) {
    // The copy takes the parent's space, not the original's, and starts unmarked even if the
    // original is being destroyed.
    auto copy = std::make_unique<Node>(from.name, parent->space_, this);
    copy->active = from.active;
    copy->position = from.position;
    copy->rotation = from.rotation;
    copy->scale = from.scale;
    copy->size = from.size;
    copy->clipChildren = from.clipChildren;
    for (auto& [type, comp] : from.components_) {
      // Behaviours return null from Clone and are left out. Callbacks are copied with their
      // captures, so a copied button still acts on whatever the original's captures point to.
      if (auto c = comp->Clone()) copy->AttachComponent(type, std::move(c));
    }
    for (auto& child : from.children_) {
      if (child->destroyed_) continue;
      auto c = clone(*child);
      c->parent_ = copy.get();
      copy->children_.push_back(std::move(c));
    }
    return copy;
  };
  std::unique_ptr<Node> copy = clone(original);
  copy->parent_ = parent;
  Node* raw = copy.get();
  parent->children_.push_back(std::move(copy));
  return raw;
}

void Scene::Destroy(Node* node) {
  // A second call on the same node stops here, so it is queued once. The roots cannot be
  // destroyed.
  if (!node || node->destroyed_ || node == world_.get() || node == canvas_.get()) return;
  node->destroyed_ = true;
  pendingDestroy_.push_back(node);
}

void Scene::FlushDestroyed() {
  // Callbacks and destructors may mark further nodes, so this goes on until none are left.
  while (!pendingDestroy_.empty()) {
    std::vector<Node*> batch;
    batch.swap(pendingDestroy_);
    // Decide before freeing anything: a node whose ancestor is also going is freed with it.
    std::vector<Node*> roots;
    for (Node* n : batch) {
      bool ancestorGoing = false;
      for (Node* p = n->parent_; p; p = p->parent_)
        if (p->destroyed_) ancestorGoing = true;
      // If a panel and its button are both marked, only the panel is kept: freeing it frees the
      // button, whose pointer must not be used afterwards.
      if (!ancestorGoing) roots.push_back(n);
    }
    for (Node* n : roots) {
      if (onNodeFreed) {
        std::function<void(Node*)> visit = [&](Node* x) {
          onNodeFreed(x);
          for (auto& c : x->children_) visit(c.get());
        };
        // The whole subtree is reported while still intact, parents before children.
        visit(n);
      }
      auto& siblings = n->parent_->children_;
      auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == n; });
      if (it != siblings.end()) siblings.erase(it);
    }
  }
}

void Scene::Unregister(Behaviour* b) {
  auto it = std::find(behaviours_.begin(), behaviours_.end(), b);
  if (it != behaviours_.end()) *it = nullptr;  // compacted by the runtime between walks
}

// Must not run during a walk: later entries move down, and the walk would skip some.
void Scene::CompactBehaviours() { std::erase(behaviours_, nullptr); }

}  // namespace mk
