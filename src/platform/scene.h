#pragma once
// The scene: named nodes in a tree with a transform and components attached by type.
// Two trees: the world (the factory floor, seen through the orthographic camera) and the
// canvas (the interface, 850 x 1540 units, origin at the centre, y up).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/geometry.h"

namespace mk {

class Node;
class Scene;

enum class Space { World, Canvas };

inline constexpr float kCanvasWidth = 850.f;
inline constexpr float kCanvasHeight = 1540.f;

struct Component {
  virtual ~Component() = default;
  virtual std::unique_ptr<Component> Clone() const = 0;
  Node* node = nullptr;
};

template <class T>
struct ComponentOf : Component {
  std::unique_ptr<Component> Clone() const override {
    auto c = std::make_unique<T>(static_cast<const T&>(*this));
    c->node = nullptr;
    return c;
  }
};

// A picture stretched over the node's rectangle (world units or canvas units).
// An empty picture name draws a plain rectangle in the colour.
struct Sprite : ComponentOf<Sprite> {
  std::string picture;
  Color color;
  int order = 0;  // drawing order among world sprites; higher draws on top
  // Moves on its own every frame (an item on a belt): drawn over the cached floor each frame,
  // and its moves, comings and goings never redraw that floor.
  bool moves = false;
};

// Many small pictures of one size that move on their own (the items on a floor), drawn from
// one array instead of a node each. Instance i draws as a child node of this one at its
// position with a moving Sprite of the look's picture and colour and of this `order` would,
// in array order, the later on top. The renderer tells instances apart by `id` (keep it
// unique among the instances that draw) and redraws only the places of those that changed.
struct SpriteBatch : ComponentOf<SpriteBatch> {
  struct Look {
    std::string name;  // what a script's node list calls an instance of this look
    std::string picture;
    Color color;
  };
  static constexpr uint16_t kHidden = 0xFFFF;
  struct Instance {
    Vec2 position;  // in the node's units
    uint32_t id = 0;
    uint16_t look = kHidden;  // index into looks; kHidden draws nothing (a free place)
  };
  std::vector<Look> looks;
  std::vector<Instance> instances;
  Vec2 size{1, 1};  // of each instance, centred on its position
  int order = 0;
  // The index of a look, added when there is none like it; kHidden when no more fit.
  uint16_t LookOf(const std::string& name, const std::string& picture, Color color = {});
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// Text laid out in the node's rectangle.
struct Text : ComponentOf<Text> {
  std::string text;
  float fontSize = 32;
  Color color = {20, 20, 20, 255};
  HAlign halign = HAlign::Center;
  VAlign valign = VAlign::Middle;
  bool wrap = true;
  bool bold = false;
  bool shrinkToFit = true;  // a text that does not fit its box is drawn smaller, never cut
  int language = -1;        // -1: the game's current language picks the face
};

enum class FillMethod { Horizontal, Vertical, Radial };

// An interface picture; fillAmount 0..1 draws part of it (progress bars, cool-downs).
struct Image : ComponentOf<Image> {
  std::string picture;
  Color color;
  float fillAmount = 1.f;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool raycastTarget = true;  // blocks touches to what lies beneath
  float cornerRadius = 0;     // rounded rectangle for plain images
};

struct Button : ComponentOf<Button> {
  std::function<void()> onClick;
  bool interactable = true;
};

struct Toggle : ComponentOf<Toggle> {
  bool isOn = false;
  std::function<void(bool)> onValueChanged;
  bool interactable = true;
  // Sets the state; listeners hear of it only when it changed, as with a tap.
  void SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    if (onValueChanged) onValueChanged(isOn);
  }
  void SetIsOnWithoutNotify(bool on) { isOn = on; }
};

struct Dropdown : ComponentOf<Dropdown> {
  std::vector<std::string> options;
  int value = 0;
  bool expanded = false;  // the option list is open
  std::function<void(int)> onValueChanged;
  void SetValue(int v) {
    if (v == value || v < 0 || v >= int(options.size())) return;
    value = v;
    if (onValueChanged) onValueChanged(value);
  }
  void SetValueWithoutNotify(int v) { value = v; }
  // The open list hangs below the box: option i is a row of the box's height, its centre this
  // far below the box's centre (local units). Drawing and touching both use it.
  float OptionOffsetY(int i) const;
};

// A world-space touch target (a floor cell). Touch up goes to the collider that saw the touch down.
struct CellCollider : ComponentOf<CellCollider> {
  std::function<void()> onTouchDown;
  std::function<void()> onTouchUp;
};

// Game behaviour attached to a node; the runtime calls the hooks while the node is active.
struct Behaviour : Component {
  std::unique_ptr<Component> Clone() const override { return nullptr; }  // behaviours are not copied
  // Called once, right when attached (the object is created); Start comes before its first frame.
  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update(float /*dt*/) {}
  virtual void FixedUpdate(float /*dt*/) {}
  bool started = false;
};

class Node {
 public:
  Node(std::string name, Space space, Scene* scene) : name(std::move(name)), space_(space), scene_(scene) {}
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node();

