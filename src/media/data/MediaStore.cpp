/*
 * Defines the column maps of m_Media and m_Media_Length and the MediaStore methods that read a
 * medium with its vendors, lengths and market coverage, check it and write it back. load builds
 * the medium from a market join, then adds its level name, vendors, lengths and every market. save
 * runs check first, then inside one transaction judges the medium and each length against their
 * stored rows before writing anything. It then writes the medium, replaces the vendor and coverage
 * link rows, deletes lengths no longer listed unless they are in use, and updates or inserts the
 * rest. systemType supplies the system type that check's TV rule needs.
 */
#include "media/data/MediaStore.h"

#include "admin/data/KeyDraw.h"
#include "core/RowScopes.h"
#include "platform/database/KeyAllocator.h"

#include <QSet>

namespace k7::media {

using admin::trimmed;

const RecordTable<Medium>& mediumTable()
{
    // Built once, on the first call, and shared by every later caller; Media_ID is the key column.
    static const RecordTable<Medium> t(QStringLiteral("m_Media"), {
        col(&Medium::id, "Media_ID", Text(20)).key().named(u"媒体代号"),
        col(&Medium::name, "Media_Name", Text(50)).named(u"中文名称"),
        col(&Medium::englishName, "English_Name", Text(100)).named(u"英文名称"),
        col(&Medium::mediaType, "Media_Type", RawText(20)).named(u"媒体类型"),
        col(&Medium::marketId, "Market_ID", Text(30)).named(u"所属地区"),
        col(&Medium::remark, "Remark", Text(50)).named(u"备注"),
        col(&Medium::level, "Media_Level", Text(20)).named(u"频道级别"),
        col(&Medium::prebuyAcn, "Prebuy_ACN", Text(20)).named(u"监测机构1"),
        col(&Medium::prebuySofres, "Prebuy_Sofres", Text(30)).named(u"监测机构2"),
        col(&Medium::postbuyAcn, "Postbuy_ACN", Text(20)).named(u"监测机构1"),
        col(&Medium::postbuySofres, "Postbuy_Sofres", Text(30)).named(u"监测机构2"),
        col(&Medium::active, "Is_Active", Flag()),
        col(&Medium::daypart, "Daypart_Flag", Flag()),
        // Typed as text, read whole: blank is 0.
        col(&Medium::unit, "Unit", Integer()).named(u"资源统计 单位数"),
        col(&Medium::unitName1, "Unit_Name1", RawText(4)).named(u"资源统计 显示单位"),
        col(&Medium::unitName2, "Unit_Name2", RawText(4)).named(u"资源统计 基本单位"),
    }, Stamps::Modify);
    return t;
}

// Media_ID is not one of these columns: save passes it beside each insert and appends it to each
// update.
const RecordTable<MediaLength>& mediaLengthTable()
{
    // Names kept as typed; the length typed as text, read whole.
    static const RecordTable<MediaLength> t(QStringLiteral("m_Media_Length"), {
        col(&MediaLength::lengthId, "Length_ID", Integer()).key().named(u"规格代号"),
        col(&MediaLength::length, "Length", Integer()).named(u"规格"),
        col(&MediaLength::name, "Length_Name", RawText(30)).named(u"规格名称"),
        col(&MediaLength::remark, "Remark", RawText(50)).named(u"规格描述"),
    });
    return t;
}

// Five reads run in sequence, and any failed read returns its error at once, so a partly filled
// medium is never returned.
Result<Medium> MediaStore::load(const QString& id) const
{
    // The market is joined: a medium whose market is gone cannot be shown.
    auto rs = read(QStringLiteral("SELECT M.*, K.Market_Name AS Market_Name_ FROM m_Media M "
                                  "INNER JOIN m_Market K ON K.Market_ID = M.Market_ID WHERE M.Media_ID = ?"),
                   {id});
    if (!rs)
        return rs.error();
    // The inner join makes a missing id and a medium whose market is gone look the same, and both
    // report missing.
    if (rs->empty())
        return StoreError::missing();
    Medium m = mediumTable().read(*rs, 0);
    m.marketName = rs->text(0, QStringLiteral("Market_Name_"));

    // An empty level skips the lookup, and an unknown level leaves levelName empty rather than
    // failing the load.
    if (!m.level.isEmpty()) {
        auto lv = read(QStringLiteral("SELECT Media_Level_Name FROM re_Media_Level WHERE Media_Level = ?"), {m.level});
        if (!lv)
            return lv.error();
        if (!lv->empty())
            m.levelName = lv->text(0, 0);
    }

    // The inner join drops links whose vendor row no longer exists.
    auto vendors = read(QStringLiteral("SELECT V.Vendor_ID, V.Vendor_Name FROM m_Media_Vendor MV "
                                       "INNER JOIN sms_Vendor V ON V.Vendor_ID = MV.Vendor_ID "
                                       "WHERE MV.Media_ID = ? ORDER BY V.Vendor_ID"),
                        {m.id});
    if (!vendors)
        return vendors.error();
    for (int i = 0; i < vendors->size(); ++i)
        m.vendors.push_back({vendors->value(i, 0).toLongLong(), vendors->text(i, 1)});

    const SqlFragment lengthQuery =
        mediaLengthTable().select({QStringLiteral("Media_ID = ? ORDER BY Length_ID"), {m.id}});
    auto lengths = read(lengthQuery.text, lengthQuery.params);
    if (!lengths)
        return lengths.error();
    m.lengths = mediaLengthTable().readAll(*lengths);

    // The medium id sits in the LEFT JOIN condition rather than in WHERE, so markets the medium
    // does not cover still appear, with Ticked 0. Sorting on Ticked DESC puts the covered markets
    // first, and each group is then ordered by market id.
    auto markets = read(QStringLiteral("SELECT K.Market_ID, K.Market_Name, K.Parent_Market, K.Monitor_ACN, "
                                       "CASE WHEN MM.Market_ID IS NULL THEN 0 ELSE 1 END AS Ticked "
                                       "FROM m_Market K LEFT JOIN m_Media_Market MM "
                                       "ON MM.Market_ID = K.Market_ID AND MM.Media_ID = ? "
                                       "ORDER BY Ticked DESC, K.Market_ID"),
                        {m.id});
    if (!markets)
        return markets.error();
    // Column 3 is Monitor_ACN and column 4 is the computed Ticked flag.
    for (int i = 0; i < markets->size(); ++i)
        m.coverage.push_back({markets->text(i, 0), markets->text(i, 1), markets->text(i, 2),
                              markets->value(i, 3).toInt(), markets->value(i, 4).toInt() == 1});
    return m;
}

Result<QString> MediaStore::systemType(const QString& mediaType) const
{
    auto rs = read(QStringLiteral("SELECT Media_Type_SYS FROM re_Media_Type WHERE Media_Type = ?"), {mediaType});
    if (!rs)
        return rs.error();
    // An unknown user type gives an empty string rather than an error. The value is trimmed, so
    // padding in the stored code does not reach callers.
    return rs->empty() ? QString() : rs->text(0, 0).trimmed();
}

Result<QStringList> MediaStore::mediaTypes() const
{
    const SqlFragment q = core::LookupListSQL(user(), QStringLiteral("MediaType"));
    return readColumn(q.text, q.params);
}

Result<QStringList> MediaStore::parentMarkets() const
{
    return readColumn(QStringLiteral("SELECT DISTINCT Parent_Market FROM m_Market WHERE Parent_Market <> '' "
                                      "ORDER BY Parent_Market"));
}

// Every pair is compared, and equality looks only at length, name and remark, not at lengthId. The
// appended default row stands for the entry row. For {A, B, A} it returns 2. For {A, empty}, rows
// become {A, empty, empty}, and i=1, j=2 match, so it returns 2, which is lengths.size().
int MediaStore::duplicateLength(const std::vector<MediaLength>& lengths)
{
    std::vector<MediaLength> rows = lengths;
    rows.push_back(MediaLength{});
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = i + 1; j < rows.size(); ++j)
            if (rows[i] == rows[j])
                return static_cast<int>(j);
    return -1;
}

