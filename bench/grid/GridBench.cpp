// Grid against a bare QTableView over a minimal table model, same data, same
// run: load 100 000 x 30, sort by a number column, then by a text column,
// scroll to the end. The bare model sorts the way the grid does: one typed
// key per row (a double for number columns, the text otherwise) and a
// stable sort of the row order, so the comparison is of the containers, not
// of the sort algorithm.
#include "../BenchStats.h"
#include "platform/grid/Grid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <numeric>

using k7::bench::median;

namespace {

// Each side gets 100 000 rows by 30 columns, 3 000 000 cells in all.
constexpr int Rows = 100000;
constexpr int Cols = 30;
// Column 2 is of NumberKind and column 4 of TextKind under kindOf.
constexpr int NumberColumn = 2;
constexpr int TextColumn = 4;
// Same cell size on both sides, so both paint the same number of cells.
constexpr int CellWidth = 100;
constexpr int CellHeight = 24;
using Table = std::vector<std::vector<QVariant>>;

// What a list reads from its query: texts, dates as "yyyymmdd" texts,
// amounts as doubles, keys as 64-bit integers.
enum Kind { TextKind, DateKind, NumberKind, KeyKind };
// The column kinds cycle every four columns: 0 text, 1 date, 2 number, 3 key, 4 text again.
Kind kindOf(int c)
{
    return Kind(c % 4);
}
// Number and key columns sort by a double key. Dates are yyyymmdd texts, so they sort as text,
// which gives the same order.
bool numeric(int c)
{
    return kindOf(c) == NumberKind || kindOf(c) == KeyKind;
}

// Holds its rows by value and answers only the display role.
class BareModel : public QAbstractTableModel {
public:
    // Copies the whole table inside a model reset, so the copy falls in the load lap.
    void load(const Table& t)
    {
        beginResetModel();
        m_rows = t;
        endResetModel();
    }
    const Table& rows() const { return m_rows; }
    // The model is flat: a valid parent has no children.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : Cols; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        return role == Qt::DisplayRole ? m_rows[size_t(i.row())][size_t(i.column())] : QVariant();
    }
    // Takes one key per row, stable-sorts a permutation of row numbers by those keys, then moves
    // the rows into the new order.
    void sort(int c, Qt::SortOrder order) override
    {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<int> perm(m_rows.size());
        std::iota(perm.begin(), perm.end(), 0);
        const bool asc = order == Qt::AscendingOrder;
        if (numeric(c)) {
            std::vector<double> keys(m_rows.size());
            for (size_t i = 0; i < m_rows.size(); ++i) {
                // An empty cell sorts as zero, as in the grid.
                const QVariant& v = m_rows[i][size_t(c)];
                bool ok = true;
                // An invalid cell gives 0. A value that does not convert gives minus infinity,
                // which places it first when ascending.
                const double d = v.isValid() ? v.toDouble(&ok) : 0.0;
                keys[i] = ok ? d : -std::numeric_limits<double>::infinity();
            }
            // The sort is stable, so rows with equal keys keep their present order. That is why
            // the text sort, after the number sort, leaves ties ordered by number. Descending
            // swaps the operands rather than reversing the result, so ties still keep their order.
            std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
                return asc ? keys[size_t(a)] < keys[size_t(b)] : keys[size_t(b)] < keys[size_t(a)];
            });
        } else {
            // QString's < compares UTF-16 code units, with no locale.
            std::vector<QString> keys(m_rows.size());
            for (size_t i = 0; i < m_rows.size(); ++i)
                keys[i] = m_rows[i][size_t(c)].toString();
            std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
                return asc ? keys[size_t(a)] < keys[size_t(b)] : keys[size_t(b)] < keys[size_t(a)];
            });
        }
        Table sorted;
        sorted.reserve(m_rows.size());
        // The rows are moved rather than copied; the emptied originals are dropped by the swap.
        for (int i : perm)
            sorted.push_back(std::move(m_rows[size_t(i)]));
        m_rows.swap(sorted);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

private:
    Table m_rows;
};

Table makeData()
{
    // A fixed seed gives identical data in every run.
    QRandomGenerator rng(7);
    Table t(Rows, std::vector<QVariant>(Cols));
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c) {
            QVariant& v = t[size_t(r)][size_t(c)];
            switch (kindOf(c)) {
            // The text is built from a random number below 100 000 and the column index, so a
            // column holds many repeated texts among its 100 000 rows.
            case TextKind: v = QStringLiteral("客户%1-%2").arg(rng.bounded(100000)).arg(c); break;
            // Dates run from 20240101 to 20240128.
            case DateKind: v = QString::number(20240101 + int(rng.bounded(28))); break;
            // Amounts are whole cents from 0 to 99 999.99.
            case NumberKind: v = double(rng.bounded(10000000)) / 100.0; break;
            case KeyKind: v = qlonglong(rng.bounded(1000000)); break;
            }
            // Some empty cells, as lists have.
            if (rng.bounded(50) == 0)
                v = QVariant();
        }
    return t;
}

