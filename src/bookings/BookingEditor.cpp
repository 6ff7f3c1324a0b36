/*
 * Edits one booking in a record dialog. The dialog has a header form, a slot grid on the left and
 * a daily spot grid on the right, kept row for row in step. Every row operation changes both grids
 * at the same index, so slot row r always matches line r of the spot model. m_shown holds the last
 * accepted start, end and hold dates, and rebuildGrid empties both grids and lays out the days
 * whenever the period or a new booking's media type changes. saveRecord collects the widgets into
 * a Booking, runs checkBooking, shows the first issue by focusing its field, and only then saves
 * through m_store.
 */
#include "bookings/BookingEditor.h"

#include "core/PickCatalogue.h"
#include "core/RowScopes.h"
#include "core/StoreCalls.h"
#include "media/ColumnSettingsGrid.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/TextLimit.h"
#include "schedule/SpotGrid.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace k7::bookings {

namespace {

// Dates travel to and from the store as yyyyMMdd texts.
const QString kDay = QStringLiteral("yyyyMMdd");
// The slot columns after the fixed one, as laid out.
const char* const kSlotKeys[] = {"Keep_ID",  "Item",     "Daypart_ID", "Length",   "Start_Time", "End_Time",
                                 "Program_Name", "Position", "Dayofweek", "c_Field1", "c_Field2", "c_Field3",
                                 "c_Field4", "c_Field5", "n_Field1", "n_Field2", "n_Field3", "n_Field4", "n_Field5"};

// Text that is not a valid yyyyMMdd date gives an invalid QDate, which callers check with isValid.
QDate dayOf(const QString& yyyymmdd)
{
    return QDate::fromString(yyyymmdd, kDay);
}

} // namespace

// The picker is a function-local static returned by reference, so assigning through it replaces
// the picker for every editor afterwards. By default, multiple picks use ShowComplete and single
// picks use ShowAutoComplete.
BookingEditor::Picker& BookingEditor::picker()
{
    static Picker p = [](QWidget* parent, const QString& caption, const SqlFragment& query, const QString& hidden,
                         bool multiple) {
        return multiple ? dialogs::ShowComplete(caption, query, hidden, parent)
                        : dialogs::ShowAutoComplete(caption, query, hidden, false, parent);
    };
    return p;
}

// The header and grids are built before the buttons, so the buttons sit at the bottom of the
// layout. The constructor ends with setChanged(false), so nothing done during setup counts as an
// edit.
BookingEditor::BookingEditor(const RecordRequest& request, QWidget* parent)
    : ui::RecordDialog(request, parent),
      m_store(Session::current().db(), UserContext::fromSession(Session::current()))
{
    setObjectName(QStringLiteral("frmTimeOrder"));
    setWindowTitle(kCaption);
    resize(980, 620);
    auto* layout = new QVBoxLayout(this);
    buildHeader();
    buildGrid();

    QHBoxLayout* buttons = recordButtons();
    continuousBox()->hide();  // a booking closes after its save
    layout->addLayout(buttons);

    // The Loading guard lives until the end of the constructor. While it lives, isLoading() is
    // true, and the grid handlers do not mark the dialog changed.
    Loading loading(*this);
    // The media types of the list, the first chosen.
    if (auto types = core::Reported(this, [&] { return m_store.mediaTypes(); }))
        m_type->addItems(*types);
    // m_mediaType records the type the grid was laid out for, and mediaTypeChosen compares against
    // it. With an empty type list, it stays an empty text.
    m_mediaType = m_type->currentText();
    // The proposed period: a month from today, a month long; the hold 15 days after its start.
    const QDate today = dayOf(Session::current().strToday);
    // The start is today plus one month, the end is the start plus one month, and the hold is the
    // start plus 15 days. addMonths clamps to a shorter month's last day, so a start on the 31st
    // can give an end on the 30th.
    m_shown[0] = today.addMonths(1);
    m_shown[1] = m_shown[0].addMonths(1);
    m_shown[2] = m_shown[0].addDays(15);
    for (int i = 0; i < 3; ++i)
        m_dates[i]->setDate(m_shown[i]);
    // rebuildGrid reads m_shown, so the dates must be set before it runs. fillFrozenList runs
    // after applySettings so it lists the columns as the settings left them.
    rebuildGrid();
    fillFrozenList();

    // A new booking's applicant is the current user. A stored booking's period cannot be edited,
    // and load replaces the proposed dates with the stored ones.
    if (request.isNew()) {
        m_applicant->setText(Session::current().strUserID);
    } else {
        m_dates[0]->setEnabled(false);
        m_dates[1]->setEnabled(false);
        load();
    }
    setChanged(false);
}

