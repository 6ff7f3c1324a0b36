/*
 * Reads, checks and rewrites the approval workflow: the steps in sys_Flow and four participant
 * tables, each through a RecordTable mapping. A Workflow is edited in memory, where InsertStep and
 * RemoveStep keep participant rows pointing at their steps. save() then works in one transaction:
 * it checks, locks and re-reads the steps against asRead, and refuses to drop steps that orders
 * still use. It rewrites all five tables by position, then moves orders and handler rows from old
 * step numbers to new ones. ColorToHexText and ColorFromText convert between the stored colour
 * integer and "&H…&" text.
 */
#include "admin/data/FlowStore.h"
#include "platform/store/LogRow.h"

#include <QSet>

namespace k7::admin {

namespace {

// Shared by load() and save()'s re-read, so both normalise flags the same way and asRead compares
// equal to an unchanged table. A held flag other than 0 becomes 1; for example, a stored 5 or -1
// reads as 1.
bool readSteps(Database& db, std::vector<FlowStep>& steps, DbError* error)
{
    Recordset rs;
    if (!db.select(QStringLiteral("SELECT * FROM sys_Flow ORDER BY Item"), {}, rs, error))
        return false;
    steps = flowStepTable().readAll(rs);
    // A stored flag that cannot be read stays so: its column keeps it.
    for (FlowStep& s : steps)
        if (s.flag.isHeld())
            s.flag = *s.flag == 0 ? 0 : 1;
    return true;
}

} // namespace

const RecordTable<FlowStep>& flowStepTable()
{
    static const RecordTable<FlowStep> t(QStringLiteral("sys_Flow"), {
        col(&FlowStep::loadedItem, "Item", Integer(NumberRange::smallInt())).readOnly(),
        col(&FlowStep::title, "Flow_Title", RawText(50)).named(u"状态名称"),
        col(&FlowStep::remark, "Remark", RawText(200)).named(u"备注"),
        col(&FlowStep::flag, "Flag", Integer(NumberRange::smallInt())).named(u"节点类型"),
        col(&FlowStep::color, "Color", Integer()).named(u"状态颜色"),
        col(&FlowStep::lock, "Lock_Flag", Flag()),
        col(&FlowStep::daypart, "Daypart_Flag", Flag()),
        col(&FlowStep::payment, "Payment_Flag", Flag()),
        col(&FlowStep::booking, "Booking_Flag", Flag()),
        col(&FlowStep::deptFlag, "Dept_Flag", Integer(NumberRange::smallInt())),
        col(&FlowStep::companyFlag, "Company_Flag", Integer(NumberRange::smallInt())),
    });
    return t;
}

const RecordTable<FlowParticipant>& participantTable(ParticipantKind kind)
{
    using P = FlowParticipant;
    // Indexed by ParticipantKind, so the order must stay Departments, Titles, Users, Groups.
    static const RecordTable<P> tables[4] = {
        {QStringLiteral("sys_Flow_Dept"), {col(&P::item, "Item", Integer(NumberRange::smallInt())),
                                           col(&P::value, "Dept_ID", Text(20)).named(u"部门代号")}},
        {QStringLiteral("sys_Flow_Title"), {col(&P::item, "Item", Integer(NumberRange::smallInt())),
                                            col(&P::value, "Title", Text(50)).named(u"职务")}},
        {QStringLiteral("sys_Flow_User"), {col(&P::item, "Item", Integer(NumberRange::smallInt())),
                                           col(&P::value, "User_ID", Text(20)).named(u"人员代号")}},
        {QStringLiteral("sys_Flow_Group"), {col(&P::item, "Item", Integer(NumberRange::smallInt())),
                                            col(&P::value, "Group_ID", Text(20)).named(u"用户组代号")}},
    };
    // An out-of-range kind is clamped, so kind 7 yields the Groups table and -2 the Departments
    // table.
    return tables[qBound(0, int(kind), 3)];
}

bool InsertStep(Workflow& flow, int k)
{
    // Valid positions are 1 to size-1: nothing goes before step 0, and appending after the last
    // step is refused.
    if (k < 1 || k >= static_cast<int>(flow.steps.size()))
        return false;
    FlowStep blank;
    // The blank step keeps loadedItem -1, so save() treats it as new, and its flag -1 makes
    // check() refuse it until a node type is chosen.
    blank.flag = -1;
    flow.steps.insert(flow.steps.begin() + k, blank);
    // A participant whose step cannot be read follows none.
    for (auto& list : flow.participants)
        for (FlowParticipant& p : list)
            if (p.item.isHeld() && *p.item >= k)
                p.item = *p.item + 1;
    return true;
}

bool RemoveStep(Workflow& flow, int k)
{
    const int n = static_cast<int>(flow.steps.size());
    // With n steps only positions 1 to n-2 can go, so a workflow of two steps loses none.
    if (k <= 0 || k >= n - 1)
        return false;
    flow.steps.erase(flow.steps.begin() + k);
    for (auto& list : flow.participants) {
        // Only rows holding exactly k are dropped; rows whose item is unread stay and are not
        // shifted.
        std::erase_if(list, [k](const FlowParticipant& p) { return p.item == Held<int>(k); });
        for (FlowParticipant& p : list)
            if (p.item.isHeld() && *p.item > k)
                p.item = *p.item - 1;
    }
    return true;
}

QString ColorToHexText(qint32 color)
{
    if (color == kNoColor)
        return QString();
    // The cast to unsigned prints negative values as eight digits without a sign: 255 gives
    // "&H000000FF&" and -1 gives "&HFFFFFFFF&".
    return QStringLiteral("&H") + QStringLiteral("%1").arg(static_cast<quint32>(color), 8, 16, QLatin1Char('0')).toUpper()
        + QLatin1Char('&');
}

Result<qint32> ColorFromText(const QString& text)
{
    // The column's display name, used to build the refusal messages.
    const QString field = flowStepTable().column(QStringLiteral("Color"))->field();
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        QString digits = t.mid(2);
        if (digits.endsWith(QLatin1Char('&')))
            digits.chop(1);
        bool ok = false;
        // More than eight digits, or none at all ("&H"), leave ok false and are refused. "&hff"
        // gives 255, and "&HFFFFFFFF" gives -1 after the cast.
        const quint32 v = digits.size() <= 8 ? digits.toUInt(&ok, 16) : 0;
        if (!ok)
            return StoreError::refused(field + QStringLiteral("必须是数字!"), QStringLiteral("Color"));
        return static_cast<qint32>(v);
    }
    // Text without the prefix is read as a decimal within the integer range; empty text means no
    // colour.
    const NumberRange range = NumberRange::integer();
    const NumberReading r = readNumber(t, range);
    if (r.empty())
        return kNoColor;
    // A number the reader took is one it holds.
    const Held<int64_t> color = r.value.wholePart();
    if (!r.ok() || color.isUnread())
        return StoreError::refused(r.message(field, range), QStringLiteral("Color"));
    return static_cast<qint32>(*color);
}

