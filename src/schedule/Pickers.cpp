/*
 * Builds two modal pickers that offer lines to add to an order. The rate-card picker shows priced
 * lines with tick boxes and a version filter. The package picker shows packages, their prices per
 * length, their detail lines and, optionally, related rate-card lines to tick. Both take a
 * PickerContext made by pickerContextOf from the order, its current line and the line grid's
 * columns. Both load their rows through PickerQueries in the constructor, and their line columns
 * take the line grid's captions and hidden states. The static pick functions hand the dialog to
 * runPicker, whose result carries a selection built from the current package row, the version
 * combo and the ticked rows.
 */
#include "schedule/Pickers.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::schedule {

namespace {

using grid::Column;
using grid::DataType;
using grid::twips;

const QColor kSlotColor(192, 192, 255);
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

// Every column made here is read-only, and its width is given in twips.
Column col(const QString& key, const QString& caption, int width, Qt::Alignment align = kLeft,
           const QString& format = QString(), bool hidden = false)
{
    Column c;
    c.key = key;
    c.headers = {caption};
    c.width = twips(width);
    c.alignment = align;
    c.format = format;
    c.hidden = hidden;
    c.editable = false;
    return c;
}

// This is the unkeyed boolean column 0 that setTickList uses for ticks. It is the only column left
// editable.
Column tick()
{
    Column c;
    c.headers = {QString()};
    c.width = twips(330);
    c.type = DataType::Boolean;
    c.alignment = kCentre;
    return c;
}

// The line columns both pickers show, from the slot code on.
void addLineColumns(std::vector<Column>& c, bool prices, const QString& remark)
{
    c.push_back(col("Daypart_ID", "时段代号", 900, kRight));
    c.push_back(col("Media_ID", "媒体代号", 960));
    c.push_back(col("Media_Name", "媒体名称", 1230));
    c.push_back(col("Vendor_Name", "供应商名称", 1275));
    c.push_back(col("Start_Time", "开始时间", 600, kCentre));
    c.push_back(col("End_Time", "结束时间", 600, kCentre));
    c.push_back(col("Program_Name", "节目名称", 1680));
    c.push_back(col("Position", "时段位置", 1080));
    if (prices)
        c.push_back(col("PIB", "颜色", 810));
    c.push_back(col("Program_Type", "节目类型", 900));
    c.push_back(col("DayOfWeek", "播出星期", 1125));
    if (prices) {
        c.push_back(col("Length", "规格", 855, kRight));
        c.push_back(col("Length_Name", "规格名称", 1140));
        c.push_back(col("Price", "客户报价", 1095, kRight, "#,###.##"));
        c.push_back(col("Discount", "客户折扣", 840, kRight, "#.###%"));
        c.push_back(col("Price_Net", "客户净价", 1095, kRight, "#,###.##"));
        c.push_back(col("Price_Media", "媒体报价", 1095, kRight, "#,###.##"));
        c.push_back(col("Discount_Media", "媒体折扣", 915, kRight, "#.###%"));
        c.push_back(col("Price_Net_Media", "媒体净价", 1095, kRight, "#,###.##"));
    }
    c.push_back(col("Project", "项目", 1095));
    c.push_back(col("Project_Detail", "栏目", 1095));
    for (int i = 1; i <= 5; ++i)
        c.push_back(col(QStringLiteral("c_Field%1").arg(i), remark.arg(i), 1200));
    for (int i = 1; i <= 5; ++i)
        c.push_back(col(QStringLiteral("n_Field%1").arg(i), remark.arg(i + 5), 1200, kRight, "#,###.##"));
    c.push_back(col("Vendor_Code", prices ? "对方编号" : "供应商编号", 1095));
}

// A zero amount gives an empty cell instead of 0.
QVariant money(const Money& m)
{
    return m.isZero() ? QVariant() : m.shownValue();
}

// A zero discount gives an empty cell, the same as money().
QVariant rate(const Money& m)
{
    return m.isZero() ? QVariant() : m.shownValue();
}

// The slot code is set, and the row coloured, only when the line has a positive slot. Any other
// line shows a blank, uncoloured slot cell. The price, length and date columns are filled only
// with prices, so a grid filled with prices must have the Start and End columns.
void fillLine(grid::Grid* g, int r, const OfferedLine& l, bool prices)
{
    if (l.daypartId > 0) {
        g->setValue(r, "Daypart_ID", l.daypartId);
        g->setRowColors(r, kSlotColor);
    }
    g->setValue(r, "Media_ID", l.mediaId);
    g->setValue(r, "Media_Name", l.mediaName);
    g->setValue(r, "Vendor_Name", l.vendorName);
    g->setValue(r, "Start_Time", fmt::time(l.startTime));
    g->setValue(r, "End_Time", fmt::time(l.endTime));
    g->setValue(r, "Program_Name", l.programName);
    g->setValue(r, "Position", l.position);
    g->setValue(r, "Program_Type", l.programType);
    g->setValue(r, "DayOfWeek", l.dayOfWeek);
    g->setValue(r, "Project", l.project);
    g->setValue(r, "Project_Detail", l.projectDetail);
    g->setValue(r, "Vendor_Code", l.vendorCode);
    for (int i = 0; i < 5; ++i) {
        g->setValue(r, QStringLiteral("c_Field%1").arg(i + 1), l.cFields[i]);
        g->setValue(r, QStringLiteral("n_Field%1").arg(i + 1), money(l.nFields[i]));
    }
    if (!prices)
        return;
    g->setValue(r, "PIB", l.pib);
    g->setValue(r, "Length", l.length);
    g->setValue(r, "Length_Name", l.lengthName);
    g->setValue(r, "Price", money(l.price));
    g->setValue(r, "Discount", rate(l.discount));
    g->setValue(r, "Price_Net", money(l.priceNet));
    g->setValue(r, "Price_Media", money(l.priceMedia));
    g->setValue(r, "Discount_Media", rate(l.discountMedia));
    g->setValue(r, "Price_Net_Media", money(l.priceNetMedia));
    g->setValue(r, "Start", fmt::date(l.startDate));
    g->setValue(r, "End", fmt::date(l.endDate));
}

// Columns the order's line grid also has take its caption and hidden state.
void followLineGrid(grid::Grid* g, const QHash<QString, ColumnLook>& looks)
{
    // Columns before Daypart_ID, such as the tick column, are left alone. Without Daypart_ID,
    // every column is checked. A column the picker itself hides stays hidden, and an empty caption
    // keeps the picker's own.
    const int from = g->columnByKey("Daypart_ID");
    for (int c = std::max(from, 0); c < g->columnCount(); ++c) {
        const auto it = looks.constFind(g->columnKey(c).toUpper());
        if (it == looks.constEnd() || g->column(c).hidden)
            continue;
        if (!it->caption.isEmpty())
            g->setHeaderText(0, c, it->caption);
        g->setColumnHidden(c, it->hidden);
    }
    // The columns up to and including Program_Name, past the fixed ones, are frozen. For example,
    // with 0 fixed columns and Program_Name at 7, there are 8 frozen columns. The count never goes
    // below 0.
    g->setFrozenColumns(std::max(g->columnByKey("Program_Name") - g->fixedColumns() + 1, 0));
}

// The version, material name and length name are joined with two spaces between each.
QString versionText(const orders::OrderVersion& v)
{
    return v.version + QStringLiteral("  ") + v.materialName + QStringLiteral("  ") + v.lengthName;
}


} // namespace

