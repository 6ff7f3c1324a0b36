/*
 * Builds the two airing query windows on one shared base. The base constructor puts a date box, a
 * medium combo and a 查询 button above the list grid, and reads the medium list once. Each derived
 * constructor sets its columns and then calls start() to run the first load. A query applies the
 * chosen medium's column settings and refreshes. The base fillRows records the medium and date and
 * hands them to the derived readRows, which rebuilds the grid from the store; Print and Log later
 * use the recorded pair rather than the boxes.
 */
#include "airing/AiringQueries.h"

#include "airing/RundownPrint.h"
#include "airing/data/Airing.h"
#include "core/StoreCalls.h"
#include "core/output/GridSource.h"
#include "media/ColumnSettingsGrid.h"
#include "media/data/ColumnSettings.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/Widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace k7::airing {

namespace {

constexpr Qt::Alignment kQueryGeneral = Qt::AlignLeft | Qt::AlignVCenter;

// Builds one list column. The key both names the column and, through the numeric list, decides
// whether it sorts as a whole number, so a key such as "Pos" puts 9 before 10 instead of comparing
// them as text.
grid::Column queryColumn(const char* key, const QString& header, int twips, Qt::Alignment align, bool hidden,
                         Qt::Alignment headerAlign = Qt::AlignCenter)
{
    // Columns of whole numbers sort as numbers on a header click.
    static const QStringList numeric = {"Item", "ID", "Daypart_ID", "Pos", "Length"};
    grid::Column c;
    if (numeric.contains(QLatin1String(key)))
        c.type = grid::DataType::Integer;
    c.key = QLatin1String(key);
    c.headers = {header};
    c.width = grid::twips(twips);
    c.alignment = align;
    c.headerAlignment = headerAlign;
    c.hidden = hidden;
    return c;
}

// Slot rows: light yellow over the data columns; a spot out of its running
// number: red in the row-header column.
const QColor kQuerySlotBack(255, 255, 192);
const QColor kQueryOutOfSequence(255, 0, 0);

} // namespace

AiringQueryWindow::AiringQueryWindow(QWidget* parent, const QString& name, const QString& caption,
                                     const QString& programId, QueryMedia kind)
    : dialogs::ListWindow(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    setProgramId(programId);
    grid()->setAccessibleName(caption);

    // The query bar goes into its own frame, which is then inserted at index 0 of the base layout
    // so it sits above the grid the base already placed.
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("fraQuery"));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(4, 4, 4, 4);
    auto* dateLabel = new QLabel(QStringLiteral("播出日期:"), frame);
    m_date = new ui::DateEdit(frame);
    m_date->setObjectName(QStringLiteral("dtpShowDate"));
    m_date->setCalendarPopup(true);
    dateLabel->setBuddy(m_date);
    auto* mediaLabel = new QLabel(QStringLiteral("媒体名称:"), frame);
    m_mediaBox = new QComboBox(frame);
    m_mediaBox->setObjectName(QStringLiteral("cboMediaName"));
    m_mediaBox->setMinimumWidth(grid::twips(2490));
    mediaLabel->setBuddy(m_mediaBox);
    m_queryButton = new QPushButton(QStringLiteral("查询"), frame);
    m_queryButton->setObjectName(QStringLiteral("cmdQuery"));
    for (QWidget* w : std::initializer_list<QWidget*>{dateLabel, m_date, mediaLabel, m_mediaBox, m_queryButton})
        row->addWidget(w);
    row->addStretch(1);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, frame);
    connect(m_queryButton, &QPushButton::clicked, this, &AiringQueryWindow::query);

    // The medium list is read once, when the window loads.
    auto media = core::Reported(this, [&] { return store().media(kind); });
    // A failed read leaves m_media empty, so the combo gets no items and fillRows later clears the
    // grid instead of reading.
    if (media)
        m_media = *media;
    for (const QueryMedium& m : m_media)
        m_mediaBox->addItem(m.mediaName);
    if (!m_media.empty())
        m_mediaBox->setCurrentIndex(0);
    // The session's day wins over the machine clock; a missing or malformed yyyyMMdd text falls
    // back to the current date.
    QDate today = QDate::fromString(Session::current().strToday, QStringLiteral("yyyyMMdd"));
    m_date->setDate(today.isValid() ? today : QDate::currentDate());
}

