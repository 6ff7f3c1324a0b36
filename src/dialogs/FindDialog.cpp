/*
 * Searches a caller's grid for a text. IniForm binds the grid and lists its searchable columns.
 * Each press of the find button runs findNext from the current cell onward, ignoring case, and
 * moves the current cell to the hit. The grid pointer is dropped when the dialog finishes, so
 * findNext does nothing until IniForm binds a grid again.
 */
#include "dialogs/FindDialog.h"

#include "platform/grid/Grid.h"
#include "platform/widgets/Widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace k7::dialogs {

using k7::grid::Grid;

FindDialog::FindDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("查找..."));

    auto* lblValue = new QLabel(QStringLiteral("查找内容:"), this);
    lblValue->setObjectName(QStringLiteral("lblCaption_0"));
    m_value = k7::ui::labelledEdit(this, QStringLiteral("txtValue"), lblValue);
    m_value->setProperty("k7EnterSubmits", true);  // Enter presses the find button

    auto* lblLookIn = new QLabel(QStringLiteral("查找范围:"), this);
    lblLookIn->setObjectName(QStringLiteral("lblCaption_1"));
    m_lookIn = new QComboBox(this);
    m_lookIn->setObjectName(QStringLiteral("cboLookin"));
    m_lookIn->setAccessibleName(QStringLiteral("查找范围"));
    lblLookIn->setBuddy(m_lookIn);

    auto* lblMatch = new QLabel(QStringLiteral("匹配方式:"), this);
    lblMatch->setObjectName(QStringLiteral("lblCaption_2"));
    m_match = new QComboBox(this);
    m_match->setObjectName(QStringLiteral("cboMatch"));
    m_match->setAccessibleName(QStringLiteral("匹配方式"));
    lblMatch->setBuddy(m_match);

    m_find = new QPushButton(QStringLiteral("查找下一下(&F)"), this);
    m_find->setObjectName(QStringLiteral("cmdFind"));
    m_find->setDefault(true);
    m_find->setAutoDefault(false);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setAutoDefault(false);

    auto* form = new QGridLayout;
    form->addWidget(lblValue, 0, 0);
    form->addWidget(m_value, 0, 1);
    form->addWidget(lblLookIn, 1, 0);
    form->addWidget(m_lookIn, 1, 1);
    form->addWidget(lblMatch, 2, 0);
    form->addWidget(m_match, 2, 1);
    form->setColumnStretch(1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_find);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    auto* lay = new QHBoxLayout(this);
    lay->addLayout(form, 1);
    lay->addLayout(buttons);

    k7::ui::FieldBehaviour::install(this);
    // The find button is enabled only while there is text to look for.
    connect(m_value, &QLineEdit::textChanged, this, [this](const QString& t) { m_find->setEnabled(!t.isEmpty()); });
    connect(m_find, &QPushButton::clicked, this, [this] { findNext(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Clearing the pointer makes a find after closing return false until the next IniForm.
    connect(this, &QDialog::finished, this, [this] { m_grid = nullptr; });
    m_find->setEnabled(false);
}

void FindDialog::IniForm(Grid& source, int firstColumn)
{
    k7::ui::BusyCursor busy;
    m_grid = &source;
    m_firstColumn = firstColumn;
    m_value->clear();
    m_find->setEnabled(false);
    m_lookIn->clear();
    // The item data -1 means the whole grid, and each column item carries its column index.
    // findNext reads this through currentData.
    m_lookIn->addItem(QStringLiteral("数据表格 "), -1);
    // Only visible columns at or after firstColumn are listed, captioned with their row-0 header
    // text.
    for (int c : source.visibleColumns())
        if (c >= firstColumn)
            m_lookIn->addItem(QStringLiteral("列: [") + source.headerText(0, c) + QStringLiteral("]"), c);
    m_lookIn->setCurrentIndex(0);
    m_match->clear();
    m_match->addItems({QStringLiteral("字段任何部分 "), QStringLiteral("整个字段 "), QStringLiteral("字段开头 ")});
    m_match->setCurrentIndex(Anywhere);
}

// The cell is uppercased here and findNext uppercases the wanted text, so every mode ignores case.
// The combo index follows the Match enum because IniForm adds the items in that order.
bool FindDialog::matches(const QString& cell, const QString& wanted) const
{
    const QString a = cell.toUpper();
    switch (m_match->currentIndex()) {
    case WholeField:
        return a == wanted;
    case StartOfField:
        return a.startsWith(wanted);
    default:
        return a.contains(wanted);
    }
}

// Visibility is tested before the current cell moves. A hit below the last visible row becomes the
// top row, and a hit right of the last visible column becomes the left column.
void FindDialog::showHit(int row, int column)
{
    Grid& g = *m_grid;
    const bool below = row > g.bottomRow();
    const bool right = column > g.rightColumn();
    g.setCurrentCell(row, column);
    if (below)
        g.setTopRow(row);
    if (right)
        g.setLeftColumn(column);
}

bool FindDialog::findNext()
{
    if (!m_grid || m_value->text().isEmpty())
        return false;
    k7::ui::BusyCursor busy;
    Grid& g = *m_grid;
    const QString wanted = m_value->text().toUpper();
    const int curRow = g.currentRow();
    const int curCol = g.currentColumn();
    const int only = m_lookIn->currentData().toInt();

    // In a single column, the search starts on the row after the current one and skips hidden
    // rows.
    if (only >= 0) {
        for (int r = curRow + 1; r < g.rowCount(); ++r) {
            if (!g.isRowHidden(r) && matches(g.text(r, only), wanted)) {
                showHit(r, only);
                return true;
            }
        }
    } else {
        // Across the whole grid, the search goes row by row through the listed columns in visible
        // order, and starts on the current row just after the current column. If the current
        // column is not listed, indexOf gives -1 and the scan starts from column 0. With no
        // current row, curRow is -1, so the scan starts at row 0.
        QList<int> cols;
        for (int c : g.visibleColumns())
            if (c >= m_firstColumn)
                cols.append(c);
        const int curPos = int(cols.indexOf(curCol));
        for (int r = std::max(0, curRow); r < g.rowCount(); ++r) {
            if (g.isRowHidden(r))
                continue;
            for (int i = r == curRow ? curPos + 1 : 0; i < cols.size(); ++i) {
                if (matches(g.text(r, cols[i]), wanted)) {
                    showHit(r, cols[i]);
                    return true;
                }
            }
        }
    }
    // Nothing further down: back to the first row, quietly; the next press goes on from there.
    if (g.rowCount() > 0) {
        // The current column is kept; without one, the first visible column is used, or 0 when
        // none is visible.
        const int col = curCol >= 0 ? curCol : (g.visibleColumns().isEmpty() ? 0 : g.visibleColumns().first());
        g.setCurrentCell(0, col);
    }
    return false;
}

} // namespace k7::dialogs
