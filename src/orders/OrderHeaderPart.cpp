/*
 * Builds, fills and reads the header page of an order window, keeping its controls and the
 * document's OrderHeader in step. build() makes every control and lays it into the page's grid;
 * init() sets defaults and list contents; fill() and showTotals() write the header into the
 * controls; read() writes the editable controls back. Look-ups, the media type list and the period
 * edits change the header directly and ask the window to drop versions, lines or spots, or to
 * recompute totals. Every text or state set by code runs under a Filling guard on the window, and
 * the handlers return early while filling() holds, so a load never counts as an edit. The money
 * boxes remember their text on focus-in so that leaving them can tell whether the value really
 * changed.
 */
#include "orders/OrderHeaderPart.h"
#include "core/PickCatalogue.h"
#include "orders/OrderEditor.h"

#include "core/RowScopes.h"
#include "orders/data/OrderFields.h"
#include "orders/data/OrderStore.h"
#include "platform/seams/Seams.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/RecordBinding.h"
#include "platform/widgets/Widgets.h"
#include "platform/widgets/TextLimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <map>

namespace orders {

using k7::Money;
namespace ui = k7::ui;
using Filling = k7::core::DocumentWindow::Loading;

namespace {

// Background of the boxes whose value is computed rather than typed (contract amount, total,
// ratings and spot count).
const QColor kHeaderComputed(0xFF, 0xFF, 0xC0);

// Header dates are held as text of year, month and day digits run together; text that does not
// parse this way, such as an empty date, gives an invalid QDate.
QString headerDateText(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }
QDate headerDateOf(const QString& t) { return QDate::fromString(t, QStringLiteral("yyyyMMdd")); }

// The captions of the single-line boxes, by the number in their object name.
const char* const kHeaderCaptions[24] = {
    "订单编号:*", "排期组号:", "广告客户:*", "广告产品:*", "投放地区:*", "业务人员:", "购买人员:", "合同编号:",
    "合同备注:", "创意佣金:", "媒介佣金:", "广告税金:", "项目编号:", "补点单位:", "注意事项:", "订位说明:",
    "收款说明:", "合同金额:", "折让金额:", "订单总金额:", "客户单号:", "总收视点:", "播出次数:", "报出说明:"};

// `number` must lie from 0 to 23, the 24 entries of the table.
QString captionOf(int number) { return QString::fromUtf8(kHeaderCaptions[number]); }

// A number box read whole (blank is 0), or the stored number while the box
// still shows it; what does not read keeps `kept`.
Money typedOr(const QLineEdit* box, const k7::NumberRange& range, const std::optional<k7::StoredNumber>& stored,
              const Money& kept)
{
    // A failed reading leaves the value the header already holds.
    const k7::Result<Money> typed = ui::typedOrStoredNumberOf(box, range, stored);
    return typed ? *typed : kept;
}

// What a box held before, as its own text was read.
Money heldBefore(const QString& remembered) { return k7::readNumber(remembered, k7::NumberRange::amount()).value; }

// Strips every colon and asterisk from a caption, giving the bare name used for accessible names.
QString bareCaption(int number)
{
    QString t = captionOf(number);
    t.remove(QLatin1Char(':'));
    t.remove(QLatin1Char('*'));
    return t;
}

} // namespace

// The 22 single-line boxes; the two multi-line remarks (numbers 14 and 15) are not among them. The
// handlers in build() and lock() go through this list.
std::vector<QLineEdit*> OrderHeaderControls::lineEdits() const
{
    return {orderId,     groupId, client,         product,  market,     ae,        buyer, contractNo,
            contractRemark, adComm, agencyComm,   tax,      projectCode, vendor,   payRemark,
            contractAmount, discount, total,      clientCode, grps,      spots,     quoteRemark};
}

// The six look-up buttons; lock() disables them all.
std::vector<QPushButton*> OrderHeaderControls::helpButtons() const
{
    return {clientHelp, productHelp, marketHelp, aeHelp, buyerHelp, vendorHelp};
}

// All eight date edits: each change marks the order changed, and lock() disables them.
std::vector<QDateEdit*> OrderHeaderControls::dates() const
{
    return {periodStart, periodEnd, signedDate, sentDate, receivedDate, paymentDeadline, bookingDeadline,
            materialDeadline};
}

// The controls do not exist until build() runs; every other method depends on them.
OrderHeaderPart::OrderHeaderPart(OrderEditor& window) : OrderPart(window, parts::kHeader) {}

// Labels come from the `captions` map filled as the boxes are made; each grid pair puts a label in
// column col*2 and its control in col*2+1, so pair column 2 fills grid columns 4 and 5.
void OrderHeaderPart::build(QWidget* page, QGridLayout* form)
{
    std::map<const QLineEdit*, QString> captions;
    // The object name carries the same number that indexes kHeaderCaptions, so label, accessible
    // name and object name agree.
    const auto box = [page, &captions](int number) {
        auto* b = new QLineEdit(page);
        b->setObjectName(QStringLiteral("txtField_%1").arg(number));
        b->setAccessibleName(bareCaption(number));
        captions[b] = captionOf(number);
        return b;
    };
    m_c.orderId = box(0);
    m_c.groupId = box(1);
    m_c.client = box(2);
    m_c.product = box(3);
    m_c.market = box(4);
    m_c.ae = box(5);
    m_c.buyer = box(6);
    m_c.contractNo = box(7);
    m_c.contractRemark = box(8);
    m_c.adComm = box(9);
    m_c.agencyComm = box(10);
    m_c.tax = box(11);
    m_c.projectCode = box(12);
    m_c.vendor = box(13);
    m_c.payRemark = box(16);
    m_c.contractAmount = box(17);
    m_c.discount = box(18);
    m_c.total = box(19);
    m_c.clientCode = box(20);
    m_c.grps = box(21);
    m_c.spots = box(22);
    m_c.quoteRemark = box(23);
    // These four are excluded further down from the field-behaviour filter so their tint stays.
    const std::vector<QLineEdit*> computed = {m_c.contractAmount, m_c.total, m_c.grps, m_c.spots};
    // Keys and looked-up names are never typed: they change only through a pick list,
    // Delete/Backspace in the event filter, or a load.
    for (QLineEdit* b : {m_c.orderId, m_c.groupId, m_c.client, m_c.product, m_c.market, m_c.ae, m_c.buyer})
        b->setReadOnly(true);
    for (QLineEdit* b : computed) {
        b->setReadOnly(true);
        QPalette p = b->palette();
        p.setColor(QPalette::Base, kHeaderComputed);
        b->setPalette(p);
    }
    for (QLineEdit* b : {m_c.adComm, m_c.agencyComm, m_c.tax, m_c.contractAmount, m_c.discount, m_c.total, m_c.grps,
                         m_c.spots})
        b->setAlignment(Qt::AlignRight);
    // Typing caps: 50 characters for the contract and client numbers, 30 for the project code, 250
    // for the payment remark.
    ui::limitTyping(m_c.contractNo, 50);
    ui::limitTyping(m_c.projectCode, 30);
    ui::limitTyping(m_c.clientCode, 50);
    ui::limitTyping(m_c.payRemark, 250);
    // Percents and the discount are read whole at the save or on leaving: never cut.
    for (QLineEdit* b : {m_c.adComm, m_c.agencyComm, m_c.tax, m_c.discount}) ui::markNumberBox(b);
    m_c.remark = new QPlainTextEdit(page);
    m_c.remark->setObjectName(QStringLiteral("txtField_14"));
    m_c.remark->setAccessibleName(QStringLiteral("注意事项"));
    m_c.orderRemark = new QPlainTextEdit(page);
    m_c.orderRemark->setObjectName(QStringLiteral("txtField_15"));
    m_c.orderRemark->setAccessibleName(QStringLiteral("订位说明"));
    for (auto* r : {m_c.remark, m_c.orderRemark}) r->setMaximumHeight(60);
    // The two remarks take their limit from the type of their column in the header table rather
    // than from a fixed count.
    ui::limitToColumn(m_c.remark, orderHeaderTable().column(QStringLiteral("Remark"))->type);
    ui::limitToColumn(m_c.orderRemark, orderHeaderTable().column(QStringLiteral("Order_Remark"))->type);

    // Combos are named cboField_ with their number, like the boxes.
    const auto comboBox = [page](int number, const QString& name) {
        auto* c = new QComboBox(page);
        c->setObjectName(QStringLiteral("cboField_%1").arg(number));
        c->setAccessibleName(name);
        return c;
    };
    m_c.mediaType = comboBox(0, QStringLiteral("媒体类型"));
    m_c.orderClass = comboBox(1, QStringLiteral("订单类别"));
    m_c.salesType = comboBox(2, QStringLiteral("销售类型"));
    m_c.systemMediaType = comboBox(3, QStringLiteral("系统媒体类型"));
    // The hidden combo is kept index for index with the media type combo (init adds to both,
    // selectMediaType sets both), so it always holds the system type of the chosen media type.
    m_c.systemMediaType->hide();

    // The date edit is created as k7::ui::DateEdit but handed out as a plain QDateEdit.
    const auto dateEdit = [page](int number, const QString& name) -> QDateEdit* {
        auto* d = new k7::ui::DateEdit(page);
        d->setObjectName(QStringLiteral("dtpDate_%1").arg(number));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        d->setAccessibleName(name);
        return d;
    };
    m_c.periodStart = dateEdit(0, QStringLiteral("广告周期开始"));
    m_c.periodEnd = dateEdit(1, QStringLiteral("广告周期结束"));
    m_c.signedDate = dateEdit(2, QStringLiteral("合同已签日期"));
    m_c.sentDate = dateEdit(3, QStringLiteral("合同递出日期"));
    m_c.receivedDate = dateEdit(4, QStringLiteral("合同收到日期"));
    // An optional deadline: its date with the tick that gives it.
    const auto deadline = [&](int number, const QString& name, QCheckBox*& tick) {
        // The date is usable only while its tick is on and the window is not read-only; a tick
        // marks the order changed.
        QDateEdit* d = dateEdit(number, name);
        tick = new QCheckBox(page);
        tick->setObjectName(QStringLiteral("dtpDate_%1_set").arg(number));
        tick->setAccessibleName(name);
        connect(tick, &QCheckBox::toggled, this, [this, d](bool on) {
            d->setEnabled(on && !readOnly());
            changed();
        });
        return d;
    };
    m_c.paymentDeadline = deadline(5, QStringLiteral("付款截止"), m_c.paymentDeadlineSet);
    m_c.bookingDeadline = deadline(6, QStringLiteral("下单截止"), m_c.bookingDeadlineSet);
    m_c.materialDeadline = deadline(7, QStringLiteral("串带截止"), m_c.materialDeadlineSet);
    // A contract mark with the date it pairs with.
    const auto contractFlag = [&](int number, const QString& caption, QDateEdit* paired) {
        // Same pattern as the deadlines: the flag enables its paired date.
        auto* c = new QCheckBox(page);
        c->setObjectName(QStringLiteral("chkFlag_%1").arg(number));
        c->setAccessibleName(caption);
        connect(c, &QCheckBox::toggled, this, [this, paired](bool on) {
            paired->setEnabled(on && !readOnly());
            changed();
        });
        return c;
    };
    m_c.contractSent = contractFlag(0, QStringLiteral("合同递出"), m_c.sentDate);
    m_c.contractReceived = contractFlag(1, QStringLiteral("合同收到"), m_c.receivedDate);
    m_c.contractSigned = contractFlag(2, QStringLiteral("合同已签"), m_c.signedDate);
    // The tax ticks go to taxToggled(), which recomputes totals, not only to changed().
    m_c.taxAd = new QCheckBox(QStringLiteral("创意、媒介佣金"), page);
    m_c.taxMedia = new QCheckBox(QStringLiteral("媒介"), page);
    m_c.taxAd->setObjectName(QStringLiteral("chkTax_0"));
    m_c.taxMedia->setObjectName(QStringLiteral("chkTax_1"));
    for (QCheckBox* b : {m_c.taxAd, m_c.taxMedia}) connect(b, &QCheckBox::toggled, this, &OrderHeaderPart::taxToggled);

    // `forField` indexes kHeaderCaptions, so a button is announced by the field it serves plus a
    // fixed suffix.
    const auto help = [page](int number, int forField) {
        auto* b = new QPushButton(QStringLiteral("..."), page);
        b->setObjectName(QStringLiteral("cmdHelp_%1").arg(number));
        b->setAccessibleName(bareCaption(forField) + QStringLiteral("查询"));
        b->setFixedWidth(28);
        return b;
    };
    m_c.clientHelp = help(0, 2);
    m_c.productHelp = help(1, 3);
    m_c.marketHelp = help(2, 4);
    m_c.aeHelp = help(3, 5);
    m_c.buyerHelp = help(4, 6);
    m_c.vendorHelp = help(5, 13);
    connect(m_c.clientHelp, &QPushButton::clicked, this, &OrderHeaderPart::pickClient);
    connect(m_c.productHelp, &QPushButton::clicked, this, &OrderHeaderPart::pickProduct);
    connect(m_c.marketHelp, &QPushButton::clicked, this, &OrderHeaderPart::pickMarket);
    // The sales person and buyer share pickUser(), which tells them apart by the box passed.
    connect(m_c.aeHelp, &QPushButton::clicked, this, [this] { pickUser(m_c.ae); });
    connect(m_c.buyerHelp, &QPushButton::clicked, this, [this] { pickUser(m_c.buyer); });
    connect(m_c.vendorHelp, &QPushButton::clicked, this, &OrderHeaderPart::pickVendor);

    // Rows of the header page.
    auto label = [page](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, page);
        l->setBuddy(buddy);
        return l;
    };
    // captions.at() throws for a box not made through box(), so only those boxes can go through
    // field().
    auto field = [&](int row, int col, QLineEdit* b, QWidget* button = nullptr, const QString& suffix = {}) {
        form->addWidget(label(captions.at(b), b), row, col * 2);
        auto* w = new QWidget(page);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(b, 1);
        if (button) h->addWidget(button);
        if (!suffix.isEmpty()) h->addWidget(new QLabel(suffix, page));
        form->addWidget(w, row, col * 2 + 1);
    };
    // An `extra` control, a tick for the dates, sits left of the control it governs.
    auto other = [&](int row, int col, const QString& caption, QWidget* control, QWidget* extra = nullptr) {
        form->addWidget(label(caption, control), row, col * 2);
        auto* w = new QWidget(page);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        if (extra) h->addWidget(extra);
        h->addWidget(control, 1);
        form->addWidget(w, row, col * 2 + 1);
    };
    const QString percent = QStringLiteral("%");
    field(0, 0, m_c.orderId);
    {
        // The period takes pair column 1 of the first row, with both dates side by side in one
        // cell.
        form->addWidget(label(QStringLiteral("广告周期:*"), m_c.periodStart), 0, 2);
        auto* w = new QWidget(page);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(m_c.periodStart);
        h->addWidget(new QLabel(QStringLiteral("-"), page));
        h->addWidget(m_c.periodEnd);
        form->addWidget(w, 0, 3);
    }
    field(1, 0, m_c.client, m_c.clientHelp);
    field(1, 1, m_c.product, m_c.productHelp);
    field(2, 0, m_c.market, m_c.marketHelp);
    other(2, 1, QStringLiteral("媒体类型:*"), m_c.mediaType);
    other(3, 0, QStringLiteral("订单类别:"), m_c.orderClass);
    other(3, 1, QStringLiteral("销售类型:"), m_c.salesType);
    field(3, 2, m_c.groupId);
    field(4, 0, m_c.ae, m_c.aeHelp);
    field(4, 1, m_c.buyer, m_c.buyerHelp);
    other(5, 0, QStringLiteral("付款截止:"), m_c.paymentDeadline, m_c.paymentDeadlineSet);
    other(5, 1, QStringLiteral("下单截止:"), m_c.bookingDeadline, m_c.bookingDeadlineSet);
    other(6, 0, QStringLiteral("串带截止:"), m_c.materialDeadline, m_c.materialDeadlineSet);
    field(6, 1, m_c.projectCode);
    field(7, 0, m_c.adComm, nullptr, percent);
    field(7, 1, m_c.agencyComm, nullptr, percent);
    // This label fills the third pair's label cell of row 7; the two tax ticks share the control
    // cell next to it.
    form->addWidget(new QLabel(QStringLiteral("税金包含:"), page), 7, 4);
    {
        auto* w = new QWidget(page);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(m_c.taxAd);
        h->addWidget(m_c.taxMedia);
        form->addWidget(w, 7, 5);
    }
    field(8, 0, m_c.tax, nullptr, percent);
    field(8, 1, m_c.spots);
    field(8, 2, m_c.grps);
    field(9, 0, m_c.total);
    field(9, 1, m_c.discount);
    field(9, 2, m_c.contractAmount);
    field(10, 0, m_c.clientCode);
    field(10, 1, m_c.vendor, m_c.vendorHelp);
    field(11, 0, m_c.contractNo);
    other(11, 1, QStringLiteral("合同已签:"), m_c.signedDate, m_c.contractSigned);
    other(12, 0, QStringLiteral("合同递出:"), m_c.sentDate, m_c.contractSent);
    other(12, 1, QStringLiteral("合同收到:"), m_c.receivedDate, m_c.contractReceived);
    field(12, 2, m_c.payRemark);
    form->addWidget(label(QStringLiteral("注意事项:"), m_c.remark), 13, 0);
    form->addWidget(m_c.remark, 13, 1, 1, 5);
    form->addWidget(label(QStringLiteral("订位说明:"), m_c.orderRemark), 14, 0);
    form->addWidget(m_c.orderRemark, 14, 1, 1, 5);
    // These two boxes are created and are in lineEdits() but are given no place in the grid;
    // hiding them keeps them off the page.
    for (QLineEdit* hidden : {m_c.contractRemark, m_c.quoteRemark}) hidden->hide();