void BookingEditor::buildHeader()
{
    auto* form = new QGridLayout;
    const auto label = [&](const QString& text, QWidget* buddy, int row, int col) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        form->addWidget(l, row, col);
    };
    const auto box = [&](const QString& name, const QString& column) {
        auto* b = new QLineEdit(this);
        b->setObjectName(name);
        b->setProperty("column", column);
        return b;
    };
    m_number = box(QStringLiteral("txtField_0"), QStringLiteral("Keep_ID"));
    m_number->setReadOnly(true);
    // The booking number is shown read-only, limited to 12 characters, and filled only by load or
    // by a save.
    ui::limitTyping(m_number, 12);
    QPalette grey = m_number->palette();  // locked: button face, as the form shows it
    grey.setColor(QPalette::Base, grey.color(QPalette::Button));
    m_number->setPalette(grey);
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("cboType"));
    // A screen reader names the list by its caption, not by the type chosen.
    m_type->setAccessibleName(QStringLiteral("媒体类型"));
    m_type->view()->setAccessibleName(QStringLiteral("媒体类型"));
    m_client = box(QStringLiteral("txtField_1"), QStringLiteral("client"));
    m_client->setReadOnly(true);
    m_product = box(QStringLiteral("txtField_2"), QStringLiteral("product"));
    m_product->setReadOnly(true);
    const auto help = [&](int n, const QString& name) {
        auto* b = new QPushButton(QStringLiteral("..."), this);
        b->setObjectName(QStringLiteral("cmdHelp_%1").arg(n));
        b->setAccessibleName(name);
        b->setFixedWidth(28);
        return b;
    };
    m_clientHelp = help(1, QStringLiteral("客户名称查询"));
    m_productHelp = help(2, QStringLiteral("产品名称查询"));
    // Index 0 is the start, 1 the end and 2 the hold. m_shown, dateEdited and collect all rely on
    // this order.
    for (int i = 0; i < 3; ++i) {
        auto* d = new ui::DateEdit(this);
        d->setObjectName(QStringLiteral("dtpDate_%1").arg(i));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        m_dates[i] = d;
    }
    m_dates[1]->setAccessibleName(QStringLiteral("广告周期结束"));
    m_applicant = box(QStringLiteral("txtField_4"), QStringLiteral("Create_User"));
    // The applicant cannot be typed; it is set only by the constructor or by load.
    m_applicant->setEnabled(false);
    m_remark = new QPlainTextEdit(this);
    m_remark->setObjectName(QStringLiteral("txtField_5"));
    m_remark->setProperty("column", QStringLiteral("Remark"));
    m_remark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_remark->setFixedHeight(48);
    // The remark is limited to 100 characters.
    ui::limitText(m_remark, 100);

    label(QStringLiteral("预订单号:*"), m_number, 0, 0);
    form->addWidget(m_number, 0, 1);
    label(QStringLiteral("媒体类型:*"), m_type, 0, 2);
    form->addWidget(m_type, 0, 3, 1, 2);
    label(QStringLiteral("客户名称:*"), m_client, 1, 0);
    auto* client = new QHBoxLayout;
    client->addWidget(m_client);
    client->addWidget(m_clientHelp);
    form->addLayout(client, 1, 1);
    label(QStringLiteral("产品名称:*"), m_product, 1, 2);
    auto* product = new QHBoxLayout;
    product->addWidget(m_product);
    product->addWidget(m_productHelp);
    form->addLayout(product, 1, 3, 1, 2);
    label(QStringLiteral("广告周期:*"), m_dates[0], 2, 0);
    auto* period = new QHBoxLayout;
    period->addWidget(m_dates[0]);
    period->addWidget(new QLabel(QStringLiteral("-"), this));
    period->addWidget(m_dates[1]);
    form->addLayout(period, 2, 1);
    label(QStringLiteral("保留期限:"), m_dates[2], 2, 2);
    form->addWidget(m_dates[2], 2, 3);
    label(QStringLiteral("申请人员:"), m_applicant, 3, 2);
    form->addWidget(m_applicant, 3, 3);
    label(QStringLiteral("备注:"), m_remark, 3, 0);
    form->addWidget(m_remark, 3, 1);
    // layout() is the vertical layout made in the constructor. buildHeader must run after that
    // layout exists and before buildGrid, so the form sits above the grids.
    static_cast<QVBoxLayout*>(layout())->addLayout(form);

    // Client and product are read-only, so their changes come only from pickClient and
    // pickProduct, which call setChanged themselves.
    track({m_client, m_product, m_dates[0], m_dates[1], m_dates[2], m_remark});
    connect(m_clientHelp, &QPushButton::clicked, this, &BookingEditor::pickClient);
    connect(m_productHelp, &QPushButton::clicked, this, &BookingEditor::pickProduct);
    // activated fires only on a choice made by the user, so the setCurrentIndex call in load does
    // not reach mediaTypeChosen.
    connect(m_type, &QComboBox::activated, this, [this] { mediaTypeChosen(); });
    for (int i = 0; i < 3; ++i)
        connect(m_dates[i], &QDateEdit::editingFinished, this, [this, i] { dateEdited(i); });
}

