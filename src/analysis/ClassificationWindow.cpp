#include "analysis/ClassificationWindow.h"

#include "analysis/FieldChooser.h"
#include "core/StoreCalls.h"
#include "platform/grid/Grid.h"

#include <QApplication>
#include <QTabWidget>

namespace k7::analysis {

namespace {

ConditionLayout classifyLayout(ClassifyKind kind)
{
    const ClassifySettings& s = Classification(kind);
    ConditionLayout l;
    l.form = s.dialogForm;
    l.caption = s.caption;
    l.periodLabel = QStringLiteral("登记日期:");
    l.area = s.area;
    return l;
}

grid::Column classifyColumn(const QString& key, const QString& name, bool count, bool hidden = false)
{
    grid::Column c;
    c.key = key;
    c.headers = {name};
    c.width = grid::twips(count ? 1000 : 1500);
    c.alignment = (count ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    c.headerAlignment = Qt::AlignCenter;
    c.hidden = hidden;
    if (count)
        c.type = grid::DataType::Number;
    return c;
}

} // namespace

ClassifyDialog::ClassifyDialog(ClassifyKind kind, QWidget* parent) : ConditionDialog(classifyLayout(kind), parent)
{
    const ClassifySettings& s = Classification(kind);
    m_chooser = new FieldChooser(s.catalogue, s.caption, tabMain);
    tabMain->addTab(m_chooser, QStringLiteral("显示字段"));
}

void ClassifyDialog::loadExtras()
{
    m_chooser->load();
}

ClassificationWindow::ClassificationWindow(ClassifyKind kind, QWidget* parent)
    : AnalysisWindow(Classification(kind).form, parent), m_kind(kind)
{
    const bool client = kind == ClassifyKind::Client;
    // Before the first run: the layout the window was designed with.
    setListColumns({classifyColumn(QStringLiteral("Hidden"), QString(), false, true),
                    classifyColumn(QStringLiteral("Create_Month"), QStringLiteral("登记月份"), false),
                    client ? classifyColumn(QStringLiteral("Client_Source"), QStringLiteral("客户来源"), false)
                           : classifyColumn(QStringLiteral("Vendor_Source"), QStringLiteral("供应商来源"), false),
                    classifyColumn(QStringLiteral("Num"), QStringLiteral("数量"), true)});
    openFrame();
}

ClassifyDialog* ClassificationWindow::dialog()
{
    if (!m_dialog)
        m_dialog = new ClassifyDialog(m_kind, this);
    return m_dialog;
}

void ClassificationWindow::askConditions()
{
    m_dialogShown = true;
    if (dialog()->ask())
        runReport();
}

void ClassificationWindow::runCommand(core::ToolbarKey key)
{
    if (key == core::ToolbarKey::Refresh) {
        runReport();
        return;
    }
    AnalysisWindow::runCommand(key);
}

void ClassificationWindow::runReport()
{
    if (!m_dialogShown || !m_dialog)
        return;
    refresh();
    core::WriteLog(programId(), QString(), QStringLiteral("浏览"), Classification(m_kind).viewDescription, this);
}

void ClassificationWindow::setReportColumns(const std::vector<ReportColumn>& columns)
{
    std::vector<grid::Column> cols;
    for (const ReportColumn& c : columns)
        cols.push_back(classifyColumn(c.key, c.name, c.aggregate));
    setListColumns(std::move(cols));
}

bool ClassificationWindow::fillRows()
{
    if (!m_dialog)
        return true;
    const GroupedReport report =
        ClassificationReport(m_kind, m_dialog->conditions(), m_dialog->chooser()->fields());
    const std::vector<ReportColumn> columns = report.columns();
    grid::Grid* g = grid();
    grid::Grid::UpdateBlock block(g);
    g->setRowCount(0);
    setReportColumns(columns);
    const auto store = core::SessionStore<ClassificationStore>();
    const auto rs = core::Reported(this, [&] { return store.run(report); });
    if (!rs)
        return false;
    g->setRowCount(rs->size());
    for (int r = 0; r < rs->size(); ++r)
        for (int c = 0; c < int(columns.size()) && c < rs->fieldCount(); ++c) {
            const QVariant v = rs->value(r, c);
            if (columns[size_t(c)].aggregate)
                g->setValue(r, c + 1, v.toLongLong());
            else
                g->setValue(r, c + 1, v.isNull() ? QString() : FormatPattern(columns[size_t(c)].format, v.toString()));
        }
    return true;
}

void ClassificationWindow::closed()
{
    // A window opened again starts from a fresh dialog with the defaults.
    delete m_dialog;
    m_dialogShown = false;
    AnalysisWindow::closed();
}

} // namespace k7::analysis
