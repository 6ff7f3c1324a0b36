/*
 * AirtimeWindow shows the monthly package airtime report (frm0713) on the shared report frame.
 * initLayout() builds a hidden Flag column, nine slot columns, 31 day columns and three total
 * columns. query() loads AirtimeRow records from PackageAirtimeStore, keeps them in m_rows and
 * writes them into the grid, marking section header rows by flag and colour. printReport() hands
 * the same m_rows to AirtimeExportWriter, so printing shows the last successful query.
 */
#include "reports/AirtimeWindow.h"

#include "core/StoreCalls.h"
#include "core/WindowRegistry.h"
#include "platform/grid/Grid.h"
#include "reports/ReportConditionDialog.h"
#include "reports/data/AirtimeExport.h"

#include <QColor>

namespace k7::reports {

namespace {

ReportSpec airtimeSpec()
{
    ReportSpec s;
    s.form = QStringLiteral("frm0713");
    s.caption = QStringLiteral("电视套播时间统计月报表");
    s.programId = QStringLiteral("SalesPakcageTime");
    s.frozenLastKey = QStringLiteral("Price_Net");
    // Own print: printReport() below fills the export template itself.
    s.print = ReportSpec::Print::Own;
    return s;
}

} // namespace

AirtimeWindow::AirtimeWindow(QWidget* parent) : ReportWindow(airtimeSpec(), parent)
{
    openReport();
}

void AirtimeWindow::initLayout()
{
    std::vector<grid::Column> cols;
    grid::Column flag = ReportColumn(QStringLiteral("Flag"), {QString()}, 900, false);
    flag.hidden = true;
    cols.push_back(flag);
    const QString amount = QStringLiteral("#,###.##");
    const struct {
        const char* key;
        const char* header;
        int width;
        bool right;
        QString format;
    } design[] = {
        {"Media_Name", "电视台/频道", 1980, false, {}}, {"Program_Name", "节目名称", 2265, false, {}},
        {"Start_Time", "时段", 855, false, {}},         {"End_Time", "结束", 900, false, {}},
        {"Length", "秒数", 765, true, {}},              {"GRPs", "收视率", 900, true, amount},
        {"Price", "刊例价", 1140, true, amount},        {"Discount", "折扣", 1020, true, QStringLiteral("#.###%")},
        {"Price_Net", "净价", 1155, true, amount},
    };
    for (const auto& d : design) {
        const QString key = QLatin1String(d.key), header = QString::fromUtf8(d.header);
        // Only the entries with a picture become number columns; the rest are plain text columns,
        // aligned as the design entry says.
        cols.push_back(d.format.isEmpty() ? ReportColumn(key, {header}, d.width, d.right)
                                          : NumberColumn(key, {header}, d.width, d.format));
    }
    cols[4].hidden = true;  // End_Time: never filled
    // The day columns stay 31 whatever the month.
    for (int day = 1; day <= 31; ++day)
        cols.push_back(ReportColumn(QString::number(day), {QString::number(day)}, 500, true));
    cols.push_back(ReportColumn(QStringLiteral("Spots"), {QStringLiteral("频次")}, 500, true));
    cols.push_back(ReportColumn(QStringLiteral("Total_GRPs"), {QStringLiteral("总收视点")}, 1000, true));
    cols.push_back(ReportColumn(QStringLiteral("Total_Price"), {QStringLiteral("合计金额")}, 1200, true));
    grid()->setHeaderRowCount(1);
    setListColumns(std::move(cols));
    grid()->setStretchLastColumn(true);
}

bool AirtimeWindow::query(const ReportConditions& c)
{
    const auto store = core::SessionStore<PackageAirtimeStore>();
    auto rows = core::Reported(this, [&] { return store.rows(c); });
    // The grid is filled only when both statements were read.
    if (!rows)
        return false;
    m_rows = std::move(*rows);
    grid::Grid* g = grid();
    grid::Grid::UpdateBlock bulk(g);
    g->setRowCount(0);
    // Setting the count to zero first clears every cell of the previous load before the new rows
    // are sized.
    g->setRowCount(int(m_rows.size()));
    const QStringList& keys = AirtimeKeys();
    std::vector<int> cols;
    // cols[i] is the grid column of keys[i]. Each line's texts[i] is written into it by position.
    for (const QString& k : keys)
        cols.push_back(g->columnByKey(k));
    const int flag = g->columnByKey(QStringLiteral("Flag"));
    const QColor header(255, 255, 192);
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const AirtimeRow& row = m_rows[size_t(r)];
        if (row.kind != AirtimeKind::Line) {
            // Non-line rows are headers: flag 1 marks a product header and 2 any other kind. Only
            // the media name is written, into the first key's column, and the whole row gets the
            // header colour.
            g->setValue(r, flag, row.kind == AirtimeKind::Product ? QStringLiteral("1") : QStringLiteral("2"));
            g->setValue(r, cols[0], row.mediaName);
            g->setRowColors(r, header);
            continue;
        }
        const QStringList texts = AirtimeTexts(row);
        for (int i = 0; i < texts.size(); ++i) {
            // An empty text leaves its cell blank rather than writing 0 into a number column.
            if (texts[i].isEmpty())
                continue;
            // The formatted columns take numbers so their pictures apply.
            if (g->column(cols[size_t(i)]).type == grid::DataType::Number)
                g->setValue(r, cols[size_t(i)], texts[i].toDouble());
            else
                g->setValue(r, cols[size_t(i)], texts[i]);
        }
    }
    return true;
}

void AirtimeWindow::printReport()
{
    ReportConditionDialog* d = conditionDialog();
    // Without a condition dialog, default conditions are used, so the month is empty.
    const ReportConditions c = d ? d->conditions() : ReportConditions();
    // The client's confirmed name is printed only when a client key was chosen.
    const QString client = d && !c.key(LookupKind::Client).isEmpty() ? d->confirmedName(LookupKind::Client) : QString();
    AirtimeExportWriter writer(c.month, client, m_rows);
    // The second argument tells whether there is anything to print. The file name is the template
    // name, an underscore and the month.
    printTemplate(writer, writer.rowCount() > 0, c.month, writer.templateName() + QLatin1Char('_') + c.month);
}

void registerAirtimeWindow(core::WindowRegistry& registry)
{
    // Opening frm0713 creates a new AirtimeWindow, which runs openReport() from its constructor.
    registry.setWindow(QStringLiteral("frm0713"), [](QWidget* p) { return new AirtimeWindow(p); });
}

} // namespace k7::reports