// The start date is read as yyyyMMdd; any other text gives an invalid QDate. The media, vendor and
// time filters are set only when the current row is one of the order's lines.
PickerContext pickerContextOf(const orders::OrderDocument& doc, int currentRow)
{
    PickerContext c;
    c.filter.marketId = doc.header.marketId;
    c.filter.mediaType = doc.header.mediaType;
    c.filter.orderStart = QDate::fromString(doc.header.startDate, QStringLiteral("yyyyMMdd"));
    if (currentRow >= 0 && currentRow < static_cast<int>(doc.lines.size())) {
        const orders::OrderLine& l = doc.lines[static_cast<size_t>(currentRow)];
        c.filter.mediaId = l.mediaId;
        c.filter.vendorId = static_cast<int>(l.vendorId);
        c.filter.startTime = l.startTime;
        c.filter.endTime = l.endTime;
    }
    c.versions = doc.versions;
    const Session& s = Session::current();
    // Whether prices are shown follows the session's flags, not the order.
    c.showClientPrices = s.blnCostShowClient;
    c.showVendorPrices = s.blnCostShowVendor;
    return c;
}

// --- rate-card lines

RatecardPicker::RatecardPicker(Database& db, const PickerContext& context, QWidget* parent)
    : dialogs::PickerDialog(parent), m_context(context), m_grid(new grid::Grid(this)), m_version(new QComboBox(this))
{
    setObjectName(QStringLiteral("frmOrderRatecard"));
    setWindowTitle(QStringLiteral("选择价格表"));
    ui::BusyCursor busy;
    auto* tabs = new QTabWidget(this);
    tabs->addTab(m_grid, QStringLiteral("广告价格表"));
    m_grid->setObjectName(QStringLiteral("vsgRatecard"));
    m_grid->setAccessibleName(QStringLiteral("广告价格表"));
    // The tick column is at 0, then come the line columns and the two dates, and last a hidden
    // Vendor_ID that fillLine does not fill.
    std::vector<Column> cols{tick()};
    addLineColumns(cols, true, QStringLiteral("备注%1"));
    cols.push_back(col("Start", "开始日期", 1035));
    cols.push_back(col("End", "结束日期", 1035));
    cols.push_back(col("Vendor_ID", QString(), 900, kLeft, QString(), true));
    m_grid->setColumns(std::move(cols));
    m_grid->setFixedColumns(0);
    m_grid->setEditable(true);
    // With no sorting, grid row r stays m_lines[r], which is what applyVersionFilter and
    // selection() index by.
    m_grid->setSortMode(grid::Grid::SortMode::None);
    setTickList(m_grid, 0);

    auto* label = new QLabel(QStringLiteral("广告版本:"), this);
    label->setBuddy(m_version);
    m_version->setObjectName(QStringLiteral("cboMaterial"));
    m_version->setAccessibleName(QStringLiteral("广告版本"));
    // The first entry, "无", maps to -1. m_versionIndex runs parallel to the combo entries.
    m_version->addItem(QStringLiteral("无"));
    m_versionIndex.push_back(-1);
    for (size_t i = 0; i < context.versions.size(); ++i) {
        const orders::OrderVersion& v = context.versions[i];
        // Versions without a material are left out, so a combo entry and a version index can
        // differ. For example, versions [no material, material 5] give the entries 无 and the
        // second version, with the index [-1, 1].
        if (v.materialId == 0)
            continue;
        m_version->addItem(versionText(v));
        m_versionIndex.push_back(static_cast<int>(i));
    }

    QPushButton* ok = okButton();
    QPushButton* cancel = cancelButton();
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(label);
    bottom->addWidget(m_version, 1);
    bottom->addStretch(2);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(bottom);
    resize(900, 520);

    followLineGrid(m_grid, context.lineColumns);
    PickerQueries queries(db, UserContext::fromSession(Session::current()));
    m_lines = valueOrReport(queries.ratecardLines(context.filter));
    {
        grid::Grid::UpdateBlock bulk(m_grid);
        m_grid->setRowCount(static_cast<int>(m_lines.size()));
        for (int r = 0; r < m_grid->rowCount(); ++r) {
            const OfferedLine& l = m_lines[static_cast<size_t>(r)];
            // Each row starts unticked, and only its tick cell stays editable.
            m_grid->setValue(r, 0, 0);
            fillLine(m_grid, r, l, true);
            m_grid->setValue(r, "Vendor_ID", l.vendorId);
            for (int c = 1; c < m_grid->columnCount(); ++c)
                m_grid->setCellEditable(r, c, false);
        }
    }
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentCell(0, m_grid->columnByKey("Program_Name"));
    // This is connected after the rows are filled, so the initial entry filters nothing.
    connect(m_version, &QComboBox::currentIndexChanged, this, &RatecardPicker::applyVersionFilter);
}