    // Handlers.
    auto* behaviour = new k7::ui::FieldBehaviour(this);
    // textEdited fires only for user typing, not for setText, so loads do not mark changes. Every
    // box gets this part's filter (focus-in, F1, Delete); all but the key and computed boxes also
    // get the shared field behaviour.
    for (QLineEdit* b : m_c.lineEdits()) {
        connect(b, &QLineEdit::textEdited, this, [this] { changed(); });
        b->installEventFilter(this);
        // Grey and light-yellow boxes keep their colour.
        if (b != m_c.orderId && b != m_c.groupId && std::find(computed.begin(), computed.end(), b) == computed.end())
            b->installEventFilter(behaviour);
    }
    // textChanged also fires on setPlainText, as in fill(), unlike textEdited for the single-line
    // boxes.
    for (auto* r : {m_c.remark, m_c.orderRemark}) connect(r, &QPlainTextEdit::textChanged, this, [this] { changed(); });
    // Percent boxes are checked when editing finishes; the name is used in the message about
    // exceeding 100%.
    connect(m_c.adComm, &QLineEdit::editingFinished, this, [this] { percentLeft(m_c.adComm, QStringLiteral("广告佣金")); });
    connect(m_c.agencyComm, &QLineEdit::editingFinished, this,
            [this] { percentLeft(m_c.agencyComm, QStringLiteral("媒介佣金")); });
    connect(m_c.tax, &QLineEdit::editingFinished, this, [this] { percentLeft(m_c.tax, QStringLiteral("广告税金")); });
    connect(m_c.discount, &QLineEdit::editingFinished, this, &OrderHeaderPart::discountLeft);
    // activated fires only on a user choice, so setCurrentIndex in fill() or selectMediaType()
    // never reaches mediaTypeChosen().
    connect(m_c.mediaType, QOverload<int>::of(&QComboBox::activated), this, &OrderHeaderPart::mediaTypeChosen);
    connect(m_c.orderClass, QOverload<int>::of(&QComboBox::activated), this, [this] { changed(); });
    connect(m_c.salesType, QOverload<int>::of(&QComboBox::activated), this, [this] { changed(); });
    // dateChanged also fires for setDate, as in init() and fill().
    for (QDateEdit* d : m_c.dates()) connect(d, &QDateEdit::dateChanged, this, [this] { changed(); });
    // Period checks run on editingFinished rather than on every date change, so a half-typed date
    // is not judged.
    connect(m_c.periodStart, &QDateEdit::editingFinished, this, [this] { periodLeft(m_c.periodStart, true); });
    connect(m_c.periodEnd, &QDateEdit::editingFinished, this, [this] { periodLeft(m_c.periodEnd, false); });
}

