/*
 * Edits one media purchase order: the constructor builds the widgets, then loads the record from a
 * PurchaseStore and fills the header boxes, the version, payment and line grids and the spot
 * calendar. Header boxes, dates and marks are kept in index-keyed maps (m_fields, m_dates,
 * m_flags), and load, collect and the amount helpers all address them by those indices, not by
 * position on screen. Editing a line's media price or discount recomputes that line, the totals
 * and the contract amount. Saving collects a PurchaseEdit, checks the payable plan, stores it and
 * writes the returned instalment keys back into the grid and m_record. m_record stays empty when
 * the load fails, and the methods that need it return early.
 */
#include "purchase/PurchaseEditor.h"

#include "core/Hooks.h"
#include "core/WindowRegisters.h"
#include "core/Rights.h"
#include "dialogs/PickList.h"
#include "media/ColumnSettingsGrid.h"
#include "output/OutputDialogs.h"
#include "platform/grid/Grid.h"
#include "purchase/LineColumns.h"
#include "platform/grid/GridEditors.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/RecordBinding.h"
#include "platform/widgets/Widgets.h"
#include "rates/data/LineColumns.h"
#include "schedule/SpotGrid.h"
#include "schedule/SpotModel.h"
#include "platform/widgets/TextLimit.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::purchase {

namespace {
// The window title until a load succeeds; load replaces it with one that carries the purchase
// number.
const QString kDesignCaption = QStringLiteral("媒介订单管理");
// Background for boxes whose figures are computed rather than typed (the computed flag of the text
// helper in build).
const QColor kComputed(255, 255, 192);

// Amounts shown with two decimals, e.g. for totals and GRPs.
QString money(const Money& m) { return m.toDisplay(2); }
// An amount box read whole, its own display form ("1,234.00") too; 0 when
// it is blank or does not read (a typed one is checked before it counts).
Money boxAmount(const QLineEdit* box) { return readNumber(box->text(), NumberRange::amount()).value; }
// A grid cell's amount as its exact text; empty for 0 where 0 shows empty.
QVariant cellAmount(const Money& m, bool zeroIsEmpty)
{
    // e.g. a zero Qty with zeroIsEmpty gives an empty cell, while a zero under a key outside the
    // list shows its number text.
    return m.isZero() && zeroIsEmpty ? QVariant() : QVariant(numberText(m));
}
// Used for the period box, which joins start and end as "start - end".
QString dashed(const QString& yyyymmdd) { return fmt::date(yyyymmdd); }

// The line grid as designed, behind an unkeyed row-header column; the media
// type's settings and the price switches shape it when the purchase order loads.
std::vector<grid::Column> lineColumns()
{
    using grid::twips;
    using namespace linecols;
    // The keyless first column is the one setFixedColumns(1) keeps fixed at the left of the line
    // grid.
    std::vector<grid::Column> cols = {
        {.key = QString(), .headers = {QString()}, .width = twips(330)},
    };
    appendSlotToProgramme(cols, false);
    cols.insert(cols.end(), {
        text("Program_Type", "节目类型", 1020),
        text("Position", "时段位置", 1110),
    });
    appendPlacement(cols);
    cols.insert(cols.end(), {
        text("Length_Name", "规格描述", 1275),
        text("Type_Code", "广告带号", 1230),
    });
    appendPricesAndKeys(cols);
    // Overrides whatever editability the append helpers set: only the media price and media
    // discount can be typed into, everything else is read-only.
    for (grid::Column& c : cols)
        c.editable = c.key == "Price_Media" || c.key == "Discount_Media";
    return cols;
}

// Change-tracking keys passed to markChanged and isChanged, so collect can report whether lines
// and payments changed separately.
const QString kLines = QStringLiteral("lines");
const QString kPayments = QStringLiteral("payments");

// First value is the number of flow titles minus one (four titles give 3), second the session's
// payment flow setting; both the store and the payment check use them.
FlowRules sessionRules()
{
    const Session& s = Session::current();
    return {static_cast<int>(s.strFlowTitle.size()) - 1, s.intFlowPayment};
}
} // namespace