void RatecardPicker::applyVersionFilter()
{
    const int entry = m_version->currentIndex();
    // The "无" entry, or an out-of-range entry, gives -1, and then every row is shown.
    const int v = entry >= 0 && entry < static_cast<int>(m_versionIndex.size()) ? m_versionIndex[size_t(entry)] : -1;
    // A version whose length cannot be read matches no priced length.
    const Held<int> length = v >= 0 ? m_context.versions[size_t(v)].length : Held<int>(0);
    // Rows are only hidden, never removed, so row numbers still match m_lines.
    for (int r = 0; r < m_grid->rowCount(); ++r)
        m_grid->setRowHidden(r, v >= 0 && !(Held<int>(m_lines[size_t(r)].length) == length));
}

void RatecardPicker::setTicked(int row, bool ticked)
{
    m_grid->setChecked(row, 0, ticked);
}

RatecardSelection RatecardPicker::selection() const
{
    RatecardSelection s;
    const int entry = m_version->currentIndex();
    // Entry 0, "无", leaves the version unset.
    if (entry > 0 && entry < static_cast<int>(m_versionIndex.size()))
        s.version = m_versionIndex[size_t(entry)];
    // Ticked grid rows index m_lines directly, because rows are never reordered.
    for (int r : tickedRows(true))
        s.lines.push_back(m_lines[size_t(r)]);
    return s;
}

