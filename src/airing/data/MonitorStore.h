#pragma once
// Airing of booked spots: the orders with audited slot lines, their single
// spots, and the save of the spots' airing state, remark and reason.
#include "platform/database/SqlFragment.h"
#include "platform/store/Store.h"

#include <optional>
#include <vector>

namespace k7::airing {

inline const QString kMonitorProgram = QStringLiteral("Monitor");
inline const QString kMonitorCaption = QStringLiteral("广告监播管理");
inline const QString kMonitorAiredText = QStringLiteral("已播");
inline const QString kMonitorMissedText = QStringLiteral("未播");

// One spot of an audited slot line, as the detail shows it.
struct MonitorSpot {
    QString orderId;
    int item = 0;
    QString showDate;  // yyyymmdd
    int id = 0;
    QString productName;  // product "-" material
    QString length, daypartId, startTime, endTime, programName, position, pib, dayOfWeek;
    QStringList textFields;    // c_Field1..5
    QStringList numberFields;  // n_Field1..5
    bool aired = false;
    QString reason;
    QString remark;
};

// A spot the user changed: what the save writes.
struct MonitorMark {
    QString orderId;  // the spot's own order, the key of its log row
    int item = 0;
    QString showDate;
    int id = 0;
    bool aired = false;
    QString remark;
    QString reason;
};

struct MonitorSaved {
    int written = 0;  // statements run
    std::optional<StoreError> logError;
};

// An order of the list: the columns the list shows.
struct MonitorOrder {
    QString orderId, mediaType, clientName, productName, contractType, statusName, marketName;
    QString startDate, endDate, ae, createDate, orderRemark, remark;
    int status = 0;
};

// "设置已播 明细序号[101] 编号[1] 播出日期[2027-01-15]"
QString monitorLogText(const MonitorMark& mark);

// The first condition of the list: active orders, within the user's clients.
SqlFragment monitorOrderCondition(const UserContext& user);

// `condition` (over the order O, without "Where") and the test that the order
// has a resource-audited line on a managed slot: what orders() selects by,
// so a list window can stream the same orders through the order tab's select.
SqlFragment monitorListCondition(const SqlFragment& condition);

class MonitorStore : public Store {
public:
    using Store::Store;

    // Orders meeting `condition` that have a resource-audited line on a
    // managed slot, by order number.
    Result<std::vector<MonitorOrder>> orders(const SqlFragment& condition) const;

    // Every spot of the order's audited slot lines whose material and medium
    // exist, by client and product-material name.
    Result<std::vector<MonitorSpot>> spots(const QString& orderId) const;

    // The reasons of a missed airing, as the lookup table lists them.
    Result<QStringList> reasons() const;

    // Writes every mark in one transaction (needs the Change right); the log
    // rows, one per mark under its order, follow the commit.
    Result<MonitorSaved> save(const std::vector<MonitorMark>& marks) const;
};

} // namespace k7::airing