// build must run before load, since load writes into the maps build fills. The Loading guard lives
// to the end of the constructor, so handlers that test isLoading ignore the widget changes both
// steps make.
PurchaseEditor::PurchaseEditor(const QString& purchaseId, int mode, QWidget* parent)
    : core::DocumentWindow(core::documents::kPurchase, parent), m_purchaseId(purchaseId)
{
    setObjectName(QStringLiteral("frmPurchase"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kDesignCaption);
    setDocumentReadOnly(true);  // until the load says otherwise
    setDocumentKey(purchaseId, mode);
    // Read before build, so setAmount blanks the amount boxes from the first value it writes.
    m_amountsHidden = !UserContext::fromSession(Session::current()).costShowVendor;
    Loading loading(*this);
    build();
    ui::BusyCursor busy;
    load();
}

// A fresh store per call, with the session user's context but this window's rights in place of the
// session's.
PurchaseStore PurchaseEditor::store() const
{
    UserContext u = UserContext::fromSession(Session::current());
    u.rights = rights();
    return PurchaseStore(Session::current().db(), u, sessionRules());
}

// Tab 0 holds the header form, the version list and the payable plan; tab 1 holds the line grid
// beside the spot calendar; the save and close buttons sit below the tabs.
void PurchaseEditor::build()
{
    auto* outer = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabMain"));
    outer->addWidget(m_tabs);

    // Tab 0: the header, versions and the payable plan.
    auto* general = new QWidget;
    auto* gl = new QHBoxLayout(general);
    auto* form = new QGridLayout;
    gl->addLayout(form, 3);
    // place puts three label/box pairs on each form row, in grid columns 0 to 5; e.g. the fourth
    // call lands on row 1, columns 0 and 1.
    int row = 0, col = 0;
    const auto place = [&](const QString& caption, QWidget* w) {
        auto* label = new QLabel(caption);
        label->setBuddy(w);
        w->setAccessibleName(caption);
        form->addWidget(label, row, col * 2);
        form->addWidget(w, row, col * 2 + 1);
        if (++col == 3) {
            col = 0;
            ++row;
        }
    };
    // The index is the key into m_fields that load, collect and the amount helpers use; placement
    // follows call order instead. Boxes are read-only unless editable.
    const auto text = [&](int index, const QString& caption, bool editable = false, bool computed = false,
                          int maxLength = 0) {
        auto* e = new QLineEdit;
        e->setObjectName(QStringLiteral("txtField_%1").arg(index));
        e->setReadOnly(!editable);
        if (maxLength > 0)
            ui::limitTyping(e, maxLength);
        if (computed) {
            QPalette p = e->palette();
            p.setColor(QPalette::Base, kComputed);
            e->setPalette(p);
            e->setAlignment(Qt::AlignRight);
        }
        // textEdited fires only on typing, not on setText, so filling the boxes in load never
        // marks the document changed.
        if (editable)
            connect(e, &QLineEdit::textEdited, this, [this] { markChanged(); });
        m_fields.insert(index, e);
        place(caption, e);
        return e;
    };
    // A deadline is an optional date with its own check box; a mark's date
    // has none: the mark's check box is the one that enables it.
    const auto dateBox = [&](int index, const QString& caption, bool optional) {
        // An optional editor carries a check box; the value starts cleared until load presets and
        // sets it.
        auto* d = new grid::DateCellEditor(optional, nullptr);
        d->setObjectName(QStringLiteral("dtpDate_%1").arg(index));
        d->dateEdit()->setAccessibleName(caption);
        d->setValue(QString());
        if (optional) {
            d->checkBox()->setAccessibleName(caption);
            // Ticking or unticking a deadline enables or disables its date and marks the document
            // changed.
            connect(d->checkBox(), &QCheckBox::toggled, this, [this, d](bool on) {
                d->dateEdit()->setEnabled(on);
                markChanged();
            });
        }
        // Every date change marks the document changed, the deadlines and the mark dates alike.
        connect(d->dateEdit(), &QDateEdit::dateChanged, this, [this] { markChanged(); });
        // Keys 2 to 4 are the mark dates, 5 to 7 the deadlines.
        m_dates.insert(index, d);
        return d;
    };
    // A mark check box and its date share one form cell; the label's buddy is the check box, and
    // placement wraps like place.
    const auto flagBox = [&](int index, int dateIndex, const QString& caption) {
        auto* holder = new QWidget;
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        auto* c = new QCheckBox;
        c->setObjectName(QStringLiteral("chkFlag_%1").arg(index));
        c->setAccessibleName(caption);
        // Not optional, so this editor has no check box; load relies on that to copy its value
        // into m_markDates.
        auto* d = dateBox(dateIndex, caption, false);
        h->addWidget(c);
        h->addWidget(d, 1);
        // The mark's date as stored until the user ticks the mark (the date
        // shown), picks another date or clears the mark (no date).
        connect(d->dateEdit(), &QDateEdit::dateChanged, this, [this, dateIndex, d] {
            if (!isLoading())
                m_markDates[dateIndex] = d->value();
        });
        // During the load the flags are set without this handler running; load enables the mark
        // dates itself afterwards.
        connect(c, &QCheckBox::toggled, this, [this, dateIndex, d](bool on) {
            if (isLoading())
                return;
            markChanged();
            d->setEnabled(on);
            // collect reads the mark dates from m_markDates, so an unticked mark sends an empty
            // date whatever the editor shows.
            m_markDates[dateIndex] = on ? d->value() : QString();
        });
        m_flags.insert(index, c);
        auto* label = new QLabel(caption);
        label->setBuddy(c);
        form->addWidget(label, row, col * 2);
        form->addWidget(holder, row, col * 2 + 1);
        if (++col == 3) {
            col = 0;
            ++row;
        }
    };

    // Index order differs from screen order: e.g. field 9, the period, sits second on the first
    // row.
    text(0, QStringLiteral("订单编号:*"));
    text(9, QStringLiteral("广告周期:*"));
    text(1, QStringLiteral("客户单号:"));
    text(2, QStringLiteral("广告客户:*"));
    text(3, QStringLiteral("广告产品:*"));
    text(4, QStringLiteral("投放地区:*"));
    text(13, QStringLiteral("供应商:"));
    text(5, QStringLiteral("业务人员:"));
    text(6, QStringLiteral("购买人员:"));
    text(20, QStringLiteral("订单类别:"));
    text(11, QStringLiteral("媒体类型:"));
    // Spots, total GRPs, order total and contract amount are computed and refreshed by showTotals
    // and recomputeNet.
    text(12, QStringLiteral("播出次数:"), false, true);
    text(21, QStringLiteral("总收视点:"), false, true);
    // The deadlines take date indices 6, 7 and 5 in screen order; collect reads them as
    // paymentDeadline 5, bookingDeadline 6, materialDeadline 7.
    place(QStringLiteral("下单截止:"), dateBox(6, QStringLiteral("下单截止:"), true));
    place(QStringLiteral("串带截止:"), dateBox(7, QStringLiteral("串带截止:"), true));
    place(QStringLiteral("付款截止:"), dateBox(5, QStringLiteral("付款截止:"), true));
    text(7, QStringLiteral("媒体合同号:"), true, false, 30);
    // Mark i is paired with date i + 2, which load relies on when it enables the mark dates.
    flagBox(0, 2, QStringLiteral("完成订位:"));
    flagBox(1, 3, QStringLiteral("材料送达:"));
    flagBox(2, 4, QStringLiteral("收到播证:"));
    text(19, QStringLiteral("订单总金额:"), false, true);
    auto* discount = text(18, QStringLiteral("折让金额:"), true);
    discount->setAlignment(Qt::AlignRight);
    // When the typed discount does not read, checkDiscount reports it and the contract amount is
    // left as it was.
    connect(discount, &QLineEdit::editingFinished, this, [this] {
        if (checkDiscount())
            recomputeNet();
    });
    text(17, QStringLiteral("合同金额:"), false, true);
    text(22, QStringLiteral("备注:"), true, false, 30);
    text(16, QStringLiteral("付款说明:"), true, false, 250);
    text(14, QStringLiteral("注意事项:"));
    text(15, QStringLiteral("订位说明:"));
    // Stretch below the last row keeps the form rows packed at the top.
    form->setRowStretch(row + 1, 1);

    auto* right = new QVBoxLayout;
    gl->addLayout(right, 2);
    auto* fraMaterial = new QGroupBox(QStringLiteral("广告版本"));
    fraMaterial->setObjectName(QStringLiteral("fraMaterial"));
    auto* ml = new QVBoxLayout(fraMaterial);
    m_material = new grid::Grid(fraMaterial);
    m_material->setObjectName(QStringLiteral("vsgMaterial"));
    m_material->setAccessibleName(QStringLiteral("广告版本"));
    m_material->setEditable(false);
    // The version list is read-only; Material_ID is carried hidden with each row.
    m_material->setColumns({
        {.key = "Version", .headers = {"代号"}, .width = grid::twips(600)},
        {.key = "Material_Name", .headers = {"版本名称"}, .width = grid::twips(1600)},
        {.key = "Length", .headers = {"规格"}, .width = grid::twips(600), .type = grid::DataType::Integer},
        {.key = "Length_Name", .headers = {"规格描述"}, .width = grid::twips(1000)},
        {.key = "New_Flag", .headers = {"新版本"}, .width = grid::twips(600), .type = grid::DataType::Boolean},
        {.key = "Remark", .headers = {"备注"}, .width = grid::twips(1400)},
        {.key = "Material_ID", .headers = {"Material_ID"}, .hidden = true},
    });
    ml->addWidget(m_material);
    right->addWidget(fraMaterial);

    auto* fraPayment = new QGroupBox(QStringLiteral("付款信息"));
    fraPayment->setObjectName(QStringLiteral("fraPayment"));
    auto* pl = new QVBoxLayout(fraPayment);
    m_payment = new grid::Grid(fraPayment);
    m_payment->setObjectName(QStringLiteral("vsgPayment"));
    m_payment->setAccessibleName(QStringLiteral("付款信息"));
    // ID is hidden and holds each instalment's stored key, written back after a save; Payment2 is
    // hidden too and travels with the row.
    m_payment->setColumns({
        {.key = "ID", .headers = {"ID"}, .type = grid::DataType::Integer, .hidden = true},
        {.key = "Deadline", .headers = {"付款日期"}, .width = grid::twips(1215), .type = grid::DataType::Date,
         .format = "####-##-##", .editor = grid::Editor::Date},
        {.key = "Payment1", .headers = {"付款项目"}, .width = grid::twips(1905), .editor = grid::Editor::Button,
         .maxLength = 50},
        {.key = "Payment2", .headers = {"付款明细"}, .hidden = true},
        {.key = "Cost", .headers = {"付款金额"}, .width = grid::twips(1425), .type = grid::DataType::Number,
         .format = "#,###.##", .alignment = Qt::AlignRight | Qt::AlignVCenter, .typed = NumberRange::amount()},
        {.key = "Audit_Flag", .headers = {"审核"}, .width = grid::twips(540), .type = grid::DataType::Boolean,
         .editable = false},
        {.key = "Remark", .headers = {"备注"}, .width = grid::twips(2205), .maxLength = 200},
    });
    m_payment->setEditable(true);
    // A cell can be edited only in a writable document, outside the audit column, and when the
    // row's audit mark reads as 0; an unread mark blocks editing like an audited one.
    m_payment->setEditGuard([this](int r, int c) {
        return !isDocumentReadOnly() && m_payment->columnKey(c) != QLatin1String("Audit_Flag")
               && auditMark(r) == Held<int>(0);
    });
    connect(m_payment, &grid::Grid::cellChanged, this, [this] {
        markChanged(kPayments);
    });
    // Only the Payment1 button opens the catalogue; the first column of the first picked row
    // becomes the cell text, and a cancelled or empty pick leaves the cell alone.
    connect(m_payment, &grid::Grid::cellButtonClicked, this, [this](int r, int c) {
        if (m_payment->columnKey(c) != QLatin1String("Payment1"))
            return;
        const auto pick = dialogs::ShowCataloguePick(QStringLiteral("VendorPayment"), this);
        if (!pick || pick->isEmpty() || pick->first().isEmpty())
            return;
        m_payment->setValue(r, c, pick->first().first());
        markChanged(kPayments);
    });
    pl->addWidget(m_payment);
    auto* buttons = new QHBoxLayout;
    m_addPayment = new QPushButton(QStringLiteral("增加付款"));
    m_addPayment->setObjectName(QStringLiteral("cmdPayment_0"));
    m_deletePayment = new QPushButton(QStringLiteral("删除付款"));
    m_deletePayment->setObjectName(QStringLiteral("cmdPayment_1"));
    connect(m_addPayment, &QPushButton::clicked, this, &PurchaseEditor::addPayment);
    connect(m_deletePayment, &QPushButton::clicked, this, &PurchaseEditor::deletePayment);
    buttons->addStretch();
    buttons->addWidget(m_addPayment);
    buttons->addWidget(m_deletePayment);
    pl->addLayout(buttons);
    right->addWidget(fraPayment, 1);
    m_tabs->addTab(general, QStringLiteral("常规"));

    // Tab 1: lines and their spots side by side.
    auto* split = new QSplitter(Qt::Horizontal);
    split->setObjectName(QStringLiteral("labSplit"));
    // The line grid and the spot calendar share one splitter and share row numbers: row r in both
    // is the same purchase line.
    m_lines = new grid::Grid(split);
    m_lines->setObjectName(QStringLiteral("vsgDetail"));
    m_lines->setAccessibleName(QStringLiteral("广告排期"));
    m_lines->setColumns(lineColumns());
    m_lines->setFixedColumns(1);
    // Applied here so priced columns are hidden before any load; initLineColumns applies it again
    // after the media type's settings.
    applyPriceSwitches();
    m_lines->setEditable(true);
    const UserContext u = UserContext::fromSession(Session::current());
    // A line cell is editable only in a writable document, for a user allowed to change vendor
    // prices, on a row inside m_record's lines that is not locked. u is captured when build runs.
    m_lines->setEditGuard([this, u](int r, int) {
        return !isDocumentReadOnly() && u.costChangeVendor && m_record && r >= 0
               && r < static_cast<int>(m_record->lines.size()) && !m_record->lines[static_cast<size_t>(r)].locked;
    });
    // The media price read whole, the discount as percent or fraction (kept as the fraction).
    m_lines->setTypedReader([this](int, int c, const QString& text) -> std::optional<grid::Grid::TypedCell> {
        // Returning nullopt leaves every column but the two media ones to the grid's default
        // reading.
        const QString key = m_lines->columnKey(c);
        if (key == QLatin1String("Discount_Media")) {
            // The discount reads as percent or fraction and is held as the fraction; a failure's
            // text becomes the cell's error message.
            const Result<Money> d =
                rates::readDiscount(text, NumberRange::decimal(9, 4), m_lines->columnCaption(c), kDiscountTooHigh);
            if (!d)
                return grid::Grid::TypedCell{{}, d.error().text};
            return grid::Grid::TypedCell{cellAmount(*d, true), {}};
        }
        if (key != QLatin1String("Price_Media"))
            return std::nullopt;
        const NumberReading r = readNumber(text, NumberRange::amount());
        // Blank text is not an error: it reads as zero, which cellAmount turns back into an empty
        // cell.
        if (!r.ok() && !r.empty())
            return grid::Grid::TypedCell{{}, r.message(m_lines->columnCaption(c), NumberRange::amount())};
        return grid::Grid::TypedCell{cellAmount(r.value, true), {}};
    });
    // lineEdited recomputes the line and the totals after a media price or discount is accepted.
    connect(m_lines, &grid::Grid::cellChanged, this, &PurchaseEditor::lineEdited);

    // The spot calendar: the order schedule's spot grid, read-only here.
    m_spots = new schedule::SpotGrid(split);
    m_spots->setObjectName(QStringLiteral("vsgSpot"));
    m_spots->setAccessibleName(QStringLiteral("排期明细"));
    m_spots->setReadOnly(true);
    // Moving between spot rows moves the line grid to the same row, keeping its column, or column
    // 0 when none is current.
    connect(m_spots, &schedule::SpotGrid::currentRowChanged, this, [this](int r) {
        if (r >= 0)
            m_lines->setCurrentCell(r, std::max(0, m_lines->currentColumn()));
    });
    // Scrolling is followed one way only, from the calendar to the lines.
    connect(m_spots, &schedule::SpotGrid::topRowChanged, this, [this](int r) { m_lines->setTopRow(r); });
    // Leaving the calendar leftwards from its first day lands on the last line column of the
    // current row (row 0 when none) and focuses the lines.
    connect(m_spots, &schedule::SpotGrid::leftFromFirstDay, this, [this] {
        m_lines->setCurrentCell(std::max(0, m_lines->currentRow()), m_lines->columnCount() - 1);
        m_lines->setFocus();
    });
    // The lines take three parts of the width, the calendar two.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    m_tabs->addTab(split, QStringLiteral("广告排期"));

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    m_ok = new QPushButton(QStringLiteral("保存"));
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    auto* cancel = new QPushButton(QStringLiteral("关闭"));
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Saving goes through the document window's saveDocument.
    connect(m_ok, &QPushButton::clicked, this, [this] { saveDocument(); });
    connect(cancel, &QPushButton::clicked, this, [this] { closeChild(); });
    bottom->addWidget(m_ok);
    bottom->addWidget(cancel);
    outer->addLayout(bottom);
}

// On a failed load, a database error is shown as critical and any other as information, the save
// and payment buttons are disabled, and m_record stays empty.
void PurchaseEditor::load()
{
    initToolbarForProgram(QStringLiteral("MediaOrder"), core::kNoToolbar);
    const PurchaseStore s = store();
    auto r = s.load(m_purchaseId);
    if (!r) {
        if (r.error().kind == StoreError::Kind::Database)
            ui::critical(this, windowTitle(), r.error().text);
        else
            ui::information(this, windowTitle(), r.error().text);
        m_ok->setEnabled(false);
        m_addPayment->setEnabled(false);
        m_deletePayment->setEnabled(false);
        return;
    }
    // From here every method that tests m_record works on this loaded record.
    m_record = std::move(r.value());
    const PurchaseHeader& h = m_record->header;
    const auto set = [this](int i, const QString& t) { m_fields[i]->setText(t); };
    set(0, h.purchaseId);
    set(1, h.orderId);
    set(2, h.clientName);
    set(3, h.productName);
    set(4, h.marketName);
    set(5, h.aeName);
    set(6, h.buyerName);
    set(7, h.vendorNo);
    set(9, dashed(h.startDate) + QStringLiteral(" - ") + dashed(h.endDate));
    set(11, h.mediaType);
    set(12, QString::number(h.spots));
    set(13, h.vendorName);
    set(14, h.orderRemark);
    set(15, h.bookingRemark);
    set(16, h.payRemark);
    // Through setAmount, so with amounts hidden the values still live in m_amounts for the totals
    // and the checks.
    setAmount(17, h.costNet);
    setAmount(18, h.discount);
    // The discount as stored, to two decimals, which typedOrStoredNumberOf compares the discount
    // box against in amount and checkDiscount.
    m_storedDiscount = StoredNumber{h.discount, 2};
    setAmount(19, h.cost);
    set(20, CategoryText(h.category));
    set(21, money(h.grps));
    set(22, h.remark);
    // Start date in yyyyMMdd, the base for the deadline presets.
    const QDate start = QDate::fromString(h.startDate, QStringLiteral("yyyyMMdd"));
    // The preset date is put into the editor before the stored value is set. Mark dates have no
    // check box, so their value goes straight to m_markDates: the dateChanged handler ignores
    // changes made while loading.
    const auto setDate = [&](int i, const QString& v, const QDate& preset) {
        grid::DateCellEditor* d = m_dates[i];
        if (preset.isValid())
            d->dateEdit()->setDate(preset);
        d->setValue(v);
        if (!d->checkBox())
            m_markDates[i] = v;
    };
    // Mark dates are preset to the session's today.
    setDate(2, h.date1, QDate::fromString(Session::current().strToday, QStringLiteral("yyyyMMdd")));
    setDate(3, h.date2, QDate::fromString(Session::current().strToday, QStringLiteral("yyyyMMdd")));
    setDate(4, h.date3, QDate::fromString(Session::current().strToday, QStringLiteral("yyyyMMdd")));
    // Deadlines are preset five days before the start: a start on the 10th presets the 5th.
    setDate(5, h.paymentDeadline, start.addDays(-5));
    setDate(6, h.bookingDeadline, start.addDays(-5));
    setDate(7, h.materialDeadline, start.addDays(-5));
    m_flags[0]->setChecked(h.bookingFlag != 0);
    m_flags[1]->setChecked(h.materialStatus != 0);
    m_flags[2]->setChecked(h.showStatus != 0);
    // Because the toggled handler is skipped while loading, each mark date's enabled state is set
    // here from its flag.
    for (int i = 0; i < 3; ++i)
        m_dates[i + 2]->setEnabled(m_flags[i]->isChecked());

    {
        // Filled inside an update block so the grid redraws once.
        grid::Grid::UpdateBlock bulk(m_material);
        m_material->setRowCount(static_cast<int>(m_record->materials.size()));
        for (int i = 0; i < m_material->rowCount(); ++i) {
            const MaterialRow& m = m_record->materials[static_cast<size_t>(i)];
            m_material->setValue(i, "Version", m.version);
            m_material->setValue(i, "Material_Name", m.materialName);
            m_material->setValue(i, "Length", heldValue(m.length));
            m_material->setValue(i, "Length_Name", m.lengthName);
            m_material->setValue(i, "New_Flag", m.isNew ? 1 : 0);
            m_material->setValue(i, "Remark", m.remark);
            m_material->setValue(i, "Material_ID", m.materialId);
        }
    }
    {
        grid::Grid::UpdateBlock bulk(m_payment);
        m_payment->setRowCount(static_cast<int>(m_record->payments.size()));
        for (int i = 0; i < m_payment->rowCount(); ++i) {
            const PaymentRow& p = m_record->payments[static_cast<size_t>(i)];
            m_payment->setValue(i, "ID", p.id);
            m_payment->setValue(i, "Deadline", p.deadline);
            m_payment->setValue(i, "Payment1", p.payment1);
            m_payment->setValue(i, "Payment2", p.payment2);
            // The cost goes in as exact number text, which collect reads back with
            // Money::fromVariant.
            m_payment->setValue(i, "Cost", numberText(p.cost));
            m_payment->setValue(i, "Audit_Flag", heldValue(p.auditFlag));
            m_payment->setValue(i, "Remark", p.remark);
        }
    }
    // Lines first, then the calendar that mirrors them row for row, then the media type's column
    // settings with the price switches last.
    fillLines();
    fillSpots();
    initLineColumns();

    // A read-only record makes every box read-only and disables dates, marks and the payment and
    // save buttons.
    setDocumentReadOnly(m_record->readOnly);
    if (m_record->readOnly) {
        for (QLineEdit* e : std::as_const(m_fields))
            e->setReadOnly(true);
        for (grid::DateCellEditor* d : std::as_const(m_dates))
            d->setEnabled(false);
        for (QCheckBox* c : std::as_const(m_flags))
            c->setEnabled(false);
        m_addPayment->setEnabled(false);
        m_deletePayment->setEnabled(false);
        m_ok->setEnabled(false);
    }
    setToolbarMask(m_record->readOnly ? QStringLiteral("000000000010") : QStringLiteral("000100000010"));
    (void)s.writeLog(QStringLiteral("MediaOrder"), m_purchaseId, QStringLiteral("浏览"),
                     QStringLiteral("媒介订单[%1] 供应商名称[%2]").arg(m_purchaseId, h.vendorName));
    // The title now names the purchase number.
    setWindowTitle(QStringLiteral("媒介订单-[%1]").arg(h.purchaseId));
}

// Each cell takes the record field named by its column key; columns with no such field are left
// untouched. Numeric values pass through cellAmount, and only the listed keys show zero as empty.
void PurchaseEditor::fillLines()
{
    grid::Grid::UpdateBlock bulk(m_lines);
    m_lines->setRowCount(static_cast<int>(m_record->lines.size()));
    static const QStringList zeroIsEmpty = {"Price", "Discount", "Price_Net", "Production", "Price_Media",
                                            "Discount_Media", "Price_Net_Media", "Production_Media", "Length", "Qty",
                                            "GRPs"};
    for (int r = 0; r < m_lines->rowCount(); ++r) {
        const PurchaseLine& line = m_record->lines[static_cast<size_t>(r)];
        for (int c = 0; c < m_lines->columnCount(); ++c) {
            const QString key = m_lines->columnKey(c);
            const int f = line.record.indexOf(key);
            if (f < 0)
                continue;
            QVariant v = line.record.value(f);
            const grid::DataType type = m_lines->column(c).type;
            // e.g. a Length of 0 shows empty, while 0 in a numeric column outside the list shows
            // its number text.
            if (type == grid::DataType::Number || type == grid::DataType::Integer) {
                const Money amount = Money::fromVariant(v);
                v = cellAmount(amount, zeroIsEmpty.contains(key));
            }
            // Both daypart columns stay empty unless the line has a positive Daypart_ID.
            if ((key == QLatin1String("Daypart_ID") || key == QLatin1String("Daypart_Flag"))
                && line.record.value(QStringLiteral("Daypart_ID")).toLongLong() <= 0)
                v = QVariant();
            m_lines->setValue(r, c, v);
        }
        // Copies from a schedule group, packages and lines on a slot are told apart by colour.
        if (!line.record.value(QStringLiteral("Parent_Order")).toString().isEmpty())
            m_lines->setRowColors(r, QColor(192, 255, 255));
        else if (!line.packageId.isEmpty())
            m_lines->setRowColors(r, QColor(255, 224, 192));
        else if (line.record.value(QStringLiteral("Daypart_ID")).toLongLong() > 0)
            m_lines->setRowColors(r, QColor(192, 192, 255));
    }
}

// Column settings are read only for a non-empty system media type and applied only if the read
// succeeds; the switches then override them.
void PurchaseEditor::initLineColumns()
{
    std::vector<media::ColumnSetting> settings;
    const QString type = m_record->header.mediaTypeSys;
    if (!type.isEmpty()
        && media::readColumnSettings(Session::current().db(), type, media::ResourceGrid::OrderLines, settings))
        media::ApplyColumnSettings(*m_lines, settings, true);
    applyPriceSwitches();
}

void PurchaseEditor::applyPriceSwitches()
{
    // The switches decide these columns whatever the settings gave them.
    const UserContext u = UserContext::fromSession(Session::current());
    // The client-side price columns follow the client-cost right, the media-side ones the
    // vendor-cost right.
    for (const char* key : {"Price", "Discount", "Price_Net", "Production"})
        m_lines->setColumnHidden(m_lines->columnByKey(key), !u.costShowClient);
    for (const char* key : {"Price_Media", "Discount_Media", "Price_Net_Media", "Production_Media"})
        m_lines->setColumnHidden(m_lines->columnByKey(key), !u.costShowVendor);
    // The totals and the payable plan add up the media prices.
    if (!u.costShowVendor) {
        // Boxes 17 to 19 are the contract amount, the discount and the order total.
        for (int i : {17, 18, 19})
            ui::hideField(m_fields[i]);
        m_payment->setColumnHidden(m_payment->columnByKey(QStringLiteral("Cost")), true);
    }
}

// Builds one calendar line per purchase line, in the same order, between beginLoad and endLoad;
// the period comes from the header's start and end dates.
void PurchaseEditor::fillSpots()
{
    const PurchaseHeader& h = m_record->header;
    schedule::SpotModel* model = m_spots->model();
    model->beginLoad();
    model->setPeriod(QDate::fromString(h.startDate, QStringLiteral("yyyyMMdd")),
                     QDate::fromString(h.endDate, QStringLiteral("yyyyMMdd")));
    const int n = static_cast<int>(m_record->lines.size());
    model->insertLines(0, n);
    for (int r = 0; r < n; ++r) {
        const PurchaseLine& line = m_record->lines[static_cast<size_t>(r)];
        // Days are coloured by the weekdays the line runs on, nothing else.
        schedule::SpotLine s;
        s.parentOrder = line.record.value(QStringLiteral("Parent_Order")).toString();
        s.packageId = line.packageId;
        s.packageItem = line.record.value(QStringLiteral("Package_Item")).toInt();
        s.mask = line.record.value(QStringLiteral("Dayofweek")).toString();
        s.mediaId = line.record.value(QStringLiteral("Media_ID")).toString();
        s.vendorId = static_cast<int>(h.vendorId);
        model->setLine(r, s);
        std::map<QDate, qint64> spots;
        // Spot dates come as yyyyMMdd text and are keyed by QDate; if two texts parse to the same
        // date the later count stands.
        for (const auto& [date, count] : line.spots)
            spots[QDate::fromString(date, QStringLiteral("yyyyMMdd"))] = count;
        model->setSpots(r, spots);
    }
    model->endLoad();
    // Set again after the load so the calendar stays read-only.
    m_spots->setReadOnly(true);
    // A media type without day-by-day spots shows the lines alone.
    m_spots->setVisible(m_record->dateSource == 1);
}

// Ignored while loading, so the cell writes below, made inside Loading scopes, do not re-enter.
// Only the two media columns lead anywhere; editMediaPrice works out price, discount and net from
// the typed text.
void PurchaseEditor::lineEdited(int row, int column)
{
    if (isLoading() || !m_record || row < 0 || row >= static_cast<int>(m_record->lines.size()))
        return;
    const QString key = m_lines->columnKey(column);
    if (key != QLatin1String("Price_Media") && key != QLatin1String("Discount_Media"))
        return;
    PurchaseLine& line = m_record->lines[static_cast<size_t>(row)];
    QString typed = m_lines->value(row, column).toString();
    // A percentage cell holds the fraction; what the user typed stands as it is.
    auto r = editMediaPrice(line.media, key == QLatin1String("Price_Media") ? PriceColumn::Price : PriceColumn::Discount,
                            typed);
    if (!r) {
        {
            // Inside a Loading scope so resetting the cell after the message does not call
            // lineEdited again.
            Loading loading(*this);
            ui::information(this, windowTitle(), r.error().text);
            m_lines->setValue(row, column, cellAmount(line.media.discount, true));
        }
        m_lines->setFocus();
        return;
    }
    // The record holds the accepted prices; collect sends them with every line on save.
    line.media = *r;
    {
        Loading loading(*this);
        // All three media cells are rewritten, since a new price or discount can change the
        // others.
        m_lines->setValue(row, "Price_Media", cellAmount(line.media.price, true));
        m_lines->setValue(row, "Discount_Media", cellAmount(line.media.discount, true));
        m_lines->setValue(row, "Price_Net_Media", cellAmount(line.media.net, true));
    }
    markChanged(kLines);
    // Totals come from the whole record's figures, not just this line.
    showTotals(m_record->figures());
}

// Spot count and GRPs are shown directly; the order total goes through setAmount, then the
// contract amount is recomputed from it.
void PurchaseEditor::showTotals(const PurchaseFigures& f)
{
    m_fields[12]->setText(QString::number(f.spots));
    m_fields[21]->setText(money(f.grps));
    setAmount(19, f.cost);
    recomputeNet();
}

// The contract amount is total minus discount; the discount is rewritten too, so its box shows the
// normal form. e.g. total 1,000.00 with 150 typed shows discount 150.00 and contract 850.00.
void PurchaseEditor::recomputeNet()
{
    const Money cost = amount(19);
    const Money discount = amount(18);
    setAmount(18, discount);
    setAmount(17, cost - discount);
}

// m_amounts keeps every value in both modes, so reads work the same whether the boxes show it or
// not.
void PurchaseEditor::setAmount(int field, const Money& value)
{
    m_amounts[field] = value;
    // A hidden box would still tell its amount to a screen reader.
    m_fields[field]->setText(m_amountsHidden ? QString() : money(value));
}

// With amounts hidden the boxes are empty, so the value comes from m_amounts. The discount box is
// read through typedOrStoredNumberOf; if that fails it falls back to boxAmount, which gives 0 for
// text that does not read.
Money PurchaseEditor::amount(int field) const
{
    if (m_amountsHidden)
        return m_amounts.value(field);
    if (field == 18)
        if (const Result<Money> d = ui::typedOrStoredNumberOf(m_fields[18], NumberRange::amount(), m_storedDiscount); d)
            return *d;
    return boxAmount(m_fields[field]);
}

// On a bad discount the general tab is brought forward, the reason shown and the discount box
// focused.
bool PurchaseEditor::checkDiscount()
{
    const Result<Money> typed = ui::typedOrStoredNumberOf(m_fields[18], NumberRange::amount(), m_storedDiscount);
    if (typed)
        return true;
    m_tabs->setCurrentIndex(0);
    ui::information(this, windowTitle(), typed.error().text);
    m_fields[18]->setFocus();
    return false;
}

// collect runs before the row is added, so the open amount is the contract amount less the
// existing instalments only; a zero remainder leaves Cost blank. The new row's audit mark is 0,
// which the edit guard needs.
void PurchaseEditor::addPayment()
{
    if (isDocumentReadOnly())
        return;
    const PurchaseEdit e = collect();
    const Money rest = OpenPlanAmount(e.payments, amount(17));
    const int r = m_payment->addRow();
    m_payment->setValue(r, "Audit_Flag", 0);
    if (!rest.isZero())
        m_payment->setValue(r, "Cost", numberText(rest));
    markChanged(kPayments);
}

// Refuses when no row is current, when the row's audit mark does not read, and when it is audited.
void PurchaseEditor::deletePayment()
{
    const int r = m_payment->currentRow();
    if (r < 0 || r >= m_payment->rowCount()) {
        ui::information(this, windowTitle(), QStringLiteral("请选择要删除的付款信息!"));
        return;
    }
    const Held<int> audited = auditMark(r);
    if (audited.isUnread()) {
        ui::information(this, windowTitle(), unreadStateRefusal(QStringLiteral("审核标志")));
        return;
    }
    if (*audited != 0) {
        ui::information(this, windowTitle(), QStringLiteral("付款信息入帐已审核,不能删除!"));
        return;
    }
    m_payment->removeRow(r);
    markChanged(kPayments);
}

// A blank or non-numeric cell gives an unread mark rather than 0.
Held<int> PurchaseEditor::auditMark(int row) const
{
    bool ok = false;
    const int v = m_payment->value(row, "Audit_Flag").toInt(&ok);
    return ok ? Held<int>(v) : Held<int>::unread();
}

// Only the editable header values are collected. Mark dates come from m_markDates, deadlines from
// the editors; the prices of every line go with each edit, with linesChanged telling whether they
// were touched.
PurchaseEdit PurchaseEditor::collect() const
{
    PurchaseEdit e;
    e.vendorNo = m_fields[7]->text();
    e.bookingFlag = m_flags[0]->isChecked() ? 1 : 0;
    e.materialStatus = m_flags[1]->isChecked() ? 1 : 0;
    e.showStatus = m_flags[2]->isChecked() ? 1 : 0;
    e.date1 = m_markDates.value(2);
    e.date2 = m_markDates.value(3);
    e.date3 = m_markDates.value(4);
    e.paymentDeadline = m_dates[5]->value();
    e.bookingDeadline = m_dates[6]->value();
    e.materialDeadline = m_dates[7]->value();
    e.discount = amount(18);
    e.payRemark = m_fields[16]->text();
    e.remark = m_fields[22]->text();
    e.paymentsChanged = isChanged(kPayments);
    for (int r = 0; r < m_payment->rowCount(); ++r) {
        PaymentRow p;
        p.id = m_payment->value(r, "ID").toLongLong();
        // The grid shows dates with dashes; the edit carries the eight digits without them.
        p.deadline = m_payment->value(r, "Deadline").toString().remove(QLatin1Char('-'));
        p.payment1 = m_payment->value(r, "Payment1").toString();
        p.payment2 = m_payment->value(r, "Payment2").toString();
        p.cost = Money::fromVariant(m_payment->value(r, "Cost"));
        p.remark = m_payment->value(r, "Remark").toString();
        p.auditFlag = auditMark(r);
        e.payments.push_back(p);
    }
    e.linesChanged = isChanged(kLines);
    if (m_record)
        for (const PurchaseLine& l : m_record->lines)
            e.prices.emplace_back(l.item, l.media);
    return e;
}

// Checks the discount, then the payable plan against the contract amount, the order status and the
// flow payment rule. A plan problem focuses its row and column when it names one. A failed save
// shows the error and, when the connection was lost and a reconnect hook exists, calls it.
bool PurchaseEditor::writeDocument()
{
    if (!m_record || !checkDiscount())
        return false;
    const PurchaseEdit e = collect();
    const Money contract = amount(17);
    if (const auto problem =
            CheckPurchasePayments(e.payments, contract, m_record->header.orderStatus, sessionRules().flowPayment)) {
        m_tabs->setCurrentIndex(0);
        ui::information(this, windowTitle(), problem->text);
        if (problem->row >= 0)
            m_payment->setCurrentCell(problem->row, m_payment->columnByKey(problem->column));
        m_payment->setFocus();
        return false;
    }
    ui::BusyCursor busy;
    auto saved = store().save(*m_record, e);
    if (!saved) {
        if (saved.error().kind == StoreError::Kind::Database)
            ui::critical(this, windowTitle(), saved.error().text);
        else
            ui::information(this, windowTitle(), saved.error().text);
        if (saved.error().connectionLost && core::hooks().reconnect)
            core::hooks().reconnect(this);
        return false;
    }
    // New instalments learn their keys so the next save keeps them.
    {
        Loading loading(*this);
        // Saved keys are matched to rows by position, as far as the shorter of the two lists
        // reaches.
        for (int r = 0; r < m_payment->rowCount() && r < static_cast<int>(saved->size()); ++r)
            m_payment->setValue(r, "ID", (*saved)[static_cast<size_t>(r)]);
    }
    // m_record takes the collected instalments with their new keys, so later edits start from what
    // was stored.
    m_record->payments = e.payments;
    for (size_t i = 0; i < m_record->payments.size() && i < saved->size(); ++i)
        m_record->payments[i].id = (*saved)[i];
    ui::information(this, windowTitle(), QStringLiteral("数据保存成功!"));
    return true;
}

// The log opens with the purchase number only after a load; printing needs no unsaved changes and
// a loaded record.
void PurchaseEditor::documentCommand(core::ToolbarKey key)
{
    if (key == core::ToolbarKey::Log) {
        if (core::hooks().showLog)
            core::hooks().showLog(this, QStringLiteral("MediaOrder"), m_record ? m_purchaseId : QString());
    } else if (key == core::ToolbarKey::Print) {
        if (isChanged())
            ui::information(this, windowTitle(), QStringLiteral("请先保存修改!"));
        else if (m_record)
            output::ShowPurchaseOutputDialog(this, {m_purchaseId});
    }
}

} // namespace k7::purchase