void BookingEditor::buildGrid()
{
    using grid::twips;
    m_slots = new grid::Grid(this);
    m_slots->setObjectName(QStringLiteral("vsgDetail"));
    m_slots->setAccessibleName(QStringLiteral("预订时段"));
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    // Column 0 is a blank fixed column, and Keep_ID and Item are hidden, so the first shown slot
    // column is Daypart_ID at index 3.
    std::vector<grid::Column> cols = {
        {.key = "", .headers = {""}, .width = twips(330)},
        {.key = "Keep_ID", .headers = {"Keep_ID"}, .width = twips(900), .hidden = true},
        {.key = "Item", .headers = {"Item"}, .width = twips(900), .hidden = true},
        {.key = "Daypart_ID", .headers = {"时段代号"}, .width = twips(855), .alignment = left},
        {.key = "Length", .headers = {"长度"}, .width = twips(900), .alignment = left,
         .keyFilter = grid::KeyFilter::Digits},
        {.key = "Start_Time", .headers = {"开始时间"}, .width = twips(585), .format = "##:##",
         .alignment = Qt::AlignCenter},
        {.key = "End_Time", .headers = {"结束时间"}, .width = twips(585), .format = "##:##",
         .alignment = Qt::AlignCenter},
        {.key = "Program_Name", .headers = {"节目名称"}, .width = twips(1845), .alignment = left},
        {.key = "Position", .headers = {"时段位置"}, .width = twips(1005), .alignment = left},
        {.key = "Dayofweek", .headers = {"播出星期"}, .width = twips(1500), .alignment = left},
    };
    // The text fields are headed 说明1 to 说明5 and the numeric fields 说明6 to 说明10, which is why the
    // second loop offsets by 5. n_Field4 is wider than the other numeric fields.
    for (int i = 1; i <= 5; ++i)
        cols.push_back({.key = QStringLiteral("c_Field%1").arg(i), .headers = {QStringLiteral("说明%1").arg(i)},
                        .width = twips(1200), .alignment = left});
    for (int i = 1; i <= 5; ++i)
        cols.push_back({.key = QStringLiteral("n_Field%1").arg(i), .headers = {QStringLiteral("说明%1").arg(i + 5)},
                        .width = twips(i == 4 ? 1200 : 900), .alignment = left});
    // Only Length can be edited in the grid. Every keyed column merges equal cells; the blank
    // fixed column does not.
    for (grid::Column& c : cols) {
        c.editable = c.key == QLatin1String("Length");
        c.merge = !c.key.isEmpty();
    }
    m_slots->setColumns(std::move(cols));
    m_slots->setHeaderRowCount(2);
    m_slots->setFixedColumns(1);
    m_slots->setEditable(true);

    m_spots = new schedule::SpotGrid(this);
    m_spots->setObjectName(QStringLiteral("vsgSpot"));
    m_spots->view()->setAccessibleName(QStringLiteral("每日次数"));
    m_spots->setMessageTitle(kCaption);
    m_spots->model()->setTakesAnyText(true);
    // Rows stand level with the slot rows.
    m_spots->view()->verticalHeader()->setDefaultSectionSize(m_slots->view()->verticalHeader()->defaultSectionSize());

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("splDetail"));
    split->addWidget(m_slots);
    split->addWidget(m_spots);
    // The slot grid takes three fifths of the split width and the spot grid two fifths.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    static_cast<QVBoxLayout*>(layout())->addWidget(split, 1);

    auto* row = new QHBoxLayout;
    m_frozen = new QComboBox(this);
    m_frozen->setObjectName(QStringLiteral("cboFrozenCol"));
    m_frozen->setAccessibleName(QStringLiteral("设为固定列"));
    m_frozen->view()->setAccessibleName(QStringLiteral("设为固定列"));
    auto* frozenLabel = new QLabel(QStringLiteral("设为固定列:"), this);
    frozenLabel->setBuddy(m_frozen);
    row->addWidget(frozenLabel);
    row->addWidget(m_frozen);
    const auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    m_add = button("cmdAdd", "加入时段");
    m_copyRow = button("cmdCopyRow", "复制行");
    m_pasteRow = button("cmdPasteRow", "粘贴行");
    m_insertRow = button("cmdInsertRow", "插入行");
    m_delRow = button("cmdDelRow", "删除行");
    row->addStretch();
    static_cast<QVBoxLayout*>(layout())->addLayout(row);

    connect(m_add, &QPushButton::clicked, this, &BookingEditor::addSlots);
    connect(m_copyRow, &QPushButton::clicked, this, &BookingEditor::copyRow);
    connect(m_pasteRow, &QPushButton::clicked, this, &BookingEditor::pasteRow);
    connect(m_insertRow, &QPushButton::clicked, this, &BookingEditor::insertRow);
    connect(m_delRow, &QPushButton::clicked, this, &BookingEditor::deleteRow);
    connect(m_frozen, &QComboBox::activated, this, &BookingEditor::setFrozenColumn);
    // Cell changes made under a Loading guard, such as filling rows, do not mark the booking
    // changed.
    connect(m_slots, &grid::Grid::cellChanged, this, [this] {
        if (!isLoading())
            setChanged(true);
    });
    connect(m_spots, &schedule::SpotGrid::spotsChanged, this, [this] {
        if (!isLoading())
            setChanged(true);
    });
    // followRows needs both grids, so it runs last.
    followRows();
}

