#pragma once
#include "clients/ChanceStore.h"
#include "platform/widgets/RecordBinding.h"
#include "platform/widgets/RecordDialog.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace k7::grid {
class DateCellEditor;
}

namespace k7::clients {

// "销售机会 ": one sales opportunity of a client. A new one takes the
// client's key in the request's hint; an existing one is opened by its ID.
class ChanceDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    explicit ChanceDialog(const RecordRequest& request, QWidget* parent = nullptr);

    QLineEdit* subjectBox() const { return m_subject; }
    QComboBox* levelList() const { return m_level; }
    QComboBox* statusList() const { return m_status; }
    grid::DateCellEditor* dateBox() const { return m_date; }
    QLineEdit* amountBox() const { return m_amount; }
    QCheckBox* doneBox() const { return m_done; }
    QPlainTextEdit* infoBox() const { return m_info; }
    QPlainTextEdit* remarkBox() const { return m_remark; }
    QTabWidget* tabs() const { return m_tabs; }

protected:
    bool saveRecord(QString& savedKey) override;
    void clearForNext() override;
    QWidget* firstField() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillLists();
    void load();
    // The amount as shown without the focus ("#,##0.000") or with it ("###0.000").
    void showAmount(bool focused);
    Chance fromFields() const;

    ChanceStore m_store;
    qint64 m_client = 0;
    QTabWidget* m_tabs;
    QLineEdit* m_subject;
    QComboBox* m_level;
    QComboBox* m_status;
    grid::DateCellEditor* m_date;
    QLineEdit* m_amount;
    QCheckBox* m_done;
    QPlainTextEdit* m_info;
    QPlainTextEdit* m_remark;
    std::optional<ui::RecordBinding<Chance>> m_fields;
};

// The opportunity dialog as the client workspace and the opportunity list
// open it: New with the client's key as hint, Open with the opportunity's ID.
RecordResult openChanceDialog(QWidget* parent, const RecordRequest& request);

} // namespace k7::clients
