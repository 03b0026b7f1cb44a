// An allocator whose new elements are left as the memory holds them, for lists written before they are read.
#pragma once

#include <memory>
#include <new>
#include <utility>

namespace zantibrel {

// Makes a list's new elements of a trivial type without writing them: a
// list sized first and filled afterwards then takes each page of its room
// only when the page is filled, rather than all of them at once as it is
// sized. Elements made with a value are made as std::allocator makes them.
template <class T>
struct UnfilledAllocator : std::allocator<T> {
    using value_type = T;

    UnfilledAllocator() = default;
    template <class U>
    UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}

    template <class U>
    void construct(U* place) noexcept {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Args>
    void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

}  // namespace zantibrel
