/*
 * Shows a modal dialog that runs one query into a recordset, lists its rows in a grid behind a
 * tick column, and returns the cells of the chosen rows. load() builds the columns and the index
 * of visible records, fill() copies those records into grid rows, applyFilter() rebuilds the index
 * from a begins-with match and calls fill() again, and confirm() reads the answer back from the
 * grid before accepting. The event filter routes Enter and tick clicks. The free functions wrap
 * construction, load() and exec() into one call that returns the answer, or nullopt.
 */
#include "dialogs/PickList.h"

#include "core/PickCatalogue.h"
#include "core/RowScopes.h"
#include "core/StoreCalls.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/widgets/Widgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace k7::dialogs {

using grid::Grid;

PickList::PickList(Kind kind, QWidget* parent) : QDialog(parent), m_kind(kind)
{
    setObjectName(kind == Kind::Complete ? QStringLiteral("frmComplete") : QStringLiteral("frmAutoComplete"));
    setWindowTitle(QStringLiteral("自动完成"));
    m_column = new QLabel(QStringLiteral("列名"), this);
    m_column->setObjectName(QStringLiteral("lblColumn"));
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("txtFilter"));
    m_column->setBuddy(m_filter);
    m_grid = new Grid(this);
    m_grid->setObjectName(QStringLiteral("vsgView"));
    m_grid->setEditable(false);
    m_grid->setSelectionMode(Grid::Selection::SingleRow);
    m_grid->setSortMode(Grid::SortMode::Grid);
    m_grid->setColumnsMovable(true);
    m_grid->setStretchLastColumn(true);
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Neither button is a default, so Enter never presses 确定 through the dialog; Enter acts only
    // through the event filter below.
    for (QPushButton* b : {m_ok, m_cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(m_ok, &QPushButton::clicked, this, &PickList::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &Grid::rowDoubleClicked, this, [this](int row) {
        if (isRecordRow(row))
            confirm();
    });
    // Grid column c shows query field c-1 because column 0 holds the ticks, so clicking header 3
    // makes the filter work on field 2 and puts that header in the label; sorting on the tick
    // column leaves the filter field as it was.
    connect(m_grid, &Grid::sorted, this, [this](int c, Qt::SortOrder) {
        if (c >= 1) {
            m_filterField = c - 1;
            m_column->setText(m_grid->headerText(0, c));
        }
    });
    // Key presses arrive at the view but mouse presses at its viewport, so both are filtered along
    // with the filter box.
    m_filter->installEventFilter(this);
    m_grid->view()->installEventFilter(this);
    m_grid->view()->viewport()->installEventFilter(this);
    ui::FieldBehaviour::install(this);

    auto* top = new QHBoxLayout;
    top->addWidget(m_column);
    top->addWidget(m_filter, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(640, 420);
}

void PickList::load(const QString& caption, const SqlFragment& query, const QString& hiddenColumns, bool multiple)
{
    ui::BusyCursor busy;
    // Complete is always multiple choice; the answer is cleared so an earlier confirm does not
    // survive a reload.
    m_multiple = m_kind == Kind::Complete || multiple;
    m_answer.reset();
    setWindowTitle(caption);
    // When the query fails, m_loaded stays false and the grid gets only the tick column and no
    // rows.
    m_loaded = core::OpenRecordset(m_rs, query, 0, this);
    std::vector<grid::Column> cols;
    grid::Column tick;
    tick.key = QStringLiteral("Tick");
    tick.headers = {QString()};
    tick.width = grid::twips(m_kind == Kind::Complete ? 330 : 300);
    tick.type = grid::DataType::Boolean;
    tick.alignment = m_kind == Kind::Complete ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
    cols.push_back(tick);
    // Query field f becomes grid column f+1 with key "F(f+1)", for example field 0 gets column 1
    // and key F1.
    for (int f = 0; m_loaded && f < m_rs.fieldCount(); ++f) {
        grid::Column c;
        c.key = QStringLiteral("F%1").arg(f + 1);
        c.headers = {m_rs.fieldName(f)};
        cols.push_back(c);
    }
    m_grid->setColumns(cols);
    m_filterField = 0;
    if (m_loaded && m_rs.fieldCount() > 0)
        m_column->setText(m_rs.fieldName(0));
    m_visible.clear();
    // At first every record is visible, in recordset order.
    for (int r = 0; m_loaded && r < m_rs.size(); ++r)
        m_visible.push_back(r);
    fill();
    // Only the data columns are fitted; the tick column keeps its fixed width.
    m_grid->fitColumnWidths(1, m_grid->columnCount() - 1);
    // For "2, 4" grid columns 2 and 4 (query fields 2 and 4, counting from 1) are hidden; entries
    // that parse to 0 or lie past the last column are skipped, so the tick column cannot be hidden
    // this way.
    for (const QString& item : hiddenColumns.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int c = item.trimmed().toInt();
        if (c >= 1 && c < m_grid->columnCount())
            m_grid->setColumnHidden(c, true);
    }
}

void PickList::fill()
{
    {
        // The update block ends before the tick column's visibility and the current cell change,
        // so those happen with updates back on.
        Grid::UpdateBlock block(m_grid);
        m_rowsShown = static_cast<int>(m_visible.size());
        m_grid->setRowCount(m_rowsShown);
        for (int r = 0; r < m_rowsShown; ++r) {
            // Every refill clears all ticks, so filtering again drops earlier ticks; grid row r
            // shows record m_visible[r].
            m_grid->setValue(r, 0, 0);
            for (int f = 0; f < m_rs.fieldCount(); ++f)
                m_grid->setValue(r, f + 1, m_rs.text(m_visible[size_t(r)], f));
        }
    }
    m_grid->setColumnHidden(0, !m_multiple);
    // The current cell goes to column 1, the first data column, not to the tick column.
    if (m_rowsShown > 0)
        m_grid->setCurrentCell(0, 1);
}

void PickList::applyFilter()
{
    if (!m_loaded || m_rs.fieldCount() == 0)
        return;
    // An empty filter shows every record; otherwise a record stays when its filter-field text
    // starts with the filter, ignoring case: "ab" keeps "ABC" and "abd" but not "cab".
    const QString wanted = m_filter->text().trimmed();
    m_visible.clear();
    for (int r = 0; r < m_rs.size(); ++r)
        if (wanted.isEmpty() || m_rs.text(r, m_filterField).startsWith(wanted, Qt::CaseInsensitive))
            m_visible.push_back(r);
    fill();
    m_grid->setFocus();
}

void PickList::confirm()
{
    PickAnswer out;
    const int fields = m_rs.fieldCount();
    // Cells are read from the grid, not the recordset, so a header sort decides the order of the
    // answer's rows.
    auto cells = [&](int row) {
        QStringList l;
        for (int f = 0; f < fields; ++f)
            l << m_grid->value(row, f + 1).toString();
        return l;
    };
    if (m_multiple) {
        for (int r = 0; r < m_rowsShown; ++r)
            if (m_grid->isChecked(r, 0))
                out << cells(r);
    } else if (isRecordRow(m_grid->currentRow())) {
        out << cells(m_grid->currentRow());
    }
    // With nothing ticked or no current record row, the dialog stays open and m_answer keeps its
    // cleared state.
    if (out.isEmpty()) {
        ui::information(this, windowTitle(), QStringLiteral("请选择相关资料!"));
        m_grid->setFocus();
        return;
    }
    m_answer = out;
    accept();
}

bool PickList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        if (enter && watched == m_filter) {
            applyFilter();
            return true;
        }
        // Enter in the list is consumed even off a record row, so it never reaches the grid.
        if (enter && watched == m_grid->view()) {
            if (isRecordRow(m_grid->currentRow()))
                confirm();
            return true;
        }
    }
    // In multiple choice, a left press on a record row's tick cell toggles that tick and is
    // swallowed, so the grid does not handle the same press; the press position is mapped from
    // viewport to grid coordinates because cellAt takes grid coordinates.
    if (event->type() == QEvent::MouseButtonPress && watched == m_grid->view()->viewport() && m_multiple) {
        auto* me = static_cast<QMouseEvent*>(event);
        const auto cell = m_grid->cellAt(m_grid->view()->viewport()->mapTo(m_grid, me->position().toPoint()));
        if (me->button() == Qt::LeftButton && cell.second == 0 && isRecordRow(cell.first)) {
            m_grid->setChecked(cell.first, 0, !m_grid->isChecked(cell.first, 0));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace {

std::optional<PickAnswer> run(PickList::Kind kind, const QString& caption, const SqlFragment& query,
                              const QString& hidden, bool multiple, QWidget* parent)
{
    PickList dlg(kind, parent);
    dlg.load(caption, query, hidden, multiple);
    dlg.exec();
    // The answer is nullopt after cancel, Esc or a failed query, since load() clears it and only
    // confirm() sets it.
    return dlg.answer();
}

} // namespace

std::optional<PickAnswer> ShowAutoComplete(const QString& caption, const SqlFragment& query,
                                           const QString& hiddenColumns, int multiple, QWidget* parent)
{
    return run(PickList::Kind::AutoComplete, caption, query, hiddenColumns, multiple != 0, parent);
}

std::optional<PickAnswer> ShowComplete(const QString& caption, const SqlFragment& query,
                                       const QString& hiddenColumns, QWidget* parent)
{
    return run(PickList::Kind::Complete, caption, query, hiddenColumns, true, parent);
}

// An unknown key returns nullopt without opening a dialog, the same result as a cancel.
std::optional<PickAnswer> ShowCataloguePick(const QString& key, QWidget* parent, const QString& caption)
{
    const core::PickDef* d = core::FindPick(key);
    if (!d)
        return std::nullopt;
    const SqlFragment query = core::PickQuery(key, UserContext::fromSession(Session::current()));
    return ShowAutoComplete(caption.isEmpty() ? d->caption : caption, query, d->hiddenColumns, 0, parent);
}

std::optional<PickAnswer> ShowNarrowedPick(const QString& key, const UserContext& user, const QVariantList& arguments,
                                           QWidget* parent)
{
    const core::PickDef* d = core::FindPick(key);
    if (!d)
        return std::nullopt;
    return ShowAutoComplete(d->caption, core::NarrowedPickQuery(key, user, arguments), d->hiddenColumns, 0, parent);
}

QString PickFirstCell(const QString& key, QWidget* parent)
{
    // Returns a null text on cancel, on an unknown key, or when the answer or its first row is
    // empty.
    const auto a = ShowCataloguePick(key, parent);
    return a && !a->isEmpty() && !a->first().isEmpty() ? a->first().first() : QString();
}

} // namespace k7::dialogs
