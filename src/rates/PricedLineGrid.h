#pragma once
#include "rates/data/LineColumns.h"

#include <QColor>
#include <QHash>
#include <QWidget>
#include <functional>
#include <optional>

class QMenu;
class QAction;

namespace k7::grid {
class Grid;
}

namespace k7::rates {

// The line grid of the rate card and package editors (and of other editors
// that price lines): the columns of a LineLayout behind a row-header column,
// one or two merged header rows, an empty entry row kept last, light-blue
// lines taken from time slots, and the editing rules of priced lines:
// times within the broadcast day, numbers read whole against their
// columns (TypedNumber.h) and kept exact, discounts typed as percent or
// fraction, texts no longer than their columns,
// the length pick, the weekday pop-up, a fill handle that respects each
// target cell, row moves that keep the entry row last, the row commands
// and the row menu.
//
// Rows are body rows counted from 0 below the header rows; lines are the
// rows before the entry row. Columns are found by key.
class PricedLineGrid : public QWidget {
    Q_OBJECT
public:
    static QColor slotColor() { return QColor(192, 192, 255); }

    explicit PricedLineGrid(QWidget* parent = nullptr);
    grid::Grid* grid() const { return m_grid; }

    // --- set-up
    // Lays the grid out anew; rows and their values stay (columns by key).
    void setLineLayout(const LineLayout& layout);
    const LineLayout& lineLayout() const { return m_layout; }
    void setSwitches(const PriceSwitches& switches) { m_switches = switches; }
    const PriceSwitches& switches() const { return m_switches; }
    // The lengths the LengthChoice column offers.
    void setLengths(const std::vector<MediaLength>& lengths);
    const std::vector<MediaLength>& lengths() const { return m_lengths; }
    // The values of a Choice column's drop-down list.
    void setChoices(const QString& key, const QStringList& values);
    // Read-only: nothing can be edited, no command changes a line.
    void setReadOnly(bool on);
    bool isReadOnly() const { return m_readOnly; }
    // A rule of the window that decides before the grid's own rules:
    // a value decides, nullopt leaves it to the grid.
    void setEditRule(std::function<std::optional<bool>(int row, const QString& key)> rule) { m_rule = std::move(rule); }
    // A cell the window locks (an approved line, a closed purchase …).
    void setCellLocked(int row, const QString& key, bool locked);
    // Whether the user may edit a cell now.
    bool isCellEditable(int row, const QString& key) const;
    // The captions of the visible columns up to the frozen-through column
    // with the count of columns each freezes.
    QList<QPair<QString, int>> frozenChoices() const;
    void setFrozenColumns(int count);

    // --- lines
    int rowCount() const;
    int entryRow() const { return rowCount() - 1; }
    int lineCount() const { return rowCount() - 1; }
    bool isSlotLine(int row) const;
    QVariant value(int row, const QString& key) const;
    QString text(int row, const QString& key) const;  // as shown
    double number(int row, const QString& key) const;  // 0 when empty or not a number
    // An amount or discount exactly as the cell holds it; 0 when empty.
    Money amount(int row, const QString& key) const;
    // Writes a cell as a user would: the changed mark and the entry row follow.
    void setCell(int row, const QString& key, const QVariant& value);
    // Writes without any rule (loads).
    void putCell(int row, const QString& key, const QVariant& value);
    void setLineCount(int lines);  // lines + the entry row, for loads
    void markSlotLine(int row, bool slot);
    // Where imported lines go: the current line, else the entry row.
    int insertionRow() const;
    void insertLine(int at);
    void removeLine(int row);
    // A row is empty when no cell of it holds text.
    bool isRowEmpty(int row) const;

    // Changes made meanwhile leave the changed mark and the entry row alone.
    class Loading {
    public:
        explicit Loading(PricedLineGrid& g) : m_g(g) { ++m_g.m_loading; }
        ~Loading() { --m_g.m_loading; }
        Loading(const Loading&) = delete;
        Loading& operator=(const Loading&) = delete;

    private:
        PricedLineGrid& m_g;
    };
    bool isLoading() const { return m_loading > 0; }

    // --- row commands (buttons and the row menu)
    void insertRowCommand();
    void copyRowCommand();
    void pasteRowCommand();
    void deleteRowCommand();
    bool hasCopiedRow() const { return m_copied; }
    // Client prices that are 0 take the media price of their pair; returns
    // the cells written.
    int copyMediaPrices();
    QMenu* rowMenu() const { return m_menu; }
    QAction* action(const QString& name) const;  // mnuInsertRow, mnuCopyRow, mnuPasteRow, mnuDeleteRow

signals:
    void changed();                                   // any line cell changed, not while loading
    void cellEdited(int row, const QString& key);     // after the grid's rules ran on a user edit
    void lookupRequested(int row, const QString& key);  // the "..." of a look-up cell
    void copiedRowChanged(bool copied);
    void gridFocused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString title() const;
    const LineColumn* columnOf(int c) const;
    void userEdited(int row, int c);
    void cellChangedRules(int row, int c);
    bool fill(int c, int sourceRow, int first, int last);
    void rowMoved(int from, int to);
    void reopenEditor(int row, int c, const QString& text);
    bool lockedBySwitch(const LineColumn& column) const;

    grid::Grid* m_grid;
    LineLayout m_layout;
    PriceSwitches m_switches;
    std::vector<MediaLength> m_lengths;
    QHash<QString, QString> m_choices;
    std::function<std::optional<bool>(int, const QString&)> m_rule;
    QMenu* m_menu;
    bool m_readOnly = false;
    int m_loading = 0;
    bool m_copied = false;
    // The cell whose edit began last and its value then.
    int m_editRow = -1, m_editCol = -1;
    QVariant m_editValue;
};

} // namespace k7::rates
