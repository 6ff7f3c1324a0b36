/*
 * Wraps a SpotModel in a QTableView and turns keys, the context menu and the clipboard into edits
 * of the model's sheet. The constructor wires the view: CountDelegate marks day editors as count
 * boxes and leaves Enter to the grid's own event filter, which moves to the next day or ends the
 * edit. Commands and keys share selectedRange, which turns view columns into sheet days through
 * SpotModel::columnDay, and every command that writes cells first checks read-only. Refusals from
 * the model arrive queued and carry title(), which prefers the caption given by setMessageTitle
 * over the window's. Row and scroll changes are passed on as signals so the line grid can follow.
 */
#include "schedule/SpotGrid.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/widgets/TextLimit.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace k7::schedule {

namespace {

// A day cell's text is read as a count whole (SpotSheet::readTyped): a
// number no cell holds is refused naming 次数, never cut to one it holds.
class CountDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base delegate's editor is kept; only a QLineEdit is marked as a number box and named 次数
    // for accessibility.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            ui::markNumberBox(edit);
            edit->setAccessibleName(QStringLiteral("次数"));
        }
        // A right click on the editor is one on the grid: the grid's menu, not the box's.
        if (w)
            w->setContextMenuPolicy(Qt::NoContextMenu);
        return w;
    }

protected:
    // Enter in the editor is the grid's Enter: the step to the next day
    // commits and closes the editor. The delegate's own Enter would commit
    // once more later, with an editor the view has let go by then.
    bool eventFilter(QObject* editor, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Returning false skips the delegate's own Enter handling and lets the key travel on
            // as an ordinary key press.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return false;
        }
        // Every other event, Escape and Tab included, keeps the base delegate's handling.
        return QStyledItemDelegate::eventFilter(editor, event);
    }
};

} // namespace

SpotGrid::SpotGrid(QWidget* parent)
    : QWidget(parent), m_model(new SpotModel(this)), m_view(new QTableView(this)), m_menu(new QMenu(QStringLiteral("次数"), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setModel(m_model);
    // The delegate is parented to the view, so it is deleted with it.
    m_view->setItemDelegate(new CountDelegate(m_view));
    m_view->setAccessibleName(QStringLiteral("广告排期"));
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setDefaultSectionSize(grid::twips(270) + 4);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setStretchLastSection(false);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_view->setWordWrap(false);
    // AnyKeyPressed lets a typed digit open the editor at once, replacing the cell's text.
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    // With one contiguous block, the bounding box selectedRange builds from the selected indexes
    // covers exactly the selection.
    m_view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The view's key presses reach SpotGrid::eventFilter before the view handles them.
    m_view->installEventFilter(this);
    // The default prompt is a plain QInputDialog; setCountPrompt replaces it, and a cancelled
    // dialog gives nullopt.
    m_prompt = [](QWidget* parent, const QString& title, const QString& prompt, const QString& answer)
        -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, answer, &ok);
        if (!ok)
            return std::nullopt;
        return text;
    };
    // A model reset rebuilds the header sections at the default size, so the total column is
    // widened again after each reset (setPeriod, endLoad).
    auto sizeTotalColumn = [this] { m_view->setColumnWidth(0, grid::twips(600)); };
    sizeTotalColumn();
    connect(m_model, &QAbstractItemModel::modelReset, this, sizeTotalColumn);
    connect(m_model, &SpotModel::spotsChanged, this, &SpotGrid::spotsChanged);
    // Told once the refused editor has closed, not while it commits.
    connect(m_model, &SpotModel::entryRefused, this,
            [this](const QString& message) { ui::critical(this, title(), message); }, Qt::QueuedConnection);
    m_menu->setObjectName(QStringLiteral("menuSpot"));
    m_menu->addAction(QStringLiteral("输入档次"), this, &SpotGrid::inputSpots)->setObjectName(QStringLiteral("mnuSpot"));
    m_menu->addAction(QStringLiteral("粘贴"), this, &SpotGrid::pasteSpots)->setObjectName(QStringLiteral("mnuPaste"));
    // The request gives a point in viewport coordinates; showMenu wants a global one.
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        const QPoint at = m_view->viewport()->mapToGlobal(p);
        showMenu(&at);
    });
    // Only a change of row is reported: moving from day 3 to day 4 of the same line stays quiet.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                if (now.row() != before.row())
                    emit currentRowChanged(now.row());
            });
    // setTopRow writes a row number into this scroll bar, which holds while the view scrolls per
    // item.
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { emit topRowChanged(topRow()); });
}

void SpotGrid::setReadOnly(bool readOnly)
{
    m_model->setReadOnly(readOnly);
}

// Column 0 (the total) never takes an entry; for a day the sheet's canEdit decides, so closed
// cells and read-only sheets give false.
bool SpotGrid::isEditableHere() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() && i.column() > 0 && m_model->sheet().canEdit(i.row(), SpotModel::columnDay(i.column()));
}

