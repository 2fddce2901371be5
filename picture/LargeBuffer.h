#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace dm {

// Storage for pixels and file contents. Large buffers are asked to sit on huge
// pages: filling a fresh 4096 x 4096 picture otherwise spends most of its time
// in page faults.
void* allocateLargeBuffer(std::size_t bytes);
void freeLargeBuffer(void* p, std::size_t bytes);

template <class T> struct LargeBufferAllocator {
    using value_type = T;
    LargeBufferAllocator() = default;
    template <class U> LargeBufferAllocator(const LargeBufferAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocateLargeBuffer(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { freeLargeBuffer(p, n * sizeof(T)); }
    // Resizing leaves new pixels unset (see Image::Unset); filling sets them as usual.
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U> bool operator==(const LargeBufferAllocator<U>&) const { return true; }
};

} // namespace dm
