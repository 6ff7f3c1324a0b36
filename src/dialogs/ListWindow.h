#pragma once
#include "core/ChildWindow.h"
#include "core/FilterFields.h"
#include "platform/database/SqlFragment.h"
#include "platform/grid/GridModel.h"
#include "platform/store/Store.h"

#include <QHash>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QTabBar;

namespace k7::grid {
class Grid;
}

namespace k7::dialogs {

class Filter;
class ListFeed;

// Base of the hand-written list windows: one grid of records inside the
// main window, filled from the window's query, with the shared commands.
//
// A window declares in its constructor: its columns, its query (the select,
// the initial condition "Where … " and the ORDER BY expression of each
// sortable column key), its program ID, the key column, the filter fields;
// then calls load(). The base owns the toolbar state, the keys, the grid's
// popup menu, header sort, filter, find, refresh, print with its log row,
// the log viewer and Ctrl+C; the window overrides New, Open and Delete.
class ListWindow : public core::ChildWindow {
    Q_OBJECT
public:
    explicit ListWindow(QWidget* parent = nullptr);
    ~ListWindow() override;

    grid::Grid* grid() const { return m_grid; }
    ListFeed* feed() const { return m_feed; }
    const QString& programId() const { return m_programId; }
    QString caption() const { return windowTitle(); }
    // The condition in force ("Where … " with its bound values) and the order.
    const SqlFragment& condition() const { return m_condition; }
    const QString& orderKey() const { return m_orderKey; }
    bool orderDescending() const { return m_descending; }
    // Select + condition + extraCondition() + " Order By " + expression + direction.
    virtual SqlFragment listQuery() const;
    // What a window adds after the condition in force (a tab, a search).
    virtual SqlFragment extraCondition() const { return {}; }

    // The commands; each runs as the toolbar, a key or the popup menu asks.
    void refresh();
    void filter();
    void find();
    void print();
    void showLog();
    void autoSize();
    void copyToClipboard();
    // The popup menu with its items enabled from the toolbar state.
    QMenu* gridMenu();

    // The current row is a data row (not a subtotal or total row).
    bool dataRowCurrent() const;
    // The current row's key cell; empty without a current row.
    QString currentKey() const;
    // The key Ctrl+L gives the log viewer with the program: the one the
    // window's records are logged under (by default the current row's key
    // cell); empty for a window whose rows are logged without a key, so
    // that the viewer lists all of the program's rows.
    virtual QString logKey() const { return currentKey(); }

    // Ticks (setRowMarks): the check box of column 0 of a data row; a left
    // press in it or Space ticks or unticks the row, every load clears them.
    bool isMarked(int row) const;
    void toggleMark(int row);
    // The key column's numbers of the ticked rows in the grid's present order.
    QList<qint64> markedKeys() const;

    // The tab bar above the grid (addTabBar); nullptr in a list without.
    QTabBar* tabs() const { return m_tabs; }
    int currentTab() const;
    void setCurrentTab(int tab);

protected:
    enum class RightsFrom { MenuCommand, Program };

