// The spot grid of an order against a bare QTableView over a minimal table
// model holding the same cells: 300 lines x 92 days with spots on every open
// day. Each side builds its grid from the order, shows and paints it, then
// takes one typed count and brings the order's totals up to date, painted.
// The bare side is handed the open/closed state of every cell ready made;
// the spot grid works it out from masks, deadlines and purchase locks.
#include "../BenchStats.h"
#include "schedule/SpotGrid.h"
#include "schedule/data/OrderSchedule.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <cstdio>

using namespace k7;
using namespace k7::schedule;

using k7::bench::median;

namespace {

constexpr int Lines = 300;
const QDate First(2026, 10, 1), Last(2026, 12, 31);  // 92 days
// The line being edited sits in the middle of the 300 lines.
constexpr int EditRow = 150;
// The pixel size of each cell, applied to both views by shape so that both paint the same number
// of cells.
constexpr int CellWidth = 22, CellHeight = 20;

// Builds an order of Lines lines over First..Last with commission and tax percents, a deadline for
// TV2 and a purchase lock for vendor 7, then puts spots on every cell the sheet reports as open.
orders::OrderDocument makeOrder()
{
    orders::OrderDocument doc;
    doc.header.startDate = First.toString("yyyyMMdd");
    doc.header.endDate = Last.toString("yyyyMMdd");
    doc.header.adCommPercent = Money::fromString("10");
    doc.header.agencyCommPercent = Money::fromString("5");
    doc.header.taxPercent = Money::fromString("6");
    doc.header.taxAd = true;
    doc.mediaDeadlines["TV2"] = "20261005";
    doc.purchaseLocks.push_back({7, "202611", 1});
    const QString masks[] = {"一二三四五六日", "一.三.五..", "一二三四五..", ".....六日"};
    for (int i = 0; i < Lines; ++i) {
        orders::OrderLine l;
        // Every third line is on TV2, which has the deadline, and every fifth line belongs to
        // vendor 7, which has the lock, so closed cells come from several causes.
        l.mediaId = i % 3 == 0 ? "TV2" : "TV1";
        l.vendorId = i % 5 == 0 ? 7 : 8;
        l.dayOfWeek = masks[i % 4];
        l.priceNet = Money::fromString(QString::number(100 + i) + ".25");
        l.grps = Money::fromString("1.5");
        if (i % 10 == 0)
            l.packageId = "PK";  // a header every ten lines, its items below
        l.packageItem = i % 10;
        // Lines with i % 10 of 1 to 3 also join "PK", so in each ten lines the first four carry
        // the package and the other six do not, while packageItem is i % 10 on all of them.
        if (i % 10 != 0 && i % 10 < 4)
            l.packageId = "PK";
        doc.lines.push_back(l);
    }
    // Spots on every open day, as an order scheduled in full.
    SpotSheet sheet;
    // The sheet is loaded from the order before any spots are set, only to learn which cells are
    // open.
    loadSheet(sheet, doc, 0, false);
    for (int r = 0; r < Lines; ++r) {
        std::map<QString, qint64> spots;
        for (int d = 0; d < sheet.dayCount(); ++d)
            if (sheet.isOpen(r, d))
                spots[sheet.date(d).toString("yyyyMMdd")] = 1 + (r + d) % 3;
        doc.lines[size_t(r)].spots = spots;
    }
    return doc;
}

// The cells as a plain grid would hold them: a count and a colour each.
struct Cells {
    int days = 0;
    // Both vectors are flat and row-major: the cell of line r, day d is at r * days + d.
    std::vector<int> counts;            // Lines x days
    std::vector<unsigned char> open;    // Lines x days
    QStringList headers;
};

// Works out the open flags once from a loaded SpotSheet and zeroes the counts; BareModel fills the
// counts from the order later. Header 0 belongs to the totals column.
Cells cellsOf(const orders::OrderDocument& doc)
{
    SpotSheet sheet;
    loadSheet(sheet, doc, 0, false);
    Cells c;
    c.days = sheet.dayCount();
    c.headers << "星期\n合计";
    for (int d = 0; d < c.days; ++d)
        c.headers << QString("一二三四五六日").at(sheet.date(d).dayOfWeek() - 1) + QString("\n%1").arg(sheet.date(d).day());
    for (int r = 0; r < Lines; ++r)
        for (int d = 0; d < c.days; ++d) {
            c.open.push_back(sheet.isOpen(r, d));
            c.counts.push_back(0);
        }
    return c;
}

// Keeps its own copy of Cells plus per-row totals; column 0 shows the total and column d + 1 shows
// day d.
class BareModel : public QAbstractTableModel {
public:
    BareModel(const Cells& given, const orders::OrderDocument& doc) : m_cells(given)
    {
        // Same work as the spot grid's load: the spots per date into cells.
        for (int r = 0; r < Lines; ++r)
            for (const auto& [date, n] : doc.lines[size_t(r)].spots) {
                const int d = int(First.daysTo(QDate::fromString(date, "yyyyMMdd")));
                // Dates outside First..Last are ignored, so they never index past the row.
                if (d >= 0 && d < m_cells.days)
                    m_cells.counts[size_t(r * m_cells.days + d)] = n;
            }
        // The totals vector is sized before sumRow runs, because sumRow writes into it by index.
        m_totals.assign(Lines, 0);
        for (int r = 0; r < Lines; ++r)
            sumRow(r);
    }
    // A flat table: any valid parent has no children.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : Lines; }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : m_cells.days + 1; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        const int n = i.column() == 0 ? m_totals[size_t(i.row())] : count(i.row(), i.column() - 1);
        if (role == Qt::DisplayRole)
            return n ? QVariant(QString::number(n)) : QVariant();
        if (role == Qt::BackgroundRole && i.column() > 0)
            return m_cells.open[size_t(i.row() * m_cells.days + i.column() - 1)] ? QColor(255, 255, 192)
                                                                                   : QColor(Qt::white);
        return QVariant();
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        // Only horizontal display headers are given; section s indexes the header list, whose
        // entry 0 is the totals column.
        return o == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(m_cells.headers[s]) : QVariant();
    }
    bool setData(const QModelIndex& i, const QVariant& v, int role) override
    {
        if (role != Qt::EditRole)
            return false;
        // The column is shifted by one to a day index, then the row total is recomputed and the
        // whole row, total column included, is reported changed so the view repaints the total as
        // well.
        m_cells.counts[size_t(i.row() * m_cells.days + i.column() - 1)] = v.toInt();
        sumRow(i.row());
        emit dataChanged(index(i.row(), 0), index(i.row(), m_cells.days));
        return true;
    }
    int count(int r, int d) const { return m_cells.counts[size_t(r * m_cells.days + d)]; }
    int total(int r) const { return m_totals[size_t(r)]; }

private:
    // Sums the row's day counts into m_totals.
    void sumRow(int r)
    {
        int t = 0;
        for (int d = 0; d < m_cells.days; ++d)
            t += count(r, d);
        m_totals[size_t(r)] = t;
    }
    Cells m_cells;
    std::vector<int> m_totals;
};

