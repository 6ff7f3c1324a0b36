/*
 * Declares the contract dialog of one order, whose three milestones live in parallel arrays
 * sharing index 0 sent, 1 received, 2 signed. Public accessors hand out its widgets, and edited()
 * returns the contract as typed.
 */
#pragma once
#include "orderlist/data/OrderExtras.h"
#include "platform/widgets/RecordDialog.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

namespace k7::orderlist {

// frmOrderContract "订单合同信息": contract number, three milestones and a
// remark of one order.
class OrderContractDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    OrderContractDialog(const QString& orderId, QWidget* parent = nullptr);

    QLineEdit* numberBox() const { return m_number; }
    QPlainTextEdit* remarkBox() const { return m_remark; }
    // Milestones: 0 sent, 1 received, 2 signed.
    QCheckBox* flagBox(int i) const { return m_flag[i]; }
    QCheckBox* dateSet(int i) const { return m_hasDate[i]; }
    QDateEdit* dateBox(int i) const { return m_date[i]; }
    Contract edited() const;

protected:
    bool saveRecord(QString& key) override;
    QWidget* firstField() const override;

private:
    void setDate(int i, const QString& yyyymmdd);
    QString date(int i) const;

    QString m_orderId;
    // The contract as last loaded or saved.
    Contract m_read;
    // Becomes true only after a successful load.
    bool m_found = false;
    QLineEdit* m_number;
    QPlainTextEdit* m_remark;
    QCheckBox* m_flag[3];
    QCheckBox* m_hasDate[3];
    QDateEdit* m_date[3];
};

} // namespace k7::orderlist
