#pragma once
// The module grid of one page: fixed cells labelled "A1".. down and "1"..
// across, a rectangular selection, and a label laid over the modules of each
// block that shows the ad it holds and takes an ad dropped from the list.
#include <QLabel>
#include <QTableWidget>
#include <functional>
#include <map>

class QMimeData;

namespace k7::airing {

// Mime type of an ad dragged from the page make-up's ad list: its list row.
inline const QString kPageAdMime = QStringLiteral("application/x-k7-page-ad");
QMimeData* pageAdMimeData(int adRow, const QString& text);
// The list row an ad drag carries, -1 when it carries none.
int pageAdRow(const QMimeData* data);

class PageBlockLabel : public QLabel {
    Q_OBJECT
public:
    PageBlockLabel(int number, QWidget* parent);
    int number() const { return m_number; }
    void setAd(const QString& text);

signals:
    void menuRequested(int number, const QPoint& global);
    void dropped(int number, int adRow);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool accepts(const QMimeData* data) const;
    int m_number;
};

class PageGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit PageGrid(QWidget* parent = nullptr);

    // No modules, no blocks: the corner cell only.
    void clearPage();
    // rows × cols modules, every module free.
    void setPage(int rows, int cols);
    int pageRows() const { return rowCount(); }
    int pageCols() const { return columnCount(); }

    // The text a module records (its block's number, empty when free); 1-based.
    void setModule(int row, int col, const QString& text);
    QString module(int row, int col) const;

    // The label of block n over its modules (1-based, inclusive), shown.
    PageBlockLabel* showBlock(int n, int c1, int c2, int c3, int c4, const QString& text);
    void hideBlock(int n);
    PageBlockLabel* blockLabel(int n) const;
    // Whether block n takes a drop (it is empty); set by the window.
    void setDropGuard(std::function<bool(int)> guard) { m_guard = std::move(guard); }
    bool acceptsDrop(int n) const { return m_guard && m_guard(n); }

    // The selected rectangle as top, left, bottom, right (1-based); zeros when
    // nothing is selected.
    void selectedRange(int* top, int* left, int* bottom, int* right) const;

signals:
    void blockMenuRequested(int number, const QPoint& global);
    void freeMenuRequested(const QPoint& global);
    void adDropped(int number, int adRow);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(int n);
    struct Placed {
        PageBlockLabel* label;
        int c1, c2, c3, c4;
    };
    std::map<int, Placed> m_blocks;
    std::function<bool(int)> m_guard;
};

} // namespace k7::airing
