#pragma once
#include "clients/data/ChanceStore.h"
#include "platform/widgets/RecordBinding.h"
#include "platform/widgets/RecordDialog.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QGridLayout;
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

    QLineEdit* subjectBox() const { return m_subjectBox; }
    QTabWidget* tabs() const { return m_tabs; }

protected:
    // A new amount box (15 characters, right-aligned) named by its label.
    QLineEdit* makeAmountBox(QWidget* page, QLabel* label);
    // Shows a stored amount.
    void showAmountValue(const Money& value);
    // The amount box read whole, empty is 0; still showing the loaded
    // record's amount, that amount as it is.
    Result<Money> amountValue() const;
    // A record that could not be loaded: "数据已被删除,请重新查询!" after the
    // reason of a failed read.
    void tellMissing(const StoreError& error);
    // A failed log row is told; the save stands.
    void tellLog(const Status& logged);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The one tab page "常规" with the subject box on its first row;
    // finishPage() sets the tabs above the record buttons.
    QGridLayout* startPage();
    void finishPage();
    QWidget* page() const { return m_page; }
    // "预计日期:" at the start of a row; an optional date has a tick box.
    grid::DateCellEditor* makeDateBox(QGridLayout* grid, int row, bool optional);

    // The request's record into the bound fields and the amount box, the
    // subject then fixed; nothing after telling why it could not be read.
    template <class Record, class Store>
    std::optional<Record> loadRecord(const Store& store, ui::RecordBinding<Record>& fields);
    // Saves on the first page: what the store gives back, nothing after
    // showing why it was refused.
    template <class Record, class Store>
    std::optional<qint64> saveOnFirstPage(const Store& store, const Record& record);

private:
    static constexpr int kAmountDecimals = 3;
    QLineEdit* m_amountBox = nullptr;
    std::optional<StoredNumber> m_storedAmount;  // the loaded record's amount; none for a new one
    QTabWidget* m_tabs = nullptr;
    QWidget* m_page = nullptr;
    QLineEdit* m_subjectBox = nullptr;
};

// "销售机会 ": one sales opportunity of a client. A new one takes the
// client's key in the request's hint; an existing one is opened by its ID.
class ChanceDialog : public AmountRecordDialog {
    Q_OBJECT
public:
    explicit ChanceDialog(const RecordRequest& request, QWidget* parent = nullptr);

    QComboBox* levelList() const { return m_level; }
    QComboBox* statusList() const { return m_status; }
    grid::DateCellEditor* dateBox() const { return m_date; }
    QLineEdit* amountBox() const { return m_amount; }
    QCheckBox* doneBox() const { return m_done; }
    QPlainTextEdit* infoBox() const { return m_info; }
    QPlainTextEdit* remarkBox() const { return m_remark; }

protected:
    bool saveRecord(QString& savedKey) override;
    void clearForNext() override;
    QWidget* firstField() const override;

private:
    void fillLists();
    void load();
    Result<Chance> fromFields() const;

    ChanceStore m_store;
    qint64 m_client = 0;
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

    grid::DateCellEditor* dateBox() const { return m_date; }
    QLineEdit* amountBox() const { return m_amount; }
    QPlainTextEdit* remarkBox() const { return m_remark; }

protected:
    bool saveRecord(QString& savedKey) override;
    void clearForNext() override;
    QWidget* firstField() const override;

private:
    void load();
    Result<Quote> fromFields() const;

    QuoteStore m_store;
    qint64 m_chance = 0, m_client = 0;
    grid::DateCellEditor* m_date;
    QLineEdit* m_amount;
    QPlainTextEdit* m_remark;
    std::optional<ui::RecordBinding<Quote>> m_fields;
};

} // namespace k7::clients
