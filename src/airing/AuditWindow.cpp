/*
 * Runs the slot/page audit window on the order-tab base. The master list holds orders filtered by
 * the audit-state combo. The detail tab shows one order's lines, with one column for each day of
 * the order's period. Detail rows form a three-level tree that is read lazily: a line row expands
 * to its slot's capacity row, and that row expands to the competing lines read for the same item
 * and slot. Ticked line rows are written as audited or not audited in one store call, and their
 * audit cells change only when that call succeeds.
 */
#include "airing/AuditWindow.h"

#include "airing/data/OrderTabQuery.h"
#include "core/StoreCalls.h"
#include "core/WindowRegistry.h"
#include "platform/grid/Grid.h"
#include "platform/money/Money.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace k7::airing {

namespace {

const QString kAuditTick = QStringLiteral("Tick");
// Dayofweek is the last fixed detail column. Every column after it is a date column keyed
// yyyyMMdd, and the code tells the two kinds apart by comparing against this column's index.
const QString kAuditLast = QStringLiteral("Dayofweek");
const QString kAuditExtension = QStringLiteral("扩版规格:");
const QColor kAuditCopyLine(192, 255, 255);
// Outline levels from 0, so the glyphs of both node levels fit the tree column.
constexpr int kAuditLineLevel = 0;
constexpr int kAuditCapacityLevel = 1;
constexpr int kAuditCompetitorLevel = 2;

// Builds the fixed detail columns in order, with Tick and Daypart_Flag as Boolean check cells. The
// order matters: rebuildDateColumns cuts after Dayofweek, and the index of Start_Time sets the
// frozen columns.
std::vector<grid::Column> auditDetailColumns()
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const struct {
        const char* key;
        const char* header;
        int twips;
        Qt::Alignment align;
        bool hidden = false;
        bool check = false;
    } spec[] = {
        {"Tree", "", 585, left},
        {"Tick", "", 345, Qt::AlignCenter, false, true},
        {"Item", "", 900, left, true},
        {"Media_ID", "媒体代号", 1065, left, true},
        {"Daypart_ID", "时段代号", 1065, left},
        {"Daypart_Flag", "审核", 525, Qt::AlignCenter, false, true},
        {"Media_Name", "媒体名称", 1800, left},
        {"Program_Name", "节目名称", 1800, left},
        {"Start_Time", "开始时间", 810, left},
        {"End_Time", "结束时间", 810, left},
        {"Position", "位置", 1230, left},
        {"PIB", "指定位置", 1050, left},
        {"Program_Type", "节目类型", 1080, left},
        {"Dayofweek", "播出星期", 1425, left},
    };
    std::vector<grid::Column> cols;
    for (const auto& s : spec) {
        grid::Column c = orderTabDetailColumn(QString::fromLatin1(s.key), QString::fromUtf8(s.header), s.twips, s.align);
        c.hidden = s.hidden;
        if (s.check)
            c.type = grid::DataType::Boolean;
        // The first columns keep their cells' alignment in the header.
        if (cols.size() < 4)
            c.headerAlignment = c.alignment;
        cols.push_back(c);
    }
    return cols;
}

// The note in the corner of a date whose capacity is extended.
QPixmap auditNote()
{
    // A 7x7 transparent pixmap with a red triangle over its top-right half, drawn through the
    // corner points (0,0), (7,0) and (7,7).
    QPixmap pm(7, 7);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd9, 0x23, 0x23));
    const QPointF corner[] = {{0, 0}, {7, 0}, {7, 7}};
    p.drawPolygon(corner, 3);
    return pm;
}

QString auditNumber(double v)
{
    // Gives up to 15 significant digits with no trailing zeros: 30.0 gives 30 and 12.5 gives 12.5.
    return QString::number(v, 'g', 15);
}

} // namespace

