#pragma once
#include "platform/money/TypedNumber.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace k7::schedule {

// What the spot sheet needs to know of one schedule line to decide which of
// its days take spots.
struct SpotLine {
    QString parentOrder;        // not empty: copied from another order of the group
    QString packageId;
    int packageItem = 0;        // 0 on a package's header line
    int daypartId = 0;          // managed slot or page, 0 when none
    int daypartFlag = 0;        // the slot booking is approved when not 0
    bool selfApproving = false; // the slot needs no audit or audits itself
    QString mask;               // "一.三.五..": the running weekdays; empty runs none
    QString mediaId;
    int vendorId = 0;

    bool isGroupCopy() const { return !parentOrder.isEmpty(); }
    bool isPackageHeader() const { return !packageId.isEmpty() && packageItem == 0; }
    bool isPackageItem() const { return !packageId.isEmpty() && packageItem != 0; }
};

// A purchase order of the order: its vendor's days of that month close when locked.
struct PurchaseLock {
    int vendorId = 0;
    QString month;  // "yyyymm"
    Held<int> lockStatus = 0;  // unread keeps the vendor's days closed
};

// The order around the sheet.
struct SpotContext {
    QHash<QString, QString> deadlines;  // medium in capitals -> "yyyymmdd"; closes up to that day
    std::vector<PurchaseLock> purchases;
    int orderStep = 0;    // the order's workflow step
    int daypartStep = 0;  // the step that carries the slot approval
    bool readOnly = false;
};

// A block of body cells; days count from 0.
struct SpotRange {
    int top = 0, left = 0, bottom = -1, right = -1;
    bool isValid() const { return top <= bottom && left <= right; }
};

// What an entry changed: the rows to redraw and the lines whose slot
// approval went back to be asked again at the next save.
struct SpotChange {
    int firstRow = -1, lastRow = -1;
    std::vector<int> approvalReset;
    int refused = 0;  // cells not written: closed, negative or not a count
    // Set when the entry would take the sheet's spots beyond its limit: the
    // message, and nothing of the entry was written.
    QString refusal;
    bool changed() const { return firstRow >= 0; }
    void touch(int row);
};

// What a day cell makes of a typed text.
struct TypedSpots {
    enum class Kind {
        Count,    // a count (blank is 0)
        Text,     // a text that is no number, kept as typed where a cell takes any text
        Refused,  // not taken: `refusal` says why
    };
    Kind kind = Kind::Count;
    int count = 0;
    QString refusal;
};

// Spots of an order, one row per schedule line and one column per day of
// the order period. Keeps the counts, which cells are open and each row's
// total; every entry changes open cells only.
class SpotSheet {
public:
    static constexpr int MaxCount = 32767;

    // --- days
    // The first call lays the days out; later calls keep the counts of the
    // days that remain and drop those of the days that go.
    void setPeriod(const QDate& start, const QDate& end);
    QDate start() const { return m_start; }
    QDate end() const { return m_end; }
    int dayCount() const { return m_days; }
    QDate date(int day) const { return m_start.addDays(day); }
    int dayOf(const QDate& d) const;  // -1 outside the period
    static bool isWeekend(const QDate& d) { return d.dayOfWeek() > 5; }
    // Spots a new period would drop (asked before narrowing it).
    qint64 spotsOutside(const QDate& start, const QDate& end) const;

    // --- the order around it
    void setContext(const SpotContext& context);  // repaints every row
    const SpotContext& context() const { return m_context; }
    void setReadOnly(bool readOnly) { m_context.readOnly = readOnly; }
    bool isReadOnly() const { return m_context.readOnly; }
    // The lock state of a vendor's purchase order for a month; with an empty
    // month 1 when any of the vendor's purchase orders is locked.
    int purchaseLockState(int vendorId, const QString& month) const;

    // --- rows
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    void insertRows(int at, int count = 1);
    void removeRows(int at, int count = 1);
    void moveRow(int from, int to);
    const SpotLine& line(int row) const { return m_rows[row].line; }
    void setLine(int row, const SpotLine& line);  // repaints the row
    void setMask(int row, const QString& mask);

