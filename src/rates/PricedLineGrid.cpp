/*
 * Lays the columns of a LineLayout over a grid::Grid and keeps the rules of priced lines as the
 * user edits them. The constructor hangs guards on the grid: the edit guard remembers where an
 * edit began, the fill guard sends fills to fill(), the typed reader checks numbers, and the row
 * menu provider opens the command menu. User edits flow through userEdited into cellChangedRules,
 * which emits changed() and adds a new entry row once the entry row gets a value. A Loading object
 * raises m_loading so that loads skip those rules. setLineLayout rebuilds the columns and puts
 * each row's values back by column key.
 */
#include "rates/PricedLineGrid.h"

#include "core/KeyFilters.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace k7::rates {

namespace {

// Stored as a cell's data by setCellLocked; isCellEditable compares the cell data with it.
const QString kLocked = QStringLiteral("locked");

// Time columns always get a fixed picture; every other column takes the grid's picture for its
// format setting.
QString gridFormat(const LineColumn& c)
{
    return c.role == LineRole::Time ? QStringLiteral("##:##") : grid::settingPicture(c.format);
}

// Roles not listed here (Choice, Weekday, LookupButton and the rest) are shown as text.
grid::DataType dataType(LineRole role)
{
    switch (role) {
    case LineRole::Time:
        return grid::DataType::Time;
    case LineRole::Number:
    case LineRole::Price:
    case LineRole::Discount:
        return grid::DataType::Number;
    case LineRole::Digits:
        return grid::DataType::Integer;
    default:
        return grid::DataType::Text;
    }
}

// The roles whose typed text goes through typedCell; Time is checked apart, in userEdited and the
// paste.
bool numeric(LineRole role)
{
    return role == LineRole::Number || role == LineRole::Price || role == LineRole::Discount || role == LineRole::Digits;
}

// What a number typed into a line cell puts there, read whole against its
// column; a discount as percent or fraction, kept as the fraction.
grid::Grid::TypedCell typedCell(const LineColumn& col, const QString& field, const QString& text)
{
    // A discount of zero is stored as an empty value, so the cell shows blank rather than 0.
    if (col.role == LineRole::Discount) {
        const Result<Money> d = readDiscount(text, col.range, field);
        if (!d)
            return {{}, d.error().text};
        return {d->isZero() ? QVariant() : QVariant(numberText(*d)), {}};
    }
    // A Digits column is always read as a whole number, even when its range has decimals (for
    // example decimals 2 becomes NumberRange::integer()).
    const NumberRange range = col.role == LineRole::Digits && col.range.decimals > 0 ? NumberRange::integer() : col.range;
    const NumberReading r = readNumber(text, range);
    // Empty text gives a default TypedCell, with no value and no refusal, so clearing a cell
    // empties it without any message.
    if (r.empty())
        return {};
    // The refusal names the column through the caption passed in as field.
    if (!r.ok())
        return {{}, r.message(field, range)};
    return {numberText(r.value), {}};
}

// Builds the combo list of a LengthChoice column: entries joined by '|'. Each entry is '#' and the
// length key, then '*2' for the length at index 0 only, then ';' and the key, length, name and
// remark separated by tabs.
QString lengthList(const std::vector<MediaLength>& lengths)
{
    QStringList entries;
    for (size_t i = 0; i < lengths.size(); ++i) {
        const MediaLength& l = lengths[i];
        // A length whose key cannot be read cannot be picked.
        if (l.lengthId.isUnread())
            continue;
        entries << QStringLiteral("#%1%2;%3\t%4\t%5\t%6")
                       .arg(*l.lengthId)
                       .arg(i == 0 ? QStringLiteral("*2") : QString())
                       .arg(*l.lengthId)
                       .arg(heldText(l.length))
                       .arg(l.name, l.remark);
    }
    return entries.join(QLatin1Char('|'));
}

} // namespace