AiringQueryStore AiringQueryWindow::store() const
{
    return core::SessionStore<AiringQueryStore>();
}

void AiringQueryWindow::start()
{
    // Display mode 1 opens empty with Filter and Refresh; otherwise the first
    // medium on today's date is read, without its column settings.
    load();
}

void AiringQueryWindow::query()
{
    ui::BusyCursor busy;
    // The column settings come before the refresh, so the read fills a grid already laid out for
    // the chosen medium.
    applyColumnSettings();
    refresh();
}

void AiringQueryWindow::applyColumnSettings()
{
    const int i = m_mediaBox->currentIndex();
    // With no medium chosen (index -1) or an index past the list, the grid keeps its current
    // columns.
    if (i < 0 || i >= int(m_media.size()))
        return;
    std::vector<media::ColumnSetting> settings;
    DbError e;
    if (!media::readColumnSettings(Session::current().db(), m_media[size_t(i)].systemType, media::ResourceGrid::Lists,
                                   settings, &e)) {
        // A failed settings read is reported and the columns stay as they were; query() still goes
        // on to refresh.
        core::ReportReadError(this, e);
        return;
    }
    media::ApplyColumnSettings(*grid(), settings);
}

bool AiringQueryWindow::fillRows()
{
    const int i = m_mediaBox->currentIndex();
    // With no medium the grid is emptied and the fill still counts as done.
    if (i < 0 || i >= int(m_media.size())) {
        grid()->setRowCount(0);
        return true;
    }
    // The medium and date are recorded before the read, so even after a failed read Print and Log
    // name what was asked for.
    m_queriedMedia = m_media[size_t(i)].mediaId;
    m_queriedDate = m_date->date().toString(QStringLiteral("yyyyMMdd"));
    // A failed read is reported and leaves the rows shown; the state then
    // follows the rows the grid keeps.
    readRows(m_queriedMedia, m_queriedDate);
    grid()->setSortMode(grid::Grid::SortMode::Grid);
    return true;
}

QString AiringQueryWindow::stateMask(bool hasRows) const
{
    // Find and Print with rows, Refresh always.
    const QString x = hasRows ? QStringLiteral("1") : QStringLiteral("0");
    // Twelve flags. With rows the mask is 000001000110 and without rows 000000000100: positions
    // six and eleven follow the rows, and position ten is always on.
    return QStringLiteral("00000") + x + QStringLiteral("0001") + x + QStringLiteral("0");
}

void AiringQueryWindow::runCommand(core::ToolbarKey key)
{
    using K = core::ToolbarKey;
    switch (key) {
    case K::Find: find(); break;
    case K::Refresh: refresh(); break;
    case K::Print: printQuery(); break;
    case K::Log: showLog(); break;
    default: break;  // New, Open, Delete and Filter do nothing here
    }
}

// ---------------------------------------------------------------- run-down

RundownQuery::RundownQuery(QWidget* parent)
    : AiringQueryWindow(parent, QStringLiteral("frm0211"), QStringLiteral("广告串联单查询"), kRundownQueryProgram,
                        QueryMedia::Broadcast)
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // The first four columns are hidden. Kind tells slot rows ("1") from spot rows ("0"), while
    // Item and ID hold the spot's values.
    setListColumns({
        queryColumn("Flag", QStringLiteral("Flag"), 900, kQueryGeneral, true, kQueryGeneral),
        queryColumn("Item", QStringLiteral("Item"), 900, kQueryGeneral, true, kQueryGeneral),
        queryColumn("ID", QStringLiteral("ID"), 900, kQueryGeneral, true, kQueryGeneral),
        queryColumn("Kind", QStringLiteral("Kind"), 900, kQueryGeneral, true, kQueryGeneral),
        queryColumn("Daypart_ID", QStringLiteral("时段代号"), 900, kQueryGeneral, true),
        queryColumn("TimePeriod", QStringLiteral("时段"), 1320, left, false),
        queryColumn("Show_Date", QStringLiteral("播出日期"), 1200, left, true),
        queryColumn("Media_ID", QStringLiteral("媒体ID"), 1500, left, true),
        queryColumn("Program", QStringLiteral("节目名称"), 2070, left, false),
        queryColumn("Pos", QStringLiteral("序号"), 615, Qt::AlignCenter, false),
        queryColumn("Product_Name", QStringLiteral("广告产品"), 2415, left, false),
        queryColumn("Length", QStringLiteral("长度"), 870, left, false),
        queryColumn("PIB", QStringLiteral("指定位置"), 1005, left, false),
        queryColumn("Type_Code", QStringLiteral("广告带号"), 1215, left, false),
        queryColumn("Order_ID", QStringLiteral("客户单号"), 1155, left, false),
        queryColumn("Order_Remark", QStringLiteral("订位说明"), 1800, left, false),
    });
    // start() runs here and not in the base constructor. readRows is pure virtual, and a call made
    // during the base constructor would not reach this override; the columns must also exist
    // before the first read.
    start();
}

