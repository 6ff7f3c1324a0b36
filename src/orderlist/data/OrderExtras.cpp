/*
 * Reads and writes what an order keeps beside the list: its contract fields, the schedule groups
 * that bind orders of one client, product and media type, and the user's airing reminder. Each
 * store method that writes opens its own transaction, runs its checks inside it and commits only
 * after every statement succeeded, so an early return leaves nothing behind. A schedule group
 * comes from load or seed, is checked by check and written by save; sync then copies the other
 * members' lines into each open, monitored member and recounts spots and rating points.
 * countAiring reuses the list's own Starting and Ending conditions.
 */
#include "orderlist/data/OrderExtras.h"
#include "platform/store/RecordTable.h"

#include "core/PickCatalogue.h"
#include "orderlist/data/OrderListQuery.h"
#include "core/OrderLines.h"
#include "platform/database/KeyAllocator.h"

#include <QHash>
#include <optional>
#include <tuple>

namespace k7::orderlist {

// --------------------------------------------------------------- contract

const RecordTable<Contract>& contractColumns()
{
    // Built once on first use; save judges the changed contract values against these columns, so a
    // column's type and length here decide what is accepted and in what form it is written.
    static const RecordTable<Contract> t(QStringLiteral("ad_Order"), {
        col(&Contract::number, "Contract_No", Text(50)).named(u"合同编号"),
        col(&Contract::signedDate, "Contract_Date", Date()).named(u"合同已签日期"),
        col(&Contract::sentDate, "Contract_Date1", Date()).named(u"合同递出日期"),
        col(&Contract::receivedDate, "Contract_Date2", Date()).named(u"合同收到日期"),
        col(&Contract::remark, "Contract_Remark", Text(500)).typedAtMost(100).named(u"备注"),
    });
    return t;
}

Result<Contract> ContractStore::load(const QString& orderId) const
{
    // The three flags are read here but contractColumns has no flag column: save writes them as
    // plain 0 or 1 without judging them.
    auto rs = readOne(QStringLiteral("Select Contract_No,Contract_Date,Contract_Flag,Contract_Date1,Contract_Flag1,"
                                     "Contract_Date2,Contract_Flag2,Contract_Remark From ad_Order Where Order_ID=?"),
                      {orderId});
    if (!rs)
        return rs.error();
    Contract c;
    // Flags go through flag(); dates stay as the text the recordset gives, and save compares them
    // in that form.
    c.number = rs->text(0, QStringLiteral("Contract_No"));
    c.signedFlag = rs->flag(0, QStringLiteral("Contract_Flag"));
    c.sentFlag = rs->flag(0, QStringLiteral("Contract_Flag1"));
    c.receivedFlag = rs->flag(0, QStringLiteral("Contract_Flag2"));
    c.signedDate = rs->text(0, QStringLiteral("Contract_Date"));
    c.sentDate = rs->text(0, QStringLiteral("Contract_Date1"));
    c.receivedDate = rs->text(0, QStringLiteral("Contract_Date2"));
    c.remark = rs->text(0, QStringLiteral("Contract_Remark"));
    return c;
}

Status ContractStore::save(const QString& orderId, const Contract& was, const Contract& c) const
{
    // Turns a null text of the loaded contract into an empty string for the Where comparison
    // below.
    const auto text = [](const QString& s) { return s.isNull() ? QStringLiteral("") : s; };
    // Each value as its check judged it (texts and days without the blanks
    // around them): both engines store what was checked.
    DbError e;
    // The judging and the update share one transaction, so the row judged is the row updated.
    Transaction t(db(), &e);
    if (!t.started())
        return StoreError::database(e);
    // What the order holds unchanged passes: only what the user changed is
    // held to its column, and is written back as the order holds it.
    const auto checked = contractColumns().judge(c, db(), {QStringLiteral("Order_ID = ?"), {orderId}});
    if (!checked)
        return checked.error();
    // Gives the value judge accepted for a column, in the form it will be written, rather than the
    // raw text in c.
    const auto judged = [&checked](const char* column) { return checked->valueOf(QLatin1String(column)); };
    int n = 0;
    // The Where clause repeats every field as `was` held it, so the row is updated only if nothing
    // changed since the dialog loaded it; n receives the number of rows updated.
    if (!db().exec(QStringLiteral("Update ad_Order Set Contract_No=?,Contract_Date=?,Contract_Flag=?,Contract_Date1=?,"
                                  "Contract_Date2=?,Contract_Flag1=?,Contract_Flag2=?,Contract_Remark=? "
                                  "Where Order_ID=? And Contract_No=? And Contract_Date=? And Contract_Flag=? "
                                  "And Contract_Date1=? And Contract_Date2=? And Contract_Flag1=? And Contract_Flag2=? "
                                  "And Contract_Remark=?"),
                   {judged("Contract_No"), judged("Contract_Date"), c.signedFlag ? 1 : 0, judged("Contract_Date1"),
                    judged("Contract_Date2"), c.sentFlag ? 1 : 0, c.receivedFlag ? 1 : 0, judged("Contract_Remark"),
                    orderId, text(was.number),
                    text(was.signedDate), was.signedFlag ? 1 : 0, text(was.sentDate), text(was.receivedDate),
                    was.sentFlag ? 1 : 0, was.receivedFlag ? 1 : 0, text(was.remark)},
                   &e, &n))
        return StoreError::database(e);
    // No row matched: a second read tells a deleted order (missing) from one whose contract
    // changed meanwhile (changed); returning without commit undoes the transaction.
    if (n != 1) {
        auto rs = read(QStringLiteral("Select Order_ID From ad_Order Where Order_ID=?"), {orderId});
        if (!rs)
            return rs.error();
        return rs->empty() ? StoreError::missing() : StoreError::changed();
    }
    if (!t.commit(&e))
        return StoreError::database(e);
    return ok();
}

// --------------------------------------------------------------- schedule groups

namespace {

// Shared select for group members: load and seed append their own Where clause, so the text ends
// with a space. The inner joins drop an order whose client, product or market row is gone; a
// status with no sys_Flow row gets an empty title.
const QString MemberColumns = QStringLiteral(
    "Select O.Order_ID,M.Market_Name,O.Start_Date,O.End_Date,O.Order_Status,O.Remark,"
    "COALESCE(S.Flow_Title,'') As Flow_Title,O.Client_ID,O.Product_ID,O.Media_Type,C.Client_Name,P.Product_Name "
    "From ad_Order O Inner Join crm_Client C ON O.Client_ID=C.Client_ID "
    "Inner Join m_Product P ON O.Product_ID=P.Product_ID Inner Join m_Market M ON M.Market_ID=O.Market_ID "
    "Left Join sys_Flow S ON S.Item=O.Order_Status ");

// A member as MemberColumns read it.
const RecordTable<GroupMember>& memberRow()
{
    // Maps a MemberColumns row to a GroupMember; the client and product columns of the same row
    // are read by readGroupHead instead.
    static const RecordTable<GroupMember> t(QStringLiteral("ad_Order"), {
        col(&GroupMember::orderId, "Order_ID", RawText()),
        col(&GroupMember::marketName, "Market_Name", RawText()),
        col(&GroupMember::startDate, "Start_Date", Date()),
        col(&GroupMember::endDate, "End_Date", Date()),
        col(&GroupMember::status, "Order_Status", Integer()),
        col(&GroupMember::statusTitle, "Flow_Title", RawText()),
        col(&GroupMember::remark, "Remark", RawText(500)).named(u"备注"),
    });
    return t;
}

// Client, product, media type and dates: from a group's row, or from the
// order a new group starts with. A client or product number that cannot be
// read names no row: the group is Missing, never one of client 0.
Status readGroupHead(const Recordset& rs, ScheduleGroup& g)
{
    const Held<int> client = rs.integer(0, QStringLiteral("Client_ID"));
    const Held<int> product = rs.integer(0, QStringLiteral("Product_ID"));
    if (client.isUnread() || product.isUnread())
        return StoreError::missing();
    g.clientId = *client;
    g.productId = *product;
    // Names and dates come from row 0 only; both callers pass the one-row result of readOne.
    g.clientName = rs.text(0, QStringLiteral("Client_Name"));
    g.productName = rs.text(0, QStringLiteral("Product_Name"));
    g.mediaType = rs.text(0, QStringLiteral("Media_Type"));
    g.startDate = rs.text(0, QStringLiteral("Start_Date"));
    g.endDate = rs.text(0, QStringLiteral("End_Date"));
    return ok();
}

} // namespace

// Reads the group's head row, then its members: only active, uncancelled orders, sorted by market
// code and then order number.
Result<ScheduleGroup> ScheduleGroupStore::load(const QString& groupId) const
{
    auto head = readOne(QStringLiteral("Select G.*,C.Client_Name,P.Product_Name From ad_Group G "
                                       "Inner Join crm_Client C ON G.Client_ID=C.Client_ID "
                                       "Inner Join m_Product P ON G.Product_ID=P.Product_ID Where G.Group_ID=?"),
                        {groupId});
    if (!head)
        return head.error();
    ScheduleGroup g;
    // The id is kept as asked for, not taken from the row.
    g.groupId = groupId;
    if (Status h = readGroupHead(*head, g); !h)
        return h.error();
    auto rs = read(MemberColumns + QStringLiteral("Where O.Is_Active=1 And O.Cancel_Status=0 And O.Group_ID=? "
                                                  "Order By M.Code,O.Order_ID"),
                   {groupId});
    if (!rs)
        return rs.error();
    g.members = memberRow().readAll(*rs);
    return g;
}

// Starts a new group from one order: the head takes that order's client, product, media type and
// dates, groupId stays empty so save inserts, and the order is the sole member.
Result<ScheduleGroup> ScheduleGroupStore::seed(const QString& orderId) const
{
    auto rs = readOne(MemberColumns + QStringLiteral("Where O.Order_ID=?"), {orderId});
    if (!rs)
        return rs.error();
    ScheduleGroup g;
    if (Status h = readGroupHead(*rs, g); !h)
        return h.error();
    g.members.push_back(memberRow().read(*rs, 0));
    return g;
}

// The orders a group may still take: the user's order scope if there is one, minus the orders
// already listed, with the GroupOrders pick query narrowed by the group's media type, client,
// product and period; the start date is passed twice.
SqlFragment ScheduleGroupStore::candidateQuery(const ScheduleGroup& g, const QStringList& listed) const
{
    SqlFragment more;
    if (const SqlFragment scope = orderScope(user()); !scope.isEmpty())
        more += QStringLiteral("And ") + scope + QStringLiteral(" ");
    more += notListed(QStringLiteral("O.Order_ID"), listed);
    return core::NarrowedPickQuery(QStringLiteral("GroupOrders"), user(),
                                   {g.mediaType, g.clientId, g.productId, g.startDate, g.endDate, g.startDate}, more);
}

namespace {

// The stored start and end dates of the group, found by Group_ID; a new group has an empty id and
// so gets no row condition.
StoredOnce storedGroup(Database& db, const ScheduleGroup& g)
{
    return StoredOnce(db, QStringLiteral("ad_Group"), {QStringLiteral("Start_Date"), QStringLiteral("End_Date")},
                      g.groupId.isEmpty() ? SqlFragment() : SqlFragment(QStringLiteral("Group_ID = ?"), {g.groupId}));
}

} // namespace

// Checks against a stored row read outside any transaction; save calls the two-argument form
// inside its own.
StoreError ScheduleGroupStore::check(const ScheduleGroup& g) const
{
    StoredOnce stored = storedGroup(db(), g);
    return check(g, stored);
}

// Passing is a Refused error with empty text, and callers test the text, not the kind. The first
// refusal wins, in the order dates, client, product, media type, members.
StoreError ScheduleGroupStore::check(const ScheduleGroup& g, StoredOnce& stored) const
{
    // The period as the group's row holds it; a day it holds unchanged
    // passes. Judged without the blanks around it, as it is written.
    for (const auto& [date, column, field, focus] :
         {std::tuple{g.startDate, QStringLiteral("Start_Date"), QStringLiteral("开始日期"), QStringLiteral("start")},
          std::tuple{g.endDate, QStringLiteral("End_Date"), QStringLiteral("结束日期"), QStringLiteral("end")}})
        if (Status s = stored.refuse(refusalOf(Date(), date, field), column, Date(), date, focus); !s)
            return s.error();
    // Start and end are taken as they will be stored and compared as strings, as are the members'
    // dates below.
    const QString start = stored.bound(QStringLiteral("Start_Date"), Date(), g.startDate).toString();
    const QString end = stored.bound(QStringLiteral("End_Date"), Date(), g.endDate).toString();
    if (start > end)
        return StoreError::refused(QStringLiteral("开始日期不能大小结束日期!"), QStringLiteral("start"));
    // A client counts as given by either an id or a name; only id 0 together with an empty name is
    // refused.
    if (g.clientId == 0 && g.clientName.isEmpty())
        return StoreError::refused(QStringLiteral("客户不能为空!"), QStringLiteral("client"));
    if (g.productId == 0 && g.productName.isEmpty())
        return StoreError::refused(QStringLiteral("产品不能为空!"), QStringLiteral("product"));
    if (g.mediaType.isEmpty())
        return StoreError::refused(QStringLiteral("媒体类型不能为空!"), QStringLiteral("mediaType"));
    // Each member must start and end inside the group's period: a member starting the day before
    // the group starts is refused for its start even when its end fits.
    for (const GroupMember& m : g.members) {
        if (m.startDate < start || m.startDate > end)
            return StoreError::refused(QStringLiteral("订单开始日期错误!"), QStringLiteral("members"));
        if (m.endDate < start || m.endDate > end)
            return StoreError::refused(QStringLiteral("订单结束日期错误!"), QStringLiteral("members"));
    }
    return StoreError{StoreError::Kind::Refused, QString(), QString(), false};
}

Result<QString> ScheduleGroupStore::save(const ScheduleGroup& g) const
{
    // Everything from the check to the last member update is one transaction; any early return
    // rolls it back.
    DbError e;
    Transaction t(db(), &e);
    if (!t.started())
        return StoreError::database(e);
    // Against the stored group as this transaction reads it.
    StoredOnce stored = storedGroup(db(), g);
    if (StoreError c = check(g, stored); !c.text.isEmpty())
        return c;
    // The dates written are the bound forms, judged against the stored row read in this
    // transaction.
    const QVariant start = stored.bound(QStringLiteral("Start_Date"), Date(), g.startDate);
    const QVariant end = stored.bound(QStringLiteral("End_Date"), Date(), g.endDate);
    QString id = g.groupId;
    // A new group draws a daily number under the MB prefix and is inserted with its full head; an
    // existing one only has its period updated, and a row count other than one means the group was
    // deleted.
    if (id.isEmpty()) {
        KeyAllocator keys(db());
        const auto n = keys.dailyNumber(QStringLiteral("ad_Group"), QStringLiteral("Group_ID"), QStringLiteral("MB"),
                                        user().today, &e);
        if (!n)
            return StoreError::database(e);
        id = *n;
        if (!db().exec(QStringLiteral("Insert Into ad_Group (Group_ID,Client_ID,Product_ID,Start_Date,End_Date,Media_Type) "
                                      "Values (?,?,?,?,?,?)"),
                       {id, g.clientId, g.productId, start, end, g.mediaType}, &e))
            return StoreError::database(e);
    } else {
        int n = 0;
        if (!db().exec(QStringLiteral("Update ad_Group Set Start_Date=?,End_Date=? Where Group_ID=?"),
                       {start, end, id}, &e, &n))
            return StoreError::database(e);
        if (n != 1)
            return StoreError::missing();
    }
    // A member is an order the group still holds or one it may take (the
    // group's client, product and media type): an order deleted since the
    // window listed it, its number drawn again by another client's order,
    // is refused and nothing of the save stays.
    QStringList listed;
    // An order is bound only if it already belongs to this group or matches the group's client,
    // product and media type; a refusal from writeHeld ends the whole save.
    for (const GroupMember& m : g.members) {
        if (Status s = writeHeld({QStringLiteral("Update ad_Order Set Group_ID=? Where Order_ID=? And (Group_ID=? Or "
                                                 "(Client_ID=? And Product_ID=? And Media_Type=?))"),
                                  {id, m.orderId, id, g.clientId, g.productId, g.mediaType}});
            !s)
            return s.error();
        listed << m.orderId;
    }
    // Only an existing group can hold orders taken off the list; notListed skips every order just
    // written, and the rest have their Group_ID cleared.
    if (!g.groupId.isEmpty()) {
        // The members taken off the list leave the group.
        SqlFragment left(QStringLiteral("Update ad_Order Set Group_ID='' Where Group_ID=? "), {id});
        left += notListed(QStringLiteral("Order_ID"), listed);
        if (!db().exec(left.text, left.params, &e))
            return StoreError::database(e);
    }
    if (!t.commit(&e))
        return StoreError::database(e);
    return id;
}

Result<QStringList> ScheduleGroupStore::mediaTypes() const
{
    return readColumn(QStringLiteral("Select Media_Type From re_Media_Type"));
}

// Rebuilds the copied lines (Kind 0) of the group's open members from the own lines (Kind 1) of
// the other members, then recounts their spots and rating points, all in one transaction.
Status ScheduleGroupStore::sync(const QString& groupId) const
{
    DbError e;
    Transaction t(db(), &e);
    if (!t.started())
        return StoreError::database(e);
    // Members, and which of them receive copies.
    auto members = read(QStringLiteral("Select O.Order_ID,O.Market_ID,O.Start_Date,O.End_Date,O.Lock_Status,"
                                       "O.Order_Status,COALESCE(M.Monitor_ACN,0) As Monitor_ACN,M.Code "
                                       "From ad_Order O Left Join m_Market M ON M.Market_ID=O.Market_ID "
                                       "Where O.Group_ID=? Order By O.Order_ID"),
                        {groupId});
    if (!members)
        return members.error();
    // The lowest sys_Flow item is taken as the workflow's first step; with no rows the first step
    // is 0.
    auto first = read(QStringLiteral("Select Min(Item) From sys_Flow"));
    if (!first)
        return first.error();
    const int firstStep = first->empty() ? 0 : first->value(0, 0).toInt();
    struct Target {
        QString id, market, start, end;
        std::optional<Recordset> kept;  // its earlier copies' rating points and places
    };
    std::vector<Target> targets;
    QStringList open;  // members whose lines may change
    for (int i = 0; i < members->size(); ++i) {
        // Whether a member's lines may change is read from its lock and
        // step: one that cannot be read stops the copy, neither frozen nor open.
        const Held<int> lock = members->integer(i, QStringLiteral("Lock_Status"));
        const Held<int> status = members->integer(i, QStringLiteral("Order_Status"));
        if (lock.isUnread())
            return StoreError::refused(unreadStateRefusal(QStringLiteral("锁定状态")));
        if (status.isUnread())
            return StoreError::refused(unreadStateRefusal(QStringLiteral("订单状态")));
        // Locked members, and members past the first step, keep their lines and totals untouched.
        if (*lock != 0 || *status != firstStep)
            continue;
        const QString id = members->text(i, QStringLiteral("Order_ID"));
        // open takes every unlocked first-step member; targets takes only those whose market has
        // Monitor_ACN set, and only targets receive copies.
        open << id;
        // The market's mark, read as its record reads it.
        if (members->flag(i, QStringLiteral("Monitor_ACN")))
            targets.push_back({id, members->text(i, QStringLiteral("Market_ID")), members->text(i, QStringLiteral("Start_Date")),
                               members->text(i, QStringLiteral("End_Date")), std::nullopt});
    }

    // Rating points and places typed on earlier copies survive.
    for (Target& tg : targets) {
        // Read before the delete below, so the values typed on the old copies can be restored on
        // the new ones.
        auto kept = read(QStringLiteral("Select Parent_Order,Parent_Item,GRPs,Second_GRPs,\"row\" From ad_Order_Detail "
                                        "Where Order_ID=? And Kind=0"),
                         {tg.id});
        if (!kept)
            return kept.error();
        tg.kept = std::move(kept.value());
    }
    // Every copy of every open member goes, also of one no longer monitored.
    for (const QString& id : open)
        if (!db().exec(QStringLiteral("Delete From ad_Order_Spot Where Item IN (Select Item From ad_Order_Detail "
                                      "Where Order_ID=? And Kind=0)"),
                       {id}, &e) ||
            !db().exec(QStringLiteral("Delete From ad_Order_Detail Where Order_ID=? And Kind=0"), {id}, &e))
            return StoreError::database(e);

    KeyAllocator keys(db());
    const QString copied = QStringLiteral(
        "Media_ID,Vendor_ID,Start_Date,End_Date,Start_Time,End_Time,Program_Name,Program_Type,Position,PIB,"
        "Material_ID,Length,Type_Code,Dayofweek,Package_ID,Package_Item,Package_Spots,Package_Index,c_Field1,c_Field2,"
        "c_Field3,c_Field4,c_Field5,n_Field1,n_Field2,n_Field3,n_Field4,n_Field5,Spot_Type,Project,Project_Detail,"
        "Vendor_Code");
    for (const Target& tg : targets) {
        const Recordset& kept = *tg.kept;
        // Keyed by source order and source item joined with a tab, e.g. item 42 of order X gives
        // "X\t42", so a fresh copy of the same source line finds its earlier values.
        QHash<QString, int> keptAt;
        for (int i = 0; i < kept.size(); ++i)
            keptAt.insert(kept.text(i, QStringLiteral("Parent_Order")) + QLatin1Char('\t') +
                              kept.text(i, QStringLiteral("Parent_Item")),
                          i);
        // Lines of every other member of the group whose medium either covers all markets or is
        // linked to the target's market, sorted by market code, order, row and item.
        auto sources = read(QStringLiteral("Select D.Item,D.Order_ID From ad_Order_Detail D "
                                           "Inner Join ad_Order S ON S.Order_ID=D.Order_ID "
                                           "Left Join m_Market M ON M.Market_ID=S.Market_ID "
                                           "Inner Join m_Media ME ON ME.Media_ID=D.Media_ID "
                                           "Where S.Group_ID=? And S.Order_ID<>? And D.Kind=1 And (ME.Market_Flag=1 Or "
                                           "Exists (Select * From m_Media_Market MM Where MM.Media_ID=D.Media_ID "
                                           "And MM.Market_ID=?)) Order By M.Code,S.Order_ID,D.\"row\",D.Item"),
                            {groupId, tg.id, tg.market});
        if (!sources)
            return sources.error();
        for (int i = 0; i < sources->size(); ++i) {
            const QString parent = sources->text(i, QStringLiteral("Order_ID"));
            const QVariant parentItem = sources->value(i, QStringLiteral("Item"));
            const auto item = core::nextOrderLineItem(keys, &e);
            if (!item)
                return StoreError::database(e);
            // A line with no earlier copy starts with zero rating points and its position in the
            // source list as row, e.g. the third source line gets row 3; a kept one restores all
            // three values.
            QVariant grps = 0, second = 0, row = i + 1;
            if (auto at = keptAt.find(parent + QLatin1Char('\t') + parentItem.toString()); at != keptAt.end()) {
                grps = kept.value(*at, QStringLiteral("GRPs"));
                second = kept.value(*at, QStringLiteral("Second_GRPs"));
                row = kept.value(*at, QStringLiteral("row"));
            }
            // The source line as read above, of its own order: one deleted
            // meanwhile, its number drawn again by another order, is refused.
            if (Status s = writeHeld({QStringLiteral("Insert Into ad_Order_Detail (Item,Order_ID,Kind,Parent_Order,"
                                                     "Parent_Item,\"row\",GRPs,Second_GRPs,%1) Select ?,?,0,?,?,?,?,?,%1 "
                                                     "From ad_Order_Detail Where Item=? And Order_ID=? And Kind=1")
                                          .arg(copied),
                                      {*item, tg.id, parent, parentItem, row, grps, second, parentItem, parent}});
                !s)
                return s.error();
            // Only the source's spots that fall within the target's own period are copied; the
            // subquery ties the item to the source order's own lines.
            if (!db().exec(QStringLiteral("Insert Into ad_Order_Spot (Item,Show_Date,ID,Spot) Select ?,Show_Date,ID,Spot "
                                          "From ad_Order_Spot Where Item=? And Show_Date>=? And Show_Date<=? And Item IN "
                                          "(Select Item From ad_Order_Detail Where Order_ID=? And Kind=1)"),
                           {*item, parentItem, tg.start, tg.end, parent}, &e))
                return StoreError::database(e);
        }
    }
    // Totals of the members whose lines may change: package headers count no
    // spots. The copies may take a member's spots beyond its column: summed
    // in 64 bits on either engine, such a total is refused and nothing of the
    // sync stays.
    const QString counted = QStringLiteral("From ad_Order_Spot S Inner Join ad_Order_Detail D ON D.Item=S.Item "
                                           "Where D.Order_ID=? And Not (D.Package_ID<>'' And D.Package_Item=0)");
    // Every open member is recounted, monitored or not, because its copies were deleted above.
    for (const QString& id : open) {
        const qint64 spots = db().scalar(QStringLiteral("Select COALESCE(Sum(S.Spot),0) ") + counted, {id}, &e)
                                 .toLongLong();
        // A failed scalar shows only in e, so e is checked before the total is used.
        if (e.isSet())
            return StoreError::database(e);
        if (const QString why = refusalOf(Integer(), QVariant(spots), QStringLiteral("播出次数")); !why.isEmpty())
            return StoreError::refused(why, QStringLiteral("Spots"));
        // GRPs sums each counted line's rating points times its spots; id is bound twice, once for
        // the Order_ID in counted and once for the outer Where.
        if (!db().exec(QStringLiteral("Update ad_Order Set Spots=?,GRPs=COALESCE((Select Sum(D.GRPs*S.Spot) ") + counted +
                           QStringLiteral("),0) Where Order_ID=?"),
                       {spots, id, id}, &e))
            return StoreError::database(e);
    }
    if (!t.commit(&e))
        return StoreError::database(e);
    return ok();
}

// --------------------------------------------------------------- airing reminder

Result<int> countAiring(Database& db, const SqlFragment& scope, bool starting, const QString& today, int days)
{
    // The very condition of the list's view, so the count is what it will show.
    SqlFragment q = QStringLiteral("Select Count(*) From ad_Order O ") + orderListCondition(scope);
    // The same days value is given as both day bounds of the view's condition.
    q += orderViewCondition(starting ? OrderView::Starting : OrderView::Ending, QString(), today, days, days);
    DbError e;
    // Failure shows only in e; a count of zero is a valid result.
    const QVariant v = db.scalar(q.text, q.params, &e);
    if (e.isSet())
        return StoreError::database(e);
    return v.toInt();
}

Result<AiringFlags> airingFlags(Database& db, const QString& userId)
{
    Recordset rs;
    DbError e;
    if (!db.select(QStringLiteral("Select Flag_Start,Flag_End From sys_User Where User_ID=?"), {userId}, rs, &e))
        return StoreError::database(e);
    // A user with no sys_User row is Missing rather than having both flags off.
    if (rs.empty())
        return StoreError::missing();
    // The user's own options: one that cannot be read is not set, as NULL.
    const auto set = [&rs](const char* column) {
        const Held<int> v = rs.integer(0, QString::fromLatin1(column));
        // Only a held value of exactly 1 sets a flag; 0, 2 or NULL leave it off.
        return v.isHeld() && *v == 1;
    };
    return AiringFlags{set("Flag_Start"), set("Flag_End")};
}

} // namespace k7::orderlist