void BookingEditor::followRows()
{
    // The two views scroll and move as one.
    QScrollBar* a = m_slots->view()->verticalScrollBar();
    QScrollBar* b = m_spots->view()->verticalScrollBar();
    // The scroll bars are connected both ways. setValue with an unchanged value emits no
    // valueChanged, so the echo stops after one step.
    connect(a, &QScrollBar::valueChanged, b, &QScrollBar::setValue);
    connect(b, &QScrollBar::valueChanged, a, &QScrollBar::setValue);
    connect(m_slots, &grid::Grid::currentCellChanged, this, [this](int row, int) {
        updateRowButtons();
        // m_syncing stops this handler and the spot grid's handler from moving each other back and
        // forth.
        if (m_syncing || row < 0 || row == m_spots->currentRow())
            return;
        m_syncing = true;
        const QModelIndex at = m_spots->view()->currentIndex();
        // The spot view keeps its column, passed as the view column less one and never below 0.
        // For example, view column 3 gives 2, and no current index gives 0.
        m_spots->setCurrentCell(row, at.isValid() ? std::max(0, at.column() - 1) : 0);
        m_syncing = false;
    });
    connect(m_spots, &schedule::SpotGrid::currentRowChanged, this, [this](int row) {
        if (m_syncing || row < 0 || row == m_slots->currentRow())
            return;
        m_syncing = true;
        // The slot grid moves to the same row, at the current column but not left of Daypart_ID,
        // the first shown column.
        m_slots->setCurrentCell(row, std::max(m_slots->currentColumn(), 3));
        m_syncing = false;
        updateRowButtons();
    });
    connect(m_spots, &schedule::SpotGrid::leftFromFirstDay, this, [this] {
        // Moving left from the first day lands on the Length cell of the current slot row, or row
        // 0 if there is no current row.
        m_slots->setCurrentCell(std::max(m_slots->currentRow(), 0), m_slots->columnByKey(QStringLiteral("Length")));
        m_slots->setFocus();
    });
}

QWidget* BookingEditor::firstField() const
{
    return m_number;
}

// This holds only for an index of an existing slot row, so -1 and indexes past the last row fail.
bool BookingEditor::isSlotRow(int row) const
{
    return row >= 0 && row < m_slots->rowCount();
}

void BookingEditor::updateRowButtons()
{
    // Copy, insert and delete need a current row. Paste also needs the remembered copy row to
    // still exist.
    const bool any = m_slots->rowCount() > 0;
    const bool onRow = isSlotRow(m_slots->currentRow());
    m_copyRow->setEnabled(any && onRow);
    m_insertRow->setEnabled(any && onRow);
    m_delRow->setEnabled(any && onRow);
    m_pasteRow->setEnabled(any && isSlotRow(m_copied));
}

