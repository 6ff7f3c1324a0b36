/*
 * Shows and edits the order's payment plan in a grid inside a captioned box with add and remove
 * buttons. build sets the columns, the edit guard and the signal links. fill writes every payment
 * into the grid under a loading scope, so the change signals it raises are not taken as edits.
 * cellChanged and the button handlers write back into the document's payments by row index, and
 * then call changed(). Grid row r stands for payment r, so every change that adds or removes a
 * payment ends with a full fill().
 */
#include "orders/OrderPaymentsPart.h"
#include "core/PickCatalogue.h"
#include "orders/OrderEditor.h"

#include "orders/data/OrderFields.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace orders {

using k7::Money;
namespace grid = k7::grid;
namespace ui = k7::ui;
using Filling = k7::core::DocumentWindow::Loading;

OrderPaymentsPart::OrderPaymentsPart(OrderEditor& window) : OrderPart(window, parts::kPayments) {}

QGroupBox* OrderPaymentsPart::build(QWidget* page)
{
    QGroupBox* box = nullptr;
    m_grid = addOrderGridBox(page, QStringLiteral("付款信息"), QStringLiteral("fraPayment"), QStringLiteral("vsgPayment"), box);
    m_grid->setColumns({
        {.key = "", .headers = {""}, .width = grid::twips(300)},
        {.key = "ID", .headers = {""}, .width = grid::twips(900), .hidden = true},
        {.key = "Deadline", .headers = {"付款日期"}, .width = grid::twips(1215), .type = k7::grid::DataType::Date,
         .format = "####-##-##", .editor = grid::Editor::Date},
        {.key = "Payment1", .headers = {"付款项目"}, .width = grid::twips(1905), .editor = grid::Editor::Button},
        {.key = "Payment2", .headers = {"付款明细"}, .width = grid::twips(1800), .hidden = true},
        {.key = "Cost", .headers = {"付款金额"}, .width = grid::twips(1425), .type = k7::grid::DataType::Number,
         .format = "#,###.##", .alignment = Qt::AlignRight | Qt::AlignVCenter},
        {.key = "Audit_Flag", .headers = {"审核"}, .width = grid::twips(540), .type = k7::grid::DataType::Boolean,
         .alignment = Qt::AlignCenter, .editable = false},
        {.key = "Remark", .headers = {"备注"}, .width = grid::twips(2205)},
    });
    // What the plan's columns hold: amounts read whole, texts to their widths.
    for (const auto& c : orderPaymentTable().columns())
        if (const int at = m_grid->columnByKey(c.name); at >= 0)
            m_grid->changeColumn(at, [&c](grid::Column& col) {
                // Only plan columns that the grid also has are touched; a key that columnByKey
                // cannot find (below 0) is skipped.
                if (c.type.kind == k7::ColumnKind::Amount) col.typed = c.type.range;
                else col.maxLength = c.type.typingWidth();
            });
    m_grid->setEditable(true);
    // A cell is open only in a writable window, on a row that maps to a payment, and when that
    // payment is not audited. For example, with two payments, row 2 is refused, and so is row 0
    // once it is audited.
    m_grid->setEditGuard([this](int row, int) {
        const OrderDocument& d = doc();
        return !readOnly() && row >= 0 && row < int(d.payments.size()) && !d.payments[size_t(row)].audited;
    });
    connect(m_grid, &grid::Grid::cellChanged, this, &OrderPaymentsPart::cellChanged);
    connect(m_grid, &grid::Grid::cellButtonClicked, this, &OrderPaymentsPart::itemButton);
    auto* layout = static_cast<QVBoxLayout*>(box->layout());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_add = new QPushButton(QStringLiteral("增加付款"), box);
    m_add->setObjectName(QStringLiteral("cmdPayment_0"));
    m_remove = new QPushButton(QStringLiteral("删除付款"), box);
    m_remove->setObjectName(QStringLiteral("cmdPayment_1"));
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    layout->addLayout(buttons);
    connect(m_add, &QPushButton::clicked, this, &OrderPaymentsPart::addPayment);
    connect(m_remove, &QPushButton::clicked, this, &OrderPaymentsPart::removePayment);
    return box;
}

void OrderPaymentsPart::cellChanged(int row, int c)
{
    OrderDocument& d = doc();
    // Signals raised while filling are not edits, and a row past the last payment has nothing to
    // write into.
    if (filling() || row < 0 || row >= int(d.payments.size())) return;
    OrderPayment& p = d.payments[size_t(row)];
    const QString key = m_grid->columnKey(c);
    // Only these four columns write back, the date through toStoredDate and the amount through
    // Money::fromVariant. Any other column key still falls through to changed().
    if (key == "Deadline") p.deadline = toStoredDate(m_grid->value(row, c).toString());
    else if (key == "Payment1") p.payment1 = m_grid->text(row, c);
    else if (key == "Cost") p.cost = Money::fromVariant(m_grid->value(row, c));
    else if (key == "Remark") p.remark = m_grid->text(row, c);
    changed();
}

