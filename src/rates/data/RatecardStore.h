#pragma once
#include "platform/store/Store.h"
#include "rates/data/PricedLines.h"

#include <QString>
#include <vector>

namespace k7::rates {

// What a medium decides for the editors: its system media type and the
// rate card display style of that type.
struct MediaKind {
    QString mediaType;
    QString systemType;
    bool oldStyle = false;
};
// The kind of a medium's user media type ("" system type when unmapped;
// the style then stays `currentOldStyle`).
MediaKind mediaKindOf(Database& db, const QString& mediaType, bool currentOldStyle);
// The system media type new cards and packages start with, and its style;
// nullopt when no type is marked as the default.
std::optional<MediaKind> defaultMediaKind(Database& db);

struct RatecardHeader {
    QString id;
    QString mediaId, mediaName;
    Held<int> vendorId = 0;  // one stored that cannot be read names no vendor: never saved
    QString vendorName;
    QString startDate, endDate;  // yyyymmdd
    QString materialRemark, remark;
    bool active = true;
    MediaKind kind;
};

struct Ratecard {
    RatecardHeader header;
    std::vector<PricedLine> lines;
};

// One stored row of s_Ratecard_Detail, by column.
using DetailRow = QHash<QString, QVariant>;

// The rows a card's lines are stored as: one per line in the new style;
// one per length priced above 0 (or one unpriced row) in the old style.
// Lines count from the grid's first line row, 2. `kept` (by line, as the
// save's check judged it) holds the stored values a line's values passed
// as: those are written back as stored; an old-style length's price is
// kept under "Price/<length>" and "Price_Media/<length>".
std::vector<DetailRow> ratecardRows(const std::vector<PricedLine>& lines, bool oldStyle,
                                    const std::vector<MediaLength>& lengths, const std::vector<KeptValues>& kept = {});
// The column name an old-style length's price is kept under.
QString lengthPriceColumn(const QString& column, int lengthId);

// The checks before a save, in their order.
std::optional<LineIssue> validateRatecard(const Ratecard& card, bool oldStyle, int lengthCount,
                                          const std::vector<RequiredColumn>& required,
                                          const std::function<QString(const QString&)>& caption);

class RatecardStore : public Store {
public:
    using Store::Store;
    // The card with its lines in the style of its medium's type.
    Result<Ratecard> load(const QString& id) const;
    // Writes header and lines in one transaction; a new card draws its
    // number inside it. An existing card another user deleted is not
    // written again. Returns the card's number.
    Result<QString> save(const Ratecard& card, bool isNew, bool oldStyle,
                         const std::vector<MediaLength>& lengths) const;
    // Copies the stored card under a new number; refused when it is gone.
    Result<QString> saveAs(const QString& sourceId) const;
};

} // namespace k7::rates
