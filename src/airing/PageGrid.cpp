/*
 * Provides the page grid of the make-up window and the drag format that carries an ad onto it. An
 * ad drag holds the ad's list row under kPageAdMime. PageGrid lays a PageBlockLabel on its
 * viewport over each block's modules, keeps the labels in m_blocks by block number and re-places
 * them on every scroll and resize. A drop on a label is taken only when the row is readable and
 * the grid's drop guard agrees, and it comes out as PageGrid::adDropped; drops on free modules are
 * refused. Context menus come out as blockMenuRequested from a label or freeMenuRequested from the
 * grid itself.
 */
#include "airing/PageGrid.h"

#include "platform/grid/Grid.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>

namespace k7::airing {

QMimeData* pageAdMimeData(int adRow, const QString& text)
{
    auto* data = new QMimeData;
    // The row travels as its decimal text, so row 7 becomes the bytes "7"; the plain text goes
    // along as a second format.
    data->setData(kPageAdMime, QByteArray::number(adRow));
    data->setText(text);
    return data;
}

int pageAdRow(const QMimeData* data)
{
    // A null pointer, a drag without the ad format, or a payload that is not a whole number all
    // give -1.
    if (!data || !data->hasFormat(kPageAdMime))
        return -1;
    bool ok = false;
    const int row = data->data(kPageAdMime).toInt(&ok);
    return ok ? row : -1;
}

PageBlockLabel::PageBlockLabel(int number, QWidget* parent) : QLabel(parent), m_number(number)
{
    setObjectName(QStringLiteral("labShow"));
    // The block number is also kept as the "tag" property.
    setProperty("tag", number);
    setAcceptDrops(true);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Modules are small; a smaller type lets more of the four lines show.
    QFont f = font();
    // 0.8 of the inherited size: a 10 point font becomes 8 points.
    f.setPointSizeF(f.pointSizeF() * 0.8);
    setFont(f);
    // See-through, so the block's numbers show in its modules beneath the text.
    setStyleSheet(QStringLiteral(
        "QLabel { background-color: rgba(255, 226, 140, 90); border: 2px solid #1f4e9c; color: #102a5c; }"));
    // Called once with empty text, so the accessible name exists from the start.
    setAd(QString());
}

void PageBlockLabel::setAd(const QString& text)
{
    // Ad text uses '\r' between its lines, and the label needs '\n' to break them; the caller's
    // string itself is left unchanged.
    setText(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // For an empty block the accessible name gives the block number alone; otherwise it gives the
    // number and the ad's lines joined by spaces.
    setAccessibleName(text.isEmpty() ? QStringLiteral("版块%1(空)").arg(m_number)
                                     : QStringLiteral("版块%1: %2").arg(m_number).arg(this->text().replace(
                                           QLatin1Char('\n'), QLatin1Char(' '))));
}

void PageBlockLabel::contextMenuEvent(QContextMenuEvent* event)
{
    // The signal carries the block number, so the window knows which block the menu is for.
    // Accepting keeps the event from reaching the grid, which would otherwise offer the
    // free-module menu.
    emit menuRequested(m_number, event->globalPos());
    event->accept();
}

bool PageBlockLabel::accepts(const QMimeData* data) const
{
    // A label lives on the grid's viewport, so the PageGrid is its grandparent; without one,
    // nothing is accepted.
    auto* grid = qobject_cast<PageGrid*>(parentWidget() ? parentWidget()->parentWidget() : nullptr);
    // Both a readable ad row and the window's guard for this block are needed.
    return pageAdRow(data) >= 0 && grid && grid->acceptsDrop(m_number);
}

void PageBlockLabel::dragEnterEvent(QDragEnterEvent* event)
{
    // Enter and move run the same check, so the cursor turns to no-drop as soon as it crosses onto
    // a block the guard refuses.
    if (accepts(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void PageBlockLabel::dragMoveEvent(QDragMoveEvent* event)
{
    if (accepts(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void PageBlockLabel::dropEvent(QDropEvent* event)
{
    // The check repeats at the drop itself, so a refused drop emits nothing.
    if (!accepts(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // showBlock forwards this signal as PageGrid::adDropped, which the window turns into placeAd.
    emit dropped(m_number, pageAdRow(event->mimeData()));
}

PageGrid::PageGrid(QWidget* parent) : QTableWidget(parent)
{
    setObjectName(QStringLiteral("vsgDetail"));
    setAccessibleName(QStringLiteral("版面模块"));
    // Modules are never edited in place; their text changes only through setModule.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setAcceptDrops(true);
    // Drops land on the viewport, so it too must accept them.
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    // Fixed sections of 300 by 250 twips keep every module the same size whatever the user does to
    // the headers.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(4);
    verticalHeader()->setMinimumSectionSize(4);
    horizontalHeader()->setDefaultSectionSize(grid::twips(300));
    verticalHeader()->setDefaultSectionSize(grid::twips(250));
    horizontalHeader()->setFixedHeight(grid::twips(250));
    verticalHeader()->setFixedWidth(grid::twips(480));
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setCornerButtonEnabled(false);
}

void PageGrid::clearPage()
{
    // Labels are children of the viewport, not table items, so clear() would not remove them; they
    // are deleted here first.
    for (auto& [n, p] : m_blocks)
        delete p.label;
    m_blocks.clear();
    // clear() also removes the header items, which is why setPage sets the header labels again.
    clear();
    setRowCount(0);
    setColumnCount(0);
}

void PageGrid::setPage(int rows, int cols)
{
    clearPage();
    setRowCount(rows);
    setColumnCount(cols);
    QStringList down, across;
    // Example: 2 rows and 3 columns give headers "A1", "A2" down and "1", "2", "3" across.
    for (int r = 1; r <= rows; ++r)
        down << QStringLiteral("A%1").arg(r);
    for (int c = 1; c <= cols; ++c)
        across << QString::number(c);
    setVerticalHeaderLabels(down);
    setHorizontalHeaderLabels(across);
    for (int c = 0; c < cols; ++c)
        if (QTableWidgetItem* h = horizontalHeaderItem(c))
            h->setTextAlignment(Qt::AlignCenter);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Every cell gets an item, so setModule and module always find one within the page.
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            setItem(r, c, item);
        }
}

void PageGrid::setModule(int row, int col, const QString& text)
{
    // Coordinates are 1-based; a module outside the page has no item, and the call does nothing.
    if (QTableWidgetItem* it = item(row - 1, col - 1))
        it->setText(text);
}

QString PageGrid::module(int row, int col) const
{
    const QTableWidgetItem* it = item(row - 1, col - 1);
    // Outside the page this reads as an empty string, the same as a free module.
    return it ? it->text() : QString();
}

PageBlockLabel* PageGrid::showBlock(int n, int c1, int c2, int c3, int c4, const QString& text)
{
    // Any earlier label with the same number is removed first, so a redraw replaces it instead of
    // stacking a second one.
    hideBlock(n);
    auto* label = new PageBlockLabel(n, viewport());
    label->setAd(text);
    connect(label, &PageBlockLabel::menuRequested, this, &PageGrid::blockMenuRequested);
    connect(label, &PageBlockLabel::dropped, this, &PageGrid::adDropped);
    // c1 and c2 are the top row and left column, c3 and c4 the bottom row and right column, all
    // 1-based.
    m_blocks[n] = {label, c1, c2, c3, c4};
    place(n);
    label->show();
    return label;
}

void PageGrid::hideBlock(int n)
{
    auto it = m_blocks.find(n);
    if (it == m_blocks.end())
        return;
    delete it->second.label;
    m_blocks.erase(it);
}

PageBlockLabel* PageGrid::blockLabel(int n) const
{
    auto it = m_blocks.find(n);
    return it == m_blocks.end() ? nullptr : it->second.label;
}

// A block covers exactly its modules wherever the grid is scrolled.
void PageGrid::place(int n)
{
    // at() throws for an unknown n; the callers here pass only numbers already stored.
    const Placed& p = m_blocks.at(n);
    // visualRect gives viewport coordinates, the space the label lives in. Example: a block from
    // 2,3 to 4,5 spans cells (1,2) to (3,4) 0-based, and the label takes the rectangle joining the
    // two.
    const QRect first = visualRect(model()->index(p.c1 - 1, p.c2 - 1));
    const QRect last = visualRect(model()->index(p.c3 - 1, p.c4 - 1));
    p.label->setGeometry(first.united(last));
}

void PageGrid::selectedRange(int* top, int* left, int* bottom, int* right) const
{
    *top = *left = *bottom = *right = 0;
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty() || rowCount() == 0 || columnCount() == 0)
        return;
    int t = rowCount(), l = columnCount(), b = -1, r = -1;
    // Several ranges collapse into the one rectangle that bounds them all. Example: rows 0–1 of
    // column 2 plus row 3 of columns 0–1 give top 1, left 1, bottom 4, right 3 (1-based).
    for (const auto& s : ranges) {
        t = std::min(t, s.topRow());
        l = std::min(l, s.leftColumn());
        b = std::max(b, s.bottomRow());
        r = std::max(r, s.rightColumn());
    }
    *top = t + 1, *left = l + 1, *bottom = b + 1, *right = r + 1;
}

void PageGrid::contextMenuEvent(QContextMenuEvent* event)
{
    // Reached only over free modules, since block labels accept their own menu events.
    emit freeMenuRequested(event->globalPos());
    event->accept();
}

// Over free modules an ad shows the copy effect, but a drop there places nothing.
void PageGrid::dragEnterEvent(QDragEnterEvent* event)
{
    if (pageAdRow(event->mimeData()) < 0)
        return event->ignore();
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void PageGrid::dragMoveEvent(QDragMoveEvent* event)
{
    if (pageAdRow(event->mimeData()) < 0)
        return event->ignore();
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void PageGrid::dropEvent(QDropEvent* event)
{
    event->ignore();
}

void PageGrid::scrollContentsBy(int dx, int dy)
{
    // The base scrolls first, so visualRect already reflects the new offset when the labels are
    // placed.
    QTableWidget::scrollContentsBy(dx, dy);
    for (auto& [n, p] : m_blocks)
        place(n);
}

void PageGrid::resizeEvent(QResizeEvent* event)
{
    // The same order after a resize, which can change the visible area.
    QTableWidget::resizeEvent(event);
    for (auto& [n, p] : m_blocks)
        place(n);
}

} // namespace k7::airing
