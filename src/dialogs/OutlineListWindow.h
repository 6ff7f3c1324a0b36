#pragma once
#include "dialogs/ListWindow.h"

#include <vector>

namespace k7::dialogs {

// Base of the query windows whose list grid holds outline rows (a parent row
// whose children are read when it is first expanded) and, beside the list,
// a detail that follows the current row. It stands on ListWindow and adds:
//
// - the window's own key table: which keys act in this window and under
//   which position of the toolbar state. Exactly Ctrl (neither Shift nor
//   Alt) looks in the Ctrl table, every other shift state in the plain one,
//   so Shift+F5 refreshes and Ctrl+F5 does nothing. Keys not in the table
//   do nothing, Del included, unless the window adds them;
// - outline nodes with lazy children: addNode() puts a placeholder child
//   under the row, the first expansion swaps it for readChildren(), later
//   expansions read nothing; collapseToLevel() folds the outline;
// - the detail: any change of the current row (mouse or keyboard) and every
//   list read mark it stale; it is reloaded at once while detailShown();
// - the log key column: Ctrl+L opens the log of the current data row's key.
class OutlineListWindow : public ListWindow {
    Q_OBJECT
public:
    enum class KeyTable { Plain, Ctrl };
    enum class KeyAction { Close, Command };
    struct KeyBinding {
        int key = 0;
        KeyTable table = KeyTable::Plain;
        // The state positions (1..12) of which one must be "1"; none: always.
        std::vector<int> positions;
        KeyAction action = KeyAction::Command;
        core::ToolbarKey command = core::ToolbarKey::Refresh;
    };

    explicit OutlineListWindow(QWidget* parent = nullptr);

    // The binding that a key with these modifiers selects; nullptr for none.
    const KeyBinding* binding(int key, Qt::KeyboardModifiers modifiers) const;
    const std::vector<KeyBinding>& keyTable() const { return m_keys; }

    // --- outline
    // Makes `row` a node of `level` whose children are read on its first
    // expansion; a placeholder child stands under it until then.
    void addNode(int row, int level);
    bool isPlaceholder(int row) const;
    // The node's children have been read (or it was never lazy).
    bool nodeRead(int row) const;
    // Nodes above `level` are expanded (read when they were not), nodes at
    // `level` and deeper are collapsed.
    void collapseToLevel(int level);

    // --- detail
    bool detailStale() const { return m_detailStale; }
    void markDetailStale() { m_detailStale = true; }
    // Loads the detail of the current row when it is stale.
    void reloadDetail();

    // The column whose text of the current data row keys the log viewer.
    void setLogKeyColumn(const QString& key) { m_logKey = key; }
    const QString& logKeyColumn() const { return m_logKey; }
    // The key the log viewer gets now: empty without a current data row.
    QString logKey() const override;

protected:
    // The window's keys beyond the shared ones (Del, Ctrl+N, Ctrl+O, Ctrl+S).
    void addKey(const KeyBinding& binding);

    // Inserts the children of the node at `row` directly below it (the
    // placeholder is already gone) and returns how many rows it inserted.
    virtual int readChildren(int row) { Q_UNUSED(row); return 0; }
    // Whether the detail is on view (a tab window: its detail tab is shown).
    virtual bool detailShown() const { return true; }
    // Fills the detail from `row` (-1: no current row).
    virtual void loadDetail(int row) { Q_UNUSED(row); }
    // The save of a window that has one (Ctrl+S where the table holds it).
    virtual void save() {}
    // The list query: ListWindow's by default; the frame marks the detail
    // stale around it.
    virtual bool readList() { return ListWindow::fillRows(); }

    bool fillRows() final;
    void runCommand(core::ToolbarKey key) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onChildrenNeeded(int row);
    void onCurrentCell(int row);

    std::vector<KeyBinding> m_keys;
    QString m_logKey;
    bool m_detailStale = true;
    int m_lastRow = -1;
    bool m_reading = false;
};

} // namespace k7::dialogs
