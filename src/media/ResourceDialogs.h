#pragma once
#include "media/data/ExtensionStore.h"
#include "media/data/MaintenanceStore.h"
#include "platform/widgets/RecordDialog.h"

#include <QObject>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace k7::media {

// The slot code box of a record dialog with its "..." pick list and the
// slot's name beside it. A typed code is looked up among active slots when
// the box is left; a code that names none is refused unless the user is
// on the way to Cancel.
class SlotCodeField : public QObject {
    Q_OBJECT
public:
    SlotCodeField(ui::RecordDialog* dialog, QWidget* page, QGridLayout* form, int row, const QString& caption);

    QLineEdit* code() const { return m_code; }
    QLineEdit* name() const { return m_name; }
    QPushButton* helpButton() const { return m_help; }
    // A slot as loaded or chosen; `resolved` takes the code as looked up.
    void setSlot(const QString& code, const QString& name, bool resolved);
    void clear();
    // The look-up of leaving the box.
    void codeLeft();
    // The pick list of active slots within the user's scopes.
    void pick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::RecordDialog* m_dialog;
    QLineEdit* m_code;
    QPushButton* m_help;
    QLineEdit* m_name;
    QString m_resolved;
};

// frmTimeAdd "扩版资源管理": one extension of a slot on one date.
class ExtensionDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    explicit ExtensionDialog(const RecordRequest& request, QWidget* parent = nullptr);

    SlotCodeField* slotField() const { return m_slot; }
    QDateEdit* dateEdit() const { return m_date; }
    QLineEdit* lengthBox() const { return m_length; }

protected:
    bool saveRecord(QString& savedKey) override;
    void clearForNext() override;
    QWidget* firstField() const override;

private:
    void LoadTimeAdd();

    ExtensionStore m_store;
    qint64 m_readSlot = 0;  // the slot the stored record was read with
    SlotCodeField* m_slot;
    QDateEdit* m_date;
    QLineEdit* m_length;
};

// frmTimeMaintenance: one period in which a slot or page is out of
// service; `timeSlots` false presents it as a page.
class MaintenanceDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    MaintenanceDialog(const RecordRequest& request, bool timeSlots, QWidget* parent = nullptr);

    SlotCodeField* slotField() const { return m_slot; }
    QDateEdit* dateEdit(int i) const { return m_dates[i]; }
    QComboBox* reasonBox() const { return m_reason; }
    QPlainTextEdit* remarkBox() const { return m_remark; }
    // Leaving date picker 0 (start) or 1 (end): a period that ends before
    // it starts is refused and the picker goes back to its last date.
    void dateLeft(int index);

protected:
    bool saveRecord(QString& savedKey) override;
    void clearForNext() override;
    QWidget* firstField() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadTimeMaintenance();

    MaintenanceStore m_store;
    qint64 m_readSlot = 0;  // the slot the stored period was read with
    SlotCodeField* m_slot;
    QDateEdit* m_dates[2];
    QDate m_accepted[2];
    QComboBox* m_reason;
    QPlainTextEdit* m_remark;
};

} // namespace k7::media