bool RundownQuery::readRows(const QString& mediaId, const QString& showDate)
{
    // A failed look-up of the run-down leaves it unknown and the query goes on.
    auto key = core::Reported(this, [&] { return store().rundownKey(mediaId, showDate); });
    // m_listId 0 means no saved run-down, and logKey then returns an empty key.
    m_listId = key ? *key : 0;
    auto spots = core::Reported(this, [&] { return store().rundownSpots(mediaId, showDate); });
    // When the spots cannot be read the grid is not touched and keeps the previous rows.
    if (!spots)
        return false;
    // Slot rows and spot rows come back as one list in the order they are shown.
    const std::vector<RundownRow> rows = buildRundown(*spots, true).rows;
    const QString day = dayText(showDate);
    grid::Grid* g = grid();
    grid::Grid::UpdateBlock block(g);
    // The grid is emptied before it is sized to the new rows, so each row is filled afresh.
    g->setRowCount(0);
    g->setRowCount(int(rows.size()));
    // The last column index bounds the slot tint, which runs over columns 1 to last and leaves
    // column 0 for the out-of-sequence mark.
    const int last = g->columnCount() - 1;
    for (int r = 0; r < int(rows.size()); ++r) {
        const RundownRow& row = rows[size_t(r)];
        g->setValue(r, QStringLiteral("Daypart_ID"), row.daypartId);
        // Lengths and positions sort as numbers.
        g->setValue(r, QStringLiteral("Length"), row.length.toLongLong());
        // A slot row gets the period, day, medium, program and a numeric PIB, and no spot fields.
        // It is tinted and bold, then skips the spot part.
        if (row.slot) {
            g->setText(r, QStringLiteral("Kind"), QStringLiteral("1"));
            g->setText(r, QStringLiteral("TimePeriod"), row.timePeriod);
            g->setText(r, QStringLiteral("Show_Date"), day);
            g->setText(r, QStringLiteral("Media_ID"), mediaId);
            g->setText(r, QStringLiteral("Program"), row.program);
            g->setValue(r, QStringLiteral("PIB"), row.pib.toLongLong());
            for (int c = 1; c <= last; ++c)
                g->setCellColors(r, c, kQuerySlotBack);
            g->setRowBold(r, true);
            continue;
        }
        g->setText(r, QStringLiteral("Kind"), QStringLiteral("0"));
        g->setValue(r, QStringLiteral("Item"), row.item);
        g->setValue(r, QStringLiteral("ID"), row.id);
        g->setValue(r, QStringLiteral("Pos"), row.pos.toInt());
        g->setText(r, QStringLiteral("Product_Name"), row.productName);
        // A spot's PIB stays text, while a slot row stores its PIB as a number.
        g->setText(r, QStringLiteral("PIB"), row.pib);
        g->setText(r, QStringLiteral("Type_Code"), row.typeCode);
        g->setText(r, QStringLiteral("Order_ID"), row.orderId);
        g->setText(r, QStringLiteral("Order_Remark"), row.orderRemark);
        if (row.marked)
            g->setCellColors(r, 0, kQueryOutOfSequence);
    }
    return true;
}