// Must follow build(). Contract dates start at today and deadlines five days before the period
// start (a start on the 10th gives the 5th), all disabled until their tick is set.
void OrderHeaderPart::init(const QDate& today, const std::vector<MediaTypeChoice>& mediaTypes,
                           const QStringList& salesTypes)
{
    const auto [start, end] = defaultPeriod(today);
    m_c.periodStart->setDate(start);
    m_c.periodEnd->setDate(end);
    for (QDateEdit* d : {m_c.signedDate, m_c.sentDate, m_c.receivedDate}) {
        d->setDate(today);
        d->setEnabled(false);
    }
    for (QDateEdit* d : {m_c.paymentDeadline, m_c.bookingDeadline, m_c.materialDeadline}) {
        d->setDate(start.addDays(-5));
        d->setEnabled(false);
    }
    // The entries follow BookingStatus order: read() stores the current index as a BookingStatus
    // and fill() selects by its value.
    m_c.orderClass->addItems({QStringLiteral("定单"), QStringLiteral("预订单"), QStringLiteral("补点单")});
    m_c.orderClass->setCurrentIndex(0);
    // Both media combos get one entry per choice, keeping them index-aligned.
    for (const MediaTypeChoice& t : mediaTypes) {
        m_c.mediaType->addItem(t.mediaType);
        m_c.systemMediaType->addItem(t.systemType);
    }
    m_c.salesType->addItems(salesTypes);
    // An empty sales type list leaves no selection (index -1).
    m_c.salesType->setCurrentIndex(m_c.salesType->count() > 0 ? 0 : -1);
}

