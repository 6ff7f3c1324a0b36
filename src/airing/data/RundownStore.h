#pragma once
// Run-downs of television and radio: the header in s_AdList (one per medium
// and airing day), the order of the spots in ad_Order_Spot.Pos.
#include "airing/data/RundownRows.h"
#include "core/FilterFields.h"
#include "platform/database/SqlFragment.h"
#include "platform/store/Store.h"

#include <optional>
#include <vector>

namespace k7::airing {

inline const QString kRundownCaption = QStringLiteral("广告播出编排");
inline const QString kRundownExistsText = QStringLiteral("此媒体的播出编排记录已存在!");

// A spot's place as the editor saves it, with the order it read the spot under.
struct RundownPosition {
    QString orderId;
    int item = 0;
    int id = 0;
    int pos = 0;
};

struct SavedRundown {
    qint64 listId = 0;
    bool created = false;
    std::optional<StoreError> logError;  // the log row after the commit failed
};

// A medium the new run-down dialog offers.
struct RundownMedium {
    QString mediaId;
    QString mediaName;
};

// "新增广告播出串联单,媒体编号 [TV01] 播出日期 [2024-05-01]" and its "编辑" twin.
QString rundownLogText(bool created, const QString& mediaId, const QString& showDate);

// The list's select (without condition and order), its first condition (the
// run-downs of the media in the user's scope) and the six filter fields.
SqlFragment rundownListSelect();
SqlFragment rundownListCondition(const UserContext& user);
// The list's one order: a header click sorts the rows read, the next read
// comes back to this.
QString rundownListOrder();
core::FilterFieldTable rundownFilterFields();

class RundownStore : public Store {
public:
    using Store::Store;

    // The spots of the medium's slots on the day, of active orders that are
    // not cancelled and of their own lines (no group copy), in slot start
    // time, slot and stored position order; `placedOnly`: those with a
    // position.
    Result<std::vector<RundownSpot>> spots(const QString& mediaId, const QString& showDate,
                                           bool placedOnly = false) const;

    // The key of the stored run-down of the medium and day; nullopt when none.
    Result<std::optional<qint64>> listId(const QString& mediaId, const QString& showDate) const;

    // The television and radio media with managed slots in the user's media,
    // media type and market scopes, in Media_ID order.
    Result<std::vector<RundownMedium>> media() const;

    // Writes the header and every position in one transaction; needs the
    // Change right of the user's context. A new run-down draws its List_ID
    // from the allocator and is refused (kRundownExistsText) when the medium
    // and day have one by now, or before anything when its day is no day; an
    // existing one is read again and updated (gone: missing()). A spot its
    // order no longer holds refuses the save as changed, nothing written.
    // The log row ("新增" / "编辑") follows the commit.
    Result<SavedRundown> save(const QString& mediaId, const QString& showDate, bool isNew,
                              const std::vector<RundownPosition>& positions) const;

    // Deletes the header only (the spots keep their positions), then the
    // "删除" log row. Held to the medium and airing day (yyyymmdd) the list
    // read under the number: a header gone meanwhile, its number maybe drawn
    // again by another run-down, is missing() and nothing is deleted.
    Result<SavedRundown> remove(qint64 listId, const QString& mediaId, const QString& showDate) const;
};

} // namespace k7::airing
