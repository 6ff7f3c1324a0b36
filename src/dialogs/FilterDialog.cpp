/*
 * Builds the filter dialog on GridConditionDialog. The constructor lays out a fixed set of
 * columns, FillFilterGrid copies the field table into rows and picks each row's allowed condition
 * kinds, and SetCellEditor reshapes the shared column editor for the current row each time the
 * current cell moves. afterEdit tidies typed values. The "..." button sits over a value cell for
 * rows with a pick-list query. confirm validates rows() and passes the built SQL to
 * acceptCondition. Filter owns one dialog for a list window's life: it feeds the dialog through
 * LoadFilter and fills the grid only on the first ShowFilter.
 */
#include "dialogs/FilterDialog.h"

#include "dialogs/PickList.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"
#include "platform/seams/Seams.h"
#include "platform/widgets/Widgets.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

namespace k7::dialogs {

using grid::Grid;
using namespace core;

namespace {

// One grid column: the key every cell lookup uses, the width in twips, the header text, and
// whether it is visible.
struct ColumnDef {
    const char* key;
    int width;
    const char* header;
    bool shown;
};

// This order fixes the column indices; the first entry is an unnamed, hidden column. The hidden
// columns carry per-row field settings, the picked keys (Value1, Value2) that rows() reads, and
// Type, which is the row's starting condition kind that clearFilter restores.
const ColumnDef kColumns[] = {
    {"", 330, "", false},
    {"Field_Name", 2370, "字段名称", true},
    {"Filter_Type", 900, "条件类型", true},
    {"Filter1", 2895, "条件1", true},
    {"Filter2", 2895, "条件2", true},
    {"Field_ID", 900, "字段", false},
    {"Combo_List", 900, "", false},
    {"Field_Type", 900, "字段类型", false},
    {"SQL_Help", 900, "选取SQL", false},
    {"SQL_Exists", 900, "子查询SQL", false},
    {"Condition_Type", 900, "", false},
    {"Allow_Empty", 900, "", false},
    {"Allow_Mulit", 900, "", false},
    {"Value1", 900, "", false},
    {"Value2", 900, "", false},
    {"Type", 900, "", false},
};

} // namespace

FilterDialog::FilterDialog(QWidget* parent) : GridConditionDialog(parent)
{
    setObjectName(QStringLiteral("frmFilter"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    std::vector<grid::Column> cols;
    for (const ColumnDef& d : kColumns) {
        grid::Column c;
        c.key = QString::fromUtf8(d.key);
        c.headers = {QString::fromUtf8(d.header)};
        c.width = grid::twips(d.width);
        c.hidden = !d.shown;
        cols.push_back(c);
    }
    m_grid->setColumns(cols);
    // The guard also locks Filter_Type on multiple-choice rows. FillFilterGrid gives those rows 等于
    // as their only kind anyway.
    m_grid->setEditGuard([this](int row, int c) {
        const QString key = m_grid->columnKey(c);
        if (key != QLatin1String("Filter_Type") && !isValueColumn(c))
            return false;
        // A multiple-choice row takes its values only from the pick list.
        return cell(row, QStringLiteral("Allow_Mulit")) != QLatin1String("1");
    });

    // The button is a child of the viewport, so the rectangle from visualRect places it directly
    // over the cell. It stays hidden until SetCellEditor shows it.
    m_pick = new QPushButton(QStringLiteral("..."), m_grid->view()->viewport());
    m_pick->setObjectName(QStringLiteral("cmdGrid"));
    m_pick->setAccessibleName(QStringLiteral("选取"));
    m_pick->hide();
    connect(m_pick, &QPushButton::clicked, this, &FilterDialog::pickValues);

    // The value columns have one editor per column, yet the editor depends on the row, so it must
    // be rebuilt on every move.
    connect(m_grid, &Grid::currentCellChanged, this, [this] { SetCellEditor(); });
    connect(m_grid, &Grid::cellChanged, this, &FilterDialog::afterEdit);
    m_grid->view()->installEventFilter(this);
    resize(grid::twips(9780), grid::twips(8205));
}

QString FilterDialog::cell(int row, const QString& key) const { return m_grid->value(row, key).toString(); }

bool FilterDialog::isValueColumn(int c) const
{
    const QString key = m_grid->columnKey(c);
    return key == QLatin1String("Filter1") || key == QLatin1String("Filter2");
}

void FilterDialog::FillFilterGrid()
{
    ui::BusyCursor busy;
    setWindowTitle(strFilterName);
    // Filling resets FormState to 0 and marks the dialog as filled, so ShowFilter never refills it
    // and wipes the user's entries.
    FormState = 0;
    m_filled = true;
    // Without a field table the grid is simply emptied.
    if (!vntFilterField) {
        m_grid->setRowCount(0);
        return;
    }
    const FilterFieldTable& t = *vntFilterField;
    Grid::UpdateBlock block(m_grid);
    m_grid->setRowCount(static_cast<int>(t.size()));
    // Maps each grid column to a slot of a field row. A slot past the end of a short row gives
    // empty text instead of failing.
    static const std::pair<const char*, int> map[] = {
        {"Field_ID", SlotFieldId},     {"Field_Name", SlotFieldName},   {"Field_Type", SlotFieldType},
        {"Combo_List", SlotComboList}, {"SQL_Help", SlotSqlHelp},       {"SQL_Exists", SlotSqlExists},
        {"Filter_Type", SlotConditionType}, {"Allow_Empty", SlotAllowEmpty}, {"Allow_Mulit", SlotAllowMulit},
        {"Filter1", SlotDefault1},     {"Filter2", SlotDefault2},
    };
    for (int r = 0; r < t.size(); ++r) {
        const QStringList& f = t[r];
        for (const auto& [key, slot] : map)
            m_grid->setText(r, QString::fromUtf8(key), slot < f.size() ? f[slot] : QString());
        const QString type = cell(r, QStringLiteral("Field_Type"));
        QString list;
        // These are the pipe-separated kinds offered per row: only 等于 on multiple-choice rows,
        // four kinds for STRING, and two for every other type.
        if (cell(r, QStringLiteral("Allow_Mulit")) == QLatin1String("1"))
            list = QStringLiteral("等于");
        else if (type == QLatin1String("STRING"))
            list = QStringLiteral("等于|区间|近似|包含|");
        else
            list = QStringLiteral("等于|区间");
        m_grid->setText(r, QStringLiteral("Condition_Type"), list);
        // A preset kind is kept only if it is two characters long, like every offered kind.
        // Otherwise DATE rows get 区间 and the others get the list's first two characters:
        // "等于|区间".left(2) gives 等于.
        if (cell(r, QStringLiteral("Filter_Type")).size() != 2)
            m_grid->setText(r, QStringLiteral("Filter_Type"),
                            type == QLatin1String("DATE") ? QStringLiteral("区间") : list.left(2));
        // Type keeps this starting kind so that 重置 can restore it.
        m_grid->setText(r, QStringLiteral("Type"), cell(r, QStringLiteral("Filter_Type")));
    }
}

// Reads every row in grid order, both the shown texts and the hidden keys. confirm calls it once
// to check and once to build, and both calls see the same grid.
std::vector<FilterRow> FilterDialog::rows() const
{
    std::vector<FilterRow> out;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        FilterRow f;
        f.fieldId = cell(r, QStringLiteral("Field_ID"));
        f.fieldName = cell(r, QStringLiteral("Field_Name"));
        f.fieldType = cell(r, QStringLiteral("Field_Type"));
        f.filterType = cell(r, QStringLiteral("Filter_Type"));
        f.filter1 = cell(r, QStringLiteral("Filter1"));
        f.filter2 = cell(r, QStringLiteral("Filter2"));
        f.value1 = cell(r, QStringLiteral("Value1"));
        f.value2 = cell(r, QStringLiteral("Value2"));
        f.sqlExists = cell(r, QStringLiteral("SQL_Exists"));
        f.allowEmpty = cell(r, QStringLiteral("Allow_Empty"));
        f.allowMulit = cell(r, QStringLiteral("Allow_Mulit"));
        out.push_back(f);
    }
    return out;
}

void FilterDialog::clearFilter()
{
    // Moves the current cell to Field_Name on row 0 before clearing, so the current cell is no
    // longer in a value column.
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentCell(0, m_grid->columnByKey(QStringLiteral("Field_Name")));
    m_pick->hide();
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        for (const char* key : {"Filter1", "Filter2", "Value1", "Value2"})
            m_grid->setText(r, QString::fromUtf8(key), QString());
        // Puts each row back to the kind FillFilterGrid chose for it.
        m_grid->setText(r, QStringLiteral("Filter_Type"), cell(r, QStringLiteral("Type")));
    }
}

void FilterDialog::confirm()
{
    // On a failed check, the dialog stays open with the offending cell current, and FormState
    // stays as it was.
    const FilterCheck check = CheckFilterValues(rows());
    if (!check.ok) {
        ui::information(this, windowTitle(), check.message);
        m_grid->setCurrentCell(check.row, m_grid->columnByKey(check.column));
        m_grid->setFocus();
        return;
    }
    // FormState is set before acceptCondition hides the dialog, and the owner reads it through
    // Filter::FormState.
    FormState = 1;
    acceptCondition(BuildFilterSQL(rows(), strOldFilter, driver()));
}

void FilterDialog::SetCellEditor()
{
    m_pick->hide();
    const int row = m_grid->currentRow();
    const int c = m_grid->currentColumn();
    // m_adjusting is set only while afterEdit writes a value back; skipping here keeps that write
    // from reshaping the editor.
    if (row < 0 || c < 0 || m_adjusting)
        return;
    const QString key = m_grid->columnKey(c);
    grid::GridModel* model = m_grid->model();
    // The condition column becomes a combo box holding this row's own list of kinds.
    if (key == QLatin1String("Filter_Type")) {
        grid::Column& col = model->columnForChange(c);
        col.editor = grid::Editor::Combo;
        model->columnChanged(c);
        m_grid->setCellComboList(row, c, cell(row, QStringLiteral("Condition_Type")));
        return;
    }
    if (!isValueColumn(c))
        return;
    // The value column first resets to plain text with no key filter and no optional date, so
    // nothing set for the previous row carries over. The first matching source then wins:
    // Combo_List, SQL_Help (which shows the button and keeps a text editor), DATE, NUMBER (digits
    // only) or CURR (numbers).
    grid::Column& col = model->columnForChange(c);
    col.editor = grid::Editor::Text;
    col.keyFilter = grid::KeyFilter::None;
    col.optionalDate = false;
    const QString type = cell(row, QStringLiteral("Field_Type"));
    if (!cell(row, QStringLiteral("Combo_List")).isEmpty()) {
        col.editor = grid::Editor::Combo;
    } else if (!cell(row, QStringLiteral("SQL_Help")).isEmpty()) {
        // The button is 285 twips wide and aligned to the right edge of the cell's rectangle, as
        // tall as the cell.
        const QRect r = m_grid->view()->visualRect(model->index(row, c));
        const int w = grid::twips(285);
        m_pick->setGeometry(r.right() - w + 1, r.top(), w, r.height());
        m_pick->show();
        m_pick->raise();
    } else if (type == QLatin1String("DATE")) {
        col.editor = grid::Editor::Date;
        col.optionalDate = true;
    } else if (type == QLatin1String("NUMBER")) {
        col.keyFilter = grid::KeyFilter::Digits;
    } else if (type == QLatin1String("CURR")) {
        col.keyFilter = grid::KeyFilter::Number;
    }
    model->columnChanged(c);
    // The combo list is set after columnChanged, since the editor kind is applied to the column
    // first.
    if (col.editor == grid::Editor::Combo)
        m_grid->setCellComboList(row, c, cell(row, QStringLiteral("Combo_List")));
}

// Strips CR and LF from the value, takes the shown text for combo-list value cells, and turns an
// undashed 8-character DATE value into dashed form: "12345678" becomes "1234-56-78".
void FilterDialog::afterEdit(int row, int c)
{
    if (m_adjusting || row < 0)
        return;
    QString text = m_grid->value(row, c).toString();
    QString clean = text;
    clean.remove(QChar(13)).remove(QChar(10));
    if (isValueColumn(c)) {
        if (!cell(row, QStringLiteral("Combo_List")).isEmpty())
            clean = m_grid->text(row, c);  // the shown text, not a keyed entry's key
        else if (cell(row, QStringLiteral("Field_Type")) == QLatin1String("DATE") && clean.size() == 8
                 && !clean.contains(QLatin1Char('-')))
            clean = clean.left(4) + QLatin1Char('-') + clean.mid(4, 2) + QLatin1Char('-') + clean.mid(6);
    }
    // Writes back only when something changed. m_adjusting makes the cellChanged raised by this
    // write return at once instead of looping.
    if (clean != text) {
        m_adjusting = true;
        m_grid->setValue(row, c, clean);
        m_adjusting = false;
    }
}

void FilterDialog::pickValues()
{
    const int row = m_grid->currentRow();
    const int c = m_grid->currentColumn();
    if (row < 0 || !isValueColumn(c) || cell(row, QStringLiteral("SQL_Help")).isEmpty())
        return;
    // Allow_Mulit is read as a number; any nonzero value asks the pick list for several rows.
    const int multiple = cell(row, QStringLiteral("Allow_Mulit")).toInt();
    // The pick-list query is the administrator's own definition.
    const auto answer = ShowAutoComplete(cell(row, QStringLiteral("Field_Name")),
                                         SqlFragment(cell(row, QStringLiteral("SQL_Help"))), QString(), multiple, this);
    // A cancelled or empty pick leaves the cell as it was.
    if (!answer || answer->isEmpty())
        return;
    // Each picked row's first column is appended to the shown text with commas, and to the hidden
    // Value1 or Value2 with a TAB after each value. Picks therefore accumulate: a cell showing "A"
    // plus a pick of B and C shows "A,B,C" and adds "B\tC\t" to the hidden key.
    if (multiple != 0) {
        QStringList picked;
        for (const QStringList& r : *answer)
            picked << r.value(0);
        const QString old = m_grid->value(row, c).toString();
        m_grid->setValue(row, c, old.isEmpty() ? picked.join(QLatin1Char(',')) : old + QLatin1Char(',') + picked.join(QLatin1Char(',')));
        const QString hiddenKey = m_grid->columnKey(c) == QLatin1String("Filter1") ? QStringLiteral("Value1") : QStringLiteral("Value2");
        QString hidden = cell(row, hiddenKey);
        for (const QString& v : picked)
            hidden += v + QLatin1Char('\t');
        m_grid->setText(row, hiddenKey, hidden);
    } else {
        // A single pick replaces the shown value with the first column of the first row; the
        // hidden key is not touched.
        m_grid->setValue(row, c, answer->first().value(0));
    }
    m_grid->setFocus();
}

bool FilterDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->view() && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const int row = m_grid->currentRow();
        const int c = m_grid->currentColumn();
        // Delete in a value cell empties both the shown value and its hidden key. Returning true
        // stops the grid from handling the key itself.
        if (ke->key() == Qt::Key_Delete && row >= 0 && isValueColumn(c)) {
            m_grid->setValue(row, c, QString());
            m_grid->setText(row, m_grid->columnKey(c) == QLatin1String("Filter1") ? QStringLiteral("Value1")
                                                                                  : QStringLiteral("Value2"),
                            QString());
            return true;
        }
    }
    return GridConditionDialog::eventFilter(watched, event);
}

// The Filter owns its dialog through the unique_ptr for its whole life, and the dialog starts at
// FormState 0.
Filter::Filter(QWidget* parent) : m_dialog(std::make_unique<FilterDialog>(parent)) { m_dialog->FormState = 0; }

// end() lets the close go through, so the dialog is closed for good before the unique_ptr deletes
// it.
Filter::~Filter() { m_dialog->end(); }

// Copies the three settings into the dialog. After the first ShowFilter has filled the grid, a
// later change to FilterField no longer reaches the rows.
void Filter::LoadFilter()
{
    m_dialog->vntFilterField = FilterField;
    m_dialog->strOldFilter = OldFilter;
    m_dialog->strFilterName = FilterName;
}

// The grid is filled only on the first show, so later shows keep the user's entries. exec blocks
// until 确定 or a cancel.
void Filter::ShowFilter()
{
    if (!m_dialog->isFilled())
        m_dialog->FillFilterGrid();
    m_dialog->exec();
}

} // namespace k7::dialogs