bool FlowStore::load(Workflow& flow, DbError* error)
{
    // The workflow is reset first; if a later read fails, it keeps the steps and participant lists
    // read so far.
    flow = Workflow();
    if (!readSteps(m_db, flow.steps, error))
        return false;
    // A copy taken before any editing, which save() compares with the stored steps to detect
    // another saver.
    flow.asRead = flow.steps;
    for (int k = 0; k < 4; ++k) {
        const RecordTable<FlowParticipant>& table = participantTable(ParticipantKind(k));
        const SqlFragment q = table.select() + QStringLiteral(" ORDER BY Item");
        Recordset rs;
        if (!m_db.select(q.text, q.params, rs, error))
            return false;
        flow.participants[size_t(k)] = table.readAll(rs);
    }
    return true;
}

std::optional<bool> FlowStore::ordersAt(int item, DbError* error)
{
    // An invalid result means the read failed, and the answer is nullopt. The handler table is
    // read only when no order has the step as its status or next item.
    const QVariant n = m_db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM ad_Order WHERE Order_Status = ? OR Next_Item = ?"), {item, item}, error);
    if (!n.isValid())
        return std::nullopt;
    if (n.toLongLong() > 0)
        return true;
    const QVariant h = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM ad_Order_User WHERE Item = ?"), {item}, error);
    if (!h.isValid())
        return std::nullopt;
    return h.toLongLong() > 0;
}

// One entry per step and per participant row, in the workflow's order, so save() can bind
// judged.steps[i] and participants[k][row] by the same indexes.
struct FlowStore::Judgement {
    std::vector<std::optional<Judged<FlowStep>>> steps;
    std::array<std::vector<std::optional<Judged<FlowParticipant>>>, 4> participants;
};

FlowStore::Result FlowStore::check(const Workflow& flow)
{
    return check(flow, nullptr);
}

