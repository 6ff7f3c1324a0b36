#pragma once
#include "core/PurchaseHooks.h"
#include "core/PurchaseOrders.h"
#include "platform/database/SqlFragment.h"
#include "platform/store/RecordTable.h"
#include "platform/store/Store.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace k7::orderlist {

// One workflow step of sys_Flow.
struct FlowStep {
    int item = 0;
    QString title;
    int flag = 0;  // 0: every assigned handler passes; 1: one submission moves on
    qint64 color = 0xFFFFFF;
    bool deptFlag = false, companyFlag = false;
};

// The workflow: steps by Item and the first step of each special kind (0 when none).
struct FlowSteps {
    std::vector<FlowStep> steps;
    int lock = 0, payment = 0, daypart = 0, booking = 0;

    bool empty() const { return steps.empty(); }
    // Item of the last step; -1 without steps.
    int last() const { return steps.empty() ? -1 : steps.back().item; }
    const FlowStep* step(int item) const;
    QString title(int item) const;
    // Every assigned handler must pass the step.
    bool serial(int item) const;
};
Result<FlowSteps> loadFlowSteps(Database& db);

// What the list shows of one order and the flow actions read from it.
struct ListedOrder {
    QString orderId;
    int status = 0;     // Order_Status
    int nextItem = 0;   // Next_Item
    QString auditUser;  // the user's own pending row at the current step, else empty
    int auditCount = 0; // pending rows at the current step
    bool active = true;
    bool cancelled = false;
    int lockStatus = 0;
    QString groupId;
    QString clientName;
    QString mediaType;
};

// What Forward does for the user on a listed order.
enum class ForwardKind { None, Pass, Complete, Submit };

struct FlowButtons {
    bool forward = false, back = false;
    QString forwardCaption = QStringLiteral("向前");
    QString backCaption = QStringLiteral("后退");
};
FlowButtons flowButtons(const ListedOrder& o, const FlowSteps& steps, const QString& userId);
ForwardKind forwardKind(const ListedOrder& o, const FlowSteps& steps, const QString& userId);

// A handler of a step, as the submission dialog lists it.
struct Handler {
    QString userId, userName, companyId, deptId, title, mail, mobile;
};
// A handler as a user's row reads and as the submission dialog's grid shows it.
const k7::RecordTable<Handler>& handlerRow();

enum class FlowAction { Approve, Reject };

// The submission dialog's set-up for one order.
struct SubmissionSetup {
    bool canAct = false;  // the user holds a pending row at the current step of an active order
    int current = 0;
    int target = 0;
    std::vector<std::pair<int, QString>> backSteps;  // steps before the current one (reject)
};

// The submission dialog's typed result.
struct Submission {
    QString orderId;
    FlowAction action = FlowAction::Approve;
    int current = 0;          // the step as the dialog read it
    int target = 0;           // Next_Item (approve) or the chosen earlier step (reject)
    bool returnHere = false;  // reject: the next submission comes back to the current step
    std::vector<Handler> handlers;  // in their order
    QString opinion;
    bool message = false;
    bool mail = false;
};

// What follows a committed submission: mail to the handlers.
struct FlowNotice {
    QStringList userIds;  // the handlers, in order
    QString mailTo;       // non-empty addresses joined by ","
    QString mailBody;
    // An approval reaching the booking step: what the generation of the
    // purchase orders made, or why it failed (the submission stands).
    std::optional<Result<core::PurchaseGeneration>> purchases;
};

// Shared with the purchase folder, in core (below both).
using core::deletePurchaseOrder;
using core::PurchaseDeletionWords;

// The list filter's drop-down lists: workflow steps (number and title) and
// media types, in the grid's combo-list text.
struct OrderFilterLists {
    QString steps, mediaTypes;
};

// The order list's workflow and commands on orders.
class OrderFlowStore : public Store {
public:
    using Store::Store;

    static QString passChangedText() { return QStringLiteral("数据已被更新,请重新读取!"); }

    // Re-reads one order as the list shows it; Missing when it is gone.
    Result<ListedOrder> readOrder(const QString& orderId) const;

    // --- submission dialog
    Result<SubmissionSetup> loadSubmission(const QString& orderId, FlowAction action) const;
    // Recorded handlers of a step whose account is active, in their order.
    Result<std::vector<Handler>> stepHandlers(const QString& orderId, int item) const;
    // The candidate pick list of a step (columns 用户代号 … 备注), without
    // the users already listed; refused with "系统流程错误,请联系管理员!"
    // when the step is not defined.
    Result<SqlFragment> candidateQuery(int item, const QStringList& listed) const;

    // --- actions; every one checks inside its transaction that the order is
    // still at the step and the user's pending row is still there.
    Result<FlowNotice> submit(const Submission& s) const;
    Status pass(const ListedOrder& o) const;
    Status complete(const ListedOrder& o) const;

    // --- checks of an approval (read failures come back as errors)
    Status checkDayparts(const QString& orderId) const;
    Status checkVendors(const QString& orderId) const;
    Status checkPayments(const QString& orderId) const;

    // --- the list's filter and its purchase orders tab
    Result<OrderFilterLists> filterLists() const;
    // The query of the filter's pick list of sales staff.
    static QString salesPickQuery();
    // The order's purchase orders with their vendor names, by number.
    Result<Recordset> purchases(const QString& orderId) const;

    // --- list commands
    // Flips the lock from the state the list showed; Changed when it differs.
    Status setLock(const ListedOrder& o, bool lock) const;
    // Refused for a locked order or one that left its first step.
    Status deleteOrder(const QString& orderId, const QString& clientName) const;
    // Refused for a locked purchase order or one with audited payables.
    Status deletePurchase(const core::ListedPurchase& purchase, const QString& vendorName) const;
    // Names of those who acted and the flow log; empty texts without a log row.
    Result<std::pair<QString, QString>> flowLog(const QString& orderId) const;
    // Creates the order's missing purchase orders (core::purchaseHooks) in
    // a transaction of its own.
    Result<core::PurchaseGeneration> generatePurchases(const QString& orderId) const;

    // The mail body of a submission.
    static QString mailBody(const QString& userName, FlowAction action, const QString& opinion,
                            const QString& orderId, const QString& clientName, const QString& date);

private:
    StoreError flowChanged(bool pass) const;
    // Locks the order row for this transaction while it stands at `step`,
    // active and not cancelled; false when it does not.
    bool holdOrder(const QString& orderId, int step, DbError* e, bool* held) const;
    bool appendLog(const QString& orderId, const QString& words, DbError* e) const;
    // Holds the order at `step` and marks the user's own pending row there;
    // either gone is the flow-changed error.
    Status takeOwnRow(const QString& orderId, int step, int expectCount, bool pass, DbError* e) const;
    // Pass and complete: in one transaction, the user's own pending row at
    // the listed step, then `step` (when set), then the flow log `logWords`.
    Status actOnOwnRow(const ListedOrder& o, const QString& logWords,
                       const std::function<bool(DbError*)>& step) const;
    // The action's log row, then the commit of its transaction.
    Status commitLogged(Transaction& t, const QString& programId, const QString& key, const QString& action,
                        const QString& what) const;
    Status autoAuditDayparts(const QString& orderId) const;
};

} // namespace k7::orderlist
