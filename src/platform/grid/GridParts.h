#pragma once
// Inner pieces of Grid: the table view, the multi-row header and the delegate.
#include "platform/grid/Grid.h"

#include <QHash>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include <map>

namespace k7::grid {

class GridHeader : public QHeaderView {
public:
    GridHeader(Grid* grid, QWidget* parent);
    int rowHeight() const { return fontMetrics().height() + 8; }
    // Top of header row r (0..rows) within a header of `height` pixels.
    int rowTop(int r, int height) const;
    void setRowScale(int row, double scale);
    void copyRowScales(const GridHeader& from) { m_scale = from.m_scale; updateGeometry(); }
    double rowScale(int row) const { return m_scale.value(row, 1.0); }
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;

private:
    Grid* m_grid;
    QHash<int, double> m_scale;  // header rows drawn taller or shorter than the others
};

// What a cell's editor opened on: the value the cell held and what the
// editor showed of it. Whenever the editor shows that again, the cell holds
// that value as it was: a value the editor cannot show or would write
// another way (a date naming no day, a mask in other letters, a key stored
// as a number, a tick stored as -1) is kept, and no edit is signalled for a
// cell that never moved. Check cells open on their first toggle.
struct OpenedOn {
    QVariant stored;
    QVariant shown;
    QVariant written;  // what the cell holds since, as far as the editor knows

    // Records the opening; again only when someone else changed the cell
    // meanwhile (a view hands the editor's own writes back to it).
    void open(const QVariant& cell, const QVariant& shows);
    // The cell as its editor now shows `shows`: true, the cell holding its
    // stored value again, when that is what the editor opened on.
    bool keep(const QVariant& shows, QAbstractItemModel* model, const QModelIndex& index);
    // Writes what the editor read into the cell.
    void write(const QVariant& value, QAbstractItemModel* model, const QModelIndex& index, int role = Qt::EditRole);
};

class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(Grid* grid, QObject* parent) : QStyledItemDelegate(parent), m_grid(grid) {}
    static constexpr int Indent = 14;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QRect weekdayPopupRect(const QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // A check cell ticked or unticked by the user (click, Space, a reader's toggle).
    void toggleCheck(QAbstractItemModel* model, const QModelIndex& index);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;

private:
    Grid* m_grid;
    // By open editor; a map, so that one editor's entry stays in place while
    // its write makes others open.
    mutable std::map<const QWidget*, OpenedOn> m_opened;
    // The check cell toggled last and what it opened on.
    QPersistentModelIndex m_checkCell;
    OpenedOn m_check;
};

class GridView : public QTableView {
public:
    GridView(Grid* grid, bool frozen, QWidget* parent);
    Grid* grid() const { return m_grid; }
    void updateFrozenGeometry();
    void relayout() { updateGeometries(); }
    int frozenWidth() const;
    QRect fillHandle(const QModelIndex& index) const;
    QRect outlineGlyph(const QModelIndex& index) const;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // The main view answers for the frozen columns where the overlay shows
    // them, not where they would lie scrolled out of sight.
    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    // Takes the open editor's value and closes it.
    void finishEditing();
    void toggleCheck(const QModelIndex& index);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    // Both views share the delegate and hear of every editor: each acts on its own.
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    bool shownByOverlay(int column) const;  // main view: a column the frozen overlay draws
    enum class Drag { None, RowPending, Row, Fill };
    Grid* m_grid;
    bool m_frozen;
    Drag m_drag = Drag::None;
    int m_dragRow = -1;
    int m_dragCol = -1;
    QPoint m_pressPos;
};

} // namespace k7::grid
