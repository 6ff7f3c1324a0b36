#pragma once
// The rows of a run-down as its editor holds them: each slot row followed by
// its spot rows, the numbering within a slot and the rules of a row move.
#include "platform/money/Held.h"

#include <QString>
#include <optional>
#include <vector>

namespace k7::airing {

// One spot of an order on the run-down's day, with its slot, as read.
struct RundownSpot {
    int daypartId = 0;
    QString startTime, endTime;   // "hhmm"
    QString programName, position;
    QString daypartLength;        // the slot's daily capacity
    QString pib, typeCode;        // of the order line
    QString length;               // the order line's length
    int item = 0;
    int id = 0;
    QString orderId, orderRemark, materialName, productName;
    Held<int> pos = 0;            // as stored; 0 when never placed
};

struct RundownRow {
    bool slot = false;            // Kind "1"
    int daypartId = 0;
    // Slot rows.
    QString timePeriod;           // "19:30-19:45"
    QString program;              // "name/position"
    // Spot rows.
    int item = 0;
    int id = 0;
    QString pos;                  // "?" until numbered
    bool numbered = false;        // Flag "1"
    bool marked = false;          // red: the stored position was not the running one
    QString productName;          // "product-material"
    QString length;               // slot: the sum of its spots' lengths
    QString pib;                  // slot: its own length
    QString typeCode, orderId, orderRemark;
};

struct BuiltRundown {
    std::vector<RundownRow> rows;
    bool faulty = false;          // some stored position was not the running one
};

// "hhmm" + "hhmm" as "hh:mm-hh:mm".
QString timePeriodText(const QString& start, const QString& end);

// The rows of the spots (in slot, then stored position order). A new
// run-down shows "?" as position; an existing one its stored positions and
// marks the spots whose position is not their running number.
BuiltRundown buildRundown(const std::vector<RundownSpot>& spots, bool existing);

// Numbers the spot rows 1, 2, 3 … within each slot (or within the slot
// `daypartId` alone); true when a spot row was numbered.
bool renumberRundown(std::vector<RundownRow>& rows, std::optional<int> daypartId = std::nullopt);

// The first spot row whose position is not its running number within its
// slot; nullopt when every slot is numbered 1, 2, 3 ….
std::optional<int> firstMisnumberedRow(const std::vector<RundownRow>& rows);

// Whether the row that now stands at `to` may stay there after a move: the
// refusal's message, or nullopt.
std::optional<QString> rowMoveRefusal(const std::vector<RundownRow>& rows, int to);

// Moves a row as the grid does (the others close up).
void moveRundownRow(std::vector<RundownRow>& rows, int from, int to);

inline const QString kRundownFaultText = QStringLiteral("广告串联单错误!");
inline const QString kRundownOrderText = QStringLiteral("播出顺序错误!");

} // namespace k7::airing
