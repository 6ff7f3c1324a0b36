#pragma once
#include "platform/store/RecordTable.h"
#include "platform/store/Store.h"

#include <QStringList>
#include <vector>

namespace k7::media {

struct MediaVendor {
    qint64 vendorId = 0;
    QString name;
};

// One ad length as the grid holds it: texts as typed, `lengthId` 0 until
// the row is first stored.
struct MediaLength {
    Held<qint64> lengthId = 0;
    QString length, name, remark;
    bool operator==(const MediaLength& o) const
    {
        return length == o.length && name == o.name && remark == o.remark;
    }
};

// A market of the coverage list; `ticked` when the medium covers it.
struct CoverageRow {
    QString marketId, marketName, parentMarket;
    int monitorAcn = 0;
    bool ticked = false;
};

struct Medium {
    QString id, name, englishName, mediaType, remark;
    QString marketId, marketName;  // the name is shown, the key kept
    QString level, levelName;
    QString prebuyAcn, prebuySofres, postbuyAcn, postbuySofres;
    bool active = true;
    bool daypart = false;
    QString unit;                  // as typed, read whole when stored
    QString unitName1, unitName2;  // stored as typed
    std::vector<MediaVendor> vendors;
    std::vector<MediaLength> lengths;
    std::vector<CoverageRow> coverage;  // every market; only ticked ones are stored
};

// m_Media; Unit is the number typed, read whole or refused.
const RecordTable<Medium>& mediumTable();
// m_Media_Length rows of one medium (Length_ID the key); the medium's key
// is written beside each row.
const RecordTable<MediaLength>& mediaLengthTable();

// Data work of the media dialog: m_Media with its vendors, lengths and
// covered markets.
class MediaStore : public Store {
public:
    using Store::Store;

    // The medium with its market's name (a medium whose market is gone is
    // missing), its level's name, its vendors that still exist, its lengths
    // and every market, the covered ones first and ticked.
    Result<Medium> load(const QString& id) const;
    // The system media type ("TV", "RD" …) of a user media type; empty when unknown.
    Result<QString> systemType(const QString& mediaType) const;
    // Every distinct non-empty parent market, in order.
    Result<QStringList> parentMarkets() const;
    // The media types the user may choose, in list order.
    Result<QStringList> mediaTypes() const;

    // The row that twins an earlier one in length, name and description,
    // -1 when none. The empty entry row below the data rows takes part as
    // row lengths.size(), so a cleared data row twins it.
    static int duplicateLength(const std::vector<MediaLength>& lengths);
    // The checks of a save, in the order the dialog shows them; a refusal
    // names the field ("Media_ID", "Media_Name", "Media_Type", "Market_ID",
    // "Media_Level", "Length").
    Status check(const Medium& m, bool isNew) const;
    // Checks and writes the medium and its three lists in one transaction.
    // Lengths that come with a key are written back under it, held to the
    // medium: one the medium no longer holds (deleted meanwhile, or its key
    // another medium's now) refuses the save as changed. New lengths get
    // new keys; a removed length that rate cards, packages or order lines
    // use refuses the save. Returns the code.
    Result<QString> save(const Medium& m, bool isNew) const;
};

} // namespace k7::media