FlowStore::Result FlowStore::check(const Workflow& flow, Judgement* judged)
{
    // Turns a non-refusal StoreError into a Database result, keeping its text and its
    // lost-connection mark.
    const auto failed = [](const StoreError& e) {
        Result r{Problem::Database, -1, {}};
        r.error = DbError{e.text, {}, e.connectionLost};
        return r;
    };
    // Names and node types of all steps are checked before anything is read from the database; the
    // first bad step's position is returned.
    for (int i = 0; i < static_cast<int>(flow.steps.size()); ++i) {
        const FlowStep& s = flow.steps[size_t(i)];
        if (s.title.trimmed().isEmpty())
            return {Problem::TitleEmpty, i, {}};
        // A stored flag that cannot be read is its column's to keep or refuse.
        if (s.flag.isHeld() && *s.flag != 0 && *s.flag != 1)
            return {Problem::FlagEmpty, i, {}};
    }
    // Refusals become TooLong, carrying the column and where the row sits; any other error becomes
    // Database.
    const auto tooLong = [&failed](const StoreError& e, int step, int kind, int row) {
        if (e.kind != StoreError::Kind::Refused)
            return failed(e);
        Result r{Problem::TooLong, step, {}};
        r.error.text = e.text;
        r.kind = kind;
        r.row = row;
        r.column = e.field;
        return r;
    };
    for (int i = 0; i < static_cast<int>(flow.steps.size()); ++i) {
        const FlowStep& s = flow.steps[size_t(i)];
        // A step read without a number it can hold names no stored row.
        const SqlFragment stored = s.loadedItem.isHeld() && *s.loadedItem >= 0
                                       ? SqlFragment(QStringLiteral("Item = ?"), {*s.loadedItem})
                                       : SqlFragment();
        auto j = flowStepTable().judge(s, m_db, stored);
        if (!j)
            return tooLong(j.error(), i, -1, i);
        if (judged)
            judged->steps.emplace_back(*j);
    }
    for (int k = 0; k < 4; ++k) {
        const RecordTable<FlowParticipant>& table = participantTable(ParticipantKind(k));
        const QString valueColumn = table.columns().back().name;
        const auto& list = flow.participants[size_t(k)];
        for (int row = 0; row < static_cast<int>(list.size()); ++row) {
            const FlowParticipant& p = list[size_t(row)];
            // A participant's stored match is any row of that table holding the same trimmed
            // value, so a value the table already holds passes.
            const SqlFragment stored(RecordTable<FlowParticipant>::quoted(valueColumn) + QStringLiteral(" = ?"),
                                     {p.value.trimmed()});
            auto j = table.judge(p, m_db, stored);
            if (!j)
                return tooLong(j.error(), p.item.isHeld() ? *p.item : -1, k, row);
            if (judged)
                judged->participants[size_t(k)].emplace_back(*j);
        }
    }
    return {};
}

QString FlowStore::problemText(Problem p)
{
    switch (p) {
    case Problem::TitleEmpty: return QStringLiteral("流程描述不能为空!");
    case Problem::FlagEmpty: return QStringLiteral("节点类型不能为空!");
    case Problem::OrdersAtStep: return QStringLiteral("已有订单处于该流程节点,不能删除!");
    case Problem::ChangedMeanwhile: return QStringLiteral("数据已被更新,请重新查询!");
    case Problem::TooLong:
    case Problem::Database:
    case Problem::None: break;
    }
    return QString();
}

