#pragma once
#include "orders/data/OrderDocument.h"
#include "rates/data/LineColumns.h"

#include <QString>

namespace orders {

// The order's line grid as designed, on the priced line grid's layout; in
// quantity mode (`daySpots` false) the quantity cell takes no more than a
// spot row can count (quantityRange).
k7::rates::LineLayout orderLineLayout(bool daySpots = true);

// What decides whether a line cell may be edited.
struct EditContext {
    bool readOnly = false;
    bool changeClient = false, changeVendor = false;  // the user's price switches
    int orderStatus = 0;
    int flowDaypart = 0;
    QString systemType;          // "TV", "RD", "NP" ...
    bool purchaseLocked = false; // a purchase order of the line's vendor is locked
};

// Whether the user may edit a line's cell, by the line's kind (group copy,
// slot line, package line, free line) and the column.
bool lineCellEditable(const OrderLine& line, const QString& key, const EditContext& ctx);

// Whether a line of the order is protected from deletion by its resource
// audit: approved by hand, or approved automatically past the audit step.
bool lineAuditProtected(const OrderLine& line, int orderStatus, int flowDaypart);

// Whether any purchase order of the vendor is locked.
bool vendorPurchaseLocked(const OrderDocument& doc, qint64 vendorId);

} // namespace orders
