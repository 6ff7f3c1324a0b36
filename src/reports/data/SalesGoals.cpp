/*
 * Gives each goal kind its dialog and log texts, and loads, checks and saves yearly sales targets
 * in an_SalesGoal. The declared columns go through goalTable(), while the twelve month columns M_1
 * to M_12 are read, checked and bound separately by name. load reads both parts of one row. judge
 * checks year and holder, then the declared columns, then each month against the stored row, and
 * hands back what it kept. save normalises a copy, runs judge inside one transaction, takes the
 * key allocator's table lock, refuses a duplicate, then inserts or updates and commits.
 */
#include "reports/data/SalesGoals.h"

#include "core/KeyFilters.h"
#include "platform/database/KeyAllocator.h"

#include <array>
#include <optional>

namespace k7::reports {

// The array is indexed by the enum's number (User 0, Dept 1, Company 2), so its order must follow
// GoalKind.
const GoalKindText& goalKindText(GoalKind kind)
{
    static const std::array<GoalKindText, 3> texts{{
        {QStringLiteral("用户"), QStringLiteral("GoalUser"), QStringLiteral("销售人员销售目标设置"),
         QStringLiteral("销售人员:*"), QStringLiteral("GoalUser")},
        {QStringLiteral("部门"), QStringLiteral("GoalDept"), QStringLiteral("部门销售目标设置"),
         QStringLiteral("部门:*"), QStringLiteral("GoalDept")},
        {QStringLiteral("公司"), QStringLiteral("GoalCompany"), QStringLiteral("公司销售目标设置"),
         QStringLiteral("公司:*"), QStringLiteral("GoalCompany")},
    }};
    return texts[size_t(kind)];
}

GoalKind goalKindOfProgram(const QString& program)
{
    // Only Dept and Company are tested, so "GoalUser", an empty text or any unknown program all
    // fall back to User.
    for (GoalKind k : {GoalKind::Dept, GoalKind::Company})
        if (goalKindText(k).program == program)
            return k;
    return GoalKind::User;
}

QString goalLogText(GoalKind kind, const QString& year, const QString& holderName)
{
    // The kind's word is used twice, before the caption part and before the name label. The year
    // is trimmed, but the holder's name goes in as given.
    const QString& word = goalKindText(kind).word;
    return word + QStringLiteral("销售目标设置信息 目标年份[") + year.trimmed() + QStringLiteral("] ") + word +
           QStringLiteral("名称[") + holderName + QStringLiteral("]");
}

namespace {

QString monthColumn(int i)
{
    // Turns a zero-based month index into its one-based column: 0 gives "M_1" and 11 gives "M_12".
    return QStringLiteral("M_%1").arg(i + 1);
}

} // namespace

const RecordTable<SalesGoal>& goalTable()
{
    // The month columns are not declared here; load, judge and save handle them by their names
    // from monthColumn.
    static const RecordTable<SalesGoal> t(QStringLiteral("an_SalesGoal"), {
        col(&SalesGoal::id, "ID", Integer()).key().insertOnly(),
        col(&SalesGoal::kind, "Kind", Integer(NumberRange::smallInt())).insertOnly(),
        col(&SalesGoal::keyId, "Key_ID", Text(20)),
        col(&SalesGoal::year, "Goal_Year", Digits(Text(4))).named(u"目标年份"),
        col(&SalesGoal::remark, "Remark", Text(100)).named(u"备注"),
        col(&SalesGoal::goalClient, "Goal_Client", Amount()).named(u"销售金额"),
        col(&SalesGoal::goalMedia, "Goal_Media", Amount()).named(u"投放金额"),
        col(&SalesGoal::goalProfit, "Goal_Profit", Amount()).named(u"利润金额"),
    });
    return t;
}

Result<SalesGoal> SalesGoalStore::load(qint64 id) const
{
    QString months;
    // Builds ", M_1, …, M_12" to follow the declared columns in the select list.
    for (int i = 0; i < 12; ++i)
        months += QStringLiteral(", ") + monthColumn(i);
    auto rs = readOne(QStringLiteral("SELECT ID, Kind, Key_ID, Goal_Year, Remark, Goal_Client, Goal_Media, Goal_Profit%1 "
                                     "FROM an_SalesGoal WHERE ID = ?")
                          .arg(months),
                      {id});
    if (!rs)
        return rs.error();
    // The declared fields come from row 0 through the table; the months are then read by column
    // name from the same row.
    SalesGoal g = goalTable().read(*rs, 0);
    for (int i = 0; i < 12; ++i)
        g.months[i] = Money::fromVariant(rs->value(0, monthColumn(i)));
    return g;
}

Result<QString> SalesGoalStore::holderName(GoalKind kind, const QString& key) const
{
    // Indexed by int(kind), so the three statements follow GoalKind's order.
    static const char* const reads[] = {
        "SELECT User_Name FROM sys_User WHERE User_ID = ?",
        "SELECT Dept_Name FROM m_Dept WHERE Dept_ID = ?",
        "SELECT Company_Name FROM m_Company WHERE Company_ID = ?",
    };
    auto rs = read(QString::fromLatin1(reads[int(kind)]), {key});
    if (!rs)
        return rs.error();
    // No matching row gives an empty name instead of an error.
    return rs->empty() ? QString() : rs->text(0, 0);
}

Status SalesGoalStore::check(const SalesGoal& g, GoalKind kind, bool isNew) const
{
    // The months kept by judge are thrown away; check only reports the status.
    KeptValues months;
    return statusOf(judge(g, kind, isNew, &months));
}

Result<Judged<SalesGoal>> SalesGoalStore::judge(const SalesGoal& g, GoalKind kind, bool isNew, KeptValues* kept) const
{
    // A year of only spaces is refused as empty.
    if (g.year.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("目标年份不能不空!"), QStringLiteral("Goal_Year"));
    // Read as its box reads digits: full-width ones as plain.
    if (!core::IsDateString(plainNumberText(g.year) + QStringLiteral("0101")))
        return StoreError::refused(QStringLiteral("年份格式输入错误!"), QStringLiteral("Goal_Year"));
    // The message starts with the kind's word, so it names the holder field of that kind.
    if (g.keyId.trimmed().isEmpty())
        return StoreError::refused(goalKindText(kind).word + QStringLiteral("名称不能为空!"), QStringLiteral("Key_ID"));
    // A key that cannot be read names no stored target.
    const SqlFragment row = isNew || g.id.isUnread() ? SqlFragment() : SqlFragment(QStringLiteral("ID = ?"), {*g.id});
    // When new, the empty fragment means no stored row is compared.
    auto judged = goalTable().judge(g, db(), row);
    if (!judged)
        return judged;
    QStringList months;
    for (int m = 0; m < 12; ++m)
        months << monthColumn(m);
    // Reads the stored month values of the same row, once, so each month's check below can compare
    // against it.
    StoredOnce stored(db(), goalTable().table(), months, row);
    // Months are checked in order from 1 to 12, and the first refusal is returned with its
    // one-based month in the label.
    for (int i = 0; i < 12; ++i)
        if (Status s = stored.check(monthColumn(i), Amount(), QVariant::fromValue(g.months[i]),
                                    QStringLiteral("%1月目标").arg(i + 1));
            !s)
            return s.error();
    *kept = stored.kept();
    return judged;
}

Result<qint64> SalesGoalStore::save(const SalesGoal& goal, GoalKind kind, bool isNew) const
{
    // Works on a copy with the kind forced to the parameter and the holder and year normalised, so
    // the duplicate test and the stored values use the same text.
    SalesGoal g = goal;
    g.kind = int(kind);
    g.keyId = g.keyId.trimmed();
    g.year = plainNumberText(g.year.trimmed());
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);
    // Against the stored target as this transaction reads it.
    KeptValues keptMonths;
    // Judged inside the transaction, on the normalised copy, so what is written matches what was
    // checked.
    const auto judged = judge(g, kind, isNew, &keptMonths);
    if (!judged)
        return judged.error();
    KeyAllocator keys(db());
    // The test for another target of the holder and year holds the table's
    // allocation lock until the commit, so two saves cannot both pass it.
    if (!keys.lockTable(QStringLiteral("an_SalesGoal"), &e))
        return StoreError::database(e);
    // A new target excludes ID 0 in the duplicate test; an existing one needs its read key, and
    // any error from it is returned as is.
    const auto key = isNew ? Result<qint64>(0) : heldKey(g.id);
    if (!key)
        return key.error();
    Recordset rs;
    if (!db().select(QStringLiteral("SELECT ID FROM an_SalesGoal WHERE Kind = ? AND Key_ID = ? AND Goal_Year = ? AND ID <> ?"),
                     {int(kind), g.keyId, g.year, *key}, rs, &e))
        return StoreError::database(e);
    if (!rs.empty())
        return StoreError::refused(QStringLiteral("该%1%2年的销售目标已经存在!").arg(goalKindText(kind).word, g.year),
                                   QStringLiteral("Goal_Year"));
    if (isNew) {
        // The number is allocated only after the duplicate test passes, still under the lock.
        const std::optional<qint64> id = keys.nextKey(QStringLiteral("an_SalesGoal"), QStringLiteral("ID"), &e);
        if (!id)
            return StoreError::database(e);
        g.id = *id;
    }
    std::vector<ColumnValue> months;
    // Each month is bound through what judge kept of the stored row, not from g alone.
    for (int i = 0; i < 12; ++i)
        months.push_back({monthColumn(i), keptMonths.bound(monthColumn(i), Amount(), QVariant::fromValue(g.months[i]))});
    if (isNew) {
        const SqlFragment w = judged->insert(user(), months);
        if (!db().exec(w.text, w.params, &e))
            return StoreError::database(e);
    } else {
        // Held to the kind of the window's list and the year it read (which
        // the window never changes): a target deleted meanwhile may have
        // given its number to another list's or year's.
        const SqlFragment w = judged->update(user(), months)
                                  .append(QStringLiteral(" AND Kind = ? AND Goal_Year = ?"), {int(kind), goal.year});
        // Failures other than Changed pass through. A Changed result is told apart: missing if the
        // ID is gone, Changed if the row now belongs to another kind or year.
        if (Status s = writeHeld(w); !s) {
            if (s.error().kind != StoreError::Kind::Changed)
                return s.error();
            if (!db().select(QStringLiteral("SELECT 1 FROM an_SalesGoal WHERE ID = ?"), {*key}, rs, &e))
                return StoreError::database(e);
            return rs.empty() ? StoreError::missing() : s.error();
        }
    }
    if (!tx.commit(&e))
        return StoreError::database(e);
    // Returns the allocated ID for a new target, or the read one otherwise.
    return heldKey(g.id);
}

} // namespace k7::reports
