#pragma once
#include "dialogs/PickerDialog.h"
#include "orderlist/data/OrderExtras.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace k7::grid {
class Grid;
}

namespace k7::orderlist {

// frmOrderGroup "排期组设置": a schedule group made from one order, or an
// existing group: its period and member orders. Every save rebuilds the
// copies of the members in monitored markets.
class OrderGroupDialog : public dialogs::PickerDialog {
    Q_OBJECT
public:
    // `existing`: `key` is a group number; else the seed order's number.
    OrderGroupDialog(bool existing, const QString& key, QWidget* parent = nullptr);

    bool saved() const { return m_saved; }
    grid::Grid* members() const { return m_grid; }
    QLineEdit* groupBox() const { return m_id; }
    QDateEdit* startBox() const { return m_start; }
    QDateEdit* endBox() const { return m_end; }

    // The orders picked to join (a seam: tests answer without the picker).
    static std::function<QStringList(QWidget*, const SqlFragment&)>& pickOrders();

    void addOrders();
    void removeOrders();
    // Checks and saves; true when the dialog may close.
    bool save();

private:
    ScheduleGroup current() const;
    void appendMember(const GroupMember& m);
    ScheduleGroupStore store() const;

    bool m_existing;
    bool m_changed = false;
    bool m_loading = true;
    bool m_saved = false;
    ScheduleGroup m_group;
    QLineEdit* m_id;
    QDateEdit* m_start;
    QDateEdit* m_end;
    QComboBox* m_type;
    QLineEdit* m_client;
    QLineEdit* m_product;
    grid::Grid* m_grid;
};

} // namespace k7::orderlist
