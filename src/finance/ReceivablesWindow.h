#pragma once
#include "finance/FinanceLinesWindow.h"
#include "finance/FollowUpEditors.h"
#include "finance/data/ReceivableLines.h"

namespace k7::core {
class WindowRegistry;
}

namespace k7::receivables {

// 客户应收款信息 (frm0602): the receivable lines of active orders of the
// user's clients, audited here and handed to new adjustments, bad debts and
// invoice applications; the payment reminder starts here too.
class ReceivablesWindow : public FinanceLinesWindow {
    Q_OBJECT
public:
    explicit ReceivablesWindow(QWidget* parent = nullptr);

    SqlFragment listQuery() const override;

    // 新建调整, 新建坏帐, 申请发票: the checked selection to the editor.
    void startDocument(FollowUpKind kind);
    // 催款单: the payment reminder of the checked lines.
    void sendReminder();

protected:
    Result<std::pair<qint64, QList<Money>>> readTotals() const override;
    bool rowMarked(int row) const override;
    void updateButtons(bool hasRows) override;
    void loaded(bool ok) override;
    Status writeAudit(const QList<FinanceLine>& lines, bool audited) const override;
    Result<core::FilterFieldTable> readFilterFields() const override;

private:
    ReceivableLines store() const;
    // The ticked lines when they may start a document; else the message shown and nothing.
    std::optional<FinanceLineSelection> checkedSelection(SelectionPurpose purpose);

    QString m_alterRights, m_badRights, m_invoiceRights;
};

void registerLinesWindows(core::WindowRegistry& registry);

} // namespace k7::receivables
