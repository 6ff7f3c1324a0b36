/*
 * Builds the shared analysis and list window from the frame table's row for `form`. The
 * constructor copies that row into m_spec and applies its caption, program rights, key column and
 * popup menu settings. openFrame then sets up the toolbar and either leaves the list empty,
 * refreshes it or loads it. runCommand sends Filter to askConditions and Print to printReport,
 * ignores New, Edit and Delete, and passes every other key to ListWindow. printReport exports the
 * grid and then writes the log row if the spec asks for one.
 */
#include "analysis/AnalysisWindow.h"

#include "core/StoreCalls.h"
#include "core/output/GridSource.h"
#include "dialogs/ListFeed.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace k7::analysis {

namespace {

// Asserts in debug builds; in release builds an unknown form yields a default-constructed
// FrameSpec rather than failing.
FrameSpec specOf(const QString& form)
{
    const FrameSpec* s = FindFrame(form);
    Q_ASSERT(s);
    return s ? *s : FrameSpec{};
}

} // namespace

AnalysisWindow::AnalysisWindow(const QString& form, QWidget* parent)
    : dialogs::ListWindow(parent), m_spec(specOf(form))
{
    setObjectName(m_spec.form);
    setWindowTitle(m_spec.caption);
    grid()->setAccessibleName(m_spec.caption);
    // The rights source chosen here must match the one openFrame uses for the toolbar, since both
    // read m_spec.rightsFromProgram.
    setProgramId(m_spec.programId, m_spec.rightsFromProgram ? RightsFrom::Program : RightsFrom::MenuCommand);
    setKeyColumn(m_spec.keyColumn);
    // Without a popup menu the row menu provider is emptied, and the caption and visibility
    // changes below are skipped.
    if (!m_spec.popupMenu) {
        grid()->setRowMenuProvider({});
        return;
    }
    QMenu* menu = gridMenu();
    // When ellipsisCaptions is false, the New and Edit actions get plain captions; an action not
    // found by object name is simply skipped.
    if (!m_spec.ellipsisCaptions) {
        const std::pair<const char*, QString> plain[] = {
            {"mnuNew", QStringLiteral("新增")}, {"mnuEdit", QStringLiteral("打开")}};
        for (const auto& [name, text] : plain)
            if (auto* a = menu->findChild<QAction*>(QLatin1String(name)))
                a->setText(text);
    }
    // Rows without autoSizeItem hide both mnuAutoSize and mnuSplit3; missing actions are skipped.
    if (!m_spec.autoSizeItem)
        for (const char* name : {"mnuAutoSize", "mnuSplit3"})
            if (auto* a = menu->findChild<QAction*>(QLatin1String(name)))
                a->setVisible(false);
}

void AnalysisWindow::openFrame()
{
    // Picks the toolbar initialiser by where rights come from, the same choice the constructor
    // made for setProgramId.
    const auto init = [this](const QString& mask) {
        if (m_spec.rightsFromProgram)
            initToolbarForProgram(m_spec.programId, mask);
        else
            initToolbar(mask);
    };
    // Windows marked alwaysEmpty show only their load mask and read no rows.
    if (m_spec.alwaysEmpty) {
        init(m_spec.loadMask);
        return;
    }
    if (m_spec.loadMask.isEmpty()) {
        // No mask of its own: the load runs the refresh whatever the display mode.
        init(core::kNoToolbar);
        refresh();
        return;
    }
    load();
}

QString AnalysisWindow::stateMask(bool hasRows) const
{
    // The mask depends only on the spec and on whether the grid has rows.
    return RefreshMask(m_spec, hasRows);
}

void AnalysisWindow::runCommand(core::ToolbarKey key)
{
    using K = core::ToolbarKey;
    switch (key) {
    case K::Filter: askConditions(); break;
    case K::Print: printReport(); break;
    // No window of the frame adds, opens or deletes.
    case K::New:
    case K::Edit:
    case K::Delete: break;
    default: ListWindow::runCommand(key); break;
    }
}

void AnalysisWindow::printReport()
{
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // A streamed list exports every row, not only those read so far.
        feed()->fetchAll();
        core::ExportGridToExcel(*grid(), caption(), 1);
        QApplication::restoreOverrideCursor();
    }
    // The log row is written after the export, and only for rows with printLogs set, using the
    // row's program and description.
    if (m_spec.printLogs)
        core::WriteLog(m_spec.programId, QString(), QStringLiteral("打印"), m_spec.printDescription, this);
}

} // namespace k7::analysis
