#pragma once
#include "orders/data/OrderDocument.h"
#include "platform/money/TypedNumber.h"
#include "platform/store/RecordTable.h"
#include "platform/store/Store.h"

#include <QDate>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace orders {

// Workflow steps that carry the payment, booking and resource-audit flags
// (0 when no step does).
struct FlowSteps {
    int payment = 0;
    int booking = 0;
    int daypart = 0;
};

// A line column that must be filled, with its caption for the message.
struct RequiredColumn {
    QString key;
    QString caption;
};

// Where validation stopped and what it says.
struct ValidationIssue {
    enum class Place { Header, Versions, Payments, Lines };
    Place place = Place::Header;
    QString message;
    // Header: "client", "product", "market", "mediaType"; grids: column key.
    QString field;
    int row = -1;           // index into versions, payments or lines
    bool critical = false;  // the required-column message
};

// A check's finding: the first issue, or none when the order may be saved;
// a stored row that could not be read is the database's error (a lost
// connection among them), never an issue.
using IssueCheck = k7::Result<std::optional<ValidationIssue>>;

// The first failing check, in the order header, versions, payment plan,
// plan against contract amount, lines; nothing when the order may be saved.
// With a database, the column checks pass what the stored order holds
// unchanged (columnIssue).
IssueCheck validateOrder(const OrderDocument& doc, const FlowSteps& flow, const std::vector<RequiredColumn>& required,
                         k7::Database* stored = nullptr);

// What columnIssue judged of each part of the order: the store binds every
// declared column through it, so a value that passed only because the
// stored order holds it is written back as stored. By index of the
// document's versions, payments and lines.
struct OrderJudgement {
    std::optional<k7::Judged<OrderHeader>> header;
    std::vector<std::optional<k7::Judged<OrderVersion>>> versions;
    std::vector<std::optional<k7::Judged<OrderPayment>>> payments;
    std::vector<std::optional<k7::Judged<OrderLine>>> lines;
};

// The first value the order's columns cannot hold (a text beyond its
// column's width, an amount or total beyond its range, a date that is no
// day, a spot's airing date among them), in the order header, versions,
// payment plan, lines; before them all a quantity whose spots the spot rows
// cannot hold (quantity mode), as the header's spot total is made of them.
// validateOrder ends with it and the store refuses the same before it
// writes. With a database, a value the stored order holds unchanged passes
// (its header, a version of the same letter, an instalment or line of the
// same key, a spot of the line on that date): only what the user typed or
// changed is held to its column. With `judged`, the judgement of every part
// (a group copy's line too, whose rating points the save writes).
IssueCheck columnIssue(const OrderDocument& doc, k7::Database* stored = nullptr, OrderJudgement* judged = nullptr);

// The most spot rows an order holds, as its save writes them: in day mode
// one row per spot of its own lines (each keeps its own airing state), in
// quantity mode one per line; group copies are their own orders' rows. A
// big schedule holds tens of thousands, a year of a radio station's
// busiest line a few hundred thousand, and one save writes this many in a
// few seconds (docs/architecture.md).
inline constexpr qint64 kMaxOrderSpots = 300000;

// The spot rows a save of the order writes (whether it rewrites them or not).
qint64 orderSpotRows(const OrderDocument& doc);

// The refusal of an order of `spots` rows beyond kMaxOrderSpots, naming both.
QString spotLimitMessage(qint64 spots);

// A new order's period: the month after `today`'s.
std::pair<QDate, QDate> defaultPeriod(const QDate& today);

// Contract amount: the gross amount less the rebate, each rounded to cents.
Money contractAmount(const Money& cost, const Money& discount);

// The amount of the plan not yet covered by instalments; zero or less when
// the plan is complete.
Money openPlanAmount(const OrderDocument& doc);

// Spots of a line in quantity mode: its quantity to the nearest whole
// number, halves to even (2.5 gives 2, 3.5 gives 4). The save and the totals
// both count with it, so stored spots and the header agree. A quantity that
// cannot be read has no count: unread.
k7::Held<qint64> quantitySpots(const Money& quantity);

// What a line's quantity may be in quantity mode: its count, as rounded
// above, must fit the spot row's column (INTEGER), so the most is
// 2,147,483,647.49 (.5 rounds to the even 2,147,483,648). A quantity below 1
// books no spot at all, so there is no least beyond the amount's.
k7::NumberRange quantityRange();

// Net price from a price and a discount factor (no discount: the price).
Money netPrice(const Money& price, const Money& discountFactor);

// A typed discount to a factor: 85 -> 0.85, 0.5 stays; nothing over 100.
std::optional<Money> discountFactor(const Money& typed);

} // namespace orders
