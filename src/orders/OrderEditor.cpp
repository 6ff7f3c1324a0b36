/*
 * Shows one order in a two-tab window: 常规 holds the header, versions and payment plan parts, and
 * 广告排期 holds the line grid and spot pane. Every part works on the one OrderDocument m_doc through
 * the store m_store. Construction loads the lookup lists, lays the grid out by media type and
 * loads the order when an id is given. It then makes the window read-only for the open request,
 * for a locked or inactive order, or for a user without the Change right. Saving goes through
 * writeDocument, which validates, saves, applies the store's result back to m_doc and refreshes
 * the parts. Static hooks for the schedule, the totals and the picker let other code plug in.
 */
#include "orders/OrderEditor.h"
#include "orders/OrderHeaderPart.h"
#include "orders/OrderLinesPart.h"
#include "orders/OrderPaymentsPart.h"
#include "orders/OrderSpotPart.h"
#include "orders/OrderVersionsPart.h"

#include "core/Hooks.h"
#include "core/PurchaseHooks.h"
#include "core/PurchaseReports.h"
#include "core/StoreCalls.h"
#include "core/WindowRegisters.h"
#include "output/OutputDialogs.h"
#include "orders/data/OrderFields.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "rates/PricedLineGrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orders {

using k7::SqlFragment;
namespace ui = k7::ui;

std::function<void(OrderEditor&)>& OrderEditor::scheduleHook()
{
    // The function-local static exists before any use. It starts empty, so callers test it before
    // calling.
    static std::function<void(OrderEditor&)> hook;
    return hook;
}

std::function<void(OrderDocument&)>& OrderEditor::totalsHook()
{
    // recomputeTotals passes m_doc to this hook. While the hook is set, the totals are also shown
    // on every recompute.
    static std::function<void(OrderDocument&)> hook;
    return hook;
}

OrderEditor::Picker& OrderEditor::picker()
{
    // The default picker passes `multiple` as mode 1 or 0 with an empty third argument. Assigning
    // through the returned reference replaces it for every editor.
    static Picker p = [](const QString& caption, const SqlFragment& query, bool multiple, QWidget* parent) {
        return k7::dialogs::ShowAutoComplete(caption, query, QString(), multiple ? 1 : 0, parent);
    };
    return p;
}