// With nothing selected the current cell alone is the range, and there column 0 yields day -1
// unchanged. With a selection the bounding box is taken and its left edge raised to day 0: columns
// 0..3 give days -1..2, hence left 0, right 2.
SpotRange SpotGrid::selectedRange() const
{
    const QModelIndexList sel = m_view->selectionModel()->selectedIndexes();
    SpotRange r;
    if (sel.isEmpty()) {
        const QModelIndex i = m_view->currentIndex();
        if (!i.isValid())
            return r;
        return {i.row(), SpotModel::columnDay(i.column()), i.row(), SpotModel::columnDay(i.column())};
    }
    r = {INT_MAX, INT_MAX, -1, -1};
    for (const QModelIndex& i : sel) {
        r.top = std::min(r.top, i.row());
        r.bottom = std::max(r.bottom, i.row());
        r.left = std::min(r.left, SpotModel::columnDay(i.column()));
        r.right = std::max(r.right, SpotModel::columnDay(i.column()));
    }
    r.left = std::max(r.left, 0);
    return r;
}

void SpotGrid::setCurrentCell(int row, int day)
{
    // Days count from 0, so day d sits in view column d + 1.
    m_view->setCurrentIndex(m_model->index(row, SpotModel::dayColumn(day)));
}

int SpotGrid::currentRow() const
{
    return m_view->currentIndex().row();
}

int SpotGrid::topRow() const
{
    // The row at the viewport's top edge, or -1 when the view has no rows.
    return m_view->rowAt(0);
}

void SpotGrid::setTopRow(int row)
{
    m_view->verticalScrollBar()->setValue(row);
}

QString SpotGrid::title() const
{
    // setMessageTitle's caption wins; else the top-level window's title.
    if (!m_title.isEmpty())
        return m_title;
    return window() ? window()->windowTitle() : QString();
}

void SpotGrid::inputSpots()
{
    if (isReadOnly())
        return;
    // The box is offered prefilled with 1.
    const std::optional<QString> answer = m_prompt(this, title(), QStringLiteral("请输入档次:"), QStringLiteral("1"));
    // A cancelled box is an answer that is no number.
    const TypedSpots n = SpotSheet::readAnswer(answer.value_or(QString()));
    if (n.kind != TypedSpots::Kind::Count) {
        ui::critical(this, title(), n.refusal);
        return;
    }
    // The one count is written into every cell of the selection; the model reports what the sheet
    // refuses.
    m_model->fill(selectedRange(), n.count);
}

void SpotGrid::pasteSpots()
{
    const QModelIndex i = m_view->currentIndex();
    if (isReadOnly() || !i.isValid())
        return;
    // A block with a cell that is no count is refused whole.
    const QString text = QApplication::clipboard()->text();
    if (!SpotSheet::isCountBlock(text)) {
        ui::information(this, title(), QStringLiteral("剪贴板中未含表格以及档次内容!"));
        return;
    }
    // A current cell in the total column pastes from day 0.
    m_model->paste(i.row(), std::max(SpotModel::columnDay(i.column()), 0), text);
}

void SpotGrid::deleteSpots()
{
    if (!isReadOnly())
        m_model->clear(selectedRange());
}

// Committing runs SpotModel::setData, which may refuse the text; closing then drops the editor
// either way. Nothing happens when no editor is open on the current cell.
void SpotGrid::finishEditing()
{
    // The menu's commands write the cells: what is typed goes in first.
    if (QWidget* editor = m_view->indexWidget(m_view->currentIndex())) {
        QAbstractItemDelegate* d = m_view->itemDelegate();
        emit d->commitData(editor);
        emit d->closeEditor(editor);
    }
}

// No menu on a cell that takes no entry, such as the total column or a closed day. From the
// keyboard the menu opens just below the current cell, after scrolling it into view; if the cell
// still lies outside the viewport, the viewport's origin is used.
void SpotGrid::showMenu(const QPoint* globalPos)
{
    if (!isEditableHere())
        return;
    finishEditing();
    QPoint at;
    if (globalPos) {
        at = *globalPos;
    } else {
        const QModelIndex i = m_view->currentIndex();
        m_view->scrollTo(i);
        const QRect r = m_view->visualRect(i) & m_view->viewport()->rect();
        at = m_view->viewport()->mapToGlobal(r.isEmpty() ? QPoint() : QPoint(r.left() + 4, r.bottom()));
    }
    m_menu->popup(at);
}

// Each handled key is consumed even when nothing is done, so the view never acts on it itself.
// Copy works in read-only mode too.
bool SpotGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex i = m_view->currentIndex();
        if (grid::isMenuKey(key)) {
            showMenu(nullptr);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Moving on commits an open edit; on the last day it is ended here.
            if (i.isValid() && i.column() + 1 < m_model->columnCount())
                m_view->setCurrentIndex(m_model->index(i.row(), i.column() + 1));
            else
                finishEditing();
            return true;
        }
        // Only from day 0 (column 1); Left in the total column is left to the view.
        if (key->key() == Qt::Key_Left && i.isValid() && i.column() == 1) {
            emit leftFromFirstDay();
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            if (isEditableHere())
                deleteSpots();
            return true;
        }
        if (key->matches(QKeySequence::Paste)) {
            if (isEditableHere())
                pasteSpots();
            return true;
        }
        if (key->matches(QKeySequence::Copy)) {
            QApplication::clipboard()->setText(m_model->sheet().copy(selectedRange()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace k7::schedule