void BookingEditor::rebuildGrid()
{
    // The copy mark is cleared because the rows it pointed to are gone.
    m_copied = -1;
    m_slots->clearRows();
    schedule::SpotModel* model = m_spots->model();
    // The spot model is emptied and given the period from m_shown[0] to m_shown[1] inside one
    // beginLoad/endLoad bracket.
    model->beginLoad();
    model->removeLines(0, model->rowCount());
    model->setPeriod(m_shown[0], m_shown[1]);
    model->endLoad();
    applySettings();
    // The day header stands level with the two slot header rows.
    m_spots->view()->horizontalHeader()->setFixedHeight(m_slots->view()->horizontalHeader()->sizeHint().height());
    updateRowButtons();
}

void BookingEditor::applySettings()
{
    // The media type is resolved through the store. A missing or empty system type, or a failed
    // read of the column settings, leaves the columns as they are, and the read error is not
    // shown.
    Database& db = Session::current().db();
    auto type = m_store.systemMediaType(m_mediaType);
    std::vector<media::ColumnSetting> settings;
    DbError e;
    if (!type || type->isEmpty() || !media::readColumnSettings(db, *type, media::ResourceGrid::Bookings, settings, &e))
        return;
    // Only the slot columns take settings.
    std::erase_if(settings, [](const media::ColumnSetting& s) {
        return s.fieldId.compare(QLatin1String("Keep_ID"), Qt::CaseInsensitive) == 0 ||
               s.fieldId.compare(QLatin1String("Item"), Qt::CaseInsensitive) == 0;
    });
    media::ApplyColumnSettings(*m_slots, settings);
}

// The list is "无" with 0, then each visible column from Keep_ID to Dayofweek with its first header
// text and its column index. Hidden columns are skipped, so Keep_ID and Item appear only if
// settings have shown them.
void BookingEditor::fillFrozenList()
{
    m_frozen->clear();
    m_frozen->addItem(QStringLiteral("无"), 0);
    const int last = m_slots->columnByKey(QStringLiteral("Dayofweek"));
    for (int c = m_slots->columnByKey(QStringLiteral("Keep_ID")); c >= 0 && c <= last; ++c)
        if (!m_slots->isColumnHidden(c))
            m_frozen->addItem(m_slots->headerText(0, c), c);
    m_frozen->setCurrentIndex(0);
}

void BookingEditor::setFrozenColumn(int index)
{
    const int c = m_frozen->itemData(index).toInt();
    // With one fixed column, choosing Daypart_ID (column 3) gives 3 - 1 + 1 = 3 frozen columns,
    // and "无" gives 0.
    m_slots->setFrozenColumns(c > 0 ? c - m_slots->fixedColumns() + 1 : 0);
}

void BookingEditor::appendSlot(const BookingSlot& s)
{
    // The slot row and its spot line are added at the same index, which keeps the two grids in
    // step.
    const int row = m_slots->addRow();
    // A new booking has no number yet, so its rows get no Keep_ID until after a save.
    if (!m_number->text().isEmpty())
        m_slots->setText(row, QStringLiteral("Keep_ID"), m_number->text());
    // A zero item or zero daypart leaves the cell empty instead of showing 0.
    if (s.item > 0)
        m_slots->setValue(row, QStringLiteral("Item"), s.item);
    if (s.daypartId > 0)
        m_slots->setText(row, QStringLiteral("Daypart_ID"), QString::number(s.daypartId));
    m_slots->setText(row, QStringLiteral("Length"), s.length);
    m_slots->setText(row, QStringLiteral("Start_Time"), s.startTime);
    m_slots->setText(row, QStringLiteral("End_Time"), s.endTime);
    m_slots->setText(row, QStringLiteral("Program_Name"), s.programName);
    m_slots->setText(row, QStringLiteral("Position"), s.position);
    m_slots->setText(row, QStringLiteral("Dayofweek"), s.dayOfWeek);
    for (int i = 0; i < 5; ++i) {
        // value(i) gives an empty text when a slot carries fewer than five fields.
        m_slots->setText(row, QStringLiteral("c_Field%1").arg(i + 1), s.cFields.value(i));
        m_slots->setText(row, QStringLiteral("n_Field%1").arg(i + 1), s.nFields.value(i));
    }
    schedule::SpotModel* model = m_spots->model();
    model->insertLines(row, 1);
    schedule::SpotLine line;
    line.daypartId = s.daypartId;
    line.mask = s.dayOfWeek;
    model->setLine(row, line);
    std::map<QDate, qint64> spots;
    // Spot days arrive as yyyyMMdd texts and are converted to dates before they reach the model. A
    // slot with no days leaves setSpots uncalled.
    for (const auto& [day, n] : s.spots)
        spots.emplace(dayOf(day), n);
    if (!spots.empty())
        model->setSpots(row, spots);
}

