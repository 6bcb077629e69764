#include "app/ScriptNodes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "game/ui/DragScroll.h"

namespace mk {

namespace {

bool IsOrUnder(const Node* n, const Node* ancestor) {
  for (; n; n = n->parent())
    if (n == ancestor) return true;
  return false;
}

bool Related(const Node* a, const Node* b) { return IsOrUnder(a, b) || IsOrUnder(b, a); }

bool OnCanvas(Vec2 p) { return std::fabs(p.x) <= kCanvasWidth / 2 && std::fabs(p.y) <= kCanvasHeight / 2; }

// An open drop-down list takes the next touch wherever it lands.
const Node* ExpandedDropdown(const Node& n) {
  if (!n.active || n.destroyed()) return nullptr;
  const Node* found = nullptr;
  if (const Dropdown* d = n.Get<Dropdown>(); d && d->expanded) found = &n;
  for (auto& c : n.children())
    if (const Node* f = ExpandedDropdown(*c)) found = f;
  return found;
}

Vec2 ToCanvas(const Scene& scene, const Node& node, Vec2 spacePoint) {
  return node.space() == Space::World ? scene.camera.WorldToCanvas(spacePoint) : spacePoint;
}

// The corners of a rectangle of that size under t.
std::vector<Vec2> Corners(const Affine& t, Vec2 size) {
  const float hx = size.x / 2, hy = size.y / 2;
  return {t.Apply({-hx, -hy}), t.Apply({hx, -hy}), t.Apply({hx, hy}), t.Apply({-hx, hy})};
}

// The node's corners in its space (world or canvas); a node without area is its centre.
std::vector<Vec2> Corners(const Node& node) { return Corners(node.WorldTransform(), node.size); }

const SpriteBatch::Instance* Drawn(const BatchInstance& item) {
  const SpriteBatch* b = item.node ? item.node->Get<SpriteBatch>() : nullptr;
  if (!b || item.index >= b->instances.size()) return nullptr;
  const SpriteBatch::Instance& in = b->instances[item.index];
  return in.look < b->looks.size() ? &in : nullptr;
}

// An instance's transform, built as a child node's would be.
Affine InstanceTransform(const BatchInstance& item) {
  const SpriteBatch::Instance* in = Drawn(item);
  Affine t = Affine::Make(in ? in->position : Vec2{}, 0, {1, 1});
  for (const Node* p = item.node; p; p = p->parent()) t = Affine::Make(p->position, p->rotation, p->scale) * t;
  return t;
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

size_t CommonPrefix(const std::string& a, const std::string& b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

// Every active node under root in the order of the scene; a batch's node is visited as its
// drawn instances.
template <class F, class G>
void EachActive(const Node& root, F&& visit, G&& visitInstance) {
  for (auto& c : root.children()) {
    if (!c->active || c->destroyed()) continue;
    if (const SpriteBatch* b = c->Get<SpriteBatch>()) {
      for (size_t i = 0; i < b->instances.size(); ++i)
        if (b->instances[i].look < b->looks.size()) visitInstance(BatchInstance{c.get(), i});
    } else {
      visit(*c);
    }
    EachActive(*c, visit, visitInstance);
  }
}

const std::string& NameOf(const BatchInstance& item) {
  const SpriteBatch& b = *item.node->Get<SpriteBatch>();
  return b.looks[b.instances[item.index].look].name;
}

double Rounded(float v) { return std::round(double(v) * 100) / 100; }

}  // namespace

namespace {

// The box around a rectangle of that size under t (a transform into node's space), and the
// centre, on the canvas.
CanvasRect RectOf(const Scene& scene, const Node& node, const Affine& t, Vec2 size) {
  float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
  for (Vec2 corner : Corners(t, size)) {
    const Vec2 p = ToCanvas(scene, node, corner);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const Vec2 centre = ToCanvas(scene, node, t.Apply({0, 0}));
  return {centre.x, centre.y, maxX - minX, maxY - minY};
}

// Where a tap at `centre` (in node's space) goes; `node` is the tapped node, or the node of
// the tapped batch instance.
TapReach Reach(Runtime& runtime, const Node& node, Vec2 centre) {
  const Scene& scene = runtime.scene();
  TapReach r;
  r.point = ToCanvas(scene, node, centre);
  r.onScreen = OnCanvas(r.point);
  if (!r.onScreen) return r;
  if (const Node* open = ExpandedDropdown(scene.canvas())) {
    r.taker = const_cast<Node*>(open);
    r.reaches = IsOrUnder(&node, open);
    return r;
  }
  r.taker = runtime.HitTestCanvas(r.point);
  if (node.space() == Space::Canvas) {
    // A label inside a button reaches the button; a button reaches itself.
    r.reaches = r.taker && Related(r.taker, &node);
    return r;
  }
  // The floor hears a touch only when no widget lies over it.
  if (!r.taker) r.taker = runtime.HitTestWorld(r.point);
  r.reaches = r.taker && r.taker->space() == Space::World && Related(r.taker, &node);
  return r;
}

}  // namespace

CanvasRect RectOnCanvas(const Scene& scene, const Node& node) {
  return RectOf(scene, node, node.WorldTransform(), node.size);
}

CanvasRect RectOnCanvas(const Scene& scene, const BatchInstance& item) {
  const SpriteBatch* b = item.node->Get<SpriteBatch>();
  return RectOf(scene, *item.node, InstanceTransform(item), b ? b->size : Vec2{});
}

TapReach ReachOf(Runtime& runtime, const Node& node) { return Reach(runtime, node, node.WorldPosition()); }

TapReach ReachOf(Runtime& runtime, const BatchInstance& item) {
  return Reach(runtime, *item.node, InstanceTransform(item).Apply({0, 0}));
}

std::optional<BatchInstance> FindBatchInstance(const Scene& scene, const std::string& name) {
  std::optional<BatchInstance> found;
  auto look = [&](const BatchInstance& item) {
    if (!found && NameOf(item) == name) found = item;
  };
  auto skip = [](const Node&) {};
  EachActive(scene.canvas(), skip, look);
  if (!found) EachActive(scene.world(), skip, look);
  return found;
}

std::string NodesJson(Runtime& runtime) {
  const Scene& scene = runtime.scene();
  nlohmann::json list = nlohmann::json::array();
  auto put = [&](const std::string& name, const CanvasRect& rect, const TapReach& reach) {
    nlohmann::json coveredBy = nullptr;
    if (!reach.reaches && reach.taker) coveredBy = reach.taker->name;
    list.push_back({{"name", name},
                    {"x", Rounded(rect.x)},
                    {"y", Rounded(rect.y)},
                    {"w", Rounded(rect.w)},
                    {"h", Rounded(rect.h)},
                    {"tappable", reach.reaches},
                    {"coveredBy", coveredBy}});
  };
  auto add = [&](const Node& n) { put(n.name, RectOnCanvas(scene, n), ReachOf(runtime, n)); };
  auto addInstance = [&](const BatchInstance& item) {
    put(NameOf(item), RectOnCanvas(scene, item), ReachOf(runtime, item));
  };
  EachActive(scene.canvas(), add, addInstance);
  EachActive(scene.world(), add, addInstance);
  // Names come from the game's own tables; replace rather than throw on a stray byte.
  return list.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::vector<std::string> ClosestNames(const Scene& scene, const std::string& name, size_t most) {
  std::set<std::string> names;
  auto collect = [&](const Node& n) { names.insert(n.name); };
  auto collectInstance = [&](const BatchInstance& item) { names.insert(NameOf(item)); };
  EachActive(scene.canvas(), collect, collectInstance);
  EachActive(scene.world(), collect, collectInstance);

  struct Candidate {
    size_t distance, prefix;
    const std::string* name;
  };
  const std::string wanted = Lower(name);
  // A slip of a few letters, or a name that starts the same way.
  const size_t maxDistance = std::max<size_t>(1, wanted.size() / 3);
  const size_t minPrefix = std::min<size_t>(wanted.size(), 6);
  std::vector<Candidate> found;
  for (const std::string& n : names) {
    const std::string lower = Lower(n);
    const size_t d = EditDistance(wanted, lower), p = CommonPrefix(wanted, lower);
    if (d <= maxDistance || (minPrefix > 0 && p >= minPrefix)) found.push_back({d, p, &n});
  }
  std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    if (a.prefix != b.prefix) return a.prefix > b.prefix;
    return *a.name < *b.name;
  });
  std::vector<std::string> out;
  for (size_t i = 0; i < found.size() && i < most; ++i) out.push_back(*found[i].name);
  return out;
}

std::optional<std::string> Reveal(Node& node) {
  DragScroll* list = nullptr;
  for (Node* p = node.parent(); p && !list; p = p->parent()) list = p->Get<DragScroll>();
  if (!list || !list->node) return "'" + node.name + "' is not in a scrolling list";
  const Node& view = *list->node;
  // The node's extent in the viewport's own units, where the view spans -h/2..h/2.
  auto extent = [&] {
    const Affine toView = view.WorldTransform();
    float top = -std::numeric_limits<float>::max(), bottom = -top;
    for (Vec2 corner : Corners(node)) {
      const float y = toView.Invert(corner).y;
      top = std::max(top, y);
      bottom = std::min(bottom, y);
    }
    return std::pair{top, bottom};
  };
  const float half = view.size.y / 2;
  auto [top, bottom] = extent();
  // Scrolling by s moves the content, and the node with it, s units up.
  float by = 0;
  if (top > half || top - bottom > view.size.y) by = half - top;  // above, or taller: top edge at the top
  else if (bottom < -half) by = -half - bottom;
  list->SetScroll(list->scroll + by);
  auto [newTop, newBottom] = extent();
  const float slack = 0.01f;
  if (newTop > half + slack || newBottom < -half - slack)
    return "'" + node.name + "' does not fit in view in its list '" + view.name + "'";
  return std::nullopt;
}

}  // namespace mk
