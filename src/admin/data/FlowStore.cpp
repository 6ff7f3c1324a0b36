#include "admin/data/FlowStore.h"
#include "platform/store/LogRow.h"

#include <QSet>

namespace k7::admin {

namespace {

struct ParticipantTable {
    const char* table;
    const char* column;
};
const ParticipantTable kTables[4] = {
    {"sys_Flow_Dept", "Dept_ID"},
    {"sys_Flow_Title", "Title"},
    {"sys_Flow_User", "User_ID"},
    {"sys_Flow_Group", "Group_ID"},
};

bool readSteps(Database& db, std::vector<FlowStep>& steps, DbError* error)
{
    Recordset rs;
    if (!db.select(QStringLiteral("SELECT * FROM sys_Flow ORDER BY Item"), {}, rs, error))
        return false;
    steps.clear();
    for (int r = 0; r < rs.size(); ++r) {
        FlowStep s;
        s.loadedItem = rs.integer(r, QStringLiteral("Item"));
        s.title = rs.text(r, QStringLiteral("Flow_Title"));
        s.remark = rs.text(r, QStringLiteral("Remark"));
        s.flag = rs.integer(r, QStringLiteral("Flag")) == 0 ? 0 : 1;
        s.color = static_cast<qint32>(rs.value(r, QStringLiteral("Color")).toLongLong());
        s.lock = rs.integer(r, QStringLiteral("Lock_Flag")) != 0;
        s.daypart = rs.integer(r, QStringLiteral("Daypart_Flag")) != 0;
        s.payment = rs.integer(r, QStringLiteral("Payment_Flag")) != 0;
        s.booking = rs.integer(r, QStringLiteral("Booking_Flag")) != 0;
        s.deptFlag = rs.integer(r, QStringLiteral("Dept_Flag"));
        s.companyFlag = rs.integer(r, QStringLiteral("Company_Flag"));
        steps.push_back(s);
    }
    return true;
}

} // namespace

bool InsertStep(Workflow& flow, int k)
{
    if (k < 1 || k >= static_cast<int>(flow.steps.size()))
        return false;
    FlowStep blank;
    blank.flag = -1;
    flow.steps.insert(flow.steps.begin() + k, blank);
    for (auto& list : flow.participants)
        for (FlowParticipant& p : list)
            if (p.item >= k)
                ++p.item;
    return true;
}

bool RemoveStep(Workflow& flow, int k)
{
    const int n = static_cast<int>(flow.steps.size());
    if (k <= 0 || k >= n - 1)
        return false;
    flow.steps.erase(flow.steps.begin() + k);
    for (auto& list : flow.participants) {
        std::erase_if(list, [k](const FlowParticipant& p) { return p.item == k; });
        for (FlowParticipant& p : list)
            if (p.item > k)
                --p.item;
    }
    return true;
}

QString ColorToHexText(qint32 color)
{
    if (color == kNoColor)
        return QString();
    return QStringLiteral("&H") + QStringLiteral("%1").arg(static_cast<quint32>(color), 8, 16, QLatin1Char('0')).toUpper()
        + QLatin1Char('&');
}

qint32 ColorFromText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        QString digits = t.mid(2);
        if (digits.endsWith(QLatin1Char('&')))
            digits.chop(1);
        bool ok = false;
        const quint32 v = digits.left(8).toUInt(&ok, 16);
        return ok ? static_cast<qint32>(v) : kNoColor;
    }
    int end = 0;
    while (end < t.size() && (t[end].isDigit() || (end == 0 && t[end] == QLatin1Char('-'))))
        ++end;
    bool ok = false;
    const qint32 v = t.left(end).toInt(&ok);
    return ok ? v : kNoColor;
}

bool FlowStore::load(Workflow& flow, DbError* error)
{
    flow = Workflow();
    if (!readSteps(m_db, flow.steps, error))
        return false;
    flow.asRead = flow.steps;
    for (int k = 0; k < 4; ++k) {
        Recordset rs;
        if (!m_db.select(QStringLiteral("SELECT Item, %1 FROM %2 ORDER BY Item")
                             .arg(QLatin1String(kTables[k].column), QLatin1String(kTables[k].table)),
                         {}, rs, error))
            return false;
        for (int r = 0; r < rs.size(); ++r)
            flow.participants[size_t(k)].push_back({rs.integer(r, QStringLiteral("Item")), rs.text(r, 1)});
    }
    return true;
}