// m_mediaIndex is the index in force; mediaTypeChosen() compares with it and restores it when the
// user refuses a change.
void OrderHeaderPart::selectMediaType(int index)
{
    m_mediaIndex = index;
    m_c.mediaType->setCurrentIndex(index);
    m_c.systemMediaType->setCurrentIndex(index);
}

// -1 when the text is not in the list.
int OrderHeaderPart::mediaTypeIndexOf(const QString& mediaType) const { return m_c.mediaType->findText(mediaType); }

// The boxes that are reformatted on focus-in and checked on leaving.
bool OrderHeaderPart::isMoneyBox(const QLineEdit* box) const
{
    return box == m_c.adComm || box == m_c.agencyComm || box == m_c.tax || box == m_c.discount;
}

// Gives the header's value with its decimals (3 for the percents, 2 for the discount) so a box
// still showing it is accepted even outside the range checked for typed values.
std::optional<k7::StoredNumber> OrderHeaderPart::storedIn(const QLineEdit* box) const
{
    // A typed value that did not read never reached the header: what it
    // holds of a stored order, beyond today's range, is what was loaded.
    if (doc().isNew()) return std::nullopt;
    const OrderHeader& h = doc().header;
    if (box == m_c.adComm) return k7::StoredNumber{h.adCommPercent, 3};
    if (box == m_c.agencyComm) return k7::StoredNumber{h.agencyCommPercent, 3};
    if (box == m_c.tax) return k7::StoredNumber{h.taxPercent, 3};
    if (box == m_c.discount) return k7::StoredNumber{h.discount, 2};
    return std::nullopt;
}

