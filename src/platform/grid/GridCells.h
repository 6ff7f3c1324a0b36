#pragma once
#include "platform/grid/BigMemory.h"
#include "platform/grid/PodArray.h"

#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <vector>

namespace k7 {
struct FieldView;
}

namespace k7::grid {

// The values of one grid column, compact: a type tag and eight bytes per
// cell, texts kept together in a UTF-16 pool. A million rows of a list
// cost a few bytes per cell instead of a variant and a string each. The
// pool grows by blocks that never move: growing one buffer copied every
// text again at each doubling and touched twice the memory.
class CellStore {
public:
    size_t size() const { return m_tag.size(); }
    QVariant get(size_t row) const;
    void set(size_t row, const QVariant& v);
    // Stores a text without a variant (a null view stores an empty text).
    void setText(size_t row, QStringView text);
    // Stores a value read from a cursor without a variant; false for a kind
    // it cannot take (Other, Decimal), which is then left to set().
    bool setView(size_t row, const FieldView& v);
    // A text cell's characters in the pool, valid until the next change;
    // a null view for any other cell.
    QStringView textView(size_t row) const;
    bool isText(size_t row) const { return m_tag[row] == Text; }
    // A number for sorting; false when the cell holds none.
    bool number(size_t row, double& out) const;

    void resize(size_t n);
    // Room for n rows without moving the tags and slots.
    void reserve(size_t n);
    size_t capacity() const { return std::min(m_tag.capacity(), m_slot.capacity()); }
    void insert(size_t at, size_t count);
    void erase(size_t at, size_t count);
    void move(size_t from, size_t to);
    // Row i of the result is row perm[i] of now.
    void permute(const std::vector<int>& perm);
    void clear();

private:
    // NullText: a null text variant (SQLite's NULL); ULongLong: a key read unsigned.
    enum Tag : std::uint8_t { Null, Int, LongLong, Double, Bool, Text, Other, NullText, ULongLong };
    void put(size_t row, Tag tag, std::uint64_t slot);
    // Copies a text into the pool; its offset (block << kBlockBits | position).
    std::uint64_t store(const char16_t* text, size_t length);
    // The offset of an equal text stored lately, else a new copy's: columns
    // of levels, owners and dates repeat a few texts down a whole list.
    std::uint64_t intern(const char16_t* text, size_t length);
    const char16_t* at(std::uint64_t offset) const;
    void compactIfWasteful();
    PodArray<std::uint8_t> m_tag;
    PodArray<std::uint64_t> m_slot;  // value bits, or text offset << 24 | length, or index into m_other
    // Blocks of up to 2^kBlockBits characters (a longer text has a block
    // of its own); only the last one takes new texts.
    using Block = std::vector<char16_t, BigAllocator<char16_t>>;
    std::vector<Block> m_blocks;
    size_t m_textSize = 0;  // characters in the blocks, live or not
    std::array<std::uint64_t, 64> m_recent{};  // by hash: offset << 24 | length, plus one; 0 for none
    std::uint32_t m_internTries = 0, m_internHits = 0, m_internPause = 0;
    std::vector<QVariant> m_other;
    size_t m_textGarbage = 0;
};

} // namespace k7::grid