// The checks stop at the first refusal. The id, name and market are tested trimmed; mediaType is
// tested as given.
Status MediaStore::check(const Medium& m, bool isNew) const
{
    if (m.id.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("媒体代号不能不空!"), QStringLiteral("Media_ID"));
    if (m.name.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("中文名称不能为空!"), QStringLiteral("Media_Name"));
    if (m.mediaType.isEmpty())
        return StoreError::refused(QStringLiteral("媒体类型不能为空!"), QStringLiteral("Media_Type"));
    if (m.marketId.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("所属地区不能为空!"), QStringLiteral("Market_ID"));
    // A failed lookup fails the check. An unknown type gives an empty string, so it skips the
    // level rule. toUpper makes the TV test ignore case.
    auto sys = systemType(m.mediaType);
    if (!sys)
        return sys.error();
    if (sys->toUpper() == QLatin1String("TV") && m.level.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("频道级别不能为空!"), QStringLiteral("Media_Level"));
    // Only a new medium's code is probed, and the probe uses the trimmed code that save stores.
    if (isNew) {
        auto rs = read(QStringLiteral("SELECT 1 FROM m_Media WHERE Media_ID = ?"), {m.id.trimmed()});
        if (!rs)
            return rs.error();
        if (!rs->empty())
            return StoreError::refused(QStringLiteral("媒体代号已经存在!"), QStringLiteral("Media_ID"));
    }
    if (duplicateLength(m.lengths) >= 0)
        return StoreError::refused(QStringLiteral("发现重复的规格!"), QStringLiteral("Length"));
    return ok();
}

