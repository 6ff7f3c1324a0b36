#pragma once
// The purchase order editor (frmPurchase): one purchase order of one
// vendor and month, its own fields, payable plan, lines with their media
// prices and spots.
#include "core/ChildWindow.h"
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

class PurchaseEditor : public core::ChildWindow {
    Q_OBJECT
public:
    PurchaseEditor(const QString& purchaseId, int mode, QWidget* parent = nullptr);

    // The one save: true when committed.
    bool save();
    bool isChanged() const { return m_changed; }
    bool isFormReadOnly() const { return m_readOnly; }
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
    void runCommand(core::ToolbarKey key) override;
    bool canClose() override;
    void closed() override;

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
    PurchaseEdit collect() const;
    PurchaseStore store() const;
    void markChanged();

    QString m_purchaseId;
    int m_mode = 0;
    std::optional<PurchaseRecord> m_record;
    bool m_readOnly = true;
    bool m_loading = true;
    bool m_changed = false, m_linesChanged = false, m_paymentsChanged = false;
    QTabWidget* m_tabs = nullptr;
    QHash<int, QLineEdit*> m_fields;
    QHash<int, grid::DateCellEditor*> m_dates;
    QHash<int, QCheckBox*> m_flags;
    grid::Grid* m_material = nullptr;
    grid::Grid* m_payment = nullptr;
    grid::Grid* m_lines = nullptr;
    schedule::SpotGrid* m_spots = nullptr;
    QPushButton* m_addPayment = nullptr;
    QPushButton* m_deletePayment = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace k7::purchase
