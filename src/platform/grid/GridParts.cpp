/*
 * Supplies the widget side of the grid: a header that stacks several header rows and draws merged
 * blocks, a delegate that builds, fills and reads back cell editors by the column's editor kind,
 * and a table view that also serves as the frozen overlay of leading columns. The delegate keeps
 * an OpenedOn record per open editor holding what the cell held and what the editor showed at
 * opening, so an editor closed without a change writes nothing and the stored value survives. The
 * main view and its overlay show the same model. The main view routes edits, hit tests and visual
 * rects for overlay columns to the overlay, and the overlay hands context menus and focus back to
 * the main view. Grid hooks such as canEdit, readTyped, m_editorEnter, m_fillGuard and m_toolTip
 * decide what these parts may do.
 */
#include "platform/grid/GridParts.h"

#include "platform/grid/GridAccessible.h"
#include "platform/grid/GridEditors.h"
#include "platform/widgets/TextLimit.h"

#include <QClipboard>
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <cstring>

namespace k7::grid {

// ---------------------------------------------------------------- header

GridHeader::GridHeader(Grid* grid, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), m_grid(grid)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    setMinimumSectionSize(4);
}

// Height is rowHeight() times the sum of rowScale over the header rows, counting at least one row;
// rowHeight 20 with three rows scaled 1, 1 and 0.5 gives 50.
QSize GridHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    double rows = 0;
    for (int r = 0; r < std::max(1, m_grid->headerRowCount()); ++r)
        rows += rowScale(r);
    s.setHeight(qRound(rowHeight() * rows));
    return s;
}

void GridHeader::setRowScale(int row, double scale)
{
    // updateGeometry makes the layout ask sizeHint again, so the header height follows the new
    // scale.
    m_scale[row] = scale;
    updateGeometry();
}

// Top of header row r inside a section of the given height, in proportion to the scales of the
// rows above it. An r equal to the row count yields the full height, which paintSection uses as
// the bottom of the last row. Scales 1, 1, 2 and height 40 put row 2 at 40*2/4 = 20.
int GridHeader::rowTop(int r, int height) const
{
    const int rows = std::max(1, m_grid->headerRowCount());
    double above = 0, all = 0;
    for (int i = 0; i < rows; ++i) {
        all += rowScale(i);
        if (i < r)
            above += rowScale(i);
    }
    return qRound(height * above / all);
}

// Draws each header row of one section. A span whose first row lies above r was already drawn by
// that first row, covering all its rows, so it is skipped here.
void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const
{
    const int rows = std::max(1, m_grid->headerRowCount());
    auto rowTop = [&](int r) { return rect.top() + GridHeader::rowTop(r, rect.height()); };
    for (int r = 0; r < rows; ++r) {
        const HeaderSpan span = m_grid->headerSpan(r, logical);
        if (span.firstRow != r)
            continue;
        // The block is drawn whole by each of its sections, clipped to the section.
        int x0 = rect.left();
        int x1 = rect.right() + 1;
        // The block stretches from the leftmost to the rightmost shown column of the span,
        // starting from this section's own rect; hidden columns add nothing.
        for (int c : span.columns) {
            if (isSectionHidden(c))
                continue;
            const int pos = sectionViewportPosition(c);
            x0 = std::min(x0, pos);
            x1 = std::max(x1, pos + sectionSize(c));
        }
        // Height runs from the top of the span's first row to the top of the row after its last,
        // so with three equal rows a block merged over rows 0 and 1 takes two thirds of the
        // section.
        const QRect cell(x0, rowTop(span.firstRow), x1 - x0, rowTop(span.lastRow + 1) - rowTop(span.firstRow));
        painter->save();
        // Clipped to this section's width but the block's height: each section of a merged block
        // paints only its own slice, and together they form the whole block.
        painter->setClipRect(QRect(rect.left(), cell.top(), rect.width(), cell.height()));
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = cell;
        opt.section = logical;
        opt.text = m_grid->headerText(r, logical);
        opt.textAlignment = m_grid->column(logical).headerAlignment;
        opt.position = QStyleOptionHeader::Middle;
        // The sort arrow shows only on a block that lies in the bottom header row and covers this
        // single column, so a merged group header never carries it; ascending order maps to
        // SortDown.
        if (isSortIndicatorShown() && sortIndicatorSection() == logical && span.lastRow == rows - 1
            && span.columns.size() == 1)
            opt.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                            : QStyleOptionHeader::SortUp;
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
        painter->restore();
    }
}

// ---------------------------------------------------------------- delegate

namespace {

// A reader names the cell editor after its column; boxes with their own text keep it.
void nameEditor(QWidget* editor, const Column& col, const Grid* grid)
{
    // The last non-blank header text names the editor: headers {"Amount", "  "} give "Amount".
    QString name;
    for (const QString& h : col.headers)
        if (!h.trimmed().isEmpty())
            name = h.trimmed();
    // With no header text, the table's own accessible name stands in.
    if (name.isEmpty())
        if (QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid->view()))
            name = table->text(QAccessible::Name);
    // The editor and all its children are named, except widgets already named and buttons showing
    // their own text.
    QList<QWidget*> parts{editor};
    parts += editor->findChildren<QWidget*>();
    for (QWidget* w : parts) {
        if (!w->accessibleName().isEmpty())
            continue;
        if (auto* box = qobject_cast<QAbstractButton*>(w); box && !box->text().isEmpty())
            continue;
        w->setAccessibleName(name);
    }
}