    // --- counts
    // A cell takes at most MaxCount, but holds what was loaded: a day's
    // stored rows summed, in 64 bits.
    qint64 count(int row, int day) const { return m_rows[row].counts[day]; }
    // A typed text that is no number, shown in its cell until the cell changes.
    QString text(int row, int day) const;
    // In 64 bits: a row of a long period at full counts passes 32 bits.
    qint64 total(int row) const { return m_rows[row].total; }
    bool isOpen(int row, int day) const { return m_rows[row].open[day] != 0; }
    // Whether an entry may change this cell now.
    bool canEdit(int row, int day) const { return !m_context.readOnly && isOpen(row, day); }
    // Spots per date, including dates outside the period that were loaded.
    std::map<QDate, qint64> spots(int row) const;
    // Loading: counts as stored, open or not; dates outside the period are kept aside.
    void setSpots(int row, const std::map<QDate, qint64>& spots);
    // Another row's cells as they show: counts, typed texts and loaded spots
    // outside the period, open or not.
    void copySpots(int from, int to);
    // Whether the line has no spots on any day of that weekday (Monday 1).
    bool isWeekdayFree(int row, int dayOfWeek) const;
    // The spots the order's save writes as rows: every day of the lines
    // that are not group copies, loaded ones outside the period too.
    qint64 orderSpots() const;
    // The most orderSpots() an entry may make (0: no limit). An entry that
    // would pass it is refused whole with SpotChange::refusal; one that
    // lowers the spots, or keeps them, passes, so a sheet loaded beyond the
    // limit can be brought down.
    void setSpotLimit(qint64 limit) { m_spotLimit = limit; }
    qint64 spotLimit() const { return m_spotLimit; }

    // --- entry (each refuses closed cells and negative counts; one that
    // would take the spots beyond the limit is refused whole)
    // A count typed into one cell; on a package header the count also goes
    // into the open empty cells of its items below.
    SpotChange type(int row, int day, int count);
    // A text that is no number, where a cell takes any text: it counts 0.
    SpotChange typeText(int row, int day, const QString& text);
    // The same count into every open cell of a range ("输入档次").
    SpotChange fill(const SpotRange& range, int count);
    // Delete: empties the open cells of a range.
    SpotChange clear(const SpotRange& range);
    // A block of counts, TAB between cells and a line per row, from a top
    // left cell; a closed cell keeps its count and the block does not shift.
    // A cell that does not read as a count (readTyped) is skipped.
    SpotChange paste(int row, int day, const QString& block);
    // Whether every cell of a pasted block is empty or reads as a count; a
    // block without any count is none.
    static bool isCountBlock(const QString& block);
    // The block of a range as text for the clipboard.
    QString copy(const SpotRange& range) const;

    // What a cell holds: a whole number from 0 to MaxCount.
    static NumberRange countRange() { return NumberRange::whole(0, MaxCount); }
    // A text typed into a day cell, read whole by the reader of typed numbers
    // (full-width digits as plain ones; never a leading part, never an
    // exponent): blank is 0; a fraction, a negative count or one beyond
    // MaxCount is refused with a message naming "次数". A text that is no
    // number is refused too, unless `anyText`: then it stays as typed and
    // counts 0.
    static TypedSpots readTyped(const QString& text, bool anyText);
    // The answer of "输入档次": a number read whole, taken to the nearest
    // whole count (a half to the even one). A text that is no number, or no
    // count once rounded, is refused ("档次请输入整数!", or the range).
    static TypedSpots readAnswer(const QString& text);

    void paintAll();
    void paint(int row);

private:
    struct Row {
        SpotLine line;
        std::vector<qint64> counts;
        std::vector<unsigned char> open;
        std::map<QDate, qint64> outside;  // loaded spots on dates without a day
        std::map<QDate, QString> texts; // typed texts that count 0
        qint64 total = 0;
    };
    // What an entry changed, to put back when the limit refuses it.
    struct Undo {
        struct Cell {
            int row, day;
            qint64 count;
            std::optional<QString> text;
        };
        std::vector<Cell> cells;
        std::vector<std::pair<int, int>> approvals;  // row, daypartFlag before
    };
    Row newRow() const;
    void sum(Row& r);
    SpotChange limited(const std::function<SpotChange()>& entry);
    SpotChange typeCell(int row, int day, int count);
    SpotChange fillRange(const SpotRange& range, int count);
    SpotChange pasteBlock(int row, int day, const QString& block);
    void rollBack(const Undo& undo);
    bool write(int row, int day, int count, SpotChange& change);
    void spreadToItems(int headerRow, int day, int count, SpotChange& change);
    void resetApproval(int row, SpotChange& change);

    QDate m_start, m_end;
    int m_days = 0;
    SpotContext m_context;
    std::vector<Row> m_rows;
    qint64 m_spotLimit = 0;
    Undo* m_undo = nullptr;  // while a limited entry runs
};

} // namespace k7::schedule

namespace k7::schedule {

// A weekday mask edit of a line: days that would go off while the line has
// spots on them stay on.
struct MaskEdit {
    QString mask;              // the mask to keep
    std::vector<int> refused;  // weekdays kept on, Monday 1
};
MaskEdit guardMask(const SpotSheet& sheet, int row, const QString& before, const QString& after);

} // namespace k7::schedule
