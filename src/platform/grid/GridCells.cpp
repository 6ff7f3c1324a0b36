#include "platform/grid/GridCells.h"

#include "platform/database/Database.h"

#include <QHashFunctions>

#include <algorithm>
#include <cstring>

namespace k7::grid {

namespace {
constexpr std::uint64_t kLengthBits = 24;
constexpr std::uint64_t kMaxLength = (std::uint64_t(1) << kLengthBits) - 1;
// A pool starts in 64 KB blocks from the allocator, so a small grid stays
// small and a list read again reuses the memory of the last one; once it
// holds 2 MB of text it takes 2 MB blocks, mapped with huge pages.
constexpr unsigned kBlockBits = 20;
constexpr size_t kBlock = size_t(1) << kBlockBits;
constexpr size_t kSmallBlock = size_t(1) << 15;
// Texts looked up before a column's repeats are judged, and texts stored
// without a look-up when they were too few.
constexpr std::uint32_t kInternProbe = 1024;
constexpr std::uint32_t kInternPause = 16384;
} // namespace

std::uint64_t CellStore::store(const char16_t* text, size_t length)
{
    m_textSize += length;
    if (length > kBlock) {
        // A long text takes a block of its own; the next text opens another.
        m_blocks.emplace_back(text, text + length);
        return std::uint64_t(m_blocks.size() - 1) << kBlockBits;
    }
    // The first block grows as a vector does, up to a small block; the
    // others are filled to the room they were made with.
    const size_t limit = m_blocks.size() == 1 ? kSmallBlock : (m_blocks.empty() ? 0 : m_blocks.back().capacity());
    if (m_blocks.empty() || m_blocks.back().size() + length > limit) {
        const size_t room = m_blocks.empty() ? 64 : (m_textSize >= kBlock ? kBlock : kSmallBlock);
        m_blocks.emplace_back().reserve(room);
    }
    Block& block = m_blocks.back();
    const size_t position = block.size();
    block.insert(block.end(), text, text + length);
    return (std::uint64_t(m_blocks.size() - 1) << kBlockBits) | position;
}

std::uint64_t CellStore::intern(const char16_t* text, size_t length)
{
    if (length == 0 || length > 64)
        return store(text, length);
    // A column whose texts hardly repeat (names, telephone numbers) skips
    // the look-up for a while: hashing and comparing every text cost more
    // than the few copies it saved.
    if (m_internPause > 0) {
        --m_internPause;
        return store(text, length);
    }
    if (++m_internTries == kInternProbe) {
        if (m_internHits * 16 < m_internTries)
            m_internPause = kInternPause;
        m_internTries = m_internHits = 0;
    }
    std::uint64_t& recent = m_recent[qHash(QStringView(text, qsizetype(length))) % m_recent.size()];
    if (recent != 0) {
        // A shared text is counted as garbage once per cell overwritten: the
        // pool is then compacted a little early, never too late.
        const std::uint64_t slot = recent - 1;
        if (size_t(slot & kMaxLength) == length
            && std::memcmp(at(slot >> kLengthBits), text, length * sizeof(char16_t)) == 0) {
            ++m_internHits;
            return slot >> kLengthBits;
        }
    }
    const std::uint64_t offset = store(text, length);
    recent = ((offset << kLengthBits) | length) + 1;
    return offset;
}

const char16_t* CellStore::at(std::uint64_t offset) const
{
    return m_blocks[size_t(offset >> kBlockBits)].data() + size_t(offset & (kBlock - 1));
}

QVariant CellStore::get(size_t row) const
{
    if (row >= m_tag.size())
        return QVariant();
    const std::uint64_t s = m_slot[row];
    switch (m_tag[row]) {
    case Int: return QVariant(int(std::int64_t(s)));
    case LongLong: return QVariant(qlonglong(std::int64_t(s)));
    case ULongLong: return QVariant(qulonglong(s));
    case NullText: return QVariant(QMetaType::fromType<QString>());
    case Double: {
        double d;
        std::memcpy(&d, &s, sizeof d);
        return QVariant(d);
    }
    case Bool: return QVariant(s != 0);
    case Text: {
        return QVariant(QString(reinterpret_cast<const QChar*>(at(s >> kLengthBits)), qsizetype(s & kMaxLength)));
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
    case ULongLong: out = double(s); return true;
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
    // A NULL read as a typed value (PostgreSQL's numbers and dates) is empty,
    // as SQLite's untyped NULL is, never its type's zero.
    if (v.isNull() && v.typeId() != QMetaType::QString) {
        put(row, Null, 0);
        return;
    }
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
    case QMetaType::ULongLong: put(row, ULongLong, *static_cast<const qulonglong*>(p)); return;
    case QMetaType::Bool: put(row, Bool, *static_cast<const bool*>(p) ? 1 : 0); return;
    case QMetaType::QString: {
        const QString& text = *static_cast<const QString*>(p);
        if (!text.isNull())
            setText(row, text);
        else
            put(row, NullText, 0);
        return;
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
    const std::uint64_t offset = intern(text.utf16(), size_t(text.size()));
    put(row, Text, (offset << kLengthBits) | std::uint64_t(text.size()));
}

bool CellStore::setView(size_t row, const FieldView& v)
{
    if (row >= m_tag.size())
        return true;
    switch (v.kind) {
    case FieldView::NullText: put(row, NullText, 0); return true;
    case FieldView::Int: put(row, Int, v.bits); return true;
    case FieldView::LongLong: put(row, LongLong, v.bits); return true;
    case FieldView::ULongLong: put(row, ULongLong, v.bits); return true;
    case FieldView::Double: put(row, Double, v.bits); return true;
    case FieldView::Bool: put(row, Bool, v.bits ? 1 : 0); return true;
    case FieldView::Text: setText(row, v.text); return true;
    case FieldView::Decimal:
    case FieldView::Other: break;
    }
    return false;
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
    return QStringView(at(s >> kLengthBits), qsizetype(s & kMaxLength));
}

void CellStore::resize(size_t n)
{
    if (n < m_tag.size())
        erase(n, m_tag.size() - n);
    else
        insert(m_tag.size(), n - m_tag.size());
}

void CellStore::reserve(size_t n)
{
    m_tag.reserve(n);
    m_slot.reserve(n);
}

void CellStore::insert(size_t at, size_t count)
{
    at = std::min(at, m_tag.size());
    m_tag.insert(at, count, Null);
    m_slot.insert(at, count, 0);
}

void CellStore::erase(size_t at, size_t count)
{
    if (at >= m_tag.size())
        return;
    count = std::min(count, m_tag.size() - at);
    for (size_t i = at; i < at + count; ++i)
        if (m_tag[i] == Text)
            m_textGarbage += size_t(m_slot[i] & kMaxLength);
    m_tag.erase(at, count);
    m_slot.erase(at, count);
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
    PodArray<std::uint8_t> tag;
    PodArray<std::uint64_t> slot;
    tag.resize(perm.size());
    slot.resize(perm.size());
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
    m_blocks.clear();
    m_blocks.shrink_to_fit();
    m_textSize = 0;
    m_recent.fill(0);
    m_other.clear();
    m_textGarbage = 0;
    m_internTries = m_internHits = m_internPause = 0;
}

void CellStore::compactIfWasteful()
{
    // Overwritten texts stay in the pool until they outweigh the live ones.
    if (m_textGarbage < 4096 || m_textGarbage * 2 < m_textSize)
        return;
    std::vector<Block> blocks;
    blocks.swap(m_blocks);
    m_textSize = 0;
    m_textGarbage = 0;
    m_recent.fill(0);
    for (size_t i = 0; i < m_tag.size(); ++i) {
        if (m_tag[i] != Text)
            continue;
        const std::uint64_t offset = m_slot[i] >> kLengthBits;
        const size_t length = size_t(m_slot[i] & kMaxLength);
        const char16_t* text = blocks[size_t(offset >> kBlockBits)].data() + size_t(offset & (kBlock - 1));
        m_slot[i] = (intern(text, length) << kLengthBits) | length;
    }
}

} // namespace k7::grid