// A text cell's box stops at the column's most characters; a number cell's
// takes the whole text for its reader.
void limitCellTyping(QLineEdit* box, const Column& col)
{
    if (col.readsNumber())
        ui::markNumberBox(box);
    else if (col.maxLength > 0)
        ui::limitTyping(box, col.maxLength);
    // Capitals apply only to text cells, so a number cell's text reaches its reader unchanged.
    if (col.capitals && !col.readsNumber())
        ui::typeCapitals(box);
}

} // namespace

// Builds the editor by the column's Editor kind, then applies what every kind shares: the object
// name, removal of its OpenedOn record on destruction, suppression of its own context menu, an
// accessible name and the key filters.
QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Column& col = m_grid->column(index.column());
    QWidget* editor = nullptr;
    switch (col.editor) {
    case Editor::Combo: {
        auto* cb = new QComboBox(parent);
        const ComboList& list = m_grid->model()->comboList(index.row(), index.column());
        // Each entry carries its key as item data; setEditorData finds the entry by the cell's
        // text and setModelData writes currentData back.
        for (int i = 0; i < int(list.entries().size()); ++i)
            cb->addItem(list.displayText(i), list.entries()[size_t(i)].key);
        editor = cb;
        break;
    }
    case Editor::Button: {
        auto* be = new ButtonCellEditor(parent);
        limitCellTyping(be->lineEdit(), col);
        // A persistent index follows row moves and turns invalid when its row goes, so a late
        // button click for a removed row emits nothing.
        const QPersistentModelIndex pi(index);
        connect(be, &ButtonCellEditor::buttonClicked, m_grid, [grid = m_grid, pi] {
            if (pi.isValid())
                emit grid->cellButtonClicked(pi.row(), pi.column());
        });
        editor = be;
        break;
    }
    case Editor::Date:
        editor = new DateCellEditor(col.optionalDate, parent);
        break;
    case Editor::WeekdayMask: {
        auto* we = new WeekdayMaskEditor(parent);
        // Each box writes the mask at once.
        connect(we, &WeekdayMaskEditor::changed, this, [this, we] { emit const_cast<GridDelegate*>(this)->commitData(we); });
        // "关闭" puts the boxes away and hands the keys back to the grid. The
        // grid takes the focus first: an editor hidden with the focus inside
        // would pass it on as Tab does, moving the current cell.
        connect(we, &WeekdayMaskEditor::closeRequested, this, [this, we] {
            // createEditor is const, but emitting the delegate's signals needs a non-const object.
            auto* self = const_cast<GridDelegate*>(this);
            emit self->commitData(we);
            m_grid->view()->setFocus();
            emit self->closeEditor(we, QAbstractItemDelegate::NoHint);
        });
        editor = we;
        break;
    }
    case Editor::Text: {
        // The base delegate's editor is kept when it is a line edit; otherwise a plain QLineEdit
        // is made.
        auto* le = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
        if (!le)
            le = new QLineEdit(parent);
        limitCellTyping(le, col);
        if (!col.editMask.isEmpty())
            le->setInputMask(col.editMask);
        le->setAlignment(col.alignment);
        editor = le;
        break;
    }
    }
    editor->setObjectName(QStringLiteral("cellEditor"));
    // m_opened holds one OpenedOn per live editor. Erasing it on destruction keeps a later editor
    // created at the same address from inheriting a stale record.
    connect(editor, &QObject::destroyed, this, [this, editor] { m_opened.erase(editor); });
    if (m_grid->hasRowMenu()) {
        // A right click on the editor is one on its cell: the row menu, not the box's own.
        editor->setContextMenuPolicy(Qt::NoContextMenu);
        for (QWidget* w : editor->findChildren<QWidget*>())
            w->setContextMenuPolicy(Qt::NoContextMenu);
    }
    nameEditor(editor, col, m_grid);
    // Filters go on the focus proxy when there is one, since that widget receives the keys.
    QWidget* target = editor->focusProxy() ? editor->focusProxy() : editor;
    if (col.keyFilter != KeyFilter::None)
        target->installEventFilter(new KeyFilterObject(col.keyFilter, target));
    // Last installed, first asked: the digit filter and the mask see plain digits.
    if (col.keyFilter == KeyFilter::Digits || (col.editor == Editor::Text && !col.editMask.isEmpty()))
        ui::typePlainDigits(target);
    return editor;
}

