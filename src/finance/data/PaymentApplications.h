#pragma once
// What payment applications add to the line documents: the audit toggle of
// the application list and the application form.
#include "output/data/OutputRun.h"
#include "finance/data/FinanceDocuments.h"

namespace k7::receivables {

// 审核通过 (shown status 0) or 取消审核 (shown status 1) of an application,
// under the Lock right of "VendorApply": the header changes only while it
// still has the shown status (another user's same change keeps that user's
// audit user and date), the lines take the new status in any case, and the
// log row is written. An application gone meanwhile: Missing, nothing written.
Status toggleApplicationAudit(Database& db, const UserContext& user, qint64 number, int shownStatus);

// The application form: the head in rows 2 to 4, the lines from row 7 in
// contract and due-date order, the total in G22; past 15 lines row 21 is
// copied for each further line and the total moves below the last one.
class PaymentApplicationSheet : public output::SheetWriter {
public:
    QString templateName() const override { return QStringLiteral("pay-3"); }
    QString templateWhat() const override { return QStringLiteral("付款申请表"); }
    // The key is the application's number.
    bool writeKey(xl::Workbook& wb, const QString& key, int index, output::RunContext& ctx) override;

    static constexpr int kFirstRow = 7;
    static constexpr int kPrepared = 15;
};

} // namespace k7::receivables