// Processes pending events, then repaints the viewport at once, so each lap includes painting.
void settle(QAbstractItemView* v)
{
    QApplication::processEvents();
    v->viewport()->repaint();
}

struct Times {
    double load = 0, sortNumber = 0, sortText = 0, scroll = 0;
    double total() const { return load + sortNumber + sortText + scroll; }
};

// Returns the time since the last restart and restarts the clock, so consecutive phases chain
// without gaps.
double lap(QElapsedTimer& clock)
{
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    return ms;
}

// What each side ends with: per row, a hash of every cell's type and value
// (kept small, so the check does not litter the heap the next round uses),
// and the two sort columns in full.
struct Result {
    std::vector<size_t> rowHash;
    std::vector<double> number;
    std::vector<QString> text;
};
// Each run overwrites its side's result; sameResult compares the pair from the same round.
Result g_bareResult, g_gridResult;

// The type id is mixed in first, so an invalid cell hashes differently from any value. Types other
// than text, double and 64-bit integer contribute only their type.
size_t cellHash(const QVariant& v, size_t seed)
{
    seed = qHashMulti(seed, v.typeId());
    switch (v.typeId()) {
    case QMetaType::QString: return qHash(v.toString(), seed);
    case QMetaType::Double: return qHash(v.toDouble(), seed);
    case QMetaType::LongLong: return qHash(v.toLongLong(), seed);
    default: return seed;
    }
}

// get(r, c) reads a cell from one side's final state.
template<class Get>
Result collect(int rows, Get get)
{
    Result out;
    for (int r = 0; r < rows; ++r) {
        size_t h = 0;
        for (int c = 0; c < Cols; ++c)
            h = cellHash(get(r, c), h);
        out.rowHash.push_back(h);
        out.number.push_back(get(r, NumberColumn).toDouble());
        out.text.push_back(get(r, TextColumn).toString());
    }
    return out;
}

// The view is built, sized and shown before the clock starts, so only loading, sorting, scrolling
// and their painting are timed.
Times runBare(const Table& data)
{
    Times t;
    QTableView view;
    view.resize(1200, 800);
    view.horizontalHeader()->setDefaultSectionSize(CellWidth);
    view.verticalHeader()->setDefaultSectionSize(CellHeight);
    view.show();
    BareModel model;
    view.setModel(&model);
    QElapsedTimer clock;
    clock.start();
    model.load(data);
    settle(&view);
    t.load = lap(clock);
    view.sortByColumn(NumberColumn, Qt::AscendingOrder);
    settle(&view);
    t.sortNumber = lap(clock);
    view.sortByColumn(TextColumn, Qt::DescendingOrder);
    settle(&view);
    t.sortText = lap(clock);
    view.scrollToBottom();
    settle(&view);
    t.scroll = lap(clock);
    // The result is read straight from the model's rows after the scroll.
    g_bareResult = collect(model.rowCount(), [&](int r, int c) { return model.rows()[size_t(r)][size_t(c)]; });
    return t;
}

// The column kinds mirror the data: dates and numbers get display formats, numbers and keys are
// right-aligned. The check reads values, not display text, so formats do not affect it.
Times runGrid(const Table& data)
{
    using namespace k7::grid;
    Times t;
    Grid grid;
    grid.resize(1200, 800);
    std::vector<Column> cols;
    for (int c = 0; c < Cols; ++c) {
        Column col{.key = QStringLiteral("C%1").arg(c), .headers = {QStringLiteral("列%1").arg(c)}, .width = CellWidth};
        switch (kindOf(c)) {
        case DateKind:
            col.type = DataType::Date;
            col.format = QStringLiteral("####-##-##");
            break;
        case NumberKind:
            col.type = DataType::Number;
            col.format = QStringLiteral("#,##0.00");
            col.alignment = Qt::AlignRight | Qt::AlignVCenter;
            break;
        case KeyKind:
            col.type = DataType::Integer;
            col.alignment = Qt::AlignRight | Qt::AlignVCenter;
            break;
        case TextKind: break;
        }
        cols.push_back(col);
    }
    grid.setColumns(cols);
    grid.setDefaultRowHeight(CellHeight);
    grid.show();
    QElapsedTimer clock;
    clock.start();
    {
        // The block's scope closes before settle, so whatever its end sets off falls inside the
        // load lap.
        Grid::UpdateBlock block(&grid);
        grid.setRowCount(Rows);
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c)
                grid.setValue(r, c, data[size_t(r)][size_t(c)]);
    }
    settle(grid.view());
    t.load = lap(clock);
    grid.sortByColumn(NumberColumn, Qt::AscendingOrder);
    settle(grid.view());
    t.sortNumber = lap(clock);
    grid.sortByColumn(TextColumn, Qt::DescendingOrder);
    settle(grid.view());
    t.sortText = lap(clock);
    grid.view()->scrollToBottom();
    settle(grid.view());
    t.scroll = lap(clock);
    // The result is read through grid.value, the same values the cells were set to.
    g_gridResult = collect(grid.rowCount(), [&](int r, int c) { return grid.value(r, c); });
    return t;
}

