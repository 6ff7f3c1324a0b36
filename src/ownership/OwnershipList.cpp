/*
 * Sets up the shared ownership list window from the view's spec. The constructor sets the columns
 * (Assignment adds a hidden Create_User), a converter that formats Create_Date, the query, the
 * order, the Client_ID key and the filter. It then places the command row below the tab bar, or at
 * the top when the view has no tabs. Loads combine the tab condition with the subclass's
 * searchCondition through extraCondition. filterFields reads its table from the store and reports
 * any read failure.
 */
#include "ownership/OwnershipList.h"

#include "core/StoreCalls.h"
#include "dialogs/ListFeed.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

#include <QBoxLayout>

namespace k7::ownership {

namespace {

grid::Column listColumn(const char* key, const char* header, int width, bool hidden = false)
{
    grid::Column c;
    c.key = QString::fromLatin1(key);
    c.headers = {QString::fromUtf8(header)};
    c.width = grid::twips(width);
    c.hidden = hidden;
    // Only the headers are centred here; Is_Active also centres its cells further down.
    c.headerAlignment = Qt::AlignCenter;
    return c;
}

std::vector<grid::Column> ownershipColumns(OwnershipView view)
{
    std::vector<grid::Column> cols;
    cols.push_back(listColumn("Client_ID", "客户ID", 1005, true));
    if (view == OwnershipView::Assignment)
        cols.push_back(listColumn("Create_User", "Create_User", 1170, true));
    cols.push_back(listColumn("Company_Name", "所属公司", 1995));
    cols.push_back(listColumn("Client_Name", "客户名称", 3000));
    cols.push_back(listColumn("Client_Group", "所属集团", 1800));
    cols.push_back(listColumn("Client_Level", "客户等级", 1500));
    cols.push_back(listColumn("Client_Kind", "客户性质", 1500));
    cols.push_back(listColumn("Create_Date", "登记时间", 1800));
    cols.push_back(listColumn("User_Name", "所属人员", 1200));
    grid::Column active = listColumn("Is_Active", "是否有效", 900);
    active.type = grid::DataType::Boolean;
    active.alignment = Qt::AlignCenter;
    cols.push_back(active);
    cols.push_back(listColumn("Remark", "备注", 900));
    return cols;
}

// yyyymmdd as "####-##-##".
QVariant registrationDate(const QVariant& v)
{
    const QString t = v.toString();
    // Values shorter than 8 characters are returned unchanged. mid(6) takes everything left, so
    // "12345678" becomes "1234-56-78" and "1234567890" becomes "1234-56-7890".
    if (t.size() < 8)
        return t;
    return t.left(4) + QLatin1Char('-') + t.mid(4, 2) + QLatin1Char('-') + t.mid(6);
}

} // namespace

OwnershipList::OwnershipList(OwnershipView view, QWidget* parent)
    : dialogs::ListWindow(parent),
      m_view(view),
      m_store(Session::current().db(), UserContext::fromSession(Session::current()), view)
{
    const ViewSpec& s = spec();
    setObjectName(s.objectName);
    setWindowTitle(s.caption);
    setProgramId(s.programId);
    setListColumns(ownershipColumns(view));
    setRowMarks(s.marks);
    grid()->setAccessibleName(s.caption);
    feed()->setConverter(QStringLiteral("Create_Date"), registrationDate);
    setQuery(ownershipSelect(), ownershipCondition(view, m_store.user()));
    setOrderBy(ownershipOrderBy());
    setOrder(s.sortKey);
    setKeyColumn(QStringLiteral("Client_ID"));
    setFilterFields(std::nullopt, s.filterTitle);

    // The layout from ListWindow is used as a vertical box here.
    auto* box = static_cast<QVBoxLayout*>(layout());
    m_commands = new QHBoxLayout;
    m_commands->setContentsMargins(4, 2, 4, 2);
    // With tabs, the commands go after the layout's existing items; without tabs, they are
    // inserted first, above the grid.
    if (!s.tabs.isEmpty()) {
        addTabBar(s.tabs);
        box->addLayout(m_commands);
    } else {
        box->insertLayout(0, m_commands);
    }
}

SqlFragment OwnershipList::extraCondition() const
{
    SqlFragment q = tabCondition(m_view, currentTab());
    q += searchCondition();
    return q;
}

QString OwnershipList::stateMask(bool hasRows) const
{
    const QString x = hasRows ? QStringLiteral("1") : QStringLiteral("0");
    // The mask is 12 characters: "000011000111" when there are rows and "000010000100" when there
    // are none.
    return QStringLiteral("00001") + x + QStringLiteral("0001") + x + x;
}

std::optional<core::FilterFieldTable> OwnershipList::filterFields() const
{
    auto fields = m_store.filterFields();
    if (!fields) {
        // The error report needs a non-const widget; after a failed read, no filter table is
        // returned.
        core::ReportReadError(const_cast<OwnershipList*>(this), fields.error());
        return std::nullopt;
    }
    return *fields;
}

} // namespace k7::ownership
