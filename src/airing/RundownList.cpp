/*
 * Provides the run-down list window and the dialog that picks a medium and day for a new run-down.
 * The list reads through the ListWindow query with a fixed order appended. Its commands open the
 * single RundownEditor: a new record goes through RundownAddDialog and a store check that no
 * run-down exists for that medium and day, while an existing one opens by its row's medium and
 * stored day. Delete writes through the store and removes the grid row. Print exports the whole
 * grid after fetching every row, and m_printAlways keeps Print enabled after a delete until the
 * next Refresh or Filter.
 */
#include "airing/RundownList.h"

#include "airing/RundownEditor.h"
#include "airing/data/Airing.h"
#include "core/StoreCalls.h"
#include "core/output/GridSource.h"
#include "dialogs/ListFeed.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"
#include "platform/widgets/DateEdit.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace k7::airing {

namespace {

struct ListWaitCursor {
    ListWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~ListWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// "yyyy-mm-dd" as the list shows it back to "yyyymmdd".
QString storedDay(const QString& shown) { return QString(shown).remove(QLatin1Char('-')); }

} // namespace

// Each combo item carries its mediaId as item data. The date starts seven days after today.
RundownAddDialog::RundownAddDialog(const std::vector<RundownMedium>& media, QWidget* parent)
    : QDialog(parent), m_choices(media)
{
    setObjectName(QStringLiteral("frmAdListAdd"));
    setWindowTitle(kRundownCaption);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    auto* page = new QWidget(tabs);
    auto* form = new QFormLayout(page);
    m_media = new QComboBox(page);
    m_media->setObjectName(QStringLiteral("cboMedia"));
    m_media->view()->setAccessibleName(QStringLiteral("媒体名称"));
    for (const RundownMedium& m : m_choices)
        m_media->addItem(m.mediaName, m.mediaId);
    // The first medium is preselected. With no media the index stays -1, and confirm refuses.
    if (m_media->count() > 0)
        m_media->setCurrentIndex(0);
    m_date = new ui::DateEdit(QDate::currentDate().addDays(7), page);
    m_date->setObjectName(QStringLiteral("dtpShowDate"));
    auto* mediaLabel = new QLabel(QStringLiteral("媒体名称:*"), page);
    mediaLabel->setBuddy(m_media);
    auto* dateLabel = new QLabel(QStringLiteral("播出日期:*"), page);
    dateLabel->setBuddy(m_date);
    form->addRow(mediaLabel, m_media);
    form->addRow(dateLabel, m_date);
    tabs->addTab(page, kRundownCaption);

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(m_ok, &QPushButton::clicked, this, &RundownAddDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
}

QString RundownAddDialog::mediaId() const
{
    const int i = m_media->currentIndex();
    // No selection gives an empty id.
    return i >= 0 ? m_media->itemData(i).toString() : QString();
}

// The same yyyyMMdd form that storedDay produces from the list.
QString RundownAddDialog::showDate() const { return m_date->date().toString(QStringLiteral("yyyyMMdd")); }

void RundownAddDialog::confirm()
{
    // Only an empty medium is refused; any date is accepted.
    if (m_media->currentIndex() < 0) {
        ui::critical(this, windowTitle(), QStringLiteral("媒体名称不能为空!"));
        if (m_media->isEnabled())
            m_media->setFocus();
        return;
    }
    accept();
}

RundownList::RundownList(QWidget* parent) : dialogs::ListWindow(parent)
{
    setObjectName(QStringLiteral("frm0210"));
    setWindowTitle(kRundownCaption);
    setProgramId(kRundownProgram);
    using grid::twips;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    const auto general = Qt::AlignLeft | Qt::AlignVCenter;
    const QString day = QStringLiteral("####-##-##");
    setListColumns({
        {.key = "Media_ID", .headers = {"Media_ID"}, .width = twips(900), .alignment = general,
         .headerAlignment = general, .hidden = true},
        {.key = "List_ID", .headers = {"编排代号"}, .width = twips(900), .alignment = general,
         .headerAlignment = general, .hidden = true},
        {.key = "Media_Name", .headers = {"媒体名称"}, .width = twips(2100), .alignment = left},
        {.key = "Show_Date", .headers = {"播出日期"}, .width = twips(1365), .format = day, .alignment = centre},
        {.key = "Status", .headers = {"审核状态"}, .width = twips(1200), .type = grid::DataType::Boolean,
         .alignment = centre},
        {.key = "Update_Flag", .headers = {"更新状态"}, .width = twips(1200), .type = grid::DataType::Boolean,
         .alignment = centre},
        {.key = "Create_User", .headers = {"建立人员"}, .width = twips(1500), .alignment = left},
        {.key = "Create_Date", .headers = {"建立日期"}, .width = twips(1500), .format = day, .alignment = left},
        {.key = "Modify_User", .headers = {"修改人员"}, .width = twips(1500), .alignment = left},
        {.key = "Modify_Date", .headers = {"修改日期"}, .width = twips(1500), .format = day, .alignment = left},
    });
    QHeaderView* header = grid()->view()->horizontalHeader();
    header->setMinimumHeight(header->sizeHint().height() * 6 / 5);
    // The rows are limited by the condition built from the current session's user.
    setQuery(rundownListSelect(), rundownListCondition(UserContext::fromSession(Session::current())));
    setKeyColumn(QStringLiteral("List_ID"));
    setFilterFields(rundownFilterFields(), QStringLiteral("广告串联单查询"));
    load();
}

RundownList::~RundownList() = default;

RundownStore RundownList::store() const
{
    UserContext u = UserContext::fromSession(Session::current());
    u.rights = rights();
    return RundownStore(Session::current().db(), u);
}

SqlFragment RundownList::listQuery() const
{
    // A header sort orders only the rows read; every read comes back to this order.
    return ListWindow::listQuery() + QStringLiteral(" Order By ") + rundownListOrder();
}

bool RundownList::fillRows()
{
    // The indicator is cleared because refilled rows follow the query order, not the last header
    // sort.
    grid()->clearSortIndicator();
    return ListWindow::fillRows();
}

QString RundownList::stateMask(bool hasRows) const
{
    const QString x = hasRows ? QStringLiteral("1") : QStringLiteral("0");
    const QString print = m_printAlways ? QStringLiteral("1") : x;
    // Twelve flags; the eleventh follows print. With no rows after a delete the mask is
    // 100010000110.
    return QStringLiteral("1") + x + x + QStringLiteral("01") + x + QStringLiteral("0001") + print + x;
}

void RundownList::runCommand(core::ToolbarKey key)
{
    // Only Refresh or Filter turns off the Print enabling that a delete set.
    if (key == core::ToolbarKey::Refresh || key == core::ToolbarKey::Filter)
        m_printAlways = false;
    if (key == core::ToolbarKey::Print) {
        // The grid as a workbook; no log row.
        ListWaitCursor wait;
        // Every row is fetched first, so the workbook covers the whole list and not only the rows
        // read so far.
        feed()->fetchAll();
        core::ExportGridToExcel(*grid(), caption(), 1);
        return;
    }
    dialogs::ListWindow::runCommand(key);
}

void RundownList::newRecord()
{
    // An editor already open is only brought forward; the empty arguments are ignored.
    if (RundownEditor::openEditor()) {
        RundownEditor::open(QString(), QString(), true, false);
        return;
    }
    if (!m_add) {
        ListWaitCursor wait;
        const auto media = core::Reported(this, [&] { return store().media(); });
        // If the media read fails, the dialog opens with no media, and confirm then refuses.
        m_add = std::make_unique<RundownAddDialog>(media ? *media : std::vector<RundownMedium>(), this);
    }
    // A cancelled dialog is dropped, so the next New builds it again and reads the media again.
    if (m_add->exec() != QDialog::Accepted) {
        m_add.reset();
        return;
    }
    const QString mediaId = m_add->mediaId();
    const QString showDate = m_add->showDate();
    const auto existing = core::Reported(this, [&] { return store().listId(mediaId, showDate); });
    // A failed lookup drops the dialog after core::Reported has handled the error.
    if (!existing) {
        m_add.reset();
        return;
    }
    if (existing->has_value()) {
        // The dialog stays, with the medium and day last confirmed.
        ui::information(this, caption(), kRundownExistsText);
        return;
    }
    m_add.reset();
    RundownEditor::open(mediaId, showDate, true, false);
}

void RundownList::openRecord()
{
    // Needs a current data row. The list's read-only mark goes to the editor.
    if (!dataRowCurrent()) {
        ui::information(this, caption(), QStringLiteral("请选择要编辑的记录!"));
        return;
    }
    const int row = grid()->currentRow();
    RundownEditor::open(grid()->text(row, QStringLiteral("Media_ID")),
                        storedDay(grid()->text(row, QStringLiteral("Show_Date"))), false, isReadOnly());
}

void RundownList::deleteRecord()
{
    // The wait cursor is set before the checks, so it also covers the message and the question.
    ListWaitCursor wait;
    if (!dataRowCurrent()) {
        ui::information(this, caption(), QStringLiteral("请选择要删除的记录!"));
        return;
    }
    if (ui::question(this, caption(), QStringLiteral("您确定要删除该记录吗?")) != ui::Answer::Yes)
        return;
    const int row = grid()->currentRow();
    // The key comes from currentKey; the medium and the stored day come from the row.
    auto done = store().remove(currentKey().toLongLong(), grid()->text(row, QStringLiteral("Media_ID")),
                               storedDay(grid()->text(row, QStringLiteral("Show_Date"))));
    if (!done) {
        // On failure the error is reported and the row stays.
        core::ReportWriteError(this, caption(), done.error());
        return;
    }
    core::ReportLogError(this, done->logError);
    grid()->removeRow(row);
    // Print stays enabled after a delete even if no rows remain, until the next Refresh or Filter.
    m_printAlways = true;
    applyState(grid()->rowCount() > 0);
}

} // namespace k7::airing
