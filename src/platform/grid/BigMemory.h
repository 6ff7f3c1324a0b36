#pragma once
#include <cstddef>
#include <new>

namespace k7::grid {

// Memory for the large stores of a grid (a column of a million cells, the
// row table, the text pool). Blocks of at least kBigBlock bytes are mapped
// from the system on 2 MB boundaries and asked for huge pages: touching
// fresh memory a 4 KB page at a time is what a million-row list otherwise
// spends most of its load on. Smaller blocks come from malloc, so a small
// grid stays small.
namespace bigmem {

constexpr size_t kBigBlock = size_t(1) << 20;

inline bool isBig(size_t bytes) { return bytes >= kBigBlock; }
// Null on failure. Zero bytes gives null.
void* allocate(size_t bytes);
void release(void* p, size_t bytes);
// Moves the first `used` bytes of a block of `oldBytes` into one of
// `newBytes` (in place where the system can extend the mapping). Null on
// failure, the old block then untouched.
void* reallocate(void* p, size_t oldBytes, size_t newBytes, size_t used);

} // namespace bigmem

// For standard containers that grow large (the grid's row table).
template <typename T>
struct BigAllocator {
    using value_type = T;
    BigAllocator() = default;
    template <typename U>
    BigAllocator(const BigAllocator<U>&) noexcept {}
    T* allocate(size_t n)
    {
        if (n > size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        void* p = bigmem::allocate(n * sizeof(T));
        if (!p)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t n) noexcept { bigmem::release(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const BigAllocator<U>&) const noexcept { return true; }
};

} // namespace k7::grid
