#pragma once
// What a screen reader sees of a grid: a table of the columns and rows the
// user sees (hidden ones left out), its header cells, then the widgets that
// stand on the cells (the open cell editor, a cell's button). The grid and
// each cell offer the row menu as the ShowMenu action.
#include <QAccessibleWidget>
#include <QHash>
#include <QList>

class QModelIndex;

namespace k7::grid {

class Grid;
class GridView;

// Makes every grid answer through GridAccessible; called by each grid, runs once.
void installGridAccessibility();

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridAccessible(GridView* view);
    ~GridAccessible() override;

    bool isValid() const override;
    QAccessible::Role role() const override { return QAccessible::Table; }
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;
    // A grid with a row menu offers it as the ShowMenu action (at the current cell).
    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString& name) const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    // Positions as the reader counts them: shown rows and shown columns.
    Grid* grid() const;
    QList<int> shownColumns() const;  // model columns, left to right
    int modelRow(int shownRow) const;
    int shownRow(int modelRow) const;   // -1 when hidden
    int shownColumn(int modelColumn) const;
    int childIndex(const QModelIndex& index) const;  // -1 when hidden
    QAccessibleInterface* headerCell(int shownColumn) const;
    bool hasHeader() const;

private:
    QAccessibleInterface* cell(const QModelIndex& index) const;
    // The cell editor and any button standing on the cells.
    QList<QWidget*> cellWidgets() const;
    void refreshRows() const;
    void clearCache();

    GridView* m_view;
    mutable QHash<quint64, QAccessible::Id> m_cells;  // model row << 32 | column
    mutable QHash<int, QAccessible::Id> m_headers;    // model column
    mutable QList<int> m_rows;                        // shown model rows when some are hidden
    mutable bool m_allRows = true;
    mutable int m_rowStamp = -1;
};

} // namespace k7::grid
