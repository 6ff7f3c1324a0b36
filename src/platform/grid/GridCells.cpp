#include "platform/grid/GridCells.h"

#include <algorithm>
#include <cstring>

namespace k7::grid {

namespace {
constexpr std::uint64_t kLengthBits = 24;
constexpr std::uint64_t kMaxLength = (std::uint64_t(1) << kLengthBits) - 1;
} // namespace

QVariant CellStore::get(size_t row) const
{
    if (row >= m_tag.size())
        return QVariant();
    const std::uint64_t s = m_slot[row];
    switch (m_tag[row]) {
    case Int: return QVariant(int(std::int64_t(s)));
    case LongLong: return QVariant(qlonglong(std::int64_t(s)));
    case Double: {
        double d;
        std::memcpy(&d, &s, sizeof d);
        return QVariant(d);
    }
    case Bool: return QVariant(s != 0);
    case Text: {
        const size_t offset = size_t(s >> kLengthBits);
        const qsizetype length = qsizetype(s & kMaxLength);
        return QVariant(QString(reinterpret_cast<const QChar*>(m_text.data() + offset), length));
    }
    case Other: return m_other[size_t(s)];
    default: return QVariant();
    }
}

bool CellStore::number(size_t row, double& out) const
{
    const std::uint64_t s = m_slot[row];
    switch (m_tag[row]) {
    case Int: case LongLong: out = double(std::int64_t(s)); return true;
    case Bool: out = s ? 1 : 0; return true;
    case Double: std::memcpy(&out, &s, sizeof out); return true;
    case Null: out = 0; return true;
    default: {
        bool ok = false;
        out = get(row).toDouble(&ok);
        return ok;
    }
    }
}

void CellStore::set(size_t row, const QVariant& v)
{
    if (row >= m_tag.size())
        return;
    // Read the payload in place: the conversions of toInt()/toString() cost
    // more than the store itself when a list of millions of cells loads.
    const void* p = v.constData();
    switch (v.typeId()) {
    case QMetaType::UnknownType: put(row, Null, 0); return;
    case QMetaType::Int: put(row, Int, std::uint64_t(std::int64_t(*static_cast<const int*>(p)))); return;
    case QMetaType::LongLong:
        put(row, LongLong, std::uint64_t(*static_cast<const qlonglong*>(p)));
        return;
    case QMetaType::Double: {
        std::uint64_t s;
        std::memcpy(&s, p, sizeof s);
        put(row, Double, s);
        return;
    }
    case QMetaType::Bool: put(row, Bool, *static_cast<const bool*>(p) ? 1 : 0); return;
    case QMetaType::QString: {
        const QString& text = *static_cast<const QString*>(p);
        if (!text.isNull()) {
            setText(row, text);
            return;
        }
        break;
    }
    default: break;
    }
    put(row, Other, m_other.size());
    m_other.push_back(v);
}

void CellStore::setText(size_t row, QStringView text)
{
    if (row >= m_tag.size())
        return;
    if (std::uint64_t(text.size()) > kMaxLength) {
        put(row, Other, m_other.size());
        m_other.push_back(QVariant(text.toString()));
        return;
    }
    const size_t offset = m_text.size();
    const char16_t* begin = text.utf16();
    m_text.insert(m_text.end(), begin, begin + text.size());
    put(row, Text, (std::uint64_t(offset) << kLengthBits) | std::uint64_t(text.size()));
}

void CellStore::put(size_t row, Tag tag, std::uint64_t slot)
{
    if (m_tag[row] == Text)
        m_textGarbage += size_t(m_slot[row] & kMaxLength);
    m_tag[row] = tag;
    m_slot[row] = slot;
    if (m_textGarbage >= 4096)
        compactIfWasteful();
}

QStringView CellStore::textView(size_t row) const
{
    if (m_tag[row] != Text)
        return {};
    const std::uint64_t s = m_slot[row];
    return QStringView(m_text.data() + size_t(s >> kLengthBits), qsizetype(s & kMaxLength));
}

void CellStore::resize(size_t n)
{
    if (n < m_tag.size())
        erase(n, m_tag.size() - n);
    else
        insert(m_tag.size(), n - m_tag.size());
}

void CellStore::insert(size_t at, size_t count)
{
    at = std::min(at, m_tag.size());
    m_tag.insert(m_tag.begin() + std::ptrdiff_t(at), count, Null);
    m_slot.insert(m_slot.begin() + std::ptrdiff_t(at), count, 0);
}

void CellStore::erase(size_t at, size_t count)
{
    if (at >= m_tag.size())
        return;
    count = std::min(count, m_tag.size() - at);
    for (size_t i = at; i < at + count; ++i)
        if (m_tag[i] == Text)
            m_textGarbage += size_t(m_slot[i] & kMaxLength);
    m_tag.erase(m_tag.begin() + std::ptrdiff_t(at), m_tag.begin() + std::ptrdiff_t(at + count));
    m_slot.erase(m_slot.begin() + std::ptrdiff_t(at), m_slot.begin() + std::ptrdiff_t(at + count));
    if (m_tag.empty())
        clear();
    else
        compactIfWasteful();
}

void CellStore::move(size_t from, size_t to)
{
    const auto rot = [&](auto& v) {
        if (from < to)
            std::rotate(v.begin() + std::ptrdiff_t(from), v.begin() + std::ptrdiff_t(from + 1), v.begin() + std::ptrdiff_t(to + 1));
        else
            std::rotate(v.begin() + std::ptrdiff_t(to), v.begin() + std::ptrdiff_t(from), v.begin() + std::ptrdiff_t(from + 1));
    };
    rot(m_tag);
    rot(m_slot);
}

void CellStore::permute(const std::vector<int>& perm)
{
    std::vector<std::uint8_t> tag(perm.size());
    std::vector<std::uint64_t> slot(perm.size());
    for (size_t i = 0; i < perm.size(); ++i) {
        tag[i] = m_tag[size_t(perm[i])];
        slot[i] = m_slot[size_t(perm[i])];
    }
    m_tag.swap(tag);
    m_slot.swap(slot);
}

void CellStore::clear()
{
    m_tag.clear();
    m_slot.clear();
    m_text.clear();
    m_text.shrink_to_fit();
    m_other.clear();
    m_textGarbage = 0;
}

void CellStore::compactIfWasteful()
{
    // Overwritten texts stay in the pool until they outweigh the live ones.
    if (m_textGarbage < 4096 || m_textGarbage * 2 < m_text.size())
        return;
    std::vector<char16_t> text;
    text.reserve(m_text.size() - m_textGarbage);
    for (size_t i = 0; i < m_tag.size(); ++i) {
        if (m_tag[i] != Text)
            continue;
        const size_t offset = size_t(m_slot[i] >> kLengthBits);
        const size_t length = size_t(m_slot[i] & kMaxLength);
        m_slot[i] = (std::uint64_t(text.size()) << kLengthBits) | length;
        text.insert(text.end(), m_text.begin() + std::ptrdiff_t(offset), m_text.begin() + std::ptrdiff_t(offset + length));
    }
    m_text.swap(text);
    m_textGarbage = 0;
}

} // namespace k7::grid