std::optional<RatecardSelection> RatecardPicker::pick(Database& db, const PickerContext& context, QWidget* parent)
{
    // The dialog lives on the stack for the length of the modal run.
    RatecardPicker picker(db, context, parent);
    return dialogs::runPicker(picker);
}

// --- packages

PackagePicker::PackagePicker(Database& db, const PickerContext& context, QWidget* parent)
    : dialogs::PickerDialog(parent), m_db(db), m_context(context), m_tabs(new QTabWidget(this)), m_packages(new grid::Grid),
      m_cost(new grid::Grid), m_detail(new grid::Grid), m_ratecard(new grid::Grid),
      m_useRatecard(new QCheckBox(QStringLiteral("选择价目表"), this)), m_version(new QComboBox(this))
{
    setObjectName(QStringLiteral("frmOrderPackage"));
    setWindowTitle(QStringLiteral("增加套播"));
    ui::BusyCursor busy;

    m_packages->setObjectName(QStringLiteral("vsgPackage"));
    m_packages->setAccessibleName(QStringLiteral("套播"));
    m_packages->setColumns({
        col("Package_ID", "套播代号", 1125),
        col("Package_Name", "套播名称", 2025),
        col("Media_Name", "媒体名称", 1440),
        col("Vendor_Name", "供应商名称", 1425),
        col("Start_Date", "开始日期", 1080),
        col("End_Date", "结束日期", 1080),
        col("Discount", "客户折扣", 900, kRight, "#.###%"),
        col("Discount_Media", "媒体折扣", 900, kRight, "#.###%"),
        col("Remark", "备注", 1350),
    });
    // A single row is selected because the details, the prices and the selection all follow the
    // current package row.
    m_packages->setSelectionMode(grid::Grid::Selection::SingleRow);
    m_packages->setEditable(false);

    m_cost->setObjectName(QStringLiteral("vsgCost"));
    m_cost->setAccessibleName(QStringLiteral("套播价格"));
    m_cost->setEditable(false);

    m_detail->setObjectName(QStringLiteral("vsgDetail"));
    m_detail->setAccessibleName(QStringLiteral("套播明细"));
    std::vector<Column> lineCols;
    addLineColumns(lineCols, false, QStringLiteral("说明%1"));
    lineCols.push_back(col("Remark", "备注", 900));
    m_detail->setColumns(std::move(lineCols));
    m_detail->setEditable(false);

    m_ratecard->setObjectName(QStringLiteral("vsgRatecard"));
    m_ratecard->setAccessibleName(QStringLiteral("相关价目表"));
    std::vector<Column> rateCols{tick()};
    addLineColumns(rateCols, true, QStringLiteral("备注%1"));
    rateCols.push_back(col("Start", "开始日期", 1035));
    rateCols.push_back(col("End", "结束日期", 1035));
    m_ratecard->setColumns(std::move(rateCols));
    m_ratecard->setEditable(true);
    setTickList(m_ratecard, 0);

    auto* first = new QWidget;
    auto* firstLayout = new QVBoxLayout(first);
    firstLayout->addWidget(m_packages, 3);
    firstLayout->addWidget(m_cost, 1);
    m_tabs->addTab(first, QStringLiteral("套播"));
    m_tabs->addTab(m_detail, QStringLiteral("套播明细"));
    m_tabs->addTab(m_ratecard, QStringLiteral("相关价目表"));
    m_tabs->setObjectName(QStringLiteral("tabPackage"));
    // The related rate-card tab stays hidden until the check box is ticked.
    m_tabs->setTabVisible(2, false);

    auto* label = new QLabel(QStringLiteral("广告材料:"), this);
    label->setBuddy(m_version);
    m_version->setObjectName(QStringLiteral("cboMaterial"));
    m_version->setAccessibleName(QStringLiteral("广告材料"));
    // Unlike the rate-card picker, there is no "none" entry and no skipped version, so a combo
    // index is a version index. The item data is the length when it is held and an invalid
    // QVariant otherwise; currentLength() reads it.
    for (const orders::OrderVersion& v : context.versions)
        m_version->addItem(versionText(v), v.length.isHeld() ? QVariant(*v.length) : QVariant());
    m_useRatecard->setObjectName(QStringLiteral("chkRateCard"));
    QPushButton* ok = okButton();
    QPushButton* cancel = cancelButton();
    ok->setDefault(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(label);
    bottom->addWidget(m_version, 1);
    bottom->addWidget(m_useRatecard);
    bottom->addStretch(1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(bottom);
    resize(900, 560);

    // Prices the user may not see stay hidden.
    if (!context.showClientPrices && !context.showVendorPrices)
        m_cost->hide();
    m_packages->setColumnHidden(m_packages->columnByKey("Discount"), !context.showClientPrices);
    m_packages->setColumnHidden(m_packages->columnByKey("Discount_Media"), !context.showVendorPrices);

    followLineGrid(m_detail, context.lineColumns);
    followLineGrid(m_ratecard, context.lineColumns);

    PickerQueries queries(db, UserContext::fromSession(Session::current()));
    m_choices = valueOrReport(queries.packages(context.filter));
    {
        grid::Grid::UpdateBlock bulk(m_packages);
        m_packages->setRowCount(static_cast<int>(m_choices.size()));
        for (int r = 0; r < m_packages->rowCount(); ++r) {
            const PackageChoice& p = m_choices[size_t(r)];
            m_packages->setValue(r, "Package_ID", p.packageId);
            m_packages->setValue(r, "Package_Name", p.packageName);
            m_packages->setValue(r, "Media_Name", p.mediaName);
            m_packages->setValue(r, "Vendor_Name", p.vendorName);
            m_packages->setValue(r, "Start_Date", fmt::date(p.startDate));
            m_packages->setValue(r, "End_Date", fmt::date(p.endDate));
            m_packages->setValue(r, "Discount", rate(p.discount));
            m_packages->setValue(r, "Discount_Media", rate(p.discountMedia));
            m_packages->setValue(r, "Remark", p.remark);
        }
    }
    // m_shown starts as the first package, or -1 with no packages, in which case the detail and
    // price grids are emptied.
    showPackage(m_choices.empty() ? -1 : 0);
    if (!m_choices.empty())
        m_packages->setCurrentCell(0, m_packages->columnByKey("Package_Name"));

    // Moves within the same row, such as between columns, do not reload the package.
    connect(m_packages, &grid::Grid::currentCellChanged, this, [this](int row, int) {
        if (row != m_shown)
            showPackage(row);
    });
    connect(m_packages, &grid::Grid::rowDoubleClicked, this, [this] {
        if (confirm())
            accept();
    });
    // The detail tab and the related rate-card tab swap places, so only one of them is shown at a
    // time.
    connect(m_useRatecard, &QCheckBox::toggled, this, [this](bool on) {
        m_tabs->setTabVisible(1, !on);
        m_tabs->setTabVisible(2, on);
    });
    // Related rate-card lines are loaded only when their tab is opened.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 2)
            showRatecardLines();
    });
    // OK accepts only after confirm() passes, the same as a double-click.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (confirm())
            accept();
    });
}

