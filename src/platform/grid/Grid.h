#pragma once
#include "platform/grid/GridModel.h"

#include <QWidget>
#include <functional>

class QHeaderView;
class QKeyEvent;
class QMenu;
class QTableView;

namespace k7::grid {

class GridView;
class GridHeader;
class GridDelegate;

// Widths are kept in pixels; layouts written in twips convert here. The
// layouts were drawn for a small font (a 12-pixel em, digits 6 pixels wide:
// 15 twips a pixel); the program writes with a wider one, so the pixels are
// scaled by how much wider the application's font writes digits and Chinese
// characters, and a column keeps room for as many characters as it was given.
double twipScale();               // measured once per application font
int twips(int t);                 // twips of the layout -> pixels on screen
int pixelsToTwips(int px);        // the other way: widths saved or exported as twips

// The keys that open a row menu from the keyboard: the Menu key and Shift+F10.
bool isMenuKey(const QKeyEvent* event);

// A rectangle of cells: rows are body rows, columns are model columns.
struct CellRange {
    int top = -1, left = -1, bottom = -1, right = -1;
    bool isValid() const { return top >= 0 && left >= 0 && bottom >= top && right >= left; }
    bool operator==(const CellRange&) const = default;
};

// A merged block of header cells: header rows firstRow..lastRow, columns
// (model indices) in display order.
struct HeaderSpan {
    int firstRow = 0, lastRow = 0;
    QList<int> columns;
};

// The grid of every list, editor and report window. Rows are body rows
// counted from 0 below the header rows; columns are found by key.
// A screen reader names it by its accessibleName(), else by the title of
// the window it stands in; hidden columns and rows are not read out.
class Grid : public QWidget {
    Q_OBJECT
public:
    enum class Selection { Cells, Rows, SingleRow };
    enum class SortMode { None, Grid, Window };  // Window: only report the click, the window re-queries
    enum class MergeScope { Header, All };       // merge flags act on header cells only, or on body cells too

    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // --- columns
    void setColumns(std::vector<Column> columns);
    int columnCount() const;
    const Column& column(int c) const;
    int columnByKey(const QString& key) const;  // -1 when absent; case ignored
    QString columnKey(int c) const;
    void addColumn(Column column, const QString& beforeKey = QString());
    void removeColumn(const QString& key);
    void moveColumn(const QString& key, int toIndex);
    void setColumnHidden(int c, bool hidden);
    bool isColumnHidden(int c) const;
    void setColumnWidth(int c, int px);
    int columnWidth(int c) const;  // as the user left it
    void setColumnFormat(int c, const QString& format);
    void setColumnType(int c, DataType type);
    void setColumnAlignment(int c, Qt::Alignment alignment);
    void setColumnEditable(int c, bool editable);
    void setColumnComboList(int c, const QString& list);
    void setColumnMerge(int c, bool merge);
    // Any other change of a declared column (header texts, mask, editor, …).
    void changeColumn(int c, const std::function<void(Column&)>& change);
    // Visible columns in display order (what the user sees, left to right).
    QList<int> visibleColumns() const;
    void setFixedColumns(int n);    // row-header columns: header look, never edited, always in view
    int fixedColumns() const;
    void setFrozenColumns(int n);   // further columns that stay in view while the rest scroll
    int frozenColumns() const { return m_frozen; }
    void setColumnsMovable(bool on);
    void setStretchLastColumn(bool on);
    void fitColumnWidths(int first, int last);

    // --- header rows
    void setHeaderRowCount(int n);
    int headerRowCount() const;
    QString headerText(int headerRow, int c) const;
    void setHeaderText(int headerRow, int c, const QString& text);
    void setHeaderRowMerge(int headerRow, bool on);
    bool headerRowMerge(int headerRow) const;
    // A header row drawn taller (or shorter) than the others; 1 by default.
    void setHeaderRowScale(int headerRow, double scale);
    double headerRowScale(int headerRow) const;
    bool columnMerge(int c) const;
    // The merged block that holds header cell (headerRow, c) as drawn.
    HeaderSpan headerSpan(int headerRow, int c) const;
    void setMergeScope(MergeScope scope);
    // The merged body block holding a cell (a single cell when none).
    CellRange bodySpan(int row, int c) const;

