/*
 * Holds what the grouped analyses share: AnalysisColumn builds grid columns, SchemeConditionDialog
 * adds a FieldChooser tab to the condition dialog, and GroupedAnalysisWindow runs a spec's report.
 * The window shows spec.firstColumns until a run. Each fillRows builds the report from the
 * dialog's conditions and the chooser's fields, replaces the grid's columns with the report's, and
 * fills the rows from the store's result. Closing deletes the dialog, so its entries and field
 * choices start fresh.
 */
#include "analysis/GroupedAnalysisWindow.h"

#include "analysis/FieldChooser.h"
#include "core/StoreCalls.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"

#include <QTabWidget>

namespace k7::analysis {

grid::Column AnalysisColumn(const QString& key, const QString& name, bool aggregate, const QString& format, int twips,
                            bool hidden)
{
    grid::Column c;
    c.key = key;
    c.headers = {name};
    // A positive width wins; otherwise an aggregate gets 1000 and a field 1500, e.g. twips 0 with
    // aggregate false gives 1500.
    c.width = grid::twips(twips > 0 ? twips : aggregate ? 1000 : 1500);
    c.alignment = (aggregate ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    c.headerAlignment = Qt::AlignCenter;
    c.hidden = hidden;
    // Only aggregate columns become numeric and keep their picture; fields stay text.
    if (aggregate) {
        c.type = grid::DataType::Number;
        c.format = format;
    }
    return c;
}

SchemeConditionDialog::SchemeConditionDialog(const ConditionLayout& layout, const FieldCatalogue& catalogue,
                                             QWidget* parent)
    : ConditionDialog(layout, parent)
{
    m_chooser = new FieldChooser(catalogue, layout.caption, tabMain);
    tabMain->addTab(m_chooser, QStringLiteral("显示字段"));
}

void SchemeConditionDialog::loadExtras()
{
    m_chooser->load();
}

GroupedAnalysisWindow::GroupedAnalysisWindow(GroupedAnalysisSpec spec, QWidget* parent)
    : AnalysisWindow(spec.form, parent), m_spec(std::move(spec))
{
    setListColumns(m_spec.firstColumns);
    openFrame();
}

SchemeConditionDialog* GroupedAnalysisWindow::dialog()
{
    if (!m_dialog)
        m_dialog = new SchemeConditionDialog(m_spec.layout, m_spec.catalogue, this);
    return m_dialog;
}

void GroupedAnalysisWindow::askConditions()
{
    m_dialogShown = true;
    if (dialog()->ask())
        runReport();
}

void GroupedAnalysisWindow::runCommand(core::ToolbarKey key)
{
    if (key == core::ToolbarKey::Refresh) {
        runReport();
        return;
    }
    AnalysisWindow::runCommand(key);
}

void GroupedAnalysisWindow::runReport()
{
    if (!m_dialogShown || !m_dialog)
        return;
    refresh();
    core::WriteLog(programId(), QString(), QStringLiteral("浏览"), m_spec.viewDescription, this);
}

GroupedReport GroupedAnalysisWindow::report() const
{
    if (!m_dialog)
        return {};
    return m_spec.report(UserContext::fromSession(Session::current()), m_dialog->conditions(),
                         m_dialog->chooser()->fields());
}

bool GroupedAnalysisWindow::fillRows()
{
    // With no dialog yet there is nothing to read, and that counts as success.
    if (!m_dialog)
        return true;
    const GroupedReport r = report();
    const std::vector<ReportColumn> columns = r.columns();
    grid::Grid* g = grid();
    grid::Grid::UpdateBlock block(g);
    // Rows are cleared before the columns are replaced, and on a failed read the grid keeps no
    // rows under the new columns.
    g->setRowCount(0);
    std::vector<grid::Column> cols;
    for (const ReportColumn& c : columns)
        cols.push_back(AnalysisColumn(c.key, c.name, c.aggregate, c.aggregate ? c.format : QString()));
    setListColumns(std::move(cols));
    const auto store = core::SessionStore<GroupedReportStore>();
    const auto rs = core::Reported(this, [&] { return store.run(r); });
    if (!rs)
        return false;
    g->setRowCount(rs->size());
    for (int row = 0; row < rs->size(); ++row)
        for (int c = 0; c < int(columns.size()) && c < rs->fieldCount(); ++c) {
            const ReportColumn& column = columns[size_t(c)];
            const QVariant v = rs->value(row, c);
            // A null field shows blank; an aggregate with no picture is set as an integer, and one
            // with a picture as a double, e.g. a "#,##0.00" sum.
            if (!column.aggregate)
                g->setValue(row, c + 1, v.isNull() ? QString() : FormatPattern(column.format, v.toString()));
            else if (column.format.isEmpty())
                g->setValue(row, c + 1, v.toLongLong());
            else
                g->setValue(row, c + 1, v.toDouble());
        }
    return true;
}

void GroupedAnalysisWindow::closed()
{
    // A window opened again starts from a fresh dialog with the defaults.
    delete m_dialog;
    m_dialogShown = false;
    AnalysisWindow::closed();
}

} // namespace k7::analysis
