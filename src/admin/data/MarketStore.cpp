/*
 * Keeps m_Market's drawn codes, levels and leaf flags in line with what users type. save runs
 * check, then in one transaction reads the stored parent and locks key drawing. drawCode then
 * derives a code from the parent's code and the highest sibling code. save writes the judged row
 * with the drawn Code and Level, and recomputes Is_End for every row before the commit.
 */
#include "admin/data/MarketStore.h"

#include "admin/data/KeyDraw.h"

namespace k7::admin {

namespace {

QString level() { return Dialect::quote(QStringLiteral("Level")); }

// The code and level that a save writes beside the typed columns. The level stays 1 unless a
// parent row is found.
struct Drawn {
    QString code;
    int level = 1;
};

// Inside the saving transaction, after lockKeysOf("m_Market").
Result<Drawn> drawCode(Database& db, const QString& parent)
{
    DbError e;
    Recordset rs;
    Drawn d;
    QString prefix;
    QVariant highest;
    // With a parent, the prefix and level come from that row, and the siblings are the rows naming
    // that parent. Without one, the siblings are the level-1 rows.
    if (!parent.isEmpty()) {
        if (!db.select(QStringLiteral("SELECT Code, %1 FROM m_Market WHERE Market_ID = ?").arg(level()), {parent}, rs, &e))
            return StoreError::database(e);
        // A parent key with no row leaves the prefix empty and the level at 1, yet siblings are
        // still sought under that key.
        if (!rs.empty()) {
            prefix = rs.text(0, 0);
            // The child's level is made of its parent's: one that cannot be
            // read (or has no next) makes none.
            const Held<int> parentLevel = rs.integer(0, QStringLiteral("Level"));
            if (parentLevel.isUnread() || *parentLevel == std::numeric_limits<int>::max())
                return StoreError::refused(unreadRefusal(QStringLiteral("所属地区级别")), QStringLiteral("Parent_Market"));
            d.level = *parentLevel + 1;
        }
        highest = db.scalar(QStringLiteral("SELECT MAX(Code) FROM m_Market WHERE Parent_Market = ?"),
                            {parent}, &e);
    } else {
        highest = db.scalar(QStringLiteral("SELECT MAX(Code) FROM m_Market WHERE %1 = 1").arg(level()), {}, &e);
    }
    if (e.isSet())
        return StoreError::database(e);
    d.code = nextMarketCode(prefix, highest.toString());
    return d;
}

} // namespace

// Built once on first call. Code and Level are marked read-only, and save supplies them as drawn
// values. The table keeps both modify and create stamps.
const RecordTable<Market>& marketTable()
{
    static const RecordTable<Market> t(QStringLiteral("m_Market"), {
        col(&Market::id, "Market_ID", Text(30)).key().named(u"市场代号"),
        col(&Market::name, "Market_Name", Text(30)).named(u"中文名称"),
        col(&Market::englishName, "English_Name", Text(50)).named(u"英文名称"),
        col(&Market::type, "Market_Type", Text(20)).named(u"市场类型"),
        col(&Market::parentId, "Parent_Market", Text(30)).named(u"所属地区"),
        col(&Market::acn, "Market_ACN", Text(20)).named(u"尼尔森"),
        col(&Market::sofres, "Market_Sofres", Text(20)).named(u"索福瑞"),
        col(&Market::remark, "Remark", Text(50)).named(u"备注"),
        col(&Market::monitorAcn, "Monitor_ACN", Flag()),
        col(&Market::monitorSofres, "Monitor_Sofres", Flag()),
        col(&Market::active, "Is_Active", Flag()),
        col(&Market::code, "Code", Text()).readOnly(),
        col(&Market::level, "Level", Integer()).readOnly(),
    }, Stamps::ModifyAndCreate);
    return t;
}

QString nextMarketCode(const QString& prefix, const QString& highestSibling)
{
    // Only the last three characters count. Prefix "002" with highest sibling "002003" gives 3,
    // and so "002004". An empty or non-numeric highest gives 0, and so "001" at the top level.
    const int n = highestSibling.right(3).toInt();
    return prefix + QStringLiteral("%1").arg(n + 1, 3, 10, QLatin1Char('0'));
}

Result<Market> MarketStore::load(const QString& id) const
{
    // The left self-join keeps the market even when its parent row is gone, and PName then comes
    // back empty.
    auto rs = readOne(QStringLiteral("SELECT M.*, MP.Market_Name AS PName FROM m_Market M "
                                        "LEFT JOIN m_Market MP ON M.Parent_Market = MP.Market_ID WHERE M.Market_ID = ?"),
                      {id});
    if (!rs)
        return rs.error();
    Market m = marketTable().read(*rs, 0);
    m.parentName = rs->text(0, QStringLiteral("PName"));
    return m;
}

Market MarketStore::proposedParent(const QString& id) const
{
    // An empty id, or a failed or empty read, gives an empty Market, so no parent is proposed.
    Market p;
    if (id.isEmpty())
        return p;
    auto rs = read(QStringLiteral("SELECT Market_ID, Market_Name FROM m_Market WHERE Market_ID = ?"), {id});
    if (rs && !rs->empty()) {
        p.id = rs->text(0, 0);
        p.name = rs->text(0, 1);
    }
    return p;
}

bool MarketStore::hasChildren(const QString& id) const
{
    auto rs = read(QStringLiteral("SELECT 1 FROM m_Market WHERE Parent_Market = ? LIMIT 1"), {id});
    return rs && !rs->empty();
}

Status MarketStore::check(const Market& m, bool isNew) const
{
    // The checks run in order and the first failure refuses, naming the field. Only a new market
    // is tested for a taken key, using the trimmed id.
    if (m.id.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("市场代号不能不空!"), QStringLiteral("Market_ID"));
    if (m.name.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("中文名称不能为空!"), QStringLiteral("Market_Name"));
    if (m.type.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("市场类型不能为空!"), QStringLiteral("Market_Type"));
    if (!isNew)
        return ok();
    return refuseTakenKey(db(), QStringLiteral("m_Market"), QStringLiteral("Market_ID"), m.id.trimmed(),
                          QStringLiteral("市场代号已经存在!"));
}

Result<QString> MarketStore::save(const Market& m, bool isNew) const
{
    if (Status s = check(m, isNew); !s)
        return s.error();
    const QString key = m.id.trimmed();
    QString parent = trimmed(m.parentId);
    QString storedParent;
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);
    // The stored parent is read inside the transaction, so the comparison below sees the current
    // row.
    if (!isNew) {
        auto stored = readOne(QStringLiteral("SELECT Parent_Market FROM m_Market WHERE Market_ID = ?"), {key});
        if (!stored)
            return stored.error();
        storedParent = stored->text(0, 0);
        // A market with children keeps its parent: no cycle can arise.
        Recordset children;
        if (!db().select(QStringLiteral("SELECT 1 FROM m_Market WHERE Parent_Market = ? LIMIT 1"), {key}, children, &e))
            return StoreError::database(e);
        // A market with children drops the typed parent in favour of the stored one.
        if (!children.empty())
            parent = storedParent;
    }
    std::optional<Drawn> drawn;
    // The comparison ignores case: a move from "bj" to "BJ" keeps the stored code and level, while
    // any other change of parent draws new ones.
    if (isNew || parent.toUpper() != storedParent.trimmed().toUpper()) {
        // The lock comes before drawCode, so two saves cannot read the same highest sibling and
        // draw the same code.
        if (Status s = lockKeysOf(db(), QStringLiteral("m_Market")); !s)
            return s.error();
        auto d = drawCode(db(), parent);
        if (!d)
            return d.error();
        drawn = *d;
    }
    Market row = m;
    row.parentId = parent;
    // What the stored market holds unchanged was not typed now.
    const auto judged = isNew ? marketTable().judge(row) : marketTable().judge(row, db());
    if (!judged)
        return judged.error();
    std::vector<ColumnValue> drawnValues;
    if (drawn)
        drawnValues = {{QStringLiteral("Code"), drawn->code}, {QStringLiteral("Level"), drawn->level}};
    const SqlFragment write = isNew ? judged->insert(user(), drawnValues) : judged->update(user(), drawnValues);
    const bool done = db().exec(write.text, write.params, &e);
    if (!done)
        return StoreError::database(e);
    // Is_End is recomputed on every row, not only on the old and new parents: a row gets 1 exactly
    // when no market names it as parent. A failure here or in the commit fails the save.
    if (!db().exec(QStringLiteral("UPDATE m_Market SET Is_End = CASE WHEN EXISTS (SELECT 1 FROM m_Market C "
                                  "WHERE C.Parent_Market = m_Market.Market_ID) THEN 0 ELSE 1 END"),
                   {}, &e)
        || !tx.commit(&e))
        return StoreError::database(e);
    return key;
}

} // namespace k7::admin
