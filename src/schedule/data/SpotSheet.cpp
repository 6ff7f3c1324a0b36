/*
 * Keeps an order's spot counts as rows of schedule lines by days of the order period, and decides
 * for each cell whether an entry may change it. paint() works out open cells from the line's slot
 * approval, weekday mask, medium deadline and the vendor's purchase locks; setContext, setLine,
 * setMask and setPeriod repaint so the open flags stay current. Every entry writes through
 * write(), which refuses closed cells, records the old cell into an active Undo and keeps the row
 * total in step. type, fill and paste run inside limited(), which compares orderSpots() before and
 * after and rolls the entry back whole when it would raise the spots past the limit.
 */
#include "schedule/data/SpotSheet.h"
#include "schedule/data/LineMask.h"
#include "orders/data/OrderRules.h"

#include <QStringList>
#include <algorithm>

namespace k7::schedule {

// Widens the redraw span to take in row; a firstRow below 0 means nothing was touched yet.
void SpotChange::touch(int row)
{
    if (firstRow < 0 || row < firstRow)
        firstRow = row;
    if (row > lastRow)
        lastRow = row;
}

// --- days

void SpotSheet::setPeriod(const QDate& start, const QDate& end)
{
    // Invalid or reversed periods are ignored and the sheet stays as it was.
    if (!start.isValid() || !end.isValid() || end < start)
        return;
    const int days = static_cast<int>(start.daysTo(end)) + 1;
    // First layout: rows get zeroed days, and kept-aside loaded spots whose dates now fall in the
    // period move into their cells.
    if (m_days == 0 || !m_start.isValid()) {
        m_start = start;
        m_end = end;
        m_days = days;
        for (Row& r : m_rows) {
            r.counts.assign(days, 0);
            r.open.assign(days, 0);
            for (auto it = r.outside.begin(); it != r.outside.end();) {
                const int d = dayOf(it->first);
                if (d >= 0) {
                    r.counts[d] = it->second;
                    it = r.outside.erase(it);
                } else {
                    ++it;
                }
            }
            sum(r);
        }
        paintAll();
        return;
    }
    // Old day d lands on new day d + shift; days falling outside are dropped.
    const int shift = static_cast<int>(start.daysTo(m_start));
    for (Row& r : m_rows) {
        std::vector<qint64> counts(days, 0);
        for (int d = 0; d < m_days; ++d) {
            const int nd = d + shift;
            if (nd >= 0 && nd < days)
                counts[nd] = r.counts[d];
        }
        r.counts.swap(counts);
        // Open flags are cleared here and set again by the paintAll() at the end, once the new
        // start is in place.
        r.open.assign(days, 0);
    }
    m_start = start;
    m_end = end;
    m_days = days;
    for (Row& r : m_rows) {
        // Loaded spots outside the old period show once their day comes in.
        for (auto it = r.outside.begin(); it != r.outside.end();) {
            const int d = dayOf(it->first);
            if (d >= 0) {
                // Added, since the day may already hold a count carried over from the old period.
                r.counts[d] += it->second;
                it = r.outside.erase(it);
            } else {
                ++it;
            }
        }
        sum(r);
    }
    paintAll();
}

int SpotSheet::dayOf(const QDate& d) const
{
    // Also -1 before any period is set, as m_start is then invalid.
    if (!m_start.isValid() || d < m_start || d > m_end)
        return -1;
    return static_cast<int>(m_start.daysTo(d));
}

qint64 SpotSheet::spotsOutside(const QDate& start, const QDate& end) const
{
    // Sums only positive counts on current days outside the range; spots already kept aside
    // outside the period are not counted.
    qint64 n = 0;
    for (const Row& r : m_rows)
        for (int d = 0; d < m_days; ++d)
            if (r.counts[d] > 0) {
                const QDate day = date(d);
                if (day < start || day > end)
                    n += r.counts[d];
            }
    return n;
}

// --- the order around it

void SpotSheet::setContext(const SpotContext& context)
{
    m_context = context;
    paintAll();
}

int SpotSheet::purchaseLockState(int vendorId, const QString& month) const
{
    // The first matching purchase order of the vendor decides; with no match the result is 0,
    // which leaves days open.
    for (const PurchaseLock& p : m_context.purchases) {
        if (p.vendorId != vendorId)
            continue;
        // A lock that cannot be read closes the days as a lock does: they
        // open only under a lock read as open.
        if (month.isEmpty()) {
            // With an empty month only a status of 1 or -1, or an unread one, counts as locked;
            // other statuses go on to the next purchase order.
            if (p.lockStatus.isUnread() || std::abs(*p.lockStatus) == 1)
                return 1;
        } else if (p.month == month) {
            // An unread status reads as 1, the one value that closes days in paint().
            return p.lockStatus.isUnread() ? 1 : std::abs(*p.lockStatus);
        }
    }
    return 0;
}

// --- rows

SpotSheet::Row SpotSheet::newRow() const
{
    Row r;
    r.counts.assign(m_days, 0);
    r.open.assign(m_days, 0);
    return r;
}

void SpotSheet::insertRows(int at, int count)
{
    // Positions are clamped to the ends and a negative count inserts nothing; new rows are not
    // painted, so they stay closed until setLine or paint runs.
    at = std::clamp(at, 0, rowCount());
    m_rows.insert(m_rows.begin() + at, static_cast<size_t>(std::max(count, 0)), newRow());
}

void SpotSheet::removeRows(int at, int count)
{
    if (at < 0 || count <= 0 || at >= rowCount())
        return;
    // A count running past the end removes only up to the last row.
    const int last = std::min(at + count, rowCount());
    m_rows.erase(m_rows.begin() + at, m_rows.begin() + last);
}

void SpotSheet::moveRow(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= rowCount() || to >= rowCount())
        return;
    // The row is taken out before inserting, so `to` indexes the shortened vector and the row
    // lands at index `to`.
    Row r = std::move(m_rows[from]);
    m_rows.erase(m_rows.begin() + from);
    m_rows.insert(m_rows.begin() + to, std::move(r));
}

