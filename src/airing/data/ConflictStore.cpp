/*
 * Reads for the order conflict view. conflictOrderCondition gives the order list an Exists test
 * for an order with a spot dated inside a maintenance period of its line's slot. conflictSpots
 * returns, for one order, one row per such line, spot and covering period. It counts those rows
 * through boundSpotList before it reads, so an order with too many rows is refused before any spot
 * is read. detailSettings passes the conflict grid's item to the shared order-tab read of column
 * settings.
 */
#include "airing/data/ConflictStore.h"
#include "airing/data/Airing.h"

#include "airing/data/OrderTabQuery.h"

namespace k7::airing {

namespace {

// Item 5 of the media type column settings: the conflict view's detail grid.
constexpr auto kConflictSpotsGrid = static_cast<media::ResourceGrid>(5);

// Read in this order into textFields, so index 0 holds c_Field1; each name must also appear in the
// Select list of conflictSpots.
const QStringList kConflictTextFields = {"c_Field1", "c_Field2", "c_Field3", "c_Field4", "c_Field5"};
// Read with value(), not text(), so numberFields keep the database values rather than their text.
const QStringList kConflictNumberFields = {"n_Field1", "n_Field2", "n_Field3", "n_Field4", "n_Field5"};

} // namespace

// The Daypart_ID>0 test keeps only lines booked on a slot, so an order whose lines have no slot
// never matches, whatever its dates.
SqlFragment conflictOrderCondition()
{
    // One sub-query per order; the dates are yyyymmdd text, so text order is
    // day order. A cancelled order airs nothing and so conflicts with nothing.
    return SqlFragment(QStringLiteral(
        " And O.Cancel_Status=0 And Exists (Select 1 From ad_Order_Detail D "
        "Inner Join ad_Order_Spot S On D.Item=S.Item "
        "Inner Join s_Daypart_Maintain T On D.Daypart_ID=T.Daypart_ID "
        "And S.Show_Date>=T.Start_Date And S.Show_Date<=T.End_Date "
        "Where D.Order_ID=O.Order_ID And D.Daypart_ID>0) "));
}

// A spot covered by two maintenance periods of its slot gives two rows, one per period, told apart
// by DM.Start_Date and DM.ID in the sort.
Result<std::vector<ConflictSpot>> ConflictStore::conflictSpots(const QString& orderId) const
{
    // Programme name first; the rest only so that a read gives the same rows
    // in the same order every time.
    const QString from = QStringLiteral(
        "From ad_Order_Detail OD "
        "Inner Join s_Daypart_Maintain DM On DM.Daypart_ID=OD.Daypart_ID "
        "Inner Join ad_Order_Spot OS On OS.Item=OD.Item "
        "Where OS.Show_Date>=DM.Start_Date And OS.Show_Date<=DM.End_Date And OD.Order_ID=? "
        "And OD.Daypart_ID>0 ");
    // The same `from` text and parameter go to the count and to the read, so the limit judges
    // exactly the rows read; a refusal is passed up unchanged.
    if (Status bounded = boundSpotList(db(), from, {orderId}, QStringLiteral("冲突明细")); !bounded)
        return bounded.error();
    auto rs = read(QStringLiteral(
                       "Select OD.Daypart_ID, OD.Start_Time, OD.End_Time, OD.Program_Name, OD.Position, OD.Dayofweek, "
                       "OD.c_Field1, OD.c_Field2, OD.c_Field3, OD.c_Field4, OD.c_Field5, "
                       "OD.n_Field1, OD.n_Field2, OD.n_Field3, OD.n_Field4, OD.n_Field5, "
                       "DM.Start_Date As DMStart_Date, DM.End_Date As DMEnd_Date, DM.Reason, OS.Show_Date ")
                       + from + QStringLiteral("Order By OD.Program_Name, OD.Item, OS.Show_Date, OS.ID, DM.Start_Date, DM.ID"),
                   {orderId});
    if (!rs)
        return rs.error();
    std::vector<ConflictSpot> out;
    out.reserve(size_t(rs->size()));
    for (int i = 0; i < rs->size(); ++i) {
        ConflictSpot c;
        // Columns are read by name, so the Select list may be reordered, but the aliases
        // DMStart_Date and DMEnd_Date must keep matching the names read below.
        c.daypartId = rs->value(i, QStringLiteral("Daypart_ID")).toLongLong();
        c.startTime = rs->text(i, QStringLiteral("Start_Time"));
        c.endTime = rs->text(i, QStringLiteral("End_Time"));
        c.programName = rs->text(i, QStringLiteral("Program_Name"));
        c.position = rs->text(i, QStringLiteral("Position"));
        c.dayOfWeek = rs->text(i, QStringLiteral("Dayofweek"));
        for (const QString& f : kConflictTextFields)
            c.textFields << rs->text(i, f);
        for (const QString& f : kConflictNumberFields)
            c.numberFields << rs->value(i, f);
        c.maintainStart = rs->text(i, QStringLiteral("DMStart_Date"));
        c.maintainEnd = rs->text(i, QStringLiteral("DMEnd_Date"));
        c.reason = rs->text(i, QStringLiteral("Reason"));
        c.showDate = rs->text(i, QStringLiteral("Show_Date"));
        out.push_back(std::move(c));
    }
    return out;
}

// The conflict grid is item 5; a media type with no row in re_Media_Type gives an empty list, not
// an error.
Result<std::vector<media::ColumnSetting>> ConflictStore::detailSettings(const QString& mediaType) const
{
    return orderTabDetailSettings(db(), mediaType, kConflictSpotsGrid);
}

} // namespace k7::airing
