/*
 * Holds the monitoring detail's rows in memory between loads. load replaces them; ticks only
 * select rows; setTickedAired and edit change a spot and mark its row; marks collects the marked
 * rows for the save; saved clears the marks once that save has committed. A tick is never written,
 * while a mark means the row goes into the next save. m_changed is the flag the close question
 * reads.
 */
#include "airing/data/MonitorDetail.h"

namespace k7::airing {

void MonitorDetail::load(std::vector<MonitorSpot> spots)
{
    m_rows.clear();
    m_rows.reserve(spots.size());
    for (MonitorSpot& s : spots)
        m_rows.push_back({std::move(s), false, false});
}

void MonitorDetail::toggleTick(int row)
{
    // A row outside 0..size()-1 is ignored.
    if (row >= 0 && row < size())
        m_rows[size_t(row)].ticked = !m_rows[size_t(row)].ticked;
}

void MonitorDetail::tickAll(bool on)
{
    for (Row& r : m_rows)
        r.ticked = on;
}

bool MonitorDetail::setTickedAired(bool aired)
{
    bool any = false;
    for (Row& r : m_rows)
        if (r.ticked) {
            r.spot.aired = aired;
            r.marked = true;
            any = true;
        }
    // With no ticked row, m_changed stays as it was.
    if (any)
        m_changed = true;
    return any;
}

bool MonitorDetail::canEdit(int row, Field field, bool mayChange) const
{
    if (!mayChange || row < 0 || row >= size())
        return false;
    switch (field) {
    case Field::Remark:
        return true;
    case Field::Reason:
        return !m_rows[size_t(row)].spot.aired;
    case Field::Other:
        break;
    }
    return false;
}

bool MonitorDetail::edit(int row, Field field, const QString& text, bool mayChange)
{
    if (!canEdit(row, field, mayChange))
        return false;
    MonitorSpot& s = m_rows[size_t(row)].spot;
    (field == Field::Remark ? s.remark : s.reason) = text;
    m_rows[size_t(row)].marked = true;
    m_changed = true;
    return true;
}

std::vector<MonitorMark> MonitorDetail::marks() const
{
    std::vector<MonitorMark> out;
    for (const Row& r : m_rows)
        if (r.marked)
            out.push_back({r.spot.orderId, r.spot.item, r.spot.showDate, r.spot.id, r.spot.aired, r.spot.remark,
                           r.spot.reason});
    return out;
}

void MonitorDetail::saved()
{
    for (Row& r : m_rows)
        r.marked = false;
    m_changed = false;
}

} // namespace k7::airing
