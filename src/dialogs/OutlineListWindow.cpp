#include "dialogs/OutlineListWindow.h"

#include "platform/grid/Grid.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

namespace k7::dialogs {

namespace {

// Marks the stand-in row under a node that was not read yet.
const QString kPlaceholderMark = QStringLiteral("k7.outline.placeholder");

Qt::KeyboardModifiers shiftState(Qt::KeyboardModifiers m)
{
    return m & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
}

} // namespace

OutlineListWindow::OutlineListWindow(QWidget* parent) : ListWindow(parent)
{
    using K = core::ToolbarKey;
    using T = KeyTable;
    // What every window of the frame answers; the toolbar sends the same keys.
    m_keys = {
        {Qt::Key_Escape, T::Plain, {}, KeyAction::Close, K::Refresh},
        {Qt::Key_F5, T::Plain, {10}, KeyAction::Command, K::Refresh},
        {Qt::Key_D, T::Ctrl, {5}, KeyAction::Command, K::Filter},
        {Qt::Key_F, T::Ctrl, {6}, KeyAction::Command, K::Find},
        {Qt::Key_P, T::Ctrl, {11}, KeyAction::Command, K::Print},
        {Qt::Key_L, T::Ctrl, {}, KeyAction::Command, K::Log},
    };
    // The frame's popup names Find and Print without mnemonics.
    QMenu* menu = gridMenu();
    for (const auto& [name, text] : {std::pair{"mnuFind", QStringLiteral("查找")}, std::pair{"mnuPrint", QStringLiteral("打印")}})
        if (auto* a = menu->findChild<QAction*>(QLatin1String(name)))
            a->setText(text);
    connect(grid(), &grid::Grid::childrenNeeded, this, &OutlineListWindow::onChildrenNeeded);
    connect(grid(), &grid::Grid::currentCellChanged, this, [this](int row, int) { onCurrentCell(row); });
}

void OutlineListWindow::addKey(const KeyBinding& b)
{
    m_keys.push_back(b);
}

const OutlineListWindow::KeyBinding* OutlineListWindow::binding(int key, Qt::KeyboardModifiers modifiers) const
{
    const KeyTable table = shiftState(modifiers) == Qt::ControlModifier ? KeyTable::Ctrl : KeyTable::Plain;
    for (const KeyBinding& b : m_keys)
        if (b.key == key && b.table == table)
            return &b;
    return nullptr;
}

void OutlineListWindow::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = shiftState(event->modifiers());
    if (const KeyBinding* b = binding(event->key(), mods)) {
        event->accept();
        bool allowed = b->positions.empty();
        for (int p : b->positions)
            allowed = allowed || allows(static_cast<core::ToolbarCommand>(p));
        if (!allowed)
            return;
        if (b->action == KeyAction::Close)
            closeChild();
        else
            runCommand(b->command);
        return;
    }
    // The other toolbar keys (Ctrl+F5, Del, Ctrl+K …) end here doing nothing,
    // so neither the grid nor the main window acts on them.
    const int k = event->key();
    bool toolbarKey = k == Qt::Key_Escape;
    for (const core::ToolbarKeyDef& d : core::ToolbarKeys())
        if (d.qtKey == k && (mods.testFlag(Qt::ControlModifier) || d.modifiers == Qt::NoModifier))
            toolbarKey = true;
    if (toolbarKey) {
        event->accept();
        return;
    }
    event->ignore();
    QWidget::keyPressEvent(event);
}

void OutlineListWindow::runCommand(core::ToolbarKey key)
{
    switch (key) {
    case core::ToolbarKey::Save:
        save();
        return;
    default:
        ListWindow::runCommand(key);
    }
}

QString OutlineListWindow::logKey() const
{
    const grid::Grid* g = grid();
    const int r = g->currentRow();
    if (r < 0 || r >= g->rowCount() || isPlaceholder(r) || m_logKey.isEmpty())
        return QString();
    return g->text(r, m_logKey);
}

// ---------------------------------------------------------------- outline

void OutlineListWindow::addNode(int row, int level)
{
    grid::Grid* g = grid();
    g->insertRow(row + 1);
    g->setRowOutline(row + 1, level + 1, false);
    g->setCellData(row + 1, 0, kPlaceholderMark);
    g->setRowOutline(row, level, true);
    g->setRowLazy(row);
    g->setCollapsed(row, true);  // lays the rows out: the placeholder stays out of sight
}

bool OutlineListWindow::isPlaceholder(int row) const
{
    const grid::Grid* g = grid();
    return row >= 0 && row < g->rowCount() && g->cellData(row, 0).toString() == kPlaceholderMark;
}

bool OutlineListWindow::nodeRead(int row) const
{
    return !isPlaceholder(row + 1);
}

void OutlineListWindow::onChildrenNeeded(int row)
{
    if (!isPlaceholder(row + 1))
        return;
    grid()->removeRow(row + 1);
    readChildren(row);
}

void OutlineListWindow::collapseToLevel(int level)
{
    grid::Grid* g = grid();
    // Rows read on the way come after their node and are visited in turn.
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->model()->rowIsNode(r) && !isPlaceholder(r))
            g->setCollapsed(r, g->rowLevel(r) >= level);
}

// ---------------------------------------------------------------- detail

void OutlineListWindow::reloadDetail()
{
    if (!m_detailStale)
        return;
    m_detailStale = false;
    loadDetail(grid()->currentRow());
}

void OutlineListWindow::onCurrentCell(int row)
{
    // While the list is read the rows come and go; the read ends with one load.
    if (m_reading || row == m_lastRow)
        return;
    m_lastRow = row;
    markDetailStale();
    if (detailShown())
        reloadDetail();
}

bool OutlineListWindow::fillRows()
{
    markDetailStale();
    m_reading = true;
    const bool ok = readList();
    m_reading = false;
    m_lastRow = grid()->currentRow();
    markDetailStale();
    if (detailShown())
        reloadDetail();
    return ok;
}

} // namespace k7::dialogs