void SpotSheet::setLine(int row, const SpotLine& line)
{
    m_rows[row].line = line;
    paint(row);
}

void SpotSheet::setMask(int row, const QString& mask)
{
    // Drops weekdays even where spots remain; guardMask is what keeps such weekdays on.
    m_rows[row].line.mask = mask;
    paint(row);
}

// --- counts

std::map<QDate, qint64> SpotSheet::spots(int row) const
{
    const Row& r = m_rows[row];
    // Kept-aside spots come first, period days are added over them, and days holding 0 are left
    // out.
    std::map<QDate, qint64> out = r.outside;
    for (int d = 0; d < m_days; ++d)
        if (r.counts[d] != 0)
            out[date(d)] = r.counts[d];
    return out;
}

void SpotSheet::setSpots(int row, const std::map<QDate, qint64>& spots)
{
    Row& r = m_rows[row];
    // Loading replaces counts, kept-aside spots and typed texts alike, without regard to open
    // cells or the spot limit.
    std::fill(r.counts.begin(), r.counts.end(), 0);
    r.outside.clear();
    r.texts.clear();
    for (const auto& [day, n] : spots) {
        const int d = dayOf(day);
        if (d >= 0)
            r.counts[d] += n;
        else
            r.outside[day] += n;
    }
    sum(r);
}

void SpotSheet::copySpots(int from, int to)
{
    if (from == to)
        return;
    const Row& f = m_rows[from];
    Row& r = m_rows[to];
    r.counts = f.counts;
    r.outside = f.outside;
    r.texts = f.texts;
    // The target keeps its own line and open flags, and no undo is recorded.
    r.total = f.total;
}

