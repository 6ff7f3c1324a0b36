/*
 * Edits a schedule group of orders as a PickerDialog: a header of group number, period, media
 * type, client and product, and a grid of member orders. The constructor fills the media types,
 * then either loads a stored group by its key or seeds a new one from an order key, and shows its
 * members. Edits to the dates, the type or the members set m_changed. current() merges the widgets
 * into the loaded group, and save checks, saves and then syncs it. OK accepts only when save
 * returns true.
 */
#include "orderlist/OrderGroupDialog.h"
#include "platform/widgets/DateEdit.h"

#include "core/PickCatalogue.h"
#include "core/StoreCalls.h"
#include "dialogs/PickList.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridRecords.h"
#include "platform/money/Money.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace k7::orderlist {

namespace {

// Unparsable text gives an invalid QDate, and an invalid date formats as an empty string.
QDate day(const QString& yyyymmdd) { return QDate::fromString(yyyymmdd, QStringLiteral("yyyyMMdd")); }
QString text(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }

// The member grid's cells: the status column shows the step's title.
const RecordTable<GroupMember>& memberCells()
{
    // Built once on first use. appendMember writes rows and current() reads them through this same
    // table, each field matched to the grid column of the same key.
    static const RecordTable<GroupMember> t(QStringLiteral("ad_Order"), {
        col(&GroupMember::orderId, "Order_ID", RawText()),
        col(&GroupMember::marketName, "Market_Name", RawText()),
        col(&GroupMember::startDate, "Start_Date", Date()),
        col(&GroupMember::endDate, "End_Date", Date()),
        col(&GroupMember::statusTitle, "Order_Status", RawText()),
        col(&GroupMember::remark, "Remark", RawText(500)).named(u"备注"),
    });
    return t;
}

} // namespace

// A replaceable function-local static. The default returns the first column of each row picked in
// the GroupOrders picker, or an empty list when the picker gives no rows.
std::function<QStringList(QWidget*, const SqlFragment&)>& OrderGroupDialog::pickOrders()
{
    static std::function<QStringList(QWidget*, const SqlFragment&)> pick = [](QWidget* parent, const SqlFragment& q) {
        QStringList out;
        if (const auto rows = dialogs::ShowComplete(core::FindPick(QStringLiteral("GroupOrders"))->caption, q, QString(), parent))
            for (const QStringList& r : *rows)
                out << r.value(0);
        return out;
    };
    return pick;
}

ScheduleGroupStore OrderGroupDialog::store() const
{
    // A new store from the current session on each call.
    return ScheduleGroupStore(Session::current().db(), UserContext::fromSession(Session::current()));
}

OrderGroupDialog::OrderGroupDialog(bool existing, const QString& key, QWidget* parent)
    : dialogs::PickerDialog(parent), m_existing(existing)
{
    setObjectName(QStringLiteral("frmOrderGroup"));
    setWindowTitle(QStringLiteral("排期组设置"));
    auto label = [](const char* caption, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(caption));
        l->setBuddy(buddy);
        return l;
    };
    m_id = new QLineEdit;
    m_id->setObjectName(QStringLiteral("txtField_0"));
    m_id->setReadOnly(true);
    m_start = new k7::ui::DateEdit;
    m_start->setObjectName(QStringLiteral("dtpDate_0"));
    m_end = new k7::ui::DateEdit;
    m_end->setObjectName(QStringLiteral("dtpDate_1"));
    m_end->setAccessibleName(QStringLiteral("广告周期结束"));
    for (QDateEdit* d : {m_start, m_end}) {
        d->setDisplayFormat(fmt::DateDisplay);
        d->setCalendarPopup(true);
        // Date edits count as changes only while m_loading is clear, so setting the dates during
        // construction marks nothing.
        connect(d, &QDateEdit::dateChanged, this, [this] {
            if (!m_loading)
                m_changed = true;
        });
    }
    m_type = new QComboBox;
    m_type->setObjectName(QStringLiteral("cboField_0"));
    m_client = new QLineEdit;
    m_client->setObjectName(QStringLiteral("txtField_1"));
    m_client->setReadOnly(true);
    m_product = new QLineEdit;
    m_product->setObjectName(QStringLiteral("txtField_2"));
    m_product->setReadOnly(true);
    auto* form = new QGridLayout;
    form->addWidget(label("排期组号:*", m_id), 0, 0);
    form->addWidget(m_id, 0, 1);
    form->addWidget(label("广告周期:*", m_start), 0, 2);
    auto* period = new QHBoxLayout;
    period->addWidget(m_start);
    period->addWidget(new QLabel(QStringLiteral("-")));
    period->addWidget(m_end);
    form->addLayout(period, 0, 3);
    form->addWidget(label("媒体类型:*", m_type), 0, 4);
    form->addWidget(m_type, 0, 5);
    form->addWidget(label("客户名称:*", m_client), 1, 0);
    form->addWidget(m_client, 1, 1, 1, 2);
    form->addWidget(label("产品名称:*", m_product), 1, 3);
    form->addWidget(m_product, 1, 4, 1, 2);

    m_grid = new grid::Grid;
    m_grid->setObjectName(QStringLiteral("vsgMain"));
    m_grid->setAccessibleName(QStringLiteral("排期订单"));
    m_grid->setEditable(false);
    using grid::twips;
    // Dates stored as eight digits are shown through the ####-##-## mask, with dashes after the
    // year and the month.
    grid::Column sd{.key = "Start_Date", .headers = {"开始日期"}, .width = twips(1155), .format = "####-##-##"};
    grid::Column ed{.key = "End_Date", .headers = {"结束日期"}, .width = twips(1155), .format = "####-##-##"};
    m_grid->setColumns({{.key = "", .headers = {""}, .width = twips(330)},
                        {.key = "Order_ID", .headers = {"订单编号"}, .width = twips(1335)},
                        {.key = "Market_Name", .headers = {"投放地区"}, .width = twips(1500)},
                        sd, ed,
                        {.key = "Order_Status", .headers = {"订单状态"}, .width = twips(1170)},
                        {.key = "Remark", .headers = {"备注"}, .width = twips(495)}});
    m_grid->setStretchLastColumn(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_grid, 1);
    // Made after the list so that the tab order runs as laid out.
    auto* add = ui::namedButton(this, QStringLiteral("cmdAdd"), QStringLiteral("加入排期"));
    auto* del = ui::namedButton(this, QStringLiteral("cmdDel"), QStringLiteral("移除排期"));
    QPushButton* ok = okButton();
    QPushButton* cancel = cancelButton();
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add, del, ok, cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, &OrderGroupDialog::addOrders);
    connect(del, &QPushButton::clicked, this, &OrderGroupDialog::removeOrders);
    // OK closes the dialog only when save returns true; with nothing changed, save returns false
    // and the dialog stays open.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    resize(twips(9000), twips(5000));

    // The type list is filled before setCurrentText below, so a stored type that is in the list
    // becomes selected.
    m_type->addItems(valueOrReport(store().mediaTypes()));
    // For an existing group, key is its id; otherwise key is an order from which seed builds a new
    // group.
    auto g = existing ? store().load(key) : store().seed(key);
    if (g) {
        m_group = *g;
        // A new group has no id yet, so the box shows its first member's order id, or stays empty
        // when there are no members.
        m_id->setText(existing ? key : m_group.members.empty() ? QString() : m_group.members.front().orderId);
        m_client->setText(m_group.clientName);
        m_product->setText(m_group.productName);
        m_type->setCurrentText(m_group.mediaType);
        m_start->setDate(day(m_group.startDate));
        m_end->setDate(day(m_group.endDate));
        for (const GroupMember& m : m_group.members)
            appendMember(m);
    } else if (g.error().kind != StoreError::Kind::Missing) {
        reportReadFailure(g.error().text);
    }
    // Connected after loading, so setting the stored type does not mark a change.
    connect(m_type, &QComboBox::currentTextChanged, this, [this] {
        if (!m_loading)
            m_changed = true;
    });
    // A new group always has something to save.
    m_changed = !existing;
    m_loading = false;
}

