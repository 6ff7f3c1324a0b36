/*
 * Shows the television package sales of one month in a grid whose columns are rebuilt for that
 * month on every run, and keeps that run's figures for printing. query reads them from
 * PackageSalesStore, fills one row per line and appends three total rows. printReport hands the
 * same kept report, with names read for its header, to PackageExportWriter. The constructor opens
 * the report through ReportWindow, and registerPackageWindows ties the window to frm0712.
 */
#include "reports/PackageSalesWindow.h"

#include "analysis/data/PeriodPresets.h"
#include "core/StoreCalls.h"
#include "core/WindowRegistry.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"
#include "reports/ReportConditionDialog.h"
#include "reports/data/PackageExport.h"

#include <QColor>

namespace k7::reports {

namespace {

ReportSpec packageSpec()
{
    ReportSpec s;
    s.form = QStringLiteral("frm0712");
    s.caption = QStringLiteral("电视套播销售月报表");
    s.programId = QStringLiteral("SalesPackageMonth");
    // Two header rows: the weekday above the day number, and 合计 above each total's name.
    s.headerRows = 2;
    s.frozenLastKey = QStringLiteral("Order_ID");
    s.frozenHeaderRow = 1;
    s.print = ReportSpec::Print::Own;
    return s;
}

// An absent amount gives an empty cell rather than a zero.
QVariant amountCell(const std::optional<Money>& m)
{
    return m ? QVariant(m->toDisplay()) : QVariant();
}

} // namespace

PackageSalesWindow::PackageSalesWindow(QWidget* parent) : ReportWindow(packageSpec(), parent)
{
    openReport();
}

void PackageSalesWindow::layOut(const QDate& first)
{
    std::vector<grid::Column> cols;
    grid::Column flag = ReportColumn(QStringLiteral("Flag"), {QString()}, 900, false);
    flag.hidden = true;
    cols.push_back(flag);
    const std::tuple<const char*, const char*, int> names[] = {{"Company_Name", "公司名称", 1980},
                                                               {"Client_Name", "客户名称", 2265},
                                                               {"Product_Name", "产品名称", 2250},
                                                               {"Order_ID", "客户单号", 1155}};
    for (const auto& [key, header, width] : names) {
        grid::Column c = ReportColumn(QLatin1String(key), {QString::fromUtf8(header)}, width, false);
        c.merge = true;
        cols.push_back(c);
    }
    // The weekday string is indexed by dayOfWeek() - 1, so it starts with Monday; a session value
    // of any length but 7 falls back. Example: when the 1st is a Wednesday, dayOfWeek() is 3 and
    // day 1 takes character 2, 三 in the fallback.
    const QString weekDays = Session::current().strWeekDays.size() == 7 ? Session::current().strWeekDays
                                                                          : QStringLiteral("一二三四五六日");
    for (int d = 1; d <= first.daysInMonth(); ++d) {
        const QString day = QString::number(d);
        const QString weekday(weekDays.at(first.addDays(d - 1).dayOfWeek() - 1));
        // Day columns are keyed by their number and placed side by side; query finds day 1 by the
        // key "1" and reaches day d + 1 at that index plus d.
        cols.push_back(ReportColumn(day, {weekday, day}, 1200, true));
    }
    cols.push_back(ReportColumn(QStringLiteral("Total_Length"), {QStringLiteral("合计"), QStringLiteral("秒数")},
                                 1200, true));
    cols.push_back(ReportColumn(QStringLiteral("Total_Cost"), {QStringLiteral("合计"), QStringLiteral("应收金额")},
                                 1500, true));
    cols.push_back(ReportColumn(QStringLiteral("Total_Cost_Media"),
                                 {QStringLiteral("合计"), QStringLiteral("应付金额")}, 1500, true));
    setReportColumns(std::move(cols));
}

void PackageSalesWindow::initLayout()
{
    // Before any run the grid shows the days of the session's current month.
    const QDate today = analysis::TodayOf(Session::current().strToday);
    layOut(QDate(today.year(), today.month(), 1));
}

bool PackageSalesWindow::query(const ReportConditions& c)
{
    grid::Grid* g = grid();
    grid::Grid::UpdateBlock bulk(g);
    g->setRowCount(0);
    // c.month holds the month as yyyyMM digits; appending 01 gives its first day.
    const QDate first = QDate::fromString(c.month + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
    layOut(first);
    // Without detail the order column is hidden and left empty, so rows stand per product.
    g->setColumnHidden(g->columnByKey(QStringLiteral("Order_ID")), !c.detail);
    // Form and day count are kept before the read, so a failed read still leaves an empty report
    // of the right month for the print.
    m_last = PackageSalesReport();
    m_last.detail = c.detail;
    m_last.days = first.daysInMonth();
    const auto store = core::SessionStore<PackageSalesStore>();
    // A failed read is shown by Reported and ends the run with the grid empty.
    const auto report = core::Reported(this, [&] { return store.report(c); });
    if (!report)
        return false;
    m_last = *report;
    const int n = int(m_last.lines.size());
    // An empty month gets no total rows at all.
    if (n == 0)
        return true;
    const int firstDay = g->columnByKey(QStringLiteral("1"));
    // The lines first, then the three total rows at n, n + 1 and n + 2.
    g->setRowCount(n + 3);
    for (int r = 0; r < n; ++r) {
        const PackageSalesLine& l = m_last.lines[size_t(r)];
        g->setValue(r, QStringLiteral("Company_Name"), l.companyName);
        g->setValue(r, QStringLiteral("Client_Name"), l.clientName);
        g->setValue(r, QStringLiteral("Product_Name"), l.productName);
        if (c.detail)
            g->setValue(r, QStringLiteral("Order_ID"), l.orderId);
        // A day without seconds stays blank.
        for (int d = 0; d < m_last.days; ++d)
            if (l.seconds[size_t(d)])
                g->setValue(r, firstDay + d, *l.seconds[size_t(d)]);
        g->setValue(r, QStringLiteral("Total_Length"), l.totalLength);
        g->setValue(r, QStringLiteral("Total_Cost"), amountCell(l.cost));
        g->setValue(r, QStringLiteral("Total_Cost_Media"), amountCell(l.costMedia));
    }
    // The total labels go in the last shown label column: the order column with detail, the
    // product column without it.
    const QString label = c.detail ? QStringLiteral("Order_ID") : QStringLiteral("Product_Name");
    const QString labels[] = {QStringLiteral("秒数合计:"), QStringLiteral("应收合计:"), QStringLiteral("应付合计:")};
    for (int t = 0; t < 3; ++t) {
        const int row = n + t;
        g->setRowKind(row, grid::RowKind::Total);
        g->setRowColors(row, QColor(255, 255, 192));
        g->setValue(row, label, labels[t]);
    }
    // Day totals of zero are left blank, as in the line rows.
    for (int d = 0; d < m_last.days; ++d) {
        if (m_last.seconds[size_t(d)] != 0)
            g->setValue(n, firstDay + d, m_last.seconds[size_t(d)]);
        if (!m_last.receivable[size_t(d)].isZero())
            g->setValue(n + 1, firstDay + d, m_last.receivable[size_t(d)].toDisplay());
        if (!m_last.payable[size_t(d)].isZero())
            g->setValue(n + 2, firstDay + d, m_last.payable[size_t(d)].toDisplay());
    }
    // Each grand total sits only in its own row and its own column.
    g->setValue(n, QStringLiteral("Total_Length"), m_last.totalSeconds);
    g->setValue(n + 1, QStringLiteral("Total_Cost"), m_last.totalReceivable.toDisplay());
    g->setValue(n + 2, QStringLiteral("Total_Cost_Media"), m_last.totalPayable.toDisplay());
    return true;
}

QString PackageSalesWindow::stateAfterRun() const
{
    // Any group brings its three total rows, so one group is data enough.
    const QString x = grid()->rowCount() > 1 ? QStringLiteral("1") : QStringLiteral("0");
    // Example: one line gives 4 rows and the string 000011000110; an empty month gives 0 rows and
    // 000010000100.
    return QStringLiteral("00001") + x + QStringLiteral("0001") + x + QStringLiteral("0");
}

void PackageSalesWindow::printReport()
{
    // Without a condition dialog the print works from default conditions.
    const ReportConditions c = conditionDialog() ? conditionDialog()->conditions() : ReportConditions();
    const auto store = core::SessionStore<PackageSalesStore>();
    PackageExportHeader header;
    header.month = c.month;
    // The print date is the machine's date, not the session's today.
    header.printDate = QDate::currentDate();
    // A name that cannot be read leaves its cell empty.
    const auto nameOf = [this](auto read) {
        const auto r = core::Reported(this, read);
        return r ? *r : QString();
    };
    // The vendor name is read only when a vendor was picked; the media name is asked for even with
    // an empty key.
    if (!c.key(LookupKind::Vendor).isEmpty())
        header.vendorName = nameOf([&] { return store.vendorName(c.key(LookupKind::Vendor)); });
    header.mediaName = nameOf([&] { return store.mediaName(c.key(LookupKind::Media)); });
    PackageExportWriter writer(m_last, header);
    // Passes whether the writer has rows, the month, and a name made of the template name, an
    // underscore and the month.
    printTemplate(writer, writer.rowCount() > 0, c.month, writer.templateName() + QLatin1Char('_') + c.month);
}

void registerPackageWindows(core::WindowRegistry& registry)
{
    // The registry builds this window for the form name frm0712.
    registry.setWindow(QStringLiteral("frm0712"), [](QWidget* p) { return new PackageSalesWindow(p); });
}

} // namespace k7::reports