bool SpotSheet::isWeekdayFree(int row, int dayOfWeek) const
{
    const Row& r = m_rows[row];
    // Offset of the first day of that weekday: a period starting on a Wednesday (3) asked for
    // Monday (1) gives (1 - 3 + 7) % 7 = 5. Only positive counts in the period count.
    const int first = (dayOfWeek - m_start.dayOfWeek() + 7) % 7;
    for (int d = first; d < m_days; d += 7)
        if (r.counts[d] > 0)
            return false;
    return true;
}

qint64 SpotSheet::orderSpots() const
{
    qint64 n = 0;
    for (const Row& r : m_rows) {
        // Only positive counts add up, kept-aside ones included.
        if (r.line.isGroupCopy())
            continue;
        for (qint64 c : r.counts)
            if (c > 0)
                n += c;
        for (const auto& [day, c] : r.outside)
            if (c > 0)
                n += c;
    }
    return n;
}

void SpotSheet::sum(Row& r)
{
    // The total covers the period's days only, not spots kept aside outside it.
    qint64 t = 0;
    for (qint64 c : r.counts)
        t += c;
    r.total = t;
}

// --- entry

namespace {

const QString kCountField = QStringLiteral("次数");

} // namespace

TypedSpots SpotSheet::readTyped(const QString& text, bool anyText)
{
    const NumberRange range = countRange();
    const NumberReading r = readNumber(text, range);
    // An empty reading yields the default TypedSpots, a count of 0.
    if (r.empty())
        return {};
    // What the reader took is a number it holds.
    if (const Held<int64_t> n = r.value.wholePart(); r.ok() && n.isHeld())
        return {TypedSpots::Kind::Count, static_cast<int>(*n), {}};
    // Only a text that is no number may stay as text; a fraction or an out-of-range count is
    // refused even with anyText.
    if (anyText && r.fault == NumberReading::Fault::NotANumber)
        return {TypedSpots::Kind::Text, 0, {}};
    return {TypedSpots::Kind::Refused, 0, r.message(kCountField, range)};
}

TypedSpots SpotSheet::readAnswer(const QString& text)
{
    const QString field = QStringLiteral("档次");
    const NumberRange range = countRange();
    const auto beyond = [&](NumberReading::Fault fault) {
        return TypedSpots{TypedSpots::Kind::Refused, 0, NumberReading{fault, {}}.message(field, range)};
    };
    // Read to four decimals, then taken to the nearest count.
    const NumberReading r = readNumber(text, NumberRange::decimal(18, 4));
    // Limits of the wide decimal read are reported with the count range, so the message gives a
    // cell's bounds.
    if (r.fault == NumberReading::Fault::TooLarge || r.fault == NumberReading::Fault::TooSmall)
        return beyond(r.fault);
    const Held<int64_t> held = r.value.units();
    if (!r.ok() || held.isUnread())
        return {TypedSpots::Kind::Refused, 0, QStringLiteral("档次请输入整数!")};
    const int64_t units = *held;
    // Rounds the magnitude half to even: 2.5 stays 2, 3.5 becomes 4, 2.6 becomes 3.
    const int64_t size = units < 0 ? -units : units;
    int64_t whole = size / Money::Scale;
    const int64_t fraction = size % Money::Scale;
    if (fraction > Money::Scale / 2 || (fraction == Money::Scale / 2 && whole % 2 == 1))
        ++whole;
    // A negative number rounding to 0, such as -0.4, is taken as 0; one rounding to -1 or below is
    // too small.
    if (units < 0 && whole > 0)
        return beyond(NumberReading::Fault::TooSmall);
    if (whole > MaxCount)
        return beyond(NumberReading::Fault::TooLarge);
    return {TypedSpots::Kind::Count, static_cast<int>(whole), {}};
}

