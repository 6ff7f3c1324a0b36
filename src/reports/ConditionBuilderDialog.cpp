/*
 * Fills a grid with one row per field the report hands in, keeps each field's id, type and list in
 * hidden columns, and lets the user set a kind and up to two values per row. The edit guard, the
 * Enter steps and prepareCell all read the row's hidden Field_Type to decide what may be edited
 * and how. rows() pairs each grid row with its field by index, and confirm() turns those rows and
 * the old filter into the condition the base dialog accepts.
 */
#include "reports/ConditionBuilderDialog.h"

#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"

#include <QCheckBox>
#include <QHBoxLayout>

namespace k7::reports {

namespace {

// Field type whose value cells are edited through a drop-down built from the row's Combo_List.
const QString kData = QStringLiteral("Data_Combo");

// A left-aligned column with one header row; hidden columns carry data the dialog reads but the
// user does not see.
grid::Column builderColumn(const char* key, const char* header, int twips, bool hidden = false)
{
    grid::Column c;
    c.key = QLatin1String(key);
    c.headers = {QString::fromUtf8(header)};
    c.width = grid::twips(twips);
    c.hidden = hidden;
    c.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return c;
}

} // namespace

ConditionBuilderDialog::ConditionBuilderDialog(std::vector<BuilderField> fields, SqlFragment oldFilter,
                                               const QString& caption, QWidget* parent)
    : GridConditionDialog(parent), m_fields(std::move(fields)), m_oldFilter(std::move(oldFilter))
{
    setObjectName(QStringLiteral("frmFilterBuilder"));
    setWindowTitle(caption);
    grid::Column kind = builderColumn("Filter_Type", "条件类型", 1530);
    kind.editor = grid::Editor::Combo;
    kind.comboList = BuilderKindList();
    // The unnamed first column is frozen by setFixedColumns(1); the Enter step compares column
    // indexes with the kind column, so the value columns must stay after it.
    m_grid->setColumns({builderColumn("", "", 330), builderColumn("Field_Name", "字段名称", 1920), kind,
                        builderColumn("Filter1", "条件1", 2085), builderColumn("Filter2", "条件2", 2160),
                        builderColumn("Field_ID", "字段", 900, true), builderColumn("Combo_List", "", 900, true),
                        builderColumn("Field_Type", "字段类型", 900, true)});
    m_grid->setFixedColumns(1);
    // Only the kind and the two value columns can be edited, and the kind only when
    // BuilderKindFixed rejects the row's field type.
    m_grid->setEditGuard([this](int row, int c) {
        const QString key = m_grid->columnKey(c);
        if (key == QLatin1String("Filter_Type"))
            return !BuilderKindFixed(cell(row, "Field_Type"));
        return key == QLatin1String("Filter1") || key == QLatin1String("Filter2");
    });
    {
        grid::Grid::UpdateBlock bulk(m_grid);
        m_grid->setRowCount(int(m_fields.size()));
        for (int r = 0; r < int(m_fields.size()); ++r) {
            const BuilderField& f = m_fields[size_t(r)];
            m_grid->setText(r, QStringLiteral("Field_ID"), f.fieldId);
            m_grid->setText(r, QStringLiteral("Field_Name"), f.fieldName);
            m_grid->setText(r, QStringLiteral("Field_Type"), f.fieldType);
            m_grid->setText(r, QStringLiteral("Combo_List"), f.comboList);
            // The starting kind follows the field type; clearRows uses the same call, so 重置 brings
            // each row back to this kind.
            m_grid->setText(r, QStringLiteral("Filter_Type"), BuilderStartKind(f.fieldType));
        }
    }
    m_tax = new QCheckBox(QStringLiteral("计算佣金及税"), this);
    m_tax->setObjectName(QStringLiteral("chkTax"));
    // Index 0 puts the check box before the dialog's own buttons.
    buttonRow()->insertWidget(0, m_tax);
    // Enter in an editor: a number row drops it; from the kind column on it
    // goes to the next row's kind, from the last row to the first.
    m_grid->setEditorEnter([this](int row, int c) {
        grid::Grid::EnterStep step;
        const int kindColumn = m_grid->columnByKey(QStringLiteral("Filter_Type"));
        // Example with three rows: Enter in row 2 from the kind column on goes to (2 + 1) % 3 = 0,
        // row 0's kind; in a NUMBER row's value column the editor is dropped instead.
        if (cell(row, "Field_Type") == QLatin1String("NUMBER") && c > kindColumn) {
            step.drop = true;
        } else if (c >= kindColumn) {
            step.row = (row + 1) % m_grid->rowCount();
            step.column = kindColumn;
        }
        return step;
    });
    // The value editor is set up as the current cell moves, before any editing starts.
    connect(m_grid, &grid::Grid::currentCellChanged, this, &ConditionBuilderDialog::prepareCell);
    connect(m_grid, &grid::Grid::cellChanged, this, &ConditionBuilderDialog::afterEdit);
    resize(grid::twips(8700), grid::twips(7200));
}

QString ConditionBuilderDialog::cell(int row, const char* key) const
{
    // Reads the stored value, not the shown text; afterEdit keeps the two equal for list cells.
    return m_grid->value(row, QLatin1String(key)).toString();
}

bool ConditionBuilderDialog::ask()
{
    exec();
    return !cancelled();
}

bool ConditionBuilderDialog::tax() const { return m_tax->isChecked(); }

std::vector<BuilderRow> ConditionBuilderDialog::rows() const
{
    std::vector<BuilderRow> out;
    out.reserve(m_fields.size());
    // Bounded by both counts, so each row is paired only with the field at its own index.
    for (int r = 0; r < m_grid->rowCount() && r < int(m_fields.size()); ++r)
        out.push_back({m_fields[size_t(r)], cell(r, "Filter_Type"), cell(r, "Filter1"), cell(r, "Filter2")});
    return out;
}

void ConditionBuilderDialog::prepareCell(int row, int c)
{
    if (row < 0 || c < 0)
        return;
    const QString key = m_grid->columnKey(c);
    if (key != QLatin1String("Filter1") && key != QLatin1String("Filter2"))
        return;
    // The value editor follows the row: its list, or digits alone for a number.
    grid::GridModel* model = m_grid->model();
    // The editor belongs to the column, not the cell, so it is reset on every move into a value
    // cell; from a Data_Combo row to a NUMBER row it turns from Combo back to Text with digits
    // only.
    grid::Column& col = model->columnForChange(c);
    const QString type = cell(row, "Field_Type");
    col.editor = type == kData ? grid::Editor::Combo : grid::Editor::Text;
    col.keyFilter = type == QLatin1String("NUMBER") ? grid::KeyFilter::Digits : grid::KeyFilter::None;
    model->columnChanged(c);
    if (type == kData)
        m_grid->setCellComboList(row, c, cell(row, "Combo_List"));
}

void ConditionBuilderDialog::afterEdit(int row, int c)
{
    const QString key = m_grid->columnKey(c);
    if (row < 0 || cell(row, "Field_Type") != kData
        || (key != QLatin1String("Filter1") && key != QLatin1String("Filter2")))
        return;
    // A keyed list leaves the shown item, not its key.
    const QString shown = m_grid->text(row, c);
    // Written back only when they differ, so rows() and confirm() read the item the user saw.
    if (shown != m_grid->value(row, c).toString())
        m_grid->setValue(row, c, shown);
}

void ConditionBuilderDialog::clearRows()
{
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        // Values empty and kinds back to their start; names and hidden columns stay as they are.
        m_grid->setText(r, QStringLiteral("Filter1"), QString());
        m_grid->setText(r, QStringLiteral("Filter2"), QString());
        m_grid->setText(r, QStringLiteral("Filter_Type"), BuilderStartKind(cell(r, "Field_Type")));
    }
}

// BuildBuilderSQL gets the rows as left, the filter handed in and the driver; its result goes to
// acceptCondition.
void ConditionBuilderDialog::confirm() { acceptCondition(BuildBuilderSQL(rows(), m_oldFilter, driver())); }

} // namespace k7::reports
