#pragma once
// Bookings (holds of time slots and pages before any order exists): the
// header in ad_Keep, the spots per slot and date in ad_Keep_Spot.
#include "core/FilterFields.h"
#include "platform/database/SqlFragment.h"
#include "platform/money/TypedNumber.h"
#include "platform/store/Store.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace k7::bookings {

inline const QString kProgram = QStringLiteral("TimeOrder");
inline const QString kCaption = QStringLiteral("时段(版面)预订管理");

// ad_Keep.Status and ad_Keep_Spot.Status.
enum class BookingStatus { Unaudited = 0, Audited = 1, Void = 2 };
// "未审核", "已审核", any other value "作废".
QString statusName(int status);

struct BookingHeader {
    QString keepId;          // empty for a new booking until its first save
    int clientId = 0;
    QString clientName;
    int productId = 0;
    QString productName;
    QString mediaType;       // user media type
    QString startDate, endDate, keepDateline;  // yyyymmdd
    QString remark;
    QString createUser, createDate;            // read only; set on insert
    Held<int> status = 0;                      // read only; the status actions write it
};

// One slot row of the editor: the slot's fields as shown, the typed length
// and the count per date of the period.
struct BookingSlot {
    int daypartId = 0;       // 0: an inserted row without a slot
    int item = 0;            // the Item of the row's first stored spot (0 when new)
    QString length;          // as typed (digits)
    QString startTime, endTime;  // "hhmm" as stored
    QString programName, position, dayOfWeek;
    QStringList cFields;     // c_Field1..5 (5 texts)
    QStringList nFields;     // n_Field1..5 (5 texts, numbers as read)
    std::map<QString, int> spots;  // "yyyymmdd" -> count above 0
};

struct Booking {
    BookingHeader header;
    std::vector<BookingSlot> rows;
};

// Why the content may not be saved: the message and where to put the focus
// ("client", "product", or a slot row with its column "Length" / "total").
struct BookingIssue {
    QString message;
    QString field;
    int row = -1;
    QString column;
};

// ad_Keep.Remark holds this many characters (the editor's box takes fewer).
inline constexpr int kRemarkWidth = 500;
// A spot length as ad_Keep_Spot.Length holds it.
inline const NumberRange kLengthRange = NumberRange::integer().nonNegative();
// A slot row's typed length, read whole.
NumberReading slotLength(const QString& typed);

// The checks before a save, in order: client, product, the period's and
// the hold's days, the remark's width, then per slot row its length (blank
// or 0, or not a whole number it can hold), its days and its total of
// counts. A slot may stand in several rows. With a database, a value the
// stored booking holds unchanged (a header column, a day it holds a spot
// on) passes: only what the user changed is held to its column. A stored
// row that cannot be read is the database's error (a lost connection among
// them), never an issue.
using BookingCheck = Result<std::optional<BookingIssue>>;
// With `kept`, what the header's checks passed only because the stored
// booking holds it, for the save to bind as stored.
BookingCheck checkBooking(const Booking& booking, Database* stored = nullptr, KeptValues* kept = nullptr);

// "预订单号[" + number + "] 客户名称[" + client + "]"
QString bookingLogText(const QString& keepId, const QString& clientName);

struct SavedBooking {
    QString keepId;
    bool created = false;
    std::optional<StoreError> logError;  // the log row after the commit failed
};

struct LoadedBooking {
    Booking booking;
    std::optional<StoreError> logError;  // the "浏览" row failed
};

struct StatusChange {
    int status = 0;
    QString question;
    QString logText;
};
// The four status buttons: 设定已审核, 设定未审核, 设定作废, 重置状态.
const std::vector<StatusChange>& statusChanges();

// A ticked list row as the status rules read it.
struct TickedBooking {
    QString statusName;
    int valueFlag = 0;  // spots whose Value is 0
};
struct StatusButtons {
    bool checked = false, unchecked = false, blankout = false, reset = false;
};
// Which of the four buttons are offered for the ticked rows under `lock`.
StatusButtons statusButtons(bool lock, const std::vector<TickedBooking>& ticked);

// The list's select (without condition and order); the list's condition
// starts "Where 1=1 " and its order "K.Keep_Dateline Desc".
SqlFragment bookingListSelect();
// Header key (lower case) -> ORDER BY expression.
QHash<QString, QString> bookingOrderBy();
// The nine filter fields of the list.
core::FilterFieldTable bookingFilterFields();

class BookingStore : public Store {
public:
    using Store::Store;

    // The media types of the editor's list, in the database's order.
    Result<QStringList> mediaTypes() const;
    // The system media type of a user media type ("" when none).
    Result<QString> systemMediaType(const QString& mediaType) const;

    // The booking with its slot rows as they were saved (in their order,
    // two rows of one slot apart; spots outside the period or of a slot gone
    // are left out) and the "浏览" log row.
    // A booking that is gone: StoreError::missing().
    Result<LoadedBooking> load(const QString& keepId) const;

    // In one transaction: checks (checkBooking, against the stored booking
    // as the transaction reads it), then a new booking takes
    // its number from the allocator ("KE" + yymmdd of today + sequence) and
    // is inserted; an existing one is re-read first (gone: missing(), no
    // longer unaudited: changed()) and updated; its spot rows are replaced,
    // Item 1..n. The log row ("新增" / "编辑") follows the commit.
    Result<SavedBooking> save(const Booking& booking) const;

    // Deletes the booking and its spots in one transaction, whatever its
    // status, then the "删除" log row with the names as the list shows them.
    Result<SavedBooking> remove(const QString& keepId, const QString& clientName, const QString& productName) const;

    // Sets the status of the bookings (header and spots, Audit_User and
    // Audit_Date) in one transaction, then one "编辑" log row per booking;
    // keepId holds the numbers joined by ",", logError the first failed row.
    Result<SavedBooking> setStatus(const QStringList& keepIds, const StatusChange& change) const;
};

} // namespace k7::bookings