FlowStore::Result FlowStore::save(const Workflow& flow)
{
    Result r;
    auto fail = [&r](Problem p, int step = -1) {
        r.problem = p;
        r.step = step;
        return r;
    };

    // The transaction opens before check(), so the check, the lock and the re-read all see the
    // same stored state.
    Transaction t(m_db, &r.error);
    if (!t.started())
        return fail(Problem::Database);
    // Against the stored steps as this transaction reads them.
    Judgement judged;
    if (Result checked = check(flow, &judged); !checked.ok())
        return checked;
    // Taking the rows first makes a second saver wait here, then see this save.
    if (!m_db.exec(QStringLiteral("UPDATE sys_Flow SET Item = Item"), {}, &r.error))
        return fail(Problem::Database);
    std::vector<FlowStep> stored;
    if (!readSteps(m_db, stored, &r.error))
        return fail(Problem::Database);
    // FlowStep compares every field, loadedItem included, so any change to any stored step since
    // loading refuses the save.
    if (stored != flow.asRead)
        return fail(Problem::ChangedMeanwhile);

    // Old number -> new number of every step that stays; steps that go must have no orders.
    QList<QPair<int, int>> moves;
    QSet<int> kept;
    // For example, steps loaded as 0, 1 and 3, now at positions 0, 1 and 2, give kept {0,1,3} and
    // moves {(3,2)}; new steps with -1 are skipped.
    for (int i = 0; i < static_cast<int>(flow.steps.size()); ++i) {
        // A step whose number cannot be read moves nothing with it.
        const Held<int>& loaded = flow.steps[size_t(i)].loadedItem;
        if (loaded.isUnread() || *loaded < 0)
            continue;
        const int old = *loaded;
        kept.insert(old);
        if (old != i)
            moves.append({old, i});
    }
    // Each stored step missing from kept is being removed. It is refused, by its loaded number,
    // when an order or handler still refers to it.
    for (const FlowStep& s : flow.asRead) {
        // No order stands at a step whose number cannot be read.
        if (s.loadedItem.isUnread() || kept.contains(*s.loadedItem))
            continue;
        const std::optional<bool> at = ordersAt(*s.loadedItem, &r.error);
        if (!at)
            return fail(Problem::Database);
        if (*at)
            return fail(Problem::OrdersAtStep, *s.loadedItem);
    }

    // All five tables are emptied and refilled, so numbers follow positions and removed steps
    // leave no rows.
    for (const char* table : {"sys_Flow", "sys_Flow_Dept", "sys_Flow_Title", "sys_Flow_User", "sys_Flow_Group"})
        if (!m_db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table), {}, &r.error))
            return fail(Problem::Database);
    for (int i = 0; i < static_cast<int>(flow.steps.size()); ++i) {
        // Each judged step is present because check() succeeded for every step; its Item is
        // overridden with the position i.
        const SqlFragment w = judged.steps[size_t(i)]->insert(m_user, {{QStringLiteral("Item"), i}});
        if (!m_db.exec(w.text, w.params, &r.error))
            return fail(Problem::Database, i);
    }
    for (int k = 0; k < 4; ++k) {
        // Duplicates are tracked per kind as (step text, value). The judged entry is still taken
        // by the original row index, so skipped rows do not shift the binding.
        QSet<QPair<QString, QString>> seen;
        const auto& list = flow.participants[size_t(k)];
        for (size_t row = 0; row < list.size(); ++row) {
            const FlowParticipant& p = list[row];
            const QString value = p.value.trimmed();
            // An empty row limits nothing; a repeated one adds nothing. A
            // step that cannot be read is one of its own.
            const QString step = p.item.isHeld() ? QString::number(*p.item) : Money::unreadText();
            if (value.isEmpty() || seen.contains({step, value}))
                continue;
            seen.insert({step, value});
            const SqlFragment w = judged.participants[size_t(k)][row]->insert(m_user);
            if (!m_db.exec(w.text, w.params, &r.error))
                return fail(Problem::Database, p.item.isHeld() ? *p.item : -1);
        }
    }

    // Orders are renumbered only when some kept step changed number.
    if (!moves.isEmpty()) {
        // One statement per column: every row is mapped from its old number at once.
        auto mapped = [&moves](const QString& column, QVariantList& params) {
            QString sql = QStringLiteral("CASE ") + column;
            for (const auto& [from, to] : moves) {
                sql += QStringLiteral(" WHEN ? THEN CAST(? AS INTEGER)");
                params << from << to;
            }
            return sql + QStringLiteral(" ELSE ") + column + QStringLiteral(" END");
        };
        // Only the rows at a step that moves are touched.
        auto among = [&moves](const QString& column, QVariantList& params) {
            QStringList marks;
            for (const auto& move : moves) {
                marks << QStringLiteral("?");
                params << move.first;
            }
            return column + QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        };
        // Parameters are appended in the order their placeholders appear in the SQL: status CASE,
        // next CASE, then the two IN lists. Changing the call order would mis-bind them.
        QVariantList params;
        const QString status = mapped(QStringLiteral("Order_Status"), params);
        const QString next = mapped(QStringLiteral("Next_Item"), params);
        const QString where = among(QStringLiteral("Order_Status"), params) + QStringLiteral(" OR ")
            + among(QStringLiteral("Next_Item"), params);
        if (!m_db.exec(QStringLiteral("UPDATE ad_Order SET Order_Status = ") + status + QStringLiteral(", Next_Item = ")
                           + next + QStringLiteral(" WHERE ") + where,
                       params, &r.error))
            return fail(Problem::Database);
        // Handler rows get their own parameter list, since this is a separate statement.
        QVariantList handlerParams;
        const QString item = mapped(QStringLiteral("Item"), handlerParams);
        const QString handlerWhere = among(QStringLiteral("Item"), handlerParams);
        if (!m_db.exec(QStringLiteral("UPDATE ad_Order_User SET Item = ") + item + QStringLiteral(" WHERE ")
                           + handlerWhere,
                       handlerParams, &r.error))
            return fail(Problem::Database);
    }

    // One log row is written per save, not one per changed step.
    if (!InsertLogRow(m_db, m_user.userId, QStringLiteral("Flow"), QString(), QStringLiteral("编辑"),
                      QStringLiteral("流程设置"), &r.error))
        return fail(Problem::Database);
    // Nothing is committed unless every step above succeeded.
    if (!t.commit(&r.error))
        return fail(Problem::Database);
    return r;
}

} // namespace k7::admin