// The base filter takes the signed-in user, the session's flow daypart setting and the last index
// of the flow titles; with five titles that index is 4.
AuditWindow::AuditWindow(QWidget* parent)
    : OrderTabWindow(kAuditProgram, QStringLiteral("时段/版面审核管理查询"),
                     auditBaseCondition(UserContext::fromSession(Session::current()),
                                        Session::current().intFlowDaypart,
                                        int(Session::current().strFlowTitle.size()) - 1),
                     OrderTabLook::Audit, parent)
{
    setObjectName(QStringLiteral("frm0506"));
    setWindowTitle(QStringLiteral("资源审核管理"));
    // Print exports only with an order current and writes no log row.
    setPrintRule(true, false);

    grid::Grid* d = detailGrid();
    d->setColumns(auditDetailColumns());
    // Column 0 (Tree) draws the outline glyphs.
    d->setOutlineColumn(0);
    // The slot stays in view beside the dates, through its start time.
    d->setFrozenColumns(d->columnByKey(QStringLiteral("Start_Time")) - d->fixedColumns() + 1);
    d->setEditable(true);  // the tick cells of line rows only
    // Only cells holding string data show a tip. That data is the extension note readCapacity
    // attaches; numeric cell data gives no tip.
    d->setToolTipProvider([d](int row, int c) {
        const QVariant note = d->cellData(row, c);
        return note.typeId() == QMetaType::QString ? note.toString() : QString();
    });
    // Expanding a lazy row asks for its children, and onDetailChildren reads them on demand.
    connect(d, &grid::Grid::childrenNeeded, this, &AuditWindow::onDetailChildren);

    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("cboType"));
    m_kind->setAccessibleName(QStringLiteral("审核状态"));
    // The item order is the AuditKind order, because listCondition casts the index straight to it.
    m_kind->addItems({QStringLiteral("未审核"), QStringLiteral("已审核"), QStringLiteral("全部")});
    const auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // All four buttons start disabled; tabShown enables them once the detail tab is shown.
        b->setEnabled(false);
        return b;
    };
    m_selectAll = button("cmdSelectAll", QStringLiteral("全选"));
    m_clear = button("cmdCancelSelect", QStringLiteral("取消选择"));
    m_audit = button("cmdAudit", QStringLiteral("标志审核"));
    m_unaudit = button("cmdCancel", QStringLiteral("取消审核"));
    auto* row = new QHBoxLayout;
    row->addWidget(m_kind);
    row->addStretch(1);
    for (QPushButton* b : {m_selectAll, m_clear, m_audit, m_unaudit})
        row->addWidget(b);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    connect(m_selectAll, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(m_clear, &QPushButton::clicked, this, [this] { tickAll(false); });
    connect(m_audit, &QPushButton::clicked, this, [this] { markTicked(1); });
    connect(m_unaudit, &QPushButton::clicked, this, [this] { markTicked(0); });
    // A change of audit state re-reads the list, except while m_loading is set. The flag is
    // cleared only after the first load, so a change during that load starts no second read.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            refresh();
    });

    load();
    m_loading = false;
}

AuditStore AuditWindow::store() const
{
    return core::SessionStore<AuditStore>();
}

SqlFragment AuditWindow::listCondition() const
{
    // An empty combo reports index -1, which std::max turns into kind 0.
    return auditKindCondition(static_cast<AuditKind>(std::max(0, m_kind->currentIndex())));
}

void AuditWindow::tabShown(int index)
{
    const bool detail = index == 1;
    // Audit and unaudit also need the change right, a leading '1' in the rights text. Ticking and
    // clearing work without it.
    const bool change = rights().startsWith(QLatin1Char('1'));
    m_selectAll->setEnabled(detail);
    m_clear->setEnabled(detail);
    m_audit->setEnabled(detail && change);
    m_unaudit->setEnabled(detail && change);
}

void AuditWindow::rebuildDateColumns(const QString& from, const QString& to)
{
    grid::Grid* d = detailGrid();
    const int last = d->columnByKey(kAuditLast);
    // Drops every column after Dayofweek, last first, so no date column of a previous order
    // remains.
    while (d->columnCount() - 1 > last)
        d->removeColumn(d->columnKey(d->columnCount() - 1));
    const QDate first = QDate::fromString(from, QStringLiteral("yyyyMMdd"));
    const QDate end = QDate::fromString(to, QStringLiteral("yyyyMMdd"));
    // An order without a valid period gets no date columns.
    for (QDate day = first; day.isValid() && end.isValid() && day <= end; day = day.addDays(1)) {
        // Adds one column per day from start to end inclusive: a three-day period adds three
        // columns, each keyed yyyyMMdd for lookups and headed MM-dd.
        grid::Column c = orderTabDetailColumn(day.toString(QStringLiteral("yyyyMMdd")),
                                              day.toString(QStringLiteral("MM-dd")), 600,
                                              Qt::AlignRight | Qt::AlignVCenter);
        c.headerAlignment = Qt::AlignCenter;
        c.type = grid::DataType::Number;
        c.format = QStringLiteral("###0");
        d->addColumn(c);
    }
}

