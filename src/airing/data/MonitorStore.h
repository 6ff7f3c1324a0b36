#pragma once
// Airing of booked spots: the orders with audited slot lines, their single
// spots, and the save of the spots' airing state, remark and reason.
#include "media/data/ColumnSettings.h"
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

// What ad_Order_Spot holds of a typed reason and remark.
inline constexpr int kMonitorReasonWidth = 50;
inline constexpr int kMonitorRemarkWidth = 200;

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
    int written = 0;  // spots written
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

// What the list asks of an order after its condition: a resource-audited
// line on a managed slot. Starts with " And ".
SqlFragment monitorAuditedLines();

class MonitorStore : public Store {
public:
    using Store::Store;

    // Orders meeting `condition` that have a resource-audited line on a
    // managed slot, by order number.
    Result<std::vector<MonitorOrder>> orders(const SqlFragment& condition) const;

    // Every spot of the order's audited slot lines whose material and medium
    // exist, by client and product-material name; refused unread beyond
    // the order limit (boundSpotList, "排期明细").
    Result<std::vector<MonitorSpot>> spots(const QString& orderId) const;

    // The column settings of the detail for the system type of `mediaType`
    // (a user's media type); none for an unknown type.
    Result<std::vector<media::ColumnSetting>> detailSettings(const QString& mediaType) const;

    // The reasons of a missed airing, as the lookup table lists them.
    Result<QStringList> reasons() const;

    // Writes every mark in one transaction (needs the Change right); a
    // reason or remark beyond its column refuses the save before anything is
    // written, naming the field, and a spot its order no longer holds
    // refuses it as changed ("数据已被更新,请重新查询!"), nothing written.
    // The log rows, one per mark under its order, follow the commit.
    Result<MonitorSaved> save(const std::vector<MonitorMark>& marks) const;
};

} // namespace k7::airing
