/*
 * Edits the time slots of one medium at a time. A read-only media grid on the left chooses the
 * medium, and an editable slot grid on the right holds its slots plus one blank entry row at the
 * bottom. Edits mark rows in the hidden Flag and Source columns. writeDocument gathers every data
 * row with rowEdit, hands them with the column settings to DaypartStore::save, and clears the
 * marks on success. Changing the medium, the active filter or refreshing first goes through
 * settleChanges; if that is declined, the earlier choice is put back. m_busy is the shared guard
 * that keeps cellChanged, mediumChosen and filterChosen from reacting while the code itself is
 * changing the grids or the combo.
 */
#include "media/TimeSlotWindow.h"

#include "core/StoreCalls.h"
#include "core/DbHelpers.h"
#include "core/PickCatalogue.h"
#include "core/output/GridSource.h"
#include "dialogs/FindDialog.h"
#include "dialogs/PickList.h"
#include "media/ColumnSettingsGrid.h"
#include "messages/LogViewer.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridEditors.h"
#include "platform/grid/GridRecords.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace k7::media {

using grid::Column;
using grid::DataType;
using grid::Editor;
using grid::KeyFilter;
using grid::twips;

namespace {

// One caption serves as the window title, the slot grid's accessible name, the title of every
// message box and the title of the export.
const QString kCaption = QStringLiteral("广告时段/版面管理");

// Changes in these columns make the row's capacity again.
bool touchesCapacity(const QString& key)
{
    // The match ignores case, so a column keyed "length" also marks the row for regeneration.
    for (const char* k : {"Start_Date", "End_Date", "Dayofweek", "Length"})
        if (key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// An invalid QVariant and a null QVariant both become an empty string, so a single isEmpty test
// covers an unset cell.
QString text(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

} // namespace

TimeSlotWindow::TimeSlotWindow(QWidget* parent) : core::DocumentWindow(QStringLiteral("Daypart"), parent)
{
    setSaveQuestion(defaultSaveQuestion(), kCaption);
    setObjectName(QStringLiteral("frm0201"));
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    // Held true while the widgets are built and connected. It is cleared just before the first
    // load, which sets it again itself.
    m_busy = true;

    m_media = new grid::Grid(this);
    m_media->setObjectName(QStringLiteral("vsgMain"));
    m_media->setAccessibleName(QStringLiteral("媒体"));
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    // Only Media_Name is visible. The hidden columns carry the ID, unit and system type that
    // currentMediaId, LoadDaypartMediaList and mediumChosen read back.
    m_media->setColumns({
        {.key = "Media_Type", .headers = {"类型"}, .width = twips(630), .hidden = true},
        {.key = "Media_ID", .headers = {"媒体代号"}, .width = twips(1155), .hidden = true},
        {.key = "Unit_Name2", .headers = {"资源单位"}, .width = twips(900), .hidden = true},
        {.key = "Media_Name", .headers = {"媒体"}, .width = twips(1545), .alignment = left},
    });
    m_media->setSelectionMode(grid::Grid::Selection::SingleRow);
    m_media->setStretchLastColumn(true);
    m_media->setColumnsMovable(true);
    m_media->setEditable(false);

    m_slots = new grid::Grid(this);
    m_slots->setObjectName(QStringLiteral("vsgDetail"));
    m_slots->setAccessibleName(kCaption);
    // Column 0 has no key and stays a fixed column (see setFixedColumns below). For that reason
    // Find, export and auto-size all start at column 1. Key, Flag and Source are hidden row
    // markers: Flag means changed and Source means regenerate, as read back in rowEdit.
    std::vector<Column> cols = {
        {.key = "", .headers = {""}, .width = twips(330)},
        {.key = "Key", .headers = {""}, .width = twips(690), .hidden = true},
        {.key = "Flag", .headers = {""}, .width = twips(585), .hidden = true},
        {.key = "Source", .headers = {""}, .width = twips(705), .hidden = true},
        {.key = "Media_ID", .headers = {""}, .width = twips(675), .hidden = true},
        {.key = "Vendor_ID", .headers = {"供应商"}, .width = twips(900), .alignment = left, .hidden = true},
        {.key = "Daypart_ID", .headers = {"时段代号"}, .width = twips(870), .alignment = left, .editable = false},
        {.key = "Start_Time", .headers = {"开始"}, .width = twips(630), .type = DataType::Time, .format = "##:##",
         .alignment = left, .editMask = "00:00"},
        {.key = "End_Time", .headers = {"结束"}, .width = twips(630), .type = DataType::Time, .format = "##:##",
         .alignment = left, .editMask = "00:00"},
        {.key = "Program_Name", .headers = {"节目名称"}, .width = twips(1455), .alignment = left},
        {.key = "Position", .headers = {"时段位置"}, .width = twips(900), .alignment = left},
        {.key = "Program_Type", .headers = {"节目类型"}, .width = twips(1035), .alignment = left},
        {.key = "Start_Date", .headers = {"开始日期"}, .width = twips(1200), .type = DataType::Date,
         .format = "####-##-##", .alignment = left, .editor = Editor::Date},
        {.key = "End_Date", .headers = {"结束日期"}, .width = twips(1200), .type = DataType::Date,
         .format = "####-##-##", .alignment = left, .editor = Editor::Date},
        {.key = "Vendor_Name", .headers = {"供应商"}, .width = twips(1710), .alignment = left, .editor = Editor::Button},
        {.key = "Project", .headers = {"项目"}, .width = twips(1710), .alignment = left},
        {.key = "Project_Detail", .headers = {"栏目"}, .width = twips(1200), .alignment = left},
        {.key = "Dayofweek", .headers = {"播出星期"}, .width = twips(1335), .alignment = left,
         .editor = Editor::WeekdayMask},
        {.key = "Length", .headers = {"规格"}, .width = twips(915), .type = DataType::Integer, .format = "#,###",
         .alignment = Qt::AlignRight | Qt::AlignVCenter, .keyFilter = KeyFilter::Digits},
        {.key = "Is_Active", .headers = {"是否有效"}, .width = twips(900), .type = DataType::Boolean,
         .alignment = Qt::AlignCenter},
        {.key = "Audit_Flag", .headers = {"需要审核"}, .width = twips(900), .type = DataType::Boolean,
         .alignment = Qt::AlignCenter},
        {.key = "Auto_Flag", .headers = {"自动审核"}, .width = twips(900), .type = DataType::Boolean,
         .alignment = Qt::AlignCenter},
    };
    // The text fields c_Field1 to c_Field5 are headed 说明1 to 说明5. The numeric fields n_Field1 to
    // n_Field5 continue the headers as 说明6 to 说明10 (i + 5).
    for (int i = 1; i <= 5; ++i)
        cols.push_back({.key = QStringLiteral("c_Field%1").arg(i), .headers = {QStringLiteral("说明%1").arg(i)},
                        .width = twips(1200), .alignment = left});
    for (int i = 1; i <= 5; ++i)
        cols.push_back({.key = QStringLiteral("n_Field%1").arg(i), .headers = {QStringLiteral("说明%1").arg(i + 5)},
                        .width = twips(1200), .type = DataType::Number, .format = "#,###.##",
                        .alignment = Qt::AlignRight | Qt::AlignVCenter, .keyFilter = KeyFilter::Number});
    cols.push_back({.key = "Vendor_Code", .headers = {"对方编号"}, .width = twips(1080), .alignment = left});
    cols.push_back({.key = "Remark", .headers = {"备注"}, .width = twips(1845), .alignment = left});
    // A typed text takes at most what its column holds.
    for (Column& c : cols)
        if (const auto* declared = daypartTable().column(c.key); declared && declared->type.kind == ColumnKind::Text)
            c.maxLength = declared->type.typingWidth();
    m_slots->setColumns(std::move(cols));
    m_slots->setFixedColumns(1);
    m_slots->setColumnsMovable(true);
    // Rows can be dragged, so the row order of the grid is the order in which writeDocument passes
    // rows to save.
    m_slots->setRowDragEnabled(true);

    auto* leftPane = new QWidget(this);
    auto* leftLay = new QVBoxLayout(leftPane);
    leftLay->setContentsMargins(0, 0, 0, 0);
    leftLay->addWidget(m_media, 1);
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("显示选项:"), leftPane);
    caption->setObjectName(QStringLiteral("labCaption"));
    m_filter = new QComboBox(leftPane);
    m_filter->setObjectName(QStringLiteral("cboFilter"));
    m_filter->addItems({QStringLiteral("有效"), QStringLiteral("无效"), QStringLiteral("全部")});
    caption->setBuddy(m_filter);
    m_type = new QLabel(leftPane);
    m_type->setObjectName(QStringLiteral("labType"));
    m_type->setAccessibleName(QStringLiteral("媒体类型"));
    row->addWidget(caption);
    row->addWidget(m_filter, 1);
    row->addWidget(m_type);
    leftLay->addLayout(row);

    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->setObjectName(QStringLiteral("labSplit"));
    m_split->addWidget(leftPane);
    m_split->addWidget(m_slots);
    m_split->setStretchFactor(1, 1);
    // The left pane starts as wide as the Media_Name column plus 40, and the slot grid takes the
    // rest through its stretch factor.
    m_split->setSizes({twips(1545) + 40, 800});
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->addWidget(m_split);

    m_menu = new QMenu(QStringLiteral("网格"), this);
    m_menu->setObjectName(QStringLiteral("menuGrid"));
    QAction* find = m_menu->addAction(QStringLiteral("查找"), this, &TimeSlotWindow::FindInDayparts);
    find->setObjectName(QStringLiteral("mnuFind"));
    find->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    // Auto-size runs from column 1 to the last column, leaving fixed column 0 untouched.
    m_menu->addAction(QStringLiteral("自动调整列宽"), this,
                      [this] { m_slots->fitColumnWidths(1, m_slots->columnCount() - 1); })
        ->setObjectName(QStringLiteral("mnuAutoSize"));
    m_menu->addAction(QStringLiteral("设为固定列"), this,
                      [this] {
                          // Nothing happens when no cell is current (-1) or the cursor is on
                          // column 0. Otherwise the frozen count becomes the current column's
                          // index.
                          if (m_slots->currentColumn() > 0)
                              m_slots->setFrozenColumns(m_slots->currentColumn());
                      })
        ->setObjectName(QStringLiteral("mnuFrozenCol"));
    // The same menu is returned for every cell, whatever row and column were clicked.
    m_slots->setRowMenuProvider([this](int, int) { return m_menu; });

    // Column set of the default type until a medium is chosen.
    Database& db = Session::current().db();
    m_type->setText(defaultSystemType(db));
    // This must follow setText above, because the column settings are read for the type shown in
    // m_type.
    SetupDaypartColumns();
    setupEditors();

    connect(m_slots, &grid::Grid::cellChanged, this, &TimeSlotWindow::cellChanged);
    // The clicked column is ignored. PickVendor always writes Vendor_ID and Vendor_Name of the
    // clicked row.
    connect(m_slots, &grid::Grid::cellButtonClicked, this, [this](int r, int) { PickVendor(r); });
    connect(m_media, &grid::Grid::currentCellChanged, this, [this](int r, int) { mediumChosen(r); });
    connect(m_filter, &QComboBox::currentIndexChanged, this, &TimeSlotWindow::filterChosen);

    initToolbar(QStringLiteral("000000000100"));
    // The first character of rights() gates editing here. PickVendor and shouldAskToSave apply the
    // same test.
    m_slots->setEditable(rights().startsWith(QLatin1Char('1')));
    m_busy = false;
    // Loads the media, then selects one, then loads its slots.
    LoadDaypartMediaList();
}

UserContext TimeSlotWindow::user() const
{
    return UserContext::fromSession(Session::current());
}

void TimeSlotWindow::setupEditors()
{
    // Drop-down lists of the lookup tables; an empty one leaves plain text.
    const std::pair<const char*, const char*> lists[] = {
        {"Project", "Project"},
        {"Project_Detail", "ProjectDetail"},
        {"Program_Type", "ProgramType"},
    };
    for (const auto& [key, pick] : lists) {
        // On a failed read, Reported yields no value, so the list is empty and the column stays
        // plain text. Each of the three lookups is tried independently.
        const SqlFragment q = core::PickQuery(QString::fromLatin1(pick), user());
        const auto read = core::Reported(this, [&] { return core::BuildComboList(q.text, q.params); });
        const QString list = read ? read.value() : QString();
        const int c = m_slots->columnByKey(QString::fromLatin1(key));
        if (!list.isEmpty() && c >= 0)
            m_slots->changeColumn(c, [&](Column& col) {
                col.editor = Editor::Combo;
                col.comboList = list;
            });
    }
}

void TimeSlotWindow::SetupDaypartColumns()
{
    std::vector<ColumnSetting> settings;
    DbError e;
    // On a failed read, the error is reported and m_settings keeps the earlier settings for the
    // next save. The Position freeze below is still applied.
    if (!readColumnSettings(Session::current().db(), m_type->text(), ResourceGrid::Slots, settings, &e)) {
        core::ReportWriteError(this, QStringLiteral("错误"), e);
    } else {
        m_settings = settings;
        ApplyColumnSettings(*m_slots, settings);
    }
    m_slots->setFrozenColumns(m_slots->columnByKey(QStringLiteral("Position")));
}

QString TimeSlotWindow::currentMediaId() const
{
    const int r = m_media->currentRow();
    // Returns an empty ID when no row is current or the row is out of range.
    return r >= 0 && r < m_media->rowCount() ? m_media->text(r, QStringLiteral("Media_ID")) : QString();
}

int TimeSlotWindow::dataRows() const
{
    // The last row is the blank entry row. For example, 5 grid rows give 4 data rows; an empty
    // grid gives 0, not -1.
    return std::max(0, m_slots->rowCount() - 1);
}

void TimeSlotWindow::LoadDaypartMediaList()
{
    // Remembers the current medium so that a refresh reselects it if it is still listed; otherwise
    // the first row is chosen.
    const QString keep = m_mediumId;
    std::vector<ResourceMedium> media;
    DbError e;
    // Keeps mediumChosen quiet while rows are rebuilt and the current cell is set.
    m_busy = true;
    const bool ok = listResourceMedia(Session::current().db(), user(), media, &e);
    {
        grid::Grid::UpdateBlock bulk(m_media);
        // Cleared even when the read failed, so a failure leaves an empty media list rather than
        // stale rows.
        m_media->setRowCount(0);
        if (ok) {
            m_media->setRowCount(static_cast<int>(media.size()));
            for (int r = 0; r < static_cast<int>(media.size()); ++r) {
                m_media->setValue(r, QStringLiteral("Media_ID"), media[size_t(r)].mediaId);
                m_media->setValue(r, QStringLiteral("Media_Name"), media[size_t(r)].mediaName);
                m_media->setValue(r, QStringLiteral("Unit_Name2"), media[size_t(r)].unitName);
                m_media->setValue(r, QStringLiteral("Media_Type"), media[size_t(r)].systemType);
            }
        }
    }
    if (!ok)
        core::ReportWriteError(this, QStringLiteral("错误"), e);
    int select = m_media->rowCount() > 0 ? 0 : -1;
    for (int r = 0; r < m_media->rowCount() && !keep.isEmpty(); ++r)
        if (m_media->text(r, QStringLiteral("Media_ID")) == keep)
            select = r;
    if (select >= 0)
        m_media->setCurrentCell(select, m_media->columnByKey(QStringLiteral("Media_Name")));
    // Set before m_busy drops, so a later currentCellChanged finds the same ID in mediumChosen and
    // does not load twice. LoadDayparts is called directly below instead.
    m_mediumId = select >= 0 ? m_media->text(select, QStringLiteral("Media_ID")) : QString();
    m_busy = false;
    if (select >= 0)
        m_type->setText(m_media->text(select, QStringLiteral("Media_Type")));
    LoadDayparts();
}

void TimeSlotWindow::fillRow(int r, const Daypart& d)
{
    // putRecord fills the columns described by daypartTable. The lines below then override the ID,
    // vendor ID and vendor name.
    grid::putRecord(*m_slots, r, daypartTable(), d);
    // The key shows as text; no vendor leaves its cell empty.
    m_slots->setValue(r, QStringLiteral("Daypart_ID"), heldText(d.id));
    m_slots->setValue(r, QStringLiteral("Vendor_ID"), d.vendorId == Held<qint64>(0) ? QVariant() : QVariant(heldText(d.vendorId)));
    m_slots->setValue(r, QStringLiteral("Vendor_Name"), d.vendorName);
}

void TimeSlotWindow::LoadDayparts()
{
    m_busy = true;
    // With no medium, or a failed load, the grid keeps no rows at all, not even the entry row, so
    // dataRows() is 0.
    m_slots->setRowCount(0);
    bool ok = false;
    if (!m_mediumId.isEmpty()) {
        // Combo index 0 means active, 1 means inactive, and any other index means all.
        const ActiveFilter f = m_filter->currentIndex() == 0 ? ActiveFilter::Active
            : m_filter->currentIndex() == 1                  ? ActiveFilter::Inactive
                                                             : ActiveFilter::All;
        std::vector<Daypart> rows;
        DbError e;
        ok = DaypartStore(Session::current().db(), user()).load(m_mediumId, f, rows, &e);
        if (!ok) {
            core::ReportWriteError(this, QStringLiteral("错误"), e);
        } else {
            grid::Grid::UpdateBlock bulk(m_slots);
            // One extra row is the blank entry row, left empty after the loop.
            m_slots->setRowCount(static_cast<int>(rows.size()) + 1);
            for (int r = 0; r < static_cast<int>(rows.size()); ++r)
                fillRow(r, rows[size_t(r)]);
        }
    }
    // The column settings are read again because m_type may now show a different medium's type.
    SetupDaypartColumns();
    // Records which filter these rows were loaded with, so that filterChosen can tell a real
    // change and revert a declined one.
    m_filterIndex = m_filter->currentIndex();
    clearChanged();
    applyLoadedState(false);
    m_busy = false;
}

void TimeSlotWindow::applyLoadedState(bool afterDelete)
{
    // Both forms are twelve characters long. With rows after a load, the mask is "001001000110".
    // After a delete, the fourth character follows isChanged(), which is the character setSaveOn
    // toggles.
    const QChar d = m_slots->rowCount() > 0 ? QLatin1Char('1') : QLatin1Char('0');
    if (afterDelete)
        m_mask = QStringLiteral("00") + d + (isChanged() ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char('0') + d
            + QStringLiteral("000110");
    else
        m_mask = QStringLiteral("00") + d + QStringLiteral("00") + d + QStringLiteral("0001") + d + QLatin1Char('0');
    setToolbarMask(m_mask);
}

void TimeSlotWindow::setSaveOn(bool on)
{
    // Before the first applyLoadedState the mask is not twelve characters long, so nothing is
    // toggled.
    if (m_mask.size() != 12)
        return;
    m_mask[3] = on ? QLatin1Char('1') : QLatin1Char('0');
    setToolbarMask(m_mask);
}

void TimeSlotWindow::cellChanged(int row, int column)
{
    // The setValue calls below can raise cellChanged again. The guard turns those nested calls
    // into no-ops.
    if (m_busy)
        return;
    m_busy = true;
    const QString key = m_slots->columnKey(column);
    markChanged();
    // Source is set only by start date, end date, weekday or length; Flag is set by any edit.
    // rowEdit reads these as regenerate and changed.
    if (touchesCapacity(key))
        m_slots->setValue(row, QStringLiteral("Source"), QStringLiteral("1"));
    m_slots->setValue(row, QStringLiteral("Flag"), QStringLiteral("1"));
    // A value in the blank entry row makes it a new slot.
    if (row == m_slots->rowCount() - 1 && !text(m_slots->value(row, column)).isEmpty()) {
        const QString today = Session::current().strToday;
        if (text(m_slots->value(row, QStringLiteral("Start_Date"))).isEmpty())
            m_slots->setValue(row, QStringLiteral("Start_Date"), today);
        if (text(m_slots->value(row, QStringLiteral("End_Date"))).isEmpty())
            m_slots->setValue(row, QStringLiteral("End_Date"), today.left(4) + QStringLiteral("1231"));
        m_slots->setValue(row, QStringLiteral("Is_Active"), 1);
        m_slots->addRow();
    }
    setSaveOn(true);
    m_busy = false;
}

DaypartEdit TimeSlotWindow::rowEdit(int r) const
{
    auto t = [&](const char* key) { return text(m_slots->value(r, QString::fromLatin1(key))); };
    DaypartEdit e;
    // Vendor_Name is taken separately, matching fillRow, which also writes it outside putRecord.
    e.slot = grid::takeRecord(*m_slots, r, daypartTable());
    e.slot.vendorName = t("Vendor_Name");
    e.changed = t("Flag") == QLatin1String("1");
    e.regenerate = t("Source") == QLatin1String("1");
    return e;
}

bool TimeSlotWindow::writeDocument()
{
    std::vector<DaypartEdit> rows;
    // dataRows() leaves out the blank entry row, so it is never saved.
    for (int r = 0; r < dataRows(); ++r)
        rows.push_back(rowEdit(r));
    m_busy = true;
    const DaypartSaveResult res = DaypartStore(Session::current().db(), user()).save(m_mediumId, rows, m_settings);
    m_busy = false;
    // On a validation issue the cursor moves to the reported row and column. The markers stay set,
    // so a retry saves the same rows.
    if (res.issue) {
        if (res.issue->critical)
            ui::critical(this, kCaption, res.issue->message);
        else
            ui::information(this, kCaption, res.issue->message);
        m_slots->setCurrentCell(res.issue->row, m_slots->columnByKey(res.issue->column));
        m_slots->setFocus();
        return false;
    }
    if (!res.saved) {
        core::ReportWriteError(this, kCaption, res.error);
        return false;
    }
    m_busy = true;
    // The row IDs are written back and Key, Flag and Source reset to "0", so the next save treats
    // these rows as unchanged. m_busy keeps these writes from marking the rows again.
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        m_slots->setValue(r, QStringLiteral("Daypart_ID"), heldText(rows[size_t(r)].slot.id));
        m_slots->setValue(r, QStringLiteral("Key"), QStringLiteral("0"));
        m_slots->setValue(r, QStringLiteral("Flag"), QStringLiteral("0"));
        m_slots->setValue(r, QStringLiteral("Source"), QStringLiteral("0"));
    }
    m_busy = false;
    // Log write failures are shown one by one, but the save itself has already succeeded.
    for (const QString& le : res.logErrors)
        ui::critical(this, QStringLiteral("写入日志文件错误"), le);
    clearChanged();
    setSaveOn(false);
    ui::information(this, kCaption, kSavedText);
    return true;
}

void TimeSlotWindow::DeleteDaypart()
{
    const int r = m_slots->currentRow();
    // The blank entry row counts as no selection.
    if (r < 0 || r >= dataRows()) {
        ui::information(this, kCaption, QStringLiteral("请选择要删除的记录!"));
        return;
    }
    // Empty or non-numeric IDs read as 0. Such a row was never saved, so it is dropped from the
    // grid with no question and no database call.
    const qint64 id = text(m_slots->value(r, QStringLiteral("Daypart_ID"))).toLongLong();
    m_busy = true;
    if (id == 0) {
        m_slots->removeRow(r);
        m_busy = false;
        return;
    }
    m_busy = false;
    if (ui::question(this, kCaption, QStringLiteral("您确定要删除该记录吗?")) != ui::Answer::Yes)
        return;
    // The description uses the column headers as labels, for example "节目名称[News] 时段位置 [A1]".
    const QString name = m_slots->headerText(0, m_slots->columnByKey(QStringLiteral("Program_Name")));
    const QString pos = m_slots->headerText(0, m_slots->columnByKey(QStringLiteral("Position")));
    const QString description = name + QLatin1Char('[') + m_slots->text(r, QStringLiteral("Program_Name"))
        + QStringLiteral("] ") + pos + QStringLiteral(" [") + m_slots->text(r, QStringLiteral("Position"))
        + QLatin1Char(']');
    DbError e, le;
    // On failure the row stays in the grid and the toolbar state is unchanged.
    if (!DaypartStore(Session::current().db(), user()).remove(m_mediumId, id, description, &e, &le)) {
        core::ReportWriteError(this, kCaption, e);
        return;
    }
    if (le.isSet())
        ui::critical(this, QStringLiteral("写入日志文件错误"), le.text);
    m_busy = true;
    m_slots->removeRow(r);
    m_busy = false;
    // The after-delete mask keeps Save in step with any unsaved edits in the other rows.
    applyLoadedState(true);
}

void TimeSlotWindow::FindInDayparts()
{
    if (m_slots->rowCount() == 0)
        return;
    dialogs::FindDialog dlg(this);
    // The search starts at column 1, skipping the fixed column.
    dlg.IniForm(*m_slots, 1);
    dlg.exec();
}

void TimeSlotWindow::PrintDayparts()
{
    core::ExportGridToExcel(*m_slots, kCaption, 1);
}

void TimeSlotWindow::ShowDaypartLog()
{
    const int r = m_slots->currentRow();
    // With no current row the key is empty. On the entry row it is the empty Daypart_ID.
    const QString key = r >= 0 && r < m_slots->rowCount() ? text(m_slots->value(r, QStringLiteral("Daypart_ID")))
                                                          : QString();
    messages::LogViewer viewer(this, QStringLiteral("Time"), key);
    viewer.exec();
}

void TimeSlotWindow::PickVendor(int row)
{
    if (!rights().startsWith(QLatin1Char('1')) || row < 0 || row >= m_slots->rowCount())
        return;
    const auto answer = dialogs::ShowNarrowedPick(QStringLiteral("SlotVendor"), user(), {m_mediumId}, this);
    // The first chosen row must carry at least two fields: the vendor ID first and the name
    // second.
    if (!answer || answer->isEmpty() || answer->first().size() < 2)
        return;
    const QStringList& chosen = answer->first();
    // Vendor_ID is written under the guard, so only the Vendor_Name change below marks the row.
    m_busy = true;
    m_slots->setValue(row, QStringLiteral("Vendor_ID"), chosen.at(0));
    m_busy = false;
    // The open cell editor takes the name, so closing it keeps the choice.
    if (auto* editor = m_slots->view()->findChild<grid::ButtonCellEditor*>(QStringLiteral("cellEditor")))
        editor->lineEdit()->setText(chosen.at(1));
    m_slots->setValue(row, QStringLiteral("Vendor_Name"), chosen.at(1));
    // Calls cellChanged directly, so the row is marked as if Vendor_Name had been typed. This
    // includes turning the entry row into a new slot.
    cellChanged(row, m_slots->columnByKey(QStringLiteral("Vendor_Name")));
}

bool TimeSlotWindow::shouldAskToSave() const { return isChanged() && rights().startsWith(QLatin1Char('1')); }

ui::Answer TimeSlotWindow::askToSave(bool withCancel)
{
    // With a Cancel button no icon is shown. In both forms Yes is the default answer.
    return ui::messages().show(this, withCancel ? ui::Icon::None : ui::Icon::Question, saveQuestionTitle(),
                               saveQuestionText(), withCancel ? ui::Buttons::YesNoCancel : ui::Buttons::YesNo,
                               ui::Answer::Yes);
}

void TimeSlotWindow::mediumChosen(int row)
{
    // A header sort moves rows, not the chosen medium.
    if (m_busy || currentMediaId() == m_mediumId)
        return;
    // If settling is declined, the earlier medium's row is made current again under the guard, so
    // this handler does not run again for it.
    if (!settleChanges(false)) {
        m_busy = true;
        for (int r = 0; r < m_media->rowCount(); ++r)
            if (m_media->text(r, QStringLiteral("Media_ID")) == m_mediumId)
                m_media->setCurrentCell(r, m_media->columnByKey(QStringLiteral("Media_Name")));
        m_busy = false;
        return;
    }
    m_mediumId = currentMediaId();
    // A negative row leaves the type empty. LoadDayparts then reads column settings for that empty
    // type.
    m_type->setText(row >= 0 ? m_media->text(row, QStringLiteral("Media_Type")) : QString());
    LoadDayparts();
}

void TimeSlotWindow::filterChosen(int index)
{
    if (m_busy || index == m_filterIndex)
        return;
    if (!settleChanges(true)) {
        m_busy = true;
        // Puts the combo back on the filter the rows were loaded with, under the guard so this
        // handler ignores the change.
        m_filter->setCurrentIndex(m_filterIndex);
        m_busy = false;
        return;
    }
    LoadDayparts();
}

void TimeSlotWindow::documentCommand(core::ToolbarKey key)
{
    // Other toolbar keys are ignored here. Refresh reloads the media list, which keeps the current
    // medium when it is still listed.
    switch (key) {
    case core::ToolbarKey::Delete:
        DeleteDaypart();
        break;
    case core::ToolbarKey::Find:
        FindInDayparts();
        break;
    case core::ToolbarKey::Print:
        PrintDayparts();
        break;
    case core::ToolbarKey::Log:
        ShowDaypartLog();
        break;
    case core::ToolbarKey::Refresh:
        if (settleChanges(true))
            LoadDaypartMediaList();
        break;
    default:
        break;
    }
}

} // namespace k7::media