    // --- declaration (constructor of the derived window)
    void setProgramId(const QString& id, RightsFrom rights = RightsFrom::MenuCommand);
    // The title of the exported list; the caption when unset.
    void setPrintTitle(const QString& title) { m_printTitle = title; }
    // Column 0 (the row-header column, 345 twips) is added in front.
    void setListColumns(std::vector<grid::Column> columns);
    // `select` is the query without its condition ("Select * From t");
    // `condition` starts with "Where " (or is empty) and ends in a blank.
    void setQuery(const SqlFragment& select, const SqlFragment& condition);
    // ORDER BY expression by column key; a column without one sorts only
    // the rows already read. The expressions are the program's own text.
    void setOrderBy(const QHash<QString, QString>& expressionOfKey);
    void setOrder(const QString& key, bool descending = false);
    void setKeyColumn(const QString& key) { m_keyColumn = key; }
    // Fields and title of the filter dialog (made on the first Filter).
    void setFilterFields(std::optional<core::FilterFieldTable> fields, const QString& title);
    // The description of the log row that Print writes (empty by default).
    void setPrintLogText(const QString& description) { m_printLogText = description; }
    void setCondition(const SqlFragment& c) { m_condition = c; }
    // Columns whose width is a share of the grid's width, set again on every
    // resize of the window (not while it is minimized).
    void setColumnShares(const QList<std::pair<QString, double>>& shares);
    // The sub-window in the main window is maximized when first shown.
    void setOpensMaximized(bool on) { m_opensMaximized = on; }
    // A failed read keeps the rows shown (default) or cuts the grid back.
    void setClearOnFailedRead(bool on) { m_clearOnFailure = on; }
    // Column 0 carries the ticks of the rows.
    void setRowMarks(bool on);
    // Tabs over the one grid: choosing one runs tabChanged(), then reads
    // the list again, so nothing is kept per tab.
    QTabBar* addTabBar(const QStringList& captions);
    virtual void tabChanged() {}
    // The load step: rights, then an empty list in display mode 1 (Filter
    // and Refresh only) or the first refresh.
    void load();
    // The load step of a window that reads nothing before its first
    // conditions: rights, then its own empty state, whatever the display mode.
    void openEmpty();

    // --- what a window may change
    virtual void newRecord() {}
    virtual void openRecord() {}
    virtual void deleteRecord() {}
    // The toolbar mask after a refresh; by default Open, Find, Print and
    // read-only follow the rows, Filter and Refresh always.
    virtual QString stateMask(bool hasRows) const;
    // The mask a read of the list ends with: stateMask() unless the window's
    // list read sets a state of its own over what the detail set.
    virtual QString listReadMask(bool hasRows) const { return stateMask(hasRows); }
    // Fills the grid; false when the read failed (reported). By default the
    // query is streamed into the grid through feed().
    virtual bool fillRows();
    // The filter dialog's fields, asked on the first Filter.
    virtual std::optional<core::FilterFieldTable> filterFields() const { return m_filterFields; }
    // A confirmed filter has set the condition; the load follows.
    virtual void filterConfirmed() {}
    // After the user sorted by a header click: the order is kept; when not
    // every row was read the rows are read again in that order afterwards.
    virtual void sortedByUser(int column, Qt::SortOrder order);
    // The popup's item for Open is enabled by Edit or by read-only.
    void runCommand(core::ToolbarKey key) override;
    void closed() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void applyState(bool hasRows);
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Lays the shared columns out to the grid's width.
    void layoutColumns();

    // --- commands on the ticked rows
    // Asks the window's question under its caption; false on No.
    bool confirm(const QString& question);
    // Shows a store's failure of a command under the caption.
    void reportFailure(const StoreError& error);
    // After a command: the list read again, then "修改保存成功!".
    void reloadAfterChange();
    // `noneMarked` when no row is ticked, else the question, then `write`
    // with the ticked keys under the hourglass, then its failure or the reload.
    void runOnMarked(const QString& noneMarked, const QString& question,
                     const std::function<Status(const QList<qint64>&)>& write);

private:
    void onSorted(int column, Qt::SortOrder order);
    // The rights of the menu command or of the program, then the state of `mask`.
    void takeRights(const QString& mask);
    // Every view of the grid (the frozen one too) reports its presses.
    void watchViews();

    grid::Grid* m_grid;
    ListFeed* m_feed;
    QMenu* m_menu = nullptr;
    QString m_programId;
    QString m_printTitle;
    RightsFrom m_rightsFrom = RightsFrom::MenuCommand;
    SqlFragment m_select;
    SqlFragment m_condition;
    QHash<QString, QString> m_orderBy;
    QString m_orderKey;
    bool m_descending = false;
    QString m_keyColumn;
    std::optional<core::FilterFieldTable> m_filterFields;
    QString m_filterTitle;
    QString m_printLogText;
    std::unique_ptr<Filter> m_filter;
    QList<std::pair<QString, double>> m_shares;
    bool m_clearOnFailure = false;
    bool m_opensMaximized = false;
    bool m_shown = false;
    bool m_resorting = false;
    bool m_marks = false;
    QTabBar* m_tabs = nullptr;
};

} // namespace k7::dialogs