bool OrderHeaderPart::eventFilter(QObject* watched, QEvent* event)
{
    // Only line edits are handled here; any other watched object goes to the base filter.
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return OrderPart::eventFilter(watched, event);
    // On focus-in a readable value is rewritten plain with 2 (discount) or 3 decimals, under
    // Filling so it is no edit; that text is remembered for percentLeft() and discountLeft().
    if (event->type() == QEvent::FocusIn && isMoneyBox(box)) {
        // Typed without group separators; what it held is kept to compare on leaving.
        Filling quiet(m_window);
        // A text that does not read stays for the user to correct.
        const k7::NumberReading value = k7::readNumber(box->text(), k7::NumberRange::amount());
        if (value.ok()) box->setText(value.value.toPlain(box == m_c.discount ? 2 : 3));
        m_remembered[box] = box->text();
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // F1 opens the look-up of client, product, sales person, buyer or vendor when that button
        // is enabled; in every line edit F1 is consumed.
        if (key->key() == Qt::Key_F1) {
            QPushButton* button = box == m_c.client    ? m_c.clientHelp
                                : box == m_c.product ? m_c.productHelp
                                : box == m_c.ae      ? m_c.aeHelp
                                : box == m_c.buyer   ? m_c.buyerHelp
                                : box == m_c.vendor  ? m_c.vendorHelp
                                                     : nullptr;
            if (button && button->isEnabled()) button->click();
            return true;
        }
        // Delete or Backspace empties the sales person, buyer or vendor at once, key and name
        // together; the vendor box is not read-only, so there too one key clears the whole field
        // instead of one character.
        if ((key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) && !readOnly() &&
            (box == m_c.ae || box == m_c.buyer || box == m_c.vendor)) {
            OrderHeader& h = doc().header;
            if (box == m_c.ae) h.ae.clear(), h.aeName.clear();
            if (box == m_c.buyer) h.buyer.clear(), h.buyerName.clear();
            if (box == m_c.vendor) h.vendorId = 0, h.vendorName.clear();
            {
                Filling quiet(m_window);
                box->clear();
            }
            changed();
            return true;
        }
    }
    return OrderPart::eventFilter(watched, event);
}

void OrderHeaderPart::fill()
{
    // All setText and setChecked calls below run while filling() holds, so the connected handlers
    // return early.
    Filling quiet(m_window);
    const OrderHeader& h = doc().header;
    auto set = [](QLineEdit* b, const QString& text, const QVariant& tag = {}) {
        b->setText(text);
        b->setProperty("tag", tag);
    };
    set(m_c.orderId, h.orderId, h.orderStatus);
    set(m_c.groupId, h.groupId);
    set(m_c.client, h.clientName, h.clientId);
    set(m_c.product, h.productName, h.productId);
    set(m_c.market, h.marketName, h.marketId);
    set(m_c.ae, h.aeName, h.ae);
    set(m_c.buyer, h.buyerName, h.buyer);
    set(m_c.contractNo, h.contractNo);
    set(m_c.contractRemark, h.contractRemark);
    set(m_c.adComm, h.adCommPercent.toDisplay(3));
    set(m_c.agencyComm, h.agencyCommPercent.toDisplay(3));
    set(m_c.tax, h.taxPercent.toDisplay(3));
    set(m_c.projectCode, h.projectCode);
    set(m_c.vendor, h.vendorName, h.vendorId);
    // The "tag" property of each box holds the key or status behind the shown name.
    m_c.remark->setPlainText(h.remark);
    m_c.orderRemark->setPlainText(h.orderRemark);
    set(m_c.payRemark, h.payRemark);
    set(m_c.discount, m_clientTotalsHidden ? QString() : h.discount.toDisplay());
    set(m_c.clientCode, h.clientCode);
    // The computed boxes are written by showTotals(), which also honours hidden client totals.
    showTotals();
    // The stored BookingStatus value is used directly as the combo index.
    m_c.orderClass->setCurrentIndex(int(h.bookingStatus));
    // A sales type since taken off the list stays on the order rather than
    // turning into the first entry at the next save.
    if (!h.contractType.isEmpty() && m_c.salesType->findText(h.contractType) < 0) m_c.salesType->addItem(h.contractType);
    m_c.salesType->setCurrentText(h.contractType);
    // An empty stored period date gives an invalid QDate.
    m_c.periodStart->setDate(headerDateOf(h.startDate));
    m_c.periodEnd->setDate(headerDateOf(h.endDate));
    // An optional date overwrites the edit only when one is stored; otherwise the default from
    // init() stays, ready for when the tick is set.
    const std::pair<const QString*, QDateEdit*> optional[6] = {
        {&h.contractDate, m_c.signedDate},          {&h.contractDate1, m_c.sentDate},
        {&h.contractDate2, m_c.receivedDate},       {&h.paymentDeadline, m_c.paymentDeadline},
        {&h.bookingDeadline, m_c.bookingDeadline},  {&h.materialDeadline, m_c.materialDeadline}};
    for (const auto& [date, edit] : optional)
        if (!date->isEmpty()) edit->setDate(headerDateOf(*date));
    // A deadline counts as set exactly when its stored date is not empty.
    m_c.paymentDeadlineSet->setChecked(!h.paymentDeadline.isEmpty());
    m_c.bookingDeadlineSet->setChecked(!h.bookingDeadline.isEmpty());
    m_c.materialDeadlineSet->setChecked(!h.materialDeadline.isEmpty());
    // setChecked emits toggled only when the state changes, so the enabled state of each date is
    // set directly below as well.
    m_c.contractSent->setChecked(h.contractFlag1);
    m_c.contractReceived->setChecked(h.contractFlag2);
    m_c.contractSigned->setChecked(h.contractFlag);
    m_c.signedDate->setEnabled(h.contractFlag);
    m_c.sentDate->setEnabled(h.contractFlag1);
    m_c.receivedDate->setEnabled(h.contractFlag2);
    m_c.paymentDeadline->setEnabled(m_c.paymentDeadlineSet->isChecked());
    m_c.bookingDeadline->setEnabled(m_c.bookingDeadlineSet->isChecked());
    m_c.materialDeadline->setEnabled(m_c.materialDeadlineSet->isChecked());
    // These emit toggled too, but taxToggled() returns at once while filling.
    m_c.taxAd->setChecked(h.taxAd);
    m_c.taxMedia->setChecked(h.taxAgency);
}

