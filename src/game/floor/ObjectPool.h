#pragma once
// Named pools of scene objects: items are taken out and put back instead of being created
// and destroyed several times a second. The pool owns its copies for the whole run.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "game/state/Engine.h"
#include "game/state/Com01.h"

namespace mk {

// A scene component of which one instance is used, found on demand. T names itself through
// `static constexpr const char* kTypeName`.
template <class T>
class Singleton : public Behaviour {
 public:
  // The stored instance; when there is none yet, the first active T of the scene.
  static T* Instance();
  ~Singleton() override {
    if (stored_ == static_cast<Behaviour*>(this)) stored_ = nullptr;  // never hand out a freed one
  }

 private:
  static inline T* stored_ = nullptr;
};

template <class T>
T* Singleton<T>::Instance() {
  if (!stored_ && Engine::runtime) {
    for (Behaviour* b : Engine::scene().behaviours()) {
      T* t = b ? dynamic_cast<T*>(b) : nullptr;
      if (t && t->node && t->node->ActiveInHierarchy()) {
        stored_ = t;
        break;
      }
    }
  }
  if (!stored_) Com01::ShowLog(std::string("There's no active ") + T::kTypeName + " in this scene.", true, 2);
  return stored_;
}

struct PooledObject {
  std::string poolItemName;     // the pool's name, given to every copy
  Node* poolTemplate = nullptr;  // what is copied
  int poolCount = 0;            // copies made at start-up
  std::deque<Node*> poolList;   // idle copies, inactive; the first is handed out next
  // Adds the behaviours a copy needs (copies of templates carry no behaviours).
  std::function<void(Node&)> onCreate;

  // Makes poolCount copies under parent, which also becomes the home of copies made later.
  void Initialize(Node* parent);
  // The oldest idle copy, still inactive; one is made when none is idle. Null only when no
  // copy can be made (no template).
  Node* PopFromPool(Node* parent);
  // Puts a copy back under parent (home when null), inactive, at local (0, 0). A copy that is
  // already idle here is not added twice, so two users never get the same object.
  void PushToPool(Node* item, Node* parent);
  // One new copy under parent (home when null), named, at world (0, 0), inactive.
  Node* CreateItem(Node* parent);

  Node* home = nullptr;  // the parent given to Initialize
};

class ObjectPool : public Singleton<ObjectPool> {
 public:
  static constexpr const char* kTypeName = "ObjectPool";

  ObjectPool() = default;
  // The pools as the scene configures them; they are filled when the component is attached.
  explicit ObjectPool(std::vector<PooledObject> pools) : objectPool(std::move(pools)) {}

  std::vector<PooledObject> objectPool;

  void Awake() override;
  // A pool added after start-up is filled at once.
  void AddPool(PooledObject pool);

  // An idle copy of that pool, still inactive; null when no pool has that name.
  Node* PopFromPool(const std::string& itemName, Node* parent = nullptr);
  // Returns item to that pool under parent, or under the pool's own object when parent is null;
  // false when no pool has that name or there is no item.
  bool PushToPool(const std::string& itemName, Node* item, Node* parent = nullptr);

 private:
  PooledObject* Find(const std::string& itemName);
  bool awake_ = false;
};

}  // namespace mk
