#pragma once
// The package airtime monthly report: for one month and medium, the spots
// per day of every package item slot per product, and over all products the
// seconds per day, with spot totals, total GRPs and total amounts.
#include "platform/money/Money.h"
#include "platform/store/Store.h"
#include "reports/data/ConditionForm.h"

#include <array>
#include <optional>
#include <vector>

namespace k7::reports {

// One airtime slot and price on one day, as the statements return it.
struct AirtimeRecord {
    QString productId, productName;  // the product statement only
    QString mediaName, program, position, startTime;
    int length = 0;
    Money grps, price, discount, priceNet;  // decimals of four places
    qint64 spots = 0;
    QString showDate;  // "yyyymmdd"
};

enum class AirtimeKind { Product, Totals, Line };

// One grid row: a product's header, the "合计" header, or a slot line whose
// day cells hold spots (product section) or seconds (totals section).
struct AirtimeRow {
    AirtimeKind kind = AirtimeKind::Line;
    QString mediaName;  // product name, "合计" or the medium's name
    QString program, position, startTime;
    int length = 0;
    Money grps, price, discount, priceNet;
    std::array<std::optional<qint64>, 31> days;
    qint64 spots = 0;
    // Spot total times GRPs and times the net price (zero GRPs or price: none).
    std::optional<Money> totalGrps() const;
    std::optional<Money> totalPrice() const;
};

// The two statements: spots of the month's package item lines, grouped per
// slot, price and day, ordered by the whole slot key and then the date so a
// slot's days come together; the product statement per product first.
SqlFragment AirtimeQuery(const ReportConditions& c, const UserContext& user, bool perProduct);
// Both statements' rows from one grouping of the spot rows: the totals
// (Part 0) and then the product rows (Part 1), each in its statement's order.
SqlFragment AirtimeBothQuery(const ReportConditions& c, const UserContext& user);
// The report's lines (rows of Kind 0, each with its slot's rank and its
// product) and their spot rows of the month (Kind 1), for a store that sums
// both statements' records itself in one read.
SqlFragment AirtimeLinesAndSpots(const ReportConditions& c, const UserContext& user);

// The grid rows from the ordered records of both statements: a product
// header before each product's slots, then "合计" and the slots over all
// products (none when the totals statement is empty).
std::vector<AirtimeRow> AirtimeRows(const std::vector<AirtimeRecord>& products,
                                    const std::vector<AirtimeRecord>& totals);

// The keys of the grid columns from the name column on: Media_Name,
// Program_Name, Start_Time, End_Time, Length, GRPs, Price, Discount,
// Price_Net, the days "1" to "31", Spots, Total_GRPs, Total_Price.
const QStringList& AirtimeKeys();
// A row's cell texts in the order of AirtimeKeys(): numbers plain, the start
// time "hh:mm", zero GRPs and prices empty.
QStringList AirtimeTexts(const AirtimeRow& row);

// A number as the report writes it: no grouping, no trailing zeros ("60", "1.5").
QString PlainNumber(const Money& m);

// The report's condition dialog: month, order state, client, product and the medium it requires.
ConditionForm PackageAirtimeForm();

class PackageAirtimeStore : public Store {
public:
    using Store::Store;
    // The records of one statement; nothing is kept on failure.
    Result<std::vector<AirtimeRecord>> records(const ReportConditions& c, bool perProduct) const;
    // Both statements' records turned into rows.
    Result<std::vector<AirtimeRow>> rows(const ReportConditions& c) const;
    // The records of both statements in one read: summed by the store from
    // the lines and their spot rows where the engine groups only by sorting,
    // else by the engine in one statement.
    Status summedRecords(const ReportConditions& c, std::vector<AirtimeRecord>* products,
                         std::vector<AirtimeRecord>* totals) const;

private:
    Status bothRecords(const ReportConditions& c, std::vector<AirtimeRecord>* products,
                       std::vector<AirtimeRecord>* totals) const;
};

} // namespace k7::reports
