#pragma once
// The purchase order editor (frmPurchase): one purchase order of one
// vendor and month, its own fields, payable plan, lines with their media
// prices and spots.
#include "core/DocumentWindow.h"
#include "purchase/data/PurchaseStore.h"

#include <QHash>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace k7::grid {
class Grid;
class DateCellEditor;
} // namespace k7::grid

namespace k7::schedule {
class SpotGrid;
}

namespace k7::purchase {

class PurchaseEditor : public core::DocumentWindow {
    Q_OBJECT
public:
    PurchaseEditor(const QString& purchaseId, int mode, QWidget* parent = nullptr);

    // The one save: true when committed.
    bool save() { return saveDocument(); }
    bool isFormReadOnly() const { return isDocumentReadOnly(); }
    const std::optional<PurchaseRecord>& record() const { return m_record; }

    QLineEdit* field(int index) const { return m_fields.value(index); }
    grid::DateCellEditor* date(int index) const { return m_dates.value(index); }
    QCheckBox* flag(int index) const { return m_flags.value(index); }
    grid::Grid* paymentGrid() const { return m_payment; }
    grid::Grid* lineGrid() const { return m_lines; }
    schedule::SpotGrid* spotGrid() const { return m_spots; }
    void addPayment();
    void deletePayment();

protected:
    bool writeDocument() override;
    void documentCommand(core::ToolbarKey key) override;

private:
    void build();
    void load();
    void fillLines();
    void fillSpots();
    void initLineColumns();
    void applyPriceSwitches();
    void lineEdited(int row, int column);
    void showTotals(const PurchaseFigures& f);
    void recomputeNet();
    // The typed discount read whole: false after telling why it does not read.
    bool checkDiscount();
    // The total boxes (17 合同金额, 18 折让金额, 19 订单总金额): without
    // media prices they stay empty and their amounts are kept beside them.
    void setAmount(int field, const Money& value);
    Money amount(int field) const;
    PurchaseEdit collect() const;
    // A payment row's audit mark: unread when the stored one could not be read.
    Held<int> auditMark(int row) const;
    PurchaseStore store() const;

    QString m_purchaseId;
    std::optional<PurchaseRecord> m_record;
    QTabWidget* m_tabs = nullptr;
    QHash<int, QLineEdit*> m_fields;
    bool m_amountsHidden = false;
    QHash<int, Money> m_amounts;
    // The discount as loaded: while its box still shows it, it is handed on
    // as stored, whatever today's range (an unread one too).
    std::optional<StoredNumber> m_storedDiscount;
    QHash<int, grid::DateCellEditor*> m_dates;
    QHash<int, QCheckBox*> m_flags;
    // The dates of the three marks (2 to 4) as the save writes them.
    QHash<int, QString> m_markDates;
    grid::Grid* m_material = nullptr;
    grid::Grid* m_payment = nullptr;
    grid::Grid* m_lines = nullptr;
    schedule::SpotGrid* m_spots = nullptr;
    QPushButton* m_addPayment = nullptr;
    QPushButton* m_deletePayment = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace k7::purchase