void AuditWindow::loadDetail(int row)
{
    grid::Grid* d = detailGrid();
    grid::Grid::UpdateBlock bulk(d);
    d->setRowCount(0);
    // The order key is cleared with the rows, so markTicked cannot write against an order whose
    // lines are no longer shown.
    m_detailOrder.clear();
    if (row < 0 || row >= grid()->rowCount())
        return;
    applyDetailSettings(row, [this](const QString& mediaType) { return store().detailSettings(mediaType); });
    // The dashes are removed from the master row's dates to give the yyyyMMdd text that
    // rebuildDateColumns parses.
    rebuildDateColumns(grid()->text(row, QStringLiteral("Start_Date")).remove(QLatin1Char('-')),
                       grid()->text(row, QStringLiteral("End_Date")).remove(QLatin1Char('-')));
    const QString orderId = grid()->text(row, QStringLiteral("Order_ID"));
    auto lines = core::Reported(this, [&] { return store().lines(orderId); });
    if (!lines) {
        // Shown again, the tab tries once more.
        markDetailStale();
        return;
    }
    // Set only after a successful read, so the key always names the order whose lines are in the
    // grid.
    m_detailOrder = orderId;
    const int tick = d->columnByKey(kAuditTick);
    const int fixed = d->columnByKey(kAuditLast);
    for (const AuditLine& l : *lines) {
        const int r = d->addRow();
        const std::pair<const char*, QVariant> cells[] = {
            {"Item", l.item},
            {"Daypart_Flag", l.daypartFlag},
            {"Daypart_ID", l.daypartId},
            {"Media_Name", l.mediaName},
            {"Program_Name", l.programName},
            {"Start_Time", orderTabClock(l.startTime)},
            {"End_Time", orderTabClock(l.endTime)},
            {"Position", l.position},
            {"PIB", l.pib},
            {"Program_Type", l.programType},
            {"Dayofweek", l.dayofweek},
        };
        for (const auto& [key, value] : cells)
            d->setValue(r, QLatin1String(key), value);
        // Every line starts unticked, and its tick cell is the only editable cell of the row.
        d->setChecked(r, tick, false);
        d->setCellEditable(r, tick, true);
        // A group copy looks as the order shows it.
        if (l.groupCopy)
            for (int c = tick + 1; c < d->columnCount(); ++c)
                d->setCellColors(r, c, kAuditCopyLine);
        // Spots dated outside the order's period have no column.
        for (auto it = l.lengthByDate.cbegin(); it != l.lengthByDate.cend(); ++it)
            if (const int c = d->columnByKey(it.key()); c > fixed)
                d->setValue(r, c, it.value());
        // The true flag gives the line an expander before its children are known.
        d->setRowOutline(r, kAuditLineLevel, true);
        d->setRowLazy(r);  // its capacity row is read on the first expansion
    }
}

void AuditWindow::onDetailChildren(int row)
{
    ui::BusyCursor busy;
    // Competitor rows are level 2 and never expandable, so they need no case.
    const int level = detailGrid()->rowLevel(row);
    if (level == kAuditLineLevel)
        readCapacity(row);
    else if (level == kAuditCapacityLevel)
        readCompetitors(row);
}

void AuditWindow::readCapacity(int row)
{
    grid::Grid* d = detailGrid();
    grid::Grid::UpdateBlock bulk(d);
    const qint64 item = d->value(row, QStringLiteral("Item")).toLongLong();
    auto capacity = core::Reported(this, [&] { return store().capacity(item); });
    // Read once: a failed read or a slot without capacity on the line's days
    // leaves the line without a row beneath it.
    if (!capacity || capacity->days.isEmpty()) {
        d->setRowOutline(row, kAuditLineLevel, false);
        return;
    }
    // The capacity row goes directly under its line, at level 1 and expandable.
    const int at = row + 1;
    d->insertRow(at);
    d->setRowOutline(at, kAuditCapacityLevel, true);
    const QColor yellow(0xFF, 0xFF, 0xC0);
    const QColor red(0xFF, 0, 0);
    // The tint starts at column 2, leaving the tree and tick cells plain unless a day is
    // overbooked.
    for (int c = 2; c < d->columnCount(); ++c)
        d->setCellColors(at, c, yellow);
    d->setValue(at, QStringLiteral("Item"), item);
    d->setValue(at, QStringLiteral("Daypart_ID"), capacity->daypartId);
    // On this row the Media_Name column holds the slot's capacity length as text; for example,
    // 60.0 shows as 60.
    d->setText(at, QStringLiteral("Media_Name"), auditNumber(capacity->length));
    const int fixed = d->columnByKey(kAuditLast);
    const int tick = d->columnByKey(kAuditTick);
    for (auto it = capacity->days.cbegin(); it != capacity->days.cend(); ++it) {
        const int c = d->columnByKey(it.key());
        // Fixed columns are skipped by index, so only date columns receive day values.
        if (c <= fixed)
            continue;
        const AuditCapacityDay& day = it.value();
        d->setValue(at, c, day.audited);
        // An overbooked day keeps its yellow background with red added, and the row's tick cell
        // also turns red.
        if (day.overbooked()) {
            d->setCellColors(at, c, yellow, red);
            d->setCellColors(at, tick, red);
        }
        if (day.append > 0) {
            // The note text, for example 扩版规格:15 for an append of 15, is the cell data the tooltip
            // provider shows, and the triangle marks the cell.
            d->setCellData(at, c, kAuditExtension + auditNumber(day.append));
            d->setCellPicture(at, c, auditNote(), Qt::AlignRight | Qt::AlignTop);
        }
    }
    d->setRowLazy(at);  // the audited lines behind it on its first expansion
}