// Same rows in the same order, every cell of the same type and value, and
// sorted: by the text column descending, ties by the number column.
bool sameResult()
{
    const Result& a = g_bareResult;
    const Result& b = g_gridResult;
    if (a.rowHash.size() != size_t(Rows) || b.rowHash.size() != size_t(Rows))
        return false;
    for (size_t r = 0; r < size_t(Rows); ++r)
        if (a.rowHash[r] != b.rowHash[r] || a.number[r] != b.number[r] || a.text[r] != b.text[r]) {
            std::fprintf(stderr, "row %zu differs: %s / %s\n", r, qPrintable(a.text[r]), qPrintable(b.text[r]));
            return false;
        }
    // After the number sort and then the stable text sort, text must be descending, with ties in
    // ascending number. For example, two rows with the same text and numbers 5 and 3 must come out
    // as 3, then 5.
    for (size_t r = 1; r < size_t(Rows); ++r)
        if (b.text[r - 1] < b.text[r] || (b.text[r - 1] == b.text[r] && b.number[r - 1] > b.number[r]))
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // A platform set from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A non-numeric or zero first argument gives one round.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    // The data is built once and copied into each side in every round.
    const Table data = makeData();
    std::vector<Times> bare, grid;
    std::vector<double> ratios, loadRatios, sortRatios;
    for (int i = 0; i < rounds; ++i) {
        // Alternate which side runs first, so neither gets a warmer cache.
        Times b, g;
        // Even rounds run bare first, odd rounds run the grid first.
        if (i % 2 == 0) {
            b = runBare(data);
            g = runGrid(data);
        } else {
            g = runGrid(data);
            b = runBare(data);
        }
        // Every round is checked; one mismatch ends the program with status 1.
        if (!sameResult()) {
            std::fprintf(stderr, "round %d: the grid's rows differ from the bare model's\n", i + 1);
            return 1;
        }
        bare.push_back(b);
        grid.push_back(g);
        // A ratio above 1 means the grid took longer than the bare view in that round.
        ratios.push_back(g.total() / b.total());
        loadRatios.push_back(g.load / b.load);
        sortRatios.push_back((g.sortNumber + g.sortText) / (b.sortNumber + b.sortText));
        std::printf("round %d (%s first): bare %.1f ms, Grid %.1f ms, ratio %.2f\n", i + 1, i % 2 ? "Grid" : "bare",
                    b.total(), g.total(), ratios.back());
    }
    // The pointer to member chooses which phase to take the median of.
    const auto med = [](const std::vector<Times>& v, double Times::*f) {
        std::vector<double> x;
        for (const Times& t : v)
            x.push_back(t.*f);
        return median(x);
    };
    // This is the median of the totals, which need not equal the sum of the phase medians.
    const auto medTotal = [](const std::vector<Times>& v) {
        std::vector<double> x;
        for (const Times& t : v)
            x.push_back(t.total());
        return median(x);
    };
    std::printf("%d rows x %d columns, medians of %d paired rounds; every cell checked equal\n", Rows, Cols, rounds);
    std::printf("%-8s %9s %9s %9s %9s %9s\n", "", "load", "sort num", "sort text", "scroll", "total ms");
    std::printf("%-8s %9.1f %9.1f %9.1f %9.1f %9.1f\n", "bare", med(bare, &Times::load), med(bare, &Times::sortNumber),
                med(bare, &Times::sortText), med(bare, &Times::scroll), medTotal(bare));
    std::printf("%-8s %9.1f %9.1f %9.1f %9.1f %9.1f\n", "Grid", med(grid, &Times::load), med(grid, &Times::sortNumber),
                med(grid, &Times::sortText), med(grid, &Times::scroll), medTotal(grid));
    std::printf("median of paired ratios: load %.2f, sorts %.2f, total %.2f\n", median(loadRatios), median(sortRatios),
                median(ratios));
    return 0;
}