void BookingEditor::load()
{
    auto loaded = core::Reported(this, [&] { return m_store.load(request().key); });
    // For any error kind other than Database, the missing-record message is shown. A Database
    // error gets no further message here. In both cases, the dialog keeps its proposed values.
    if (!loaded) {
        if (loaded.error().kind != StoreError::Kind::Database)
            ui::critical(this, kCaption, StoreError::missing().text);
        return;
    }
    const BookingHeader& h = loaded->booking.header;
    m_number->setText(h.keepId);
    m_clientId = h.clientId;
    m_client->setText(h.clientName);
    m_productId = h.productId;
    m_product->setText(h.productName);
    m_applicant->setText(h.createUser);
    m_remark->setPlainText(h.remark);
    const QString dates[3] = {h.startDate, h.endDate, h.keepDateline};
    // Only stored dates that parse as valid dates replace the proposed ones.
    for (int i = 0; i < 3; ++i)
        if (const QDate d = dayOf(dates[i]); d.isValid()) {
            m_shown[i] = d;
            m_dates[i]->setDate(d);
        }
    // A stored type that is not in the list leaves the combo as it was. m_mediaType still takes
    // the stored type, so applySettings uses the stored type.
    if (const int at = m_type->findText(h.mediaType); at >= 0)
        m_type->setCurrentIndex(at);
    m_mediaType = h.mediaType;
    // The grid is rebuilt for the loaded period before the rows are appended.
    rebuildGrid();
    for (const BookingSlot& s : loaded->booking.rows)
        appendSlot(s);
    updateRowButtons();
    core::ReportLogError(this, loaded->logError);
}

Booking BookingEditor::collect() const
{
    Booking b;
    BookingHeader& h = b.header;
    h.keepId = m_number->text();
    h.clientId = m_clientId;
    h.clientName = m_client->text();
    h.productId = m_productId;
    h.productName = m_product->text();
    h.mediaType = m_mediaType;
    h.startDate = m_dates[0]->date().toString(kDay);
    h.endDate = m_dates[1]->date().toString(kDay);
    h.keepDateline = m_dates[2]->date().toString(kDay);
    h.remark = m_remark->toPlainText();
    h.createUser = m_applicant->text();
    // Spots come from the spot sheet, row by row, with the same index as the slot grid.
    const schedule::SpotSheet& sheet = m_spots->sheet();
    for (int r = 0; r < m_slots->rowCount(); ++r) {
        BookingSlot s;
        // Daypart_ID is read as text because appendSlot writes it as text. An empty cell gives 0.
        s.daypartId = m_slots->text(r, QStringLiteral("Daypart_ID")).toInt();
        s.item = m_slots->value(r, QStringLiteral("Item")).toInt();
        s.length = m_slots->value(r, QStringLiteral("Length")).toString();
        s.startTime = m_slots->value(r, QStringLiteral("Start_Time")).toString();
        s.endTime = m_slots->value(r, QStringLiteral("End_Time")).toString();
        s.programName = m_slots->value(r, QStringLiteral("Program_Name")).toString();
        s.position = m_slots->value(r, QStringLiteral("Position")).toString();
        s.dayOfWeek = m_slots->value(r, QStringLiteral("Dayofweek")).toString();
        for (int i = 1; i <= 5; ++i) {
            s.cFields << m_slots->value(r, QStringLiteral("c_Field%1").arg(i)).toString();
            s.nFields << m_slots->value(r, QStringLiteral("n_Field%1").arg(i)).toString();
        }
        // Only rows the sheet has, and only counts above zero, become spots, keyed as yyyyMMdd
        // texts.
        if (r < sheet.rowCount())
            for (const auto& [day, n] : sheet.spots(r))
                if (n > 0)
                    s.spots.emplace(day.toString(kDay), n);
        b.rows.push_back(std::move(s));
    }
    return b;
}

