#pragma once
#include "platform/money/Money.h"
#include "platform/store/RecordTable.h"
#include "platform/store/Store.h"

namespace k7::reports {

// Whose target a row holds; the number is what an_SalesGoal.Kind stores.
enum class GoalKind { User = 0, Dept = 1, Company = 2 };

// What the target dialog shows and logs for a kind.
struct GoalKindText {
    QString word;         // "用户", "部门", "公司"
    QString program;      // "GoalUser", "GoalDept", "GoalCompany"
    QString caption;      // the dialog's caption
    QString holderLabel;  // the label of the holder's name
    QString pick;         // the holder's pick list in the catalogue
};
const GoalKindText& goalKindText(GoalKind kind);
// The kind of a target list's program; the salesperson kind for any other.
GoalKind goalKindOfProgram(const QString& program);

// One yearly target: twelve months, and for a company three yearly amounts.
struct SalesGoal {
    Held<qint64> id = 0;
    Held<int> kind = 0;
    QString keyId, year;
    Money months[12];
    QString remark;
    Money goalClient, goalMedia, goalProfit;
};

// The an_SalesGoal row as declared: the dialog's boxes take what it holds.
const RecordTable<SalesGoal>& goalTable();

// "公司销售目标设置信息 目标年份[2026] 公司名称[总公司]"
QString goalLogText(GoalKind kind, const QString& year, const QString& holderName);

// Data work of the sales target dialog.
const RecordTable<SalesGoal>& goalTable();

class SalesGoalStore : public Store {
public:
    using Store::Store;

    Result<SalesGoal> load(qint64 id) const;
    // The holder's name by the dialog's kind; empty when the holder is gone.
    Result<QString> holderName(GoalKind kind, const QString& key) const;
    // "目标年份不能不空!", "年份格式输入错误!", "<word>名称不能为空!", each naming
    // its field, then what the columns cannot hold, unless the stored target
    // (none when new) holds it unchanged.
    Status check(const SalesGoal& g, GoalKind kind, bool isNew) const;
    // Checks, then one transaction: a new row takes its ID from the key
    // allocator, an existing one must still be there, of the kind and year
    // the window read (missing when gone, changed when its ID is another
    // kind's or year's target now); a second target of the same kind,
    // holder and year is refused. Returns the row's ID.
    Result<qint64> save(const SalesGoal& g, GoalKind kind, bool isNew) const;

private:
    // check()'s judgement, which the save's statement binds: the declared
    // columns', and what the months' check kept of the stored row.
    Result<Judged<SalesGoal>> judge(const SalesGoal& g, GoalKind kind, bool isNew, KeptValues* months) const;
};

} // namespace k7::reports