namespace {

// The same value to the byte: type, content, and for a text whether it is
// NULL (QVariant's own == takes a NULL text for an empty one, and no NaN
// for itself).
bool identical(const QVariant& a, const QVariant& b)
{
    if (a.metaType() != b.metaType())
        return false;
    switch (a.typeId()) {
    case QMetaType::QString: {
        const QString sa = a.toString(), sb = b.toString();
        return sa.isNull() == sb.isNull() && sa == sb;
    }
    case QMetaType::Double: {
        const double da = a.toDouble(), db = b.toDouble();
        // A bitwise comparison makes a NaN equal to itself and tells 0.0 from -0.0.
        return std::memcmp(&da, &db, sizeof da) == 0;
    }
    default:
        // For other types a null value differs from a non-null one that compares equal.
        return a.isNull() == b.isNull() && a == b;
    }
}

// What an editor shows, whatever its kind: compared with what it showed when
// it opened.
QVariant shownBy(const QWidget* editor)
{
    // A combo is compared by its selected index, not by its text.
    if (auto* cb = qobject_cast<const QComboBox*>(editor))
        return cb->currentIndex();
    if (auto* de = qobject_cast<const DateCellEditor*>(editor))
        return de->value();
    if (auto* we = qobject_cast<const WeekdayMaskEditor*>(editor))
        return we->value();
    if (auto* be = qobject_cast<const ButtonCellEditor*>(editor))
        return be->lineEdit()->text();
    if (auto* le = qobject_cast<const QLineEdit*>(editor))
        return le->text();
    return QVariant();
}

} // namespace

// Records the cell value and what the editor shows. When a record is open and the cell holds what
// this record itself wrote, the first snapshot stays, so an editor refreshed by its own write is
// still compared with what it opened on.
void OpenedOn::open(const QVariant& cell, const QVariant& shows)
{
    if (shown.isValid() && identical(cell, written))
        return;
    // stored is the value at first opening, kept for restoring; written tracks the last value this
    // record put in the cell.
    stored = written = cell;
    shown = shows;
}

// True when the editor shows what it showed at opening, meaning nothing was chosen; the cell is
// then put back to its stored value if an editor that writes as it goes changed it. False when
// nothing is recorded or the editor shows something else, and the caller writes.
bool OpenedOn::keep(const QVariant& shows, QAbstractItemModel* model, const QModelIndex& index)
{
    if (!shown.isValid() || shows != shown)
        return false;
    // An editor that writes as it goes (the weekday boxes, a tick) may have
    // moved the cell on the way back.
    if (!identical(index.data(Qt::EditRole), stored))
        write(stored, model, index);
    return true;
}

// Writes value in the given role and records the result.
void OpenedOn::write(const QVariant& value, QAbstractItemModel* model, const QModelIndex& index, int role)
{
    // Known before the write: the view hands the cell back to its open
    // editor at once (setEditorData), which must not take it for another's.
    if (role == Qt::EditRole)
        written = value;
    model->setData(index, value, role);
    // Read back after the write, so written matches what the model kept, including after a
    // check-state write where value is not the edit-role value.
    written = index.data(Qt::EditRole);
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant v = index.data(Qt::EditRole);
    const Column& col = m_grid->column(index.column());
    if (auto* cb = qobject_cast<QComboBox*>(editor)) {
        cb->setCurrentIndex(cb->findData(v.toString()));
    } else if (auto* de = qobject_cast<DateCellEditor*>(editor)) {
        de->setValue(v.toString());
    } else if (auto* we = qobject_cast<WeekdayMaskEditor*>(editor)) {
        we->setValue(v.toString());
    } else if (auto* be = qobject_cast<ButtonCellEditor*>(editor)) {
        be->lineEdit()->setText(v.toString());
    } else if (auto* le = qobject_cast<QLineEdit*>(editor)) {
        // A double shows with 15 significant digits instead of the default 6: 1234567.5 stays
        // 1234567.5 rather than 1.23457e+06.
        if (v.typeId() == QMetaType::Double)
            le->setText(QString::number(v.toDouble(), 'g', 15));
        else
            le->setText(col.editMask.isEmpty() ? v.toString() : formatValue(v, col.type, col.format));
    }
    // Each refresh goes through open(), which keeps the first snapshot while the cell holds only
    // what this editor wrote.
    m_opened[editor].open(v, shownBy(editor));
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // The editor still shows what the cell gave it: the cell keeps its value
    // as it was (a stored text longer than the column, a number beyond
    // today's range, a date or a mask the editor cannot show).
    OpenedOn& opened = m_opened[editor];
    if (opened.keep(shownBy(editor), model, index))
        return;
    const Column& col = m_grid->column(index.column());
    QVariant v;
    if (auto* cb = qobject_cast<QComboBox*>(editor)) {
        // With no entry selected, nothing is written.
        if (cb->currentIndex() < 0)
            return;
        v = cb->currentData();
    } else if (auto* de = qobject_cast<DateCellEditor*>(editor)) {
        v = de->value();
    } else if (auto* we = qobject_cast<WeekdayMaskEditor*>(editor)) {
        v = we->value();
    } else {
        QString t;
        if (auto* be = qobject_cast<ButtonCellEditor*>(editor))
            t = be->lineEdit()->text();
        else if (auto* le = qobject_cast<QLineEdit*>(editor))
            t = le->text();
        // A column with a typed range is read through Grid::readTyped; a refusal reports the typed
        // text and leaves the cell unchanged.
        if (const std::optional<Grid::TypedCell> cell = m_grid->readTyped(index.row(), index.column(), t)) {
            if (!cell->refusal.isEmpty()) {
                m_grid->refuseTyped(index.row(), index.column(), cell->refusal, t);
                return;  // the cell keeps its value
            }
            v = cell->value;
        } else {
            // Otherwise parseValue reads by column type. Unreadable non-blank text leaves the cell
            // as it was; blank text yields an invalid value, which is written and clears the cell.
            v = parseValue(t, col.type);
            if (!v.isValid() && !t.trimmed().isEmpty())
                return;  // not a number: the cell keeps its value
        }
    }
    // An equal value writes nothing.
    if (v != index.data(Qt::EditRole))
        opened.write(v, model, index);
}

