#pragma once
// The blocks of one loaded page: which block covers each module, and which
// ad (by its row in the ad list) each block holds. Numbers start at 1 with
// every load and are never given twice before the next.
#include <vector>

namespace k7::airing {

struct PageBlock {
    int c1 = 0, c2 = 0, c3 = 0, c4 = 0;  // top row, left column, bottom row, right column
    int adRow = -1;                      // -1: an empty block
    bool live = false;                   // false once cancelled or taken off
};

class PageBoard {
public:
    enum class Merge { Nothing, Overlap, Made };

    // An empty page of rows × cols modules; forgets every block.
    void reset(int rows, int cols);
    int rows() const { return m_rows; }
    int cols() const { return m_cols; }

    // The number of the block covering module (row, col), counted from 1; 0 when free.
    int moduleBlock(int row, int col) const;
    // Block n, or nullptr when there never was one or it is gone.
    const PageBlock* block(int n) const;
    int blockCount() const { return static_cast<int>(m_blocks.size()); }
    // The block holding the ad of list row `adRow`, 0 when none.
    int blockOfAd(int adRow) const;

    // A stored block drawn at load; where it overlaps an earlier one, it
    // takes the shared modules. Its number.
    int addStored(int c1, int c2, int c3, int c4, int adRow);
    // An empty block over a free rectangle (corners in any order).
    // Nothing for a range with a 0 end or outside the page.
    Merge merge(int top, int left, int bottom, int right, int* number = nullptr);
    // Frees an empty block's modules; false for a block with an ad.
    bool cancelMerge(int n);
    // Puts the ad into empty block n; the ad's former block stays as an
    // empty block. False when n holds an ad or is gone.
    bool drop(int adRow, int n);
    // Frees the modules of block n and removes it; the row of the ad it
    // held, -1 when it held none (then nothing changes).
    int takeOff(int n);

private:
    void paint(const PageBlock& b, int n);
    void free(int n);
    int m_rows = 0, m_cols = 0;
    std::vector<int> m_modules;  // row-major, block numbers
    std::vector<PageBlock> m_blocks;  // block n at n - 1
};

} // namespace k7::airing
