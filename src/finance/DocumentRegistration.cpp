/*
 * Connects the receivables list to the document dialogs and registers the four document list
 * windows. The follow-up editor is installed once and stays installed. It turns the list's ticked
 * lines into a prefill holding one party and the line IDs in order, then opens the dialog that
 * matches the requested kind. Each window key gets a factory that builds a new list frame under
 * the given parent every time it is called.
 */
#include "finance/DocumentRegistration.h"

#include "core/WindowRegistry.h"
#include "finance/FinanceDocumentDialog.h"
#include "finance/FinanceListFrame.h"
#include "finance/InvoiceDialogs.h"
#include "finance/PaymentApplicationDialogs.h"
#include "finance/FollowUpEditors.h"
#include "platform/seams/Seams.h"

namespace k7::receivables {

namespace {

// The receivables list's three buttons open the document dialogs over the ticked lines.
class DocumentEditors : public FollowUpEditors {
public:
    // Returns whether the opened dialog saved anything. A kind that is not a payment application,
    // an invoice application or an adjustment falls through to the bad-debt dialog.
    bool openNew(FollowUpKind kind, const FinanceLineSelection& lines, QWidget* parent) override
    {
        // The party ID is narrowed to int. wholeOpenAmounts keeps its false default, so the
        // prefilled lines open with the amounts the store supplies.
        DocumentPrefill prefill{int(lines.partyId), lines.partyName, {}};
        for (qint64 id : lines.ids())
            prefill.lineIds.push_back(id);
        if (kind == FollowUpKind::PaymentApplication) {
            // One application pays one vendor.
            const DocumentKind& k = paymentApplicationKind();
            // The first line whose party differs from the selection's party stops everything: the
            // message is shown, no dialog opens and false is returned.
            for (const FinanceLine& l : lines.lines)
                if (l.partyId != lines.partyId) {
                    ui::critical(parent, k.caption, k.partyMismatch);
                    return false;
                }
            return runPaymentApplication(parent, RecordRequest::newRecord(), prefill).changed;
        }
        if (kind == FollowUpKind::InvoiceApplication)
            return runInvoiceApplication(parent, RecordRequest::newRecord(), prefill).changed;
        const DocumentKind& k = kind == FollowUpKind::Adjustment ? adjustmentKind() : badDebtKind();
        return runDocumentDialog(k, parent, RecordRequest::newRecord(), prefill).changed;
    }
};

} // namespace

void registerDocumentWindows(core::WindowRegistry& registry)
{
    // Static, so the pointer handed to setFollowUpEditors stays valid for the life of the program.
    // An editor that is already installed is left in place.
    static DocumentEditors editors;
    if (!followUpEditors())
        setFollowUpEditors(&editors);
    registry.setWindow(QStringLiteral("frm0603"), [](QWidget* p) { return new FinanceListFrame(adjustmentListConfig(), p); });
    registry.setWindow(QStringLiteral("frm0604"), [](QWidget* p) { return new FinanceListFrame(badDebtListConfig(), p); });
    registry.setWindow(QStringLiteral("frm0611"), [](QWidget* p) { return new InvoiceApplicationList(p); });
    registry.setWindow(QStringLiteral("frm0612"), [](QWidget* p) { return new PaymentApplicationList(p); });
}

} // namespace k7::receivables
