/*
 * Moves a sales order through the approval steps held in sys_Flow and runs the order-level
 * commands of the order list. loadFlowSteps reads the steps once in item order, and flowButtons
 * and forwardKind decide from them and a ListedOrder which flow action the signed-in user is
 * offered. readOrder and loadSubmission read the order's live state. pass, complete and submit
 * then act inside one transaction each: every one first holds the order row and marks the user's
 * own pending ad_Order_User row, so an action raced by another ends as Changed and writes nothing.
 * Each flow action also appends to the order's ad_Order_Audit log, while lock and delete write the
 * program log through commitLogged.
 */
#include "orderlist/data/OrderFlow.h"

#include "core/DbHelpers.h"
#include "core/PickCatalogue.h"
#include "media/data/SlotApproval.h"
#include "orderlist/data/OrderListQuery.h"
#include "platform/database/KeyAllocator.h"
#include "platform/money/Money.h"

#include <QDate>

namespace k7::orderlist {

namespace {

const QString Changed = QStringLiteral("数据已被更新,请重新查询!");

// The server's clock as text "yyyy-mm-dd hh:mi:ss".
QString serverTimeText(const Database& db)
{
    // Returns SQL text, not a time: the engine's current timestamp cast to text and cut to its
    // first 19 characters. Callers splice it into statements with arg(), so the log carries the
    // server's clock, not the client's.
    return QStringLiteral("SUBSTR(CAST(%1 AS VARCHAR(30)),1,19)").arg(db.dialect().now());
}

// A workflow option set to 1; one that cannot be read is not set.
bool isOne(const Held<int>& h)
{
    return h.isHeld() && *h == 1;
}

// A COUNT(*) the engine made; always a number.
int counted(const Held<int>& h)
{
    return h.isHeld() ? *h : 0;
}

} // namespace

// ---------------------------------------------------------------- steps

const FlowStep* FlowSteps::step(int item) const
{
    // A linear search; the first step with that item wins, and nullptr means the number is no
    // step, which callers read as an unknown state.
    for (const FlowStep& s : steps)
        if (s.item == item)
            return &s;
    return nullptr;
}

// An empty title for an item that is no step.
QString FlowSteps::title(int item) const
{
    const FlowStep* s = step(item);
    return s ? s->title : QString();
}

// Flag 0 marks a step where every pending handler must pass before the order moves on (see submit
// and forwardKind); an unknown item counts as not serial.
bool FlowSteps::serial(int item) const
{
    const FlowStep* s = step(item);
    return s && s->flag == 0;
}

// Rows come in ascending Item order, so steps is sorted: flowButtons takes front() as the first
// step and walks backwards for the previous one, and forwardKind takes the second-to-last entry.
Result<FlowSteps> loadFlowSteps(Database& db)
{
    Recordset rs;
    DbError e;
    if (!db.select(QStringLiteral("Select * From sys_Flow Order By Item"), {}, rs, &e))
        return StoreError::database(e);
    FlowSteps f;
    // One seen flag per mark, so each of lock, payment, daypart and booking keeps the first step
    // that sets it; a mark no step sets leaves that field as FlowSteps initializes it.
    bool lock = false, payment = false, daypart = false, booking = false;
    for (int i = 0; i < rs.size(); ++i) {
        // A step whose number cannot be read is no step: no order stands at it.
        const Held<int> item = rs.integer(i, QStringLiteral("Item"));
        if (item.isUnread())
            continue;
        FlowStep s;
        s.item = *item;
        s.title = rs.text(i, QStringLiteral("Flow_Title"));
        // The step's marks are the workflow's own options: one that cannot
        // be read is not set, as when it is NULL.
        const Held<int> flag = rs.integer(i, QStringLiteral("Flag"));
        s.flag = flag.isHeld() ? *flag : 0;
        // A NULL or non-numeric Color converts to 0 through QVariant.
        s.color = rs.value(i, QStringLiteral("Color")).toLongLong();
        s.deptFlag = isOne(rs.integer(i, QStringLiteral("Dept_Flag")));
        s.companyFlag = isOne(rs.integer(i, QStringLiteral("Company_Flag")));
        // Records the current step's item only for the first step whose column is 1. Example:
        // Lock_Flag 1 on items 20 and 30 gives f.lock 20; item 30 is skipped because seen is
        // already true.
        const auto first = [&](const char* col, bool& seen, int& at) {
            if (!seen && isOne(rs.integer(i, QString::fromLatin1(col)))) {
                seen = true;
                at = s.item;
            }
        };
        first("Lock_Flag", lock, f.lock);
        first("Payment_Flag", payment, f.payment);
        first("Daypart_Flag", daypart, f.daypart);
        first("Booking_Flag", booking, f.booking);
        f.steps.push_back(s);
    }
    return f;
}

// ---------------------------------------------------------------- buttons

namespace {

// auditUser holds the user's own pending row at the current step (see readOrder), so this is true
// only while that row exists on an active, uncancelled order; the emptiness test keeps an empty
// user id from matching an empty value.
bool pendingHandler(const ListedOrder& o, const QString& userId)
{
    return o.active && !o.cancelled && !o.auditUser.isEmpty() &&
           o.auditUser.compare(userId, Qt::CaseInsensitive) == 0;
}

} // namespace

// No buttons unless the user is pending here and the order stands at a known step. At the first
// step only forward shows, captioned with the next step's title. At or beyond steps.last() nothing
// shows. Otherwise forward shows, captioned with the pass text while other handlers are still
// pending at a serial step, else with the next step's title, and back names the nearest lower
// step. Example: steps 0, 10, 20, 30 and status 10 with next item 20 give forward titled as 20 and
// back titled as 0.
FlowButtons flowButtons(const ListedOrder& o, const FlowSteps& steps, const QString& userId)
{
    FlowButtons b;
    if (!pendingHandler(o, userId) || steps.empty() || !steps.step(o.status))
        return b;
    if (o.status == steps.steps.front().item) {
        b.forward = true;
        b.forwardCaption = steps.title(o.nextItem);
        return b;
    }
    if (o.status >= steps.last())
        return b;
    b.forward = true;
    b.forwardCaption = (o.auditCount > 1 && steps.serial(o.status)) ? QStringLiteral("通过") : steps.title(o.nextItem);
    // The step before the current one, by order of the steps.
    for (auto it = steps.steps.rbegin(); it != steps.steps.rend(); ++it)
        if (it->item < o.status) {
            b.back = true;
            b.backCaption = it->title;
            break;
        }
    return b;
}

// Classifies the forward button flowButtons offers. Pass is tested before Complete, so a serial
// step with several pending handlers passes even at the second-to-last step. Example: steps 0, 10,
// 20, 30 and status 20 with one pending handler give Complete, and status 10 gives Submit.
ForwardKind forwardKind(const ListedOrder& o, const FlowSteps& steps, const QString& userId)
{
    if (!flowButtons(o, steps, userId).forward)
        return ForwardKind::None;
    if (o.auditCount > 1 && steps.serial(o.status))
        return ForwardKind::Pass;
    if (steps.steps.size() >= 2 && o.status == steps.steps[steps.steps.size() - 2].item)
        return ForwardKind::Complete;
    return ForwardKind::Submit;
}

// ---------------------------------------------------------------- reads

Result<ListedOrder> OrderFlowStore::readOrder(const QString& orderId) const
{
    // The first parameter binds the Audit_User subquery to the signed-in user and the second picks
    // the order. Audit_Count counts every handler still pending at the current step, the user
    // included.
    auto rs = readOne(QStringLiteral(
                          "Select O.Order_ID,O.Order_Status,O.Next_Item,O.Is_Active,O.Cancel_Status,O.Lock_Status,"
                          "O.Group_ID,O.Media_Type,COALESCE(C.Client_Name,'') As Client_Name,"
                          "(Select User_ID From ad_Order_User Where Order_ID=O.Order_ID And Item=O.Order_Status "
                          "And Audit_Flag=0 And User_ID=?) As Audit_User,"
                          "(Select Count(*) From ad_Order_User Where Order_ID=O.Order_ID And Item=O.Order_Status "
                          "And Audit_Flag=0) As Audit_Count "
                          "From ad_Order O Left Join crm_Client C ON O.Client_ID=C.Client_ID Where O.Order_ID=?"),
                      {user().userId, orderId});
    if (!rs)
        return rs.error();
    // Every flow action is taken from these states: one that cannot be
    // read leaves the order to no action.
    const Held<int> status = rs->integer(0, QStringLiteral("Order_Status"));
    const Held<int> nextItem = rs->integer(0, QStringLiteral("Next_Item"));
    const Held<int> active = rs->integer(0, QStringLiteral("Is_Active"));
    const Held<int> cancelled = rs->integer(0, QStringLiteral("Cancel_Status"));
    const Held<int> lockStatus = rs->integer(0, QStringLiteral("Lock_Status"));
    // Any unread state refuses the whole read, naming the field in the refusal, rather than
    // filling a ListedOrder with a guessed number.
    for (const auto& [state, field] : {std::pair{status, QStringLiteral("订单状态")},
                                       std::pair{nextItem, QStringLiteral("下一步骤")},
                                       std::pair{active, QStringLiteral("是否有效")},
                                       std::pair{cancelled, QStringLiteral("取消状态")},
                                       std::pair{lockStatus, QStringLiteral("锁定状态")}})
        if (state.isUnread())
            return StoreError::refused(unreadStateRefusal(field));
    ListedOrder o;
    o.orderId = rs->text(0, QStringLiteral("Order_ID"));
    o.status = *status;
    o.nextItem = *nextItem;
    o.active = *active != 0;
    // Is_Active counts as active when it is any nonzero value, while cancelled needs Cancel_Status
    // to be exactly 1.
    o.cancelled = *cancelled == 1;
    o.lockStatus = *lockStatus;
    o.groupId = rs->text(0, QStringLiteral("Group_ID"));
    o.mediaType = rs->text(0, QStringLiteral("Media_Type"));
    o.clientName = rs->text(0, QStringLiteral("Client_Name"));
    // Uppercased for display and comparison; pendingHandler compares case-insensitively in any
    // case.
    o.auditUser = rs->text(0, QStringLiteral("Audit_User")).toUpper();
    // An unread count becomes 0, which flowButtons and actOnOwnRow treat as no other pending
    // handlers.
    o.auditCount = counted(rs->integer(0, QStringLiteral("Audit_Count")));
    return o;
}

// canAct stays false, with no error, when the order is not active and uncancelled, the user has no
// pending row at its current step, or the user id is empty. Otherwise current and target come from
// Order_Status and Next_Item.
Result<SubmissionSetup> OrderFlowStore::loadSubmission(const QString& orderId, FlowAction action) const
{
    auto rs = read(QStringLiteral("Select O.Order_Status,O.Next_Item,(Select User_ID From ad_Order_User "
                                  "Where O.Order_ID=Order_ID And User_ID=? And Audit_Flag=0 And Item=O.Order_Status) "
                                  "As User_ID From ad_Order O Where O.Order_ID=? And Is_Active=1 And Cancel_Status=0"),
                   {user().userId, orderId});
    if (!rs)
        return rs.error();
    SubmissionSetup s;
    if (rs->empty() || rs->text(0, QStringLiteral("User_ID")).compare(user().userId, Qt::CaseInsensitive) != 0 ||
        user().userId.isEmpty())
        return s;
    // The submission moves the order from its step to the next: neither
    // may be taken for a number it does not hold.
    const Held<int> current = rs->integer(0, QStringLiteral("Order_Status"));
    const Held<int> target = rs->integer(0, QStringLiteral("Next_Item"));
    if (current.isUnread())
        return StoreError::refused(unreadStateRefusal(QStringLiteral("订单状态")));
    if (target.isUnread())
        return StoreError::refused(unreadStateRefusal(QStringLiteral("下一步骤")));
    s.canAct = true;
    s.current = *current;
    s.target = *target;
    // For a rejection, backSteps lists every step below the current one in ascending order,
    // skipping items that cannot be read, and target defaults to the nearest one. Example: steps
    // 0, 10, 20 and current 20 give backSteps 0 and 10 with target 10; with no lower step the
    // target stays at current, which submit then refuses.
    if (action == FlowAction::Reject) {
        auto steps = read(QStringLiteral("Select Item,Flow_Title From sys_Flow Where Item<? Order By Item"), {s.current});
        if (!steps)
            return steps.error();
        for (int i = 0; i < steps->size(); ++i)
            if (const Held<int> item = steps->integer(i, QStringLiteral("Item")); item.isHeld())
                s.backSteps.emplace_back(*item, steps->text(i, QStringLiteral("Flow_Title")));
        s.target = s.backSteps.empty() ? s.current : s.backSteps.back().first;
    }
    return s;
}

// The mapping is built once, on the first call, as a function-local static and then shared by
// every call; each column is read as raw text into its Handler field.
const k7::RecordTable<Handler>& handlerRow()
{
    using k7::col;
    using k7::RawText;
    static const k7::RecordTable<Handler> t(QStringLiteral("sys_User"), {
        col(&Handler::userId, "User_ID", RawText()),
        col(&Handler::userName, "User_Name", RawText()),
        col(&Handler::companyId, "Company_ID", RawText()),
        col(&Handler::deptId, "Dept_ID", RawText()),
        col(&Handler::title, "Title", RawText()),
        col(&Handler::mail, "Mail", RawText()),
        col(&Handler::mobile, "Mobile_Phone", RawText()),
    });
    return t;
}

// Only active users among those assigned to the step, in their "row" order, which is the order
// submit inserted them in.
Result<std::vector<Handler>> OrderFlowStore::stepHandlers(const QString& orderId, int item) const
{
    auto rs = read(QStringLiteral("Select U.User_ID,U.User_Name,U.Company_ID,U.Dept_ID,U.Title,U.Mail,U.Mobile_Phone "
                                  "From sys_User U Inner Join ad_Order_User O ON U.User_ID=O.User_ID "
                                  "Where U.Is_Active=1 And O.Order_ID=? And O.Item=? Order By O.\"row\""),
                   {orderId, item});
    if (!rs)
        return rs.error();
    return handlerRow().readAll(*rs);
}

// Builds the filter for the users who may be chosen as handlers of step `item`. The flags restrict
// candidates to the signed-in user's department or company, and each non-empty list in
// sys_Flow_Dept, sys_Flow_Title, sys_Flow_User or sys_Flow_Group requires the candidate to appear
// in it. Every clause begins with And and names the candidate's columns through U, so the filter
// is appended to a query that uses that alias.
Result<SqlFragment> OrderFlowStore::candidateQuery(int item, const QStringList& listed) const
{
    auto rs = read(QStringLiteral("Select Dept_Flag,Company_Flag,"
                                  "(Select Count(*) From sys_Flow_Dept Where Item=F.Item) As Dept_Count,"
                                  "(Select Count(*) From sys_Flow_Group Where Item=F.Item) As Group_Count,"
                                  "(Select Count(*) From sys_Flow_Title Where Item=F.Item) As Title_Count,"
                                  "(Select Count(*) From sys_Flow_User Where Item=F.Item) As User_Count "
                                  "From sys_Flow F Where Item=?"),
                   {item});
    // A failed read and a step that does not exist give the same refusal; the database error
    // itself is not passed on.
    if (!rs || rs->empty())
        return StoreError::refused(QStringLiteral("系统流程错误,请联系管理员!"));
    SqlFragment q;
    const QString me = user().userId;
    if (isOne(rs->integer(0, QStringLiteral("Dept_Flag"))))
        q.append(QStringLiteral("And Dept_ID=(Select Dept_ID From sys_User Where User_ID=?) "), {me});
    if (isOne(rs->integer(0, QStringLiteral("Company_Flag"))))
        q.append(QStringLiteral("And Company_ID=(Select Company_ID From sys_User Where User_ID=?) "), {me});
    if (counted(rs->integer(0, QStringLiteral("Dept_Count"))) > 0)
        q.append(QStringLiteral("And Exists (Select * From sys_Flow_Dept Where Dept_ID=U.Dept_ID And Item=?) "), {item});
    if (counted(rs->integer(0, QStringLiteral("Title_Count"))) > 0)
        q.append(QStringLiteral("And Exists (Select * From sys_Flow_Title Where Title=U.Title And Item=?) "), {item});
    if (counted(rs->integer(0, QStringLiteral("User_Count"))) > 0)
        q.append(QStringLiteral("And Exists (Select * From sys_Flow_User Where User_ID=U.User_ID And Item=?) "), {item});
    if (counted(rs->integer(0, QStringLiteral("Group_Count"))) > 0)
        q.append(QStringLiteral("And Exists (Select * From sys_Flow_Group Where Group_ID=U.Group_ID And Item=?) "),
                 {item});
    // Users already listed in the dialog are left out of the candidates.
    q += notListed(QStringLiteral("User_ID"), listed);
    return core::NarrowedPickQuery(QStringLiteral("FlowCandidate"), user(), {}, q);
}

// ---------------------------------------------------------------- actions

StoreError OrderFlowStore::flowChanged(bool pass) const
{
    // A pass that lost a race gets passChangedText; every other action gets the plain Changed
    // text.
    StoreError e = StoreError::changed();
    if (pass)
        e.text = passChangedText();
    return e;
}

// The no-op update locks the row only while the order still stands at `step` and is active and
// uncancelled. held reports whether exactly one row matched; false is returned only for a database
// error, and a moved order comes back as held false.
bool OrderFlowStore::holdOrder(const QString& orderId, int step, DbError* e, bool* held) const
{
    // A write to the row makes every other action on this order wait for
    // this transaction, and then see what it wrote.
    int n = 0;
    if (!db().exec(QStringLiteral("Update ad_Order Set Order_Status=Order_Status Where Order_ID=? And Order_Status=? "
                                  "And Is_Active=1 And Cancel_Status=0"),
                   {orderId, step}, e, &n))
        return false;
    *held = n == 1;
    return true;
}

// Appends to the order's single log row: Audit_Item gets a comma and the user's name, Audit_Result
// gets a line break, the server time, two spaces, the user's name and the words. The parameters
// follow the placeholders in that order, with orderId last.
bool OrderFlowStore::appendLog(const QString& orderId, const QString& words, DbError* e) const
{
    const QString name = user().userName;
    int n = 0;
    if (!db().exec(QStringLiteral("Update ad_Order_Audit Set Audit_Item=Audit_Item||','||?,"
                                  "Audit_Result=Audit_Result||?||%1||'  '||?||? Where Order_ID=?")
                       .arg(serverTimeText(db())),
                   {name, QStringLiteral("\r\n"), name, words, orderId}, e, &n))
        return false;
    // No row updated means the order has no log yet; the insert starts both texts exactly as the
    // update would extend them, leading comma included.
    if (n > 0)
        return true;
    // An order saved before it had a flow log gets one now.
    return db().exec(QStringLiteral("Insert Into ad_Order_Audit (Order_ID,Audit_Item,Audit_Result) "
                                    "Select ?,','||?,?||%1||'  '||?||?")
                         .arg(serverTimeText(db())),
                     {orderId, name, QStringLiteral("\r\n"), name, words}, e);
}

namespace {

// Marks the user's own pending row at `step` handled; with `expectCount`
// >= 0 only while exactly that many rows are pending there.
bool markOwnRow(Database& db, const QString& orderId, int step, const QString& userId, int expectCount, DbError* e,
                bool* marked)
{
    // The count guard includes the user's own pending row. Example: an order listed with 3 pending
    // handlers has only 2 left after another handler passes, so 2 ≠ 3, nothing is marked and the
    // caller reports Changed.
    QString sql = QStringLiteral("Update ad_Order_User Set Audit_Flag=1 Where Order_ID=? And Item=? And User_ID=? "
                                 "And Audit_Flag=0");
    QVariantList p{orderId, step, userId};
    if (expectCount >= 0) {
        sql += QStringLiteral(" And (Select Count(*) From ad_Order_User Where Order_ID=? And Item=? And Audit_Flag=0)=?");
        p << orderId << step << expectCount;
    }
    int n = 0;
    if (!db.exec(sql, p, e, &n))
        return false;
    *marked = n > 0;
    return true;
}

} // namespace

// Must run inside the caller's transaction so the hold lasts until commit. The hold comes first,
// so the handler rows are marked only on an order that still stands at `step`, and each way of
// failing maps to either a database error or Changed.
Status OrderFlowStore::takeOwnRow(const QString& orderId, int step, int expectCount, bool pass, DbError* e) const
{
    bool held = false, marked = false;
    if (!holdOrder(orderId, step, e, &held))
        return StoreError::database(*e);
    if (!held)
        return flowChanged(pass);
    if (!markOwnRow(db(), orderId, step, user().userId, expectCount, e, &marked))
        return StoreError::database(*e);
    if (!marked)
        return flowChanged(pass);
    return ok();
}

// expectCount is the pending count the list showed, so the action proceeds only if no other
// handler acted since. The optional extra step, the log and the commit run in that order, and any
// failure returns a database error without committing.
Status OrderFlowStore::actOnOwnRow(const ListedOrder& o, const QString& logWords,
                                   const std::function<bool(DbError*)>& step) const
{
    DbError e;
    Transaction t(db(), &e);
    if (!t.started())
        return StoreError::database(e);
    if (Status own = takeOwnRow(o.orderId, o.status, o.auditCount, true, &e); !own)
        return own;
    if ((step && !step(&e)) || !appendLog(o.orderId, logWords, &e) || !t.commit(&e))
        return StoreError::database(e);
    return ok();
}

// Marks only the user's row and logs; Order_Status stays, so the order waits at its step for the
// handlers still pending.
Status OrderFlowStore::pass(const ListedOrder& o) const
{
    return actOnOwnRow(o, QStringLiteral(" 通过审核."), {});
}

// Traced: status 20 writes Order_Status 21 and Next_Item 20 and clears the handler names shown on
// the order.
Status OrderFlowStore::complete(const ListedOrder& o) const
{
    return actOnOwnRow(o, QStringLiteral(" 将订单标志为执行完成."), [&](DbError* e) {
        return db().exec(QStringLiteral("Update ad_Order Set Order_Status=?,Next_Item=?,User_Name='' Where Order_ID=?"),
                         {o.status + 1, o.status, o.orderId}, e);
    });
}

// Refuses an empty handler list, a target that is no step, and a rejection whose target is not
// below the current step, all before any transaction is opened.
Result<FlowNotice> OrderFlowStore::submit(const Submission& s) const
{
    if (s.handlers.empty())
        return StoreError::refused(QStringLiteral("订单处理人员不能为空!"));
    auto flow = loadFlowSteps(db());
    if (!flow)
        return flow.error();
    const FlowSteps& steps = *flow;
    const bool approve = s.action == FlowAction::Approve;
    if (!steps.step(s.target) || (!approve && s.target >= s.current))
        return StoreError::refused(QStringLiteral("系统流程错误,请联系管理员!"));

    DbError e;
    FlowNotice notice;
    {
        Transaction t(db(), &e);
        if (!t.started())
            return StoreError::database(e);
        // At a step every handler passes, only the last one pending submits.
        const int expect = approve && steps.serial(s.current) ? 1 : -1;
        if (Status own = takeOwnRow(s.orderId, s.current, expect, false, &e); !own)
            return own.error();

        if (approve) {
            // The daypart check goes by the step being left, while the booking and payment checks
            // go by the step being entered.
            if (s.current >= steps.daypart)
                if (Status c = checkDayparts(s.orderId); !c)
                    return c.error();
            if (s.target >= steps.booking)
                if (Status c = checkVendors(s.orderId); !c)
                    return c.error();
            if (s.target >= steps.payment)
                if (Status c = checkPayments(s.orderId); !c)
                    return c.error();
        }

        QStringList names, mails;
        for (const Handler& h : s.handlers) {
            names << h.userName;
            notice.userIds << h.userId;
            if (!h.mail.isEmpty())
                mails << h.mail;
        }
        // mailTo holds only the handlers that have a mail address, joined by commas, while userIds
        // holds every handler.
        notice.mailTo = mails.join(QLatin1Char(','));

        // Replacing the target's rows makes its handler list exactly s.handlers, including rows
        // left there by an earlier pass through that step, as after a rejection back to it.
        if (!db().exec(QStringLiteral("Delete From ad_Order_User Where Order_ID=? And Item=?"), {s.orderId, s.target},
                       &e))
            return StoreError::database(e);
        // Row numbers run over the whole order (they key the table); their
        // order keeps the handlers' order.
        for (const Handler& h : s.handlers)
            if (!db().exec(QStringLiteral("Insert Into ad_Order_User (Order_ID,Item,\"row\",User_ID,Audit_Flag,Read_Flag) "
                                          "Select ?,?,COALESCE(Max(\"row\"),0)+1,?,0,0 From ad_Order_User "
                                          "Where Order_ID=?"),
                           {s.orderId, s.target, h.userId, s.orderId}, &e))
                return StoreError::database(e);

        // Traced: approving to 20 gives Next_Item 21. Rejecting from 30 to 10 gives 30 with
        // returnHere and 11 without it.
        const int next = approve ? s.target + 1 : (s.returnHere ? s.current : s.target + 1);
        QString update = QStringLiteral("Update ad_Order Set User_Name=?,Order_Status=?,Next_Item=?");
        // Lock_Status is only ever set here, never cleared, and only on approvals that reach or
        // pass the lock step.
        if (approve && s.target >= steps.lock)
            update += QStringLiteral(",Lock_Status=1");
        if (!db().exec(update + QStringLiteral(" Where Order_ID=?"),
                       {names.join(QLatin1Char(',')), s.target, next, s.orderId}, &e))
            return StoreError::database(e);
        // Reaching the payment step marks as audited both the order's receivable plan and the
        // payable plans of every purchase made from this order.
        if (approve && s.target >= steps.payment) {
            if (!db().exec(QStringLiteral("Update ad_Order_Payment Set Audit_Flag=1 Where Order_ID=?"), {s.orderId}, &e) ||
                !db().exec(QStringLiteral("Update ad_Purchase_Payment Set Audit_Flag=1 Where Purchase_ID IN "
                                          "(Select Purchase_ID From ad_Purchase Where Order_ID=?)"),
                           {s.orderId}, &e))
                return StoreError::database(e);
        }
        const QString words = (approve ? QStringLiteral(" 通过审核,处理意见:") : QStringLiteral(" 驳回处理,处理意见:")) +
                              s.opinion;
        if (!appendLog(s.orderId, words, &e))
            return StoreError::database(e);

        // One message per handler, each with its own key from the allocator; the same server time
        // fills Send_Time and Show_Time.
        if (s.message) {
            KeyAllocator keys(db());
            const QString content = QStringLiteral("销售订单处理 订单号:") + s.orderId + QStringLiteral(",提交人员:") +
                                    user().userName + QStringLiteral(".");
            for (const Handler& h : s.handlers) {
                const auto id = keys.nextKey(QStringLiteral("ass_Message"), QStringLiteral("ID"), &e);
                if (!id)
                    return StoreError::database(e);
                // Only users that exist get a message.
                if (!db().exec(QStringLiteral("Insert Into ass_Message (ID,Program_ID,Keyword,Content,User_To,Send_Time,"
                                              "Show_Time,Show_Flag,Read_Flag) Select ?,'Order',?,?,User_ID,%1,%1,1,0 "
                                              "From sys_User Where User_ID=?")
                                   .arg(db().dialect().now()),
                               {*id, s.orderId, content, h.userId}, &e))
                    return StoreError::database(e);
            }
        }
        if (!t.commit(&e))
            return StoreError::database(e);
    }

    // Read after the commit and outside it: a failed or empty read leaves the client name empty
    // and does not fail the submission.
    QString client;
    if (auto rs = read(QStringLiteral("Select C.Client_Name From ad_Order O Inner Join crm_Client C "
                                      "ON C.Client_ID=O.Client_ID Where O.Order_ID=?"),
                       {s.orderId});
        rs && !rs->empty())
        client = rs->text(0, QStringLiteral("Client_Name"));
    // The date is the client machine's date, unlike the log, which uses the server's clock.
    notice.mailBody = mailBody(user().userName, s.action, s.opinion, s.orderId, client,
                               QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // The recipients are built first and cleared here by the user's choices, so the notice is
    // returned with only the channels that were asked for.
    if (!s.mail)
        notice.mailTo.clear();
    if (!s.message)
        notice.userIds.clear();
    // Purchases are generated only when the approval lands exactly on the booking step, not on
    // later steps.
    if (approve && s.target == steps.booking)
        notice.purchases = generatePurchases(s.orderId);
    return notice;
}

// Empty strings make the blank lines, and the lines are joined with CRLF; only the verb depends on
// the action.
QString OrderFlowStore::mailBody(const QString& userName, FlowAction action, const QString& opinion,
                                 const QString& orderId, const QString& clientName, const QString& date)
{
    const QString verb = action == FlowAction::Approve ? QStringLiteral("提交") : QStringLiteral("驳回");
    return QStringList{QStringLiteral("您好:"),
                       QString(),
                       userName + QStringLiteral(" 将订单") + verb + QStringLiteral("您处理,具体意见是:") + opinion,
                       QString(),
                       QStringLiteral("订单编号:") + orderId,
                       QStringLiteral("客户名称:") + clientName,
                       QString(),
                       QStringLiteral("请及时登录系统处理,谢谢!"),
                       date}
        .join(QStringLiteral("\r\n"));
}

// ---------------------------------------------------------------- checks

Status OrderFlowStore::autoAuditDayparts(const QString& orderId) const
{
    // Counted and locked per slot exactly as the order save does.
    return media::approveSlotLines(db(), orderId);
}

// The slot lines are approved automatically first, so only lines that approval leaves unapproved,
// with a Daypart_ID above 0 and Daypart_Flag 0, refuse the submission; Limit 1 only tests whether
// one exists.
Status OrderFlowStore::checkDayparts(const QString& orderId) const
{
    if (Status a = autoAuditDayparts(orderId); !a)
        return a;
    auto rs = read(QStringLiteral("Select Item From ad_Order_Detail Where Order_ID=? And Daypart_Flag=0 "
                                  "And Daypart_ID>0 Limit 1"),
                   {orderId});
    if (!rs)
        return rs.error();
    if (!rs->empty())
        return StoreError::refused(QStringLiteral("广告订单中时段/版面未审核!"));
    return ok();
}

// Any Kind 1 detail line still without a vendor (Vendor_ID 0) refuses the submission.
Status OrderFlowStore::checkVendors(const QString& orderId) const
{
    auto rs = read(QStringLiteral("Select Item From ad_Order_Detail Where Order_ID=? And Vendor_ID=0 And Kind=1 Limit 1"),
                   {orderId});
    if (!rs)
        return rs.error();
    if (!rs->empty())
        return StoreError::refused(QStringLiteral("广告订单中供应商未设置!"));
    return ok();
}

Status OrderFlowStore::checkPayments(const QString& orderId) const
{
    auto order = read(QStringLiteral("Select O.Cost_Net,(Select COALESCE(Sum(Cost),0) From ad_Order_Payment "
                                     "Where Order_ID=O.Order_ID) As Plan From ad_Order O Where O.Order_ID=?"),
                      {orderId});
    if (!order)
        return order.error();
    if (order->empty() || Money::fromVariant(order->value(0, 0)).rounded(2) != Money::fromVariant(order->value(0, 1)).rounded(2))
        return StoreError::refused(QStringLiteral("订单合同金额与应收款明细金额不符!"));
    auto purchases = read(QStringLiteral("Select P.Cost_Net,(Select COALESCE(Sum(Cost),0) From ad_Purchase_Payment "
                                         "Where Purchase_ID=P.Purchase_ID) As Plan From ad_Purchase P "
                                         "Where P.Order_ID=? Order By P.Purchase_ID"),
                          {orderId});
    if (!purchases)
        return purchases.error();
    // An order without any purchases refuses as if amounts differed; otherwise the first purchase
    // whose Cost_Net and payable plan differ after rounding stops the loop.
    bool differs = purchases->empty();
    for (int i = 0; i < purchases->size() && !differs; ++i)
        differs = Money::fromVariant(purchases->value(i, 0)).rounded(2) !=
                  Money::fromVariant(purchases->value(i, 1)).rounded(2);
    if (differs)
        return StoreError::refused(QStringLiteral("媒介订单合同金额与应付款明细金额不符!"));
    return ok();
}

// ---------------------------------------------------------------- commands

Status OrderFlowStore::commitLogged(Transaction& t, const QString& programId, const QString& key,
                                    const QString& action, const QString& what) const
{
    // The program log is written inside the same transaction, so it commits with the change or not
    // at all.
    if (Status l = writeLog(programId, key, action, what); !l)
        return l;
    DbError e;
    if (!t.commit(&e))
        return StoreError::database(e);
    return ok();
}

// The steps are loaded only for steps.last(). The guarded update succeeds only while the lock is
// still as listed and the order stands below steps.last(); any other outcome, such as another user
// toggling the lock first, returns Changed.
Status OrderFlowStore::setLock(const ListedOrder& o, bool lock) const
{
    auto flow = loadFlowSteps(db());
    if (!flow)
        return flow.error();
    DbError e;
    Transaction t(db(), &e);
    if (!t.started())
        return StoreError::database(e);
    int n = 0;
    if (!db().exec(QStringLiteral("Update ad_Order Set Lock_Status=? Where Order_ID=? And Lock_Status=? "
                                  "And Order_Status<?"),
                   {lock ? 1 : 0, o.orderId, o.lockStatus, flow->last()}, &e, &n))
        return StoreError::database(e);
    if (n != 1)
        return StoreError::changed();
    const QString what = QStringLiteral("广告订单 [") + o.orderId + QStringLiteral("] 客户[") + o.clientName +
                         QStringLiteral("]");
    return commitLogged(t, QStringLiteral("Order"), o.orderId, lock ? QStringLiteral("锁定") : QStringLiteral("解锁"),
                        what);
}

// Lock and status are read inside the transaction: a locked order or one whose status is not 0 is
// refused, and an unread value is refused with its field named.
Status OrderFlowStore::deleteOrder(const QString& orderId, const QString& clientName) const
{
    DbError e;
    Transaction t(db(), &e);
    if (!t.started())
        return StoreError::database(e);
    auto rs = readOne(QStringLiteral("Select Lock_Status,Order_Status From ad_Order Where Order_ID=?"), {orderId});
    if (!rs)
        return rs.error();
    const Held<int> lock = rs->integer(0, QStringLiteral("Lock_Status"));
    const Held<int> status = rs->integer(0, QStringLiteral("Order_Status"));
    if (lock.isUnread())
        return StoreError::refused(unreadStateRefusal(QStringLiteral("锁定状态")));
    if (*lock != 0)
        return StoreError::refused(QStringLiteral("订单已锁定,不能删除!"));
    if (status.isUnread())
        return StoreError::refused(unreadStateRefusal(QStringLiteral("订单状态")));
    if (*status != 0)
        return StoreError::refused(QStringLiteral("订单已审核,不能删除!"));
    const QVariantList id{orderId};
    // Spots go first because their subquery finds them through the detail lines deleted next; the
    // other child rows follow, and the order row goes last.
    const QStringList statements{
        QStringLiteral("Delete From ad_Order_Spot Where Item IN (Select Item From ad_Order_Detail Where Order_ID=?)"),
        QStringLiteral("Delete From ad_Order_Detail Where Order_ID=?"),
        QStringLiteral("Delete From ad_Order_Payment Where Order_ID=?"),
        QStringLiteral("Delete From ad_Order_Material Where Order_ID=?"),
        QStringLiteral("Delete From ad_Order_User Where Order_ID=?"),
        QStringLiteral("Delete From ad_Order_Audit Where Order_ID=?"),
    };
    for (const QString& sql : statements)
        if (!db().exec(sql, id, &e))
            return StoreError::database(e);
    int n = 0;
    // The same lock and status conditions are repeated on the final delete, so a change since the
    // read leaves n at 0 and returns Changed.
    if (!db().exec(QStringLiteral("Delete From ad_Order Where Order_ID=? And Lock_Status=0 And Order_Status=0"), id, &e,
                   &n))
        return StoreError::database(e);
    if (n != 1)
        return StoreError::changed();
    return commitLogged(t, QStringLiteral("Order"), orderId, QStringLiteral("删除"),
                        QStringLiteral("广告订单 [") + orderId + QStringLiteral("] 客户[") + clientName +
                            QStringLiteral("]"));
}

// Passes the refusal text used when the purchase's payment is already audited, and the log
// template whose %1 and %2 take the purchase and the vendor.
Status OrderFlowStore::deletePurchase(const core::ListedPurchase& purchase, const QString& vendorName) const
{
    return deletePurchaseOrder(*this, purchase, vendorName,
                               {QStringLiteral("媒介订单付款已审核,不能删除!"), QStringLiteral("媒介订单 [%1] 供应商[%2]")});
}

// Two lists for the filter combos: the steps in item order and the media types.
Result<OrderFilterLists> OrderFlowStore::filterLists() const
{
    auto steps = core::ReadComboList(db(), QStringLiteral("Select Item,Flow_Title From sys_Flow Order By Item"));
    if (!steps)
        return steps.error();
    auto types = core::ReadComboList(db(), QStringLiteral("Select Media_Type From re_Media_Type"));
    if (!types)
        return types.error();
    return OrderFilterLists{*steps, *types};
}

// Built with a default UserContext, not the store's user, and only the query text is returned.
QString OrderFlowStore::salesPickQuery()
{
    return core::PickQuery(QStringLiteral("UserHelp"), UserContext()).text;
}

// The inner join leaves out purchases whose vendor has no sms_Vendor row.
Result<Recordset> OrderFlowStore::purchases(const QString& orderId) const
{
    return read(QStringLiteral("Select P.*,V.Vendor_Name From ad_Purchase P Inner Join sms_Vendor V "
                               "ON P.Vendor_ID=V.Vendor_ID Where P.Order_ID=? Order By P.Purchase_ID"),
                {orderId});
}

// An order with no log row yields an empty pair, not an error.
Result<std::pair<QString, QString>> OrderFlowStore::flowLog(const QString& orderId) const
{
    auto rs = read(QStringLiteral("Select Audit_Item,Audit_Result From ad_Order_Audit Where Order_ID=?"), {orderId});
    if (!rs)
        return rs.error();
    if (rs->empty())
        return std::pair<QString, QString>();
    return std::pair<QString, QString>(rs->text(0, QStringLiteral("Audit_Item")),
                                       rs->text(0, QStringLiteral("Audit_Result")));
}

// Returned as a Result stored inside the notice, so a failed generation does not fail the
// submission it follows.
Result<core::PurchaseGeneration> OrderFlowStore::generatePurchases(const QString& orderId) const
{
    return core::purchaseHooks().generate(db(), user(), orderId);
}

} // namespace k7::orderlist