SpotChange SpotSheet::limited(const std::function<SpotChange()>& entry)
{
    // Without a limit, or inside an entry already limited, the entry runs directly so one Undo
    // collects all its writes.
    if (m_spotLimit <= 0 || m_undo)
        return entry();
    const qint64 before = orderSpots();
    Undo undo;
    // m_undo points at this stack Undo only while the entry runs, so write and resetApproval
    // record into it.
    m_undo = &undo;
    SpotChange change = entry();
    m_undo = nullptr;
    const qint64 after = orderSpots();
    // Passes within the limit or when no spots are added, so a sheet loaded beyond the limit can
    // still be lowered.
    if (after <= m_spotLimit || after <= before)
        return change;
    rollBack(undo);
    // No rows are touched in the returned change, so changed() is false, and refused is at least
    // 1.
    SpotChange refused;
    refused.refused = std::max(change.refused, 1);
    refused.refusal = orders::spotLimitMessage(after);
    return refused;
}

void SpotSheet::rollBack(const Undo& undo)
{
    // Undone newest first, so a cell or flag recorded twice ends at its value from before the
    // entry.
    for (auto it = undo.approvals.rbegin(); it != undo.approvals.rend(); ++it)
        m_rows[it->first].line.daypartFlag = it->second;
    for (auto it = undo.cells.rbegin(); it != undo.cells.rend(); ++it) {
        Row& r = m_rows[it->row];
        r.total += it->count - r.counts[it->day];
        r.counts[it->day] = it->count;
        // A recorded text comes back; a cell that had none keeps none, as write already erased
        // any.
        if (it->text)
            r.texts[date(it->day)] = *it->text;
    }
}

void SpotSheet::resetApproval(int row, SpotChange& change)
{
    SpotLine& l = m_rows[row].line;
    // Only an approved slot booking is reset and reported; the row is not repainted here.
    if (l.daypartFlag != 0) {
        if (m_undo)
            m_undo->approvals.emplace_back(row, l.daypartFlag);
        l.daypartFlag = 0;
        change.approvalReset.push_back(row);
    }
}

bool SpotSheet::write(int row, int day, int count, SpotChange& change)
{
    if (!canEdit(row, day) || count < 0 || count > MaxCount) {
        ++change.refused;
        return false;
    }
    Row& r = m_rows[row];
    // The old count and text are recorded before any change, even when the count turns out the
    // same.
    if (m_undo) {
        const auto text = r.texts.find(date(day));
        m_undo->cells.push_back({row, day, r.counts[day],
                                 text == r.texts.end() ? std::nullopt : std::optional<QString>(text->second)});
    }
    const bool hadText = r.texts.erase(date(day)) > 0;
    // Same count: nothing changes, but a dropped text still needs a redraw; false means no
    // approval reset.
    if (r.counts[day] == count) {
        if (hadText)
            change.touch(row);
        return false;
    }
    r.total += count - r.counts[day];
    r.counts[day] = count;
    change.touch(row);
    return true;
}

void SpotSheet::spreadToItems(int headerRow, int day, int count, SpotChange& change)
{
    if (count <= 0)
        return;
    const QString& package = m_rows[headerRow].line.packageId;
    for (int i = headerRow + 1; i < rowCount(); ++i) {
        const SpotLine& l = m_rows[i].line;
        // Items are the rows directly below the header with the same package; the walk stops at
        // the first other row.
        if (!l.isPackageItem() || l.packageId != package)
            break;
        // Only open, empty item cells take the count, so items already set keep theirs.
        if (isOpen(i, day) && m_rows[i].counts[day] == 0) {
            // Refusals and spans of item writes go to a throwaway change, so closed items add
            // nothing to refused; the row is touched here instead.
            SpotChange quiet;
            if (write(i, day, count, quiet)) {
                change.touch(i);
                resetApproval(i, change);
            }
        }
    }
}

SpotChange SpotSheet::type(int row, int day, int count)
{
    return limited([&] { return typeCell(row, day, count); });
}

SpotChange SpotSheet::typeCell(int row, int day, int count)
{
    SpotChange change;
    // A cell outside the sheet is not counted as refused: the change comes back empty.
    if (row < 0 || row >= rowCount() || day < 0 || day >= m_days)
        return change;
    if (!canEdit(row, day) || count < 0 || count > MaxCount) {
        change.refused = 1;
        return change;
    }
    if (write(row, day, count, change))
        resetApproval(row, change);
    // Spreads even when the header already held this count, so empty item cells still fill.
    if (m_rows[row].line.isPackageHeader())
        spreadToItems(row, day, count, change);
    return change;
}

