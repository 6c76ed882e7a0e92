// Typed guest addresses. A GuestPtr<T> is a guest address that knows the record view it points at:
// it is made from a raw address only on purpose, a list cannot be handed where a node is expected,
// and fields are reached by name through the view instead of by counted offsets.
//
//   struct Node { be<GuestPtr<Node>> next; be<uint32_t> value; };  // a view; `next` is typed
//   GuestPtr<Node> node(address);                // from a raw address, on purpose only
//   GuestPtr<Node> next = node.ref(g).next;      // the record, through its view
//   GuestAddr value = node.field(&Node::value).addr();  // a field's address, for a routine
//
// Not a pointer into host memory: every access goes through the Guest.
#pragma once

#include <cstdint>
#include <type_traits>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"

namespace rex {

template <class T>
class GuestPtr {
 public:
  using element_type = T;

  constexpr GuestPtr() = default;  // null
  constexpr explicit GuestPtr(GuestAddr a) : addr_(a) {}

  constexpr GuestAddr addr() const { return addr_; }
  constexpr explicit operator bool() const { return addr_ != 0; }
  friend constexpr bool operator==(GuestPtr, GuestPtr) = default;

  // The record, through its view in guest memory.
  T& ref(Guest g) const { return g.ref<T>(addr_); }

  // The address of a field of the view (or of one of its base views), typed as the field; an array
  // field gives the address of its first element. The offset is the view's own, which the view
  // checks against the game's layout with its static_asserts.
  template <class B, class M>
  requires std::is_base_of_v<B, T> GuestPtr<std::remove_extent_t<M>> field(M B::*member)
  const { return GuestPtr<std::remove_extent_t<M>>(addr_ + OffsetOf<M>(member)); }

  // Records in a row: the record `i` places further on, and the distance between two of them.
  constexpr GuestPtr operator+(uint32_t i) const {
    return GuestPtr(addr_ + i * uint32_t(sizeof(T)));
  }
  constexpr GuestPtr& operator+=(uint32_t i) { return *this = *this + i; }
  constexpr GuestPtr& operator++() { return *this += 1; }
  friend constexpr uint32_t operator-(GuestPtr end, GuestPtr begin) {
    return (end.addr_ - begin.addr_) / uint32_t(sizeof(T));
  }
  friend constexpr bool operator<(GuestPtr a, GuestPtr b) { return a.addr_ < b.addr_; }

 private:
  // Where the member sits in the view, measured on a blank of it (views are plain structs of
  // big-endian fields); the compiler folds it to the constant.
  template <class M, class B>
  static uint32_t OffsetOf(M B::*member) {
    static_assert(!std::is_polymorphic_v<T>, "a guest record view holds no host vtable");
    alignas(T) static constexpr unsigned char kBlank[sizeof(T)] = {};
    const T* view = reinterpret_cast<const T*>(kBlank);
    return uint32_t(reinterpret_cast<const unsigned char*>(&(view->*member)) - kBlank);
  }

  GuestAddr addr_ = 0;
};

// A typed address stored in a guest record: four big-endian bytes.
template <class T>
struct be<GuestPtr<T>> {
  be<uint32_t> raw;
  be() = default;
  be(GuestPtr<T> p) : raw(p.addr()) {}
  operator GuestPtr<T>() const { return get(); }
  GuestPtr<T> get() const { return GuestPtr<T>(raw.get()); }
  be& operator=(GuestPtr<T> p) {
    raw = p.addr();
    return *this;
  }
};
static_assert(sizeof(be<GuestPtr<uint32_t>>) == 4);

// The guest address of a field of the record at `object`: `AddrOf(object, &View::field)` in place
// of `object + offsetof(View, field)`, its offset measured as GuestPtr<View>::field measures it
// (the compiler folds it to the constant). A field a view takes from a base is measured on the
// base, which for views (single bases, at offset 0) is the same; `AddrOf<View>(object,
// &View::field)` measures it on the view itself.
template <class View = void, class B, class M>
requires(std::is_void_v<View> || std::is_base_of_v<B, View>) GuestAddr
    AddrOf(GuestAddr object, M B::*field) {
  using Record = std::conditional_t<std::is_void_v<View>, B, View>;
  return GuestPtr<Record>(object).field(field).addr();
}

}  // namespace rex
