// Grid against a bare QTableView over a minimal table model, same data, same
// run: load 100 000 x 30, sort by a column, scroll to the end.
#include "platform/grid/Grid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTableView>
#include <cstdio>

namespace {

constexpr int Rows = 100000;
constexpr int Cols = 30;
constexpr int SortColumn = 2;  // a number column
// Same cell size on both sides, so both paint the same number of cells.
constexpr int CellWidth = 100;
constexpr int CellHeight = 24;
using Table = std::vector<std::vector<QVariant>>;

class BareModel : public QAbstractTableModel {
public:
    void load(const Table& t)
    {
        beginResetModel();
        m_rows = t;
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : Cols; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        return role == Qt::DisplayRole ? m_rows[size_t(i.row())][size_t(i.column())] : QVariant();
    }
    void sort(int c, Qt::SortOrder order) override
    {
        emit layoutAboutToBeChanged();
        std::stable_sort(m_rows.begin(), m_rows.end(), [c, order](const auto& a, const auto& b) {
            const auto r = QVariant::compare(a[size_t(c)], b[size_t(c)]);
            return order == Qt::AscendingOrder ? r == QPartialOrdering::Less : r == QPartialOrdering::Greater;
        });
        emit layoutChanged();
    }

private:
    Table m_rows;
};

Table makeData()
{
    QRandomGenerator rng(7);
    Table t(Rows, std::vector<QVariant>(Cols));
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c) {
            switch (c % 3) {
            case 0:
                t[size_t(r)][size_t(c)] = QStringLiteral("客户%1-%2").arg(rng.bounded(100000)).arg(c);
                break;
            case 1:
                t[size_t(r)][size_t(c)] = QString::number(20240101 + int(rng.bounded(28)));
                break;
            default:
                t[size_t(r)][size_t(c)] = double(rng.bounded(10000000)) / 100.0;
            }
        }
    return t;
}

void settle(QAbstractItemView* v)
{
    QApplication::processEvents();
    v->viewport()->repaint();
}

struct Times {
    double load = 0, sort = 0, scroll = 0;
    double total() const { return load + sort + scroll; }
};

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
    t.load = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    view.sortByColumn(SortColumn, Qt::AscendingOrder);
    settle(&view);
    t.sort = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    view.scrollToBottom();
    settle(&view);
    t.scroll = double(clock.nsecsElapsed()) / 1e6;
    return t;
}

Times runGrid(const Table& data)
{
    using namespace k7::grid;
    Times t;
    Grid grid;
    grid.resize(1200, 800);
    std::vector<Column> cols;
    for (int c = 0; c < Cols; ++c) {
        Column col{.key = QStringLiteral("C%1").arg(c), .headers = {QStringLiteral("列%1").arg(c)}, .width = CellWidth};
        if (c % 3 == 1) {
            col.type = DataType::Date;
            col.format = QStringLiteral("####-##-##");
        } else if (c % 3 == 2) {
            col.type = DataType::Number;
            col.format = QStringLiteral("#,##0.00");
            col.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
        cols.push_back(col);
    }
    grid.setColumns(cols);
    grid.setDefaultRowHeight(CellHeight);
    grid.show();
    QElapsedTimer clock;
    clock.start();
    {
        Grid::UpdateBlock block(&grid);
        grid.setRowCount(Rows);
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c)
                grid.setValue(r, c, data[size_t(r)][size_t(c)]);
    }
    settle(grid.view());
    t.load = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    grid.sortByColumn(SortColumn, Qt::AscendingOrder);
    settle(grid.view());
    t.sort = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    grid.view()->scrollToBottom();
    settle(grid.view());
    t.scroll = double(clock.nsecsElapsed()) / 1e6;
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const Table data = makeData();
    // Best of a few rounds each, alternating so neither side gets a warmer cache.
    Times bare, grid;
    for (int i = 0; i < rounds; ++i) {
        const Times b = runBare(data);
        const Times g = runGrid(data);
        if (i == 0 || b.total() < bare.total())
            bare = b;
        if (i == 0 || g.total() < grid.total())
            grid = g;
    }
    std::printf("%d rows x %d columns, best of %d\n", Rows, Cols, rounds);
    std::printf("%-8s %10s %10s %10s %10s\n", "", "load ms", "sort ms", "scroll ms", "total ms");
    std::printf("%-8s %10.1f %10.1f %10.1f %10.1f\n", "bare", bare.load, bare.sort, bare.scroll, bare.total());
    std::printf("%-8s %10.1f %10.1f %10.1f %10.1f\n", "Grid", grid.load, grid.sort, grid.scroll, grid.total());
    std::printf("ratio    %10.2f %10.2f %10.2f %10.2f\n", grid.load / bare.load, grid.sort / bare.sort,
                grid.scroll / bare.scroll, grid.total() / bare.total());
    return 0;
}
