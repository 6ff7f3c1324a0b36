#pragma once
#include "clients/ChanceStore.h"
#include "platform/widgets/RecordBinding.h"
#include "platform/widgets/RecordDialog.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace k7::grid {
class DateCellEditor;
}

namespace k7::clients {

// The record dialog of an opportunity or a quote: its amount box shows
// "#,##0.000" on pale yellow, "###0.000" while it has the focus, and drops
// the keys that would not leave a number.
class AmountRecordDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    using ui::RecordDialog::RecordDialog;

protected:
    // A new amount box (15 characters, right-aligned) named by its label.
    QLineEdit* makeAmountBox(QWidget* page, QLabel* label);
    // Shows a stored amount.
    void showAmountValue(double value);
    // The number the box holds.
    double amountValue() const;
    // A record that could not be loaded: "数据已被删除,请重新查询!" after the
    // reason of a failed read.
    void tellMissing(const StoreError& error);
    // A failed log row is told; the save stands.
    void tellLog(const Status& logged);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_amountBox = nullptr;
};

// "销售机会 ": one sales opportunity of a client. A new one takes the
// client's key in the request's hint; an existing one is opened by its ID.
class ChanceDialog : public AmountRecordDialog {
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

private:
    void fillLists();
    void load();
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

// "销售报价": one quote of a sales opportunity. A new one belongs to
// `chance` (the request's hint is the opportunity's client); an existing
// one is opened by its ID and keeps its opportunity.
class QuoteDialog : public AmountRecordDialog {
    Q_OBJECT
public:
    QuoteDialog(const RecordRequest& request, qint64 chance, QWidget* parent = nullptr);

    QLineEdit* subjectBox() const { return m_subject; }
    grid::DateCellEditor* dateBox() const { return m_date; }
    QLineEdit* amountBox() const { return m_amount; }
    QPlainTextEdit* remarkBox() const { return m_remark; }
    QTabWidget* tabs() const { return m_tabs; }

protected:
    bool saveRecord(QString& savedKey) override;
    void clearForNext() override;
    QWidget* firstField() const override;

private:
    void load();
    Quote fromFields() const;

    QuoteStore m_store;
    qint64 m_chance = 0, m_client = 0;
    QTabWidget* m_tabs;
    QLineEdit* m_subject;
    grid::DateCellEditor* m_date;
    QLineEdit* m_amount;
    QPlainTextEdit* m_remark;
    std::optional<ui::RecordBinding<Quote>> m_fields;
};

} // namespace k7::clients
