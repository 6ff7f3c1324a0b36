#pragma once
#include "dialogs/ListWindow.h"
#include "ownership/data/OwnershipStore.h"

#include <functional>

class QHBoxLayout;
class QTabBar;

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
    // The tab bar; nullptr in the conflict query.
    QTabBar* tabs() const { return m_tabs; }
    int currentTab() const;
    void setCurrentTab(int tab);

    // Marks: the row-header check box of a data row.
    bool isMarked(int row) const;
    void toggleMark(int row);
    // Marked clients in the grid's present order.
    QList<qint64> markedClients() const;
    std::vector<MarkedClient> markedWithOwners() const;

protected:
    SqlFragment listQuery() const override;
    QString stateMask(bool hasRows) const override;
    std::optional<core::FilterFieldTable> filterFields() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // The row under the grid's commands (audit, assignment) or above the grid.
    QHBoxLayout* commandRow() const { return m_commands; }
    // Condition after the list's and the tab's, before the order (the search).
    virtual SqlFragment searchCondition() const { return {}; }
    // A tab was chosen: the window sets its buttons; the list is read next.
    virtual void tabChanged() {}
    // The window's Change right (the second, Read, character excludes it).
    bool mayChange() const { return m_store.mayChange(); }
    // Asks the window's question; false on No.
    bool confirm(const QString& question);
    // Shows a store's failure of a command under the caption.
    void reportFailure(const StoreError& error);
    // After a command: the list read again, then "修改保存成功!".
    void reloadAfterChange();
    // A command on the marked clients: `noneMarked` when there are none,
    // else the question, then `write` under the hourglass, then its failure
    // or the reload.
    void runOnMarked(const QString& noneMarked, const QString& question,
                     const std::function<Status(const QList<qint64>&)>& write);

private:
    void watchViews();

    OwnershipView m_view;
    OwnershipStore m_store;
    QTabBar* m_tabs = nullptr;
    QHBoxLayout* m_commands = nullptr;
};

} // namespace k7::ownership
