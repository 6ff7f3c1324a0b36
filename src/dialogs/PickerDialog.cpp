/*
 * Provides what hand-made pickers share: 确定 and 取消 buttons created on first request, tick
 * operations over one grid column named through setTickList(), and reporting of failed reads. The
 * tick helpers do nothing until setTickList() has been given a grid. Only 取消 is connected here;
 * the subclass wires 确定.
 */
#include "dialogs/PickerDialog.h"

#include "core/StoreCalls.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/widgets/Widgets.h"

#include <QPushButton>

namespace k7::dialogs {

PickerDialog::PickerDialog(QWidget* parent) : QDialog(parent) {}

// Created on the first call and reused afterwards, so the button is made only once.
QPushButton* PickerDialog::okButton()
{
    if (!m_ok)
        m_ok = ui::namedButton(this, QStringLiteral("cmdOk"), QStringLiteral("确定"));
    return m_ok;
}

QPushButton* PickerDialog::cancelButton()
{
    if (!m_cancel) {
        m_cancel = ui::namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("取消"));
        connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
    return m_cancel;
}

void PickerDialog::setTickList(grid::Grid* list, int tickColumn)
{
    m_tickList = list;
    m_tickColumn = tickColumn;
}

void PickerDialog::tickAllRows(bool on)
{
    for (int r = 0; m_tickList && r < m_tickList->rowCount(); ++r)
        m_tickList->setChecked(r, m_tickColumn, on);
}

void PickerDialog::tickOtherRows()
{
    // Inverts each row's tick, including hidden rows.
    for (int r = 0; m_tickList && r < m_tickList->rowCount(); ++r)
        m_tickList->setChecked(r, m_tickColumn, !m_tickList->isChecked(r, m_tickColumn));
}

std::vector<int> PickerDialog::tickedRows(bool shownOnly) const
{
    std::vector<int> rows;
    // With shownOnly, a ticked but hidden row is skipped.
    for (int r = 0; m_tickList && r < m_tickList->rowCount(); ++r)
        if (m_tickList->isChecked(r, m_tickColumn) && !(shownOnly && m_tickList->isRowHidden(r)))
            rows.push_back(r);
    return rows;
}

void PickerDialog::reportReadFailure(const QString& text)
{
    ui::critical(this, QStringLiteral("错误"), text);
}

void PickerDialog::reportReadFailure(QWidget* to, const DbError& error)
{
    // The message goes to `to` rather than to this picker.
    core::ReportReadError(to, error);
}

} // namespace k7::dialogs
