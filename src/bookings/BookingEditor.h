#pragma once
// The booking editor (frmTimeOrder): one booking's header and its slots with
// a count per day of the period, beside each other as in the order window.
#include "bookings/data/BookingStore.h"
#include "dialogs/PickList.h"
#include "media/data/ColumnSettings.h"
#include "platform/widgets/RecordDialog.h"

#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace k7::grid {
class Grid;
}
namespace k7::schedule {
class SpotGrid;
}

namespace k7::bookings {

class BookingEditor : public ui::RecordDialog {
    Q_OBJECT
public:
    // The pick lists the editor opens (client, product, "选择时段"); tests
    // answer them without a modal box.
    using Picker = std::function<std::optional<dialogs::PickAnswer>(
        QWidget* parent, const QString& caption, const SqlFragment& query, const QString& hiddenColumns, bool multiple)>;
    static Picker& picker();

    BookingEditor(const RecordRequest& request, QWidget* parent = nullptr);

    grid::Grid* slotGrid() const { return m_slots; }
    schedule::SpotGrid* spotGrid() const { return m_spots; }
    QComboBox* mediaTypeBox() const { return m_type; }
    QComboBox* frozenBox() const { return m_frozen; }
    QDateEdit* dateBox(int i) const { return m_dates[i]; }
    QLineEdit* numberBox() const { return m_number; }
    QLineEdit* clientBox() const { return m_client; }
    QLineEdit* productBox() const { return m_product; }
    QPlainTextEdit* remarkBox() const { return m_remark; }

    // The commands of the buttons below the grid.
    void pickClient();
    void pickProduct();
    void addSlots();
    void insertRow();
    void copyRow();
    void pasteRow();
    void deleteRow();
    void setFrozenColumn(int index);
    // A date box was left: its change is checked and taken or undone.
    void dateEdited(int which);

    // The booking as the controls hold it.
    Booking collect() const;

protected:
    bool saveRecord(QString& savedKey) override;
    QWidget* firstField() const override;

private:
    void buildHeader();
    void buildGrid();
    void load();
    // Empties the grid and lays the days of the period out, with the
    // column settings of the current media type.
    void rebuildGrid();
    void appendSlot(const BookingSlot& slot);
    void applySettings();
    void fillFrozenList();
    void updateRowButtons();
    bool isSlotRow(int row) const;
    void showIssue(const BookingIssue& issue);
    void mediaTypeChosen();
    void followRows();

    BookingStore m_store;
    QLineEdit* m_number = nullptr;
    QComboBox* m_type = nullptr;
    QLineEdit* m_client = nullptr;
    QPushButton* m_clientHelp = nullptr;
    QLineEdit* m_product = nullptr;
    QPushButton* m_productHelp = nullptr;
    QDateEdit* m_dates[3] = {};
    QLineEdit* m_applicant = nullptr;
    QPlainTextEdit* m_remark = nullptr;
    grid::Grid* m_slots = nullptr;
    schedule::SpotGrid* m_spots = nullptr;
    QComboBox* m_frozen = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_copyRow = nullptr;
    QPushButton* m_pasteRow = nullptr;
    QPushButton* m_insertRow = nullptr;
    QPushButton* m_delRow = nullptr;

    int m_clientId = 0;
    int m_productId = 0;
    QString m_mediaType;
    QDate m_shown[3];    // the dates as last accepted
    int m_copied = -1;   // the row "复制行" remembered
    bool m_syncing = false;
};

} // namespace k7::bookings