    // --- rows and values
    int rowCount() const;
    void setRowCount(int n);
    int addRow();                      // appends; returns its index
    void insertRow(int at);
    void removeRow(int row);
    void removeRows(int at, int count);
    void moveRow(int from, int to);
    void clearRows() { setRowCount(0); }

    QVariant value(int row, int c) const;
    QVariant value(int row, const QString& key) const { return value(row, columnByKey(key)); }
    void setValue(int row, int c, const QVariant& v) { m_model->setValue(row, c, v); }
    void setValue(int row, const QString& key, const QVariant& v) { setValue(row, columnByKey(key), v); }
    QString text(int row, int c) const;  // as shown
    QString text(int row, const QString& key) const { return text(row, columnByKey(key)); }
    void setText(int row, const QString& key, const QString& t) { setValue(row, columnByKey(key), t); }
    bool isChecked(int row, int c) const;
    void setChecked(int row, int c, bool on);

    void setRowHidden(int row, bool hidden);
    bool isRowHidden(int row) const;  // hidden by flag or inside a collapsed node
    void setRowKind(int row, RowKind kind);
    RowKind rowKind(int row) const;
    void setRowData(int row, const QVariant& v);
    QVariant rowData(int row) const;
    void setRowColors(int row, const QColor& back, const QColor& fore = QColor());
    void setRowBold(int row, bool bold);
    void setRowMerge(int row, bool on);
    void setDefaultRowHeight(int px);

