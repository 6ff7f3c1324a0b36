#pragma once
#include "platform/grid/GridCells.h"
#include "platform/grid/GridFormat.h"
#include "platform/money/TypedNumber.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPixmap>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace k7::grid {

enum class Editor { Text, Combo, Button, Date, WeekdayMask };
enum class RowKind { Data, Subtotal, Total, Node };

// One column as a window declares it.
struct Column {
    QString key;
    QStringList headers;  // one text per header row; a shorter list repeats its last text
    int width = 80;       // pixels
    DataType type = DataType::Text;
    QString format;       // display picture, see formatValue()
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment headerAlignment = Qt::AlignCenter;
    bool hidden = false;
    bool editable = true;  // when the grid itself is editable
    bool merge = false;    // equal neighbouring header cells of this column merge down
    Editor editor = Editor::Text;
    QString comboList;     // for Editor::Combo
    KeyFilter keyFilter = KeyFilter::None;
    int maxLength = 0;     // a text cell: most characters typed (a number cell keeps none)
    bool capitals = false; // a text cell: letters typed turn to capitals
    QString editMask;      // QLineEdit input mask, e.g. "00:00"
    bool optionalDate = false;  // date editor offers "no date"
    // A number typed or pasted into the cell is read whole against this
    // range (TypedNumber.h) and kept exact, as its plain text; one that does
    // not read is refused with a message naming the column.
    std::optional<NumberRange> typed;

    // A cell read as a number (its type, its range or its key filter says
    // so): what is typed or pasted reaches its reader whole, never cut to
    // another number by maxLength.
    bool readsNumber() const
    {
        return typed || type == DataType::Integer || type == DataType::Number || keyFilter != KeyFilter::None;
    }
};

enum Role {
    KindRole = Qt::UserRole + 1,
    LevelRole,
    NodeRole,       // row opens and closes children
    CollapsedRole,
    FixedRole,      // cell lies in a fixed (row-header) column
    PictureRole,
    PictureAlignRole,
    ButtonRole,     // cell shows a "…" button while edited
};