std::optional<bool> FlowStore::ordersAt(int item, DbError* error)
{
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

FlowStore::Result FlowStore::check(const Workflow& flow)
{
    for (int i = 0; i < static_cast<int>(flow.steps.size()); ++i) {
        const FlowStep& s = flow.steps[size_t(i)];
        if (s.title.trimmed().isEmpty())
            return {Problem::TitleEmpty, i, {}};
        if (s.flag != 0 && s.flag != 1)
            return {Problem::FlagEmpty, i, {}};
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
    case Problem::Database:
    case Problem::None: break;
    }
    return QString();
}

FlowStore::Result FlowStore::save(const Workflow& flow)
{
    Result r = check(flow);
    if (!r.ok())
        return r;
    auto fail = [&r](Problem p, int step = -1) {
        r.problem = p;
        r.step = step;
        return r;
    };

    Transaction t(m_db, &r.error);
    if (!t.started())
        return fail(Problem::Database);
    // Taking the rows first makes a second saver wait here, then see this save.
    if (!m_db.exec(QStringLiteral("UPDATE sys_Flow SET Item = Item"), {}, &r.error))
        return fail(Problem::Database);
    std::vector<FlowStep> stored;
    if (!readSteps(m_db, stored, &r.error))
        return fail(Problem::Database);
    if (stored != flow.asRead)
        return fail(Problem::ChangedMeanwhile);

    // Old number -> new number of every step that stays; steps that go must have no orders.
    QList<QPair<int, int>> moves;
    QSet<int> kept;
    for (int i = 0; i < static_cast<int>(flow.steps.size()); ++i) {
        const int old = flow.steps[size_t(i)].loadedItem;
        if (old < 0)
            continue;
        kept.insert(old);
        if (old != i)
            moves.append({old, i});
    }
    for (const FlowStep& s : flow.asRead) {
        if (kept.contains(s.loadedItem))
            continue;
        const std::optional<bool> at = ordersAt(s.loadedItem, &r.error);
        if (!at)
            return fail(Problem::Database);
        if (*at)
            return fail(Problem::OrdersAtStep, s.loadedItem);
    }

    for (const char* table : {"sys_Flow", "sys_Flow_Dept", "sys_Flow_Title", "sys_Flow_User", "sys_Flow_Group"})
        if (!m_db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table), {}, &r.error))
            return fail(Problem::Database);
    for (int i = 0; i < static_cast<int>(flow.steps.size()); ++i) {
        const FlowStep& s = flow.steps[size_t(i)];
        if (!m_db.exec(QStringLiteral("INSERT INTO sys_Flow (Item, Flow_Title, Remark, Flag, Color, Lock_Flag, "
                                      "Daypart_Flag, Payment_Flag, Booking_Flag, Dept_Flag, Company_Flag) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {i, s.title, s.remark, s.flag, s.color, s.lock ? 1 : 0, s.daypart ? 1 : 0, s.payment ? 1 : 0,
                        s.booking ? 1 : 0, s.deptFlag, s.companyFlag},
                       &r.error))
            return fail(Problem::Database, i);
    }
    for (int k = 0; k < 4; ++k) {
        QSet<QPair<int, QString>> seen;
        const QString sql = QStringLiteral("INSERT INTO %1 (Item, %2) VALUES (?, ?)")
                                .arg(QLatin1String(kTables[k].table), QLatin1String(kTables[k].column));
        for (const FlowParticipant& p : flow.participants[size_t(k)]) {
            const QString value = p.value.trimmed();
            // An empty row limits nothing; a repeated one adds nothing.
            if (value.isEmpty() || seen.contains({p.item, value}))
                continue;
            seen.insert({p.item, value});
            if (!m_db.exec(sql, {p.item, value}, &r.error))
                return fail(Problem::Database, p.item);
        }
    }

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
        QVariantList params;
        const QString status = mapped(QStringLiteral("Order_Status"), params);
        const QString next = mapped(QStringLiteral("Next_Item"), params);
        const QString where = among(QStringLiteral("Order_Status"), params) + QStringLiteral(" OR ")
            + among(QStringLiteral("Next_Item"), params);
        if (!m_db.exec(QStringLiteral("UPDATE ad_Order SET Order_Status = ") + status + QStringLiteral(", Next_Item = ")
                           + next + QStringLiteral(" WHERE ") + where,
                       params, &r.error))
            return fail(Problem::Database);
        QVariantList handlerParams;
        const QString item = mapped(QStringLiteral("Item"), handlerParams);
        const QString handlerWhere = among(QStringLiteral("Item"), handlerParams);
        if (!m_db.exec(QStringLiteral("UPDATE ad_Order_User SET Item = ") + item + QStringLiteral(" WHERE ")
                           + handlerWhere,
                       handlerParams, &r.error))
            return fail(Problem::Database);
    }

    if (!InsertLogRow(m_db, m_user.userId, QStringLiteral("Flow"), QString(), QStringLiteral("编辑"),
                      QStringLiteral("流程设置"), &r.error))
        return fail(Problem::Database);
    if (!t.commit(&r.error))
        return fail(Problem::Database);
    return r;
}

} // namespace k7::admin
