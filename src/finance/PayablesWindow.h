#pragma once
#include "finance/FinanceLinesWindow.h"
#include "finance/data/PayableLines.h"

namespace k7::core {
class WindowRegistry;
}

namespace k7::receivables {

// 供应商应付款信息 (frm0608): the payable lines of the user's vendors,
// audited here and handed to a new payment application; the tabs show the
// applications and voucher allocations of the current line.
class PayablesWindow : public FinanceLinesWindow {
    Q_OBJECT
public:
    explicit PayablesWindow(QWidget* parent = nullptr);

    SqlFragment listQuery() const override;
    // 付款申请: the ticked lines to a new payment application.
    void applyForPayment();

protected:
    Result<std::pair<qint64, QList<Money>>> readTotals() const override;
    Status writeAudit(const QList<FinanceLine>& lines, bool audited) const override;
    void updateButtons(bool hasRows) override;
    void loaded(bool ok) override;
    Result<core::FilterFieldTable> readFilterFields() const override;

private:
    PayableLines store() const;

    QString m_applyRights;
};

void registerPayablesWindows(core::WindowRegistry& registry);

} // namespace k7::receivables
