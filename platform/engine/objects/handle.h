// Safe handles. Every scene object and component holds a slot in one
// process-wide table; a Ref<T> keeps the slot index and the slot's serial
// number, so a Ref to something destroyed reads as empty instead of dangling.
// Serials are never reused, so a stale Ref never resolves to a newer object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

struct HandleId {
  uint32_t index = 0;
  uint64_t serial = 0;  // 0: empty
  friend bool operator==(const HandleId&, const HandleId&) = default;
};

class Tracked;

class HandleTable {
 public:
  static HandleTable& Instance();
  HandleId Register(Tracked* item);
  void Unregister(HandleId id);
  Tracked* Resolve(HandleId id) const;
  // Room for `count` more registrations and as many releases with no heap call.
  void KeepRoom(size_t count);

 private:
  struct Slot {
    Tracked* item = nullptr;
    uint64_t serial = 0;
  };
  void PushFree(uint32_t index);
  uint32_t PopFree();
  void GrowFree(size_t capacity);

  std::vector<Slot> slots_;
  // Freed slot indices, oldest first: a ring over freeRing_ from freeHead_, so
  // that a release and a reuse move no memory and need the heap only when the
  // ring is full.
  std::vector<uint32_t> freeRing_;
  size_t freeHead_ = 0;
  size_t freeCount_ = 0;
  uint64_t nextSerial_ = 1;
};

// Base of everything a handle can point at. Registration lasts from
// construction until Untrack() (called when the thing is destroyed, which may be
// before its memory is released) or destruction.
class Tracked {
 public:
  Tracked() : id_(HandleTable::Instance().Register(this)) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { Untrack(); }
  HandleId handleId() const { return id_; }
  bool tracked() const { return id_.serial != 0; }

 protected:
  void Untrack() {
    if (id_.serial != 0) HandleTable::Instance().Unregister(id_);
    id_.serial = 0;
  }

 private:
  HandleId id_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* item) : id_(item ? static_cast<const Tracked*>(item)->handleId() : HandleId{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const {
    Tracked* t = HandleTable::Instance().Resolve(id_);
    return t ? static_cast<T*>(t) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { id_ = {}; }
  HandleId id() const { return id_; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  HandleId id_;
};

}  // namespace engine