void OrderGroupDialog::appendMember(const GroupMember& m)
{
    const int r = m_grid->rowCount();
    m_grid->setRowCount(r + 1);
    k7::grid::putRecord(*m_grid, r, memberCells(), m);
}

ScheduleGroup OrderGroupDialog::current() const
{
    // Starts from the loaded group, so client, product and other fields not on screen carry
    // through; an unsaved group sends an empty id.
    ScheduleGroup g = m_group;
    g.groupId = m_existing ? m_id->text() : QString();
    g.mediaType = m_type->currentText();
    g.startDate = text(m_start->date());
    g.endDate = text(m_end->date());
    // Members are rebuilt from the grid in row order.
    g.members.clear();
    for (int r = 0; r < m_grid->rowCount(); ++r)
        g.members.push_back(k7::grid::takeRecord(*m_grid, r, memberCells()));
    return g;
}

void OrderGroupDialog::addOrders()
{
    const ScheduleGroup g = current();
    QStringList listed;
    for (const GroupMember& m : g.members)
        listed << m.orderId;
    // The current group and the order ids already listed go to candidateQuery.
    const QStringList picked = pickOrders()(this, store().candidateQuery(g, listed));
    // Each picked id is seeded on its own and only its first member is appended; ids whose seed
    // fails or yields no member are skipped.
    for (const QString& id : picked)
        if (auto seeded = store().seed(id); seeded && !seeded->members.empty())
            appendMember(seeded->members.front());
    // Set even when nothing was picked.
    m_changed = true;
}

void OrderGroupDialog::removeOrders()
{
    QList<int> rows = m_grid->selectedRows();
    // Rows are removed from the highest index down so that earlier removals do not shift rows
    // still to go: selected rows 1 and 3 are removed as 3, then 1.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int r : rows)
        m_grid->removeRow(r);
    m_changed = true;
}

bool OrderGroupDialog::save()
{
    // With nothing changed there is nothing to save, and the caller keeps the dialog open.
    if (!m_changed)
        return false;
    const ScheduleGroup g = current();
    // A refusal is shown; a stored group that could not be read offers the
    // reconnect as any failed save does.
    if (StoreError e = store().check(g); !e.text.isEmpty()) {
        // check signals a refusal through non-empty text; empty text lets the save go ahead.
        core::ReportWriteError(this, windowTitle(), e);
        return false;
    }
    auto id = store().save(g);
    if (!id) {
        core::ReportWriteError(this, windowTitle(), id.error());
        return false;
    }
    // After a save the id is shown and m_existing is set, so the next current() carries the id.
    m_id->setText(*id);
    m_existing = true;
    m_changed = false;
    m_saved = true;
    // sync runs only after a successful save, and its failure still returns true.
    if (Status synced = store().sync(*id); synced) {
        ui::information(this, windowTitle(), QStringLiteral("排期组信息设置成功!"));
    } else {
        // The group stands saved; the copies say why they did not follow.
        ui::information(this, windowTitle(),
                        QStringLiteral("排期组信息保存成功!\n\r收视率设置失败!\n\r") + synced.error().text);
        core::OfferReconnect(this, synced.error());
    }
    return true;
}

} // namespace k7::orderlist
