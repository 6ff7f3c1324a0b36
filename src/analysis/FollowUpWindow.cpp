/*
 * Builds the client and vendor follow-up analyses from one FollowUpSide, choosing form names,
 * columns and dialog boxes by whether the side has area and department. The window makes its
 * ConditionDialog on the first ask. Each run copies the dialog's entries into m_last, sets the
 * query and order, refreshes and writes a "浏览" log row. A drill-down reads the key column of a row
 * and opens FollowUpDetail, which queries that party's records under m_last and fills its own
 * grid. Closing deletes the dialog, so the next opening starts from its defaults.
 */
#include "analysis/FollowUpWindow.h"

#include "core/StoreCalls.h"
#include "core/WindowRegistry.h"
#include "dialogs/ListFeed.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"

#include <QApplication>
#include <QDateTime>
#include <QVBoxLayout>

namespace k7::analysis {

namespace {

// The client side is told apart from the vendor side only by hasAreaAndDept, and every client or
// vendor choice in this file goes through here.
bool isClientSide(const FollowUpSide& side)
{
    return side.hasAreaAndDept;
}

// The filter form's name is the window's form with "_Filter" added, e.g. "frm0304_Filter" for the
// client side; the area and department boxes appear only on the client side.
ConditionLayout followUpLayout(const FollowUpSide& side)
{
    ConditionLayout l;
    l.form = (isClientSide(side) ? QStringLiteral("frm0304") : QStringLiteral("frm0404")) + QStringLiteral("_Filter");
    l.caption = side.caption;
    l.periodLabel = QStringLiteral("联系时间:");
    l.area = isClientSide(side);
    l.department = isClientSide(side);
    l.follower = true;
    l.followUpKeys = true;
    return l;
}

// Width is given in twips and converted by grid::twips, e.g. 900 for the hidden ID and key
// columns.
grid::Column followColumn(const QString& key, const QString& header, int twips, bool hidden = false)
{
    grid::Column c;
    c.key = key;
    c.headers = {header};
    c.width = grid::twips(twips);
    c.hidden = hidden;
    c.headerAlignment = Qt::AlignCenter;
    return c;
}

// A stored date and time as the database keeps it, to the second.
QVariant stampText(const QVariant& v)
{
    // A null value gives an empty string rather than a null variant, so the cell shows blank.
    if (v.isNull())
        return QString();
    const QDateTime t = v.toDateTime();
    // A value that does not convert to a valid QDateTime is shown as its own text rather than
    // dropped.
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : v.toString();
}

// "yyyymmdd" shown as "yyyy-mm-dd"; anything else as it stands.
QVariant registrationDate(const QVariant& v)
{
    const QString s = v.toString();
    // Only the length is checked: any 8-character text is split 4-2-2, so "12345678" becomes
    // "1234-56-78", while a 10-character text passes unchanged.
    return s.size() == 8 ? s.left(4) + QLatin1Char('-') + s.mid(4, 2) + QLatin1Char('-') + s.mid(6) : s;
}

} // namespace

FollowUpDetail::FollowUpDetail(const FollowUpSide& side, const AnalysisConditions& conditions, qint64 party,
                               QWidget* parent)
    : QDialog(parent)
{
    const bool client = isClientSide(side);
    setObjectName(client ? QStringLiteral("frm0304_Detail") : QStringLiteral("frm0404_Detail"));
    setWindowTitle(QStringLiteral("跟进记录"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The grid is read-only; the dialog only shows the records.
    m_grid = new grid::Grid(this);
    m_grid->setObjectName(QStringLiteral("vsgDetail"));
    m_grid->setAccessibleName(QStringLiteral("跟进记录"));
    m_grid->setEditable(false);
    layout->addWidget(m_grid);
    // The first column has no key or header and is 330 twips wide, fixed below; the ID column is
    // hidden but still holds each record's key.
    m_grid->setColumns({followColumn(QString(), QString(), 330), followColumn(QStringLiteral("ID"), QString(), 900, true),
                        followColumn(QStringLiteral("Remark"), QStringLiteral("联系记录"), 4275),
                        followColumn(QStringLiteral("Visit_Date"), QStringLiteral("联系时间"), 2190),
                        followColumn(QStringLiteral("LinkMan"), QStringLiteral("对方人员"), 1380),
                        followColumn(QStringLiteral("User_ID"), QStringLiteral("我方人员"), 1290),
                        followColumn(QStringLiteral("Visit_Kind"), QStringLiteral("联系方式"), 1500),
                        followColumn(QStringLiteral("Visit_Type"), QStringLiteral("联系类别"), 900)});
    m_grid->setFixedColumns(1);
    resize(grid::twips(12000), grid::twips(5000));

    // The wait cursor covers the query and the fill and is restored at the end of the constructor;
    // an empty result from core::Reported skips the fill and leaves the grid with no rows.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const FollowUpStore store(Session::current().db(), UserContext::fromSession(Session::current()), side);
    const auto rs = core::Reported(this, [&] { return store.detail(conditions, party); });
    if (rs) {
        grid::Grid::UpdateBlock block(m_grid);
        m_grid->setRowCount(rs->size());
        for (int r = 0; r < rs->size(); ++r) {
            // ID is stored as a number and Visit_Date goes through stampText; the other five keys
            // are set as text.
            m_grid->setValue(r, QStringLiteral("ID"), rs->value(r, QStringLiteral("ID")).toLongLong());
            m_grid->setValue(r, QStringLiteral("Visit_Date"), stampText(rs->value(r, QStringLiteral("Visit_Date"))));
            for (const char* k : {"Remark", "LinkMan", "User_ID", "Visit_Kind", "Visit_Type"})
                m_grid->setValue(r, QString::fromLatin1(k), rs->text(r, QString::fromLatin1(k)));
        }
    }
    // The client's records are read in full; the vendor's keep the design width.
    if (client && rs && rs->size() > 0) {
        // Passing the same column as both ends widens only the Remark column.
        const int remark = m_grid->columnByKey(QStringLiteral("Remark"));
        m_grid->fitColumnWidths(remark, remark);
    }
    QApplication::restoreOverrideCursor();
}

FollowUpWindow::FollowUpWindow(const FollowUpSide& side, QWidget* parent)
    : AnalysisWindow(isClientSide(side) ? QStringLiteral("frm0304") : QStringLiteral("frm0404"), parent), m_side(side)
{
    const bool client = isClientSide(side);
    const QString party = client ? QStringLiteral("客户") : QStringLiteral("供应商");
    // The party's key column comes first and hidden; it is the column drillDown reads and
    // setKeyColumn names.
    std::vector<grid::Column> cols{followColumn(side.key, QString(), 900, true),
                                   followColumn(side.name, party + QStringLiteral("名称"), 2025),
                                   followColumn(QStringLiteral("User_Name"), QStringLiteral("所属人员"), 1200)};
    // Num is the only numeric column: right aligned with the "#,###" picture.
    grid::Column num = followColumn(QStringLiteral("Num"), QStringLiteral("联系次数"), 900);
    num.type = grid::DataType::Number;
    num.format = QStringLiteral("#,###");
    num.alignment = Qt::AlignRight | Qt::AlignVCenter;
    cols.push_back(num);
    cols.push_back(followColumn(QStringLiteral("Date2"), QStringLiteral("首次联系时间"), 1470));
    cols.push_back(followColumn(QStringLiteral("Date3"), QStringLiteral("最后联系时间"), 1470));
    // One prefix gives both sides the same three columns, e.g. Client_Source on the client side
    // and Vendor_Source on the vendor side.
    const QString prefix = client ? QStringLiteral("Client_") : QStringLiteral("Vendor_");
    cols.push_back(followColumn(prefix + QStringLiteral("Source"), party + QStringLiteral("来源"), 1050));
    cols.push_back(followColumn(prefix + QStringLiteral("Type"), party + QStringLiteral("类型"), 990));
    cols.push_back(followColumn(prefix + QStringLiteral("Level"), party + QStringLiteral("级别"), 1005));
    // Only the client side gets the kind, trade and area columns, so the vendor grid has three
    // fewer.
    if (client) {
        cols.push_back(followColumn(QStringLiteral("Client_Kind"), QStringLiteral("客户性质"), 990));
        cols.push_back(followColumn(QStringLiteral("Client_Trade"), QStringLiteral("客户行业"), 990));
        cols.push_back(followColumn(QStringLiteral("Client_Area"), QStringLiteral("所属区域"), 1125));
    }
    cols.push_back(followColumn(QStringLiteral("Province_Name"), QStringLiteral("省份"), 900));
    cols.push_back(followColumn(QStringLiteral("City_Name"), QStringLiteral("城市"), 900));
    cols.push_back(followColumn(QStringLiteral("Create_Date"), QStringLiteral("登记时间"), 1260));
    setListColumns(std::move(cols));
    feed()->setConverter(QStringLiteral("Date2"), stampText);
    feed()->setConverter(QStringLiteral("Date3"), stampText);
    feed()->setConverter(QStringLiteral("Create_Date"), registrationDate);
    // No record in the period leaves the cell empty.
    feed()->setConverter(QStringLiteral("Num"), [](const QVariant& v) {
        // For example, null or 0 gives an empty cell, and 5 stays 5 as an integer.
        return v.isNull() || v.toLongLong() == 0 ? QVariant() : QVariant(v.toLongLong());
    });
    // A header click on a column reads again in its order; the report's own
    // order is by name.
    QHash<QString, QString> order;
    for (const grid::Column& c : cols)
        if (c.key != QLatin1String("Num"))
            order.insert(c.key, (c.key == QLatin1String("User_Name") ? QStringLiteral("U.")
                                 : c.key == QLatin1String("Province_Name") ? QStringLiteral("R.")
                                 : c.key == QLatin1String("City_Name") ? QStringLiteral("M.")
                                                                        : QStringLiteral("P.")) + c.key);
    order.insert(QStringLiteral("Num"), QStringLiteral("Num"));
    setOrderBy(order);
    setOrder(side.name);
    setKeyColumn(side.key);
    setClearOnFailedRead(true);
    // The detail is a local object in drillDown, so whatever replaces this must be done with it
    // before returning.
    showDetail = [](FollowUpDetail& d) { d.exec(); };
    openFrame();
}

ConditionDialog* FollowUpWindow::dialog()
{
    // The dialog is a child of the window; being held in a QPointer, m_dialog turns null once the
    // dialog is deleted.
    if (!m_dialog)
        m_dialog = new ConditionDialog(followUpLayout(m_side), this);
    return m_dialog;
}

void FollowUpWindow::askConditions()
{
    // The flag is set even when the ask is cancelled, so a later Refresh runs with the dialog's
    // present entries.
    m_dialogShown = true;
    if (dialog()->ask())
        runReport();
}

void FollowUpWindow::runCommand(core::ToolbarKey key)
{
    switch (key) {
    case core::ToolbarKey::Refresh: runReport(); return;
    // Edit on the toolbar drills down on the current row, the same as a double click.
    case core::ToolbarKey::Edit: drillDown(grid()->currentRow()); return;
    default: AnalysisWindow::runCommand(key); return;
    }
}

void FollowUpWindow::runReport()
{
    // Before the first ask, or after closed() deleted the dialog, a Refresh does nothing.
    if (!m_dialogShown || !m_dialog)
        return;
    // The copy keeps the drill-down on the conditions the grid was read with, even if the dialog
    // is edited afterwards.
    m_last = m_dialog->conditions();
    const UserContext user = UserContext::fromSession(Session::current());
    setQuery(followUpSelect(m_side, m_last), followUpCondition(m_side, user, m_last));
    // A refresh returns to the report's own order after a header sort.
    setOrder(m_side.name);
    refresh();
    // The log row is written after refresh() on every run that passes the guard.
    core::WriteLog(programId(), QString(), QStringLiteral("浏览"), m_side.logText, this);
}

void FollowUpWindow::drillDown(int row)
{
    // A current row of -1 on an empty grid, or any row past the end, is ignored.
    if (row < 0 || row >= grid()->rowCount())
        return;
    const qint64 party = grid()->value(row, m_side.key).toLongLong();
    // The detail's constructor runs its query, so the records are loaded before showDetail sees
    // it.
    FollowUpDetail detail(m_side, m_last, party, this);
    showDetail(detail);
}

void FollowUpWindow::closed()
{
    // A window opened again starts from a fresh dialog with the defaults.
    delete m_dialog;
    // With the flag cleared, runReport stays idle until the window asks again.
    m_dialogShown = false;
    AnalysisWindow::closed();
}

void registerFollowUpWindows(core::WindowRegistry& registry)
{
    // Each opening builds a new window from clientFollowUp() or vendorFollowUp().
    registry.setWindow(QStringLiteral("frm0304"), [](QWidget* p) { return new FollowUpWindow(clientFollowUp(), p); });
    registry.setWindow(QStringLiteral("frm0404"), [](QWidget* p) { return new FollowUpWindow(vendorFollowUp(), p); });
}

} // namespace k7::analysis