QString RundownQuery::logKey() const
{
    const int r = grid()->currentRow();
    // The log key is the saved run-down, not the row: every current row gives the same number. No
    // current row or no run-down gives an empty key.
    if (r < 0 || r >= grid()->rowCount() || m_listId == 0)
        return QString();
    return QString::number(m_listId);
}

void RundownQuery::printQuery()
{
    // The rows in the order the grid shows them (a header sort included),
    // for the medium and day of the last query.
    RundownPrintJob job;
    job.programId = kRundownQueryProgram;
    job.caption = windowTitle();
    job.mediaId = queriedMedia();
    job.showDate = queriedDate();
    job.listId = m_listId;
    // For example, medium M1 and day text D give 打印广告播出串联单,媒体代号 [M1] 播出日期 [D].
    job.logText = QStringLiteral("打印广告播出串联单,媒体代号 [") + queriedMedia() + QStringLiteral("] 播出日期 [")
                  + dayText(queriedDate()) + QLatin1Char(']');
    job.rows = rundownPrintRows(*grid());
    PrintRundown(this, job);
}

// ---------------------------------------------------------------- published

PublishedQuery::PublishedQuery(QWidget* parent)
    : AiringQueryWindow(parent, QStringLiteral("frm0213"), QStringLiteral("见报明细查询"), kPublishedProgram,
                        QueryMedia::Print)
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    setListColumns({
        queryColumn("Media_ID", QStringLiteral("媒体"), 1005, left, true),
        queryColumn("Daypart_ID", QStringLiteral("版面代号"), 900, kQueryGeneral, false),
        queryColumn("Program_Name", QStringLiteral("版面名称"), 1335, left, false),
        queryColumn("Position", QStringLiteral("位置"), 1095, left, false),
        queryColumn("Product_Name", QStringLiteral("广告产品"), 1935, left, false),
        queryColumn("Material_Name", QStringLiteral("发布内容"), 1965, left, false),
        queryColumn("Length_Name", QStringLiteral("规格"), 1050, left, false),
        queryColumn("Length_Remark", QStringLiteral("尺寸"), 1035, left, false),
        queryColumn("PIB", QStringLiteral("颜色"), 1110, left, false),
        queryColumn("Order_ID", QStringLiteral("客户单号"), 1500, left, false),
        queryColumn("Order_Remark", QStringLiteral("订位说明"), 2025, left, false),
    });
    // As with the run-down, the first read waits until the columns are set.
    start();
}

bool PublishedQuery::readRows(const QString& mediaId, const QString& showDate)
{
    auto rows = core::Reported(this, [&] { return store().publishedRows(mediaId, showDate); });
    // A failed read returns before the grid is touched, so the previous rows stay.
    if (!rows)
        return false;
    grid::Grid* g = grid();
    grid::Grid::UpdateBlock block(g);
    // As in the run-down, the grid is emptied before it is sized to the new rows.
    g->setRowCount(0);
    g->setRowCount(int(rows->size()));
    for (int r = 0; r < int(rows->size()); ++r) {
        const PublishedRow& p = (*rows)[size_t(r)];
        g->setValue(r, QStringLiteral("Daypart_ID"), p.daypartId);
        g->setText(r, QStringLiteral("Program_Name"), p.programName);
        g->setText(r, QStringLiteral("Position"), p.position);
        g->setText(r, QStringLiteral("Product_Name"), p.productName);
        g->setText(r, QStringLiteral("Material_Name"), p.materialName);
        g->setText(r, QStringLiteral("Length_Name"), p.lengthName);
        g->setText(r, QStringLiteral("Length_Remark"), p.lengthRemark);
        g->setText(r, QStringLiteral("PIB"), p.pib);
        g->setText(r, QStringLiteral("Order_ID"), p.orderId);
        g->setText(r, QStringLiteral("Order_Remark"), p.orderRemark);
    }
    return true;
}

void PublishedQuery::printQuery()
{
    // The shown columns from column 1 on; a print writes no log row.
    ui::BusyCursor busy;
    // Starting at column index 1 leaves out the hidden Media_ID column at index 0.
    core::ExportGridToExcel(*grid(), windowTitle(), 1);
}

} // namespace k7::airing
