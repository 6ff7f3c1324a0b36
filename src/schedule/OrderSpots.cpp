/*
 * Attaches a spot grid to an order editor window and keeps it in step with the order's document.
 * The constructor builds and places the grid, sets the stored totals aside, loads the sheet, and
 * then wires the window's signals. Spot edits are written back into the document and the totals
 * are recomputed. Line edits, line reloads, media-type changes, saves and period changes update or
 * rebuild the sheet. The spot grid's current row, top row and left-edge moves drive the line grid.
 * The two picker actions open a modal picker, add the chosen lines to the document and have the
 * window reload its lines. plugIntoOrderWindows installs the editor hooks through which each
 * window gets its totals and its OrderSpots.
 */
#include "schedule/OrderSpots.h"
#include "orders/OrderEditor.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridEditors.h"
#include "rates/PricedLineGrid.h"
#include "schedule/Pickers.h"
#include "schedule/SpotGrid.h"
#include "schedule/WeekdayEdit.h"
#include "platform/session/Session.h"

#include <QHeaderView>
#include <QTableView>

namespace k7::schedule {

// The window is the QObject parent, so this object is a direct child of the window, which is how
// of() finds it later.
OrderSpots::OrderSpots(orders::OrderEditor& window) : QObject(&window), m_window(window), m_grid(new SpotGrid)
{
    // of() looks this name up, so the two must match.
    setObjectName(QStringLiteral("orderSpots"));
    m_grid->setObjectName(QStringLiteral("vsgSpot"));
    // Named apart from the line grid beside it, which a reader would
    // otherwise announce by the same page title.
    m_grid->view()->setAccessibleName(QStringLiteral("每日档次"));
    // The grid is handed to the window here, before its header height and row height are taken
    // from the line grid below.
    m_window.setSpotPane(m_grid);
    // Rows stand level with the line grid's.
    m_grid->view()->verticalHeader()->setDefaultSectionSize(
        m_window.lineGrid()->grid()->view()->verticalHeader()->defaultSectionSize());
    // The order as loaded: a total made of a value that cannot be read
    // stays as stored while what it is made of is the same.
    keepStoredTotals(m_window.document());
    // The sheet is loaded only after the stored totals are kept, so the first load sees the order
    // as it was read.
    reload();

    // Each spot edit is stored into the document. The window is marked changed only when storeRows
    // reports a change, but the totals are recomputed and shown either way.
    connect(m_grid, &SpotGrid::spotsChanged, this, [this](const SpotChange& change) {
        orders::OrderDocument& doc = m_window.document();
        if (storeRows(m_grid->sheet(), doc, change))
            m_window.markSpotsChanged();
        applyTotals(doc);
        m_window.showTotals();
    });
    rates::PricedLineGrid* lines = m_window.lineGrid();
    connect(lines, &rates::PricedLineGrid::cellEdited, this, &OrderSpots::lineEdited);
    connect(&m_window, &orders::OrderEditor::linesReloaded, this, &OrderSpots::reload);
    connect(&m_window, &orders::OrderEditor::mediaTypeChanged, this, &OrderSpots::reload);
    // After a save, the saved order becomes what keepStoredTotals compares against, and then the
    // sheet is rebuilt.
    connect(&m_window, &orders::OrderEditor::saved, this, [this] {
        keepStoredTotals(m_window.document());
        reload();
    });
    // The sheet is rebuilt first, and then the totals are recomputed and shown for the new period.
    connect(&m_window, &orders::OrderEditor::periodChanged, this, [this] {
        reload();
        applyTotals(m_window.document());
        m_window.showTotals();
    });
    connect(&m_window, &orders::OrderEditor::addRatecardLinesRequested, this, &OrderSpots::addRatecardLines);
    connect(&m_window, &orders::OrderEditor::addPackageRequested, this, &OrderSpots::addPackage);
    // The line grid follows the spot grid's row and scrolling.
    connect(m_grid, &SpotGrid::currentRowChanged, this, [lines](int row) {
        // A row of -1 is ignored. The line grid keeps its column but never goes to column 0; for
        // example, a current column of 0 becomes 1.
        if (row >= 0)
            lines->grid()->setCurrentCell(row, std::max(lines->grid()->currentColumn(), 1));
    });
    connect(m_grid, &SpotGrid::topRowChanged, this, [lines](int row) {
        if (row >= 0)
            lines->grid()->setTopRow(row);
    });
    // Moving left past the first day puts focus on the line grid's last visible column, on its
    // current row or on row 0 when it has none.
    connect(m_grid, &SpotGrid::leftFromFirstDay, this, [lines] {
        grid::Grid* g = lines->grid();
        const QList<int> cols = g->visibleColumns();
        if (!cols.isEmpty())
            g->setCurrentCell(std::max(g->currentRow(), 0), cols.last());
        g->setFocus();
    });
}

// This searches only the window's direct children, by the name set in the constructor. It returns
// nullptr when no schedule was attached.
OrderSpots* OrderSpots::of(const orders::OrderEditor& window)
{
    return window.findChild<OrderSpots*>(QStringLiteral("orderSpots"), Qt::FindDirectChildrenOnly);
}

void OrderSpots::levelHeaders()
{
    // The spot header takes the line grid's height (its two header rows hold
    // the two-line day captions), so each line's spots stand level with it.
    m_grid->view()->horizontalHeader()->setFixedHeight(
        m_window.lineGrid()->grid()->view()->horizontalHeader()->sizeHint().height());
}

// beginLoad and endLoad bracket the whole rebuild. The headers are levelled afterwards, from the
// line grid's header as it now stands.
void OrderSpots::reload()
{
    const orders::OrderDocument& doc = m_window.document();
    m_grid->setMessageTitle(m_window.windowTitle());
    m_grid->model()->beginLoad();
    loadSheet(m_grid->sheet(), doc, m_window.editContext().flowDaypart, m_window.readOnly());
    m_grid->model()->endLoad();
    levelHeaders();
}

// A row outside the order's lines is ignored. If the model has fewer rows, it is grown to row + 1;
// for example, with 3 rows and row 5, 3 rows are inserted at 3. Only a Dayofweek edit goes through
// acceptWeekdayMask. The mask it keeps is written to the document and to the line grid cell only
// when it differs. The model line is refreshed from the document line for every key.
void OrderSpots::lineEdited(int row, const QString& key)
{
    orders::OrderDocument& doc = m_window.document();
    SpotModel* model = m_grid->model();
    if (row < 0 || row >= static_cast<int>(doc.lines.size()))
        return;
    if (row >= model->rowCount())
        model->insertLines(model->rowCount(), row + 1 - model->rowCount());
    orders::OrderLine& line = doc.lines[size_t(row)];
    if (key.compare(QLatin1String("Dayofweek"), Qt::CaseInsensitive) == 0) {
        auto editors = m_window.lineGrid()->findChildren<grid::WeekdayMaskEditor*>();
        const QString kept = acceptWeekdayMask(&m_window, m_window.windowTitle(), model, row,
                                               model->sheet().line(row).mask, line.dayOfWeek,
                                               editors.isEmpty() ? nullptr : editors.first());
        if (kept != line.dayOfWeek) {
            line.dayOfWeek = kept;
            m_window.lineGrid()->putCell(row, QStringLiteral("Dayofweek"), kept);
        }
    }
    model->setLine(row, spotLineOf(line));
}

// The line-grid columns are keyed by their upper-cased key, which is the form followLineGrid looks
// them up by. Each entry holds the caption from the last header row and the column's hidden state.
PickerContext OrderSpots::pickerContext() const
{
    const orders::OrderDocument& doc = m_window.document();
    grid::Grid* g = m_window.lineGrid()->grid();
    PickerContext c = pickerContextOf(doc, g->currentRow());
    for (int col = 0; col < g->columnCount(); ++col)
        c.lineColumns.insert(g->columnKey(col).toUpper(),
                             {g->headerText(g->headerRowCount() - 1, col), g->isColumnHidden(col)});
    return c;
}

// The current row is read before the picker opens. A cancelled picker leaves the order untouched.
void OrderSpots::addRatecardLines()
{
    const int current = m_window.lineGrid()->grid()->currentRow();
    const auto picked = RatecardPicker::pick(Session::current().db(), pickerContext(), &m_window);
    if (!picked)
        return;
    schedule::addRatecardLines(m_window.document(), current, *picked);
    m_window.markLinesChanged();
    m_window.reloadLines();
    m_window.showTotals();
}

void OrderSpots::addPackage()
{
    const int current = m_window.lineGrid()->grid()->currentRow();
    const auto picked = PackagePicker::pick(Session::current().db(), pickerContext(), &m_window);
    if (!picked)
        return;
    schedule::addPackageLines(m_window.document(), current, *picked);
    m_window.markLinesChanged();
    m_window.reloadLines();
    m_window.showTotals();
}

// The registry is not used.
void registerWindows(core::WindowRegistry&)
{
    plugIntoOrderWindows();
}

void plugIntoOrderWindows()
{
    // These replace the editor's static hooks. The OrderSpots made in the schedule hook is
    // parented to the window it is given.
    orders::OrderEditor::totalsHook() = [](orders::OrderDocument& doc) { applyTotals(doc); };
    orders::OrderEditor::scheduleHook() = [](orders::OrderEditor& window) { new OrderSpots(window); };
}

} // namespace k7::schedule
