/*
 * Implements the report frame. The constructor sets up the read-only grid and, when the spec names
 * a last frozen key, a chooser row under it. openReport then sets the load toolbar, lets the
 * report lay out its grid and fills the chooser. Filter builds the condition dialog on first use
 * and runs the report on OK. Refresh passes the dialog's confirmed conditions to query, or default
 * conditions for a report without a dialog, then sets the toolbar from the rows and writes the
 * "浏览" log row. Print sends the grid to a workbook, while printTemplate serves reports that print
 * into a template of their own.
 */
#include "reports/ReportWindow.h"

#include "core/StoreCalls.h"
#include "core/output/GridSource.h"
#include "output/OutputDialogs.h"
#include "platform/seams/Seams.h"
#include "platform/workbook/Output.h"
#include "platform/grid/Grid.h"
#include "reports/ReportConditionDialog.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace k7::reports {

namespace {

// A scoped wait cursor: it is set when the object is built and restored when the scope ends,
// including by an exception.
struct ReportWait {
    ReportWait() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~ReportWait() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// The width is given in twips and converted by grid::twips; both alignments are vertically
// centred.
grid::Column ReportColumn(const QString& key, const QStringList& headers, int twips, bool right)
{
    grid::Column c;
    c.key = key;
    c.headers = headers;
    c.width = grid::twips(twips);
    c.alignment = (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    c.headerAlignment = Qt::AlignCenter;
    return c;
}

// Starts from a right-aligned ReportColumn, then marks it numeric so that the grid shows the
// values with `format`.
grid::Column NumberColumn(const QString& key, const QStringList& headers, int twips, const QString& format)
{
    grid::Column c = ReportColumn(key, headers, twips, true);
    c.type = grid::DataType::Number;
    c.format = format;
    return c;
}

ReportWindow::ReportWindow(ReportSpec spec, QWidget* parent) : dialogs::ListWindow(parent), m_spec(std::move(spec))
{
    setObjectName(m_spec.form);
    setWindowTitle(m_spec.caption);
    setProgramId(m_spec.programId);
    grid()->setAccessibleName(m_spec.caption);
    grid()->setColumnsMovable(false);
    grid()->setStretchLastColumn(false);
    grid()->setHeaderRowScale(0, 1.2);  // the first header row stands taller
    grid()->setSortMode(m_spec.sortable ? grid::Grid::SortMode::Grid : grid::Grid::SortMode::None);
    // Without a frozen key m_frozen stays nullptr, and fillFrozenChooser returns at once.
    if (!m_spec.frozenLastKey.isEmpty()) {
        auto* bar = new QHBoxLayout;
        m_frozen = new QComboBox(this);
        m_frozen->setObjectName(QStringLiteral("cboFrozenCol"));
        m_frozenLabel = new QLabel(QStringLiteral("设为固定列:"), this);
        m_frozenLabel->setObjectName(QStringLiteral("labCaption"));
        m_frozenLabel->setBuddy(m_frozen);
        m_frozen->setAccessibleName(QStringLiteral("设为固定列"));
        m_frozen->view()->setAccessibleName(QStringLiteral("设为固定列"));
        m_frozen->setMinimumWidth(grid::twips(1950));
        bar->addWidget(m_frozenLabel);
        bar->addWidget(m_frozen);
        bar->addStretch();
        // The chooser row is placed only when the base layout is a QVBoxLayout; otherwise the
        // label and chooser exist but are not laid out.
        if (auto* v = qobject_cast<QVBoxLayout*>(layout()))
            v->addLayout(bar);
        connect(m_frozen, &QComboBox::activated, this, [this](int i) {
            // Item 0 ("无") unfreezes; other items carry their grid column as data, and the frozen
            // count is that column minus the fixed columns plus one, never below 0. Example:
            // column 3 with 1 fixed column freezes 3 columns.
            grid()->setFrozenColumns(i <= 0 ? 0 : std::max(0, m_frozen->itemData(i).toInt() - grid()->fixedColumns() + 1));
        });
    }
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::openReport()
{
    ReportWait wait;
    // The order matters: fillFrozenChooser reads the columns and headers that initLayout has just
    // made.
    initToolbar(m_spec.loadMask);
    initLayout();
    fillFrozenChooser();
}

void ReportWindow::fillFrozenChooser()
{
    if (!m_frozen)
        return;
    m_frozen->clear();
    m_frozen->addItem(QStringLiteral("无"));
    // Column 0 is never offered; the list runs from column 1 up to and including the key's column,
    // skipping hidden ones.
    const int last = grid()->columnByKey(m_spec.frozenLastKey);
    for (int c = 1; c <= last; ++c)
        if (!grid()->isColumnHidden(c))
            m_frozen->addItem(grid()->headerText(std::min(m_spec.frozenHeaderRow, grid()->headerRowCount() - 1), c), c);
    // Resetting to "无" and unfreezing keeps the chooser and the grid in agreement after each fill.
    m_frozen->setCurrentIndex(0);
    grid()->setFrozenColumns(0);
}

void ReportWindow::setReportColumns(std::vector<grid::Column> columns)
{
    grid::Grid* g = grid();
    // The frozen count is saved before the header rows and columns change and put back afterwards,
    // so re-laying the columns keeps the user's choice.
    const int frozen = g->frozenColumns();
    g->setHeaderRowCount(m_spec.headerRows);
    setListColumns(std::move(columns));
    if (m_spec.headerRows == 2) {
        g->setHeaderText(0, 0, QStringLiteral(" "));
        g->setHeaderText(1, 0, QStringLiteral(" "));
        g->setColumnMerge(0, true);
        g->setHeaderRowMerge(0, true);
    }
    g->setFrozenColumns(frozen);
}

void ReportWindow::showConditions()
{
    if (!m_spec.conditionDialog)
        return;
    // The dialog is built once and kept until closed(), so its confirmed values carry over between
    // Filter calls.
    if (!m_dialog)
        m_dialog = std::make_unique<ReportConditionDialog>(conditionForm(), this);
    if (m_dialog->ask())
        runReport();
}

void ReportWindow::runReport()
{
    // A dialog report does nothing on Refresh before its first Filter, since no values have been
    // confirmed yet.
    if (!m_dialog && m_spec.conditionDialog)
        return;
    {
        ReportWait wait;
        // The result of query is ignored: the toolbar mask and the log row follow even a failed
        // read.
        query(m_dialog ? m_dialog->conditions() : ReportConditions());
        setToolbarMask(stateAfterRun());
    }
    // Runs after the wait block has ended, so the cursor is already restored.
    core::WriteLog(m_spec.programId, QString(), QStringLiteral("浏览"), m_spec.browseLog, this);
}

int ReportWindow::dataRows() const
{
    int n = 0;
    for (int r = 0; r < grid()->rowCount(); ++r)
        if (grid()->rowKind(r) == grid::RowKind::Data)
            ++n;
    return n;
}

QString ReportWindow::stateAfterRun() const
{
    // Subtotal and total rows count: one line found with its total is data enough.
    const QString x = grid()->rowCount() > 1 ? QStringLiteral("1") : QStringLiteral("0");
    return QStringLiteral("00001") + x + QStringLiteral("0001") + x + QStringLiteral("0");
}

void ReportWindow::printReport()
{
    {
        ReportWait wait;
        // The title falls back to the caption when printTitle is empty.
        core::ExportGridToExcel(*grid(), m_spec.printTitle.isEmpty() ? m_spec.caption : m_spec.printTitle, 1);
    }
    // Only GridWithLog writes the "打印" row; GridWithoutLog prints silently.
    if (m_spec.print == ReportSpec::Print::GridWithLog)
        core::WriteLog(m_spec.programId, QString(), QStringLiteral("打印"), QString(), this);
}

void ReportWindow::printTemplate(output::SheetWriter& writer, bool hasRows, const QString& key, const QString& fileBase)
{
    // The writer runs when its template file is missing or when there are rows; only an existing
    // template with no rows leads to the "no data" message.
    if (!QFile::exists(xl::templatePath(writer.templateName())) || hasRows) {
        const output::RunResult r = output::RunWithProgress(writer, {key}, output::OutputOptions{}, m_spec.caption, fileBase);
        // Any other run status writes no log row.
        if (r.status == output::RunResult::Status::Done || r.status == output::RunResult::Status::Cancelled)
            core::WriteLog(m_spec.programId, QString(), QStringLiteral("打印"), QString(), this);
        return;
    }
    ui::messages().show(this, ui::Icon::Information, m_spec.caption, QStringLiteral("没有资料可以打印!"),
                        ui::Buttons::Ok, ui::Answer::Ok);
    // Gives focus back to the grid after the message box.
    grid()->setFocus();
}

void ReportWindow::closed()
{
    // Drops the dialog and its confirmed values before the base close runs.
    m_dialog.reset();
    ListWindow::closed();
}

void ReportWindow::runCommand(core::ToolbarKey key)
{
    using K = core::ToolbarKey;
    switch (key) {
    case K::Filter: showConditions(); break;
    case K::Refresh: runReport(); break;
    case K::Print: printReport(); break;
    case K::Find:
        // Find reaches the base only when the grid has at least one row.
        if (grid()->rowCount() > 0)
            ListWindow::runCommand(key);
        break;
    // A report adds, opens and deletes nothing.
    case K::New:
    case K::Edit:
    case K::Delete: break;
    default: ListWindow::runCommand(key); break;
    }
}

} // namespace k7::reports
