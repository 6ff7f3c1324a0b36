/*
 * Turns the spots read for a day into one flat row list in which each slot's row stands before its
 * spot rows and carries the sum of their lengths. The other functions work on that list in place:
 * numbering restarts at 1 after every slot row, and a move rotates the vector, after which
 * rowMoveRefusal judges the row now at the target by the row above it.
 */
#include "airing/data/RundownRows.h"
#include "airing/data/Airing.h"
#include "platform/money/Money.h"

#include <algorithm>

namespace k7::airing {

namespace {

// Lengths are whole numbers in the medium's unit; a stored fraction adds as it is.
double lengthValue(const QString& text) { return text.trimmed().toDouble(); }

// Fifteen significant digits and no trailing zeros: a sum of 30 and 15 gives "45", and a sum of
// 12.5 and 0 gives "12.5".
QString lengthText(double v) { return QString::number(v, 'g', 15); }

} // namespace

QString timePeriodText(const QString& start, const QString& end)
{
    return clockText(start) + QLatin1Char('-') + clockText(end);
}

BuiltRundown buildRundown(const std::vector<RundownSpot>& spots, bool existing)
{
    BuiltRundown out;
    int slotRow = -1;
    int running = 0;
    double sum = 0;
    for (const RundownSpot& s : spots) {
        // A slot row opens whenever the slot differs from the current slot row's, so the spots
        // must come grouped by slot: slots 5, 5, 7 give slot 5, two spots, slot 7, one spot.
        if (slotRow < 0 || out.rows[size_t(slotRow)].daypartId != s.daypartId) {
            if (slotRow >= 0)
                out.rows[size_t(slotRow)].length = lengthText(sum);
            RundownRow slot;
            slot.slot = true;
            slot.daypartId = s.daypartId;
            slot.timePeriod = timePeriodText(s.startTime, s.endTime);
            slot.program = s.position.isEmpty() ? s.programName : s.programName + QLatin1Char('/') + s.position;
            slot.pib = s.daypartLength;
            out.rows.push_back(slot);
            slotRow = int(out.rows.size()) - 1;
            running = 1;
            sum = 0;
        }
        RundownRow r;
        r.daypartId = s.daypartId;
        r.item = s.item;
        r.id = s.id;
        r.pos = existing ? heldText(s.pos) : QStringLiteral("?");
        r.productName = s.materialName.isEmpty() ? s.productName : s.productName + QLatin1Char('-') + s.materialName;
        r.length = s.length;
        r.pib = s.pib;
        r.typeCode = s.typeCode;
        r.orderId = s.orderId;
        r.orderRemark = s.orderRemark;
        // A place that cannot be read is out of order too: the run-down is
        // numbered anew before it is saved.
        if (existing && !(s.pos == Held<int>(running))) {
            r.marked = true;
            out.faulty = true;
        }
        out.rows.push_back(r);
        // Text that is not a number adds 0.
        sum += lengthValue(s.length);
        ++running;
    }
    // Closes the last slot. No spots give no rows, and faulty stays false.
    if (slotRow >= 0)
        out.rows[size_t(slotRow)].length = lengthText(sum);
    return out;
}

bool renumberRundown(std::vector<RundownRow>& rows, std::optional<int> daypartId)
{
    bool any = false;
    int next = 1;
    for (RundownRow& r : rows) {
        // With a slot chosen, every other slot's rows, its slot row included, stay as they are.
        if (daypartId && r.daypartId != *daypartId)
            continue;
        if (r.slot) {
            next = 1;
            continue;
        }
        // Rows slot, a, b, slot, c become a=1, b=2, c=1.
        r.pos = QString::number(next++);
        r.numbered = true;
        any = true;
    }
    return any;
}

std::optional<int> firstMisnumberedRow(const std::vector<RundownRow>& rows)
{
    int expected = 1;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].slot) {
            expected = 1;
            continue;
        }
        // "?" or any text that is not a whole number fails here, so an unnumbered run-down reports
        // its first spot row; the result is a vector index that counts slot rows.
        bool number = false;
        const int pos = rows[i].pos.trimmed().toInt(&number);
        if (!number || pos != expected)
            return int(i);
        ++expected;
    }
    return std::nullopt;
}

std::optional<QString> rowMoveRefusal(const std::vector<RundownRow>& rows, int to)
{
    if (to < 0 || to >= int(rows.size()))
        return std::nullopt;
    if (rows[size_t(to)].slot)
        return QStringLiteral("节目名称所在行不能移动!");
    if (to == 0)
        return QStringLiteral("广告播出明细不能移动到第一行!");
    // A spot of slot 5 dropped right under slot 7's row has a slot 7 row above it and is refused
    // here.
    if (rows[size_t(to)].daypartId != rows[size_t(to - 1)].daypartId)
        return QStringLiteral("广告播出明细不能移动到其它时段!");
    return std::nullopt;
}

void moveRundownRow(std::vector<RundownRow>& rows, int from, int to)
{
    const int n = int(rows.size());
    if (from == to || from < 0 || to < 0 || from >= n || to >= n)
        return;
    // From 0 to 2 turns A B C D into B C A D; from 3 to 1 turns it into A D B C.
    if (from < to)
        std::rotate(rows.begin() + from, rows.begin() + from + 1, rows.begin() + to + 1);
    else
        std::rotate(rows.begin() + to, rows.begin() + from, rows.begin() + from + 1);
}

} // namespace k7::airing