// Blank boxes stand for nothing to show: totals hidden from the client, zero ratings, zero spots.
// Spots not yet read show Money::unreadText().
void OrderHeaderPart::showTotals()
{
    Filling quiet(m_window);
    const OrderHeader& h = doc().header;
    m_c.contractAmount->setText(m_clientTotalsHidden ? QString() : h.costNet.toDisplay());
    m_c.total->setText(m_clientTotalsHidden ? QString() : h.cost.toDisplay());
    m_c.grps->setText(h.grps.isZero() ? QString() : decimalText(h.grps));
    m_c.spots->setText(h.spots.isUnread() ? Money::unreadText() : *h.spots == 0 ? QString() : QString::number(*h.spots));
}

// Writes only the order id, leaving the other boxes as they are.
void OrderHeaderPart::showOrderId()
{
    Filling quiet(m_window);
    m_c.orderId->setText(doc().header.orderId);
}

// Only typed or chosen values are read; looked-up keys and names are already in the header, set by
// the pick methods. A percent or discount that does not read keeps the header's value.
void OrderHeaderPart::read()
{
    OrderHeader& h = doc().header;
    h.contractNo = m_c.contractNo->text();
    h.adCommPercent = typedOr(m_c.adComm, percentRange(), storedIn(m_c.adComm), h.adCommPercent);
    h.agencyCommPercent = typedOr(m_c.agencyComm, percentRange(), storedIn(m_c.agencyComm), h.agencyCommPercent);
    h.taxPercent = typedOr(m_c.tax, percentRange(), storedIn(m_c.tax), h.taxPercent);
    h.projectCode = m_c.projectCode->text();
    h.remark = m_c.remark->toPlainText();
    h.orderRemark = m_c.orderRemark->toPlainText();
    h.payRemark = m_c.payRemark->text();
    // A hidden discount box is empty: the discount stays as loaded.
    if (!m_clientTotalsHidden)
        h.discount = typedOr(m_c.discount, k7::NumberRange::amount(), storedIn(m_c.discount), h.discount);
    h.clientCode = m_c.clientCode->text();
    // An empty order class combo (index -1) is read as the first status.
    h.bookingStatus = BookingStatus(std::max(0, m_c.orderClass->currentIndex()));
    h.contractType = m_c.salesType->currentText();
    h.startDate = headerDateText(m_c.periodStart->date());
    h.endDate = headerDateText(m_c.periodEnd->date());
    h.contractFlag = m_c.contractSigned->isChecked();
    h.contractFlag1 = m_c.contractSent->isChecked();
    h.contractFlag2 = m_c.contractReceived->isChecked();
    // An unticked flag or date box means no date.
    const auto dateIf = [](bool on, const QDateEdit* d) { return on ? headerDateText(d->date()) : QString(); };
    // A date is stored only when its flag or tick is on; with the tick off it becomes empty even
    // though the edit still shows a date.
    h.contractDate = dateIf(h.contractFlag, m_c.signedDate);
    h.contractDate1 = dateIf(h.contractFlag1, m_c.sentDate);
    h.contractDate2 = dateIf(h.contractFlag2, m_c.receivedDate);
    h.paymentDeadline = dateIf(m_c.paymentDeadlineSet->isChecked(), m_c.paymentDeadline);
    h.bookingDeadline = dateIf(m_c.bookingDeadlineSet->isChecked(), m_c.bookingDeadline);
    h.materialDeadline = dateIf(m_c.materialDeadlineSet->isChecked(), m_c.materialDeadline);
    h.taxAd = m_c.taxAd->isChecked();
    h.taxAgency = m_c.taxMedia->isChecked();
}

// Turns every input on the page off or read-only; nothing here turns them back on.
void OrderHeaderPart::lock()
{
    for (QPushButton* b : m_c.helpButtons()) b->setEnabled(false);
    for (QCheckBox* c : {m_c.contractSent, m_c.contractReceived, m_c.contractSigned, m_c.paymentDeadlineSet,
                         m_c.bookingDeadlineSet, m_c.materialDeadlineSet, m_c.taxAd, m_c.taxMedia})
        c->setEnabled(false);
    for (QDateEdit* d : m_c.dates()) d->setEnabled(false);
    for (QLineEdit* b : m_c.lineEdits()) b->setReadOnly(true);
    m_c.remark->setReadOnly(true);
    m_c.orderRemark->setReadOnly(true);
    for (QComboBox* c : {m_c.mediaType, m_c.orderClass, m_c.salesType, m_c.systemMediaType}) c->setEnabled(false);
}

// From here on fill(), showTotals(), read() and discountLeft() leave the contract amount, discount
// and total boxes blank and keep the loaded discount.
void OrderHeaderPart::hideClientTotals()
{
    m_clientTotalsHidden = true;
    // Hidden boxes still speak to screen readers: they hold nothing.
    Filling quiet(m_window);
    for (QLineEdit* b : {m_c.contractAmount, m_c.discount, m_c.total}) {
        k7::ui::hideField(b);
        b->clear();
    }
}

// Checks the four number boxes in order and stops at the first that does not read: the header page
// is shown, the reason given and focus put in that box, with false returned.
bool OrderHeaderPart::checkNumbers()
{
    const std::pair<QLineEdit*, k7::NumberRange> boxes[] = {{m_c.adComm, percentRange()},
                                                            {m_c.agencyComm, percentRange()},
                                                            {m_c.tax, percentRange()},
                                                            {m_c.discount, k7::NumberRange::amount()}};
    // A box still showing the stored order's value is not the user's to mend.
    for (const auto& [box, range] : boxes)
        if (const k7::Result<Money> typed = ui::typedOrStoredNumberOf(box, range, storedIn(box)); !typed) {
            m_window.showHeaderPage();
            ui::information(&m_window, title(), typed.error().text);
            box->setFocus();
            return false;
        }
    return true;
}