void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QRect r = option.rect;
    if (qobject_cast<WeekdayMaskEditor*>(editor)) {
        editor->setGeometry(weekdayPopupRect(editor, option, index));
        editor->raise();
        return;
    }
    // A date editor widens to its size hint when the column is narrower, keeping the cell's height
    // and left edge.
    if (qobject_cast<DateCellEditor*>(editor))
        r.setWidth(std::max(r.width(), editor->sizeHint().width()));
    editor->setGeometry(r);
}

// The weekday boxes open just below the cell, at its left edge, or at its
// right edge when the column is the last or next-to-last one in view. The
// editor lives in the viewport, which clips it: it is kept inside the part
// of the viewport that shows (right of the frozen columns), above the cell
// when there is no room below, so that every box can be reached.
QRect GridDelegate::weekdayPopupRect(const QWidget* editor, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    const QRect cell = option.rect;
    // At least as wide as the cell, otherwise the editor's own size hint.
    const QSize size = editor->sizeHint().expandedTo(QSize(cell.width(), 0));
    const QWidget* port = editor->parentWidget();
    const auto* view = dynamic_cast<const GridView*>(option.widget);
    int x = cell.left();
    if (view) {
        const QHeaderView* header = view->horizontalHeader();
        // last is the column under the viewport's right edge, or under the cell's right edge when
        // the editor has no parent.
        int last = view->columnAt(port ? port->width() - 1 : cell.right());
        if (last < 0)  // the columns end inside the viewport: the last one shown
            for (int v = header->count() - 1; v >= 0 && last < 0; --v)
                if (!header->isSectionHidden(header->logicalIndex(v)))
                    last = header->logicalIndex(v);
        // Right-aligned when the cell lies less than two visual places before the last column in
        // view: a cell at visual 5 with last at 6 gives 6 < 7, so the popup ends at the cell's
        // right edge.
        if (last >= 0 && header->visualIndex(last) < header->visualIndex(index.column()) + 2)
            x = cell.right() + 1 - size.width();
    }
    int y = cell.bottom() + 1;
    if (!port)
        return QRect(QPoint(x, y), size);
    // On the main view the frozen overlay covers the left part, so the popup starts no further
    // left than its width; on the overlay or another parent the bound is 0.
    const int left = view && view != m_grid->m_frozenView && port == view->viewport() ? view->frozenWidth() : 0;
    // Clamped to the visible width. A popup wider than the room left starts at the left bound.
    x = std::max(left, std::min(x, port->width() - size.width()));
    // With no room below the cell, the popup opens above it; the clamp that follows keeps it
    // inside the viewport's height.
    if (y + size.height() > port->height())
        y = cell.top() - size.height();
    y = std::max(0, std::min(y, port->height() - size.height()));
    return QRect(QPoint(x, y), size);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        auto* editor = qobject_cast<QWidget*>(object);
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        auto* cb = qobject_cast<QComboBox*>(editor);
        // While a combo's list is open, Enter picks an entry there instead.
        if (enter && editor && !(cb && cb->view()->isVisible())) {
            // Enter takes the value and moves to the next cell on the right,
            // unless the grid's owner steers it.
            const QModelIndex cur = m_grid->m_view->currentIndex();
            // The owner's m_editorEnter hook may name a target cell, or ask with drop that the key
            // be swallowed with the editor left open; an EnterStep with a negative row, as when
            // there is no hook, moves right.
            const Grid::EnterStep step = m_grid->m_editorEnter && cur.isValid()
                                             ? m_grid->m_editorEnter(cur.row(), cur.column())
                                             : Grid::EnterStep{};
            if (step.drop)
                return true;
            // Commit comes before close so the value is written while the editor still exists.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            if (step.row < 0)
                m_grid->moveRight();
            else
                m_grid->setCurrentCell(step.row, step.column);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    const Column& col = m_grid->column(index.column());
    if (col.type != DataType::Boolean)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // A click anywhere in a check-box cell, or Space, ticks it.
    bool toggle = false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        toggle = me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint());
        break;
    }
    case QEvent::MouseButtonDblClick:
        // A double click on an editable check cell is consumed so no text editor opens; its two
        // releases have already toggled the cell twice.
        return m_grid->canEdit(index.row(), index.column());
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        toggle = key == Qt::Key_Space || key == Qt::Key_Select;
        break;
    }
    default:
        break;
    }
    if (!toggle || !m_grid->canEdit(index.row(), index.column()))
        return false;
    toggleCheck(model, index);
    return true;
}