// With no combo entry, the length is a held 0. An invalid item data value gives an unread length.
Held<int> PackagePicker::currentLength() const
{
    if (m_version->currentIndex() < 0)
        return 0;
    // A version whose length cannot be read prices nothing.
    const QVariant length = m_version->currentData();
    return length.isValid() ? Held<int>(length.toInt()) : Held<int>::unread();
}

void PackagePicker::setCurrentPackage(int row)
{
    m_packages->setCurrentCell(row, m_packages->columnByKey("Package_Name"));
    if (row != m_shown)
        showPackage(row);
}

// m_shown is set first, so signals raised while the grids refill see the new row. An out-of-range
// row leaves p null and the details empty.
void PackagePicker::showPackage(int row)
{
    m_shown = row;
    const PackageChoice* p = row >= 0 && row < static_cast<int>(m_choices.size()) ? &m_choices[size_t(row)] : nullptr;
    {
        grid::Grid::UpdateBlock bulk(m_detail);
        m_detail->setRowCount(p ? static_cast<int>(p->lines.size()) : 0);
        for (int r = 0; r < m_detail->rowCount(); ++r) {
            fillLine(m_detail, r, p->lines[size_t(r)], false);
            m_detail->setValue(r, "Remark", p->lines[size_t(r)].remark);
        }
    }
    // Prices: one column per length, client row and media row.
    m_prices.clear();
    if (p) {
        // Prices are queried again for each package shown. With no package, they stay empty.
        PickerQueries queries(m_db, UserContext::fromSession(Session::current()));
        m_prices = valueOrReport(queries.packagePrices(p->packageId));
    }
    // The price grid is rebuilt every time. Column 0 holds the row labels, and each price adds a
    // column keyed by its length text and captioned with its length name.
    std::vector<Column> cols{col(QString(), QString(), 480, kCentre)};
    for (const PackagePrice& price : m_prices)
        cols.push_back(col(heldText(price.length), price.lengthName, 1075, kRight, "#,##0.00"));
    grid::Grid::UpdateBlock bulk(m_cost);
    m_cost->setColumns(std::move(cols));
    m_cost->setFixedColumns(1);
    m_cost->setRowCount(2);
    m_cost->setValue(0, 0, QStringLiteral("客户"));
    m_cost->setValue(1, 0, QStringLiteral("媒体"));
    for (size_t i = 0; i < m_prices.size(); ++i) {
        m_cost->setValue(0, int(i) + 1, m_prices[i].price.shownValue());
        m_cost->setValue(1, int(i) + 1, m_prices[i].priceMedia.shownValue());
    }
    // Rows for prices the user may not see are hidden, not left out.
    m_cost->setRowHidden(0, !m_context.showClientPrices);
    m_cost->setRowHidden(1, !m_context.showVendorPrices);
}