// Unknown field names fall back to the media type combo.
QWidget* OrderHeaderPart::controlFor(const QString& field) const
{
    if (field == "client") return m_c.client;
    if (field == "product") return m_c.product;
    if (field == "market") return m_c.market;
    // A value a total is made of, named by its column.
    if (field == "Ad_Comm") return m_c.adComm;
    if (field == "Agency_Comm") return m_c.agencyComm;
    if (field == "Tax") return m_c.tax;
    if (field == "Discount") return m_c.discount;
    return m_c.mediaType;
}

// Reads the header first so the recomputation sees the new tax ticks.
void OrderHeaderPart::taxToggled()
{
    if (filling()) return;
    changed();
    read();
    m_window.recomputeTotals();
}

// --- look-ups

void OrderHeaderPart::pickClient()
{
    // Column 0 of the picked row is the client key and column 2 its name.
    auto a = m_window.pick(QStringLiteral("客户信息查询"),
                           k7::core::LookupListSQL(m_window.store().user(), QStringLiteral("Client"), QString(), 1), false);
    if (!a || a->isEmpty()) return;
    const qint64 id = a->first().value(0).toLongLong();
    OrderHeader& h = doc().header;
    // Only when versions exist and a different client replaces a set one is the user asked;
    // refusing leaves everything as it was.
    if (!doc().versions.empty() && h.clientId != 0 && id != h.clientId) {
        if (ui::question(&m_window, title(), QStringLiteral("更改客户将清空产品及广告版本相关信息,是否继续?")) !=
            ui::Answer::Yes)
            return;
        m_window.dropVersions();
    }
    {
        Filling quiet(m_window);
        // A new pick always clears the product, even when the same client is picked again.
        h.clientId = id;
        h.clientName = a->first().value(2);
        m_c.client->setText(h.clientName);
        h.productId = 0;
        h.productName.clear();
        m_c.product->clear();
    }
    changed();
    Filling quiet(m_window);
    m_c.client->setFocus();
}

void OrderHeaderPart::pickProduct()
{
    OrderHeader& h = doc().header;
    // With a client set, the product list is narrowed by its key; otherwise the filter is empty.
    auto a = m_window.pick(QStringLiteral("产品信息查询"),
                           k7::core::LookupListSQL(m_window.store().user(), QStringLiteral("Product"),
                                                   h.clientId ? QString::number(h.clientId) : QString(), 1),
                           false);
    if (!a || a->isEmpty()) return;
    const qint64 id = a->first().value(0).toLongLong();
    // Unlike the client, any different product asks when versions exist, even when no product was
    // set before.
    if (!doc().versions.empty() && id != h.productId) {
        if (ui::question(&m_window, title(), QStringLiteral("更改客户将清空广告版本相关信息,是否继续?")) != ui::Answer::Yes)
            return;
        m_window.dropVersions();
    }
    h.productId = id;
    h.productName = a->first().value(2);
    {
        Filling quiet(m_window);
        m_c.product->setText(h.productName);
    }
    changed();
}

void OrderHeaderPart::pickMarket()
{
    // Here the name is in column 1 and the key is text, not a number.
    auto a = m_window.pick(QStringLiteral("市场信息查询"),
                           k7::core::LookupListSQL(m_window.store().user(), QStringLiteral("Market"), QString(), 0), false);
    if (!a || a->isEmpty()) return;
    OrderHeader& h = doc().header;
    const QString id = a->first().value(0);
    // Agreeing zeroes cost, discount, net amount, ratings and spots and shows that before the
    // lines and their spots are dropped; with no lines the market simply changes.
    if (!doc().lines.empty() && id != h.marketId) {
        if (ui::question(&m_window, title(), QStringLiteral("更改市场将清空广告排期信息,是否继续?")) != ui::Answer::Yes)
            return;
        // The lines and their spots go, and with them every total.
        h.cost = h.discount = h.costNet = h.grps = Money();
        h.spots = 0;
        {
            Filling quiet(m_window);
            m_c.discount->clear();
        }
        showTotals();
        m_window.dropLines();
    }
    h.marketId = id;
    h.marketName = a->first().value(1);
    {
        Filling quiet(m_window);
        m_c.market->setText(h.marketName);
    }
    // Deadlines are fetched again for the new market and the current media type; when none come
    // back, the previous ones stay.
    if (auto d = m_window.store().mediaDeadlines(h.marketId, h.mediaType); d) doc().mediaDeadlines = *d;
    changed();
}

// Picking the same user again changes nothing and marks no change.
void OrderHeaderPart::pickUser(QLineEdit* box)
{
    auto a = m_window.pick(QStringLiteral("用户信息查询"), k7::core::PickQuery(QStringLiteral("OrderUser"), m_window.store().user()), false);
    if (!a || a->isEmpty()) return;
    const bool ae = box == m_c.ae;
    QString& key = ae ? doc().header.ae : doc().header.buyer;
    QString& name = ae ? doc().header.aeName : doc().header.buyerName;
    if (a->first().value(0) == key) return;
    key = a->first().value(0);
    name = a->first().value(1);
    {
        Filling quiet(m_window);
        box->setText(name);
    }
    changed();
}

// Same pattern: column 0 key, column 1 name, no change when the same vendor is picked.
void OrderHeaderPart::pickVendor()
{
    auto a = m_window.pick(QStringLiteral("供应商信息查询"),
                           k7::core::LookupListSQL(m_window.store().user(), QStringLiteral("Vendor"), QString(), 1), false);
    if (!a || a->isEmpty()) return;
    const qint64 id = a->first().value(0).toLongLong();
    OrderHeader& h = doc().header;
    if (id == h.vendorId) return;
    h.vendorId = id;
    h.vendorName = a->first().value(1);
    {
        Filling quiet(m_window);
        m_c.vendor->setText(h.vendorName);
    }
    changed();
}