PricedLineGrid::PricedLineGrid(QWidget* parent) : QWidget(parent), m_grid(new grid::Grid(this)), m_menu(new QMenu(this))
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_grid);
    // Focus given to this widget passes to the grid.
    setFocusProxy(m_grid);
    m_grid->setObjectName(QStringLiteral("vsgDetail"));
    m_grid->setEditable(true);
    m_grid->setRowDragEnabled(true);
    m_grid->setFillEnabled(true);
    m_grid->setSortMode(grid::Grid::SortMode::None);
    // When an edit is allowed, its row, column and starting value are recorded, so userEdited can
    // put the old value back if a typed time is refused.
    m_grid->setEditGuard([this](int row, int c) {
        const bool ok = isCellEditable(row, m_grid->columnKey(c));
        if (ok) {
            m_editRow = row;
            m_editCol = c;
            m_editValue = m_grid->value(row, c);
        }
        return ok;
    });
    // A fill is handled by fill(), which asks the user and writes each target cell itself.
    m_grid->setFillGuard([this](int c, int source, int first, int last) { return fill(c, source, first, last); });
    // Only numeric line columns are read here; nullopt leaves the reading to the grid, and so does
    // column 0, because columnOf gives null for it.
    m_grid->setTypedReader([this](int, int c, const QString& text) -> std::optional<grid::Grid::TypedCell> {
        const LineColumn* col = columnOf(c);
        if (!col || !numeric(col->role))
            return std::nullopt;
        return typedCell(*col, m_grid->columnCaption(c), text);
    });
    connect(m_grid, &grid::Grid::cellChanged, this, &PricedLineGrid::userEdited);
    connect(m_grid, &grid::Grid::rowMoved, this, &PricedLineGrid::rowMoved);
    connect(m_grid, &grid::Grid::cellButtonClicked, this,
            [this](int row, int c) { emit lookupRequested(row, m_grid->columnKey(c)); });
    // Watches the view for focus so that gridFocused can be emitted.
    m_grid->view()->installEventFilter(this);
    // The row menu over a line: right click, Menu key, Shift+F10 or a reader's ShowMenu.
    m_grid->setRowMenuProvider([this](int row, int) -> QMenu* {
        // A row at or past rowCount() gets no menu.
        if (row >= rowCount())
            return nullptr;
        // The row-header column 0 is never made current; the cursor moves to the clicked row so
        // that the commands act on that row.
        const int col = std::max(1, m_grid->currentColumn());
        if (m_grid->currentRow() != row || m_grid->currentColumn() != col)
            m_grid->setCurrentCell(row, col);
        return m_menu;
    });

    m_menu->setTitle(QStringLiteral("网格"));
    m_menu->setObjectName(QStringLiteral("menuGrid"));
    const struct {
        const char* name;
        const char* caption;
        Qt::Key key;
        void (PricedLineGrid::*run)();
    } items[] = {
        {"mnuInsertRow", "插入行", Qt::Key_I, &PricedLineGrid::insertRowCommand},
        {"mnuCopyRow", "复制行", Qt::Key_C, &PricedLineGrid::copyRowCommand},
        {"mnuPasteRow", "粘贴行", Qt::Key_V, &PricedLineGrid::pasteRowCommand},
        {"mnuDeleteRow", "删除行", Qt::Key_D, &PricedLineGrid::deleteRowCommand},
    };
    for (const auto& it : items) {
        QAction* a = m_menu->addAction(QString::fromUtf8(it.caption));
        a->setObjectName(QLatin1String(it.name));
        a->setShortcut(QKeySequence(Qt::CTRL | it.key));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, it.run);
    }
}

QAction* PricedLineGrid::action(const QString& name) const { return m_menu->findChild<QAction*>(name); }

QString PricedLineGrid::title() const { return window() ? window()->windowTitle() : QString(); }

