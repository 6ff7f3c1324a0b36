#pragma once
#include "dialogs/ListWindow.h"
#include "ownership/data/OwnershipStore.h"

class QHBoxLayout;

namespace k7::ownership {

// The list frame of the three ownership windows: the active clients with
// company and owner, on two tabs (audited / pending, with / without owner)
// or one list, rows marked in the check box of the row header, one sort
// pair for both tabs that the next load asks the database for, the small
// filter, find, print with its log row and the log viewer. Every load
// clears the marks. A window adds its commands to commandRow() and acts on
// markedClients() through store().
class OwnershipList : public dialogs::ListWindow {
    Q_OBJECT
public:
    OwnershipList(OwnershipView view, QWidget* parent = nullptr);

    OwnershipView view() const { return m_view; }
    const ViewSpec& spec() const { return viewSpec(m_view); }
    const OwnershipStore& store() const { return m_store; }
    // Marked clients in the grid's present order.
    QList<qint64> markedClients() const { return markedKeys(); }

protected:
    // The tab's condition, then the search.
    SqlFragment extraCondition() const override;
    QString stateMask(bool hasRows) const override;
    std::optional<core::FilterFieldTable> filterFields() const override;

    // The row under the grid's commands (audit, assignment) or above the grid.
    QHBoxLayout* commandRow() const { return m_commands; }
    // Condition after the list's and the tab's, before the order (the search).
    virtual SqlFragment searchCondition() const { return {}; }
    // The window's Change right (the second, Read, character excludes it).
    bool mayChange() const { return m_store.mayChange(); }

private:
    OwnershipView m_view;
    OwnershipStore m_store;
    QHBoxLayout* m_commands = nullptr;
};

} // namespace k7::ownership