// Re-choosing the media type in force does nothing. With lines or versions the user must agree, or
// the combo returns to the index in force; agreeing drops both before the new type is applied.
void OrderHeaderPart::mediaTypeChosen(int index)
{
    if (filling() || index == m_mediaIndex) return;
    if (!doc().lines.empty() || !doc().versions.empty()) {
        if (ui::question(&m_window, title(), QStringLiteral("更改媒体类型将清空广告版本及排期信息,是否继续?")) !=
            ui::Answer::Yes) {
            Filling quiet(m_window);
            m_c.mediaType->setCurrentIndex(m_mediaIndex);
            return;
        }
        m_window.dropVersionsAndLines();
    }
    m_window.applyMediaType(index);
    // Deadlines depend on market and media type, so they are fetched again here as in
    // pickMarket().
    if (auto d = m_window.store().mediaDeadlines(doc().header.marketId, doc().header.mediaType); d)
        doc().mediaDeadlines = *d;
    changed();
    emit m_window.mediaTypeChanged();
    emit m_window.linesReloaded();
}

// --- boxes left

void OrderHeaderPart::percentLeft(QLineEdit* box, const QString& name)
{
    // Focus-in may have rewritten the text under Filling; any change from here on comes from the
    // user.
    if (filling()) return;
    // Still the stored order's percent: nothing changed, whatever today's range.
    if (const auto stored = storedIn(box); stored && stored->shownAs(box->text())) return;
    // A box that never got focus has no remembered text: value() then gives a null string, which
    // never counts as unchanged.
    const QString remembered = m_remembered.value(box);
    const k7::Result<Money> reading = ui::typedNumberOf(box, percentRange());
    const Money typed = reading ? *reading : Money();
    // An unchanged value returns without a recomputation.
    if (reading && typed == heldBefore(remembered) && !remembered.isNull()) return;
    // 100 or more is refused (99.999 passes, 100 does not), as is text that does not read; the box
    // gets back its remembered text, empty when none.
    if (!reading || typed >= Money::fromInt(100)) {
        ui::information(&m_window, title(), reading ? name + QStringLiteral("比例不能大于100%!") : reading.error().text);
        m_window.showHeaderPage();
        Filling quiet(m_window);
        box->setText(remembered);
        box->setFocus();
        return;
    }
    {
        Filling quiet(m_window);
        // Zero is shown blank, any other value with 3 decimals, and that text becomes the new
        // remembered one.
        box->setText(typed.isZero() ? QString() : typed.toDisplay(3));
        m_remembered[box] = box->text();
    }
    // The header must hold the new percent before the totals are recomputed.
    read();
    m_window.recomputeTotals();
}

// Nothing to check while the discount box is hidden. Text that does not read is replaced by the
// header's discount; an unchanged value is only shown grouped again.
void OrderHeaderPart::discountLeft()
{
    if (filling() || m_clientTotalsHidden) return;
    // Still the stored order's discount: shown grouped again, whatever today's range.
    if (const auto stored = storedIn(m_c.discount); stored && stored->shownAs(m_c.discount->text())) {
        Filling quiet(m_window);
        m_c.discount->setText(stored->value.toDisplay());
        return;
    }
    const QString remembered = m_remembered.value(m_c.discount);
    const k7::Result<Money> typed = ui::typedNumberOf(m_c.discount, k7::NumberRange::amount());
    if (!typed) {
        ui::information(&m_window, title(), typed.error().text);
        m_window.showHeaderPage();
        Filling quiet(m_window);
        m_c.discount->setText(doc().header.discount.toDisplay());
        m_c.discount->setFocus();
        return;
    }
    if (!remembered.isNull() && *typed == heldBefore(remembered)) {
        Filling quiet(m_window);
        m_c.discount->setText(typed->toDisplay());
        return;
    }
    // A changed discount alters only the net amount, computed here from cost and discount without
    // the totals hook.
    read();
    OrderHeader& h = doc().header;
    h.costNet = contractAmount(h.cost, h.discount);
    Filling quiet(m_window);
    m_c.discount->setText(h.discount.toDisplay());
    showTotals();
}

// `kept` is the last date accepted for this edit; the first time it is invalid and the header's
// date stands in for it.
void OrderHeaderPart::periodLeft(QDateEdit* edited, bool start)
{
    if (filling()) return;
    OrderDocument& d = doc();
    QDate& kept = start ? m_startKept : m_endKept;
    if (m_c.periodStart->date() > m_c.periodEnd->date()) {
        ui::information(&m_window, title(),
                        start ? QStringLiteral("开始日期不能大于结束日期!") : QStringLiteral("结束日期不能小于开始日期!"));
        Filling quiet(m_window);
        edited->setDate(kept.isValid() ? kept : headerDateOf(start ? d.header.startDate : d.header.endDate));
        return;
    }
    // Counts that fall out of the period by this change go only when the user agrees.
    const QDate from = m_c.periodStart->date(), to = m_c.periodEnd->date();
    const QDate oldFrom = headerDateOf(d.header.startDate), oldTo = headerDateOf(d.header.endDate);
    // A spot date is dropped when it leaves the new period but lay inside the old one: old days 1
    // to 31, new days 1 to 20, a spot on day 25 goes, while one outside the old period stays.
    auto dropped = [&](const QString& date) {
        const QDate day = headerDateOf(date);
        return (day < from || day > to) && day >= oldFrom && day <= oldTo;
    };
    bool drops = false;
    // Only counts above zero bring up the question, yet the erasure below takes every entry that
    // falls out, zero counts included.
    for (const OrderLine& l : d.lines)
        for (const auto& [date, n] : l.spots) drops = drops || (n > 0 && dropped(date));
    if (drops) {
        if (ui::question(&m_window, title(), QStringLiteral("广告周期外已输入的档次将被删除,是否继续?")) !=
            ui::Answer::Yes) {
            Filling quiet(m_window);
            // Refusing returns the edit to the header's date, not to `kept`.
            edited->setDate(start ? oldFrom : oldTo);
            return;
        }
        for (OrderLine& l : d.lines)
            for (auto it = l.spots.begin(); it != l.spots.end();) it = dropped(it->first) ? l.spots.erase(it) : std::next(it);
        m_window.markSpotsChanged();
    }
    // The accepted date is kept and read into the header; totals are recomputed only when spots
    // were removed, while periodChanged is emitted either way.
    kept = edited->date();
    read();
    if (drops) m_window.recomputeTotals();
    emit m_window.periodChanged();
}

} // namespace orders
