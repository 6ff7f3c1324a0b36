#pragma once
#include "orderlist/data/OrderFlow.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace k7::grid {
class Grid;
}

namespace k7::orderlist {

// frmOrderAudit: where a pending handler approves an order to its next step
// or rejects it to an earlier one, with the handlers of that step, an
// opinion and the notification choices. It writes nothing: OK hands the
// typed submission back to the list.
class OrderAuditDialog : public QDialog {
    Q_OBJECT
public:
    OrderAuditDialog(const QString& orderId, FlowAction action, QWidget* parent = nullptr);

    // Set after OK.
    const std::optional<Submission>& result() const { return m_result; }

    grid::Grid* handlers() const { return m_grid; }
    QComboBox* backSteps() const { return m_back; }
    QCheckBox* returnHere() const { return m_returnHere; }
    QCheckBox* messageBox() const { return m_alert[0]; }
    QCheckBox* mailBox() const { return m_alert[1]; }
    QPlainTextEdit* opinion() const { return m_opinion; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* removeButton() const { return m_del; }
    QPushButton* okButton() const { return m_ok; }

    // The users picked for the step (a seam: tests answer without the picker).
    static std::function<std::vector<Handler>(QWidget*, const SqlFragment&)>& pickUsers();

    void addHandlers();
    void removeHandler();
    void confirm();

private:
    void loadHandlers(int item);
    void appendHandler(const Handler& h);
    void renumber();
    int targetItem() const;

    QString m_orderId;
    FlowAction m_action;
    SubmissionSetup m_setup;
    bool m_loading = false;
    std::optional<Submission> m_result;
    QRadioButton* m_approve;
    QRadioButton* m_reject;
    QComboBox* m_back;
    QCheckBox* m_returnHere;
    grid::Grid* m_grid;
    QPushButton* m_add;
    QPushButton* m_del;
    QCheckBox* m_alert[2];
    QPlainTextEdit* m_opinion;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace k7::orderlist