SpotChange SpotSheet::typeText(int row, int day, const QString& text)
{
    // The cell goes to 0 first through the limited entry; the text is stored only afterwards,
    // since write erases a cell's text.
    SpotChange change = type(row, day, 0);
    if (change.refused || row < 0 || row >= rowCount() || day < 0 || day >= m_days)
        return change;
    m_rows[row].texts[date(day)] = text;
    change.touch(row);
    return change;
}

QString SpotSheet::text(int row, int day) const
{
    const auto& texts = m_rows[row].texts;
    const auto it = texts.find(date(day));
    return it == texts.end() ? QString() : it->second;
}

SpotChange SpotSheet::fill(const SpotRange& range, int count)
{
    return limited([&] { return fillRange(range, count); });
}

SpotChange SpotSheet::fillRange(const SpotRange& range, int count)
{
    SpotChange change;
    if (count < 0 || count > MaxCount) {
        change.refused = 1;
        return change;
    }
    const int top = std::max(range.top, 0), bottom = std::min(range.bottom, rowCount() - 1);
    const int left = std::max(range.left, 0), right = std::min(range.right, m_days - 1);
    for (int row = top; row <= bottom; ++row) {
        bool wrote = false;
        for (int d = left; d <= right; ++d) {
            // Closed cells are skipped without adding to refused, unlike typeCell and pasteBlock.
            if (!canEdit(row, d))
                continue;
            wrote |= write(row, d, count, change);
            if (m_rows[row].line.isPackageHeader())
                spreadToItems(row, d, count, change);
        }
        if (wrote)
            resetApproval(row, change);
    }
    return change;
}

SpotChange SpotSheet::clear(const SpotRange& range)
{
    // Not passed through limited(); only cells holding a count or a text are written, and closed
    // ones are skipped uncounted.
    SpotChange change;
    const int top = std::max(range.top, 0), bottom = std::min(range.bottom, rowCount() - 1);
    const int left = std::max(range.left, 0), right = std::min(range.right, m_days - 1);
    for (int row = top; row <= bottom; ++row) {
        bool wrote = false;
        for (int d = left; d <= right; ++d)
            if ((m_rows[row].counts[d] != 0 || m_rows[row].texts.count(date(d))) && canEdit(row, d))
                wrote |= write(row, d, 0, change);
        if (wrote)
            resetApproval(row, change);
    }
    return change;
}

SpotChange SpotSheet::paste(int row, int day, const QString& block)
{
    return limited([&] { return pasteBlock(row, day, block); });
}

