#include "platform/grid/BigMemory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace k7::grid::bigmem {

#if defined(__linux__)
namespace {
constexpr size_t kHuge = size_t(2) << 20;

size_t mapped(size_t bytes) { return (bytes + kHuge - 1) & ~(kHuge - 1); }

void* mapBig(size_t bytes)
{
    const size_t size = mapped(bytes);
    // Over-map by one huge page and trim, so the block starts on a boundary.
    void* raw = mmap(nullptr, size + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHuge - 1) & ~std::uintptr_t(kHuge - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    if (const size_t tail = (start + size + kHuge) - (aligned + size))
        munmap(reinterpret_cast<void*>(aligned + size), tail);
    void* p = reinterpret_cast<void*>(aligned);
    madvise(p, size, MADV_HUGEPAGE);  // a hint: without huge pages it still works
    return p;
}
} // namespace

void* allocate(size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    return isBig(bytes) ? mapBig(bytes) : std::malloc(bytes);
}

void release(void* p, size_t bytes)
{
    if (!p)
        return;
    if (isBig(bytes))
        munmap(p, mapped(bytes));
    else
        std::free(p);
}

void* reallocate(void* p, size_t oldBytes, size_t newBytes, size_t used)
{
    if (!p)
        return allocate(newBytes);
    if (!isBig(oldBytes) && !isBig(newBytes))
        return std::realloc(p, newBytes);
    if (isBig(oldBytes) && isBig(newBytes)) {
        if (mapped(newBytes) == mapped(oldBytes))
            return p;
        // Grow in place when the addresses after the block are free; the
        // pages already touched stay where they are.
        if (mremap(p, mapped(oldBytes), mapped(newBytes), 0) != MAP_FAILED) {
            madvise(p, mapped(newBytes), MADV_HUGEPAGE);
            return p;
        }
        // Else the pages move to the start of a new aligned block: the
        // kernel hands them over whole, nothing is copied or touched anew
        // (the columns of a grid grow side by side, so a block seldom has
        // free addresses after it).
        if (void* q = mapBig(newBytes)) {
            if (mremap(p, mapped(oldBytes), mapped(oldBytes), MREMAP_MAYMOVE | MREMAP_FIXED, q) != MAP_FAILED)
                return q;
            munmap(q, mapped(newBytes));
        }
    }
    void* q = allocate(newBytes);
    if (!q)
        return nullptr;
    std::memcpy(q, p, used < newBytes ? used : newBytes);
    release(p, oldBytes);
    return q;
}

#else

void* allocate(size_t bytes) { return bytes ? std::malloc(bytes) : nullptr; }
void release(void* p, size_t) { std::free(p); }
void* reallocate(void* p, size_t, size_t newBytes, size_t) { return std::realloc(p, newBytes); }

#endif

} // namespace k7::grid::bigmem
