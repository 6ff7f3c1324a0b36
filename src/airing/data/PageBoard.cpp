/*
 * Keeps one page's module grid as a row-major vector of block numbers beside the list of blocks,
 * block n stored at index n - 1. reset sizes the grid and forgets every block; addStored and merge
 * append a block and paint its modules; cancelMerge and takeOff free the modules and leave a
 * default, dead block in that slot so later numbers do not shift; drop only moves an ad row
 * between blocks. Lookups go through block(), which hides dead slots.
 */
#include "airing/data/PageBoard.h"

#include <algorithm>

namespace k7::airing {

void PageBoard::reset(int rows, int cols)
{
    // Negative sizes clamp to 0, giving an empty grid where every moduleBlock is 0.
    m_rows = std::max(rows, 0);
    m_cols = std::max(cols, 0);
    m_modules.assign(static_cast<size_t>(m_rows) * static_cast<size_t>(m_cols), 0);
    m_blocks.clear();
}

int PageBoard::moduleBlock(int row, int col) const
{
    // Coordinates are 1-based; anything off the page reads as free, e.g. (0, 3) gives 0.
    if (row < 1 || row > m_rows || col < 1 || col > m_cols)
        return 0;
    return m_modules[static_cast<size_t>(row - 1) * static_cast<size_t>(m_cols) + static_cast<size_t>(col - 1)];
}

const PageBlock* PageBoard::block(int n) const
{
    // A default PageBlock has live false, so a cancelled or taken-off slot answers nullptr here
    // just like a number never given.
    if (n < 1 || n > blockCount() || !m_blocks[static_cast<size_t>(n - 1)].live)
        return nullptr;
    return &m_blocks[static_cast<size_t>(n - 1)];
}

int PageBoard::blockOfAd(int adRow) const
{
    for (int n = 1; n <= blockCount(); ++n)
        if (const PageBlock* b = block(n); b && b->adRow == adRow && adRow >= 0)
            return n;
    return 0;
}

void PageBoard::paint(const PageBlock& b, int n)
{
    // Cells outside the page are skipped, so a stored block partly off the grid paints only its
    // part; a later block overwrites an earlier one's numbers.
    for (int r = b.c1; r <= b.c3; ++r)
        for (int c = b.c2; c <= b.c4; ++c)
            if (r >= 1 && r <= m_rows && c >= 1 && c <= m_cols)
                m_modules[static_cast<size_t>(r - 1) * static_cast<size_t>(m_cols) + static_cast<size_t>(c - 1)] = n;
}

// Only modules that still record the block go free: an overlapping later
// block keeps its own.
void PageBoard::free(int n)
{
    std::replace(m_modules.begin(), m_modules.end(), n, 0);
}

int PageBoard::addStored(int c1, int c2, int c3, int c4, int adRow)
{
    m_blocks.push_back({c1, c2, c3, c4, adRow, true});
    // The number is the new size, so numbers rise from 1 after each reset and a dead slot is never
    // reused.
    const int n = blockCount();
    paint(m_blocks.back(), n);
    return n;
}

PageBoard::Merge PageBoard::merge(int top, int left, int bottom, int right, int* number)
{
    // A 0 end means an unset corner; corners are then ordered, e.g. merge(3, 2, 1, 4) becomes rows
    // 1..3, columns 2..4.
    if (top == 0 || left == 0 || bottom == 0 || right == 0)
        return Merge::Nothing;
    if (top > bottom)
        std::swap(top, bottom);
    if (left > right)
        std::swap(left, right);
    if (top < 1 || left < 1 || bottom > m_rows || right > m_cols)
        return Merge::Nothing;
    // One taken module anywhere in the rectangle refuses it all with Overlap; nothing is added.
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            if (moduleBlock(r, c) != 0)
                return Merge::Overlap;
    // adRow -1 makes it an empty block that drop can fill.
    const int n = addStored(top, left, bottom, right, -1);
    if (number)
        *number = n;
    return Merge::Made;
}

bool PageBoard::cancelMerge(int n)
{
    const PageBlock* b = block(n);
    // A block holding an ad is kept; takeOff is the way to remove it.
    if (!b || b->adRow >= 0)
        return false;
    free(n);
    m_blocks[static_cast<size_t>(n - 1)] = PageBlock{};
    return true;
}

bool PageBoard::drop(int adRow, int n)
{
    const PageBlock* target = block(n);
    if (!target || target->adRow >= 0 || adRow < 0)
        return false;
    // Moving an ad: its former block keeps its modules and becomes empty, e.g. ad 4 in block 2
    // dropped on block 5 leaves block 2 empty and block 5 holding ad 4.
    if (const int former = blockOfAd(adRow))
        m_blocks[static_cast<size_t>(former - 1)].adRow = -1;
    m_blocks[static_cast<size_t>(n - 1)].adRow = adRow;
    return true;
}

int PageBoard::takeOff(int n)
{
    const PageBlock* b = block(n);
    // An empty or dead block gives -1 and leaves the board unchanged.
    if (!b || b->adRow < 0)
        return -1;
    // Read before the slot is reset, since b points into m_blocks.
    const int adRow = b->adRow;
    free(n);
    m_blocks[static_cast<size_t>(n - 1)] = PageBlock{};
    return adRow;
}

} // namespace k7::airing