// Hides the row header, fixes the cell sizes and uses the same window size on both sides, so each
// side paints the same area.
void shape(QTableView* v)
{
    v->verticalHeader()->hide();
    v->verticalHeader()->setDefaultSectionSize(CellHeight);
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->horizontalHeader()->setDefaultSectionSize(CellWidth);
    v->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->horizontalHeader()->setMinimumSectionSize(CellWidth);
    v->resize(1600, 900);
}

// Processes pending events, then forces a synchronous repaint of the cells and the header, so the
// build time includes one full paint.
void paint(QTableView* v)
{
    QApplication::processEvents();
    v->viewport()->repaint();
    v->horizontalHeader()->viewport()->repaint();
}

// Returns the milliseconds since the last start or restart and restarts the clock, so successive
// laps time consecutive phases.
double lap(QElapsedTimer& clock)
{
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    return ms;
}

// build covers construction and the first paint; edit covers the typed count through its repaint,
// so it contains update. The vectors hold the results both sides must agree on.
struct Run {
    double build = 0, edit = 0, update = 0;  // update: the count and the totals, before painting
    OrderTotals totals;
    std::vector<int> rowTotals;  // to check both sides end equal
    std::vector<int> editRow;
};

Run runSpotGrid(const orders::OrderDocument& source)
{
    Run out;
    // Works on a copy because the slot below writes the edit and the totals back into doc.
    orders::OrderDocument doc = source;
    QElapsedTimer clock;
    clock.start();
    SpotGrid grid;
    shape(grid.view());
    grid.resize(1600, 900);
    grid.model()->beginLoad();
    loadSheet(grid.sheet(), doc, 0, false);
    grid.model()->endLoad();
    grid.view()->setColumnWidth(0, CellWidth);
    // Sender and receiver live on this thread, so the connection is direct; by the time setData
    // returns, the rows and header totals in doc are already updated.
    QObject::connect(&grid, &SpotGrid::spotsChanged, [&](const SpotChange& c) {
        storeRows(grid.sheet(), doc, c);
        applyTotals(doc);
    });
    grid.show();
    paint(grid.view());
    out.build = lap(clock);
    // One count typed into an open cell of the middle line.
    int day = 0;
    // Scans to the first open day of the edited line; the loop assumes such a day exists.
    while (!grid.sheet().isOpen(EditRow, day))
        ++day;
    grid.model()->setData(grid.model()->index(EditRow, SpotModel::dayColumn(day)), "7");
    // Read without restarting the clock, so update is measured from the end of the build, and the
    // lap below gives edit including it.
    out.update = double(clock.nsecsElapsed()) / 1e6;
    QApplication::processEvents();  // the view repaints what changed
    out.edit = lap(clock);
    out.totals = {doc.header.spots, doc.header.grps, doc.header.cost, doc.header.costNet};
    for (int r = 0; r < Lines; ++r)
        out.rowTotals.push_back(grid.sheet().total(r));
    for (int d = 0; d < grid.sheet().dayCount(); ++d)
        out.editRow.push_back(grid.model()->index(EditRow, d + 1).data().toInt());
    return out;
}

