#include "game/floor/ObjectPool.h"

#include <algorithm>

namespace mk {

void PooledObject::Initialize(Node* parent) {
  home = parent;
  for (int i = 0; i < poolCount; ++i) {
    Node* copy = CreateItem(parent);
    if (!copy) break;
    poolList.push_back(copy);
  }
}

Node* PooledObject::CreateItem(Node* parent) {
  if (!parent) parent = home;
  if (!poolTemplate || !parent || !parent->scene()) {
    Com01::ShowLog("ObjectPool::CreateItem Error=pool " + poolItemName + " has no template or parent", true, 1);
    return nullptr;
  }
  Node* copy = parent->scene()->Instantiate(*poolTemplate, parent);
  if (!copy) return nullptr;
  // Inactive before any behaviour is added, so the user's first run comes when it activates.
  copy->active = false;
  copy->name = poolItemName;
  copy->position = parent->WorldTransform().Invert({0, 0});
  if (onCreate) onCreate(*copy);
  return copy;
}

Node* PooledObject::PopFromPool(Node* parent) {
  // A copy destroyed while idle (its parent went) must not be handed out.
  while (!poolList.empty() && (!poolList.front() || poolList.front()->destroyed())) poolList.pop_front();
  if (poolList.empty()) {
    Node* copy = CreateItem(parent);
    if (!copy) return nullptr;
    poolList.push_back(copy);
  }
  Node* item = poolList.front();
  poolList.pop_front();
  return item;
}

void PooledObject::PushToPool(Node* item, Node* parent) {
  if (!item || item->destroyed()) return;
  // Idle copies are inactive, so an active one is not in the list and needs no search.
  const bool mayBeIdle = !item->active;
  if (!parent) parent = home;
  if (parent) item->SetParent(parent);
  item->active = false;
  item->position = {0, 0};
  // Appending an idle copy a second time would let two later pops hand it to two users.
  if (mayBeIdle && std::find(poolList.begin(), poolList.end(), item) != poolList.end()) return;
  poolList.push_back(item);
}

void ObjectPool::Awake() {
  awake_ = true;
  for (PooledObject& pool : objectPool) pool.Initialize(node);
}

void ObjectPool::AddPool(PooledObject pool) {
  objectPool.push_back(std::move(pool));
  if (awake_) objectPool.back().Initialize(node);
}

PooledObject* ObjectPool::Find(const std::string& itemName) {
  for (PooledObject& pool : objectPool)
    if (pool.poolItemName == itemName) return &pool;
  return nullptr;
}

Node* ObjectPool::PopFromPool(const std::string& itemName, Node* parent) {
  PooledObject* pool = Find(itemName);
  if (!pool) return nullptr;
  return pool->PopFromPool(parent ? parent : node);
}

bool ObjectPool::PushToPool(const std::string& itemName, Node* item, Node* parent) {
  PooledObject* pool = Find(itemName);
  if (!pool || !item || item->destroyed()) return false;
  pool->PushToPool(item, parent ? parent : node);
  return true;
}

}  // namespace mk