namespace {

// True when a rate card line, a package price or an order line refers to the length.
Result<bool> lengthInUse(Database& db, qint64 lengthId)
{
    // The loop stops at the first table that has a row. The table names are fixed literals put in
    // with arg, because a table name cannot be a bound parameter.
    static const char* const kUsers[] = {"s_Ratecard_Detail", "s_Package_Price", "ad_Order_Detail"};
    for (const char* table : kUsers) {
        Recordset rs;
        DbError e;
        if (!db.select(QStringLiteral("SELECT 1 FROM %1 WHERE Length_ID = ? LIMIT 1").arg(QLatin1String(table)),
                       {lengthId}, rs, &e))
            return StoreError::database(e);
        if (!rs.empty())
            return true;
    }
    return false;
}

} // namespace

Result<QString> MediaStore::save(const Medium& m, bool isNew) const
{
    // check runs before the transaction starts, so its reads, including the probe for a duplicate
    // code, happen outside it.
    if (Status s = check(m, isNew); !s)
        return s.error();
    const QString code = m.id.trimmed();
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);

    // An existing medium is looked up again inside the transaction, so one deleted since it was
    // loaded reports missing before anything is written.
    if (!isNew) {
        Recordset rs;
        if (!db().select(QStringLiteral("SELECT 1 FROM m_Media WHERE Media_ID = ?"), {code}, rs, &e))
            return StoreError::database(e);
        if (rs.empty())
            return StoreError::missing();
    }

    // The trimmed code replaces the id, so judging and writing both use the code that save
    // returns.
    Medium row = m;
    row.id = code;
    // What the stored medium and its lengths hold unchanged was not typed
    // now; a length keeps its key, so it is held against its own row. Both
    // are checked before anything is written.
    const auto judged = isNew ? mediumTable().judge(row) : mediumTable().judge(row, db());
    if (!judged)
        return judged.error();
    // One entry is added per entry of m.lengths, so lengthsJudged[i] matches m.lengths[i] in the
    // write loop below.
    std::vector<std::optional<Judged<MediaLength>>> lengthsJudged;
    for (const MediaLength& l : m.lengths) {
        // A key that cannot be read names no stored row: its length is
        // judged as typed, and the key itself refused naming it.
        const SqlFragment stored = isNew || l.lengthId.isUnread() || *l.lengthId == 0
                                       ? SqlFragment()
                                       : SqlFragment(QStringLiteral("Length_ID = ? AND Media_ID = ?"), {*l.lengthId, code});
        auto j = mediaLengthTable().judge(l, db(), stored);
        if (!j)
            return j.error();
        lengthsJudged.emplace_back(*j);
    }
    const SqlFragment write = isNew ? judged->insert(user()) : judged->update(user());
    if (!db().exec(write.text, write.params, &e))
        return StoreError::database(e);

    // Vendor links are replaced as a whole: all of the medium's links are deleted, then each
    // listed vendor is inserted.
    if (!db().exec(QStringLiteral("DELETE FROM m_Media_Vendor WHERE Media_ID = ?"), {code}, &e))
        return StoreError::database(e);
    for (const MediaVendor& v : m.vendors)
        if (!db().exec(QStringLiteral("INSERT INTO m_Media_Vendor (Media_ID, Vendor_ID) VALUES (?, ?)"),
                       {code, v.vendorId}, &e))
            return StoreError::database(e);

    // A length the window no longer shows goes, unless something sells or
    // books under it. It goes first: its row stays held while its uses are
    // counted, so a rate card or package saved meanwhile under it is seen.
    QSet<qint64> kept;
    // kept holds the keys of listed lengths that already carry a held, non-zero key; every stored
    // length outside it is a removal candidate.
    for (const MediaLength& l : m.lengths)
        if (l.lengthId.isHeld() && *l.lengthId != 0)
            kept.insert(*l.lengthId);
    Recordset stored;
    if (!db().select(QStringLiteral("SELECT Length_ID FROM m_Media_Length WHERE Media_ID = ?"), {code}, stored, &e))
        return StoreError::database(e);
    for (int i = 0; i < stored.size(); ++i) {
        const qint64 id = stored.value(i, 0).toLongLong();
        if (kept.contains(id))
            continue;
        // A refusal after this delete returns before commit, so the delete is not committed.
        if (!db().exec(QStringLiteral("DELETE FROM m_Media_Length WHERE Length_ID = ? AND Media_ID = ?"), {id, code}, &e))
            return StoreError::database(e);
        auto used = lengthInUse(db(), id);
        if (!used)
            return used.error();
        if (*used)
            return StoreError::refused(QStringLiteral("该记录已被使用,不能删除!"), QStringLiteral("Length"));
    }
    // Each new length takes the next Length_ID of m_Media_Length from this allocator.
    KeyAllocator keys(db());
    for (size_t i = 0; i < m.lengths.size(); ++i) {
        const MediaLength& l = m.lengths[i];
        if (!(l.lengthId == Held<qint64>(0))) {
            // Written back under the number the window read, held to this
            // medium: a length deleted meanwhile, its number perhaps another
            // medium's now, is not brought back.
            if (Status s = writeHeld(lengthsJudged[i]->update(user()).append(QStringLiteral(" AND Media_ID = ?"), {code}));
                !s)
                return s.error();
            continue;
        }
        // A new one, which holds nothing, under a new key.
        MediaLength row = l;
        const auto next = keys.nextKey(QStringLiteral("m_Media_Length"), QStringLiteral("Length_ID"), &e);
        if (!next)
            return StoreError::database(e);
        row.lengthId = *next;
        // The row is judged afresh because its key has changed; the entry in lengthsJudged was
        // judged with key 0.
        const auto j = mediaLengthTable().judge(row);
        if (!j)
            return j.error();
        const SqlFragment w = j->insert(user(), {{QStringLiteral("Media_ID"), code}});
        if (!db().exec(w.text, w.params, &e))
            return StoreError::database(e);
    }

    // Coverage is also rebuilt: every link of the medium is deleted, then only the ticked markets
    // are inserted again.
    if (!db().exec(QStringLiteral("DELETE FROM m_Media_Market WHERE Media_ID = ?"), {code}, &e))
        return StoreError::database(e);
    for (const CoverageRow& c : m.coverage)
        if (c.ticked
            && !db().exec(QStringLiteral("INSERT INTO m_Media_Market (Market_ID, Media_ID) VALUES (?, ?)"),
                          {c.marketId, code}, &e))
            return StoreError::database(e);

    // The returned code is the trimmed one, which can differ from m.id by surrounding blanks.
    if (!tx.commit(&e))
        return StoreError::database(e);
    return code;
}

} // namespace k7::media