// One record serves the check cell last toggled; toggling another cell starts a fresh record.
void GridDelegate::toggleCheck(QAbstractItemModel* model, const QModelIndex& index)
{
    const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    if (m_checkCell != index) {
        m_checkCell = index;
        m_check = {};
    }
    // Opened with the current tick state as what is shown. Trace: the cell holds X, unticked. The
    // first click records shown off and stored X, then writes Checked. The second click keeps that
    // snapshot, since the cell holds what was written. keep(off) matches shown, so X is put back.
    m_check.open(index.data(Qt::EditRole), on);
    // A tick taken back (the two clicks of a double click) leaves the cell
    // as it was stored, not as 0 or 1.
    if (!m_check.keep(!on, model, index))
        m_check.write(on ? Qt::Unchecked : Qt::Checked, model, index, Qt::CheckStateRole);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    const QVariant picture = index.data(PictureRole);
    const bool outline = index.column() == m_grid->m_outlineColumn;
    if (!outline && picture.isNull()) {
        if (m_grid->column(index.column()).type == DataType::Boolean) {
            QStyleOptionViewItem o = option;
            initStyleOption(&o, index);
            QStyle* st = o.widget ? o.widget->style() : QApplication::style();
            const QVariant v = index.data(Qt::EditRole);
            bool number = false;
            // A non-empty text that does not read as an integer is drawn as a centred mark; "0",
            // "1" or an empty value fall through to the box.
            v.toString().toInt(&number);
            if (v.typeId() == QMetaType::QString && !v.toString().isEmpty() && !number) {
                // A mark such as "*" stands where the box would.
                o.features &= ~QStyleOptionViewItem::HasCheckIndicator;
                o.text = v.toString();
                o.displayAlignment = Qt::AlignCenter;
                st->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
                return;
            }
            // Tick box in the middle of the cell.
            st->drawPrimitive(QStyle::PE_PanelItemViewItem, &o, painter, o.widget);
            QStyleOptionViewItem box = o;
            const QRect ind = st->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &o, o.widget);
            // The indicator is centred in the whole cell instead of the style's usual place beside
            // the text.
            box.rect = QStyle::alignedRect(o.direction, Qt::AlignCenter, ind.size(), o.rect);
            // The focus state is dropped so the box itself draws no focus frame.
            box.state = box.state & ~QStyle::State_HasFocus;
            box.state |= o.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
            st->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, o.widget);
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Cells with a tree glyph or a picture: background over the whole cell, then the rest beside.
    const QVariant back = index.data(Qt::BackgroundRole);
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.highlight());
    else if (back.canConvert<QBrush>())
        painter->fillRect(option.rect, back.value<QBrush>());
    int indent = 0;
    if (outline) {
        const int level = index.data(LevelRole).toInt();
        // Text starts (level + 1) × Indent in: one Indent per level, plus one slot for the glyph.
        indent = (level + 1) * Indent;
        if (index.data(NodeRole).toBool()) {
            // The 9×9 box sits in the glyph slot of its level, vertically centred; outlineGlyph in
            // the view tests clicks against that same slot.
            const QRect box(option.rect.left() + level * Indent + 3, option.rect.center().y() - 4, 9, 9);
            painter->save();
            painter->setPen(option.palette.color(QPalette::Mid));
            painter->setBrush(option.palette.base());
            painter->drawRect(box);
            painter->setPen(option.palette.color(QPalette::Text));
            const int cy = box.center().y();
            // A minus for every node; the vertical stroke that follows turns it into a plus when
            // the node is collapsed.
            painter->drawLine(box.left() + 2, cy, box.right() - 2, cy);
            if (index.data(CollapsedRole).toBool())
                painter->drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
            painter->restore();
        }
    }
    if (!picture.isNull()) {
        const QPixmap pm = picture.value<QPixmap>();
        const auto align = index.data(PictureAlignRole).value<Qt::Alignment>();
        const QRect area = option.rect.adjusted(indent, 0, 0, 0);
        // The picture is drawn no larger than the area left after the indent and is placed by its
        // own alignment.
        const QRect pr = QStyle::alignedRect(option.direction, align, pm.size().boundedTo(area.size()), area);
        painter->drawPixmap(pr, pm);
        // Only a left-aligned picture pushes the text to the right.
        if (align & Qt::AlignLeft)
            indent += pr.width() + 2;
    }
    opt.rect = option.rect.adjusted(indent, 0, 0, 0);
    QStyledItemDelegate::paint(painter, opt, index);
}

// ---------------------------------------------------------------- view

