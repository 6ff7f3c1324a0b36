#pragma once
#include "dialogs/PickerDialog.h"
#include "rates/data/SlotChoices.h"

class QPushButton;

namespace k7::grid {
class Grid;
}

namespace k7::rates {

class PricedLineGrid;

// Picks managed slots or pages of a medium and vendor valid in a year. The
// list shows the caller's captions and hides what the caller hides.
class SlotPicker : public dialogs::PickerDialog {
    Q_OBJECT
public:
    SlotPicker(Database& db, const PricedLineGrid& caller, const QString& mediaId, int vendorId, int year, QWidget* parent = nullptr);

    // False when the slots could not be read; the failure has been
    // reported and the picker is not to be shown.
    bool loaded() const { return m_loaded; }
    // The ticked slots in list order, after 确定; empty otherwise.
    const std::vector<SlotChoice>& chosen() const { return m_chosen; }
    const std::vector<SlotChoice>& answer() const { return m_chosen; }
    grid::Grid* list() const { return m_list; }

    void tickAll(bool on) { tickAllRows(on); }
    void tickOthers() { tickOtherRows(); }
    void accept() override;

private:
    grid::Grid* m_list;
    bool m_loaded = false;
    std::vector<SlotChoice> m_slots;
    std::vector<SlotChoice> m_chosen;
};

// Puts the slots as light-blue lines at the caller's insertion row, in
// their order; `withMedia` writes their medium too (the package lines have one).
void insertSlotLines(PricedLineGrid& lines, const std::vector<SlotChoice>& chosen, bool withMedia);

} // namespace k7::rates