Run runBare(const orders::OrderDocument& source, const Cells& cells)
{
    Run out;
    orders::OrderDocument doc = source;
    QElapsedTimer clock;
    clock.start();
    QTableView view;
    // BareModel copies cells and fills counts and totals from the order in its constructor, which
    // is inside the timed build.
    BareModel model(cells, doc);
    view.setModel(&model);
    shape(&view);
    view.show();
    paint(&view);
    out.build = lap(clock);
    int day = 0;
    // Finds the same first open day, from the ready-made flags rather than from a sheet.
    while (!cells.open[size_t(EditRow * cells.days + day)])
        ++day;
    model.setData(model.index(EditRow, day + 1), 7, Qt::EditRole);
    // The same totals, from the bare cells.
    TotalsInput in = totalsInputOf(doc);
    for (int r = 0; r < Lines; ++r)
        in.lines[size_t(r)].spots = model.total(r);
    const OrderTotals t = computeTotals(in);
    out.update = double(clock.nsecsElapsed()) / 1e6;
    QApplication::processEvents();
    out.edit = lap(clock);
    out.totals = t;
    for (int r = 0; r < Lines; ++r)
        out.rowTotals.push_back(model.total(r));
    for (int d = 0; d < cells.days; ++d)
        out.editRow.push_back(model.count(EditRow, d));
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The number of rounds comes from the first argument, at least 1, defaulting to 9.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    const orders::OrderDocument doc = makeOrder();
    // The cells are computed once, outside any timing, so the bare side never pays for working out
    // the open state.
    const Cells cells = cellsOf(doc);
    std::vector<double> buildRatios, editRatios, spotEdit, bareEdit, spotBuild, bareBuild, spotUpdate, bareUpdate;
    for (int i = 0; i < rounds; ++i) {
        Run s, b;
        // Odd rounds run the spot grid first and even rounds run the bare side first.
        if (i % 2) {
            s = runSpotGrid(doc);
            b = runBare(doc, cells);
        } else {
            b = runBare(doc, cells);
            s = runSpotGrid(doc);
        }
        // Row totals, the edited line and spots, cost and grps must match exactly between sides;
        // costNet is not compared.
        if (s.rowTotals != b.rowTotals || s.editRow != b.editRow || s.totals.spots != b.totals.spots
            || s.totals.cost != b.totals.cost || s.totals.grps != b.totals.grps) {
            std::fprintf(stderr, "round %d: the two sides differ\n", i + 1);
            return 1;
        }
        // This ratio adds the edit to the build on each side; above 1 means the spot grid was
        // slower.
        buildRatios.push_back((s.build + s.edit) / (b.build + b.edit));
        editRatios.push_back(s.edit / b.edit);
        spotEdit.push_back(s.edit);
        bareEdit.push_back(b.edit);
        spotUpdate.push_back(s.update);
        bareUpdate.push_back(b.update);
        spotBuild.push_back(s.build);
        bareBuild.push_back(b.build);
        std::printf("round %d (%s first): bare build %.1f edit %.2f ms, spot grid build %.1f edit %.2f ms\n", i + 1,
                    i % 2 ? "spot grid" : "bare", b.build, b.edit, s.build, s.edit);
    }
    std::printf("%d lines x %d days, %d paired rounds; both sides' row totals, edited row and order totals checked "
                "equal every round\n",
                Lines, cells.days, rounds);
    std::printf("medians: bare build %.1f ms, edit %.2f ms (update %.2f); spot grid build %.1f ms, edit %.2f ms "
                "(update %.2f)\n",
                median(bareBuild), median(bareEdit), median(bareUpdate), median(spotBuild), median(spotEdit),
                median(spotUpdate));
    std::printf("median of paired ratios spot grid / bare: build+paint+edit %.2f, edit %.2f\n", median(buildRatios),
                median(editRatios));
    return 0;
}
