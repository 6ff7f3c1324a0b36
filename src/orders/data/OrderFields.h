#pragma once
#include "orders/data/OrderDocument.h"
#include "platform/store/RecordTable.h"

#include <QString>
#include <QStringList>

namespace orders {

// What the order's columns hold (widths, decimals, ranges, days) and how a
// message names them: the boxes and grids limit what is typed to them, the
// store refuses what they cannot hold before it writes. Only the columns a
// user types into or the totals write are declared; the order store writes
// the rows itself.
const k7::RecordTable<OrderHeader>& orderHeaderTable();   // ad_Order
const k7::RecordTable<OrderLine>& orderLineTable();       // ad_Order_Detail
const k7::RecordTable<OrderPayment>& orderPaymentTable(); // ad_Order_Payment
const k7::RecordTable<OrderVersion>& orderVersionTable(); // ad_Order_Material
// The commissions and the tax: typed as percent, kept as NUMERIC(9,4) fractions.
k7::NumberRange percentRange();

// Line cells by their column key (keys compared without regard to case):
// the grid, the validation and the required-column check read a line
// through these. Zero numbers read as the empty text, as the grid shows
// them; dates read "yyyy-mm-dd", times "hh:mm".
QString lineText(const OrderLine& line, const QString& key);
// Writes a typed text into a line cell; false for an unknown or read-only
// key, and for a number its column cannot take as typed (read whole, see
// TypedNumber.h): then `refusal` says why, naming the column, and the line
// is left as it was. A discount cell holds its fraction (0.85).
bool setLineText(OrderLine& line, const QString& key, const QString& text, QString* refusal = nullptr);
// Every key lineText knows, in the grid's column order.
const QStringList& lineKeys();

// Shortest plain text of an exact decimal: 1200, 0.85, 12.5; empty for 0.
QString decimalText(const Money& m);

// "yyyymmdd" <-> "yyyy-mm-dd"; anything else comes back as it was given
// (toStoredDate drops the dashes only).
QString toShownDate(const QString& yyyymmdd);
QString toStoredDate(const QString& shown);

} // namespace orders
