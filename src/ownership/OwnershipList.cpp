#include "ownership/OwnershipList.h"

#include "core/StoreCalls.h"
#include "dialogs/ListFeed.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QTableView>

namespace k7::ownership {

namespace {

grid::Column listColumn(const char* key, const char* header, int width, bool hidden = false)
{
    grid::Column c;
    c.key = QString::fromLatin1(key);
    c.headers = {QString::fromUtf8(header)};
    c.width = grid::twips(width);
    c.hidden = hidden;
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
    if (s.marks) {
        grid()->setColumnType(0, grid::DataType::Boolean);
        grid()->setColumnAlignment(0, Qt::AlignCenter);
    }
    grid()->setAccessibleName(s.caption);
    feed()->setConverter(QStringLiteral("Create_Date"), registrationDate);
    setQuery(ownershipSelect(), ownershipCondition(view, m_store.user()));
    setOrderBy(ownershipOrderBy());
    setOrder(s.sortKey);
    setKeyColumn(QStringLiteral("Client_ID"));
    setFilterFields(std::nullopt, s.filterTitle);

    auto* box = static_cast<QVBoxLayout*>(layout());
    m_commands = new QHBoxLayout;
    m_commands->setContentsMargins(4, 2, 4, 2);
    if (!s.tabs.isEmpty()) {
        m_tabs = new QTabBar(this);
        m_tabs->setObjectName(QStringLiteral("tabMain"));
        m_tabs->setAccessibleName(s.caption);
        for (const QString& t : s.tabs)
            m_tabs->addTab(t);
        box->insertWidget(0, m_tabs);
        box->addLayout(m_commands);
        connect(m_tabs, &QTabBar::currentChanged, this, [this] {
            tabChanged();
            refresh();
        });
    } else {
        box->insertLayout(0, m_commands);
    }
    watchViews();
}

int OwnershipList::currentTab() const
{
    return m_tabs ? m_tabs->currentIndex() : 0;
}

void OwnershipList::setCurrentTab(int tab)
{
    if (m_tabs)
        m_tabs->setCurrentIndex(tab);
}

void OwnershipList::watchViews()
{
    for (QAbstractItemView* v : grid()->findChildren<QAbstractItemView*>())
        v->viewport()->installEventFilter(this);
}

void OwnershipList::showEvent(QShowEvent* event)
{
    watchViews();
    dialogs::ListWindow::showEvent(event);
}

SqlFragment OwnershipList::listQuery() const
{
    SqlFragment q = ownershipSelect();
    q += QStringLiteral(" ");
    q += condition();
    q += tabCondition(m_view, currentTab());
    q += searchCondition();
    QString expression = QStringLiteral("C.") + spec().sortKey;
    const QHash<QString, QString> orderBy = ownershipOrderBy();
    for (auto it = orderBy.begin(); it != orderBy.end(); ++it) {
        if (it.key().compare(orderKey(), Qt::CaseInsensitive) == 0)
            expression = it.value();
    }
    q += QStringLiteral(" Order By ") + expression + (orderDescending() ? QStringLiteral(" Desc") : QStringLiteral(" Asc"));
    return q;
}

QString OwnershipList::stateMask(bool hasRows) const
{
    const QString x = hasRows ? QStringLiteral("1") : QStringLiteral("0");
    return QStringLiteral("00001") + x + QStringLiteral("0001") + x + x;
}

std::optional<core::FilterFieldTable> OwnershipList::filterFields() const
{
    auto fields = m_store.filterFields();
    if (!fields) {
        core::ReportReadError(const_cast<OwnershipList*>(this), fields.error());
        return std::nullopt;
    }
    return *fields;
}

bool OwnershipList::isMarked(int row) const
{
    return row >= 0 && row < grid()->rowCount() && grid()->value(row, 0).toInt() == 1;
}

void OwnershipList::toggleMark(int row)
{
    if (!spec().marks || row < 0 || row >= grid()->rowCount() || grid()->rowKind(row) != grid::RowKind::Data)
        return;
    grid()->setValue(row, 0, isMarked(row) ? 0 : 1);
}

QList<qint64> OwnershipList::markedClients() const
{
    QList<qint64> out;
    const int key = grid()->columnByKey(QStringLiteral("Client_ID"));
    for (int r = 0; r < grid()->rowCount(); ++r) {
        if (isMarked(r))
            out << grid()->value(r, key).toLongLong();
    }
    return out;
}

std::vector<MarkedClient> OwnershipList::markedWithOwners() const
{
    std::vector<MarkedClient> out;
    const int key = grid()->columnByKey(QStringLiteral("Client_ID"));
    const int owner = grid()->columnByKey(QStringLiteral("Create_User"));
    for (int r = 0; r < grid()->rowCount(); ++r) {
        if (isMarked(r))
            out.push_back({grid()->value(r, key).toLongLong(), owner >= 0 ? grid()->text(r, owner) : QString()});
    }
    return out;
}

bool OwnershipList::eventFilter(QObject* watched, QEvent* event)
{
    // A left press in the row header ticks or unticks that row's mark.
    if (event->type() == QEvent::MouseButtonPress && spec().marks) {
        auto* me = static_cast<QMouseEvent*>(event);
        for (QAbstractItemView* v : grid()->findChildren<QAbstractItemView*>()) {
            if (v->viewport() != watched)
                continue;
            const QModelIndex at = v->indexAt(me->position().toPoint());
            if (me->button() == Qt::LeftButton && at.isValid() && at.column() == 0)
                toggleMark(at.row());
            break;
        }
    }
    // Space ticks the current row from the keyboard.
    if (event->type() == QEvent::KeyPress && watched == grid()->view() && spec().marks) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Space && ke->modifiers() == Qt::NoModifier && grid()->currentRow() >= 0) {
            toggleMark(grid()->currentRow());
            return true;
        }
    }
    return dialogs::ListWindow::eventFilter(watched, event);
}

bool OwnershipList::confirm(const QString& question)
{
    return ui::question(this, caption(), question) == ui::Answer::Yes;
}

void OwnershipList::reportFailure(const StoreError& error)
{
    if (error.kind == StoreError::Kind::Database)
        core::ReportWriteError(this, caption(), error);
    else
        ui::information(this, caption(), error.text);
}

void OwnershipList::reloadAfterChange()
{
    refresh();
    ui::information(this, caption(), QStringLiteral("修改保存成功!"));
}

void OwnershipList::runOnMarked(const QString& noneMarked, const QString& question,
                                const std::function<Status(const QList<qint64>&)>& write)
{
    const QList<qint64> clients = markedClients();
    if (clients.isEmpty()) {
        ui::information(this, caption(), noneMarked);
        return;
    }
    if (!confirm(question))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Status s = write(clients);
    QApplication::restoreOverrideCursor();
    if (!s) {
        reportFailure(s.error());
        return;
    }
    reloadAfterChange();
}

} // namespace k7::ownership
