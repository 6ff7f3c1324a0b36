/*
 * Streams the rows of a query from a cursor into a grid's model, one batch at a time. load() opens
 * the cursor, maps each field to a grid column, clears the grid and reads the first batch at once.
 * Later batches come from a zero-interval single-shot timer that re-arms itself, and from the
 * supplier callbacks handed to the model. The open cursor is the only state that says whether
 * reading is done. read() closes it when a batch comes up short, which makes isComplete() true and
 * emits completed().
 */
#include "dialogs/ListFeed.h"

#include "core/StoreCalls.h"
#include "platform/grid/Grid.h"

#include <QScrollBar>
#include <QTableView>

namespace k7::dialogs {

// Without a parent the feed is owned by the grid, so it cannot outlive it.
ListFeed::ListFeed(grid::Grid* grid, QObject* parent)
    : QObject(parent ? parent : grid), m_grid(grid), m_model(grid->model())
{
    // A zero-interval single-shot timer fires once control returns to the event loop; the lambda
    // re-arms it only while fetchBatch() reports more rows, so each pass reads one batch.
    m_idle.setSingleShot(true);
    m_idle.setInterval(0);
    connect(&m_idle, &QTimer::timeout, this, [this] {
        if (fetchBatch())
            scheduleIdle();
    });
    // The model gets a test for whether rows remain and a way to read one more batch; both capture
    // this.
    m_grid->model()->setRowSupplier([this] { return !isComplete(); }, [this] { fetchBatch(); });
}

ListFeed::~ListFeed()
{
    // m_model is a QPointer and is null once the model is gone; clearing the callbacks keeps the
    // model from calling into a destroyed feed.
    if (m_model)
        m_model->setRowSupplier(nullptr, nullptr);
}

void ListFeed::setConverter(const QString& key, Convert convert)
{
    // Stored lower-cased; load() looks fields up by their lower-cased name, so keys match
    // regardless of case.
    m_converters.insert(key.toLower(), std::move(convert));
}

bool ListFeed::load(const SqlFragment& query, QWidget* parent)
{
    // The previous read is stopped first; if the new query fails to open, the old cursor is
    // already closed and isComplete() is true.
    stop();
    m_parent = parent;
    // Opened into a local so that m_cursor is replaced only on success.
    Cursor cursor;
    if (!core::OpenCursor(cursor, query.text, query.params, parent))
        return false;
    m_cursor = std::move(cursor);
    const int fields = m_cursor.fieldCount();
    // -1 marks a field with no column; for fields ID, Name, ID against a grid with ID at 1 and
    // Name at 2 the map becomes 1, 2, -1.
    m_columnOfField.assign(size_t(fields), -1);
    m_convertOfField.assign(size_t(fields), Convert());
    for (int f = 0; f < fields; ++f) {
        const QString name = m_cursor.fieldName(f);
        const int c = m_grid->columnByKey(name);
        // A query may name a field twice (Select M.*, ...): the first one fills the column.
        if (c < 0 || std::find(m_columnOfField.begin(), m_columnOfField.end(), c) != m_columnOfField.end())
            continue;
        m_columnOfField[size_t(f)] = c;
        m_convertOfField[size_t(f)] = m_converters.value(name.toLower());
    }
    // The grid is cleared only after the cursor opened.
    m_grid->setRowCount(0);
    // When the first batch comes up short, read() closes the cursor and emits completed() before
    // load() returns.
    read(m_firstBatch);
    if (!isComplete())
        scheduleIdle();
    return true;
}

void ListFeed::scheduleIdle()
{
    if (!isComplete())
        m_idle.start();
}

bool ListFeed::fetchBatch()
{
    if (isComplete())
        return false;
    read(m_batch);
    return !isComplete();
}

// Ends because read() closes the cursor on the first short batch; if exactly the batch size
// remained, the next read returns 0 and closes it.
void ListFeed::fetchAll()
{
    // Large steps: each append costs the view a notice.
    while (!isComplete())
        read(std::max(m_batch, 65536));
}

void ListFeed::stop()
{
    m_idle.stop();
    m_cursor.close();
}

int ListFeed::read(int maxRows)
{
    // Each value goes from the cursor straight into the grid's column store
    // and is dropped at once: holding a batch of variants kept the driver's
    // strings alive and cost more than the read itself.
    const size_t fields = m_columnOfField.size();
    const int first = m_grid->rowCount();
    grid::GridModel* model = m_grid->model();
    // appendRowsWhile calls the lambda for each new row index r and stops when it returns false or
    // maxRows rows were added; n is the count added.
    const int n = model->appendRowsWhile(maxRows, [&](int r) {
        if (!m_cursor.next())
            return false;
        for (size_t f = 0; f < fields; ++f) {
            const int c = m_columnOfField[f];
            if (c < 0)
                continue;
            // A converter gets the full value; otherwise the cursor's view is tried first and the
            // full value is used only when setValue rejects the view.
            if (m_convertOfField[f])
                model->setValue(r, c, m_convertOfField[f](m_cursor.value(int(f))));
            else if (!model->setValue(r, c, m_cursor.view(int(f))))
                model->setValue(r, c, m_cursor.value(int(f)));
        }
        return true;
    });
    // A short batch means the cursor ran out or failed; the error is only asked for in that case.
    const bool ended = n < maxRows;
    const DbError error = ended ? m_cursor.error() : DbError();
    // The hook runs after the whole batch is appended, for rows first to first + n - 1.
    if (m_rowHook)
        for (int r = first; r < first + n; ++r)
            m_rowHook(r);
    if (ended) {
        m_cursor.close();
        if (error.isSet())
            core::ReportReadError(m_parent, error);
        // Emitted on failure too, after the error has been reported.
        emit completed();
    }
    return n;
}

} // namespace k7::dialogs
