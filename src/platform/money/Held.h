#pragma once
#include <QtGlobal>
#include <cmath>
#include <compare>
#include <optional>
#include <type_traits>
#include <utility>

namespace k7 {

// A number or a day as the program holds it, or unread: a stored value the
// program could not hold (a whole number beyond its type, text in a number
// column, NaN, a day or time that is none), or the raw form of an amount
// that is not held (Money::units()). An unread value is no number and no
// day: nothing orders it, compares it with a plain value or converts it,
// and its value is reached only through operator* once isHeld() said so,
//
//     if (const Held<int64_t> u = m.units(); u.isHeld())
//         use(*u);
//
// so every place that reads one says what unread means there (shown
// "无法读取", kept as stored, refused naming the field).
//
// A declared record's member of a whole number, a floating-point number or
// a day, time or date-time is a Held<T> (RecordTable.h); a store writes an
// unread one back only as its row holds it (StoredRow).
template <class T>
class Held {
public:
    Held() : m_value(T()) {}
    Held(T v) : m_value(std::move(v))
    {
        if constexpr (std::is_floating_point_v<T>)
            if (std::isnan(*m_value))
                m_value.reset();
    }
    // From a held whole number of a type no wider (int64_t as qint64).
    template <class U>
        requires(std::is_integral_v<U> && std::is_integral_v<T> && !std::is_same_v<U, T>
                 && sizeof(U) <= sizeof(T) && std::is_signed_v<U> == std::is_signed_v<T>)
    Held(const Held<U>& other)
    {
        if (other.isHeld())
            m_value = static_cast<T>(*other);
    }
    static Held unread()
    {
        Held h;
        h.m_value.reset();
        return h;
    }
    bool isHeld() const { return m_value.has_value(); }
    bool isUnread() const { return !m_value.has_value(); }
    // The value; only once isHeld() said there is one.
    const T& operator*() const
    {
        Q_ASSERT(isHeld());
        return *m_value;
    }
    const T* operator->() const { return &**this; }

    // Two are equal when both are unread or both hold the same value; a
    // plain value is never compared with one, nor ordered against it.
    friend bool operator==(const Held& a, const Held& b) { return a.m_value == b.m_value; }
    template <class U>
        requires(!std::is_same_v<std::remove_cvref_t<U>, Held>)
    friend bool operator==(const Held&, const U&) = delete;
    template <class U>
        requires(!std::is_same_v<std::remove_cvref_t<U>, Held>)
    friend std::partial_ordering operator<=>(const Held&, const U&) = delete;

private:
    std::optional<T> m_value;
};

template <class M>
struct IsHeld : std::false_type {};
template <class T>
struct IsHeld<Held<T>> : std::true_type {
    using Type = T;
};

} // namespace k7
