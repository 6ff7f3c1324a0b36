#pragma once
#include "platform/grid/BigMemory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace k7::grid {

// A vector of plain values that grows in place where it can: a large block
// is remapped instead of copied into fresh memory, so a column of a million
// cells costs its own size once, not the sum of every doubling.
template <typename T>
class PodArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PodArray() = default;
    PodArray(const PodArray& o) { assign(o.m_data, o.m_size); }
    PodArray(PodArray&& o) noexcept { swap(o); }
    PodArray& operator=(PodArray o) noexcept { swap(o); return *this; }
    ~PodArray() { bigmem::release(m_data, m_capacity * sizeof(T)); }

    size_t size() const { return m_size; }
    size_t capacity() const { return m_capacity; }
    bool empty() const { return m_size == 0; }
    T* data() { return m_data; }
    const T* data() const { return m_data; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_size; }
    T& operator[](size_t i) { return m_data[i]; }
    const T& operator[](size_t i) const { return m_data[i]; }
    void swap(PodArray& o) noexcept
    {
        std::swap(m_data, o.m_data);
        std::swap(m_size, o.m_size);
        std::swap(m_capacity, o.m_capacity);
    }

    void reserve(size_t n)
    {
        if (n <= m_capacity)
            return;
        if (n > size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        void* p = bigmem::reallocate(m_data, m_capacity * sizeof(T), n * sizeof(T), m_size * sizeof(T));
        if (!p)
            throw std::bad_alloc();
        m_data = static_cast<T*>(p);
        m_capacity = n;
    }
    // Inserts `count` copies of `value` at `at`.
    void insert(size_t at, size_t count, T value)
    {
        // Nothing to move: an empty array has no storage, and memmove wants some.
        if (count == 0)
            return;
        if (m_size + count > m_capacity)
            reserve(std::max(m_size + count, m_capacity * 2));
        std::memmove(m_data + at + count, m_data + at, (m_size - at) * sizeof(T));
        std::fill(m_data + at, m_data + at + count, value);
        m_size += count;
    }
    void erase(size_t at, size_t count)
    {
        if (count == 0)
            return;
        std::memmove(m_data + at, m_data + at + count, (m_size - at - count) * sizeof(T));
        m_size -= count;
    }
    void resize(size_t n, T value = T())
    {
        if (n > m_size)
            insert(m_size, n - m_size, value);
        else
            m_size = n;
    }
    void clear() { m_size = 0; }
    void release()
    {
        bigmem::release(m_data, m_capacity * sizeof(T));
        m_data = nullptr;
        m_size = m_capacity = 0;
    }

private:
    void assign(const T* from, size_t n)
    {
        reserve(n);
        if (n)
            std::memcpy(m_data, from, n * sizeof(T));
        m_size = n;
    }
    T* m_data = nullptr;
    size_t m_size = 0, m_capacity = 0;
};

} // namespace k7::grid
