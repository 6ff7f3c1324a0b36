#pragma once
// What every report of the analysis menu asks and binds: the typed values of
// a condition dialog, the one order-state rule, the user's row scopes and
// the price switches. Reports build their statements from these, so a rule
// is written once and every value travels as a bound parameter.
#include "platform/database/Dialect.h"
#include "platform/database/SqlFragment.h"
#include "platform/session/UserContext.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace k7::reports {

// The master records a condition dialog picks, by their key.
enum class LookupKind { Company, Client, Product, Media, Vendor, User };
constexpr int kLookupKinds = 6;

// The order-state list: "最后状态" (no step) or a workflow step by its own
// number, with "包括以后".
struct OrderState {
    std::optional<int> step;
    bool includeLater = false;
    bool operator==(const OrderState&) const = default;
};

// The confirmed values of a condition dialog. Empty texts and keys set no
// condition.
struct ReportConditions {
    QDate from, to;        // a period of dates
    QString month;         // a month "yyyymm"
    std::array<QString, kLookupKinds> keys;
    QString contractType;  // 销售类型, empty for all
    std::optional<int> bookingStatus;  // 订单类型: 0 定单, 1 预订单, 2 补点单
    QString clientCompany; // 合同公司 (Client_P2), empty for all
    QString project;       // 媒体项目, empty for all
    QString spotType;      // 时段类型, empty for all
    OrderState state;
    bool detail = true;    // 显示明细
    bool tax = false;      // 计算佣金及税
    bool office = false;   // 包括购买

    const QString& key(LookupKind k) const { return keys[size_t(k)]; }
    QString& key(LookupKind k) { return keys[size_t(k)]; }
    bool operator==(const ReportConditions&) const = default;
};

// Active, not cancelled orders of alias `order`; with a step, those at that
// step, or at it and any later step with "包括以后".
SqlFragment OrderStateCondition(const OrderState& state, const QString& order = QStringLiteral("O"));

// The columns a report's row scopes test; an empty one adds no scope.
struct ScopeColumns {
    QString client, market, media, mediaType, vendor;
};
// " AND <column> IN (...)" for each kind the user does not see whole.
SqlFragment RowScopeConditions(const UserContext& user, const ScopeColumns& columns);

// " AND <column> = ?" for a non-empty value, else nothing; a key of a
// number column is bound as a number (a typed text that is none matches
// no row).
SqlFragment EqualsCondition(const QString& column, const QString& value, bool number = false);

// Which amounts the user may read: sales with 显示客户金额, media costs with
// 显示媒体金额, the profit only with both.
struct PriceView {
    bool sale = false;
    bool media = false;
    bool profit() const { return sale && media; }
    static PriceView of(const UserContext& user) { return {user.costShowClient, user.costShowVendor}; }
};

// The commission-and-tax factor of an order (alias `order`) as an SQL
// expression: 1 without commissions, else 1 + both commissions + the tax on
// each commission whose tax flag is set. Client amounts take it under
// 计算佣金及税; media amounts never do.
QString CommissionTaxFactor(const QString& order = QStringLiteral("O"));

// The spot rows of every line aired from `from` to `to` ("yyyyMMdd", both
// bound), collapsed per line, or per line and `part` (an expression of
// OS.Show_Date, such as the month, given as column Part): a derived table
// `alias` of Item, Spots (their sum) and Records (their count). A sum over
// spot rows that is linear in the spots is the same sum over these rows:
// price × Spots + production × Records. Where the engine groups only by
// sorting, the lines lead and their spot rows follow by the spot key (SQLite
// keeps the order of a CROSS JOIN), so each line's rows are read as one range
// and collapsed without a sort; elsewhere the spot rows are hashed by line
// alone (a join to the lines there only costs).
SqlFragment SpotsPerLine(const QString& from, const QString& to, const Dialect& dialect, const QString& part = {},
                         const QString& alias = QStringLiteral("L"));
// The same per line and month (Part "yyyymm") of `from` to `to`. Where the
// engine groups only by sorting, month by month: each month's rows of a
// line are one range of the key, so no month needs a sort.
SqlFragment SpotsPerMonth(const QDate& from, const QDate& to, const Dialect& dialect,
                          const QString& alias = QStringLiteral("L"));

// "yyyymm" of a real month (01 to 12); an empty text is no month.
bool IsMonth(const QString& yyyymm);

} // namespace k7::reports
