/*
 * Builds the write-off document list: a finance list whose grid sits on the first tab, with a
 * WriteOffGrid holding the current document's lines on the second. Moving the current row hands
 * the lines a Document made of the key, the party and Cost through currentDocumentMoved. The lines
 * are read when the second tab is shown, or at once if it is already showing. The line commands
 * and the toolbar's Save follow the lines' own rights program and dirty flag, and Print offers
 * exporting the list or writing the current document's statement. Refreshes and user sorts drop
 * unsaved line changes and read the lines again for the new current row.
 */
#include "finance/WriteOffList.h"

#include "core/Rights.h"
#include "core/StoreCalls.h"
#include "core/output/GridSource.h"
#include "dialogs/ListFeed.h"
#include "output/OutputDialogs.h"
#include "platform/seams/Seams.h"
#include "platform/widgets/Widgets.h"
#include "finance/FinanceLineRows.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::receivables {

// The columns are the same for every document list: the hidden party id, the number as key column,
// party name, date, the amount, what is written off and what is applied, then how it was paid.
FinanceListConfig writeOffDocumentListConfig(const WriteOffDocumentList& list)
{
    FinanceListConfig c;
    c.objectName = list.objectName;
    c.caption = list.caption;
    c.programId = list.programId;
    c.keyColumn = QStringLiteral("Balance_ID");
    c.numberLabel = QString::fromUtf8(list.numberHeader);
    c.columns = {textColumn(list.partyKey, "", 900, true),
                 textColumn("Balance_ID", list.numberHeader, 1350),
                 textColumn(list.partyNameKey, list.partyHeader, 2010),
                 dateColumn("Balance_Date", list.dateHeader, 1050),
                 moneyColumn("Cost", list.costHeader, 1230),
                 moneyColumn("Cost_Balance", "已核销金额", 1230),
                 moneyColumn(list.appliedKey, list.appliedHeader, 1230),
                 textColumn("Pay_Kind", "付款方式", 1320),
                 textColumn("Document_No", "凭证号码", 1290),
                 textColumn("Pay_User", "经办人员", 1335),
                 textColumn("Remark", "备注", 1530)};
    c.filterCaption = list.filterCaption;
    return c;
}

namespace {

// The print choice: the list as shown, or the current document's write-off statement.
class WriteOffPrintDialog : public QDialog {
public:
    // Offers two fixed choices: row 0 exports the list under listPrintName, and row 1 writes the
    // statement. A double-click accepts like OK.
    WriteOffPrintDialog(WriteOffListFrame* list, const QString& document)
        : QDialog(list), m_list(list), m_document(document), m_reports(new QListWidget(this))
    {
        const WriteOffListConfig& c = list->linesConfig();
        setObjectName(c.printDialogName);
        setWindowTitle(QStringLiteral("报表打印"));
        m_reports->setObjectName(QStringLiteral("vsgReport"));
        m_reports->setAccessibleName(QStringLiteral("报表类型"));
        m_reports->addItems({c.listPrintName, QStringLiteral("核销明细单")});
        m_reports->setCurrentRow(0);
        auto* ok = ui::namedButton(this, QStringLiteral("cmdOk"), QStringLiteral("确定"));
        auto* close = ui::namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("关闭"));
        auto* lay = new QVBoxLayout(this);
        lay->addWidget(m_reports);
        lay->addLayout(ui::buttonRow({ok, close}));
        connect(ok, &QPushButton::clicked, this, &WriteOffPrintDialog::accept);
        connect(close, &QPushButton::clicked, this, &WriteOffPrintDialog::reject);
        connect(m_reports, &QListWidget::itemDoubleClicked, this, &WriteOffPrintDialog::accept);
    }

    void accept() override
    {
        const int row = m_reports->currentRow();
        if (row < 0) {
            ui::critical(this, windowTitle(), QStringLiteral("请选择要打印的报表!"));
            m_reports->setFocus();
            return;
        }
        // The dialog is hidden before the work starts, so the busy cursor or progress is not shown
        // under it.
        hide();
        const WriteOffListConfig& c = m_list->linesConfig();
        if (row == 0) {
            ui::BusyCursor busy;
            // The feed fetches all its rows first so the export covers the whole list.
            m_list->feed()->fetchAll();
            core::ExportGridToExcel(*m_list->grid(), m_list->caption(), 1);
        } else {
            // The statement covers just the one document key and is scoped by statementScope when
            // one is given, otherwise by an empty fragment.
            WriteOffStatementWriter writer(*c.statement, c.statementScope ? c.statementScope() : SqlFragment());
            output::RunWithProgress(writer, {m_document}, output::OutputOptions{}, QStringLiteral("核销明细单"),
                                    c.statementTitle);
        }
        QDialog::accept();
    }

private:
    WriteOffListFrame* m_list;
    QString m_document;
    QListWidget* m_reports;
};

} // namespace