void BookingEditor::showIssue(const BookingIssue& issue)
{
    // The message is shown before the focus moves. A "total" issue on a row goes to that row's
    // total in the spot grid, passed as column -1. Other row issues go to the slot cell named by
    // the issue's column.
    ui::critical(this, kCaption, issue.message);
    if (issue.field == QLatin1String("client"))
        m_client->setFocus();
    else if (issue.field == QLatin1String("product"))
        m_product->setFocus();
    else if (issue.field == QLatin1String("Remark"))
        m_remark->setFocus();
    else if (issue.row >= 0 && issue.column == QLatin1String("total")) {
        m_spots->setCurrentCell(issue.row, -1);  // the row total
        m_spots->view()->setFocus();
    } else if (issue.row >= 0) {
        m_slots->setCurrentCell(issue.row, m_slots->columnByKey(issue.column));
        m_slots->setFocus();
    }
}

bool BookingEditor::saveRecord(QString& savedKey)
{
    const Booking b = collect();
    // checkBooking can fail to run, which is a result error, or run and return one issue. Either
    // outcome ends the save with the dialog left open.
    const BookingCheck checked = checkBooking(b, &m_store.db());
    if (!checked) {
        showError(checked.error());
        return false;
    }
    if (const auto& issue = *checked) {
        showIssue(*issue);
        return false;
    }
    auto saved = m_store.save(b);
    if (!saved) {
        showError(saved.error());
        return false;
    }
    // The store's key replaces the number shown, so a new booking displays the number it was
    // given.
    m_number->setText(saved->keepId);
    savedKey = saved->keepId;
    core::ReportLogError(this, saved->logError);
    return true;
}

// --- header

void BookingEditor::pickClient()
{
    const UserContext& u = m_store.user();
    // The lookup starts from the client text already in the box. In a picked row, cell 0 is the ID
    // and cell 2 the name.
    const auto a = picker()(this, QStringLiteral("客户名称查询"), core::LookupListSQL(u, QStringLiteral("Client"), m_client->text(), 1),
                            QString(), false);
    if (a && !a->isEmpty()) {
        const int id = a->first().value(0).toInt();
        // Picking the same client again changes nothing and does not mark the booking changed.
        if (id != m_clientId) {
            m_clientId = id;
            m_client->setText(a->first().value(2));
            setChanged(true);
        }
    }
    m_client->setFocus();
}

void BookingEditor::pickProduct()
{
    const UserContext& u = m_store.user();
    // The product lookup is keyed by the current client ID as text, so the products offered follow
    // the chosen client.
    const auto a = picker()(this, QStringLiteral("产品名称查询"),
                            core::LookupListSQL(u, QStringLiteral("Product"), QString::number(m_clientId), 1), QString(),
                            false);
    if (a && !a->isEmpty()) {
        const int id = a->first().value(0).toInt();
        if (id != m_productId) {
            m_productId = id;
            m_product->setText(a->first().value(2));
            setChanged(true);
        }
    }
    m_product->setFocus();
}

void BookingEditor::mediaTypeChosen()
{
    const QString code = m_type->currentText();
    // Choosing the type already in use does nothing.
    if (code == m_mediaType)
        return;
    m_mediaType = code;
    // The choice alone changes nothing stored. A stored booking keeps its
    // rows (their spots are the booking's, whatever the type); a new one
    // starts its grid again.
    if (request().isNew())
        rebuildGrid();
    else
        applySettings();
}

void BookingEditor::dateEdited(int which)
{
    QDateEdit* box = m_dates[which];
    const QDate now = box->date();
    if (now == m_shown[which])
        return;
    // The check uses the candidate period, with the edited date replaced. Start must not pass end
    // unless the hold was edited, and start must not pass hold unless the end was edited. For
    // example, a start moved past the hold but not past the end is refused with "开始日期不能大于保留期限!".
    const QDate start = which == 0 ? now : m_shown[0];
    const QDate end = which == 1 ? now : m_shown[1];
    const QDate hold = which == 2 ? now : m_shown[2];
    QString refusal;
    if (start > end && which != 2)
        refusal = which == 0 ? QStringLiteral("开始日期不能大于结束日期!") : QStringLiteral("结束日期不能小于开始日期!");
    else if (start > hold && which != 1)
        refusal = which == 0 ? QStringLiteral("开始日期不能大于保留期限!") : QStringLiteral("保留期限不能小于开始日期!");
    if (!refusal.isEmpty()) {
        {
            // The box is reset under Loading so the reset does not count as an edit, and m_shown
            // keeps the old date.
            Loading quiet(*this);
            box->setDate(m_shown[which]);
        }
        ui::critical(this, kCaption, refusal);
    } else {
        m_shown[which] = now;
    }
    // A new start or end lays the days out again, also after a refusal.
    if (which != 2)
        rebuildGrid();
    setChanged(true);
}