GridView::GridView(Grid* grid, bool frozen, QWidget* parent) : QTableView(parent), m_grid(grid), m_frozen(frozen)
{
    setHorizontalHeader(new GridHeader(grid, this));
    verticalHeader()->hide();
    // Rows are the font height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumSectionSize(4);
    setHorizontalScrollMode(ScrollPerPixel);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed | SelectedClicked);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // The frozen copy takes no focus, frame or scroll bars of its own.
    if (frozen) {
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

// Width of the overlay's columns, or 0 when there is no overlay or it is hidden. The main view
// treats it as the left bound of its visible cells.
int GridView::frozenWidth() const
{
    if (!m_grid->m_frozenView || !m_grid->m_frozenView->isVisible())
        return 0;
    const QHeaderView* h = m_grid->m_frozenView->horizontalHeader();
    return h->length();
}

void GridView::updateFrozenGeometry()
{
    GridView* f = m_grid->m_frozenView;
    if (m_frozen || !f)
        return;
    // The overlay sits inside the main view's frame, as wide as its columns and as tall as the
    // header plus the viewport, leaving the horizontal scroll bar uncovered.
    f->setGeometry(frameWidth(), frameWidth(), f->horizontalHeader()->length(),
                   viewport()->height() + horizontalHeader()->height());
}

QRect GridView::fillHandle(const QModelIndex& index) const
{
    const QRect r = visualRect(index);
    // A 6×6 square at the cell's bottom-right corner: 5 pixels inside the cell and 1 beyond it on
    // each axis.
    return QRect(r.right() - 4, r.bottom() - 4, 6, 6);
}

QRect GridView::outlineGlyph(const QModelIndex& index) const
{
    const QRect r = visualRect(index);
    const int level = index.data(LevelRole).toInt();
    return QRect(r.left() + level * GridDelegate::Indent, r.top(), GridDelegate::Indent, r.height());
}

bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // A frozen cell is edited on the overlay that shows it: under it the
    // editor would be hidden.
    if (index.isValid() && shownByOverlay(index.column()))
        return m_grid->m_frozenView->edit(index, trigger, event);
    // Repeats the base class's test of whether this trigger opens an editor, so canEdit is asked
    // only for a real opening; a refusal returns false with nothing opened.
    const bool opens = trigger != NoEditTriggers && (trigger == AllEditTriggers || (editTriggers() & trigger))
                       && (index.flags() & Qt::ItemIsEditable) && state() != EditingState;
    if (opens && !m_grid->canEdit(index.row(), index.column()))
        return false;
    return QTableView::edit(index, trigger, event);
}

void GridView::commitData(QWidget* editor)
{
    // An editor opened by the other view is ignored here.
    if (editor && editor->parentWidget() == viewport())
        QTableView::commitData(editor);
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (!editor || editor->parentWidget() != viewport())
        return;
    // Focus is noted before the close, since closing moves it.
    const QWidget* focus = QApplication::focusWidget();
    const bool hadFocus = focus && (focus == editor || editor->isAncestorOf(focus));
    QTableView::closeEditor(editor, hint);
    // The overlay takes no focus: the keys go back to the grid.
    if (m_frozen && hadFocus)
        m_grid->view()->setFocus();
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    if (isMenuKey(event) && m_grid->showRowMenu())
        return;
    if (event->matches(QKeySequence::Copy)) {
        m_grid->copySelection();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // Pasting starts at the top-left cell of the selection.
        const CellRange r = m_grid->selectedRange();
        if (r.isValid())
            m_grid->pasteText(QApplication::clipboard()->text(), r.top, r.left);
        return;
    }
    // In an editable grid Enter moves right; a read-only list leaves Enter to its window.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState
        && m_grid->isEditable()) {
        m_grid->moveRight();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex idx = indexAt(pos);
    if (event->button() == Qt::LeftButton && idx.isValid()) {
        // A left click on a node's glyph toggles its collapse and is not passed on, so the
        // selection stays where it was.
        if (idx.column() == m_grid->m_outlineColumn && idx.data(NodeRole).toBool()
            && outlineGlyph(idx).contains(pos)) {
            m_grid->setCollapsed(idx.row(), !idx.data(CollapsedRole).toBool());
            return;
        }
        const QModelIndex cur = currentIndex();
        // A fill drag starts on the current cell's handle only when that cell is editable; the
        // base press is skipped so the current cell stays put.
        if (m_grid->m_fill && cur.isValid() && fillHandle(cur).contains(pos)
            && m_grid->model()->isCellEditable(cur.row(), cur.column())) {
            m_drag = Drag::Fill;
            m_dragRow = cur.row();
            m_dragCol = cur.column();
            return;
        }
        // Dragging a row can start from any column when there are no fixed columns, otherwise only
        // from a fixed one. The press still reaches the base view, so the cell gets selected.
        if (m_grid->m_rowDrag && (m_grid->fixedColumns() == 0 || idx.column() < m_grid->fixedColumns())) {
            m_drag = Drag::RowPending;
            m_dragRow = idx.row();
            m_pressPos = pos;
        }
    }
    QTableView::mousePressEvent(event);
}

