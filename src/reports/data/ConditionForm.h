#pragma once
// A report's condition dialog as data: which period it asks, its lookup
// rows, lists and boxes, its checks. The one dialog class reads a form, so
// each report's dialog is a row, not a class.
#include "platform/store/Store.h"
#include "reports/data/ReportConditions.h"

#include <QStringList>
#include <vector>

namespace k7::reports {

enum class PeriodKind { Dates, Month };
// Where the dates start: today to today + 7; the current month; 1 January to today.
enum class DatesDefault { NextWeek, ThisMonth, YearToDate };
// The widest period OK accepts.
enum class SpanLimit { None, Days62, Months6 };

struct LookupField {
    LookupKind kind;
    QString label;        // "公司名称:"
    QString pickCaption;  // "公司查询"
    int nameColumn = 1;   // the pick row's cell shown in the box (the key is cell 0)
    int mode = 0;         // pick list mode (1: audited clients and vendors)
    bool required = false;  // OK refuses an empty box
};

struct ConditionForm {
    QString form;  // "frm0707_Filter"
    QString caption = QStringLiteral("设定条件");
    PeriodKind period = PeriodKind::Dates;
    QString periodLabel = QStringLiteral("日期区间:");
    DatesDefault datesDefault = DatesDefault::NextWeek;
    SpanLimit span = SpanLimit::None;
    // Lists: 销售类型 (its control's name differs between dialogs), 订单类型, 合同公司.
    bool contractType = false;
    QString contractTypeName = QStringLiteral("cboContractType");
    bool orderType = false;
    bool clientCompany = false;
    bool orderState = true;
    // "包括以后" comes back with Cancel like the other controls; where it is
    // not confirmed, Cancel leaves the tick as the user left it (unless the
    // state put back unticks it) and every run reads it as it stands.
    bool confirmIncludeLater = true;
    // 时段类型 and 媒体项目 lists after the order state, each from "所有".
    bool spotTypeList = false;
    bool projectList = false;
    std::vector<LookupField> lookups;
    // Lookup boxes take no typing: they change by a pick or a clearing key.
    bool lockedLookups = true;
    // A name typed without a pick stays as typed on OK, its key empty (the
    // report then finds nothing for it); else OK clears it, as it sets no
    // condition.
    bool typedNamesStay = false;
    // The first lookup box turns typed letters to capitals (with the option on).
    bool upperFirst = false;
    bool detailBox = false;  // "显示明细", ticked at load
    // "计算佣金及税", unticked at load; it has no confirmed value, so Cancel
    // keeps the tick and the next run reads it as it stands.
    bool taxBox = false;
};

// The message of OK's period check, empty when the period passes.
QString PeriodRefusal(const QDate& from, const QDate& to, SpanLimit span);

// The dates a form starts with on `today`.
std::pair<QDate, QDate> DefaultDates(DatesDefault d, const QDate& today);

// The step entries of the order-state list: "Item-Flow_Title" with the Item.
struct FlowStep {
    int item = 0;
    QString text;
};

// The lists of the condition dialogs and their pick-list queries.
class ReportListStore : public Store {
public:
    using Store::Store;
    Result<QStringList> contractTypes() const;
    Result<QStringList> clientCompanies() const;
    Result<std::vector<FlowStep>> flowSteps() const;
    Result<QStringList> spotTypes() const;
    Result<QStringList> projects() const;
    // The pick list of a lookup row for this user.
    SqlFragment lookupQuery(const LookupField& field) const;
};

} // namespace k7::reports