SpotChange SpotSheet::pasteBlock(int row, int day, const QString& block)
{
    SpotChange change;
    QString text = block;
    // One trailing line break is dropped so it adds no empty line, which would read as a blank,
    // that is 0, and empty a row's first cell.
    text.remove(QLatin1Char('\r'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Lines and cells past the sheet's last row or day are dropped silently.
    for (int i = 0; i < lines.size() && row + i < rowCount(); ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        bool wrote = false;
        for (int j = 0; j < cells.size() && day + j < m_days; ++j) {
            const int r = row + i, d = day + j;
            const TypedSpots cell = readTyped(cells[j], false);
            // Such cells are counted and skipped while later cells keep their positions; blank
            // cells read as 0 and empty their cells.
            if (cell.kind != TypedSpots::Kind::Count || !canEdit(r, d)) {
                ++change.refused;
                continue;
            }
            wrote |= write(r, d, cell.count, change);
        }
        if (wrote)
            resetApproval(row + i, change);
    }
    return change;
}

bool SpotSheet::isCountBlock(const QString& block)
{
    bool any = false;
    // Split as in pasteBlock, but blank cells are skipped, so a block of only blanks is not a
    // count block.
    const QStringList lines = QString(block).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (const QString& line : lines)
        for (const QString& cell : line.split(QLatin1Char('\t'))) {
            if (cell.trimmed().isEmpty())
                continue;
            if (readTyped(cell, false).kind != TypedSpots::Kind::Count)
                return false;
            any = true;
        }
    return any;
}

QString SpotSheet::copy(const SpotRange& range) const
{
    QStringList lines;
    for (int row = std::max(range.top, 0); row <= std::min(range.bottom, rowCount() - 1); ++row) {
        QStringList cells;
        for (int d = std::max(range.left, 0); d <= std::min(range.right, m_days - 1); ++d)
            cells << (m_rows[row].counts[d] ? QString::number(m_rows[row].counts[d]) : QString());
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QStringLiteral("\r\n"));
}

// --- open cells

void SpotSheet::paintAll()
{
    for (int r = 0; r < rowCount(); ++r)
        paint(r);
}

void SpotSheet::paint(int row)
{
    Row& r = m_rows[row];
    const SpotLine& l = r.line;
    if (l.isGroupCopy()) {
        std::fill(r.open.begin(), r.open.end(), 0);
        return;
    }
    // A package header opens every day, with no mask, deadline or lock check.
    if (l.isPackageHeader()) {
        std::fill(r.open.begin(), r.open.end(), 1);
        return;
    }
    std::fill(r.open.begin(), r.open.end(), 0);
    // An approved booking stays fixed unless its slot approves itself and
    // the order is not past the slot step yet.
    if (l.daypartId > 0 && l.daypartFlag != 0
        && (!l.selfApproving || m_context.orderStep > m_context.daypartStep))
        return;
    // Looked up by the medium in capitals; a missing deadline yields an empty text and closes
    // nothing.
    const auto dl = m_context.deadlines.constFind(l.mediaId.toUpper());
    const QString deadlineText = dl == m_context.deadlines.constEnd() ? QString() : *dl;
    const QDate deadline = QDate::fromString(deadlineText, QStringLiteral("yyyyMMdd"));
    bool running[8] = {};
    // Indexed by QDate::dayOfWeek, Monday 1 to Sunday 7; slot 0 stays unused.
    for (int w = 1; w <= 7; ++w)
        running[w] = maskRuns(l.mask, w);
    int month = -1, lock = 0;
    for (int d = 0; d < m_days; ++d) {
        const QDate day = date(d);
        if (!running[day.dayOfWeek()])
            continue;
        // A parsable deadline closes every day up to and including it; one that does not parse is
        // compared as "yyyyMMdd" text.
        if (deadline.isValid() ? day <= deadline
                               : !deadlineText.isEmpty()
                                     && day.toString(QStringLiteral("yyyyMMdd")) <= deadlineText)
            continue;
        // year * 100 + month gives the six-digit "yyyymm" that PurchaseLock::month holds; the lock
        // is read again only when the month changes.
        const int ym = day.year() * 100 + day.month();
        if (ym != month) {
            month = ym;
            lock = purchaseLockState(l.vendorId, QString::number(ym));
        }
        // Only a lock state of 1 closes a day; 0 and other states leave it open.
        if (lock != 1)
            r.open[d] = 1;
    }
}

} // namespace k7::schedule

namespace k7::schedule {

MaskEdit guardMask(const SpotSheet& sheet, int row, const QString& before, const QString& after)
{
    MaskEdit e;
    // A weekday that ran before, is off after and still has spots is turned back on and reported;
    // weekdays turned on, or already off, stay as edited.
    WeekdayBoxes days = maskBoxes(after);
    for (int w = 1; w <= 7; ++w)
        if (maskRuns(before, w) && !days[w - 1] && !sheet.isWeekdayFree(row, w)) {
            days[w - 1] = true;
            e.refused.push_back(w);
        }
    e.mask = maskFromBoxes(days);
    return e;
}

} // namespace k7::schedule