void PricedLineGrid::setLineLayout(const LineLayout& layout)
{
    // Keep what the rows hold across the new columns.
    const int rows = m_grid->rowCount();
    // Non-empty values are kept under lower-cased keys, one map per row; column 0 is skipped.
    std::vector<QHash<QString, QVariant>> kept(size_t(std::max(0, rows)));
    for (int r = 0; r < rows; ++r)
        for (int c = 1; c < m_grid->columnCount(); ++c)
            if (const QVariant v = m_grid->value(r, c); v.isValid() && !v.toString().isEmpty())
                kept[size_t(r)].insert(m_grid->columnKey(c).toLower(), v);

    m_layout = layout;
    std::vector<grid::Column> cols;
    // Column 0 is the row header: it has an empty key, is 330 twips wide and is held fixed by
    // setFixedColumns(1).
    cols.push_back({.key = QString(), .headers = {QString()}, .width = grid::twips(330), .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    for (const LineColumn& lc : m_layout.columns) {
        grid::Column c;
        c.key = lc.key;
        c.headers = lc.headers.isEmpty() ? QStringList{QString()} : lc.headers;
        c.width = grid::twips(lc.widthTwips);
        c.type = dataType(lc.role);
        c.format = gridFormat(lc);
        // Right alignment wins when a column is marked both right-aligned and centred.
        c.alignment = (lc.rightAligned ? Qt::AlignRight : lc.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
        c.hidden = lc.hidden;
        c.merge = true;
        c.maxLength = lc.maxLength;
        c.capitals = lc.capitals;
        if (lc.role == LineRole::Time)
            c.editMask = QStringLiteral("00:00");
        if (lc.role == LineRole::Number || lc.role == LineRole::Price || lc.role == LineRole::Discount)
            c.keyFilter = grid::KeyFilter::Number;
        else if (lc.role == LineRole::Digits)
            c.keyFilter = grid::KeyFilter::Digits;
        switch (lc.role) {
        case LineRole::Choice:
            c.editor = grid::Editor::Combo;
            // Takes the list stored earlier by setChoices, so choices can be given before the
            // layout.
            c.comboList = m_choices.value(lc.key.toLower());
            break;
        case LineRole::LengthChoice:
            c.editor = grid::Editor::Combo;
            c.comboList = lengthList(m_lengths);
            break;
        case LineRole::Weekday:
            c.editor = grid::Editor::WeekdayMask;
            break;
        case LineRole::LookupButton:
            c.editor = grid::Editor::Button;
            break;
        default:
            break;
        }
        cols.push_back(std::move(c));
    }
    {
        // The column and row changes are made inside one UpdateBlock.
        grid::Grid::UpdateBlock bulk(m_grid);
        m_grid->setHeaderRowCount(m_layout.headerRows);
        m_grid->setColumns(std::move(cols));
        m_grid->setFixedColumns(1);
        m_grid->setHeaderRowMerge(0, m_layout.headerRows > 1);
        // Keeps at least one row, so an entry row exists even when the grid had no rows before.
        m_grid->setRowCount(std::max(1, rows));
        for (int r = 0; r < rows; ++r) {
            for (auto it = kept[size_t(r)].cbegin(); it != kept[size_t(r)].cend(); ++it)
                if (const int c = m_grid->columnByKey(it.key()); c > 0)
                    m_grid->setValue(r, c, it.value());
            // The slot colour is set again from the restored Daypart_ID value.
            markSlotLine(r, isSlotLine(r));
        }
    }
    // The column index of a choice is the count passed to setFrozenColumns, so by default every
    // column through frozenThrough is frozen; with no choices nothing is frozen.
    const auto choices = frozenChoices();
    setFrozenColumns(choices.isEmpty() ? 0 : choices.last().second);
}

void PricedLineGrid::setLengths(const std::vector<MediaLength>& lengths)
{
    // Updates the lists of LengthChoice columns that are already laid out; a later setLineLayout
    // reads m_lengths itself.
    m_lengths = lengths;
    for (const LineColumn& lc : m_layout.columns)
        if (lc.role == LineRole::LengthChoice)
            m_grid->setColumnComboList(m_grid->columnByKey(lc.key), lengthList(m_lengths));
}

void PricedLineGrid::setChoices(const QString& key, const QStringList& values)
{
    // Kept even if the column does not exist yet, so a later setLineLayout still finds the list.
    m_choices.insert(key.toLower(), values.join(QLatin1Char('|')));
    if (const int c = m_grid->columnByKey(key); c > 0)
        m_grid->setColumnComboList(c, values.join(QLatin1Char('|')));
}

void PricedLineGrid::setReadOnly(bool on)
{
    // Read-only blocks editing through isCellEditable and blocks the paste, insert and delete
    // commands. Copy still works.
    m_readOnly = on;
    m_grid->setFillEnabled(!on);
    m_grid->setRowDragEnabled(!on);
}

void PricedLineGrid::setCellLocked(int row, const QString& key, bool locked)
{
    // An unknown key or a row out of range is ignored.
    if (const int c = m_grid->columnByKey(key); c > 0 && row >= 0 && row < rowCount())
        m_grid->setCellData(row, c, locked ? QVariant(kLocked) : QVariant());
}

bool PricedLineGrid::lockedBySwitch(const LineColumn& column) const
{
    // Price and discount columns are locked when the switches do not allow changes on their side.
    return (column.role == LineRole::Price || column.role == LineRole::Discount) && !m_switches.changes(column.side);
}

// The order matters. A range check comes first, then an unknown key, then the window's rule, which
// can allow even a switch-locked or locked cell. After that come the switch lock and the cell
// lock, and last the layout's rule for typed or slot lines.
bool PricedLineGrid::isCellEditable(int row, const QString& key) const
{
    if (m_readOnly || row < 0 || row >= rowCount())
        return false;
    const LineColumn* col = m_layout.find(key);
    if (!col)
        return false;
    if (m_rule)
        if (const std::optional<bool> decided = m_rule(row, col->key))
            return *decided;
    if (lockedBySwitch(*col))
        return false;
    if (m_grid->cellData(row, m_grid->columnByKey(key)).toString() == kLocked)
        return false;
    return cellEditable(m_layout, *col, isSlotLine(row));
}

QList<QPair<QString, int>> PricedLineGrid::frozenChoices() const
{
    QList<QPair<QString, int>> out;
    // A frozenThrough key that is not found gives a value below 1, and then there are no choices.
    // Each choice pairs the first header row's caption with the column index; hidden columns are
    // skipped.
    const int last = m_grid->columnByKey(m_layout.frozenThrough);
    for (int c = 1; c <= last; ++c)
        if (!m_grid->isColumnHidden(c))
            out.append({m_grid->headerText(0, c), c});
    return out;
}

void PricedLineGrid::setFrozenColumns(int count) { m_grid->setFrozenColumns(count); }

int PricedLineGrid::rowCount() const { return m_grid->rowCount(); }

// A row is a slot line when Daypart_ID reads as a non-zero number; empty or non-numeric text reads
// as 0.
bool PricedLineGrid::isSlotLine(int row) const { return number(row, QStringLiteral("Daypart_ID")) != 0; }

QVariant PricedLineGrid::value(int row, const QString& key) const
{
    const int c = m_grid->columnByKey(key);
    // An unknown key gives an invalid QVariant rather than a cell.
    return c < 0 ? QVariant() : m_grid->value(row, c);
}

QString PricedLineGrid::text(int row, const QString& key) const
{
    const int c = m_grid->columnByKey(key);
    return c < 0 ? QString() : m_grid->text(row, c);
}

double PricedLineGrid::number(int row, const QString& key) const
{
    bool ok = false;
    // Commas are removed first, so "1,250.5" reads as 1250.5; text that still cannot be read gives
    // 0.
    const double d = value(row, key).toString().remove(QLatin1Char(',')).toDouble(&ok);
    return ok ? d : 0;
}

Money PricedLineGrid::amount(int row, const QString& key) const { return Money::fromVariant(value(row, key)); }

const LineColumn* PricedLineGrid::columnOf(int c) const { return c > 0 ? m_layout.find(m_grid->columnKey(c)) : nullptr; }

void PricedLineGrid::putCell(int row, const QString& key, const QVariant& v)
{
    if (const int c = m_grid->columnByKey(key); c > 0)
        m_grid->setValue(row, c, v);
}

// Unlike putCell, this runs cellChangedRules, so changed() fires and a value written to the entry
// row adds a new entry row.
void PricedLineGrid::setCell(int row, const QString& key, const QVariant& v)
{
    const int c = m_grid->columnByKey(key);
    if (c <= 0)
        return;
    m_grid->setValue(row, c, v);
    cellChangedRules(row, c);
}

void PricedLineGrid::setLineCount(int lines)
{
    // A negative count is taken as 0 lines.
    lines = std::max(0, lines);
    // The row that becomes the entry row is made anew: cut to the lines
    // alone, a shorter load would leave the old last line standing there,
    // values, colours and locks with it.
    const int row = m_grid->currentRow(), column = m_grid->currentColumn();
    // For example, 10 rows and a load of 3 lines: cut to 3 rows, then 4, so row 3 is a fresh entry
    // row. With 2 rows and 3 lines there is no cut; the grid grows to 4 rows.
    const bool cut = m_grid->rowCount() > lines;
    if (cut)
        m_grid->setRowCount(lines);
    m_grid->setRowCount(lines + 1);
    // The cursor stays on the entry row when it stood there or below.
    if (cut && row >= lines && column >= 0)
        m_grid->setCurrentCell(lines, column);
}

void PricedLineGrid::markSlotLine(int row, bool slot)
{
    m_grid->setRowColors(row, slot ? slotColor() : QColor());
}

int PricedLineGrid::insertionRow() const
{
    const int cur = m_grid->currentRow();
    // With no current row, or with the cursor on the entry row, the entry row is used.
    return cur >= 0 && cur < entryRow() ? cur : entryRow();
}

// The position is clamped to 0..entryRow(), so the inserted row always goes before the entry row
// and that row stays last.
void PricedLineGrid::insertLine(int at) { m_grid->insertRow(std::clamp(at, 0, std::max(0, entryRow()))); }

void PricedLineGrid::removeLine(int row)
{
    // The entry row and rows out of range are never removed.
    if (row >= 0 && row < entryRow())
        m_grid->removeRow(row);
}

bool PricedLineGrid::isRowEmpty(int row) const
{
    // Column 0 is ignored; a cell holding only whitespace counts as empty.
    for (int c = 1; c < m_grid->columnCount(); ++c)
        if (!m_grid->value(row, c).toString().trimmed().isEmpty())
            return false;
    return true;
}

void PricedLineGrid::userEdited(int row, int c)
{
    // Values written during a load trigger no rules.
    if (isLoading())
        return;
    const LineColumn* col = columnOf(c);
    if (!col)
        return;
    // The earlier value is known only if the edit guard recorded an edit starting on this same
    // cell; otherwise an empty value is put back.
    const QVariant before = (row == m_editRow && c == m_editCol) ? m_editValue : QVariant();
    const QVariant now = m_grid->value(row, c);
    switch (col->role) {
    case LineRole::Time:
        // An invalid time brings back the earlier value and shows an error. The editor then
        // reopens with the refused text, so the user can correct it.
        if (!now.toString().isEmpty() && !core::IsValidAirTime(now.toString())) {
            const QString typed = m_grid->text(row, c);
            m_grid->setValue(row, c, before);
            ui::critical(this, title(), QStringLiteral("时间输入错误!"));
            reopenEditor(row, c, typed);
            return;
        }
        break;
    case LineRole::LengthChoice: {
        const QString picked = now.toString();
        const MediaLength* found = nullptr;
        // Matches the picked key with each length, the last match winning. The length, key, name
        // and remark cells are copied from it; an empty pick or no match clears all four cells.
        for (const MediaLength& l : m_lengths)
            if (!picked.isEmpty() && l.lengthId == Held<int>(picked.toInt()))
                found = &l;
        putCell(row, QStringLiteral("Length"), found ? heldValue(found->length) : QVariant());
        putCell(row, QStringLiteral("Length_ID"), found ? heldValue(found->lengthId) : QVariant());
        putCell(row, QStringLiteral("Length_Name"), found ? QVariant(found->name) : QVariant());
        putCell(row, QStringLiteral("Length_Remark"), found ? QVariant(found->remark) : QVariant());
        break;
    }
    default:
        break;
    }
    cellChangedRules(row, c);
    emit cellEdited(row, col->key);
}

void PricedLineGrid::cellChangedRules(int row, int c)
{
    if (isLoading())
        return;
    emit changed();
    // A value typed into the entry row turns it into a line and adds a new entry row. If the
    // layout asks for it, editing any column except Daypart_ID also clears the slot key and
    // colour.
    if (row == entryRow() && !m_grid->value(row, c).toString().isEmpty()) {
        // A line started in the entry row is a typed line.
        if (m_layout.entryClearsSlot && m_grid->columnKey(c).compare(QLatin1String("Daypart_ID"), Qt::CaseInsensitive) != 0) {
            putCell(row, QStringLiteral("Daypart_ID"), QVariant());
            markSlotLine(row, false);
        }
        m_grid->addRow();
    }
}

void PricedLineGrid::reopenEditor(int row, int c, const QString& typed)
{
    // Deferred to the event loop so that the editor opens after the current edit has ended.
    QTimer::singleShot(0, this, [this, row, c, typed] { m_grid->editCell(row, c, typed); });
}

bool PricedLineGrid::fill(int c, int source, int first, int last)
{
    const QString key = m_grid->columnKey(c);
    // Nothing is written unless the user answers Yes.
    const QString question = QStringLiteral("您确定要替换选定单元格内容为\"%1\"吗?").arg(m_grid->text(source, c));
    if (ui::question(this, title(), question) != ui::Answer::Yes)
        return false;
    // The source cell holds what its column takes: each target takes it as it is.
    const QVariant v = m_grid->value(source, c);
    // Rows stop before the entry row; the source row and cells that cannot be edited keep their
    // values.
    for (int r = first; r <= last && r < entryRow(); ++r) {
        if (r == source || !isCellEditable(r, key))
            continue;
        m_grid->setValue(r, c, v);
        cellChangedRules(r, c);
    }
    // The cells are written here, each by its own rule.
    return false;
}

void PricedLineGrid::rowMoved(int from, int to)
{
    // If the entry row was dragged away, it goes back to the end. If a line was dropped at the
    // end, that line moves up one, which puts the entry row last again; for example, with 5 rows,
    // a line dragged from row 1 to row 4 is moved to row 3.
    const int last = rowCount() - 1;
    if (from == last)
        m_grid->moveRow(to, last);
    else if (to == last)
        m_grid->moveRow(last, last - 1);
    if (!isLoading())
        emit changed();
}

bool PricedLineGrid::eventFilter(QObject* watched, QEvent* event)
{
    // The event always passes on to the base filter.
    if (watched == m_grid->view() && event->type() == QEvent::FocusIn)
        emit gridFocused();
    return QWidget::eventFilter(watched, event);
}

void PricedLineGrid::insertRowCommand()
{
    if (m_readOnly)
        return;
    // An empty grid just gets one row.
    if (rowCount() == 0) {
        m_grid->addRow();
        return;
    }
    const int cur = m_grid->currentRow();
    // Inserts a blank line above the current row, which can also be the entry row; with no current
    // row the user is asked to choose a position.
    if (cur >= 0 && cur < rowCount()) {
        m_grid->insertRow(cur);
        return;
    }
    ui::information(this, title(), QStringLiteral("请选择要插入行的位置!"));
    m_grid->setFocus();
}

void PricedLineGrid::copyRowCommand()
{
    const int cur = m_grid->currentRow();
    if (cur < 0 || cur >= rowCount())
        return;
    QStringList cells;
    // Column 0 is skipped; the values go to the clipboard joined by tabs, and m_copied, which
    // paste requires, is set.
    for (int c = 1; c < m_grid->columnCount(); ++c)
        cells << m_grid->value(cur, c).toString();
    QApplication::clipboard()->setText(cells.join(QLatin1Char('\t')));
    m_copied = true;
    emit copiedRowChanged(true);
}

void PricedLineGrid::pasteRowCommand()
{
    const int cur = m_grid->currentRow();
    if (m_readOnly || !m_copied || cur < 0 || cur >= rowCount())
        return;
    // A row that already holds text is overwritten only after the user confirms.
    if (!isRowEmpty(cur)
        && ui::question(this, title(), QStringLiteral("现有数据将被覆盖,您确定要继续吗?")) != ui::Answer::Yes)
        return;
    const QStringList pieces = QApplication::clipboard()->text().split(QLatin1Char('\t'));
    QString refusal;
    // Piece i goes to column i + 1; pieces past the last column are dropped.
    for (int i = 0; i < pieces.size() && i + 1 < m_grid->columnCount(); ++i) {
        const int c = i + 1;
        const LineColumn* col = columnOf(c);
        // Keys of another line (its slot, its number) never come with a paste.
        if (!col || col->role == LineRole::SlotKey || col->role == LineRole::HiddenKey || lockedBySwitch(*col))
            continue;
        const QString piece = pieces.at(i).trimmed();
        if (col->role == LineRole::Time) {
            // Time text is put into normal form by normalTime.
            m_grid->setValue(cur, c, normalTime(piece));
        } else if (numeric(col->role)) {
            // A piece its column cannot take leaves the cell empty, and is told.
            const grid::Grid::TypedCell cell = typedCell(*col, m_grid->columnCaption(c), piece);
            // Only the first refusal is kept and shown once the paste ends.
            if (!cell.refusal.isEmpty() && refusal.isEmpty())
                refusal = cell.refusal;
            m_grid->setValue(cur, c, cell.value);
        } else {
            // Capitals first: a letter may become two, and the limit holds after it.
            const QString text = col->capitals ? pieces.at(i).toUpper() : pieces.at(i);
            m_grid->setValue(cur, c, col->maxLength > 0 ? leftCharacters(text, col->maxLength) : text);
        }
    }
    // A pasted row is always a typed line, so its slot key and colour are cleared.
    putCell(cur, QStringLiteral("Daypart_ID"), QVariant());
    markSlotLine(cur, false);
    emit changed();
    // A paste into the entry row that leaves it non-empty adds a new entry row.
    if (cur == entryRow() && !isRowEmpty(cur))
        m_grid->addRow();
    if (!refusal.isEmpty())
        ui::critical(this, title(), refusal);
}

void PricedLineGrid::deleteRowCommand()
{
    const int cur = m_grid->currentRow();
    // The entry row stays: it is where new lines begin.
    if (m_readOnly || cur < 0 || cur >= entryRow())
        return;
    // Deleting a row clears the copied flag, so a paste is not possible until a row is copied
    // again.
    m_copied = false;
    emit copiedRowChanged(false);
    m_grid->removeRow(cur);
    emit changed();
}

int PricedLineGrid::copyMediaPrices()
{
    // Returns 0 and writes nothing unless the client-price switch allows changes.
    if (m_readOnly || !m_switches.changeClient)
        return 0;
    int written = 0;
    for (const LineColumn& lc : m_layout.columns) {
        if (lc.role != LineRole::Price || lc.side != PriceSide::Client)
            continue;
        // Each client price column pairs with the column of the same key plus "_Media", for
        // example "Price" with "Price_Media"; the pair is used only when the layout has it.
        const QString media = lc.key + QStringLiteral("_Media");
        if (!m_layout.find(media))
            continue;
        for (int r = 0; r < entryRow(); ++r)
            if (amount(r, media) > Money() && amount(r, lc.key).isZero()) {
                putCell(r, lc.key, value(r, media));
                ++written;
            }
    }
    emit changed();
    return written;
}

} // namespace k7::rates