void PackagePicker::showRatecardLines()
{
    const int row = m_packages->currentRow();
    // With no valid current package, the cache key is cleared, so the next valid package is always
    // queried.
    if (row < 0 || row >= static_cast<int>(m_choices.size())) {
        m_ratecardPackage.clear();
        m_ratecardLines.clear();
        m_ratecard->setRowCount(0);
        return;
    }
    const PackageChoice& p = m_choices[size_t(row)];
    // Lines are cached by package id. Opening the tab again for the same package, even after a
    // version change, does not query again.
    if (p.packageId == m_ratecardPackage)
        return;
    m_ratecardPackage = p.packageId;
    m_ratecardLines.clear();
    // Without a version, or with one whose length cannot be read, there is
    // no length to price: nothing is offered.
    if (const Held<int> length = currentLength(); m_version->count() > 0 && length.isHeld()) {
        PickerQueries queries(m_db, UserContext::fromSession(Session::current()));
        m_ratecardLines = valueOrReport(queries.packageRatecardLines(p, *length));
    }
    grid::Grid::UpdateBlock bulk(m_ratecard);
    // These rows are also left unticked, with only the tick column editable.
    m_ratecard->setRowCount(static_cast<int>(m_ratecardLines.size()));
    for (int r = 0; r < m_ratecard->rowCount(); ++r) {
        m_ratecard->setValue(r, 0, 0);
        fillLine(m_ratecard, r, m_ratecardLines[size_t(r)], true);
        for (int c = 1; c < m_ratecard->columnCount(); ++c)
            m_ratecard->setCellEditable(r, c, false);
    }
}