// --- rows

void BookingEditor::addSlots()
{
    const QString hidden = QStringLiteral("8,9,10,11,12,13,14,15,16,17");
    const auto a = picker()(this, QStringLiteral("选择时段"), core::PickQuery(QStringLiteral("BookingSlot"), m_store.user()),
                            hidden, true);
    // firstNew remembers where the added rows begin, so the cursor can go to the first new row.
    const int firstNew = m_slots->rowCount();
    if (a) {
        Loading quiet(*this);  // adding slots is no change yet
        // Picked cells 0 to 5 give the daypart, start, end, program, position and days. Cells 7 to
        // 11 give the text fields, and cells 12 to 16 give the numeric fields.
        for (const QStringList& cells : *a) {
            BookingSlot s;
            s.daypartId = cells.value(0).toInt();
            s.startTime = cells.value(1);
            s.endTime = cells.value(2);
            s.programName = cells.value(3);
            s.position = cells.value(4);
            s.dayOfWeek = cells.value(5);
            for (int i = 0; i < 5; ++i) {
                s.cFields << cells.value(7 + i);
                // A numeric description of 0 is none, as a loaded booking shows it.
                const QString n = cells.value(12 + i);
                s.nFields << (n.toDouble() == 0 ? QString() : n);
            }
            appendSlot(s);
        }
    }
    // The user types the lengths next: the first new row's length is current.
    if (m_slots->rowCount() > firstNew)
        m_slots->setCurrentCell(firstNew, m_slots->columnByKey(QStringLiteral("Length")));
    updateRowButtons();
    // The window and grid take focus only when there is at least one row.
    if (m_slots->rowCount() > 0) {
        activateWindow();
        m_slots->setFocus();
    }
}

void BookingEditor::insertRow()
{
    const int row = m_slots->currentRow();
    if (!isSlotRow(row)) {
        ui::information(this, kCaption, QStringLiteral("请选择要插入行的位置!"));
        m_slots->setFocus();
        return;
    }
    // An inserted blank row does not mark the booking changed.
    Loading quiet(*this);
    m_slots->insertRow(row);
    m_spots->model()->insertLines(row, 1);
    // The copy mark shifts down with the rows, so it still names the same slot. For example, with
    // row 2 copied, inserting at row 1 moves the mark to 3.
    if (m_copied >= row)
        ++m_copied;
    m_slots->setCurrentCell(row, m_slots->columnByKey(QStringLiteral("Length")));
    updateRowButtons();
}

void BookingEditor::copyRow()
{
    const int row = m_slots->currentRow();
    if (!isSlotRow(row))
        return;
    // Only the row index is remembered. Paste reads the row's values at paste time, so edits made
    // after copying are what get pasted.
    m_copied = row;
    updateRowButtons();
}

void BookingEditor::pasteRow()
{
    const int row = m_slots->currentRow();
    if (!isSlotRow(row) || !isSlotRow(m_copied))
        return;
    const schedule::SpotSheet& sheet = m_spots->sheet();
    // The target counts as filled if its spot total is non-zero or any slot cell has text. Only
    // then is the user asked before overwriting.
    bool filled = sheet.total(row) != 0;
    for (const char* key : kSlotKeys)
        filled = filled || !m_slots->text(row, QString::fromLatin1(key)).isEmpty();
    if (filled && ui::question(this, kCaption, QStringLiteral("现有数据将被覆盖,您确定要继续吗?")) != ui::Answer::Yes)
        return;
    for (const char* key : kSlotKeys) {
        const QString k = QString::fromLatin1(key);
        // Item is not copied, so the target row keeps its own item.
        if (k != QLatin1String("Item"))
            m_slots->setValue(row, k, m_slots->value(m_copied, k));
    }
    schedule::SpotModel* model = m_spots->model();
    // The row takes the copied slot's open days and its day cells as shown,
    // typed texts included.
    model->setLine(row, sheet.line(m_copied));
    model->copySpots(m_copied, row);
    setChanged(true);
}

void BookingEditor::deleteRow()
{
    const int row = m_slots->currentRow();
    if (!isSlotRow(row))
        return;
    // Removing a row shifts the indexes below it, so the copy mark is cleared instead of adjusted.
    m_copied = -1;
    m_slots->removeRow(row);
    m_spots->model()->removeLines(row, 1);
    setChanged(true);
    updateRowButtons();
}

} // namespace k7::bookings