void GridView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    switch (m_drag) {
    case Drag::RowPending:
        // Until the pointer has moved the platform's drag distance, the press stays a click.
        if ((pos - m_pressPos).manhattanLength() < QApplication::startDragDistance())
            return;
        m_drag = Drag::Row;
        viewport()->setCursor(Qt::DragMoveCursor);
        return;
    case Drag::Row:
        // While a row is dragged the base view gets no moves, so the selection does not follow the
        // pointer.
        return;
    case Drag::Fill: {
        const QModelIndex idx = indexAt(pos);
        if (idx.isValid() && idx.column() != m_dragCol) {
            // Leaving the column ends the fill without writing.
            m_drag = Drag::None;
            viewport()->unsetCursor();
            return;
        }
        if (idx.isValid()) {
            const int a = std::min(m_dragRow, idx.row());
            const int b = std::max(m_dragRow, idx.row());
            // The selection runs in the start column from the start row to the row under the
            // pointer.
            QItemSelection sel(model()->index(a, m_dragCol), model()->index(b, m_dragCol));
            selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
        }
        return;
    }
    case Drag::None:
        break;
    }
    // With no button held, the cursor turns to a cross over the fill handle.
    if (m_grid->m_fill && event->buttons() == Qt::NoButton) {
        const QModelIndex cur = currentIndex();
        if (cur.isValid() && fillHandle(cur).contains(pos))
            viewport()->setCursor(Qt::CrossCursor);
        else
            viewport()->unsetCursor();
    }
    QTableView::mouseMoveEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent* event)
{
    // The drag state and cursor are reset first, so every return path leaves no drag running.
    const Drag drag = m_drag;
    m_drag = Drag::None;
    viewport()->unsetCursor();
    const QPoint pos = event->position().toPoint();
    if (drag == Drag::Row) {
        int to = rowAt(pos.y());
        // A release above the rows drops onto row 0; any other release outside the rows drops onto
        // the last row.
        if (to < 0)
            to = pos.y() < 0 ? 0 : model()->rowCount() - 1;
        if (to != m_dragRow) {
            m_grid->moveRow(m_dragRow, to);
            // The current cell follows the moved row, keeping its column.
            m_grid->setCurrentCell(to, currentIndex().isValid() ? currentIndex().column() : 0);
            emit m_grid->rowMoved(m_dragRow, to);
        }
        return;
    }
    if (drag == Drag::Fill) {
        const QModelIndexList sel = selectionModel()->selectedIndexes();
        // An empty selection leaves first at INT_MAX and last at -1, so last > first fails and
        // nothing is written.
        int first = INT_MAX, last = -1;
        bool oneColumn = true;
        for (const QModelIndex& i : sel) {
            first = std::min(first, i.row());
            last = std::max(last, i.row());
            oneColumn = oneColumn && i.column() == m_dragCol;
        }
        // The fill runs only when the whole selection lies in the dragged column and spans more
        // than one row, and only if m_fillGuard agrees. Dragged from row 3 to row 7, row 3's value
        // goes into each editable row from 4 to 7.
        if (oneColumn && last > first
            && (!m_grid->m_fillGuard || m_grid->m_fillGuard(m_dragCol, m_dragRow, first, last))) {
            const QVariant v = m_grid->value(m_dragRow, m_dragCol);
            for (int r = first; r <= last; ++r)
                if (r != m_dragRow && m_grid->model()->isCellEditable(r, m_dragCol))
                    model()->setData(model()->index(r, m_dragCol), v, Qt::EditRole);
        }
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex idx = indexAt(event->position().toPoint());
    QTableView::mouseDoubleClickEvent(event);
    // Emitted after the base handling for any double click on a cell, including one that opened an
    // editor.
    if (idx.isValid())
        emit m_grid->rowDoubleClicked(idx.row());
}

bool GridView::viewportEvent(QEvent* event)
{
    if (!m_frozen && event->type() == QEvent::ContextMenu && m_grid->hasRowMenu()) {
        // Right clicks land here from the cells, the frozen overlay and the
        // open editor (which leaves them to its parent, see createEditor).
        auto* e = static_cast<QContextMenuEvent*>(event);
        // A mouse click opens the menu for the clicked cell at the pointer; a keyboard request
        // uses showRowMenu and its own placement.
        if (e->reason() == QContextMenuEvent::Mouse) {
            const QModelIndex idx = indexAt(e->pos());
            const QPoint at = e->globalPos();
            if (idx.isValid())
                m_grid->popRowMenu(idx.row(), idx.column(), &at);
        } else {
            m_grid->showRowMenu();
        }
        return true;
    }
    if (m_frozen && event->type() == QEvent::ContextMenu) {
        // The frozen columns are the grid's own: their right click reaches whoever
        // listens on the main view's viewport, at the same spot in its coordinates.
        auto* e = static_cast<QContextMenuEvent*>(event);
        QWidget* target = m_grid->view()->viewport();
        QContextMenuEvent forwarded(e->reason(), target->mapFromGlobal(e->globalPos()), e->globalPos(),
                                    e->modifiers());
        QApplication::sendEvent(target, &forwarded);
        return true;
    }
    // The m_toolTip hook gives each cell's text. An empty text hides any tip, and the cell rect
    // closes the tip once the pointer leaves that cell.
    if (event->type() == QEvent::ToolTip && m_grid->m_toolTip) {
        auto* he = static_cast<QHelpEvent*>(event);
        const QModelIndex idx = indexAt(he->pos());
        const QString tip = idx.isValid() ? m_grid->m_toolTip(idx.row(), idx.column()) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(he->globalPos(), tip, viewport(), visualRect(idx));
        return true;
    }
    return QTableView::viewportEvent(event);
}

void GridView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (!m_grid->m_fill)
        return;
    const QModelIndex cur = currentIndex();
    if (!cur.isValid() || !m_grid->model()->isCellEditable(cur.row(), cur.column()))
        return;
    // The handle is painted after the cells so it lies on top of them.
    QPainter p(viewport());
    p.fillRect(fillHandle(cur), palette().color(QPalette::Text));
}

