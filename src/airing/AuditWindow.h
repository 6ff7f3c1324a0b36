#pragma once
// frm0506: the orders at the resource-audit steps of the workflow, and on
// the tab "排期明细" the current order's own slot lines with the booked
// length per date. Ticked lines are marked audited or unmarked; each line
// opens into its slot's audited load per date (red where it exceeds the
// capacity with its extension), which opens into the audited lines behind it.
#include "airing/OrderTabWindow.h"
#include "airing/data/AuditStore.h"

class QComboBox;
class QPushButton;

namespace k7::core {
class WindowRegistry;
}

namespace k7::airing {

class AuditWindow : public OrderTabWindow {
    Q_OBJECT
public:
    explicit AuditWindow(QWidget* parent = nullptr);

    QComboBox* kindBox() const { return m_kind; }
    QPushButton* selectAllButton() const { return m_selectAll; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* auditButton() const { return m_audit; }
    QPushButton* unauditButton() const { return m_unaudit; }

    // Ticks every line row (true) or none.
    void tickAll(bool on);
    // Writes `flag` on the ticked lines in one transaction; on success their
    // audit cells follow and the message says so, on failure nothing changes.
    void markTicked(int flag);

protected:
    SqlFragment listCondition() const override;
    void tabShown(int index) override;
    void loadDetail(int row) override;

private:
    AuditStore store() const;
    void rebuildDateColumns(const QString& from, const QString& to);
    void onDetailChildren(int row);
    void readCapacity(int row);
    void readCompetitors(int row);

    QComboBox* m_kind;
    QPushButton* m_selectAll;
    QPushButton* m_clear;
    QPushButton* m_audit;
    QPushButton* m_unaudit;
    QString m_detailOrder;  // the order whose lines the detail shows
    bool m_loading = true;
};

// Registers frm0506.
void registerAuditWindows(core::WindowRegistry& registry);

} // namespace k7::airing