WriteOffListFrame::WriteOffListFrame(FinanceListConfig list, WriteOffListConfig lines, QWidget* parent)
    : FinanceListFrame(std::move(list), parent), m_lines(std::move(lines))
{
    // The lines' rights come from their own program, separate from the list's.
    m_writeOffRights = core::GetProgramRights(m_lines.rightsProgram, this);

    // The list's grid moves onto the first tab; the write-off lines take the second.
    auto* lay = qobject_cast<QVBoxLayout*>(layout());
    // The base frame's grid leaves its layout, which is taken to be a vertical box, and becomes
    // the first tab's page.
    lay->removeWidget(grid());
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabMain"));
    m_tabs->addTab(grid(), m_lines.listTab);
    m_writeOff = new WriteOffGrid(*m_lines.kind, m_lines.layout, this);
    auto* page = new QWidget(this);
    auto* pageLay = new QVBoxLayout(page);
    pageLay->setContentsMargins(0, 0, 0, 0);
    pageLay->addWidget(m_writeOff->summary());
    pageLay->addWidget(m_writeOff, 1);
    m_tabs->addTab(page, QStringLiteral("核销信息"));
    lay->addWidget(m_tabs, 1);

    m_add = makeButton("cmdAdd", "加入订单");
    m_remove = makeButton("cmdRemove", "移除订单");
    m_single = makeButton("cmdBalance", "单笔核销");
    m_auto = makeButton("cmdAuto", "自动核销");
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->setSpacing(0);
    for (QPushButton* b : {m_add, m_remove, m_single, m_auto})
        m_buttonRow->addWidget(b);
    m_buttonRow->addStretch();
    lay->addLayout(m_buttonRow);

    connect(m_add, &QPushButton::clicked, this, &WriteOffListFrame::addLines);
    connect(m_remove, &QPushButton::clicked, m_writeOff, &WriteOffGrid::removeSelected);
    connect(m_single, &QPushButton::clicked, this, [this] { m_writeOff->spread(false); });
    connect(m_auto, &QPushButton::clicked, this, [this] { m_writeOff->spread(true); });
    connect(m_tabs, &QTabWidget::currentChanged, this, &WriteOffListFrame::tabShown);
    connect(grid(), &grid::Grid::currentCellChanged, this, [this] { currentDocumentMoved(); });
    connect(m_writeOff, &WriteOffGrid::dirtyChanged, this, &WriteOffListFrame::dirtyChanged);
    // A refused save (Ctrl+S on either tab) shows the lines it is about.
    connect(m_writeOff, &WriteOffGrid::saveRefused, this, [this] {
        // The list moves to the lines tab so the cursor that save placed on the refused line is
        // visible.
        m_tabs->setCurrentIndex(1);
        m_writeOff->grid()->setFocus();
    });
    connect(m_writeOff, &WriteOffGrid::saveDone, this, [this] {
        // The stale mark makes the next switch to the list tab refresh it.
        if (m_lines.reloadListAfterSave)
            m_listStale = true;
    });

    // What every refresh does after the rows came (the first one ran in the
    // frame, or none yet when the list opens empty).
    m_tabs->setTabEnabled(1, grid()->rowCount() > 0);
    // Picks up whatever row the base frame already made current.
    currentDocumentMoved();
    setButtons();
}

QPushButton* WriteOffListFrame::makeButton(const char* name, const char* caption)
{
    auto* b = ui::namedButton(this, QString::fromLatin1(name), QString::fromUtf8(caption));
    b->setFixedWidth(grid::twips(1095));
    return b;
}

QPushButton* WriteOffListFrame::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

// Only the first character of the rights string is checked; the default "0000" allows nothing.
bool WriteOffListFrame::writeOffAllowed() const { return m_writeOffRights.startsWith(QLatin1Char('1')); }

bool WriteOffListFrame::fillRows()
{
    const bool ok = FinanceListFrame::fillRows();
    // The base constructor's first fill runs before the tabs exist, so only the base part runs
    // then.
    if (!m_tabs)
        return ok;
    // Unsaved write-off changes go without a question; the list tab comes first.
    m_lastRow = -1;
    m_writeOff->setDocument(std::nullopt);
    // m_filling keeps tabShown from starting another refresh while the list tab is brought
    // forward.
    m_filling = true;
    m_tabs->setCurrentIndex(0);
    m_filling = false;
    m_tabs->setTabEnabled(1, grid()->rowCount() > 0);
    currentDocumentMoved();
    return ok;
}

QString WriteOffListFrame::stateMask(bool hasRows) const
{
    QString mask = FinanceListFrame::stateMask(hasRows);
    // Save is set after the list's rights are folded in (showSave).
    mask[3] = QLatin1Char('0');
    return mask;
}

void WriteOffListFrame::dirtyChanged(bool)
{
    // applyState rebuilds the toolbar from the mask with save off, and only then does showSave
    // turn it on when warranted; the order matters.
    applyState(grid()->rowCount() > 0);
    showSave();
}

