/*
 * Edits the values of one lookup table in a two-column grid: a fixed first column and a value
 * column, with one empty row always kept last for typing a new value. The constructor splits the
 * open key, loads the table through SummaryStore and turns read-only when the key is malformed or
 * the load fails. Cell edits and deletions set m_changed; 确定 saves only when something changed,
 * and cancelling asks whether to save first. save validates with SummaryStore::check before the
 * store rewrites the whole table.
 */
#include "dialogs/SummariesEditor.h"

#include "core/DbHelpers.h"
#include "core/StoreCalls.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace k7::dialogs {

using grid::Grid;

SummariesEditor::SummariesEditor(const QString& openKey, bool readOnly, QWidget* parent)
    : QDialog(parent), m_readOnly(readOnly)
{
    ui::BusyCursor busy;
    setObjectName(QStringLiteral("frmSummary"));
    setWindowTitle(QStringLiteral("常用摘要"));
    m_grid = new Grid(this);
    m_grid->setObjectName(QStringLiteral("vsgDetail"));
    grid::Column fixed;
    fixed.key = QStringLiteral("Fixed");
    fixed.headers = {QString()};
    fixed.width = grid::twips(345);
    grid::Column value;
    value.key = QStringLiteral("Value");
    value.width = grid::twips(1320);
    m_grid->setColumns({fixed, value});
    m_grid->setFixedColumns(1);
    m_grid->setStretchLastColumn(true);
    m_grid->setSortMode(Grid::SortMode::None);
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    m_del = new QPushButton(QStringLiteral("删除"), this);
    m_del->setObjectName(QStringLiteral("cmdDel"));
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {m_ok, m_del, m_cancel})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_del);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    // The key must split into exactly two parts, e.g. "Units\tUnit" gives table Units and title
    // Unit; no tab or an extra tab leaves the dialog empty and read-only.
    const QStringList parts = openKey.split(QLatin1Char('\t'));
    bool loaded = false;
    if (parts.size() == 2) {
        m_table = parts[0];
        m_title = parts[1];
        setWindowTitle(QStringLiteral("常用摘要-") + m_title);
        m_grid->setHeaderText(0, 1, m_title);
        // On failure m_data stays default, with no values and width 0, and loaded is false.
        const auto read = core::Reported(this, [this] { return core::SessionStore<SummaryStore>().load(m_table); });
        if (read)
            m_data = read.value();
        loaded = read.ok();
        // A value takes what its column holds.
        m_grid->model()->columnForChange(1).maxLength = m_data.width;
        m_grid->model()->columnChanged(1);
    }
    if (!loaded)
        m_readOnly = true;
    {
        Grid::UpdateBlock block(m_grid);
        // One row more than the values gives the trailing empty row, e.g. 3 values make 4 rows.
        m_grid->setRowCount(static_cast<int>(m_data.values.size()) + 1);
        for (int r = 0; r < m_data.values.size(); ++r)
            m_grid->setValue(r, 1, m_data.values[r]);
    }
    if (loaded)
        core::WriteLog(QStringLiteral("Summary"), m_table, QStringLiteral("浏览"), m_title, this);
    if (m_readOnly) {
        m_cancel->setText(QStringLiteral("关闭"));
        m_ok->hide();
        m_del->hide();
    }
    m_grid->setEditable(!m_readOnly);
    // Only the value column is editable, and the guard reads m_readOnly each time rather than
    // capturing it.
    m_grid->setEditGuard([this](int, int c) { return !m_readOnly && c == 1; });
    connect(m_grid, &Grid::cellChanged, this, [this] {
        m_changed = true;
        // Running after every change means filling the empty last row adds a new empty row beneath
        // it.
        ensureEmptyLast();
    });
    connect(m_grid, &Grid::currentCellChanged, this, [this](int row, int) {
        // Delete is enabled only on a value row, never on the trailing empty one.
        m_del->setEnabled(row >= 0 && row < m_grid->rowCount() - 1);
    });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // An unchanged list accepts without writing; a failed save keeps the dialog open.
        if (!m_changed || save())
            accept();
    });
    connect(m_del, &QPushButton::clicked, this, &SummariesEditor::deleteRow);
    connect(m_cancel, &QPushButton::clicked, this, &SummariesEditor::reject);
}

QStringList SummariesEditor::values() const
{
    QStringList out;
    // Stops before the trailing empty row, so that row never reaches check or the store.
    for (int r = 0; r < m_grid->rowCount() - 1; ++r)
        out << m_grid->value(r, 1).toString();
    return out;
}

void SummariesEditor::ensureEmptyLast()
{
    const int last = m_grid->rowCount() - 1;
    // Adds a row when the grid has none or when its last row has a value, so an empty row stays at
    // the end.
    if (last < 0 || !m_grid->value(last, 1).toString().isEmpty())
        m_grid->addRow();
}

void SummariesEditor::deleteRow()
{
    const int row = m_grid->currentRow();
    // No current row and the trailing empty row both count as nothing to delete.
    if (row < 0 || row >= m_grid->rowCount() - 1) {
        ui::information(this, windowTitle(), QStringLiteral("请选择要删除的数据!"));
        return;
    }
    m_grid->removeRow(row);
    m_changed = true;
}

bool SummariesEditor::save()
{
    const QStringList list = values();
    QString message;
    // The values read at load are passed as stored, so a value already in the table is not held to
    // the width.
    const int bad = SummaryStore::check(list, m_title, m_data.width, &message, m_data.values);
    if (bad >= 0) {
        ui::critical(this, windowTitle(), message);
        // The cursor moves to the offending row, e.g. index 2 selects the third value.
        m_grid->setCurrentCell(bad, 1);
        m_grid->setFocus();
        return false;
    }
    ui::BusyCursor busy;
    // An unloaded table has no name, so there is nothing to write.
    if (m_data.table.isEmpty())
        return false;
    const Status saved = core::SessionStore<SummaryStore>().save(m_data, list);
    if (!saved) {
        core::ReportWriteError(this, windowTitle(), saved.error());
        return false;
    }
    // After a save the list becomes the stored values, so later checks exempt them from the width
    // as well.
    m_data.values = list;
    core::WriteLog(QStringLiteral("Summary"), m_table, QStringLiteral("编辑"), m_title, this);
    m_changed = false;
    ui::information(this, windowTitle(), QStringLiteral("修改保存成功!"));
    return true;
}

void SummariesEditor::reject()
{
    // Read-only dialogs never ask; 取消 in the question or a failed save keeps the dialog open, and
    // No discards the edits.
    if (m_changed && !m_readOnly) {
        const ui::Answer a = ui::question(this, windowTitle(), QStringLiteral("数据已被修改,是否保存其修改的内容?"),
                                          ui::Buttons::YesNoCancel, ui::Answer::Yes);
        if (a == ui::Answer::Cancel || (a == ui::Answer::Yes && !save()))
            return;
    }
    QDialog::reject();
}

} // namespace k7::dialogs
