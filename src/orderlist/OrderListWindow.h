#pragma once
#include "dialogs/ListWindow.h"
#include "orderlist/data/OrderFlow.h"
#include "orderlist/data/OrderListQuery.h"

#include <QPointer>
#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace k7::orderlist {

// frm0502 "广告订单(合同)管理": the orders the user may see in six views,
// the purchase orders and the flow log of the selected one, and the
// workflow's Forward and Back.
class OrderListWindow : public dialogs::ListWindow {
    Q_OBJECT
public:
    // `view` 0..5 (OrderView); the rights come from the order command.
    explicit OrderListWindow(int view = 0, QWidget* parent = nullptr);
    ~OrderListWindow() override;

    // The open window, if any (it exists once).
    static OrderListWindow* instance();
    // Brings the open window to the front, or opens one on `view`.
    static OrderListWindow* open(int view);

    // What the window opens modally, replaceable so tests never block.
    struct Dialogs {
        std::function<std::optional<Submission>(QWidget*, const QString& orderId, FlowAction)> submission;
        // True when the dialog saved something.
        std::function<bool(QWidget*, const QString& orderId)> contract;
        std::function<bool(QWidget*, bool existing, const QString& key)> group;
        // The vendor assignment of the order's lines; the button stays off without it.
        std::function<void(QWidget*, const QString& orderId)> vendor;
        // Sends the mail of a submission; the default goes through the system account.
        std::function<void(const FlowNotice&)> mail;
    };
    static Dialogs& dialogs();

    OrderView view() const { return m_view; }
    void setView(OrderView v);
    QTabWidget* tabs() const { return m_tabs; }
    QRadioButton* viewOption(int i) const { return m_options[i]; }
    grid::Grid* purchaseGrid() const { return m_purchases; }
    QPushButton* button(const QString& objectName) const;
    QLineEdit* actedBy() const { return m_actedBy; }
    QPlainTextEdit* flowLogBox() const { return m_flowLog; }

    bool hasSelectedOrder() const;
    ListedOrder selectedOrder() const;
    // Reloads, keeping the selected order selected.
    void reload();

    // The workflow and the buttons.
    void forward();
    void reject();
    void toggleLock();
    void editContract();
    void editGroup();
    void generatePurchases();
    void loadPurchases();
    // 报出管理 and Print: the output dialog of the current order or purchase order.
    void printOutput();
    void showFlowLog();
    void updateFlowButtons();
    void updateButtons();

protected:
    SqlFragment listQuery() const override;
    QString stateMask(bool hasRows) const override;
    bool fillRows() override;
    void newRecord() override;
    void openRecord() override;
    void deleteRecord() override;
    void sortedByUser(int column, Qt::SortOrder order) override;
    void runCommand(core::ToolbarKey key) override;
    void becameActive() override;
    void keyPressEvent(QKeyEvent* event) override;
    void closed() override;
    std::optional<core::FilterFieldTable> filterFields() const override;

private:
    void submitFlow(FlowAction action);
    void reportError(const StoreError& e, bool critical = true);
    void onTab(int index);
    void fillFlowColumns(int row);
    OrderFlowStore store() const;

    OrderView m_view;
    FlowSteps m_steps;
    QString m_purchaseRights;
    QString m_purchaseState;
    QString m_sortExpression = QStringLiteral("O.Order_ID");
    bool m_sortDescending = false;
    bool m_listLoaded = false;
    bool m_purchaseStale = true;
    bool m_flowLogStale = true;
    bool m_loading = false;
    QString m_lastOrder;
    QTabWidget* m_tabs;
    QRadioButton* m_options[6];
    grid::Grid* m_purchases;
    QLineEdit* m_actedBy;
    QPlainTextEdit* m_flowLog;
    QList<QPushButton*> m_buttons;
};

// Start-up: tells the user of orders starting (or ending) to air within the
// configured days and opens the list on that view when asked. `rights` is
// the order command's rights string.
void ShowAiringReminder(const QString& rights, QWidget* parent = nullptr);

} // namespace k7::orderlist
