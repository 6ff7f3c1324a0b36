#pragma once
// What the monitoring detail holds between loads: the spots with their
// ticks and marks, the changed flag, and the rules of what may be edited.
// The window shows it; the save takes its marks.
#include "airing/data/MonitorStore.h"

namespace k7::airing {

class MonitorDetail {
public:
    enum class Field { Remark, Reason, Other };

    // A fresh load: every tick and mark is gone. The changed flag stays as
    // it was, so a reload never hides an unsaved change from the close
    // question.
    void load(std::vector<MonitorSpot> spots);
    int size() const { return int(m_rows.size()); }
    const MonitorSpot& spot(int row) const { return m_rows[size_t(row)].spot; }
    bool ticked(int row) const { return m_rows[size_t(row)].ticked; }
    bool marked(int row) const { return m_rows[size_t(row)].marked; }
    bool changed() const { return m_changed; }

    // Ticks are no changes.
    void toggleTick(int row);
    void tickAll(bool on);

    // Marks every ticked row aired or not aired; reason and remark stay.
    // False, and nothing changed, when no row is ticked.
    bool setTickedAired(bool aired);

    // The remark always (with the Change right); the reason only on a row
    // that has not aired.
    bool canEdit(int row, Field field, bool mayChange) const;
    // An edit the grid finished; refused where canEdit says no.
    bool edit(int row, Field field, const QString& text, bool mayChange);

    // What the save writes: the marked rows, top down.
    std::vector<MonitorMark> marks() const;
    // After a committed save: the next save writes only what is marked since.
    void saved();

private:
    struct Row {
        MonitorSpot spot;
        bool ticked = false;
        bool marked = false;
    };
    std::vector<Row> m_rows;
    bool m_changed = false;
};

} // namespace k7::airing