void AuditWindow::readCompetitors(int row)
{
    grid::Grid* d = detailGrid();
    grid::Grid::UpdateBlock bulk(d);
    const qint64 item = d->value(row, QStringLiteral("Item")).toLongLong();
    // The capacity row carries the slot in Daypart_ID, put there by readCapacity.
    const qint64 slot = d->value(row, QStringLiteral("Daypart_ID")).toLongLong();
    auto lines = core::Reported(this, [&] { return store().competitors(item, slot); });
    if (!lines || lines->empty()) {
        d->setRowOutline(row, kAuditCapacityLevel, false);
        return;
    }
    const QStringList& titles = Session::current().strFlowTitle;
    const QColor face = QApplication::palette().color(QPalette::Button);
    const int fixed = d->columnByKey(kAuditLast);
    // Rows are inserted one after another below the capacity row, in the order the store returns
    // them.
    int at = row;
    for (const AuditCompetitor& l : *lines) {
        d->insertRow(++at);
        // Level 2 without an expander: competitor rows end the tree.
        d->setRowOutline(at, kAuditCompetitorLevel, false);
        for (int c = 2; c < d->columnCount(); ++c)
            d->setCellColors(at, c, face);
        // Competitor rows reuse columns for other content: the client in Media_Name, the product
        // in Program_Name and the order step in Daypart_ID.
        d->setText(at, QStringLiteral("Media_Name"), l.clientName);
        d->setText(at, QStringLiteral("Program_Name"), l.productName);
        d->setText(at, QStringLiteral("PIB"), l.pib);
        // A step the sign-in did not load shows its number.
        // A step the sign-in did not load shows its number; one that
        // cannot be read shows so.
        const Held<int> step = l.orderStatus;
        // For example, with three titles step 2 shows the third title, while step 3 or -1 falls
        // through to heldText.
        d->setText(at, QStringLiteral("Daypart_ID"), step.isHeld() && *step >= 0 && *step < titles.size()
                                                         ? titles.at(*step)
                                                         : heldText(step));
        for (auto it = l.lengthByDate.cbegin(); it != l.lengthByDate.cend(); ++it)
            if (const int c = d->columnByKey(it.key()); c > fixed)
                d->setValue(at, c, it.value());
    }
}

void AuditWindow::tickAll(bool on)
{
    grid::Grid* d = detailGrid();
    const int tick = d->columnByKey(kAuditTick);
    // Only line rows carry ticks; capacity and competitor rows are skipped.
    for (int r = 0; r < d->rowCount(); ++r)
        if (d->rowLevel(r) == kAuditLineLevel)
            d->setChecked(r, tick, on);
}

void AuditWindow::markTicked(int flag)
{
    grid::Grid* d = detailGrid();
    const int tick = d->columnByKey(kAuditTick);
    QList<int> rows;
    QList<qint64> items;
    // Rows and their Item keys are collected together, so the same rows can show the new flag
    // after the write.
    for (int r = 0; r < d->rowCount(); ++r)
        if (d->rowLevel(r) == kAuditLineLevel && d->isChecked(r, tick)) {
            rows << r;
            items << d->value(r, QStringLiteral("Item")).toLongLong();
        }
    {
        ui::BusyCursor busy;
        // All ticked items of the shown order go to the store in one call with the flag, 1 for
        // audited and 0 for not audited.
        const Status done = store().setFlags(m_detailOrder, items, flag);
        if (!done) {
            // Rolled back: the ticks and audit cells stay for another try.
            core::ReportWriteError(this, caption(), done.error());
            return;
        }
    }
    // Only after the write succeeds do the ticked rows show the new flag; their ticks stay set.
    for (int r : rows)
        d->setValue(r, QStringLiteral("Daypart_Flag"), flag);
    ui::information(this, caption(),
                    flag ? QStringLiteral("时段/版面审核保存成功!") : QStringLiteral("时段/版面取消审核保存成功!"));
}

void registerAuditWindows(core::WindowRegistry& registry)
{
    // Opening frm0506 builds a new AuditWindow under the given parent.
    registry.setWindow(QStringLiteral("frm0506"), [](QWidget* p) { return new AuditWindow(p); });
}

} // namespace k7::airing
