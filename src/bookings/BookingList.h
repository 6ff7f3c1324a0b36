#pragma once
// The booking list (frm0501), "时段(版面)预订管理": every booking, the
// editor for new and stored ones, and the four status buttons over the
// ticked rows.
#include "bookings/data/BookingStore.h"
#include "dialogs/ListWindow.h"
#include "platform/store/RecordRequest.h"

class QPushButton;

namespace k7::bookings {

class BookingList : public dialogs::ListWindow {
    Q_OBJECT
public:
    explicit BookingList(QWidget* parent = nullptr);

    // The status buttons in their order: 设定已审核, 设定未审核, 设定作废, 重置状态.
    QPushButton* statusButton(int i) const { return m_status[i]; }
    bool isTicked(int row) const;
    void setTicked(int row, bool on);
    // Sets the enabled state of the four buttons from the ticked rows.
    void updateStatusButtons();
    // One of the four buttons.
    void changeStatus(int button);
    // Makes the row of this booking current (reading on as far as needed).
    bool selectBooking(const QString& keepId);

protected:
    void newRecord() override;
    void openRecord() override;
    void deleteRecord() override;
    QString stateMask(bool hasRows) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void afterEditor(const RecordResult& result);
    bool hasLock() const;
    BookingStore store() const;

    QPushButton* m_status[4] = {};
    bool m_printAlways = false;  // after a delete Print stays offered
};

} // namespace k7::bookings
