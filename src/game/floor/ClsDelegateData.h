#pragma once
// The event hub: thirteen command lists that address groups of floor objects and widgets
// (every cell, the marked cells, the selected cell, every item, every list entry) without
// knowing them. Whoever is subscribed to a list is what the command reaches.
//
// Lifetime rule the lists rely on:
//  - A subscriber removes itself from every list in its destructor (ClsDelegateData::RemoveAll
//    (this)), so no list ever holds a freed object.
//  - A firing calls the entries as they were when it began, so a handler may unsubscribe itself
//    or others while its list fires; those still get this one call. Scene objects destroy
//    themselves through the scene's deferred Destroy, so they outlive the firing that asked for it.
//  - An object that is really freed while a list fires (its destructor runs RemoveTarget) is
//    skipped by that firing from then on: nothing ever calls into a destroyed object.
//  - RemoveTarget takes the same address that was given to Add: subscribe with `this` of the
//    class that also calls RemoveAll(this).

#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

#include "game/state/Engine.h"

namespace mk {

template <class... A>
class HandlerList {
 public:
  // Appends one entry. A null target or operation is ignored: it could never be called.
  template <class T>
  void Add(T* target, void (T::*op)(A...)) {
    if (!target || !op) return;
    entries_.push_back(Make(target, op));
  }

  // Removes the last entry with that target and operation; an absent one is ignored.
  template <class T>
  void Remove(T* target, void (T::*op)(A...)) {
    if (!target || !op) return;
    Entry probe = Make(target, op);
    for (size_t i = entries_.size(); i-- > 0;) {
      if (Same(entries_[i], probe)) {
        entries_.erase(entries_.begin() + std::ptrdiff_t(i));
        return;
      }
    }
  }

  // Removes every entry of that target, and keeps the firings under way from reaching it:
  // this is what a destructor calls.
  void RemoveTarget(const void* target) {
    if (!target) return;
    std::erase_if(entries_, [target](const Entry& e) { return e.target == target; });
    for (std::vector<Entry>* snapshot : firing_)
      for (Entry& e : *snapshot)
        if (e.target == target) e.target = nullptr;
  }

  bool Empty() const { return entries_.empty(); }
  size_t Count() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

  // Calls the entries as they were when firing began, in subscription order. An exception
  // propagates and the entries after the thrower are not called.
  void Fire(A... args) {
    if (entries_.empty()) return;
    std::vector<Entry> snapshot = entries_;
    firing_.push_back(&snapshot);
    struct Unwind {
      std::vector<std::vector<Entry>*>& stack;
      ~Unwind() { stack.pop_back(); }
    } unwind{firing_};
    for (size_t i = 0; i < snapshot.size(); ++i) {
      const Entry& e = snapshot[i];
      if (e.target) e.call(e.target, e.op.data(), args...);
    }
  }

 private:
  // A member-function pointer is two words in the ABI we build for.
  using OpBytes = std::array<unsigned char, 2 * sizeof(void*)>;

  struct Entry {
    void* target = nullptr;
    OpBytes op{};
    void (*call)(void* target, const unsigned char* op, A... args) = nullptr;
    bool (*sameOp)(const unsigned char* a, const unsigned char* b) = nullptr;
  };

  template <class T>
  static Entry Make(T* target, void (T::*op)(A...)) {
    using Op = void (T::*)(A...);
    static_assert(sizeof(Op) <= sizeof(OpBytes), "member pointer larger than expected");
    Entry e;
    e.target = static_cast<void*>(target);
    std::memcpy(e.op.data(), &op, sizeof(Op));
    e.call = &CallAs<T>;
    e.sameOp = &SameOpAs<T>;
    return e;
  }

  template <class T>
  static void CallAs(void* target, const unsigned char* bytes, A... args) {
    void (T::*op)(A...);
    std::memcpy(&op, bytes, sizeof(op));
    (static_cast<T*>(target)->*op)(args...);
  }

  template <class T>
  static bool SameOpAs(const unsigned char* a, const unsigned char* b) {
    void (T::*x)(A...);
    void (T::*y)(A...);
    std::memcpy(&x, a, sizeof(x));
    std::memcpy(&y, b, sizeof(y));
    return x == y;
  }

  static bool Same(const Entry& a, const Entry& b) {
    return a.target == b.target && a.sameOp == b.sameOp && a.sameOp(a.op.data(), b.op.data());
  }

  std::vector<Entry> entries_;
  std::vector<std::vector<Entry>*> firing_;  // snapshots of the firings under way (they may nest)
};

class ClsDelegateData : public SingletonBehaviour<ClsDelegateData> {
 public:
  // Cells marked for building: the kind to build, -1 to cancel.
  static inline HandlerList<int> CellFirstsetting;
  // The selected input or separator: (itemidx, itemidx3), (-1, -1) to cancel.
  static inline HandlerList<int, int> CellInPutSetting;
  // The selected assembler: the product, -1 to cancel.
  static inline HandlerList<int> CellProductSetting;
  // Every cell: turn mode on or off.
  static inline HandlerList<bool> CellTurnModeSetting;
  // Cells marked for deletion: 1 confirm, 0 cancel.
  static inline HandlerList<int> CellDeleteModeSetting;
  // Menu displays of the chosen work cell, first and second material, product.
  static inline HandlerList<int> BaseCellImageChange, BaseItemImageChange, BaseItemImageChange3,
      BaseProductImageChange;
  // Tear-down of the floor and of the selection lists.
  static inline HandlerList<> CellClearsetting, ItemClearsetting, BaseItemClearsetting, BaseProductClearsetting;

  // Takes the target out of all thirteen lists (for destructors).
  static void RemoveAll(const void* target);
  // Empties all thirteen lists (a fresh game in the same process).
  static void ClearAll();

  // False when idx is not -1 and no cell is marked, or when a cell failed; true otherwise.
  bool RunCellFirstsetting(int idx);
  void RunCellInPutSetting(int idx, int idx3);
  void RunCellProductSetting(int idx);
  void RunCellTurnModeSetting(bool flag);
  // False when idx is not 0 and no cell is marked, or when a cell failed; true otherwise.
  bool RunCellDeleteModeSetting(int idx);
  void RunBaseCellImageChange(int idx);
  void RunBaseItemImageChange(int idx);
  void RunBaseItemImageChange3(int idx);
  void RunBaseProductImageChange(int idx);
  void RunCellClearsetting();
  void RunItemClearsetting();
  void RunBaseItemClearsetting();
  void RunBaseProductClearsetting();

  // Drops the current cell selection: the selected cell hears the cancel, the selection bars
  // and lists close, and the selection fields are reset.
  void BefSelectCellCancel();
};

}  // namespace mk