// Rows and columns of a Grid. Values stay as given (numbers, texts); the
// display text comes from formatValue() so every view shows the same.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    // Columns
    void setColumns(std::vector<Column> columns);
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    const Column& column(int c) const { return m_columns[size_t(c)]; }
    Column& columnForChange(int c) { return m_columns[size_t(c)]; }
    void columnChanged(int c);  // after columnForChange()
    int columnByKey(const QString& key) const;  // -1 when absent; case ignored
    void insertColumn(int at, Column column);
    void removeColumn(int c);
    void moveColumn(int from, int to);
    const ComboList& comboList(int row, int c) const;

    // Header rows
    int headerRowCount() const { return m_headerRows; }
    void setHeaderRowCount(int n);
    QString headerText(int headerRow, int c) const;
    void setHeaderText(int headerRow, int c, const QString& text);
    bool headerRowMerge(int headerRow) const;
    void setHeaderRowMerge(int headerRow, bool on);

    int fixedColumns() const { return m_fixedColumns; }
    void setFixedColumns(int n);
    bool isEditable() const { return m_editable; }
    void setEditable(bool on) { m_editable = on; }

    // Rows
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    void setRowCount(int n);
    void insertRowsAt(int at, int count);
    void removeRowsAt(int at, int count);
    void moveRowTo(int from, int to);
    // Appends `count` rows with one insert notice; `fill(row)` sets their
    // values through setValue while no per-cell notice is sent.
    void appendRows(int count, const std::function<void(int row)>& fill);
    // Appends up to `maxRows` rows while `fill(row)` returns true; fill
    // writes the row's values through setValue straight into the column
    // stores, before the rows exist for the views. One insert notice for the
    // rows filled; returns their number.
    int appendRowsWhile(int maxRows, const std::function<bool(int row)>& fill);
    // Rows still to come from a reader: the view asks for more as it
    // scrolls to the end (canFetchMore/fetchMore).
    void setRowSupplier(std::function<bool()> hasMore, std::function<void()> fetch);
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    QVariant value(int row, int c) const;
    void setValue(int row, int c, const QVariant& v)
    {
        // The store checks the row: while appendRowsWhile fills, it holds
        // rows the model does not show yet.
        if (row < 0 || size_t(c) >= m_cells.size())
            return;
        m_cells[size_t(c)].set(size_t(row), v);
        if (!m_batch)
            cellChanged(row, c);
    }
    // A value straight from a cursor (see FieldView); false when the kind
    // needs setValue with the cursor's variant.
    bool setValue(int row, int c, const FieldView& v)
    {
        if (row < 0 || size_t(c) >= m_cells.size())
            return true;
        if (!m_cells[size_t(c)].setView(size_t(row), v))
            return false;
        if (!m_batch)
            cellChanged(row, c);
        return true;
    }
    QString text(int row, int c) const;
    bool isCellEditable(int row, int c) const;

    RowKind rowKind(int row) const { return m_rows[size_t(row)].kind; }
    void setRowKind(int row, RowKind k);
    int rowLevel(int row) const { return m_rows[size_t(row)].level; }
    void setRowLevel(int row, int level);
    bool rowIsNode(int row) const { return m_rows[size_t(row)].node; }
    void setRowNode(int row, bool node);
    bool rowCollapsed(int row) const { return m_rows[size_t(row)].collapsed; }
    void setRowCollapsed(int row, bool collapsed);
    bool rowLazy(int row) const { return m_rows[size_t(row)].lazy; }
    void setRowLazy(int row, bool lazy) { m_rows[size_t(row)].lazy = lazy; }
    bool rowHidden(int row) const { return m_rows[size_t(row)].hidden; }
    void setRowHiddenFlag(int row, bool hidden) { m_rows[size_t(row)].hidden = hidden; }
    bool rowMerge(int row) const { return m_rows[size_t(row)].merge; }
    void setRowMerge(int row, bool on) { m_rows[size_t(row)].merge = on; }
    QVariant rowData(int row) const
    {
        const Row& r = m_rows[size_t(row)];
        return r.look ? r.look->data : QVariant();
    }
    void setRowData(int row, const QVariant& v) { look(row).data = v; }
    void setRowColors(int row, const QColor& back, const QColor& fore);
    void setRowBold(int row, bool bold);

    // Per-cell extras
    void setCellColors(int row, int c, const QColor& back, const QColor& fore);
    void setCellEditable(int row, int c, std::optional<bool> editable);
    QVariant cellData(int row, int c) const;
    void setCellData(int row, int c, const QVariant& v);
    void setCellPicture(int row, int c, const QPixmap& picture, Qt::Alignment align);
    void setCellComboList(int row, int c, const QString& list);

    // Sorting keeps total rows last, in their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Bulk loads: one reset instead of a signal per change.
    void beginBatch();
    void endBatch();
    bool inBatch() const { return m_batch > 0; }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // A value changed through an editor or a check box (not through setValue).
    void cellEdited(int row, int column);

private:
    struct Extra {
        QColor back, fore;
        QVariant data;
        QPixmap picture;
        Qt::Alignment pictureAlign = Qt::AlignLeft | Qt::AlignVCenter;
        std::optional<bool> editable;
        std::shared_ptr<ComboList> combo;
    };
    // Rarely set, so kept out of line: a list of a million rows pays a pointer.
    struct RowLook {
        QColor back, fore;
        QVariant data;
        bool bold = false;
    };
    // The values live in m_cells, one compact store per column.
    struct Row {
        RowKind kind = RowKind::Data;
        int level = 0;
        bool node = false, collapsed = false, lazy = false, hidden = false, merge = false;
        std::unique_ptr<RowLook> look;
        std::unique_ptr<std::map<int, Extra>> extras;
    };
    RowLook& look(int row)
    {
        Row& r = m_rows[size_t(row)];
        if (!r.look)
            r.look = std::make_unique<RowLook>();
        return *r.look;
    }
    const Extra* extra(int row, int c) const;
    Extra& extraForChange(int row, int c);
    void rebuildKeys();
    void cellChanged(int row, int c);
    void rowChanged(int row);
    Row makeRow() const;

    std::vector<Column> m_columns;
    std::vector<ComboList> m_combos;
    QHash<QString, int> m_keys;
    QHash<QString, int> m_exactKeys;
    std::vector<Row, BigAllocator<Row>> m_rows;
    std::vector<CellStore> m_cells;
    std::vector<bool> m_headerMerge;
    int m_headerRows = 1;
    int m_fixedColumns = 0;
    bool m_editable = false;
    int m_batch = 0;
    std::function<bool()> m_hasMore;
    std::function<void()> m_fetch;
};

} // namespace k7::grid
