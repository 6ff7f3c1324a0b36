#pragma once
#include "core/PurchaseHooks.h"
#include "orders/data/OrderDocument.h"
#include "orders/data/OrderRules.h"
#include "platform/database/SqlFragment.h"
#include "platform/store/Store.h"

#include <QString>
#include <optional>
#include <vector>

namespace orders {

// What a committed save gave the order: its number, the numbers of its new
// lines and instalments, and the lines the automatic resource approval
// passed. `apply` writes them into the document.
struct SaveOutcome {
    bool created = false;
    QString orderId;
    std::vector<qint64> lineItems;     // per document line, its number
    std::vector<qint64> paymentIds;    // per document instalment, its ID
    std::vector<bool> approved;        // per document line, its approval
    // After the commit, for an order with purchase orders whose lines or
    // spots changed: what their generation made (or why it failed) and
    // whether their totals followed. Unset when they did not run.
    std::optional<k7::Result<k7::core::PurchaseGeneration>> purchases;
    std::optional<k7::Status> purchaseTotals;
    void apply(OrderDocument& doc) const;
};

// One choice of the media type list: the user type and its system type.
struct MediaTypeChoice {
    QString mediaType;
    QString systemType;
    bool daySpots = true;
};

// Versions of the product and media type not yet on the order.
k7::SqlFragment versionPickQuery(qint64 productId, const QString& mediaType, const QVariantList& excludedIds);

// Loads and saves orders. Keys (order number, line numbers, instalment IDs)
// are drawn inside the saving transaction; the automatic resource approval
// runs inside it too, one slot at a time, so two saves cannot together
// overbook a slot.
class OrderStore : public k7::Store {
public:
    using Store::Store;

    // The whole order; Missing when it, its client, product or market is gone.
    k7::Result<OrderDocument> load(const QString& orderId) const;

    // Writes the order in one transaction: a new order whole, a saved one
    // its header and the changed parts. Nothing is written when nothing
    // changed (the outcome then has no order number). Validation is the
    // caller's (validateOrder) before this; what the columns cannot hold is
    // refused again inside the transaction (columnIssue), and a stored row
    // that cannot be read there fails the save as the database's error.
    // After the commit, when the
    // order has purchase orders and its lines or spots changed, they follow
    // (core::purchaseHooks: generation, then totals); their failures leave
    // the save standing and come back in the outcome.
    k7::Result<SaveOutcome> save(const OrderDocument& doc, const FlowSteps& flow) const;

    // The media types a new order may take: those whose system type is
    // configured, the default system type first.
    k7::Result<std::vector<MediaTypeChoice>> mediaTypes() const;
    // One column of a lookup table in its stored order (sales types, projects ...).
    k7::Result<QStringList> lookupValues(const QString& table, const QString& column) const;
    // Booking deadlines of the media of a market and media type.
    k7::Result<std::map<QString, QString>> mediaDeadlines(const QString& marketId, const QString& mediaType) const;
    // Line columns the media type's system type requires, with captions.
    k7::Result<std::vector<RequiredColumn>> requiredColumns(const QString& systemType) const;

private:
    k7::Status saveIn(const OrderDocument& doc, const FlowSteps& flow, const OrderJudgement& judged,
                      SaveOutcome& out) const;
};

} // namespace orders