void OrderPaymentsPart::itemButton(int row, int c)
{
    // Only the item column's button opens the pick, and never in a read-only window.
    if (m_grid->columnKey(c) != "Payment1" || readOnly()) return;
    auto a = m_window.pick(QStringLiteral("付款项目查询"), k7::core::PickQuery(QStringLiteral("ClientPayment"), m_window.store().user()), false);
    // A cancelled or empty pick leaves both the cell and the payment as they were.
    if (!a || a->isEmpty()) return;
    // The first column of the first picked row goes into both the cell and the document's payment.
    m_grid->setValue(row, c, a->first().value(0));
    OrderDocument& d = doc();
    if (row < int(d.payments.size())) d.payments[size_t(row)].payment1 = a->first().value(0);
    changed();
}

void OrderPaymentsPart::fill()
{
    // The loading scope lasts until fill returns, so cellChanged ignores every setValue below.
    Filling quiet(m_window);
    const OrderDocument& d = doc();
    // The row count is set to the payment count, which also drops rows left over from a longer
    // plan.
    m_grid->setRowCount(int(d.payments.size()));
    for (int r = 0; r < int(d.payments.size()); ++r) {
        const OrderPayment& p = d.payments[size_t(r)];
        m_grid->setValue(r, "ID", p.id);
        m_grid->setValue(r, "Deadline", p.deadline);
        m_grid->setValue(r, "Payment1", p.payment1);
        m_grid->setValue(r, "Payment2", p.payment2);
        // A zero amount shows as an empty cell rather than as 0.
        m_grid->setValue(r, "Cost", p.cost.isZero() ? QVariant() : QVariant(p.cost.toPlain()));
        m_grid->setValue(r, "Audit_Flag", p.audited ? 1 : 0);
        m_grid->setValue(r, "Remark", p.remark);
    }
}

void OrderPaymentsPart::lock()
{
    // The edit guard already refuses cells in a read-only window; locking also disables both
    // buttons and the grid itself.
    for (QPushButton* b : {m_add, m_remove}) b->setEnabled(false);
    m_grid->setEditable(false);
}

// Only the Cost column is hidden; its values stay in the grid.
void OrderPaymentsPart::hideAmounts() { m_grid->setColumnHidden(m_grid->columnByKey(QStringLiteral("Cost")), true); }

void OrderPaymentsPart::focusCell(int row, const QString& key)
{
    // A negative row only gives the grid the focus and keeps its current cell.
    if (row >= 0) m_grid->setCurrentCell(row, m_grid->columnByKey(key));
    m_grid->setFocus();
}

void OrderPaymentsPart::addPayment()
{
    OrderDocument& d = m_window.document();
    OrderPayment p;
    // A new payment starts with the plan's open amount when that amount is above zero; otherwise
    // its cost keeps its default.
    const Money open = openPlanAmount(d);
    if (open > Money()) p.cost = open;
    d.payments.push_back(p);
    fill();
    // After the refill, the cursor goes to the date cell of the new last row; for example, a third
    // payment lands on row 2.
    m_grid->setCurrentCell(int(d.payments.size()) - 1, m_grid->columnByKey("Deadline"));
    changed();
}

void OrderPaymentsPart::removePayment()
{
    OrderDocument& d = doc();
    const int row = m_grid->currentRow();
    // With no current row, or one past the payments, nothing is removed and the user is told to
    // pick one.
    if (row < 0 || row >= int(d.payments.size())) {
        ui::information(&m_window, title(), QStringLiteral("请选择要删除的付款信息!"));
        return;
    }
    // An audited payment is refused with a message and stays in the plan.
    if (d.payments[size_t(row)].audited) {
        ui::information(&m_window, title(), QStringLiteral("付款信息入帐已审核,不能删除!"));
        return;
    }
    // A payment with a positive id has its id kept in removedPaymentIds; one without a positive id
    // is just dropped from the list.
    if (d.payments[size_t(row)].id > 0) d.removedPaymentIds.push_back(d.payments[size_t(row)].id);
    d.payments.erase(d.payments.begin() + row);
    // The refill shifts the later rows up, so they again match the payments by index.
    fill();
    changed();
}

} // namespace orders
