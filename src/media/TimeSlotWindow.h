#pragma once
#include "core/DocumentWindow.h"
#include "media/data/ColumnSettings.h"
#include "media/data/DaypartStore.h"

#include <QString>
#include <vector>

class QComboBox;
class QLabel;
class QMenu;
class QSplitter;

namespace k7::grid {
class Grid;
}

namespace k7::media {

// The time slots and pages of each medium with managed resources, edited in
// place: the media on the left, the slots of the chosen medium on the right
// with one blank entry row at the bottom for a new slot.
class TimeSlotWindow : public core::DocumentWindow {
    Q_OBJECT
public:
    explicit TimeSlotWindow(QWidget* parent = nullptr);

    grid::Grid* mediaList() const { return m_media; }
    grid::Grid* slotGrid() const { return m_slots; }
    QComboBox* filterBox() const { return m_filter; }
    QLabel* typeLabel() const { return m_type; }
    QMenu* gridMenu() const { return m_menu; }
    bool hasChanges() const { return isChanged(); }

    // The commands (also reached by the keys and the toolbar).
    void LoadDaypartMediaList();
    void LoadDayparts();
    bool SaveDayparts() { return saveDocument(); }
    void DeleteDaypart();
    void FindInDayparts();
    void PrintDayparts();
    void ShowDaypartLog();
    // The vendor pick list of the current slot row ("..." of 供应商).
    void PickVendor(int row);

protected:
    bool writeDocument() override;
    void documentCommand(core::ToolbarKey key) override;
    // Only a user who may add slots is asked about unsaved edits.
    bool shouldAskToSave() const override;
    ui::Answer askToSave(bool withCancel) override;

private:
    void SetupDaypartColumns();
    void setupEditors();
    void applyLoadedState(bool afterDelete);
    void setSaveOn(bool on);
    void cellChanged(int row, int column);
    void mediumChosen(int row);
    void filterChosen(int index);
    QString currentMediaId() const;
    DaypartEdit rowEdit(int row) const;
    void fillRow(int row, const Daypart& d);
    int dataRows() const;  // slot rows without the blank entry row
    UserContext user() const;

    grid::Grid* m_media;
    grid::Grid* m_slots;
    QSplitter* m_split;
    QLabel* m_type;
    QComboBox* m_filter;
    QMenu* m_menu;
    std::vector<ColumnSetting> m_settings;
    QString m_mask;
    bool m_busy = false;
    QString m_mediumId;  // the medium whose slots are shown
    int m_filterIndex = 0;
};

} // namespace k7::media
