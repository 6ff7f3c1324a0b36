#pragma once
#include "orders/data/OrderDocument.h"

#include <QString>
#include <QStringList>

namespace orders {

// Line cells by their column key (keys compared without regard to case):
// the grid, the validation and the required-column check read a line
// through these. Zero numbers read as the empty text, as the grid shows
// them; dates read "yyyy-mm-dd", times "hh:mm".
QString lineText(const OrderLine& line, const QString& key);
// Writes a typed text into a line cell; false for an unknown or read-only key.
bool setLineText(OrderLine& line, const QString& key, const QString& text);
// Every key lineText knows, in the grid's column order.
const QStringList& lineKeys();

// The number a typed text begins with (blanks ignored; what cannot continue
// the number ends it); 0 when it begins with none.
Money leadingNumber(const QString& text);
// Shortest plain text of an exact decimal: 1200, 0.85, 12.5; empty for 0.
QString decimalText(const Money& m);

// "yyyymmdd" <-> "yyyy-mm-dd"; anything else comes back as it was given
// (toStoredDate drops the dashes only).
QString toShownDate(const QString& yyyymmdd);
QString toStoredDate(const QString& shown);

} // namespace orders