void GridView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // The overlay is kept in place after every resize and every geometry update.
    updateFrozenGeometry();
}

void GridView::updateGeometries()
{
    QTableView::updateGeometries();
    updateFrozenGeometry();
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    // Home goes to the first column: the frozen ones keep the view where it
    // is, so bring the rest back to their start as well.
    if (!m_frozen && action == MoveHome && current.isValid())
        horizontalScrollBar()->setValue(0);
    const int fw = frozenWidth();
    // Moving left onto a scrolled column that lies under the overlay scrolls back by the overlap:
    // with a frozen width of 120 and the target at x 80, the scroll value drops by 40.
    if (!m_frozen && fw > 0 && action == MoveLeft && current.isValid()) {
        const int x = visualRect(current).left();
        if (x < fw && current.column() >= 0 && horizontalHeader()->visualIndex(current.column())
                                                   >= m_grid->fixedColumns() + m_grid->frozenColumns())
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + x - fw);
    }
    return current;
}

void GridView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (m_frozen || !index.isValid()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    const int frozenCount = m_grid->fixedColumns() + m_grid->frozenColumns();
    if (frozenWidth() > 0 && horizontalHeader()->visualIndex(index.column()) < frozenCount) {
        // A frozen cell is always in view sideways: only scroll up or down.
        const int h = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(h);
        return;
    }
    QTableView::scrollTo(index, hint);
    const int fw = frozenWidth();
    // After the base scroll, a column still under the overlay is brought right by the amount it is
    // covered.
    const int x = columnViewportPosition(index.column());
    if (fw > 0 && x < fw)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + x - fw);
}

// True on the main view for a column that the visible overlay shows.
bool GridView::shownByOverlay(int column) const
{
    const GridView* f = m_grid->m_frozenView;
    return !m_frozen && f && f->isVisible() && !f->isColumnHidden(column);
}

QRect GridView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || !shownByOverlay(index.column()))
        return QTableView::visualRect(index);
    const GridView* f = m_grid->m_frozenView;
    // The overlay's rect for the cell, shifted into the main viewport's coordinates, so editors
    // and tips take the place where the cell is seen.
    const QPoint offset = f->viewport()->mapTo(this, QPoint()) - viewport()->mapTo(this, QPoint());
    return f->visualRect(index).translated(offset);
}

QModelIndex GridView::indexAt(const QPoint& point) const
{
    const GridView* f = m_grid->m_frozenView;
    if (!m_frozen && f && f->isVisible()) {
        // A point over the overlay hits the overlay's cells before the main view's.
        const QPoint at = f->viewport()->mapFrom(this, viewport()->mapTo(this, point));
        if (f->viewport()->rect().contains(at))
            return f->indexAt(at);
    }
    return QTableView::indexAt(point);
}

void GridView::finishEditing()
{
    // Commits and closes the editor on the current cell; does nothing when no editor is open.
    if (state() != EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// Goes through the delegate, so keyboard ticks share the one check record with mouse ticks.
void GridView::toggleCheck(const QModelIndex& index) { m_grid->m_delegate->toggleCheck(model(), index); }

// Qt's own focus and selection notices number the children as if no column
// were hidden; these use the numbers the grid's accessible table gives.
void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (!m_frozen && current.isValid() && QAccessible::isActive()) {
        if (auto* table = dynamic_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(this))) {
            // A negative child index means the table has no accessible child for the cell, and no
            // notice is sent.
            if (const int child = table->childIndex(current); child >= 0) {
                QAccessibleEvent event(this, QAccessible::Focus);
                event.setChild(child);
                QAccessible::updateAccessibility(&event);
            }
        }
    }
    QAbstractItemView::currentChanged(current, previous);
}

void GridView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (!m_frozen && QAccessible::isActive()) {
        // Only the main view sends a SelectionWithin notice, naming the table as a whole.
        QAccessibleEvent event(this, QAccessible::SelectionWithin);
        QAccessible::updateAccessibility(&event);
    }
    QAbstractItemView::selectionChanged(selected, deselected);
}

} // namespace k7::grid
