#pragma once
// The available (frm0208) and the occupied (frm0209) resource queries: per
// slot of a medium and per date of a period, what is left of the slot's
// capacity, or what is booked on it. Each slot row unfolds into the order
// lines behind it, read on its first unfolding; the export reads them all.
#include "airing/data/ResourceQueryStore.h"
#include "dialogs/OutlineListWindow.h"

namespace k7::airing {

class ResourceConditions;

class ResourceQueryWindow : public dialogs::OutlineListWindow {
    Q_OBJECT
public:
    ResourceQueryWindow(ResourceQueryKind kind, QWidget* parent = nullptr);

    ResourceConditions* conditions() const { return m_conditions; }
    ResourceQueryKind kind() const { return m_kind; }

    // Filter: the condition dialog; a confirmation queries.
    void showConditions();
    // Print: asks, reads the lines of every slot not read yet (each keeps
    // its folding) and exports the grid.
    void exportAll();

    // The colour of an overbooked date and of its slot's marker column.
    static QColor overbookedColour();

protected:
    bool readList() override;
    int readChildren(int row) override;
    QString stateMask(bool hasRows) const override;
    void runCommand(core::ToolbarKey key) override;

private:
    ResourceFilter currentFilter() const;
    void rebuildDateColumns(const QString& from, const QString& to);
    void applyColumnSettings();
    ResourceQueryStore store() const;

    ResourceQueryKind m_kind;
    ResourceConditions* m_conditions;
};

} // namespace k7::airing
