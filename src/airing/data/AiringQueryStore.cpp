/*
 * Reads for the airing queries: the media a query may offer, the key of a saved run-down, the
 * run-down's spots, and the published spots of a medium and day. The spots come through a
 * RundownStore built on the same database and user. publishedRows counts its rows through
 * boundSpotList before reading them, using the same FROM, WHERE and parameters. A list over the
 * order spot limit is therefore refused unread.
 */
#include "airing/data/AiringQueryStore.h"

#include "airing/data/Airing.h"
#include "airing/data/RundownStore.h"
#include "core/RowScopes.h"
#include "platform/database/SqlFragment.h"

namespace k7::airing {

namespace {

// Own lines of live orders: a group copy (Kind 0) repeats its sibling's
// spots, and a cancelled or inactive order airs nothing.
const QString kListedQuerySpots = QStringLiteral("OD.Kind=1 And O.Is_Active=1 And O.Cancel_Status=0");

} // namespace

Result<std::vector<QueryMedium>> AiringQueryStore::media(QueryMedia kind) const
{
    // Broadcast asks for system types TV and RD, Print for NP and MG. Daypart_Flag=1 keeps only
    // media with managed slots or pages, and no active flag is tested.
    SqlFragment q(QStringLiteral("Select M.Media_ID, M.Media_Name, M.Media_Type, MT.Media_Type_SYS From m_Media M "
                                 "Inner Join re_Media_Type MT ON MT.Media_Type=M.Media_Type "
                                 "Where M.Daypart_Flag=1 And MT.Media_Type_SYS IN (?, ?)"),
                  kind == QueryMedia::Broadcast ? QVariantList{QStringLiteral("TV"), QStringLiteral("RD")}
                                                : QVariantList{QStringLiteral("NP"), QStringLiteral("MG")});
    // An empty scope condition adds nothing, so a scope the user is not held to lets every medium
    // through; the others are joined with And.
    for (const SqlFragment& scope : {core::MediaScopeCondition(user(), QStringLiteral("M.Media_ID")),
                                     core::MediaTypeScopeCondition(user(), QStringLiteral("M.Media_Type")),
                                     core::MarketScopeCondition(user(), QStringLiteral("M.Market_ID"))})
        if (!scope.isEmpty())
            q += QStringLiteral(" And ") + scope;
    // Appended after the scopes so the Order By stays at the end of the statement.
    q += QStringLiteral(" Order By M.Media_ID");
    auto rs = read(q.text, q.params);
    if (!rs)
        return rs.error();
    std::vector<QueryMedium> out;
    out.reserve(size_t(rs->size()));
    for (int i = 0; i < rs->size(); ++i)
        out.push_back({rs->text(i, QStringLiteral("Media_ID")), rs->text(i, QStringLiteral("Media_Name")),
                       rs->text(i, QStringLiteral("Media_Type")), rs->text(i, QStringLiteral("Media_Type_SYS"))});
    return out;
}

Result<qint64> AiringQueryStore::rundownKey(const QString& mediaId, const QString& showDate) const
{
    auto rs = read(QStringLiteral("Select List_ID From s_AdList Where Media_ID=? And Show_Date=? Order By List_ID"),
                   {mediaId, showDate});
    if (!rs)
        return rs.error();
    // Several run-downs of one medium and day yield the lowest List_ID. None yields 0, the job's
    // value for a run-down never saved.
    return rs->empty() ? qint64(0) : rs->value(0, 0).toLongLong();
}

Result<std::vector<RundownSpot>> AiringQueryStore::rundownSpots(const QString& mediaId, const QString& showDate) const
{
    return RundownStore(db(), user()).spots(mediaId, showDate, true);
}

Result<std::vector<PublishedRow>> AiringQueryStore::publishedRows(const QString& mediaId,
                                                                  const QString& showDate) const
{
    // The inner joins drop any spot whose line lacks a daypart, material or product row, or whose
    // order is missing. The live-order condition closes the WHERE clause.
    const QString from = QStringLiteral("From s_Daypart D Inner Join ad_Order_Detail OD On D.Daypart_ID=OD.Daypart_ID "
                                        "Inner Join ad_Order_Spot OS On OD.Item=OS.Item "
                                        "Inner Join ad_Order O On OD.Order_ID=O.Order_ID "
                                        "Inner Join m_Material M On OD.Material_ID=M.Material_ID "
                                        "Inner Join m_Product P On O.Product_ID=P.Product_ID "
                                        "Where OD.Media_ID=? And OS.Show_Date=? And ")
                         + kListedQuerySpots;
    // A count above the spot limit returns the refusal naming "当日广告", and nothing is read.
    if (Status bounded = boundSpotList(db(), from, {mediaId, showDate}, QStringLiteral("当日广告")); !bounded)
        return bounded.error();
    // The same from text and parameters are reused, so the rows read are the ones just counted.
    // They are ordered by the line's program name, then line and spot number.
    auto rs = read(QStringLiteral("Select D.Daypart_ID, D.Program_Name, D.Position, M.Length_Name, M.Length_Remark, "
                                  "OD.PIB, OD.Order_ID, O.Order_Remark, M.Material_Name, P.Product_Name ")
                       + from + QStringLiteral(" Order By OD.Program_Name, OS.Item, OS.ID"),
                   {mediaId, showDate});
    if (!rs)
        return rs.error();
    std::vector<PublishedRow> out;
    out.reserve(size_t(rs->size()));
    for (int i = 0; i < rs->size(); ++i) {
        const auto txt = [&](const char* f) { return rs->text(i, QLatin1String(f)); };
        // Fields go in PublishedRow's declaration order, so any change to the struct's fields must
        // be matched here.
        out.push_back({rs->value(i, QStringLiteral("Daypart_ID")).toLongLong(), txt("Program_Name"), txt("Position"),
                       txt("Product_Name"), txt("Material_Name"), txt("Length_Name"), txt("Length_Remark"),
                       txt("PIB"), txt("Order_ID"), txt("Order_Remark")});
    }
    return out;
}

} // namespace k7::airing