OrderEditor::OrderEditor(const OrderOpen& open, QWidget* parent)
    : k7::core::DocumentWindow(k7::core::documents::kOrder, parent),
      m_db(k7::Session::current().db()),
      m_store(m_db, k7::UserContext::fromSession(k7::Session::current())),
      m_open(open)
{
    setObjectName(QStringLiteral("frmOrder"));
    setAttribute(Qt::WA_DeleteOnClose);
    const k7::Session& s = k7::Session::current();
    // The payment, booking and daypart step numbers from the session go to both validateOrder and
    // save.
    m_flow = {s.intFlowPayment, s.intFlowBooking, s.intFlowDaypart};
    m_edit.changeClient = s.blnCostChangeClient;
    m_edit.changeVendor = s.blnCostChangeVendor;
    m_edit.flowDaypart = s.intFlowDaypart;

    auto* outer = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabMain"));
    // The header page scrolls: with a tall font or a small work area the
    // window would otherwise grow past it and hide 保存 and 关闭.
    auto* generalScroll = new QScrollArea;
    generalScroll->setObjectName(QStringLiteral("scrGeneral"));
    generalScroll->setAccessibleName(QStringLiteral("常规"));
    generalScroll->setFrameShape(QFrame::NoFrame);
    generalScroll->setWidgetResizable(true);
    auto* general = new QWidget;
    generalScroll->setWidget(general);
    auto* schedule = new QWidget;
    m_tabs->addTab(generalScroll, QStringLiteral("常规"));
    m_tabs->addTab(schedule, QStringLiteral("广告排期"));
    outer->addWidget(m_tabs, 1);
    // The parts exist before buildGeneralPage and m_lines->build lay out their widgets. m_spots is
    // built last because it sits in the splitter that m_lines->build creates.
    m_header = new OrderHeaderPart(*this);
    m_versions = new OrderVersionsPart(*this);
    m_payments = new OrderPaymentsPart(*this);
    m_lines = new OrderLinesPart(*this);
    buildGeneralPage(general);
    m_lines->build(schedule);
    m_spots = new OrderSpotPart(*this, m_lines->splitter());
    // The totals and the plan's amounts add up the client prices: without
    // those the user sees neither.
    if (!s.blnCostShowClient) {
        m_header->hideClientTotals();
        m_payments->hideAmounts();
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("保存"), this);
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    m_cancel = new QPushButton(QStringLiteral("关闭"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    outer->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] { save(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeChild(); });
    resize(1000, 680);

    {
        // After this block, clearChanged resets any change flags that initialisation and loading
        // left, so a freshly opened order counts as unchanged.
        Loading quiet(*this);
        initOrderForm();
        if (!open.orderId.isEmpty()) m_loaded = loadOrder(open.orderId);
    }
    clearChanged();
    // A new order gets an empty key until its first save.
    setDocumentKey(m_doc.isNew() ? QString() : m_doc.header.orderId, m_open.mode);
    // Read-only when the open request asks for it, or for a stored order that is locked or
    // inactive. A new order is never read-only by its own state.
    setDocumentReadOnly(m_open.readOnly || (!m_doc.isNew() && (m_doc.header.locked || !m_doc.header.isActive)));
    m_edit.readOnly = isDocumentReadOnly();
    if (isDocumentReadOnly()) lockOrderForm();
    // The toolbar mask is chosen by state: one for read-only, one for a new order and one for a
    // stored order.
    initToolbarForProgram(QStringLiteral("Order"),
                          isDocumentReadOnly() ? QStringLiteral("000000000010")
                                     : (m_doc.isNew() ? QStringLiteral("000100000000") : QStringLiteral("000100000010")));
    // Without the Change right nothing can be saved, so nothing may be typed either.
    if (!isDocumentReadOnly() && rights().left(1) != QLatin1String("1")) {
        setDocumentReadOnly(true);
        m_edit.readOnly = true;
        lockOrderForm();
    }
    setCaption();
    // The schedule hook runs last, once read-only state, toolbar and caption are final.
    if (scheduleHook()) scheduleHook()(*this);
}

OrderEditor::~OrderEditor() = default;

// The header left, the versions and the payment plan right.
void OrderEditor::buildGeneralPage(QWidget* page)
{
    auto* pageLayout = new QGridLayout(page);
    auto* form = new QGridLayout;
    pageLayout->addLayout(form, 0, 0);
    m_header->build(page, form);

    auto* right = new QVBoxLayout;
    pageLayout->addLayout(right, 0, 1);
    // The 3:2 stretch gives the header three fifths of the page's spare width.
    pageLayout->setColumnStretch(0, 3);
    pageLayout->setColumnStretch(1, 2);
    right->addWidget(m_versions->build(page), 1);
    right->addWidget(m_payments->build(page), 1);
}

k7::rates::PricedLineGrid* OrderEditor::lineGrid() const { return m_lines->grid(); }

void OrderEditor::setSpotPane(QWidget* pane) { m_spots->setPane(pane); }

QWidget* OrderEditor::spotPane() const { return m_spots->pane(); }

void OrderEditor::initOrderForm()
{
    const k7::Session& s = k7::Session::current();
    // The session's yyyyMMdd date wins. An empty or invalid value falls back to the system date.
    const QDate stated = QDate::fromString(s.strToday, QStringLiteral("yyyyMMdd"));
    const QDate today = stated.isValid() ? stated : QDate::currentDate();
    // A failed lookup leaves the list empty, and the window still opens.
    if (auto types = m_store.mediaTypes(); types) m_mediaTypes = *types;
    QStringList salesTypes;
    if (auto sales = m_store.lookupValues("t_Contract_Type", "Contract_Type"); sales) salesTypes = *sales;
    m_header->init(today, m_mediaTypes, salesTypes);

    m_lines->setLayout(orderLineLayout());
    for (const auto& [table, column] : std::vector<std::pair<QString, QString>>{
             {"t_Project", "Project"}, {"t_Project_Detail", "Project_Detail"}, {"t_Spot_Type", "Spot_Type"},
             {"t_Program_Type", "Program_Type"}})
        if (auto values = m_store.lookupValues(table, column); values) m_lines->grid()->setChoices(column, *values);
    m_lines->grid()->setLineCount(0);
    // A stored order lays the grid out for its own media type as it loads.
    if (!m_mediaTypes.empty() && m_open.orderId.isEmpty()) applyMediaType(0);
    m_header->read();
}

void OrderEditor::applyMediaType(int index)
{
    // An index outside the list, such as -1 for an unknown media type, changes nothing.
    if (index < 0 || index >= int(m_mediaTypes.size())) return;
    m_header->selectMediaType(index);
    const MediaTypeChoice& t = m_mediaTypes[size_t(index)];
    m_doc.header.mediaType = t.mediaType;
    m_doc.header.mediaTypeSys = t.systemType;
    m_doc.daySpots = t.daySpots;
    std::vector<k7::media::ColumnSetting> settings;
    // The system type's column settings shape the grid. A field whose setting is not mayBeEmpty
    // and that is in the layout becomes required for validateOrder.
    k7::media::readColumnSettings(m_db, t.systemType, k7::media::ResourceGrid::OrderLines, settings);
    k7::rates::LineLayout layout = orderLineLayout(t.daySpots);
    k7::rates::applySettings(layout, settings, false);
    m_lines->setLayout(layout);
    // Cleared first so a previous media type's required fields do not linger.
    m_required.clear();
    for (const auto& setting : settings)
        if (!setting.mayBeEmpty && layout.find(setting.fieldId)) m_required.push_back({setting.fieldId, setting.caption});
    m_spots->showFor(t.daySpots);
    m_lines->rebuildVersionList();
}

bool OrderEditor::loadOrder(const QString& orderId)
{
    auto loaded = m_store.load(orderId);
    if (!loaded) {
        ui::information(this, windowTitle(), loaded.error().text);
        return false;
    }
    m_doc = std::move(loaded.value());
    // The stored media type is upper-cased to find its entry. With no match the grid keeps the
    // layout built in initOrderForm.
    const int index = m_header->mediaTypeIndexOf(m_doc.header.mediaType.toUpper());
    if (index >= 0) {
        // applyMediaType sets daySpots from the media type, so the stored order's own value is
        // kept aside and restored.
        const bool daySpots = m_doc.daySpots;
        applyMediaType(index);
        m_doc.daySpots = daySpots;
    }
    m_header->fill();
    m_versions->fill();
    m_payments->fill();
    m_lines->fill();
    return true;
}

OrderChanges OrderEditor::changes() const
{
    OrderChanges c;
    c.modified = isChanged();
    c.lines = isChanged(parts::kLines);
    c.spots = isChanged(parts::kSpots);
    c.payments = isChanged(parts::kPayments);
    c.versions = isChanged(parts::kVersions);
    return c;
}

void OrderEditor::markLinesChanged() { markChanged(parts::kLines); }

void OrderEditor::markSpotsChanged() { m_spots->edited(); }

OrderDocument& OrderEditor::document()
{
    // The header controls are read into the document first, so callers get what is on screen along
    // with the current change flags.
    m_header->read();
    m_doc.changes = changes();
    return m_doc;
}

void OrderEditor::rereadBeforeSave() { m_header->read(); }

void OrderEditor::showTotals() { m_header->showTotals(); }

void OrderEditor::recomputeTotals(bool showAlways)
{
    if (totalsHook()) totalsHook()(m_doc);
    // With a hook set the totals are always shown; without one, only when showAlways asks.
    if (totalsHook() || showAlways) showTotals();
}

void OrderEditor::reloadLines()
{
    m_lines->fill();
    emit linesReloaded();
}

void OrderEditor::dropVersions()
{
    m_doc.versions.clear();
    // Lines that referred to a dropped version are cleared as well before both parts refill.
    clearVersionInLines(m_doc, {});
    m_versions->fill();
    m_lines->fill();
    markChanged(parts::kVersions);
}

void OrderEditor::dropLines()
{
    m_doc.lines.clear();
    m_lines->fill();
    markChanged(parts::kLines);
    // Dropping lines also drops their spots, so both parts count as changed.
    markChanged(parts::kSpots);
    emit linesReloaded();
}

void OrderEditor::dropVersionsAndLines()
{
    m_doc.versions.clear();
    m_doc.lines.clear();
    m_versions->fill();
    m_lines->fill();
    // Unlike dropLines, no linesReloaded is emitted here.
    for (const QString& part : {parts::kLines, parts::kSpots, parts::kVersions}) markChanged(part);
}

void OrderEditor::showHeaderPage() { m_tabs->setCurrentIndex(0); }

void OrderEditor::lockOrderForm()
{
    m_ok->setEnabled(false);
    m_header->lock();
    m_versions->lock();
    m_payments->lock();
    m_lines->lock();
}

void OrderEditor::setCaption()
{
    // The prefix depends on whether this is a client order or a schedule; a new order shows 新增
    // instead of an id.
    const QString prefix = m_doc.header.isClientOrder() ? QStringLiteral("客户订单-[") : QStringLiteral("广告排期-[");
    setWindowTitle(prefix + (m_doc.isNew() ? QStringLiteral("新增") : m_doc.header.orderId) + QStringLiteral("]"));
}

std::optional<k7::dialogs::PickAnswer> OrderEditor::pick(const QString& caption, const SqlFragment& query, bool multiple)
{
    return picker()(caption, query, multiple, this);
}

void OrderEditor::showIssue(const ValidationIssue& issue)
{
    using Place = ValidationIssue::Place;
    // Line issues switch to the schedule tab (index 1); all others switch to the 常规 tab.
    m_tabs->setCurrentIndex(issue.place == Place::Lines ? 1 : 0);
    if (issue.critical) ui::critical(this, windowTitle(), issue.message);
    else ui::information(this, windowTitle(), issue.message);
    switch (issue.place) {
    case Place::Header:
        // Focus goes to the header control only while it is enabled.
        if (QWidget* w = m_header->controlFor(issue.field); w->isEnabled()) w->setFocus();
        break;
    case Place::Versions:
        m_versions->focusRow(issue.row);
        break;
    case Place::Payments:
        m_payments->focusCell(issue.row, issue.field);
        break;
    case Place::Lines:
        m_lines->focusCell(issue.row, issue.field);
        break;
    }
}

bool OrderEditor::isWritable() const
{
    // Writable needs both an editable window and the toolbar's Save command.
    return !isDocumentReadOnly() && allows(k7::core::ToolbarCommand::Save);
}

bool OrderEditor::writeDocument()
{
    // A number check that fails stops here, before validation.
    if (!m_header->checkNumbers()) return false;
    // What the stored order holds unchanged is not the user's to mend.
    const IssueCheck checked = validateOrder(m_doc, m_flow, m_required, &m_store.db());
    // An error here is a failure to read during validation; a found issue comes back as the
    // optional value checked below.
    if (!checked) {
        k7::core::ReportWriteError(this, windowTitle(), checked.error());
        return false;
    }
    if (const auto& issue = *checked) {
        showIssue(*issue);
        return false;
    }
    // Taken before the result is applied, since applying it can give the order its id.
    const bool wasNew = m_doc.isNew();
    m_doc.changes = changes();
    auto result = m_store.save(m_doc, m_flow);
    if (!result) {
        k7::core::ReportWriteError(this, windowTitle(), result.error());
        return false;
    }
    // The store's result is written back into m_doc first. Purchase generation and purchase totals
    // are reported only when the save produced them.
    result->apply(m_doc);
    ui::information(this, windowTitle(), QStringLiteral("数据保存成功!"));
    if (result->purchases) k7::core::ReportPurchaseGeneration(this, *result->purchases, 1);
    if (result->purchaseTotals) k7::core::ReportPurchaseTotals(this, *result->purchaseTotals);
    m_header->showOrderId();
    m_payments->fill();
    m_lines->refreshRows();
    // After a first save the window switches to the stored order's key, caption and toolbar mask.
    if (wasNew) {
        setCaption();
        setDocumentKey(m_doc.header.orderId, documentMode());
        setToolbarMask(QStringLiteral("000100000010"));
    }
    emit saved(m_doc.header.orderId);
    return true;
}

void OrderEditor::documentCommand(k7::core::ToolbarKey key)
{
    using K = k7::core::ToolbarKey;
    // The log opens under "Order" or "Plan" by the order's kind. Print is refused while changes
    // are unsaved and needs a stored order id.
    if (key == K::Log && k7::core::hooks().showLog)
        k7::core::hooks().showLog(this, m_doc.header.isClientOrder() ? QStringLiteral("Order") : QStringLiteral("Plan"),
                                  m_doc.header.orderId);
    else if (key == K::Print && isChanged()) ui::information(this, windowTitle(), QStringLiteral("请先保存修改!"));
    else if (key == K::Print && !m_doc.header.orderId.isEmpty())
        k7::output::ShowOrderOutputDialog(this, {m_doc.header.orderId});
}

} // namespace orders