// The checks run in this order: a package must be current; with the check box ticked, some
// rate-card line must be ticked; otherwise the package must have detail lines. Each failure shows
// a message and opens the tab to fix.
bool PackagePicker::confirm()
{
    const int row = m_packages->currentRow();
    if (row < 0 || row >= static_cast<int>(m_choices.size())) {
        ui::information(this, windowTitle(), QStringLiteral("请选择套播资料!"));
        m_tabs->setCurrentIndex(0);
        m_packages->setFocus();
        return false;
    }
    if (m_useRatecard->isChecked()) {
        if (!tickedRows().empty())
            return true;
        ui::information(this, windowTitle(), QStringLiteral("价目表选择不能为空!"));
        m_tabs->setCurrentIndex(2);
        return false;
    }
    // This brings the details up to the current row before counting them.
    if (row != m_shown)
        showPackage(row);
    if (m_detail->rowCount() > 0)
        return true;
    ui::information(this, windowTitle(), QStringLiteral("套播明细不能为空!"));
    m_tabs->setCurrentIndex(1);
    return false;
}

PackageSelection PackagePicker::selection() const
{
    PackageSelection s;
    const int row = m_packages->currentRow();
    if (row < 0 || row >= static_cast<int>(m_choices.size()))
        return s;
    s.package = m_choices[size_t(row)];
    // The version is the combo index itself. The price kept is the first whose length equals a
    // held current length; an unread length matches no price.
    if (m_version->count() > 0) {
        s.version = m_version->currentIndex();
        s.length = currentLength();
        for (const PackagePrice& p : m_prices)
            if (s.length.isHeld() && p.length == s.length) {
                s.price = p;
                break;
            }
    }
    if (m_useRatecard->isChecked()) {
        // Each ticked rate-card line gets packageItem set to its grid row plus one; for example,
        // row 0 becomes item 1.
        for (int r : tickedRows()) {
            OfferedLine l = m_ratecardLines[size_t(r)];
            l.packageItem = r + 1;
            s.items.push_back(std::move(l));
        }
    } else {
        // Without the check box, the package's own detail lines are taken as they are.
        s.items = s.package.lines;
    }
    return s;
}

std::optional<PackageSelection> PackagePicker::pick(Database& db, const PickerContext& context, QWidget* parent)
{
    PackagePicker picker(db, context, parent);
    return dialogs::runPicker(picker);
}

} // namespace k7::schedule