void WriteOffListFrame::showSave()
{
    // The lines' unsaved changes, under the lines' own rights alone: the
    // document program's rights play no part in them.
    QString state = toolbarState();
    // Only a 12-character state is touched, and it is written back only when it changed.
    if (state.size() != 12)
        return;
    state[3] = m_writeOff && m_writeOff->isDirty() && writeOffAllowed() ? QLatin1Char('1') : QLatin1Char('0');
    if (state != toolbarState())
        setToolbarState(state);
}

void WriteOffListFrame::currentDocumentMoved()
{
    if (!m_tabs)
        return;
    // The row is -1 when no data row is current.
    const int row = dataRowCurrent() ? grid()->currentRow() : -1;
    // The same row with a document already set needs nothing. After a reset, m_lastRow is -1, so
    // row 0 sets its document and loads its lines if the lines tab is showing.
    if (row == m_lastRow && (row < 0 || m_writeOff->document()))
        return;
    m_lastRow = row;
    if (row < 0) {
        m_writeOff->setDocument(std::nullopt);
    } else {
        m_writeOff->setDocument(WriteOffGrid::Document{
            grid()->value(row, config().keyColumn).toLongLong(),
            grid()->value(row, m_lines.partyColumn).toLongLong(),
            Money::fromVariant(grid()->value(row, QStringLiteral("Cost")))});
        // The tab on show never keeps another document's lines.
        if (m_tabs->currentIndex() == 1 && !m_writeOff->loaded())
            m_writeOff->load();
    }
    setButtons();
}

void WriteOffListFrame::tabShown(int index)
{
    // A stale list is refreshed keeping its row, and that refresh runs fillRows, which sets the
    // buttons again.
    if (index == 0 && m_listStale && !m_filling) {
        refreshKeepingRow();
        return;
    }
    if (index == 1 && m_writeOff->document() && !m_writeOff->loaded()) {
        // The lines are read on first showing for the current document.
        ui::BusyCursor busy;
        m_writeOff->load();
    }
    setButtons();
}

void WriteOffListFrame::setButtons()
{
    // The four commands and line editing are open only on the lines tab, with a document and the
    // rights.
    const bool lines = m_tabs->currentIndex() == 1 && hasCurrentDocument() && writeOffAllowed();
    m_writeOff->setWritable(lines);
    for (QPushButton* b : {m_add, m_remove, m_single, m_auto})
        b->setEnabled(lines);
}

void WriteOffListFrame::sortedByUser(int column, Qt::SortOrder order)
{
    // After a sort the same row index holds another document, so the lines are dropped and read
    // again.
    FinanceListFrame::sortedByUser(column, order);
    // Rows moved under the lines: they are read again for whichever document is current.
    m_lastRow = -1;
    m_writeOff->setDocument(std::nullopt);
    currentDocumentMoved();
}

void WriteOffListFrame::addLines()
{
    // The picker gets the party and the ids already held. Cancelling or picking nothing does
    // nothing, store errors are shown by Reported, and the grid skips lines it already holds.
    if (!m_writeOff->loaded() || !m_lines.pick)
        return;
    const auto doc = *m_writeOff->document();
    const auto ids = m_lines.pick(this, doc.partyId, m_writeOff->ids());
    if (!ids || ids->empty())
        return;
    WriteOffStore store = core::SessionStore<WriteOffStore>(*m_lines.kind);
    if (auto lines = core::Reported(this, [&] { return store.linesFor(*ids); }))
        m_writeOff->addLines(*lines);
}

void WriteOffListFrame::printDocument()
{
    {
        // The busy cursor ends before focus returns, and the log entry is written whether or not
        // anything printed.
        ui::BusyCursor busy;
        if (dataRowCurrent()) {
            WriteOffPrintDialog dialog(this, currentKey());
            dialog.exec();
        } else {
            ui::information(this, caption(), m_lines.noCurrentPrint);
        }
    }
    grid()->setFocus();
    core::WriteLog(programId(), QString(), QStringLiteral("打印"), QString(), this);
}

void WriteOffListFrame::runCommand(core::ToolbarKey key)
{
    using K = core::ToolbarKey;
    // Save goes to the lines alone, only when they are dirty, and never reaches the base frame.
    if (key == K::Save) {
        if (m_writeOff->isDirty())
            m_writeOff->save();
        return;
    }
    if (key == K::Print) {
        printDocument();
        return;
    }
    // The documents go only from the list tab.
    if (key == K::Delete && m_tabs->currentIndex() != 0)
        return;
    FinanceListFrame::runCommand(key);
}

void WriteOffListFrame::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() == Qt::ControlModifier;
    if (ctrl && event->key() == Qt::Key_S) {
        // Ctrl+S is consumed even when save is not allowed.
        event->accept();
        if (allows(core::ToolbarCommand::Save))
            runCommand(core::ToolbarKey::Save);
        return;
    }
    // On the write-off tab Del belongs to the lines grid.
    if (event->key() == Qt::Key_Delete && m_tabs->currentIndex() != 0) {
        // Ignoring Delete on the lines tab keeps the base frame from deleting a document.
        event->ignore();
        return;
    }
    FinanceListFrame::keyPressEvent(event);
}

} // namespace k7::receivables
