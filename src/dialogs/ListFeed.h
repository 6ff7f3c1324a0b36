#pragma once
#include "platform/database/Database.h"
#include "platform/database/SqlFragment.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QWidget;

namespace k7::grid {
class Grid;
class GridModel;
}

namespace k7::dialogs {

// Reads a query straight from a forward-only cursor into a grid: each
// field goes to the column of the same key (case ignored). The first batch
// is read at once, so the first screen shows before the rest is read; the
// rest follows in batches while the program is idle and whenever the view
// scrolls to the last row read. Nothing is kept besides the grid's cells.
class ListFeed : public QObject {
    Q_OBJECT
public:
    explicit ListFeed(grid::Grid* grid, QObject* parent = nullptr);
    ~ListFeed() override;

    // Turns a field's value into the cell's value (a text, a mark); the
    // other columns of the row are not known yet.
    using Convert = std::function<QVariant(const QVariant& value)>;
    void setConverter(const QString& key, Convert convert);
    // Runs after each row is written (row colours, marks from several cells).
    using RowHook = std::function<void(int row)>;
    void setRowHook(RowHook hook) { m_rowHook = std::move(hook); }
    // Rows of the first batch; later batches are larger.
    void setFirstBatch(int rows) { m_firstBatch = std::max(1, rows); }
    void setBatch(int rows) { m_batch = std::max(1, rows); }

    // Opens the query (failures reported by the shared connection's
    // routine) and, only when it opened, replaces the grid's rows by the
    // first batch. False when it did not open: the grid is left as it was.
    bool load(const SqlFragment& query, QWidget* parent = nullptr);
    // Reads every row still to come (before find, print, copy, a local sort).
    void fetchAll();
    // Reads one more batch; false when nothing is left.
    bool fetchBatch();
    bool isComplete() const { return !m_cursor.isOpen(); }
    // Stops reading; the rows read so far stay.
    void stop();

signals:
    // The last row has been read (or the read failed and was reported).
    void completed();

private:
    int read(int maxRows);
    void scheduleIdle();

    grid::Grid* m_grid;
    QPointer<grid::GridModel> m_model;
    QPointer<QWidget> m_parent;
    Cursor m_cursor;
    std::vector<int> m_columnOfField;
    std::vector<Convert> m_convertOfField;
    QHash<QString, Convert> m_converters;
    RowHook m_rowHook;
    QTimer m_idle;
    int m_firstBatch = 200;
    int m_batch = 4096;
};

} // namespace k7::dialogs