    // --- cells
    void setCellColors(int row, int c, const QColor& back, const QColor& fore = QColor());
    void setCellEditable(int row, int c, bool editable);
    bool isCellEditable(int row, int c) const;
    void setCellData(int row, int c, const QVariant& v);
    QVariant cellData(int row, int c) const;
    void setCellPicture(int row, int c, const QPixmap& picture, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    void setCellComboList(int row, int c, const QString& list);  // this row's own drop-down list
    // The chosen entry of a combo cell (all its columns), or nullptr.
    const ComboEntry* comboEntry(int row, int c) const;
    void setToolTipProvider(std::function<QString(int row, int c)> provider);
    // Body cell under a point of the grid widget; {-1,-1} outside.
    QPair<int, int> cellAt(const QPoint& gridPos) const;

    // --- outline
    void setOutlineColumn(int c);  // column that draws the tree; -1 none
    void setRowOutline(int row, int level, bool node = false);
    int rowLevel(int row) const;
    // A node whose children are loaded on its first expand (childrenNeeded).
    void setRowLazy(int row);
    void setCollapsed(int row, bool collapsed);
    bool isCollapsed(int row) const;

    // --- editing and behaviour
    void setEditable(bool on);
    bool isEditable() const;
    void setEditGuard(std::function<bool(int row, int c)> guard);  // false refuses the edit
    // Enter in an open cell editor: by default the value is taken and the
    // cursor moves right. A hook may drop the key (the editor stays open) or
    // send the cursor, once the value is taken, to a cell of its own.
    struct EnterStep {
        bool drop = false;
        int row = -1, column = -1;  // -1: the next cell on the right
    };
    void setEditorEnter(std::function<EnterStep(int row, int c)> step);
    void setSelectionMode(Selection mode);
    void setSortMode(SortMode mode);
    void sortByColumn(int c, Qt::SortOrder order);  // as a header click
    void clearSortIndicator();  // rows read again in their own order: no column claims it
    int sortColumn() const;
    Qt::SortOrder sortOrder() const;
    void setRowDragEnabled(bool on);
    void setFillEnabled(bool on);
    // Asked before a drag-fill writes; false leaves the cells as they are.
    void setFillGuard(std::function<bool(int c, int sourceRow, int first, int last)> guard);

    // --- typed values
    // What a text typed or pasted into a cell puts there: its value, or why
    // it cannot go there (a message naming the column).
    struct TypedCell {
        QVariant value;
        QString refusal;
    };
    using TypedReader = std::function<std::optional<TypedCell>(int row, int c, const QString& text)>;
    // The window's reading of typed texts, asked before the column's own
    // (Column::typed); nullopt leaves the text to the grid.
    void setTypedReader(TypedReader reader) { m_typedReader = std::move(reader); }
    // How the text goes into the cell; nullopt when the grid parses it as
    // its type says. A number cell's text is read whole; a text is never
    // cut here: the editor stops what is typed at the column's maximum
    // (Column::maxLength), and a paste (pasteText) is cut to it.
    std::optional<TypedCell> readTyped(int row, int c, const QString& text) const;
    // How a message names a column: its last header text that is not empty.
    QString columnCaption(int c) const;
    // Opens the cell's editor holding `text` (a refused entry to correct).
    void editCell(int row, int c, const QString& text);

    // --- current cell and selection
    int currentRow() const;
    int currentColumn() const;
    void setCurrentCell(int row, int c);
    QList<int> selectedRows() const;
    CellRange selectedRange() const;  // bounding range of the selection
    void selectRange(const CellRange& range);
    int topRow() const;      // first row in view
    int bottomRow() const;   // last row in view
    int rightColumn() const; // last column in view
    void setTopRow(int row);
    void setLeftColumn(int c);

    // --- row menu
    // The window's menu for a body cell. Asked when the user right-clicks a
    // cell (its open editor included), presses the Menu key or Shift+F10, or
    // a screen reader asks for the grid's menu; (row, column) is the cell under
    // the pointer or the current one. An open editor keeps its value first. The
    // provider may move the current cell; nullptr shows nothing.
    using RowMenuProvider = std::function<QMenu*(int row, int column)>;
    void setRowMenuProvider(RowMenuProvider provider);
    bool hasRowMenu() const { return bool(m_rowMenu); }
    // Pops the row menu up below the current cell, as the keys do; false when none opens.
    bool showRowMenu();

    // --- clipboard
    QString selectionText() const;  // TAB-separated lines, CRLF
    void copySelection() const;
    int pasteText(const QString& text, int row, int c);  // returns cells written

    // --- bulk loads: no redraw, one model reset at the end
    void beginUpdate();
    void endUpdate();
    class UpdateBlock {
    public:
        explicit UpdateBlock(Grid* g) : m_g(g) { m_g->beginUpdate(); }
        ~UpdateBlock() { m_g->endUpdate(); }
        UpdateBlock(const UpdateBlock&) = delete;
        UpdateBlock& operator=(const UpdateBlock&) = delete;
    private:
        Grid* m_g;
    };

    QTableView* view() const;
    GridModel* model() const { return m_model; }

signals:
    void currentCellChanged(int row, int column);
    void cellChanged(int row, int column);        // by the user: editor, check box, fill, paste
    void cellButtonClicked(int row, int column);
    void sorted(int column, Qt::SortOrder order); // after a header click
    void rowMoved(int from, int to);
    void childrenNeeded(int row);
    void rowDoubleClicked(int row);

private:
    friend class GridView;
    friend class GridHeader;
    friend class GridDelegate;
    friend class GridAccessible;
    void applyColumnLayout();
    void applyRowVisibility(int from, int to);
    void applyBodySpans();
    void syncFrozen();
    void headerClicked(int section);
    bool canEdit(int row, int c) const;
    void saveHeaderState();
    void restoreHeaderState();
    void moveRight();
    bool popRowMenu(int row, int c, const QPoint* globalPos);
    // A typed text refused: the message, then the editor again on the text.
    void refuseTyped(int row, int c, const QString& message, const QString& text);

    GridModel* m_model;
    GridView* m_view;
    GridView* m_frozenView = nullptr;
    GridDelegate* m_delegate;
    std::function<bool(int, int)> m_editGuard;
    std::function<EnterStep(int, int)> m_editorEnter;
    std::function<bool(int, int, int, int)> m_fillGuard;
    TypedReader m_typedReader;
    std::function<QString(int, int)> m_toolTip;
    RowMenuProvider m_rowMenu;
    SortMode m_sortMode = SortMode::Grid;
    MergeScope m_mergeScope = MergeScope::Header;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_frozen = 0;
    int m_outlineColumn = -1;
    int m_updating = 0;
    bool m_anyHiddenRows = false;  // rows were hidden or collapsed at some time
    bool m_rowDrag = false;
    bool m_fill = false;
    bool m_resetting = false;
    bool m_settingColumns = false;
    QByteArray m_headerState;
    int m_rowStamp = 0;  // moves whenever rows come, go, move or change visibility
    int m_refusals = 0;  // typed texts refused so far
};

// The grid as the user sees it, on the clipboard: every row (header rows
// first), the visible columns in display order, each cell followed by a TAB
// except in the grid's last column, each line ended by CR LF.
QString gridText(const Grid& grid);
void CopyGridToClipboard(const Grid& grid);

} // namespace k7::grid