  std::string name;
  bool active = true;
  Vec2 position;        // local, in the parent's units
  float rotation = 0;   // degrees about z, counter-clockwise
  Vec2 scale{1, 1};
  Vec2 size{0, 0};      // rectangle centred on the position (before scale); 0 = no area
  bool clipChildren = false;  // children are drawn and touched only inside this rectangle

  Node* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  Space space() const { return space_; }
  Scene* scene() const { return scene_; }
  bool destroyed() const { return destroyed_; }

  bool ActiveInHierarchy() const;
  void SetActive(bool on) { active = on; }
  // Local-to-space transform (world units or canvas units).
  Affine WorldTransform() const;
  Vec2 WorldPosition() const { return WorldTransform().Apply({0, 0}); }
  // True when a point of the node's space lies inside its rectangle.
  bool Contains(Vec2 spacePoint) const;

  Node* AddChild(std::string childName);
  // Moves this node under another parent of the same scene and space, keeping local values.
  void SetParent(Node* newParent);
  int SiblingIndex() const;
  void SetAsLastSibling();
  // Moves the node to position `index` among its siblings (clamped); children draw in order.
  void SetSiblingIndex(int index);
  // First descendant (depth first) with that name, or null.
  Node* FindChild(const std::string& childName) const;

  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    AttachComponent(std::type_index(typeid(T)), std::move(c));
    return ref;
  }
  template <class T>
  T* Get() const {
    for (auto& [type, comp] : components_)
      if (type == std::type_index(typeid(T))) return static_cast<T*>(comp.get());
    // Behaviours are found by their concrete type or through a base class.
    if constexpr (std::is_base_of_v<Behaviour, T>) {
      for (auto& [type, comp] : components_)
        if (auto* p = dynamic_cast<T*>(comp.get())) return p;
    }
    return nullptr;
  }
  template <class T>
  T& GetOrAdd() {
    if (T* t = Get<T>()) return *t;
    return Add<T>();
  }

 private:
  friend class Scene;
  void AttachComponent(std::type_index type, std::unique_ptr<Component> c);
  Space space_;
  Scene* scene_;
  Node* parent_ = nullptr;
  bool destroyed_ = false;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::pair<std::type_index, std::unique_ptr<Component>>> components_;
};

struct Camera {
  Vec2 position;                  // world point at the centre of the view
  float orthographicSize = 10.f;  // half the view height in world units
  // World point -> canvas point (canvas units, origin at the centre).
  Vec2 WorldToCanvas(Vec2 w) const {
    float k = (kCanvasHeight / 2.f) / orthographicSize;
    return (w - position) * k;
  }
  Vec2 CanvasToWorld(Vec2 c) const {
    float k = orthographicSize / (kCanvasHeight / 2.f);
    return position + c * k;
  }
};

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Node& world() { return *world_; }
  Node& canvas() { return *canvas_; }
  const Node& world() const { return *world_; }
  const Node& canvas() const { return *canvas_; }
  Camera camera;
  Color background = {32, 36, 44, 255};

  // First node with that name, active ones before inactive ones; null when none.
  Node* Find(const std::string& name) const;
  Node* FindActive(const std::string& name) const;
  // A copy of a template node (transform, components but behaviours, children) under a parent.
  Node* Instantiate(const Node& original, Node* parent);
  // Destroys at the end of the frame, as the runtime expects: handlers may still run on it now.
  void Destroy(Node* node);
  void FlushDestroyed();

  // Behaviours in creation order; the runtime walks this list every frame. Entries of freed
  // behaviours are null until the next CompactBehaviours.
  const std::vector<Behaviour*>& behaviours() const { return behaviours_; }
  void CompactBehaviours();
  // Called for each node right before it is freed (the scheduler drops its routines).
  std::function<void(Node*)> onNodeFreed;

 private:
  friend class Node;
  void Register(Behaviour* b) { behaviours_.push_back(b); }
  void Unregister(Behaviour* b);
  std::unique_ptr<Node> world_, canvas_;
  std::vector<Node*> pendingDestroy_;
  std::vector<Behaviour*> behaviours_;
};

}  // namespace mk
