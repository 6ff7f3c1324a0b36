#pragma once
// frm0605 入帐单管理: the receipts on the finance list frame (first tab) and
// the current receipt's write-off lines (second tab, "BalanceClient" rights),
// with 申请发票 over the receipt's stored lines and the receipt print.
#include "receivables/FinanceListFrame.h"

#include <functional>
#include <optional>
#include <vector>

class QPushButton;
class QTabWidget;

namespace k7::core {
class WindowRegistry;
}

namespace k7::receivables {

class WriteOffGrid;

class ReceiptList : public FinanceListFrame {
    Q_OBJECT
public:
    explicit ReceiptList(QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    WriteOffGrid* writeOff() const { return m_writeOff; }
    QPushButton* button(const QString& objectName) const;

    // The commands of the write-off tab and of the list tab.
    void addLines();
    void applyForInvoice();
    void printReceipt();

protected:
    bool fillRows() override;
    void runCommand(core::ToolbarKey key) override;
    void keyPressEvent(QKeyEvent* event) override;
    void sortedByUser(int column, Qt::SortOrder order) override;
    QString stateMask(bool hasRows) const override;

private:
    void tabShown(int index);
    void currentReceiptMoved();
    void setButtons();
    void dirtyChanged(bool dirty);
    bool writeOffAllowed() const;

    QTabWidget* m_tabs = nullptr;
    WriteOffGrid* m_writeOff = nullptr;
    QPushButton* m_invoice = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_single = nullptr;
    QPushButton* m_auto = nullptr;
    QString m_writeOffRights = QStringLiteral("0000");
    QString m_invoiceRights = QStringLiteral("0000");
    int m_lastRow = -1;
};

FinanceListConfig receiptListConfig();
void registerReceiptWindows(core::WindowRegistry& registry);

} // namespace k7::receivables
