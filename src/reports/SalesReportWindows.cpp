/*
 * Provides the day and week sales reports and the monthly sales report. PeriodSalesWindow takes
 * its form, caption and program from the bucket and rebuilds its columns on every query: a hidden
 * Flag, three merged text columns, then four number columns for each day or week between the
 * condition dates. Its query reads PeriodSalesStore rows, groups them with BucketLines and writes
 * each bucket's figures by column position. MonthlySalesWindow has fixed columns and hides the
 * detail-only ones on the summary form. It fills only the amounts the user's PriceView allows and
 * appends a total row. Its toolbar state and its print follow the detail flag kept from the last
 * query.
 */
#include "reports/SalesReportWindows.h"

#include "analysis/data/PeriodPresets.h"
#include "core/StoreCalls.h"
#include "core/WindowRegistry.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"
#include "reports/ReportConditionDialog.h"
#include "reports/data/MonthlyExport.h"
#include "reports/data/MonthlySales.h"

#include <QColor>

namespace k7::reports {

namespace {

// Only Day is tested: any other bucket gets the weekly form, caption and program. Two header rows
// carry the bucket caption above the figure name.
ReportSpec periodSpec(Bucket b)
{
    ReportSpec s;
    const bool day = b == Bucket::Day;
    s.form = day ? QStringLiteral("frm0707") : QStringLiteral("frm0708");
    s.caption = day ? QStringLiteral("广告销售日报表") : QStringLiteral("广告销售周报表");
    s.programId = day ? QStringLiteral("SalesDay") : QStringLiteral("SalesWeek");
    s.headerRows = 2;
    s.frozenLastKey = QStringLiteral("Project_Detail");
    s.frozenHeaderRow = 1;
    return s;
}

// These suffixes go after each bucket key, in the order query writes the figures: length, sale,
// media, profit.
const char* const kFigureKeys[] = {"_Daypart", "_Sale", "_Media", "_Profit"};

} // namespace

PeriodSalesWindow::PeriodSalesWindow(Bucket bucket, QWidget* parent)
    : ReportWindow(periodSpec(bucket), parent), m_bucket(bucket)
{
    openReport();
}

// query depends on this column order. Flag, Media_Name, Project and Project_Detail take the first
// four places, and each bucket then adds four columns, so bucket b's profit sits at first + 4*b +
// 3.
void PeriodSalesWindow::layOut(const QDate& from, int buckets)
{
    std::vector<grid::Column> cols;
    grid::Column flag = ReportColumn(QStringLiteral("Flag"), {QString()}, 900);
    flag.hidden = true;
    cols.push_back(flag);
    for (auto [key, header, width] : {std::tuple{"Media_Name", "媒体", 1980}, std::tuple{"Project", "项目", 2265},
                                      std::tuple{"Project_Detail", "栏目", 2250}}) {
        grid::Column c = ReportColumn(QLatin1String(key), {QString::fromUtf8(header)}, width);
        c.merge = true;
        cols.push_back(c);
    }
    const QStringList figures = {QStringLiteral("时间/版面"), QStringLiteral("销售金额"), QStringLiteral("媒体金额"),
                                 QStringLiteral("利润")};
    for (int i = 0; i < buckets; ++i) {
        const QString caption = BucketCaption(m_bucket, from, i);
        const QString key = BucketKey(m_bucket, from, i);
        for (int f = 0; f < 4; ++f)
            cols.push_back(NumberColumn(key + QLatin1String(kFigureKeys[f]), {caption, figures[f]}, 1200));
    }
    setReportColumns(std::move(cols));
}

void PeriodSalesWindow::initLayout()
{
    // Before any query, the layout covers an opening period worked out from the session's today
    // string.
    const OpeningPeriod p = OpeningLayout(m_bucket, analysis::TodayOf(Session::current().strToday));
    layOut(p.from, p.buckets);
}

bool PeriodSalesWindow::query(const ReportConditions& c)
{
    grid::Grid* g = grid();
    grid::Grid::UpdateBlock bulk(g);
    // The rows are cleared and the columns rebuilt before the read. A failed read therefore leaves
    // an empty grid laid out for the new dates, not the previous report.
    g->setRowCount(0);
    const int buckets = BucketCount(m_bucket, c.from, c.to);
    layOut(c.from, buckets);
    const auto store = core::SessionStore<PeriodSalesStore>();
    const auto rows = core::Reported(this, [&] { return store.rows(c); });
    if (!rows)
        return false;
    const std::vector<PeriodLine> lines = BucketLines(*rows, m_bucket, c.from, buckets);
    g->setRowCount(int(lines.size()));
    // With Project_Detail at index 3, first is 4, so bucket 1's sale lands in column 4 + 4 + 1 =
    // 9.
    const int first = g->columnByKey(QStringLiteral("Project_Detail")) + 1;
    for (int r = 0; r < int(lines.size()); ++r) {
        const PeriodLine& l = lines[size_t(r)];
        g->setValue(r, QStringLiteral("Media_Name"), l.mediaName);
        g->setValue(r, QStringLiteral("Project"), l.project);
        g->setValue(r, QStringLiteral("Project_Detail"), l.detail);
        for (int b = 0; b < buckets; ++b) {
            const auto& f = l.buckets[size_t(b)];
            // A bucket with no figures leaves all four of its columns blank on that row.
            if (!f)
                continue;
            const int col = first + 4 * b;
            g->setValue(r, col, f->length.shownValue());
            g->setValue(r, col + 1, f->sale.shownValue());
            g->setValue(r, col + 2, f->media.shownValue());
            g->setValue(r, col + 3, f->profit().shownValue());
        }
    }
    return true;
}

// ---- monthly

namespace {

ReportSpec monthlySpec()
{
    ReportSpec s;
    s.form = QStringLiteral("frm0709");
    s.caption = QStringLiteral("广告销售月报表");
    s.programId = QStringLiteral("SalesMonth");
    s.frozenLastKey = QStringLiteral("Media_Type");
    // Header-click sorting is on here and printing is the window's own, through printReport.
    s.sortable = true;
    s.print = ReportSpec::Print::Own;
    return s;
}

// The columns the summary form hides.
const char* const kDetailOnly[] = {"Product_Name", "Media_Type", "Contract_No", "Order_ID",
                                   "Vendor_Name",  "Media_Name", "Period",      "Pay_Remark"};

} // namespace

MonthlySalesWindow::MonthlySalesWindow(QWidget* parent) : ReportWindow(monthlySpec(), parent)
{
    openReport();
}

void MonthlySalesWindow::initLayout()
{
    std::vector<grid::Column> cols;
    // Group_ID is filled only on detail rows. The total row instead carries row data 1.
    for (const char* key : {"Group_ID", "Flag"}) {
        grid::Column c = ReportColumn(QLatin1String(key), {QString()}, 900);
        c.hidden = true;
        cols.push_back(c);
    }
    const std::tuple<const char*, const char*, int> texts[] = {
        {"Company_Name", "公司名称", 1980}, {"Client_Name", "客户名称", 2265}, {"Product_Name", "产品名称", 2250},
        {"Media_Type", "媒体类型", 900},    {"Contract_No", "合同编号", 1125}, {"Order_ID", "客户单号", 1260},
        {"Vendor_Name", "供应商", 1410},    {"Media_Name", "媒体名称", 1335},  {"Period", "广告周期", 1320}};
    for (const auto& [key, header, width] : texts)
        cols.push_back(ReportColumn(QLatin1String(key), {QString::fromUtf8(header)}, width));
    cols.push_back(NumberColumn(QStringLiteral("Cost"), {QStringLiteral("应收款")}, 1305));
    cols.push_back(ReportColumn(QStringLiteral("Receive_Remark"), {QStringLiteral("收款说明")}, 1500));
    cols.push_back(NumberColumn(QStringLiteral("Cost_Media"), {QStringLiteral("应付款")}, 1305));
    cols.push_back(ReportColumn(QStringLiteral("Pay_Remark"), {QStringLiteral("付款说明")}, 1485));
    cols.push_back(NumberColumn(QStringLiteral("Cost_Balance"), {QStringLiteral("差额")}, 1305));
    grid()->setHeaderRowCount(1);
    setListColumns(std::move(cols));
}

bool MonthlySalesWindow::query(const ReportConditions& c)
{
    // The flag is kept before the read, so stateAfterRun and printReport follow the form last
    // asked for even when the read fails.
    m_detail = c.detail;
    // A name typed without a pick asks for a record that has no key: no row
    // can match it.
    bool unmatched = false;
    // For example, a client name confirmed in the dialog whose key stayed empty sets unmatched.
    // The store is then never called, the grid is emptied, and no total row is added.
    if (const ReportConditionDialog* d = conditionDialog())
        for (const LookupField& f : MonthlySalesForm().lookups)
            unmatched = unmatched || (!d->confirmedName(f.kind).isEmpty() && c.key(f.kind).isEmpty());
    const auto store = core::SessionStore<MonthlySalesStore>();
    const auto rows = unmatched ? Result<std::vector<MonthlyRow>>(std::vector<MonthlyRow>())
                                : core::Reported(this, [&] { return store.rows(c); });
    // A failed read keeps the previous report.
    if (!rows)
        return false;
    // The user's price view decides which amount columns are filled. A hidden price leaves its
    // cells empty on data rows and the total row alike.
    const PriceView prices = PriceView::of(store.user());
    grid::Grid* g = grid();
    grid::Grid::UpdateBlock bulk(g);
    g->setRowCount(0);
    // This runs on every query, so switching between detail and summary shows or hides these
    // columns again. Receive_Remark is not in the list: it stays visible and is filled only on the
    // detail form.
    for (const char* key : kDetailOnly)
        g->setColumnHidden(g->columnByKey(QLatin1String(key)), !c.detail);
    const int n = int(rows->size());
    // The extra row, for the total, exists only when there are rows. Zero rows leave the grid
    // empty.
    g->setRowCount(n > 0 ? n + 1 : 0);
    const QColor red(255, 0, 0);
    for (int r = 0; r < n; ++r) {
        const MonthlyRow& m = (*rows)[size_t(r)];
        g->setValue(r, QStringLiteral("Company_Name"), m.companyName);
        g->setValue(r, QStringLiteral("Client_Name"), m.clientName);
        if (c.detail) {
            const std::pair<const char*, const QString*> cells[] = {
                {"Group_ID", &m.groupId},       {"Product_Name", &m.productName}, {"Media_Type", &m.mediaType},
                {"Contract_No", &m.contractNo}, {"Order_ID", &m.orderId},         {"Vendor_Name", &m.vendorName},
                {"Media_Name", &m.mediaName},   {"Pay_Remark", &m.payRemark},     {"Receive_Remark", &m.receiveRemark}};
            for (const auto& [key, text] : cells)
                g->setValue(r, QLatin1String(key), *text);
            g->setValue(r, QStringLiteral("Period"), AiringPeriod(m.startDate, m.endDate));
            if (!m.payRemark.isEmpty())
                g->setCellColors(r, g->columnByKey(QStringLiteral("Pay_Remark")), red);
        }
        if (prices.sale)
            g->setValue(r, QStringLiteral("Cost"), m.cost.shownValue());
        if (prices.media)
            g->setValue(r, QStringLiteral("Cost_Media"), m.costMedia.shownValue());
        if (prices.profit()) {
            // The balance is receivable minus payable; for example, 100 − 150 = −50, which is
            // shown red.
            const Money balance = m.cost - m.costMedia;
            g->setValue(r, QStringLiteral("Cost_Balance"), balance.shownValue());
            if (balance.isNegative())
                g->setCellColors(r, g->columnByKey(QStringLiteral("Cost_Balance")), red);
        }
    }
    if (n > 0) {
        const MonthlyTotals t = TotalOf(*rows);
        // The total takes index n, after every data row.
        g->setRowKind(n, grid::RowKind::Total);
        g->setRowData(n, 1);
        g->setRowColors(n, QColor(255, 255, 192));
        g->setValue(n, QStringLiteral("Company_Name"), QStringLiteral("合计:"));
        if (prices.sale)
            g->setValue(n, QStringLiteral("Cost"), t.cost.shownValue());
        if (prices.media)
            g->setValue(n, QStringLiteral("Cost_Media"), t.costMedia.shownValue());
        if (prices.profit())
            g->setValue(n, QStringLiteral("Cost_Balance"), (t.cost - t.costMedia).shownValue());
    }
    return true;
}

QString MonthlySalesWindow::stateAfterRun() const
{
    // The detail form offers Open (which opens nothing here).
    const QString open = m_detail ? QStringLiteral("1") : QStringLiteral("0");
    const QString x = dataRows() > 0 ? QStringLiteral("1") : QStringLiteral("0");
    // A detail run with data gives "010011000110"; an empty summary run gives "000010000100".
    return QStringLiteral("0") + open + QStringLiteral("001") + x + QStringLiteral("0001") + x + QStringLiteral("0");
}

void MonthlySalesWindow::printReport()
{
    const grid::Grid* g = grid();
    std::vector<ExportRow> rows;
    for (int r = 0; r < g->rowCount(); ++r) {
        // Only data rows are printed, so the total row is skipped.
        if (g->rowKind(r) != grid::RowKind::Data)
            continue;
        ExportRow row;
        // Column 0, Group_ID, is skipped. Every other column, hidden or not, goes in under its key
        // with its shown text.
        for (int c = 1; c < g->columnCount(); ++c)
            row.insert(g->columnKey(c), g->text(r, c));
        rows.push_back(std::move(row));
    }
    const QString month = conditionDialog() ? conditionDialog()->conditions().month : QString();
    MonthlyExportWriter writer(m_detail, month, QDate::currentDate(), std::move(rows));
    // The month from the condition dialog is passed to the writer and also appended, after an
    // underscore, to the template name.
    printTemplate(writer, writer.rowCount() > 0, month, writer.templateName() + QLatin1Char('_') + month);
}

void registerPeriodWindows(core::WindowRegistry& registry)
{
    // The two period forms share one class and differ only in the bucket, while "frm0709" opens
    // the monthly window.
    registry.setWindow(QStringLiteral("frm0707"), [](QWidget* p) { return new PeriodSalesWindow(Bucket::Day, p); });
    registry.setWindow(QStringLiteral("frm0708"), [](QWidget* p) { return new PeriodSalesWindow(Bucket::Week, p); });
    registry.setWindow(QStringLiteral("frm0709"), [](QWidget* p) { return new MonthlySalesWindow(p); });
}

} // namespace k7::reports
